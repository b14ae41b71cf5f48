/*
 * Fetches one image over HTTP and reports the outcome to a delegate. start() sends the request,
 * onReadyRead() gathers the body under a size limit, and onFinished() judges the status and the
 * network error. A set m_reply marks a running download; it is cleared before the delegate hears
 * of the end, so the delegate sees a stopped downloader. The start notification goes out once a
 * request is sent, the stop notification on finish, failure or cancel().
 */
#include "support/LumagrabDownloader.h"

#include "platform/core/NotificationCenter.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <cstdio>

namespace support {

namespace {

void postStart()
{
    platform::NotificationCenter::defaultCenter().post(
        QStringLiteral("LumagrabDownloadStartNotification"));
}

void postStop()
{
    platform::NotificationCenter::defaultCenter().post(
        QStringLiteral("LumagrabDownloadStopNotification"));
}

bool isWebScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

}  // namespace

LumagrabDownloader::LumagrabDownloader(const QUrl& url, LumagrabDownloaderDelegate* delegate,
                                       QNetworkAccessManager* network, QObject* parent)
    : QObject(parent), m_url(url), m_delegate(delegate), m_network(network)
{
}

LumagrabDownloader::~LumagrabDownloader()
{
    detachReply();
}

LumagrabDownloader* LumagrabDownloader::downloaderWithURL(const QUrl& url,
                                                          LumagrabDownloaderDelegate* delegate,
                                                          QNetworkAccessManager* network)
{
    auto* downloader = new LumagrabDownloader(url, delegate, network);
    downloader->start();
    return downloader;
}

void LumagrabDownloader::detachReply()
{
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    // The pointer is cleared and the signals are cut before abort(), because abort() emits
    // finished and would otherwise run onFinished() for a download that is being dropped.
    m_reply.clear();
    QObject::disconnect(reply, nullptr, this, nullptr);
    reply->abort();
    // Deleted later, since this can run inside one of the reply's own signals.
    reply->deleteLater();
}

void LumagrabDownloader::start()
{
    if (m_reply)
        return;
    // Only web addresses are ever loaded: a server text must not make the app read a local file.
    if (!m_network || !m_url.isValid() || !isWebScheme(m_url)) {
        // Told on the next turn of the event loop, so that the caller has finished recording
        // the downloader first.
        QTimer::singleShot(0, this, [this] {
            // The timer is bound to this object, so deleting the downloader first drops the call.
            if (m_delegate)
                m_delegate->imageDownloaderDidFailWithError(*this, QStringLiteral("unsupported URL"));
        });
        return;
    }
    QNetworkRequest request(m_url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    // Limits silence, not total time: a slow download goes on as long as bytes keep moving.
    request.setTransferTimeout(kTimeoutMs);
    m_imageData.clear();
    m_reply = m_network->get(request);
    connect(m_reply.data(), &QNetworkReply::readyRead, this, &LumagrabDownloader::onReadyRead);
    connect(m_reply.data(), &QNetworkReply::finished, this, &LumagrabDownloader::onFinished);
    postStart();
}

void LumagrabDownloader::cancel()
{
    if (!m_reply)
        return;
    detachReply();
    postStop();
}

void LumagrabDownloader::onReadyRead()
{
    if (!m_reply)
        return;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // A declared length above the limit ends the download before its body is gathered. The header
    // may be absent, so the gathered size is tested as well; exactly 10485760 bytes still pass.
    if (length.isValid() && length.toLongLong() > kMaxBytes) {
        fail(QStringLiteral("image too large"));
        return;
    }
    m_imageData += m_reply->readAll();
    if (m_imageData.size() > kMaxBytes)
        fail(QStringLiteral("image too large"));
}

void LumagrabDownloader::fail(const QString& error)
{
    detachReply();
    m_imageData.clear();
    postStop();
    // The delegate comes last, when the reply and the partial body are gone, since it may dispose
    // of this downloader.
    if (m_delegate)
        m_delegate->imageDownloaderDidFailWithError(*this, error);
}

void LumagrabDownloader::onFinished()
{
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    if (error == QNetworkReply::NoError)
        m_imageData += reply->readAll();
    // With m_reply cleared here, a call to fail() below finds nothing to abort.
    m_reply.clear();
    QObject::disconnect(reply, nullptr, this, nullptr);
    reply->deleteLater();

    // The status is 0 when no HTTP answer came, so a failed connection lands here too and keeps
    // the network's own error text. The composed text serves a status such as 304 that comes
    // without a network error.
    if (status < 200 || status > 299) {
        char text[48];
        std::snprintf(text, sizeof text, "HTTP status %d", status);
        fail(error != QNetworkReply::NoError ? errorText : QString::fromLatin1(text));
        return;
    }
    // A 2xx answer can still break off in the middle of its body.
    if (error != QNetworkReply::NoError) {
        fail(errorText);
        return;
    }
    // The last bytes were read above, past the test in onReadyRead().
    if (m_imageData.size() > kMaxBytes) {
        fail(QStringLiteral("image too large"));
        return;
    }
    postStop();
    if (!m_delegate)
        return;
    m_delegate->imageDownloaderDidFinish(*this);
    m_delegate->imageDownloaderDidFinishWithImage(*this, QImage::fromData(m_imageData));
}

}  // namespace support
