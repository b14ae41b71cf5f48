/*
 * Turns camera frames and still images into lists of QR texts for onDetected. Camera frames arrive
 * in handleFrame, which announces each one but decodes only some, while still images go straight
 * through scanImage. Both paths end in decode, which prepares the picture for the media module's
 * reader. The camera is created on the first start that finds one and is kept across stops.
 */
#include "platform/kits/QrScanner.h"

#include "platform/kits/MediaKit.h"

#include <QImageReader>
#include <QPainter>
#include <QPointer>

namespace platform {

QrScanner::QrScanner() = default;

QrScanner::~QrScanner()
{
    stopRunning();
}

bool QrScanner::hasCamera()
{
    MediaKit* kit = mediaKit();
    return kit && kit->hasCamera();
}

bool QrScanner::startRunning()
{
    if (m_running) return true;
    if (!hasCamera()) return false;
    if (!m_camera) {
        // The callback holds a guarded pointer, so a frame that arrives after the scanner is gone
        // is dropped.
        QPointer<QrScanner> self(this);
        m_camera = mediaKit()->createCamera([self](const QImage& frame) {
            if (self) self->handleFrame(frame);
        });
    }
    m_running = m_camera->start();
    return m_running;
}

void QrScanner::stopRunning()
{
    if (m_camera) m_camera->stop();
    m_running = false;
}

bool QrScanner::hasTorch() const
{
    return m_camera && m_camera->hasTorch();
}

void QrScanner::setTorchOn(bool on)
{
    m_torchOn = on;
    if (hasTorch()) m_camera->setTorchOn(on);
}

void QrScanner::handleFrame(const QImage& frame)
{
    m_lastFrame = frame;
    emit frameChanged();
    // Decoding every frame is wasteful; a few reads a second are as quick as the eye.
    if (++m_frameCounter % 5 != 0) return;
    // The counter is raised before the test, so frames 5, 10, 15 and so on get here.
    const QStringList texts = decode(m_lastFrame);
    // Empty reads are dropped here, while scanImage reports them.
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
    MediaKit* kit = mediaKit();
    if (!kit) return {};
    // Transparent areas (the app's QR images paint only dark modules) read as white.
    QImage flat(image.size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the fill must come before the drawing.
    flat.fill(Qt::white);
    {
        // The inner scope ends the painter before the image it paints on is converted.
        QPainter p(&flat);
        p.drawImage(0, 0, image);
    }
    return kit->readQrCodes(flat.convertToFormat(QImage::Format_Grayscale8));
}

}  // namespace platform
