#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace support {

class LumagrabDownloader;

class LumagrabDownloaderDelegate {
public:
    virtual ~LumagrabDownloaderDelegate() = default;
    virtual void imageDownloaderDidFinish(LumagrabDownloader& /*downloader*/) {}
    // A 2xx answer arrived; `image` is null when its body is no image.
    virtual void imageDownloaderDidFinishWithImage(LumagrabDownloader& /*downloader*/,
                                                   const QImage& /*image*/)
    {
    }
    // The download failed (network error, time-out, a status other than 2xx, a body too large, or
    // an address other than http/https); a later request may try again.
    virtual void imageDownloaderDidFailWithError(LumagrabDownloader& /*downloader*/,
                                                 const QString& /*error*/)
    {
    }
};

// One HTTP download of one image URL, on the main thread's event loop.
class LumagrabDownloader : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 15000;
    static constexpr qint64 kMaxBytes = 10 * 1024 * 1024;

    LumagrabDownloader(const QUrl& url, LumagrabDownloaderDelegate* delegate,
                       QNetworkAccessManager* network, QObject* parent = nullptr);
    ~LumagrabDownloader() override;

    // Makes a downloader and starts it.
    static LumagrabDownloader* downloaderWithURL(const QUrl& url, LumagrabDownloaderDelegate* delegate,
                                                 QNetworkAccessManager* network);
    // Downloads are not limited in number.
    static void setMaxConcurrentDownloads(int) {}

    void start();
    void cancel();

    QUrl url() const { return m_url; }
    QByteArray imageData() const { return m_imageData; }
    bool isRunning() const { return !m_reply.isNull(); }

private:
    void onReadyRead();
    void onFinished();
    void fail(const QString& error);
    void detachReply();

    QUrl m_url;
    LumagrabDownloaderDelegate* m_delegate;
    QNetworkAccessManager* m_network;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_imageData;
};

}  // namespace support
