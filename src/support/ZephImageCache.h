#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QVariantMap>

namespace support {

class ZephImageCache;

// Who hears the answer of a cache query. A delegate that goes away before its answer arrives is
// forgotten: the answer is dropped.
class ZephImageCacheDelegate {
public:
    ZephImageCacheDelegate() = default;
    ZephImageCacheDelegate(const ZephImageCacheDelegate&) = delete;
    ZephImageCacheDelegate& operator=(const ZephImageCacheDelegate&) = delete;
    virtual ~ZephImageCacheDelegate();
    virtual void imageCacheDidFindImage(ZephImageCache& /*cache*/, const QImage& /*image*/,
                                        const QString& /*key*/, const QVariantMap& /*userInfo*/)
    {
    }
    virtual void imageCacheDidNotFindImage(ZephImageCache& /*cache*/, const QString& /*key*/,
                                           const QVariantMap& /*userInfo*/)
    {
    }
};

// The app's image cache: decoded images in memory (the 10 stored last) and the downloaded bytes
// on disk, one file per image named by the MD5 of its URL, in the app's own folder inside the
// cache location (the root the app gives, joined with the bundle identifier). Disk reads and
// writes run on two serial background queues; everything else runs on the main thread.
class ZephImageCache : public QObject {
    Q_OBJECT
public:
    static constexpr int kMemoryLimit = 10;
    static constexpr qint64 kMaxAgeSeconds = 604800;  // 7 days
    static constexpr qint64 kMaxDiskBytes = 100LL * 1024 * 1024;
    // While the app runs, the folder is cleaned after each this many bytes written.
    static constexpr qint64 kCleanAfterBytes = 4LL * 1024 * 1024;

    // The one cache of the app. It cleans the disk when the app quits (the app also cleans it at
    // start, for a run that ended otherwise) and after each kCleanAfterBytes it writes, and
    // empties its memory when the app goes to the background.
    static ZephImageCache& sharedImageCache();

    ZephImageCache();
    ~ZephImageCache() override;

    // The cache location of the app (e.g. QStandardPaths::CacheLocation). Without it the cache
    // keeps images in memory only.
    void setCacheRoot(const QString& root);
    // The bundle identifier that names the folder; when none is set, the settings key
    // "lCFBundleIdentifier" is used. An empty identifier, ".", ".." or one with a path separator
    // names no folder: the disk is then left alone.
    void setBundleIdentifier(const QString& bundleIdentifier);
    // The disk folder; empty when the cache has none.
    QString diskCache() const;
    // The file of the key in the disk folder; empty when the cache has no folder.
    QString cachePathForKey(const QString& key) const;
    // The 32 lowercase hexadecimal digits of the MD5 of the key's UTF-8 bytes.
    static QString fileNameForKey(const QString& key);

    // Puts the image into memory and, with toDisk, queues the write of `data` (or, when no data
    // is given, of the image's JPEG encoding) to the key's file. Nothing for a null image or an
    // empty key.
    void storeImage(const QImage& image, const QByteArray& data, const QString& key, bool toDisk);
    void storeImage(const QImage& image, const QString& key) { storeImage(image, key, true); }
    void storeImage(const QImage& image, const QString& key, bool toDisk)
    {
        storeImage(image, QByteArray(), key, toDisk);
    }

    // The key's image from memory, else (with fromDisk) decoded from its file, which then enters
    // memory too; a null image when neither has it.
    QImage imageFromKey(const QString& key, bool fromDisk = true);
    void removeImageForKey(const QString& key);

    // Answers through the delegate: before returning when memory has the image, otherwise later,
    // on the main thread, after a background read of the key's file.
    void queryDiskCacheForKey(const QString& key, ZephImageCacheDelegate* delegate,
                              const QVariantMap& userInfo = {});

    // Cancels the queued disk writes and empties memory (the order list of keys stays).
    void clearMemory();
    // Cancels the queued disk writes and empties the disk folder (the folder itself stays).
    void clearDisk();
    // Deletes every file modified kMaxAgeSeconds or more ago, by the app's clock, then, while the
    // files left take more than maxDiskBytes(), the least recently modified ones.
    void cleanDisk();
    // The same, on the background queue that writes the files (after the writes queued before it),
    // so that a start-up with a large cache does not wait for it.
    void cleanDiskInBackground();
    void setMaxDiskBytes(qint64 bytes) { m_maxDiskBytes = bytes; }
    qint64 maxDiskBytes() const { return m_maxDiskBytes; }
    // Total bytes of the files in the disk folder.
    qint64 getSize() const;

    // Waits until every queued disk read and write has run (for tests and benchmarks); answers of
    // reads still arrive through the event loop.
    void waitForDiskWork();
    int memoryCount() const { return int(m_memCache.size()); }
    bool memoryHas(const QString& key) const { return m_memCache.contains(key); }
    QStringList keyCache() const { return m_keyCache; }

    // Drops pending answers for a delegate that goes away.
    static void forgetDelegate(ZephImageCacheDelegate* delegate);

private:
    void setObjectWithRemove(const QImage& image, const QString& key);
    void deliverQuery(quint64 queryId, const QImage& image);
    void ensureFolder() const;

    struct Pending {
        ZephImageCacheDelegate* delegate;
        QString key;
        QVariantMap userInfo;
    };

    QHash<QString, QImage> m_memCache;
    QStringList m_keyCache;
    QString m_root;
    QString m_bundleId;
    bool m_bundleIdSet = false;
    QThreadPool m_cacheInQueue;
    QThreadPool m_cacheOutQueue;
    QHash<quint64, Pending> m_pending;
    quint64 m_nextQuery = 1;
    qint64 m_maxDiskBytes = kMaxDiskBytes;
    // Bytes written since the last clean; touched by the write queue only.
    qint64 m_bytesSinceClean = 0;
};

}  // namespace support
