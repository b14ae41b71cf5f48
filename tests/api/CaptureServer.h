#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QTcpServer>

#include <memory>

namespace apitest {

// A tiny HTTP server on 127.0.0.1 for exact-wire tests: it records every request as it arrived
// and answers each with the canned reply of the moment (or drops the connection, or never answers).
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
    enum class Mode { Answer, Drop, Hang };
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

private:
    void onConnection();

    std::unique_ptr<QTcpServer> m_server;
    Reply m_reply;
    QByteArray m_extraHeaders;
    QList<Request> m_requests;
};

}  // namespace apitest
