/*
 * Serves the image requests of a test through Qt signals: each new connection gets a read handler,
 * onRead() gathers bytes until the request head is complete, and send() writes one answer and
 * closes the connection. A request for a held path parks its socket in m_held instead, and
 * release() later answers it from there. All of this runs on the thread that owns the server, so a
 * test must keep its event loop turning for requests to be seen, counted or answered.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <cstdio>

namespace supporttest {

// A loopback HTTP server with canned answers per path, for the image downloads. A path marked
// held gets its answer only when release() is called, so tests can line up several waits.
class TinyHttpServer : public QObject {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "image/png";
        bool held = false;
    };

    TinyHttpServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, this,
                                 [this, socket] { onRead(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket,
                                 &QObject::deleteLater);
            }
        });
        // Port 0 lets the system pick a free port, which is why url() asks the running server for
        // the number.
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    QUrl url(const QString& path) const
    {
        char base[40];
        std::snprintf(base, sizeof base, "http://127.0.0.1:%u", unsigned(m_server.serverPort()));
        return QUrl(QLatin1String(base) + path);
    }
    void setAnswer(const QString& path, const Answer& answer) { m_answers.insert(path, answer); }
    int hits(const QString& path) const { return m_hits.value(path); }
    // Connections of a held path still open from the client's side.
    int heldOpen(const QString& path) const
    {
        int open = 0;
        // A closed socket is deleted only later, through deleteLater. The state check covers the
        // time before that, the null check the time after.
        for (const QPointer<QTcpSocket>& s : m_held.values(path))
            open += s && s->state() == QAbstractSocket::ConnectedState ? 1 : 0;
        return open;
    }
    void release(const QString& path)
    {
        Answer& a = m_answers[path];
        // Requests for this path that arrive from now on are answered at once.
        a.held = false;
        const auto waiting = m_held.values(path);
        m_held.remove(path);
        for (const QPointer<QTcpSocket>& s : waiting) {
            if (s)
                send(s, a);
        }
    }

private:
    void onRead(QTcpSocket* socket)
    {
        // A request may arrive in pieces, so its bytes are kept per socket until the blank line
        // that ends the head.
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // "GET /a.png HTTP/1.1" splits into three parts, and the second, /a.png, becomes the
        // lookup key. A query string would stay part of it.
        const QList<QByteArray> first = buffer.left(buffer.indexOf("\r\n")).split(' ');
        buffer.clear();
        const QString path = first.size() > 1 ? QString::fromLatin1(first.at(1)) : QString();
        // Counted before the held check, so a parked request is already a hit.
        m_hits[path] += 1;
        const Answer answer = m_answers.value(path, Answer{404, "not found", "text/plain", false});
        if (answer.held) {
            m_held.insert(path, QPointer<QTcpSocket>(socket));
            return;
        }
        send(socket, answer);
    }

    static void send(QTcpSocket* socket, const Answer& a)
    {
        char head[256];
        std::snprintf(head, sizeof head,
                      "HTTP/1.1 %d X\r\nContent-Type: %s\r\nContent-Length: %lld\r\n"
                      "Connection: close\r\n\r\n",
                      a.status, a.contentType.constData(), static_cast<long long>(a.body.size()));
        socket->write(head);
        socket->write(a.body);
        socket->flush();
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, Answer> m_answers;
    QHash<QString, int> m_hits;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QMultiHash<QString, QPointer<QTcpSocket>> m_held;
};

}  // namespace supporttest
