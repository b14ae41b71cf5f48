/*
 * Serves image requests in two stages. A request first waits in m_cacheDelegates under a token
 * while the cache is asked; a hit answers the view, a miss moves it to m_downloads, where views
 * wanting the same URL share one downloader from m_downloaderForURL. When that downloader ends,
 * its waiters are taken off, it is retired, and notify() tells the views. The lists hold bare
 * delegate pointers, so a dying delegate has to be struck out through forgetDelegate(). Callbacks
 * may re-enter the manager, so a wait leaves its list before its view is told.
 */
#include "support/LumagrabManager.h"

#include "platform/core/NotificationCenter.h"

#include <QNetworkAccessManager>

namespace support {

namespace {

// Holds each manager from constructor to destructor, because a dying delegate does not know which
// managers it is waiting on.
QList<LumagrabManager*>& liveManagers()
{
    static QList<LumagrabManager*> managers;
    return managers;
}

}  // namespace

LumagrabManagerDelegate::~LumagrabManagerDelegate()
{
    // The derived part of the delegate is already gone here; the managers only compare the pointer
    // and call nothing on it.
    LumagrabManager::forgetDelegate(this);
}

LumagrabManager& LumagrabManager::sharedManager()
{
    // Never destroyed, like the shared cache it uses.
    static LumagrabManager* manager = new LumagrabManager(ZephImageCache::sharedImageCache());
    return *manager;
}

LumagrabManager::LumagrabManager(ZephImageCache& cache, QNetworkAccessManager* network)
    : m_cache(cache), m_network(network)
{
    if (!m_network) {
        m_ownNetwork = std::make_unique<QNetworkAccessManager>();
        m_network = m_ownNetwork.get();
    }
    liveManagers().append(this);
    observeCancelConnection();
}

void LumagrabManager::observeCancelConnection()
{
    // Removing first keeps it to one observer when reset() registers again.
    platform::NotificationCenter::defaultCenter().removeObserver(static_cast<QObject*>(this));
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("cancelConnection"),
        [this](const platform::Notification&) { cancelCurrentDownloading(); });
}

void LumagrabManager::reset()
{
    cancelCurrentDownloading();
    m_failedURLs.clear();
    observeCancelConnection();
}

LumagrabManager::~LumagrabManager()
{
    liveManagers().removeAll(this);
    platform::NotificationCenter::defaultCenter().removeObserver(static_cast<QObject*>(this));
    // The lists are emptied before any cancel(), whose stop notification could lead observers back
    // into this manager. The downloaders are deleted at once, not later, because the network
    // manager they use may be destroyed together with this object.
    const auto downloaders = m_downloaderForURL.values();
    m_downloaderForURL.clear();
    m_downloads.clear();
    for (LumagrabDownloader* d : downloaders) {
        d->cancel();
        delete d;
    }
}

void LumagrabManager::forgetDelegate(LumagrabManagerDelegate* delegate)
{
    for (LumagrabManager* manager : liveManagers())
        manager->cancelForDelegate(delegate);
}

void LumagrabManager::downloadWithURL(const QUrl& url, LumagrabManagerDelegate* delegate)
{
    if (url.isEmpty() || !delegate)
        return;
    const QString key = url.toString();
    // A refused URL ends here without a callback; isFailedURL() tells a caller so.
    if (m_failedURLs.contains(key))
        return;
    // The token names the request, not the view: a view may cancel and ask again, and a late
    // answer to the first request must not be taken for the second.
    const quint64 token = m_nextToken++;
    // Listed before the query, so that an answer given within the call would still find its entry.
    m_cacheDelegates.append(CacheWait{delegate, token});
    QVariantMap userInfo;
    userInfo.insert(QStringLiteral("token"), token);
    userInfo.insert(QStringLiteral("url"), key);
    m_cache.queryDiskCacheForKey(key, this, userInfo);
}

void LumagrabManager::imageCacheDidFindImage(ZephImageCache&, const QImage& image, const QString&,
                                             const QVariantMap& userInfo)
{
    const quint64 token = userInfo.value(QStringLiteral("token")).toULongLong();
    for (qsizetype i = 0; i < m_cacheDelegates.size(); ++i) {
        if (m_cacheDelegates.at(i).token == token) {
            LumagrabManagerDelegate* delegate = m_cacheDelegates.at(i).delegate;
            // Removed before the callback, which may itself change this list; the loop is left
            // right after, so the index is not used again.
            m_cacheDelegates.removeAt(i);
            delegate->webImageManagerDidFinishWithImage(*this, image);
            return;
        }
    }
    // The view cancelled meanwhile: the answer is dropped.
}

void LumagrabManager::imageCacheDidNotFindImage(ZephImageCache&, const QString& key,
                                                const QVariantMap& userInfo)
{
    const quint64 token = userInfo.value(QStringLiteral("token")).toULongLong();
    LumagrabManagerDelegate* delegate = nullptr;
    for (qsizetype i = 0; i < m_cacheDelegates.size(); ++i) {
        if (m_cacheDelegates.at(i).token == token) {
            delegate = m_cacheDelegates.at(i).delegate;
            m_cacheDelegates.removeAt(i);
            break;
        }
    }
    // No entry means the view cancelled while the cache was searching, so no download is started
    // for it.
    if (!delegate)
        return;
    LumagrabDownloader* downloader = m_downloaderForURL.value(key);
    const bool fresh = downloader == nullptr;
    if (fresh) {
        downloader = new LumagrabDownloader(QUrl(key), this, m_network);
        m_downloaderForURL.insert(key, downloader);
    }
    // A later view for the same URL only joins the list; the downloader is started once, after its
    // first waiter is recorded.
    m_downloads.append(DownloadWait{delegate, downloader});
    if (fresh)
        downloader->start();
}

QList<LumagrabManagerDelegate*> LumagrabManager::takeWaiting(LumagrabDownloader* downloader)
{
    QList<LumagrabManagerDelegate*> waiting;
    // Walking backwards keeps the remaining indexes right after a removal. Waiters A, B, C come
    // out as C, B, A.
    for (qsizetype i = m_downloads.size() - 1; i >= 0; --i) {
        if (m_downloads.at(i).downloader == downloader) {
            waiting.append(m_downloads.at(i).delegate);
            m_downloads.removeAt(i);
        }
    }
    return waiting;
}

void LumagrabManager::notify(const QList<LumagrabManagerDelegate*>& delegates,
                             const std::function<void(LumagrabManagerDelegate*)>& tell)
{
    // A view told first may cancel (or destroy) another that is still to be told.
    const QList<LumagrabManagerDelegate*> previous = m_notifying;
    m_notifying = delegates;
    // The list is read afresh on each turn because a callback can shorten it: with A, B and C
    // listed, if A's callback destroys B, C is told next.
    while (!m_notifying.isEmpty()) {
        LumagrabManagerDelegate* delegate = m_notifying.takeFirst();
        tell(delegate);
    }
    m_notifying = previous;
}

void LumagrabManager::retire(LumagrabDownloader* downloader)
{
    // Once out of the map, the URL gets a new downloader on the next request. The object itself is
    // deleted later because its own callback may still be running.
    for (auto it = m_downloaderForURL.begin(); it != m_downloaderForURL.end(); ++it) {
        if (it.value() == downloader) {
            m_downloaderForURL.erase(it);
            break;
        }
    }
    downloader->deleteLater();
}

void LumagrabManager::imageDownloaderDidFinishWithImage(LumagrabDownloader& downloader,
                                                        const QImage& image)
{
    const QString key = downloader.url().toString();
    // The waiters and the map entry go before any view is told; a view asking again from its
    // callback would otherwise join a download that has already ended.
    const QList<LumagrabManagerDelegate*> waiting = takeWaiting(&downloader);
    const QByteArray data = downloader.imageData();
    retire(&downloader);
    // The views hear first, and only then is the image cached or the URL marked failed: a view
    // that asks again from its callback is served like any other, not refused.
    const QImage shown = image;
    notify(waiting, [this, &shown](LumagrabManagerDelegate* d) {
        if (shown.isNull())
            d->webImageManagerDidFailWithError(*this, QString());
        else
            d->webImageManagerDidFinishWithImage(*this, shown);
    });
    // Only a 2xx body that could not be decoded arrives as a null image, so network failures never
    // mark a URL as refused.
    if (shown.isNull())
        m_failedURLs.insert(key);
    else
        m_cache.storeImage(shown, data, key, true);
}

void LumagrabManager::imageDownloaderDidFailWithError(LumagrabDownloader& downloader,
                                                      const QString& error)
{
    const QList<LumagrabManagerDelegate*> waiting = takeWaiting(&downloader);
    retire(&downloader);
    notify(waiting, [this, &error](LumagrabManagerDelegate* d) {
        d->webImageManagerDidFailWithError(*this, error);
    });
}

void LumagrabManager::cancelForDelegate(LumagrabManagerDelegate* delegate)
{
    if (!delegate)
        return;
    m_notifying.removeAll(delegate);
    m_cacheDelegates.removeIf([delegate](const CacheWait& w) { return w.delegate == delegate; });
    // The index moves on only past entries that stay, since a removal shifts the next one into its
    // place.
    for (qsizetype i = 0; i < m_downloads.size();) {
        if (m_downloads.at(i).delegate != delegate) {
            ++i;
            continue;
        }
        LumagrabDownloader* downloader = m_downloads.at(i).downloader;
        m_downloads.removeAt(i);
        // A shared download stops with its last waiter: if A and B wait on it, cancelling A leaves
        // it running and cancelling B ends it, with no failure reported.
        const bool stillWanted = std::any_of(m_downloads.cbegin(), m_downloads.cend(),
                                             [downloader](const DownloadWait& w) {
                                                 return w.downloader == downloader;
                                             });
        if (!stillWanted) {
            downloader->cancel();
            retire(downloader);
        }
    }
}

QImage LumagrabManager::imageWithURL(const QUrl& url)
{
    return m_cache.imageFromKey(url.toString());
}

void LumagrabManager::cancelCurrentDownloading()
{
    // Works on a copy because each call removes entries from m_downloads. A view listed twice
    // loses both waits at the first call, and the second finds nothing.
    const QList<DownloadWait> copy = m_downloads;
    for (const DownloadWait& w : copy)
        cancelForDelegate(w.delegate);
}

}  // namespace support
