#include "platform/kits/ImagePicker.h"

#include <QCamera>
#include <QFileDialog>
#include <QImageCapture>
#include <QImageReader>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QTimer>

namespace platform {

namespace {
std::optional<QImage> g_testImage;
std::optional<bool> g_cameraForTesting;
int g_pickCount = 0;

// One still from the default camera; the whole chain goes away with the answer.
class StillCapture : public QObject {
public:
    explicit StillCapture(ImagePicker::Done done) : m_done(std::move(done))
    {
        m_session.setCamera(&m_camera);
        m_session.setImageCapture(&m_capture);
        connect(&m_capture, &QImageCapture::imageCaptured, this, [this](int, const QImage& image) { finish(image); });
        connect(&m_capture, &QImageCapture::errorOccurred, this, [this] { finish(QImage()); });
        connect(&m_capture, &QImageCapture::readyForCaptureChanged, this, [this](bool ready) {
            if (ready && !m_asked) {
                m_asked = true;
                m_capture.capture();
            }
        });
        connect(&m_camera, &QCamera::errorOccurred, this, [this] { finish(QImage()); });
        m_camera.start();
        QTimer::singleShot(10000, this, [this] { finish(QImage()); });
    }

private:
    void finish(const QImage& image)
    {
        if (!m_done) return;
        auto done = std::move(m_done);
        m_done = nullptr;
        m_camera.stop();
        deleteLater();
        done(image);
    }
    ImagePicker::Done m_done;
    QCamera m_camera;
    QImageCapture m_capture;
    QMediaCaptureSession m_session;
    bool m_asked = false;
};
}  // namespace

bool ImagePicker::isSourceTypeAvailable(Source source)
{
    if (source == Source::PhotoLibrary) return true;
    if (g_cameraForTesting) return *g_cameraForTesting;
    return !QMediaDevices::videoInputs().isEmpty();
}

void ImagePicker::pick(Source source, QWidget* parent, Done done)
{
    ++g_pickCount;
    if (g_testImage) {
        QImage image = *g_testImage;
        QTimer::singleShot(0, [done = std::move(done), image] { done(image); });
        return;
    }
    if (source == Source::Camera) {
        new StillCapture(std::move(done));
        return;
    }
    QPointer<QWidget> owner = parent;
    QTimer::singleShot(0, [owner, done = std::move(done)] {
        const QString path = QFileDialog::getOpenFileName(owner, QObject::tr("Photo"), QString(),
                                                          QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.gif)"));
        QImage image;
        if (!path.isEmpty()) {
            QImageReader reader(path);
            reader.setAutoTransform(true);
            image = reader.read();
        }
        done(image);
    });
}

void ImagePicker::setTestImage(std::optional<QImage> image)
{
    g_testImage = std::move(image);
}

void ImagePicker::setCameraAvailableForTesting(std::optional<bool> available)
{
    g_cameraForTesting = available;
}

int ImagePicker::pickCount()
{
    return g_pickCount;
}

void ImagePicker::reset()
{
    g_testImage.reset();
    g_cameraForTesting.reset();
    g_pickCount = 0;
}

}  // namespace platform
