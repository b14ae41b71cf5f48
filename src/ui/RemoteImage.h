#pragma once

#include <QImage>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>
#include <functional>

namespace platform {
class ImageView;
}

namespace ui {

// Loading a remote image into an image view, through the app's one image pipeline
// (support::LumagrabManager and its cache, in memory and on disk): one current request per view
// (a new load cancels the view's previous one), one download per URL however many views wait on
// it, answers on the main thread. Only http and https addresses are loaded.
class RemoteImage {
public:
    // `request` is empty when the image was in memory. The pipeline reports no HTTP status:
    // `status` is 0.
    using Success = std::function<void(const QUrl& request, int status, const QImage& image)>;
    using Failure = std::function<void(const QUrl& request, int status, const QString& error)>;

    // Shows the cached image at once, else the placeholder image until the image arrives.
    static void setImageWithURL(platform::ImageView* view, const QUrl& url,
                                const QImage& placeholderImage = QImage());
    // Shows the cached image at once, else keeps showing what `placeholderView` shows now (the
    // rows pass their own image view, so they keep their current picture) until it arrives.
    static void setImageWithURL(platform::ImageView* view, const QUrl& url,
                                platform::ImageView* placeholderView);
    // With blocks: on success the block is called instead of showing the image; the blocks run
    // only for the view's current request.
    static void setImageWithURLRequest(platform::ImageView* view, const QNetworkRequest& request,
                                       platform::ImageView* placeholderView,
                                       const Success& success, const Failure& failure);
    static void cancelImageRequest(platform::ImageView* view);

    // The image in the shared cache's memory, and emptying that memory.
    static QImage cachedImage(const QUrl& url);
    static void clearCache();
    // True while the view has a request running.
    static bool hasCurrentRequest(const platform::ImageView* view);
};

}  // namespace ui
