#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QTcpServer>

#include <memory>
#include <optional>
#include <utility>

namespace apitest {

// A tiny HTTP server on 127.0.0.1 for exact-wire tests: it records every request as it arrived
// and answers each with the canned reply of the moment (or drops the connection, never answers,
// or stops halfway through the body). It closes each connection after its answer unless told to
// keep connections open, and it can play an HTTP proxy that asks for a password.
class CaptureServer {
public:
    struct Request {
        QByteArray method;
        QByteArray target;
        QMap<QByteArray, QByteArray> headers;   // names in lower case
        QByteArray body;
        // The body's pairs in wire order, each key and value percent-decoded alone ("+" stays "+").
        QList<QPair<QString, QString>> pairs() const;
        QMap<QString, QString> fields() const;
    };
    // StallBody: the status line, the headers and half the body, then nothing more.
    enum class Mode { Answer, Drop, Hang, StallBody };
    struct Reply {
        int status = 200;
        QByteArray body = R"({"result":1,"errcode":0,"message":"ok","data":null})";
        Mode mode = Mode::Answer;
    };

    CaptureServer();
    ~CaptureServer();

    QString apiBaseUrl() const;   // "http://127.0.0.1:PORT/app/v1/"
    void setReply(const Reply& reply) { m_reply = reply; }
    // Header lines every later reply carries besides its own, each ending in "\r\n".
    void setExtraHeaders(const QByteArray& lines) { m_extraHeaders = lines; }
    const QList<Request>& requests() const { return m_requests; }
    const Request& last() const { return m_requests.last(); }
    void clear() { m_requests.clear(); }
    // Runs the event loop until n requests have arrived in all.
    bool waitForRequests(int n, int timeoutMs = 30000);

    // How a kept-open connection ends once it has stood idle for the server's idle time, as the
    // next request arrives on it. Reset: the connection was forgotten (by the server, or a NAT or
    // firewall on the way, as while a laptop slept), and the request is answered with a reset.
    // Close: the server's idle close crossed the request, which it closes unanswered. Either way
    // the request never reached the server: it is not recorded.
    enum class IdleEnd { Reset, Close };
    // Keeps each connection open after its answer; one that stood idle for idleMs or longer ends
    // as `end` says when the next request comes.
    void keepConnectionsOpen(int idleMs, IdleEnd end);
    // Connections accepted so far.
    int connectionCount() const { return m_connections; }
    // Answers as an HTTP proxy that asks for a password: a request without this Basic
    // "Proxy-Authorization" is answered 407 and not recorded (a proxy does not forward it).
    void requireProxyCredentials(const QByteArray& user, const QByteArray& password);
    int proxyChallenges() const { return m_proxyChallenges; }

private:
    struct Connection;
    void onConnection();
    void onReadyRead(Connection& connection);
    // Takes one whole request off the front of the buffer, or nothing while it is incomplete.
    static std::optional<Request> takeRequest(QByteArray& buffer);
    void answer(Connection& connection);

    std::unique_ptr<QTcpServer> m_server;
    Reply m_reply;
    QByteArray m_extraHeaders;
    QList<Request> m_requests;
    std::optional<std::pair<int, IdleEnd>> m_keepOpen;
    QByteArray m_proxyCredentials;
    int m_connections = 0;
    int m_proxyChallenges = 0;
};

}  // namespace apitest
