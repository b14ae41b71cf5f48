#pragma once

#include <QImage>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

namespace platform {

class MediaCamera;

// Reads QR codes, like the phone's camera metadata output: frames of the default camera (Qt
// Multimedia) where one exists, or still images (a file source for tests and machines without
// a camera). Every read calls onDetected on the main thread with the texts found. The camera and
// the reader come from the media module, loaded on first use; without it there is no camera and
// nothing is read.
class QrScanner : public QObject {
    Q_OBJECT
public:
    QrScanner();
    ~QrScanner() override;

    static bool hasCamera();
    // Starts the camera; false when there is none or it cannot start.
    bool startRunning();
    void stopRunning();
    bool isRunning() const { return m_running; }
    bool hasTorch() const;
    void setTorchOn(bool on);
    bool isTorchOn() const { return m_torchOn; }

    // The last camera frame (for the live picture); null before the first.
    QImage lastFrame() const { return m_lastFrame; }

    // The file source: decodes the image and reports what it read (also an empty list).
    void scanImage(const QImage& image);
    bool scanFile(const QString& path);

    // The QR texts in an image.
    static QStringList decode(const QImage& image);

    std::function<void(const QStringList& texts)> onDetected;

signals:
    void frameChanged();

private:
    void handleFrame(const QImage& frame);

    std::unique_ptr<MediaCamera> m_camera;
    QImage m_lastFrame;
    bool m_running = false;
    bool m_torchOn = false;
    int m_frameCounter = 0;
};

}  // namespace platform
