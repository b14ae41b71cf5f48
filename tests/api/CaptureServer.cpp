#include "CaptureServer.h"

#include <QTcpSocket>
#include <QTest>
#include <QUrl>

#include <charconv>
#include <string>

namespace apitest {

QList<QPair<QString, QString>> CaptureServer::Request::pairs() const
{
    QList<QPair<QString, QString>> out;
    if (body.isEmpty())
        return out;
    for (const QByteArray& pair : body.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        const QByteArray key = eq < 0 ? pair : pair.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        out.append({QUrl::fromPercentEncoding(key), QUrl::fromPercentEncoding(value)});
    }
    return out;
}

QMap<QString, QString> CaptureServer::Request::fields() const
{
    QMap<QString, QString> out;
    for (const auto& [k, v] : pairs())
        out.insert(k, v);
    return out;
}

CaptureServer::CaptureServer() : m_server(std::make_unique<QTcpServer>())
{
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

void CaptureServer::onConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            Request request;
            const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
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
            std::from_chars(lengthText.constData(), lengthText.constData() + lengthText.size(), length);
            if (buffer->size() < headerEnd + 4 + length)
                return;
            request.body = buffer->mid(headerEnd + 4, length);
            buffer->clear();
            m_requests.append(request);
            switch (m_reply.mode) {
            case Mode::Hang:
                return;
            case Mode::Drop:
                socket->abort();
                return;
            case Mode::Answer:
                break;
            }
            QByteArray answer = "HTTP/1.1 " + QByteArray::fromStdString(std::to_string(m_reply.status)) + " Status\r\n"
                                "Content-Type: application/json\r\nConnection: close\r\n" + m_extraHeaders + "Content-Length: "
                                + QByteArray::fromStdString(std::to_string(m_reply.body.size())) + "\r\n\r\n" + m_reply.body;
            socket->write(answer);
            socket->disconnectFromHost();
        });
    }
}

}  // namespace apitest
