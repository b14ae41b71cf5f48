// The camera and QR reader module: the camera on Qt Multimedia, QR codes read with ZXing. Built
// as a module beside the app and loaded on first use, so that a run that never scans or takes a
// photo does not load Qt Multimedia (and the sound libraries it needs) nor ZXing.
#include "platform/kits/MediaKit.h"

#include <QCamera>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QObject>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

// Must precede the ZXing header, which reads it: text() then returns a UTF-8 std::string, the
// encoding QString::fromStdString expects.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

namespace {

// Live camera: the session feeds the device's frames to the sink, and each one is converted to a
// QImage for the callback.
class Camera : public QObject, public platform::MediaCamera {
public:
    explicit Camera(std::function<void(const QImage&)> onFrame)
        : m_camera(QMediaDevices::defaultVideoInput())
    {
        m_session.setCamera(&m_camera);
        m_session.setVideoSink(&m_sink);
        // The callback is called without a test, so it must not be empty.
        connect(&m_sink, &QVideoSink::videoFrameChanged, this,
                [onFrame = std::move(onFrame)](const QVideoFrame& frame) { onFrame(frame.toImage()); });
    }
    ~Camera() override { m_camera.stop(); }

    bool start() override
    {
        m_camera.start();
        // Starting can finish later, so a camera that is not active yet but has no error counts as
        // started. True means no failure so far, not that frames are already arriving.
        return m_camera.isActive() || m_camera.error() == QCamera::NoError;
    }
    void stop() override { m_camera.stop(); }
    bool hasTorch() const override { return m_camera.isTorchModeSupported(QCamera::TorchOn); }
    void setTorchOn(bool on) override { m_camera.setTorchMode(on ? QCamera::TorchOn : QCamera::TorchOff); }

private:
    QCamera m_camera;
    QMediaCaptureSession m_session;
    QVideoSink m_sink;
};

// One still from the default camera; the whole chain goes away with the answer.
class StillCapture : public QObject {
public:
    // Waits for the capture to become ready, asks for one picture, and lets the picture, an error
    // or the time limit end in finish(). It must be created with new, because finish() schedules
    // its deletion.
    explicit StillCapture(std::function<void(const QImage&)> done) : m_done(std::move(done))
    {
        m_session.setCamera(&m_camera);
        m_session.setImageCapture(&m_capture);
        connect(&m_capture, &QImageCapture::imageCaptured, this, [this](int, const QImage& image) { finish(image); });
        connect(&m_capture, &QImageCapture::errorOccurred, this, [this] { finish(QImage()); });
        connect(&m_capture, &QImageCapture::readyForCaptureChanged, this, [this](bool ready) {
            // Readiness can change again, for instance after the capture itself, so the flag
            // limits this to one picture.
            if (ready && !m_asked) {
                m_asked = true;
                m_capture.capture();
            }
        });
        connect(&m_camera, &QCamera::errorOccurred, this, [this] { finish(QImage()); });
        m_camera.start();
        // After ten seconds without a result the caller gets a null image instead of waiting
        // forever.
        QTimer::singleShot(10000, this, [this] { finish(QImage()); });
    }

private:
    void finish(const QImage& image)
    {
        // The first ending wins: a capture error followed by a camera error reports once, because
        // the emptied callback marks the work as done.
        if (!m_done) return;
        auto done = std::move(m_done);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly, and
        // before stop(), whose signals could lead back here.
        m_done = nullptr;
        m_camera.stop();
        // Deletion is deferred because this runs inside signals sent by the object's own members.
        deleteLater();
        done(image);
    }
    std::function<void(const QImage&)> m_done;
    QCamera m_camera;
    QImageCapture m_capture;
    QMediaCaptureSession m_session;
    bool m_asked = false;
};

class QtMediaModule : public QObject, public platform::MediaKit {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QORV_MEDIA_KIT_IID)
    Q_INTERFACES(platform::MediaKit)

public:
    bool hasCamera() override { return !QMediaDevices::videoInputs().isEmpty(); }

    std::unique_ptr<platform::MediaCamera> createCamera(std::function<void(const QImage&)> onFrame) override
    {
        return std::make_unique<Camera>(std::move(onFrame));
    }

    // Nobody holds the capture; it lives until its own finish() lets it go.
    void captureStill(std::function<void(const QImage&)> done) override { new StillCapture(std::move(done)); }

    QStringList readQrCodes(const QImage& grey) override
    {
        // The view refers to the image's pixels without copying them and expects one grey byte per
        // pixel. The row stride is passed because Qt pads rows to four bytes: a width of 101 takes
        // 104 bytes.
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
};

}  // namespace

#include "QtMediaModule.moc"
