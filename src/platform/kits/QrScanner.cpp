#include "platform/kits/QrScanner.h"

#include <QCamera>
#include <QImageReader>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#include <QPainter>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

namespace platform {

QrScanner::QrScanner() = default;

QrScanner::~QrScanner()
{
    stopRunning();
}

bool QrScanner::hasCamera()
{
    return !QMediaDevices::videoInputs().isEmpty();
}

bool QrScanner::startRunning()
{
    if (m_running) return true;
    if (!hasCamera()) return false;
    if (!m_camera) {
        m_camera = std::make_unique<QCamera>(QMediaDevices::defaultVideoInput());
        m_session = std::make_unique<QMediaCaptureSession>();
        m_sink = std::make_unique<QVideoSink>();
        m_session->setCamera(m_camera.get());
        m_session->setVideoSink(m_sink.get());
        connect(m_sink.get(), &QVideoSink::videoFrameChanged, this, &QrScanner::handleFrame);
    }
    m_camera->start();
    m_running = m_camera->isActive() || m_camera->error() == QCamera::NoError;
    return m_running;
}

void QrScanner::stopRunning()
{
    if (m_camera) m_camera->stop();
    m_running = false;
}

bool QrScanner::hasTorch() const
{
    return m_camera && m_camera->isTorchModeSupported(QCamera::TorchOn);
}

void QrScanner::setTorchOn(bool on)
{
    m_torchOn = on;
    if (hasTorch()) m_camera->setTorchMode(on ? QCamera::TorchOn : QCamera::TorchOff);
}

void QrScanner::handleFrame(const QVideoFrame& frame)
{
    m_lastFrame = frame.toImage();
    emit frameChanged();
    // Decoding every frame is wasteful; a few reads a second are as quick as the eye.
    if (++m_frameCounter % 5 != 0) return;
    const QStringList texts = decode(m_lastFrame);
    if (!texts.isEmpty() && onDetected) onDetected(texts);
}

void QrScanner::scanImage(const QImage& image)
{
    const QStringList texts = decode(image);
    if (onDetected) onDetected(texts);
}

bool QrScanner::scanFile(const QString& path)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) return false;
    scanImage(image);
    return true;
}

QStringList QrScanner::decode(const QImage& image)
{
    if (image.isNull()) return {};
    // Transparent areas (the app's QR images paint only dark modules) read as white.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter p(&flat);
        p.drawImage(0, 0, image);
    }
    const QImage grey = flat.convertToFormat(QImage::Format_Grayscale8);
    ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                          int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    QStringList out;
    for (const auto& result : ZXing::ReadBarcodes(view, hints)) {
        if (result.isValid()) out << QString::fromStdString(result.text());
    }
    return out;
}

}  // namespace platform
