/*
 * Reads HTTP requests from loopback sockets and plays back one configured reply, all driven by
 * Qt's event loop. Each accepted socket gets a Connection holding its unparsed bytes and idle
 * clock. Incoming data goes through onReadyRead, which cuts whole requests off the buffer with
 * takeRequest, checks proxy credentials, records the request and passes the connection to answer.
 * The reply and keep-open settings belong to the server and are looked up as each request is
 * handled, so changing them also affects connections already open.
 */
#include "CaptureServer.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>

#include <charconv>
#include <string>

#include <sys/socket.h>

namespace apitest {

QList<QPair<QString, QString>> CaptureServer::Request::pairs() const
{
    QList<QPair<QString, QString>> out;
    if (body.isEmpty())
        return out;
    for (const QByteArray& pair : body.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        const QByteArray key = eq < 0 ? pair : pair.left(eq);
        // Only the first "=" separates: "a=b=c" gives key "a" and value "b=c". A piece without "="
        // becomes a key with an empty value.
        const QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        out.append({QUrl::fromPercentEncoding(key), QUrl::fromPercentEncoding(value)});
    }
    return out;
}

QMap<QString, QString> CaptureServer::Request::fields() const
{
    QMap<QString, QString> out;
    // A repeated key keeps its last value here; use pairs() where duplicates or order matter.
    for (const auto& [k, v] : pairs())
        out.insert(k, v);
    return out;
}

CaptureServer::CaptureServer() : m_server(std::make_unique<QTcpServer>())
{
    // Port 0 lets the system pick a free port, which apiBaseUrl() then reads back.
    m_server->listen(QHostAddress::LocalHost, 0);
    QObject::connect(m_server.get(), &QTcpServer::newConnection, m_server.get(), [this] { onConnection(); });
}

CaptureServer::~CaptureServer() = default;

QString CaptureServer::apiBaseUrl() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::fromStdString(std::to_string(m_server->serverPort()))
           + QStringLiteral("/app/v1/");
}

bool CaptureServer::waitForRequests(int n, int timeoutMs)
{
    return QTest::qWaitFor([&] { return m_requests.size() >= n; }, timeoutMs);
}

void CaptureServer::keepConnectionsOpen(int idleMs, IdleEnd end)
{
    m_keepOpen = std::pair{idleMs, end};
}

void CaptureServer::requireProxyCredentials(const QByteArray& user, const QByteArray& password)
{
    // Stored in the exact form of the header value, so the check is a plain byte comparison: user
    // "u" and password "p" give "Basic dTpw".
    m_proxyCredentials = "Basic " + (user + ':' + password).toBase64();
}

struct CaptureServer::Connection {
    QTcpSocket* socket = nullptr;
    QByteArray buffer;
    // Since the last answer ended; not started before the first.
    QElapsedTimer idle;
};

void CaptureServer::onConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        ++m_connections;
        auto connection = std::make_shared<Connection>();
        connection->socket = socket;
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The lambda's shared pointer keeps the Connection alive for as long as the socket's
        // signal connection exists.
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, connection] { onReadyRead(*connection); });
    }
}

std::optional<CaptureServer::Request> CaptureServer::takeRequest(QByteArray& buffer)
{
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return std::nullopt;
    Request request;
    // Splitting at "\n" leaves a "\r" on the lines, which the trimming below removes.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
    request.method = start.value(0);
    request.target = start.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const QByteArray lengthText = request.headers.value("content-length", "0");
    qsizetype length = 0;
    // If the text has no leading digits, length stays 0 and the body is taken as empty.
    std::from_chars(lengthText.constData(), lengthText.constData() + lengthText.size(), length);
    // With headerEnd at 100 and a length of 20, 124 bytes are needed: the 4 are the blank-line
    // separator. Until then the buffer is left untouched for the next read.
    if (buffer.size() < headerEnd + 4 + length)
        return std::nullopt;
    request.body = buffer.mid(headerEnd + 4, length);
    buffer.remove(0, headerEnd + 4 + length);
    return request;
}

void CaptureServer::onReadyRead(Connection& connection)
{
    QTcpSocket* socket = connection.socket;
    // An empty buffer means a new request is starting, and a valid clock means this connection has
    // been answered before; a fresh connection is never ended here.
    if (connection.buffer.isEmpty() && m_keepOpen && connection.idle.isValid()
        && connection.idle.elapsed() >= m_keepOpen->first) {
        if (m_keepOpen->second == IdleEnd::Reset) {
            // Closed with a zero linger time, the socket sends a reset rather than a close.
            const linger now{1, 0};
            ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
            socket->abort();
        } else {
            // Drained first, since closing a socket with unread input can send a reset instead of
            // an orderly close.
            socket->readAll();
            socket->disconnectFromHost();
        }
        return;
    }
    connection.buffer += socket->readAll();
    // One read may hold several requests. The state check ends the loop once answer() has aborted
    // or begun closing; the socket object is still there because deleteLater waits for the event
    // loop.
    while (socket->state() == QAbstractSocket::ConnectedState) {
        std::optional<Request> request = takeRequest(connection.buffer);
        if (!request)
            return;
        if (!m_proxyCredentials.isEmpty() && request->headers.value("proxy-authorization") != m_proxyCredentials) {
            ++m_proxyChallenges;
            socket->write("HTTP/1.1 407 Proxy Authentication Required\r\n"
                          "Proxy-Authenticate: Basic realm=\"capture\"\r\nContent-Length: 0\r\n\r\n");
            connection.idle.start();
            continue;
        }
        // Recorded before the reply mode is looked at, so dropped and unanswered requests count
        // too.
        m_requests.append(*request);
        answer(connection);
    }
}

void CaptureServer::answer(Connection& connection)
{
    QTcpSocket* socket = connection.socket;
    switch (m_reply.mode) {
    case Mode::Hang:
        return;
    case Mode::Drop:
        socket->abort();
        return;
    case Mode::Answer:
    case Mode::StallBody:
        break;
    }
    const QByteArray connectionHeader = m_keepOpen ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    QByteArray answer = "HTTP/1.1 " + QByteArray::fromStdString(std::to_string(m_reply.status)) + " Status\r\n"
                        "Content-Type: application/json\r\n" + connectionHeader + m_extraHeaders + "Content-Length: "
                        + QByteArray::fromStdString(std::to_string(m_reply.body.size())) + "\r\n\r\n";
    // Content-Length above gives the full size, so the client keeps waiting: of an 11-byte body it
    // receives 5.
    if (m_reply.mode == Mode::StallBody) {
        socket->write(answer + m_reply.body.left(m_reply.body.size() / 2));
        return;
    }
    socket->write(answer + m_reply.body);
    if (m_keepOpen)
        connection.idle.start();
    else
        socket->disconnectFromHost();
}

}  // namespace apitest
