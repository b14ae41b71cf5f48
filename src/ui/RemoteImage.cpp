#include "ui/RemoteImage.h"

#include "platform/views/ImageView.h"

#include <QCache>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <cstdio>

namespace ui {

namespace {

bool isWebUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString keyOf(const QUrl& url)
{
    return url.toString();
}

// One image request of one view.
struct Operation {
    quint64 id = 0;
    QPointer<QNetworkReply> reply;
};

class Loader : public QObject {
public:
    static Loader& shared()
    {
        static Loader* loader = new Loader;  // lives as long as the process
        return *loader;
    }

    QNetworkAccessManager network;
    QCache<QString, QImage> cache{32 * 1024};  // cost in KB: about 32 MB of decoded images
    QHash<const platform::ImageView*, Operation> current;
    quint64 nextId = 1;

    void insert(const QUrl& url, const QImage& image)
    {
        const qsizetype kb = qMax<qsizetype>(1, image.sizeInBytes() / 1024);
        cache.insert(keyOf(url), new QImage(image), kb);
    }

    void cancel(const platform::ImageView* view)
    {
        auto it = current.find(view);
        if (it == current.end())
            return;
        QPointer<QNetworkReply> reply = it->reply;
        current.erase(it);
        if (reply) {
            QObject::disconnect(reply, nullptr, this, nullptr);
            reply->abort();
            reply->deleteLater();
        }
    }

    bool isCurrent(const platform::ImageView* view, quint64 id) const
    {
        auto it = current.constFind(view);
        return it != current.constEnd() && it->id == id;
    }

    void track(platform::ImageView* view)
    {
        // A view that goes away drops its request.
        if (!view->property("qorvRemoteImageTracked").toBool()) {
            view->setProperty("qorvRemoteImageTracked", true);
            QObject::connect(view, &QObject::destroyed, this,
                             [this, view] { cancel(view); });
        }
    }
};

}  // namespace

void RemoteImage::setImageWithURL(platform::ImageView* view, const QUrl& url,
                                  const QImage& placeholderImage)
{
    if (!view)
        return;
    Loader& loader = Loader::shared();
    loader.cancel(view);
    if (const QImage* hit = loader.cache.object(keyOf(url))) {
        view->setImage(*hit);
        return;
    }
    view->setImage(placeholderImage);
    if (url.isEmpty())
        return;
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "image/*");
    setImageWithURLRequest(view, request, nullptr, nullptr, nullptr);
}

void RemoteImage::setImageWithURL(platform::ImageView* view, const QUrl& url,
                                  platform::ImageView* placeholderView)
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "image/*");
    setImageWithURLRequest(view, request, placeholderView, nullptr, nullptr);
}

void RemoteImage::setImageWithURLRequest(platform::ImageView* view, const QNetworkRequest& request,
                                         platform::ImageView* placeholderView,
                                         const Success& success, const Failure& failure)
{
    if (!view)
        return;
    Loader& loader = Loader::shared();
    loader.cancel(view);
    const QUrl url = request.url();
    const QVariant cacheControl = request.attribute(QNetworkRequest::CacheLoadControlAttribute);
    const bool ignoresCache =
        cacheControl.isValid() && cacheControl.toInt() == QNetworkRequest::AlwaysNetwork;
    if (!ignoresCache) {
        if (const QImage* hit = loader.cache.object(keyOf(url))) {
            const QImage image = *hit;
            if (success)
                success(QUrl(), 0, image);
            else
                view->setImage(image);
            return;
        }
    }
    if (placeholderView)
        view->setImage(placeholderView->image());

    loader.track(view);
    const quint64 id = loader.nextId++;
    if (!isWebUrl(url)) {
        // Nothing is read from anywhere but the web; the failure comes on the next turn, as a
        // network failure would.
        loader.current.insert(view, Operation{id, nullptr});
        QPointer<platform::ImageView> guard(view);
        QMetaObject::invokeMethod(
            &loader,
            [guard, id, url, failure] {
                Loader& l = Loader::shared();
                if (!guard || !l.isCurrent(guard, id))
                    return;
                l.current.remove(guard.data());
                if (failure)
                    failure(url, 0, QStringLiteral("unsupported URL"));
            },
            Qt::QueuedConnection);
        return;
    }

    QNetworkReply* reply = loader.network.get(request);
    loader.current.insert(view, Operation{id, reply});
    QPointer<platform::ImageView> guard(view);
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loader,
                     [reply](qint64 received, qint64 total) {
                         if (received > kMaxBytes || total > kMaxBytes)
                             reply->abort();
                     });
    QObject::connect(reply, &QNetworkReply::finished, &loader, [guard, id, url, reply, success, failure] {
        Loader& l = Loader::shared();
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool ok = reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299;
        const QImage image = ok ? QImage::fromData(reply->readAll()) : QImage();
        const bool current = guard && l.isCurrent(guard, id);
        if (current)
            l.current.remove(guard.data());
        if (!image.isNull()) {
            // Cached whether or not the view still waits for it.
            l.insert(url, image);
            if (current) {
                if (success)
                    success(url, status, image);
                else
                    guard->setImage(image);
            }
            return;
        }
        if (current && failure) {
            QString error = reply->errorString();
            if (reply->error() == QNetworkReply::NoError) {
                char text[48];
                if (ok)
                    std::snprintf(text, sizeof text, "not an image");
                else
                    std::snprintf(text, sizeof text, "HTTP status %d", status);
                error = QString::fromLatin1(text);
            }
            failure(url, status, error);
        }
    });
}

void RemoteImage::cancelImageRequest(platform::ImageView* view)
{
    Loader::shared().cancel(view);
}

QImage RemoteImage::cachedImage(const QUrl& url)
{
    const QImage* hit = Loader::shared().cache.object(keyOf(url));
    return hit ? *hit : QImage();
}

void RemoteImage::clearCache()
{
    Loader::shared().cache.clear();
}

bool RemoteImage::hasCurrentRequest(const platform::ImageView* view)
{
    return Loader::shared().current.contains(view);
}

}  // namespace ui
