#include "devserver/DevServer.h"

#include "devserver/Api.h"
#include "devserver/Crypto.h"
#include "devserver/Images.h"
#include "devserver/Pages.h"

#include <httplib.h>

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#ifndef QORV_DEVSERVER_SEED
#define QORV_DEVSERVER_SEED "tools/devserver/seed/demo.json"
#endif

namespace devserver {
namespace {

// A form body is at most this big: a profile picture as Base64 with room to spare.
constexpr size_t kMaxFormBytes = 8u * 1024u * 1024u;

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding of one key or value; "+" is a space, as in any form.
std::string formDecode(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            out += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// "a=1&b=2" as its pairs, in order.
std::vector<std::pair<std::string, std::string>> parseForm(const std::string& body)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string part = body.substr(start, end - start);
        if (!part.empty()) {
            const size_t eq = part.find('=');
            if (eq == std::string::npos)
                pairs.emplace_back(formDecode(part), std::string());
            else
                pairs.emplace_back(formDecode(part.substr(0, eq)), formDecode(part.substr(eq + 1)));
        }
        start = end + 1;
    }
    return pairs;
}

constexpr const char* kApiPrefix = "/app/v1/";

std::atomic<int> g_running{0};
// Requests every server of this process is handling now, and the answers they hold back.
std::atomic<int> g_active{0};
std::atomic<int> g_held{0};

// Calls `visit` with each socket of this process that the server on `localPort` accepted and
// still has open, and the client's port; stops when `visit` returns true. The listening socket has
// no peer, and a client's own socket to this port has another local port.
template <class Visit>
void forEachAccepted(int localPort, Visit visit)
{
    DIR* dir = opendir("/proc/self/fd");
    if (!dir)
        return;
    while (dirent* e = readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(e->d_name, &end, 10);
        if (end == e->d_name || *end != '\0')
            continue;
        sockaddr_in local{}, peer{};
        socklen_t ll = sizeof local, pl = sizeof peer;
        if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &ll) != 0 || local.sin_family != AF_INET
            || ntohs(local.sin_port) != localPort)
            continue;
        if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &pl) != 0)
            continue;
        if (visit(static_cast<int>(fd), int(ntohs(peer.sin_port))))
            break;
    }
    closedir(dir);
}

// The connected socket of one request, found by its two ports, so that a "dropped" answer can
// close it without writing anything.
int findConnection(int localPort, int remotePort)
{
    int found = -1;
    forEachAccepted(localPort, [&](int fd, int port) {
        if (port != remotePort)
            return false;
        found = fd;
        return true;
    });
    return found;
}

// Ends the reading side of every connection the server on `localPort` accepted and still has open.
void endReading(int localPort)
{
    forEachAccepted(localPort, [](int fd, int) {
        ::shutdown(fd, SHUT_RD);
        return false;
    });
}

std::string sessionFromCookie(const std::string& header)
{
    const std::string name = "ASP.NET_SessionId=";
    size_t pos = 0;
    while (pos < header.size()) {
        size_t end = header.find(';', pos);
        if (end == std::string::npos)
            end = header.size();
        std::string part = header.substr(pos, end - pos);
        const auto first = part.find_first_not_of(' ');
        part = first == std::string::npos ? std::string() : part.substr(first);
        if (part.rfind(name, 0) == 0)
            return part.substr(name.size());
        pos = end + 1;
    }
    return {};
}

QJsonValue zeroed(const QJsonValue& v)
{
    if (v.isArray()) return QJsonArray();
    if (v.isDouble()) return 0;
    if (v.isString()) {
        bool number = false;
        v.toString().trimmed().toDouble(&number);
        return number ? QJsonValue(QStringLiteral("0")) : v;
    }
    if (!v.isObject()) return v;
    QJsonObject o = v.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) it.value() = zeroed(it.value());
    return o;
}

bool isDefault(const Fault& f)
{
    return f.delayMs == 0 && f.httpStatus == 0 && f.body == Fault::Body::Normal && !f.errcode && !f.drop && !f.dropAnswer
           && f.rawBody.empty() && !f.held;
}

} // namespace

class DevServer::Impl {
public:
    explicit Impl(Options o)
        : options(std::move(o)),
          api(options.dbPath.empty() ? std::string(":memory:") : options.dbPath,
              options.seedPath.empty() ? std::string(QORV_DEVSERVER_SEED) : options.seedPath, options.requestKey,
              options.extraBuildings)
    {
        if (options.extraClients > 0)
            api.addGeneratedClients(options.extraClients);
        if (options.fuzz.rate > 0)
            fuzzer = std::make_shared<Fuzzer>(options.fuzz);
        if (!options.quiet)
            api.setSmsSink([this](const std::string& phone, const std::string& code) {
                log("短信验证码 " + phone + ": " + code);
            });
    }

    void log(const std::string& line)
    {
        std::lock_guard lock(logMutex);
        std::fprintf(stdout, "%s\n", line.c_str());
        std::fflush(stdout);
    }

    // Waits for a fault's delay; false when the server is stopping meanwhile.
    bool wait(int ms)
    {
        std::unique_lock lock(stateMutex);
        return !stopCv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
    }

    // The answers held under one fault key, numbered in the order they came.
    struct Queue {
        long long next = 0;      // the number the next held answer gets
        long long released = 0;  // answers numbered below it go on
    };

    // The place in line of an answer to be held under `key`. Taken with stateMutex held, in the
    // same hold as the request is counted: a test that sees the request counted and releases it
    // then releases this answer too, however late its thread comes to wait.
    long long queueLocked(const std::string& key)
    {
        ++g_held;
        return held[key].next++;
    }

    // Holds the answer numbered `number` under `key` back until it is released; false when the
    // server is stopping meanwhile.
    bool hold(const std::string& key, long long number)
    {
        std::unique_lock lock(stateMutex);
        stopCv.wait(lock, [&] { return stopping || number < held[key].released; });
        return !stopping;
    }

    // Lets the `count` oldest answers held under `key` go on (all of them when negative). Called
    // with stateMutex held; notify stopCv after.
    void releaseLocked(const std::string& key, int count = -1)
    {
        Queue& q = held[key];
        const long long released = count < 0 ? q.next : std::min(q.next, q.released + count);
        g_held -= int(released - q.released);
        q.released = released;
    }

    void dropConnection(const httplib::Request& req)
    {
        const int fd = findConnection(boundPort.load(), req.remote_port);
        if (fd >= 0)
            ::shutdown(fd, SHUT_RDWR);
    }

    // Every page, picture and API answer leaves through here, so the fuzzer sees all of them.
    // `fuzzKey` is the API path, or "" for a page or a picture.
    void send(const httplib::Request& req, httplib::Response& res, const std::string& body,
              const std::string& contentType, const std::string& fuzzKey, bool faulted)
    {
        std::shared_ptr<Fuzzer> f;
        {
            std::lock_guard lock(stateMutex);
            f = fuzzer;
        }
        if (!f || faulted) {
            res.set_content(body, contentType);
            return;
        }
        const FuzzedAnswer a = fuzzKey.empty() ? f->web(req.path, body, contentType) : f->api(fuzzKey, body);
        if (a.delayMs > 0 && !wait(a.delayMs)) {
            dropConnection(req);
            return;
        }
        if (a.drop) {
            dropConnection(req);
            return;
        }
        res.status = a.status;
        res.set_content(a.body, a.contentType);
    }

    struct Busy {
        explicit Busy(std::atomic<int>& n) : count(n)
        {
            ++count;
            ++g_active;
        }
        ~Busy()
        {
            --count;
            --g_active;
        }
        std::atomic<int>& count;
    };

    void serveApi(const httplib::Request& req, httplib::Response& res,
                  const std::vector<std::pair<std::string, std::string>>& form)
    {
        const Busy busy(active);
        const std::string path = req.path.substr(std::string(kApiPrefix).size());
        Fault fault;
        bool faulted = false;
        long long place = 0;
        {
            std::lock_guard lock(stateMutex);
            ++counts[path];
            LoggedRequest logged{path, {}, sessionFromCookie(req.get_header_value("Cookie"))};
            for (const auto& [k, v] : req.params) logged.fields.emplace(k, v);
            for (const auto& [k, v] : form) logged.fields.emplace(k, v);
            requestLog.push_back(std::move(logged));
            auto it = faults.find(path);
            if (it != faults.end()) {
                fault = it->second;
                faulted = true;
                if (fault.held) place = queueLocked(path);
            }
        }
        if ((fault.held && !hold(path, place)) || (fault.delayMs > 0 && !wait(fault.delayMs))) {
            dropConnection(req);
            return;
        }
        if (fault.drop) {
            dropConnection(req);
            if (!options.quiet)
                log("POST " + req.path + " -> dropped");
            return;
        }
        if (fault.httpStatus != 0) {
            res.status = fault.httpStatus;
            res.set_content("error", "text/plain; charset=utf-8");
            return;
        }
        if (!fault.rawBody.empty()) {
            res.set_content(fault.rawBody, "application/json; charset=utf-8");
            return;
        }
        if (fault.body == Fault::Body::NotJson) {
            res.set_content("<html><body>Service Unavailable</body></html>", "text/html; charset=utf-8");
            return;
        }
        if (fault.body == Fault::Body::JsonList) {
            res.set_content(R"([{"result":1,"errcode":0,"message":"","data":null}])", "application/json; charset=utf-8");
            return;
        }

        if (fault.errcode && *fault.errcode != 0 && Api::knows(path)) {
            // A server that refuses changes nothing and says why: the action does not run.
            const QJsonObject refusal{{"result", 0},
                                      {"errcode", *fault.errcode},
                                      {"message", QString::fromStdString(fault.message.empty() ? kRefusalMessage : fault.message)},
                                      {"data", QJsonValue::Null}};
            if (!options.quiet)
                log("POST " + req.path + " -> refused, errcode " + std::to_string(*fault.errcode));
            res.set_content(QJsonDocument(refusal).toJson(QJsonDocument::Compact).toStdString(),
                            "application/json; charset=utf-8");
            return;
        }

        Fields fields;
        std::vector<std::pair<std::string, std::string>> given(req.params.begin(), req.params.end());
        given.insert(given.end(), form.begin(), form.end());
        for (const auto& [k, v] : given) {
            if (!fields.emplace(k, v).second) {
                // A field given twice is not something the app sends; refuse rather than guess.
                res.set_content(R"({"result":0,"errcode":1,"message":"请求参数重复","data":null})",
                                "application/json; charset=utf-8");
                return;
            }
        }
        auto answer = api.handle(path, fields, sessionFromCookie(req.get_header_value("Cookie")), baseUrl());
        if (!answer) {
            res.status = 404;
            res.set_content("error", "text/plain; charset=utf-8");
            return;
        }
        if (fault.dropAnswer) {
            dropConnection(req);
            if (!options.quiet)
                log("POST " + req.path + " -> done, answer dropped");
            return;
        }
        if (fault.body == Fault::Body::NullData)
            (*answer)["data"] = QJsonValue::Null;
        if (fault.body == Fault::Body::Zeroed)
            (*answer)["data"] = zeroed((*answer)["data"]);
        if (fault.errcode)
            (*answer)["errcode"] = 0;
        if (!options.quiet)
            log("POST " + req.path + " -> result " + std::to_string((*answer)["result"].toInt()) + ", errcode "
                + std::to_string((*answer)["errcode"].toInt()));
        // Like the operator's web stack, a login answer also sets a session cookie of the server's
        // own, which the app must not send in place of the session value it stored.
        if (path == "user/login")
            res.set_header("Set-Cookie", "ASP.NET_SessionId=" + randomHex(16) + "; path=/; HttpOnly");
        send(req, res, QJsonDocument(*answer).toJson(QJsonDocument::Compact).toStdString(),
             "application/json; charset=utf-8", path, faulted);
    }

    // The fault of the longest web path key that the request's path begins with, and that key.
    // Called with stateMutex held.
    std::optional<std::pair<std::string, Fault>> getFaultLocked(const std::string& path)
    {
        std::optional<std::pair<std::string, Fault>> found;
        for (const auto& [key, fault] : faults)
            if (!key.empty() && key[0] == '/' && path.rfind(key, 0) == 0 && (!found || key.size() > found->first.size()))
                found.emplace(key, fault);
        return found;
    }

    void serveGet(const httplib::Request& req, httplib::Response& res)
    {
        const Busy busy(active);
        std::optional<std::pair<std::string, Fault>> keyed;
        long long place = 0;
        {
            // Pages and images are counted by their whole path ("/upload/avatar/1.jpg").
            std::lock_guard lock(stateMutex);
            ++counts[req.path];
            keyed = getFaultLocked(req.path);
            if (keyed && keyed->second.held) place = queueLocked(keyed->first);
        }
        const std::optional<Fault> fault = keyed ? std::optional<Fault>(keyed->second) : std::nullopt;
        if (fault) {
            if ((fault->held && !hold(keyed->first, place)) || (fault->delayMs > 0 && !wait(fault->delayMs))) {
                dropConnection(req);
                return;
            }
            if (fault->drop) {
                dropConnection(req);
                return;
            }
            if (fault->httpStatus != 0) {
                res.status = fault->httpStatus;
                res.set_content("error", "text/plain; charset=utf-8");
                return;
            }
            if (fault->body != Fault::Body::Normal) {
                res.set_content("not what was asked for", "text/plain; charset=utf-8");
                return;
            }
        }
        std::multimap<std::string, std::string> query(req.params.begin(), req.params.end());
        if (auto html = renderPage(api, req.path, query)) {
            send(req, res, *html, "text/html; charset=utf-8", {}, fault.has_value());
            return;
        }
        if (auto image = Images::parse(req.path)) {
            std::string bytes;
            if (auto upload = api.uploadedImage(image->basePath))
                bytes = image->width == 0 ? *upload : images.scaled(image->basePath, *upload, *image);
            else if (api.knownImage(image->basePath))
                bytes = images.render(*image);
            if (!bytes.empty()) {
                const bool png = bytes.size() > 4 && bytes.compare(1, 3, "PNG") == 0;
                res.set_header("Cache-Control", "max-age=86400");
                send(req, res, bytes, png ? "image/png" : "image/jpeg", {}, fault.has_value());
                return;
            }
        }
        res.status = 404;
        res.set_content("not found", "text/plain; charset=utf-8");
    }

    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(boundPort.load()); }

    Options options;
    Api api;
    Images images;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    std::atomic<int> boundPort{0};

    mutable std::mutex stateMutex;
    std::condition_variable stopCv;
    bool stopping = false;
    std::map<std::string, Fault> faults;
    std::map<std::string, Queue> held;  // answers held back, by fault key
    std::map<std::string, int> counts;
    std::vector<LoggedRequest> requestLog;
    std::shared_ptr<Fuzzer> fuzzer;
    std::atomic<int> active{0};
    std::mutex logMutex;
};

DevServer::DevServer(Options options) : d(std::make_unique<Impl>(std::move(options))) {}

DevServer::~DevServer() { stop(); }

int DevServer::start(int port)
{
    if (d->server)
        return d->boundPort;
    {
        std::lock_guard lock(d->stateMutex);
        d->stopping = false;
    }
    {
        // Qt loads its image format plugins on first use, and two server threads doing that at
        // once can corrupt the loader: load them here, before any request is served.
        QImage probe(1, 1, QImage::Format_RGB32);
        probe.fill(Qt::white);
        for (const char* format : {"JPG", "PNG"}) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            probe.save(&buffer, format);
            QImage::fromData(bytes);
        }
    }
    auto server = std::make_unique<httplib::Server>();
    // One request per connection: an idle kept-alive connection would hold stop() up.
    server->set_keep_alive_max_count(1);
    server->set_keep_alive_timeout(d->options.silenceSeconds);
    server->set_read_timeout(d->options.silenceSeconds, 0);
    server->set_payload_max_length(8u * 1024u * 1024u);
    Impl* impl = d.get();
    // The form is read here rather than by the library, whose own form parser refuses any body
    // over 8 KB: a profile picture is a few hundred KB.
    server->Post(R"(/app/v1/[A-Za-z]+/[A-Za-z]+)",
                 [impl](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
                     std::string body;
                     const bool whole = reader([&body](const char* data, size_t length) {
                         body.append(data, length);
                         return body.size() <= kMaxFormBytes;
                     });
                     if (!whole) {
                         res.status = 413;
                         res.set_content("error", "text/plain; charset=utf-8");
                         return;
                     }
                     impl->serveApi(req, res, parseForm(body));
                 });
    server->Get(R"(/.*)", [impl](const httplib::Request& req, httplib::Response& res) { impl->serveGet(req, res); });
    server->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        res.status = 500;
        res.set_content("error", "text/plain; charset=utf-8");
    });

    // The library's default also sets SO_REUSEPORT, with which a second server on a port in use
    // starts as well and the two share its connections: a server that finds its port taken must
    // fail instead. SO_REUSEADDR alone still lets it start again at once on a port it just left.
    server->set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    int bound = -1;
    if (port == 0)
        bound = server->bind_to_any_port("127.0.0.1");
    else if (server->bind_to_port("127.0.0.1", port))
        bound = port;
    if (bound <= 0)
        return -1;
    d->boundPort = bound;
    httplib::Server* raw = server.get();
    d->server = std::move(server);
    d->thread = std::thread([raw] { raw->listen_after_bind(); });
    ++g_running;
    for (int i = 0; i < 500 && !raw->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!raw->is_running()) {
        stop();
        return -1;
    }
    return bound;
}

void DevServer::stop()
{
    if (!d->server)
        return;
    {
        std::lock_guard lock(d->stateMutex);
        d->stopping = true;
        // A stopping server lets go of every answer it holds (without sending it).
        for (const auto& [key, queue] : d->held)
            d->releaseLocked(key);
    }
    d->stopCv.notify_all();
    // Closing the listening socket ends the accept loop; listen_after_bind() then shuts its worker
    // pool down, which runs every accepted connection's handler to its end before the join returns.
    d->server->stop();
    // A connection whose request never came (a client opens one ahead and may never use it) would
    // keep its worker, and so the join, waiting out the read timeout. Ending the reading side of
    // every connection still open lets that worker go at once; a handler already answering still
    // writes its whole answer.
    endReading(d->boundPort.load());
    if (d->thread.joinable())
        d->thread.join();
    d->server.reset();
    --g_running;
}

int DevServer::runningCount() { return g_running.load(); }
int DevServer::activeRequestsInProcess() { return g_active.load(); }
int DevServer::heldAnswersInProcess() { return g_held.load(); }

int DevServer::port() const { return d->boundPort; }

std::string DevServer::baseUrl() const { return d->baseUrl(); }

std::vector<std::string> DevServer::apiPaths() { return Api::paths(); }
std::vector<std::string> DevServer::changingPaths() { return Api::changingPaths(); }

void DevServer::setFault(const std::string& path, Fault fault)
{
    std::lock_guard lock(d->stateMutex);
    if (isDefault(fault))
        d->faults.erase(path);
    else
        d->faults[path] = fault;
}

void DevServer::clearFaults()
{
    {
        std::lock_guard lock(d->stateMutex);
        d->faults.clear();
        for (const auto& [key, queue] : d->held)
            d->releaseLocked(key);
    }
    d->stopCv.notify_all();
}

int DevServer::heldAnswers(const std::string& path) const
{
    std::lock_guard lock(d->stateMutex);
    const auto it = d->held.find(path);
    return it == d->held.end() ? 0 : int(it->second.next - it->second.released);
}

void DevServer::releaseHeld(const std::string& path, int count)
{
    {
        std::lock_guard lock(d->stateMutex);
        d->releaseLocked(path, count);
    }
    d->stopCv.notify_all();
}

void DevServer::setFuzz(FuzzOptions fuzz)
{
    std::lock_guard lock(d->stateMutex);
    d->fuzzer = fuzz.rate > 0 ? std::make_shared<Fuzzer>(fuzz) : nullptr;
}

std::vector<std::string> DevServer::fuzzChanges() const
{
    std::shared_ptr<Fuzzer> f;
    {
        std::lock_guard lock(d->stateMutex);
        f = d->fuzzer;
    }
    return f ? f->changes() : std::vector<std::string>{};
}

int DevServer::activeRequests() const { return d->active.load(); }

std::string DevServer::lastSmsCode(const std::string& phone) const { return d->api.lastSmsCode(phone); }

int DevServer::carBookingCount() const { return d->api.carBookingCount(); }

std::map<std::string, int> DevServer::actRowCounts() const { return d->api.actRowCounts(); }

void DevServer::payTransfers() { d->api.payTransfers(); }

QJsonObject DevServer::readBack(const std::string& path, const std::map<std::string, std::string>& fields) const
{
    return d->api.handle(path, fields, std::string(), d->baseUrl()).value_or(QJsonObject());
}

void DevServer::clearLoginLock(const std::string& phone) { d->api.clearLoginLock(phone); }

void DevServer::setPassword(const std::string& phone, const std::string& password)
{
    d->api.setPassword(phone, password);
}

int DevServer::failedLoginCount(const std::string& phone) const { return d->api.failedLoginCount(phone); }

void DevServer::setClock(std::function<long long()> secondsNow) { d->api.setClock(std::move(secondsNow)); }

std::vector<LoggedRequest> DevServer::requests() const
{
    std::lock_guard lock(d->stateMutex);
    return d->requestLog;
}

void DevServer::clearRequests()
{
    std::lock_guard lock(d->stateMutex);
    d->requestLog.clear();
}

int DevServer::requestCount(const std::string& path) const
{
    std::lock_guard lock(d->stateMutex);
    auto it = d->counts.find(path);
    return it == d->counts.end() ? 0 : it->second;
}

} // namespace devserver
