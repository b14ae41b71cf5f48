#include "support/ZephImageCache.h"

#include "platform/core/Clock.h"
#include "support/AtomicFile.h"
#include "support/SettingsStore.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>

#include <algorithm>
#include <vector>

namespace support {

namespace {

// Every cache alive, so that a delegate going away can be forgotten by each.
QList<ZephImageCache*>& liveCaches()
{
    static QList<ZephImageCache*> caches;
    return caches;
}

bool isSafeFolderName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() == 0)
            return false;
    }
    return true;
}

QByteArray jpegBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(100);
    if (!writer.write(image))
        return QByteArray();
    return bytes;
}

// Failures are ignored (a full disk): the image simply is not on disk, and a picture stored
// earlier under the key stays whole.
void writeFile(const QString& folder, const QString& path, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    QDir().mkpath(folder);
    AtomicFile::replace(path, bytes);
}

// Every file in the folder and below it. Links are neither followed nor counted: the app never
// makes any.
template <typename Visit>
void forEachCachedFile(const QString& folder, Visit visit)
{
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (!info.isSymLink())
            visit(info);
    }
}

// Deletes the folder's files modified at or before limitMs, then the least recently modified
// ones while the rest take more than maxBytes.
void pruneFolder(const QString& folder, qint64 limitMs, qint64 maxBytes)
{
    struct Entry {
        QString path;
        qint64 modifiedMs;
        qint64 size;
    };
    std::vector<Entry> kept;
    qint64 total = 0;
    forEachCachedFile(folder, [&](const QFileInfo& info) {
        const QDateTime modified = info.lastModified();
        if (!modified.isValid())
            return;
        if (modified.toMSecsSinceEpoch() <= limitMs) {
            QFile::remove(info.filePath());
            return;
        }
        kept.push_back({info.filePath(), modified.toMSecsSinceEpoch(), info.size()});
        total += info.size();
    });
    if (total <= maxBytes)
        return;
    std::sort(kept.begin(), kept.end(),
              [](const Entry& a, const Entry& b) { return a.modifiedMs < b.modifiedMs; });
    for (const Entry& entry : kept) {
        if (total <= maxBytes)
            break;
        if (QFile::remove(entry.path))
            total -= entry.size;
    }
}

QImage readImageFile(const QString& path)
{
    if (path.isEmpty())
        return QImage();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    return QImage::fromData(file.readAll());
}

}  // namespace

ZephImageCacheDelegate::~ZephImageCacheDelegate()
{
    ZephImageCache::forgetDelegate(this);
}

namespace {
// Disk work still queued when the app ends runs to its end before Qt goes down: a worker thread
// still writing while Qt's own statics are destroyed breaks the exit, and a cut write would leave
// half a file.
void finishSharedDiskWork() { ZephImageCache::sharedImageCache().waitForDiskWork(); }
}  // namespace

ZephImageCache& ZephImageCache::sharedImageCache()
{
    // Never destroyed: background reads may still be queued when the process ends.
    static ZephImageCache* cache = [] {
        auto* c = new ZephImageCache;
        if (auto* app = QCoreApplication::instance()) {
            qAddPostRoutine(finishSharedDiskWork);
            QObject::connect(app, &QCoreApplication::aboutToQuit, c, &ZephImageCache::cleanDisk);
            if (auto* gui = qobject_cast<QGuiApplication*>(app)) {
                QObject::connect(gui, &QGuiApplication::applicationStateChanged, c,
                                 [c](Qt::ApplicationState state) {
                                     if (state == Qt::ApplicationSuspended ||
                                         state == Qt::ApplicationHidden)
                                         c->clearMemory();
                                 });
            }
        }
        return c;
    }();
    return *cache;
}

ZephImageCache::ZephImageCache()
{
    m_cacheInQueue.setMaxThreadCount(1);
    m_cacheOutQueue.setMaxThreadCount(1);
    liveCaches().append(this);
}

ZephImageCache::~ZephImageCache()
{
    liveCaches().removeAll(this);
    m_cacheInQueue.waitForDone();
    m_cacheOutQueue.waitForDone();
}

void ZephImageCache::forgetDelegate(ZephImageCacheDelegate* delegate)
{
    for (ZephImageCache* cache : liveCaches()) {
        for (auto it = cache->m_pending.begin(); it != cache->m_pending.end();) {
            if (it->delegate == delegate)
                it = cache->m_pending.erase(it);
            else
                ++it;
        }
    }
}

void ZephImageCache::setCacheRoot(const QString& root)
{
    m_root = root;
    ensureFolder();
}

void ZephImageCache::setBundleIdentifier(const QString& bundleIdentifier)
{
    m_bundleId = bundleIdentifier;
    m_bundleIdSet = true;
    ensureFolder();
}

QString ZephImageCache::diskCache() const
{
    if (m_root.isEmpty())
        return QString();
    QString bundle = m_bundleId;
    if (!m_bundleIdSet) {
        const QJsonValue stored = SettingsStore::instance().read(QStringLiteral("lCFBundleIdentifier"));
        bundle = stored.isString() ? stored.toString() : QString();
    }
    if (!isSafeFolderName(bundle))
        return QString();
    return QDir(m_root).filePath(bundle);
}

void ZephImageCache::ensureFolder() const
{
    const QString folder = diskCache();
    if (!folder.isEmpty())
        QDir().mkpath(folder);
}

QString ZephImageCache::fileNameForKey(const QString& key)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString ZephImageCache::cachePathForKey(const QString& key) const
{
    const QString folder = diskCache();
    if (folder.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + fileNameForKey(key);
}

void ZephImageCache::setObjectWithRemove(const QImage& image, const QString& key)
{
    m_keyCache.append(key);
    if (m_keyCache.size() > kMemoryLimit) {
        m_memCache.remove(m_keyCache.first());
        m_keyCache.removeFirst();
    }
    m_memCache.insert(key, image);
}

void ZephImageCache::storeImage(const QImage& image, const QByteArray& data, const QString& key,
                                bool toDisk)
{
    if (image.isNull() || key.isEmpty())
        return;
    setObjectWithRemove(image, key);
    if (!toDisk)
        return;
    const QString folder = diskCache();
    if (folder.isEmpty())
        return;
    const QString path = cachePathForKey(key);
    // The clock and the limit are read here: they belong to the main thread.
    const qint64 limitMs = platform::Clock::current().nowMs() - kMaxAgeSeconds * 1000;
    const qint64 maxBytes = m_maxDiskBytes;
    // The write gets its own copies (image data is shared copy-on-write between threads
    // safely); it never looks at the memory cache, which belongs to the main thread. An app left
    // open for weeks keeps its cache within the limits too: after every few MiB written the
    // queue cleans the folder, as at start and quit.
    m_cacheInQueue.start([this, folder, path, data, image, limitMs, maxBytes] {
        const QByteArray bytes = data.isEmpty() ? jpegBytes(image) : data;
        writeFile(folder, path, bytes);
        m_bytesSinceClean += bytes.size();
        if (m_bytesSinceClean >= kCleanAfterBytes) {
            m_bytesSinceClean = 0;
            pruneFolder(folder, limitMs, maxBytes);
        }
    });
}

QImage ZephImageCache::imageFromKey(const QString& key, bool fromDisk)
{
    auto it = m_memCache.constFind(key);
    if (it != m_memCache.constEnd())
        return *it;
    if (!fromDisk || key.isEmpty())
        return QImage();
    const QImage image = readImageFile(cachePathForKey(key));
    if (!image.isNull())
        setObjectWithRemove(image, key);
    return image;
}

void ZephImageCache::removeImageForKey(const QString& key)
{
    m_memCache.remove(key);
    const QString path = cachePathForKey(key);
    if (!path.isEmpty())
        QFile::remove(path);
}

void ZephImageCache::queryDiskCacheForKey(const QString& key, ZephImageCacheDelegate* delegate,
                                          const QVariantMap& userInfo)
{
    if (!delegate)
        return;
    auto it = m_memCache.constFind(key);
    if (it != m_memCache.constEnd()) {
        const QImage image = *it;
        delegate->imageCacheDidFindImage(*this, image, key, userInfo);
        return;
    }
    const quint64 id = m_nextQuery++;
    m_pending.insert(id, Pending{delegate, key, userInfo});
    const QString path = cachePathForKey(key);
    // The destructor waits for the queue, so the cache outlives this task; an answer posted to a
    // cache that is then destroyed is dropped with it.
    m_cacheOutQueue.start([this, id, path] {
        const QImage image = readImageFile(path);
        QMetaObject::invokeMethod(
            this, [this, id, image] { deliverQuery(id, image); }, Qt::QueuedConnection);
    });
}

void ZephImageCache::deliverQuery(quint64 queryId, const QImage& image)
{
    auto it = m_pending.find(queryId);
    if (it == m_pending.end())
        return;  // its delegate went away
    const Pending pending = *it;
    m_pending.erase(it);
    if (image.isNull()) {
        pending.delegate->imageCacheDidNotFindImage(*this, pending.key, pending.userInfo);
        return;
    }
    setObjectWithRemove(image, pending.key);
    pending.delegate->imageCacheDidFindImage(*this, image, pending.key, pending.userInfo);
}

void ZephImageCache::clearMemory()
{
    m_cacheInQueue.clear();
    m_memCache.clear();
}

void ZephImageCache::clearDisk()
{
    m_cacheInQueue.clear();
    const QString folder = diskCache();
    if (folder.isEmpty())
        return;  // no folder of our own: touch nothing
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

void ZephImageCache::cleanDisk()
{
    const QString folder = diskCache();
    if (folder.isEmpty())
        return;
    pruneFolder(folder, platform::Clock::current().nowMs() - kMaxAgeSeconds * 1000, m_maxDiskBytes);
}

void ZephImageCache::cleanDiskInBackground()
{
    const QString folder = diskCache();
    if (folder.isEmpty())
        return;
    // The clock and the limit are read here: they belong to the main thread.
    const qint64 limitMs = platform::Clock::current().nowMs() - kMaxAgeSeconds * 1000;
    const qint64 maxBytes = m_maxDiskBytes;
    m_cacheInQueue.start([folder, limitMs, maxBytes] { pruneFolder(folder, limitMs, maxBytes); });
}

qint64 ZephImageCache::getSize() const
{
    const QString folder = diskCache();
    if (folder.isEmpty())
        return 0;
    qint64 total = 0;
    forEachCachedFile(folder, [&total](const QFileInfo& info) { total += info.size(); });
    return total;
}

void ZephImageCache::waitForDiskWork()
{
    m_cacheInQueue.waitForDone();
    m_cacheOutQueue.waitForDone();
}

}  // namespace support
