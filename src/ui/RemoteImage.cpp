#include "ui/RemoteImage.h"

#include "platform/views/Image.h"
#include "platform/views/ImageView.h"
#include "support/LumagrabManager.h"
#include "support/ZephImageCache.h"

#include <QHash>
#include <QPointer>

#include <memory>

namespace ui {

namespace {

bool isWebUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

support::LumagrabManager& manager() { return support::LumagrabManager::sharedManager(); }

class Wait;

// The current request of each view. A wait ends when its answer has been shown, when the view
// asks for another URL, or when the view goes away; ending it cancels its wait in the manager.
class Waits : public QObject {
public:
    static Waits& shared()
    {
        static Waits* waits = new Waits;  // lives as long as the process, like the manager
        return *waits;
    }
    std::unique_ptr<Wait> take(const platform::ImageView* view);
    void start(platform::ImageView* view, std::unique_ptr<Wait> wait);
    bool has(const platform::ImageView* view) const { return m_current.contains(view); }
    void finished(Wait* wait, const QImage* image, const QString& error);

private:
    QHash<const platform::ImageView*, Wait*> m_current;
};

class Wait final : public support::LumagrabManagerDelegate {
public:
    static quint64 nextId()
    {
        static quint64 next = 0;
        return ++next;
    }
    Wait(platform::ImageView* v, QUrl u, RemoteImage::Success s, RemoteImage::Failure f)
        : view(v), url(std::move(u)), success(std::move(s)), failure(std::move(f))
    {
    }
    void webImageManagerDidFinishWithImage(support::LumagrabManager&, const QImage& image) override
    {
        Waits::shared().finished(this, &image, QString());
    }
    void webImageManagerDidFailWithError(support::LumagrabManager&, const QString& error) override
    {
        Waits::shared().finished(this, nullptr, error.isEmpty() ? QStringLiteral("not an image") : error);
    }

    QPointer<platform::ImageView> view;
    quint64 id = nextId();
    QUrl url;
    RemoteImage::Success success;
    RemoteImage::Failure failure;
};

std::unique_ptr<Wait> Waits::take(const platform::ImageView* view)
{
    Wait* wait = m_current.take(view);
    return std::unique_ptr<Wait>(wait);
}

void Waits::start(platform::ImageView* view, std::unique_ptr<Wait> wait)
{
    if (!view->property("qorvRemoteImageTracked").toBool()) {
        view->setProperty("qorvRemoteImageTracked", true);
        // A view that goes away drops its request.
        QObject::connect(view, &QObject::destroyed, this, [this, view] { take(view); });
    }
    Wait* raw = wait.release();
    m_current.insert(view, raw);
    const QUrl url = raw->url;
    if (!isWebUrl(url) || manager().isFailedURL(url)) {
        // Nothing is read from anywhere but the web, and a URL whose content was no image is not
        // asked again; the failure comes on the next turn, as a network failure would.
        QMetaObject::invokeMethod(
            this,
            [this, id = raw->id, view = QPointer<platform::ImageView>(view), scheme = isWebUrl(url)] {
                Wait* current = view ? m_current.value(view) : nullptr;
                if (current && current->id == id)
                    finished(current, nullptr, scheme ? QStringLiteral("not an image") : QStringLiteral("unsupported URL"));
            },
            Qt::QueuedConnection);
        return;
    }
    manager().downloadWithURL(url, raw);
}

void Waits::finished(Wait* wait, const QImage* image, const QString& error)
{
    platform::ImageView* view = wait->view;
    if (!view || m_current.value(view) != wait) return;
    // Ends the wait when this returns.
    std::unique_ptr<Wait> done = take(view);
    if (image && !image->isNull()) {
        if (done->success) done->success(done->url, 0, *image);
        else view->setImage(*image, done->url.toString());
    } else if (done->failure) {
        done->failure(done->url, 0, error);
    }
}

}  // namespace

void RemoteImage::setImageWithURL(platform::ImageView* view, const QUrl& url, const QImage& placeholderImage)
{
    if (!view) return;
    cancelImageRequest(view);
    const QImage hit = cachedImage(url);
    if (!hit.isNull()) {
        view->setImage(hit, url.toString());
        return;
    }
    // Packaged artwork is shown by name, so it is drawn sharp at its own shape.
    const QString placeholderName = platform::Image::nameOf(placeholderImage);
    if (!placeholderName.isEmpty()) view->setImageNamed(placeholderName);
    else view->setImage(placeholderImage);
    if (url.isEmpty()) return;
    Waits::shared().start(view, std::make_unique<Wait>(view, url, nullptr, nullptr));
}

void RemoteImage::setImageWithURL(platform::ImageView* view, const QUrl& url, platform::ImageView* placeholderView)
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "image/*");
    setImageWithURLRequest(view, request, placeholderView, nullptr, nullptr);
}

void RemoteImage::setImageWithURLRequest(platform::ImageView* view, const QNetworkRequest& request,
                                         platform::ImageView* placeholderView, const Success& success,
                                         const Failure& failure)
{
    if (!view) return;
    cancelImageRequest(view);
    const QUrl url = request.url();
    const QImage hit = cachedImage(url);
    if (!hit.isNull()) {
        // Shown within the call, with no request.
        if (success) success(QUrl(), 0, hit);
        else view->setImage(hit, url.toString());
        return;
    }
    if (placeholderView) {
        // Packaged artwork stays named, so it keeps being drawn sharp at its own shape.
        if (!placeholderView->imageName().isEmpty()) view->setImageNamed(placeholderView->imageName());
        else view->setImage(placeholderView->image(), placeholderView->imageSource());
    }
    Waits::shared().start(view, std::make_unique<Wait>(view, url, success, failure));
}

void RemoteImage::cancelImageRequest(platform::ImageView* view) { Waits::shared().take(view); }

QImage RemoteImage::cachedImage(const QUrl& url)
{
    if (url.isEmpty()) return {};
    return manager().cache().imageFromKey(url.toString(), false);
}

void RemoteImage::clearCache() { manager().cache().clearMemory(); }

bool RemoteImage::hasCurrentRequest(const platform::ImageView* view) { return Waits::shared().has(view); }

}  // namespace ui
