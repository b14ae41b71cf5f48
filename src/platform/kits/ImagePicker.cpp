#include "platform/kits/ImagePicker.h"

#include "platform/kits/MediaKit.h"

#include <QFileDialog>
#include <QImageReader>
#include <QPointer>
#include <QTimer>

namespace platform {

namespace {
std::optional<QImage> g_testImage;
std::optional<bool> g_cameraForTesting;
int g_pickCount = 0;
}  // namespace

bool ImagePicker::isSourceTypeAvailable(Source source)
{
    if (source == Source::PhotoLibrary) return true;
    if (g_cameraForTesting) return *g_cameraForTesting;
    MediaKit* kit = mediaKit();
    return kit && kit->hasCamera();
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
        if (MediaKit* kit = mediaKit()) kit->captureStill(std::move(done));
        else QTimer::singleShot(0, [done = std::move(done)] { done(QImage()); });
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
