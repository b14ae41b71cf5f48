#include "platform/kits/ImagePicker.h"

#include "platform/kits/MediaKit.h"

#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

namespace platform {

namespace {
std::optional<QImage> g_testImage;
std::optional<bool> g_cameraForTesting;
int g_pickCount = 0;

constexpr const char* kPickerTitle = "从本地相册选取";
constexpr const char* kPickerFilter = "图片 (*.png *.jpg *.jpeg *.bmp *.gif)";

// The first pictures folder the desktop names that exists, else the home folder.
QString picturesFolder()
{
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::PicturesLocation))
        if (QDir(folder).exists()) return folder;
    return QDir::homePath();
}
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
        // The photo library of a desktop is its pictures folder. The dialog's own words come
        // from Qt's translations, the title and the filter in the app's language.
        auto* dialog = new QFileDialog(owner, QString::fromUtf8(kPickerTitle), picturesFolder(),
                                       QString::fromUtf8(kPickerFilter));
        dialog->setObjectName(QStringLiteral("photoPicker"));
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // Not a nested event loop: the app goes on answering while the broker looks for a file.
        // A parent that goes first takes the dialog with it, and `done` is not called.
        QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done](int result) {
            const QStringList files = result == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
            QImage image;
            if (!files.isEmpty()) {
                QImageReader reader(files.first());
                reader.setAutoTransform(true);
                image = reader.read();
            }
            done(image);
        });
        dialog->open();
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
