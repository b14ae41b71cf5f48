#pragma once

#include <QImage>
#include <QStringList>
#include <QtPlugin>
#include <functional>
#include <memory>

namespace platform {

// The default camera, with its frames going to whoever made it.
class MediaCamera {
public:
    virtual ~MediaCamera() = default;
    // False when the camera reports an error on starting.
    virtual bool start() = 0;
    virtual void stop() = 0;
    virtual bool hasTorch() const = 0;
    virtual void setTorchOn(bool on) = 0;
};

// The camera and the QR reader live in a module of their own (Qt Multimedia pulls in the whole
// sound stack), loaded when the scanner or the camera is first wanted, so that starting the app
// does not pay for them.
class MediaKit {
public:
    virtual ~MediaKit() = default;
    virtual bool hasCamera() = 0;
    // The default camera, not started; every frame goes to onFrame on the main thread.
    virtual std::unique_ptr<MediaCamera> createCamera(std::function<void(const QImage& frame)> onFrame) = 0;
    // One still from the default camera; `done` runs once, later, on the main thread (a null image
    // when the camera fails or takes longer than ten seconds).
    virtual void captureStill(std::function<void(const QImage& image)> done) = 0;
    // The texts of the QR codes in an 8-bit grey image.
    virtual QStringList readQrCodes(const QImage& grey) = 0;
};

// The media module, loaded on the first call; null when it cannot be loaded.
MediaKit* mediaKit();

}  // namespace platform

#define QORV_MEDIA_KIT_IID "org.qorvagent.MediaKit/1"
Q_DECLARE_INTERFACE(platform::MediaKit, QORV_MEDIA_KIT_IID)
