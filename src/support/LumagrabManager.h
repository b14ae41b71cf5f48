#pragma once

#include "support/LumagrabDownloader.h"
#include "support/ZephImageCache.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <memory>

class QNetworkAccessManager;

namespace support {

class LumagrabManager;

// A view waiting for an image. A delegate that goes away stops waiting by itself.
class LumagrabManagerDelegate {
public:
    LumagrabManagerDelegate() = default;
    LumagrabManagerDelegate(const LumagrabManagerDelegate&) = delete;
    LumagrabManagerDelegate& operator=(const LumagrabManagerDelegate&) = delete;
    virtual ~LumagrabManagerDelegate();
    virtual void webImageManagerDidFinishWithImage(LumagrabManager& /*manager*/,
                                                   const QImage& /*image*/)
    {
    }
    // `error` is empty when the body was no image.
    virtual void webImageManagerDidFailWithError(LumagrabManager& /*manager*/,
                                                 const QString& /*error*/)
    {
    }
};

// Gets images for views: from the cache when it has them, otherwise by one download per URL that
// every view waiting on that URL shares. A URL whose 2xx answer is no image is refused for the
// rest of the run; any other failure is tried again on the next request.
class LumagrabManager : public QObject,
                        public ZephImageCacheDelegate,
                        public LumagrabDownloaderDelegate {
    Q_OBJECT
public:
    static LumagrabManager& sharedManager();

    // The manager uses `cache` (which must outlive it) and downloads with `network`, or with a
    // network access manager of its own when none is given.
    explicit LumagrabManager(ZephImageCache& cache, QNetworkAccessManager* network = nullptr);
    ~LumagrabManager() override;

    void downloadWithURL(const QUrl& url, LumagrabManagerDelegate* delegate);
    void cancelForDelegate(LumagrabManagerDelegate* delegate);
    // The URL's image from the cache, with no download.
    QImage imageWithURL(const QUrl& url);
    // Stops every view's wait (the "cancelConnection" notification).
    void cancelCurrentDownloading();
    // Cancels every wait, forgets the refused URLs and listens for "cancelConnection" again
    // (tests, between cases, after the notification centre was emptied).
    void reset();

    bool isFailedURL(const QUrl& url) const { return m_failedURLs.contains(url.toString()); }
    int runningDownloads() const { return int(m_downloaderForURL.size()); }
    // Views waiting for an image: for the cache's answer, for a download, or about to be told of
    // one that finished. None once every view that asked has its image or its failure.
    int loadsInFlight() const { return int(m_cacheDelegates.size() + m_downloads.size() + m_notifying.size()); }
    ZephImageCache& cache() { return m_cache; }

    // Called by every delegate that goes away.
    static void forgetDelegate(LumagrabManagerDelegate* delegate);

    // ZephImageCacheDelegate
    void imageCacheDidFindImage(ZephImageCache& cache, const QImage& image, const QString& key,
                                const QVariantMap& userInfo) override;
    void imageCacheDidNotFindImage(ZephImageCache& cache, const QString& key,
                                   const QVariantMap& userInfo) override;
    // LumagrabDownloaderDelegate
    void imageDownloaderDidFinishWithImage(LumagrabDownloader& downloader,
                                           const QImage& image) override;
    void imageDownloaderDidFailWithError(LumagrabDownloader& downloader,
                                         const QString& error) override;

private:
    void observeCancelConnection();
    struct CacheWait {
        LumagrabManagerDelegate* delegate;
        quint64 token;
    };
    struct DownloadWait {
        LumagrabManagerDelegate* delegate;
        LumagrabDownloader* downloader;
    };

    // Takes every view waiting on the downloader off the lists, the one that asked last first.
    QList<LumagrabManagerDelegate*> takeWaiting(LumagrabDownloader* downloader);
    void notify(const QList<LumagrabManagerDelegate*>& delegates,
                const std::function<void(LumagrabManagerDelegate*)>& tell);
    void retire(LumagrabDownloader* downloader);

    ZephImageCache& m_cache;
    QNetworkAccessManager* m_network;
    std::unique_ptr<QNetworkAccessManager> m_ownNetwork;
    QList<CacheWait> m_cacheDelegates;
    QList<DownloadWait> m_downloads;
    QHash<QString, LumagrabDownloader*> m_downloaderForURL;
    QSet<QString> m_failedURLs;
    // Views about to be told of a finished download; a view cancelled meanwhile leaves it.
    QList<LumagrabManagerDelegate*> m_notifying;
    quint64 m_nextToken = 1;
};

}  // namespace support
