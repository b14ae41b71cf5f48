/*
 * Runs the devservers that tests talk to and offers two views of them: what a server holds, asked
 * of it directly, and what the app sent, taken from its request log. Shared servers sit in the one
 * live SharedServers object, which the static lookups reach through g_current, so it must exist
 * before the first lookup. ServerGone works on the app's side instead, by swapping the API address
 * in the current Config. Giving up on a held answer joins both sides: the server tells when the
 * request has arrived, and the app's exchange is then aborted.
 */
#include "harness/Servers.h"

#include "devserver/Crypto.h"
#include "platform/core/Config.h"
#include "harness/Services.h"
#include "harness/Ui.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace qorvtest {
namespace {

// Not owned: the constructor sets it, and the destructor clears it once the servers have stopped.
SharedServers* g_current = nullptr;

SharedServers& current()
{
    if (!g_current) {
        std::fprintf(stderr, "a shared devserver was asked for outside the test program's main()\n");
        std::abort();
    }
    return *g_current;
}

}  // namespace

QString ServerGone::apiBaseUrl()
{
    // A port the system just gave out and took back: nothing listens there now, and nothing of
    // this program asks for it again while the tests run (the system hands ports out in turn).
    static const int port = [] {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        // Read before close(), because a QTcpServer that no longer listens reports port 0.
        const int p = probe.serverPort();
        probe.close();
        return p;
    }();
    return QStringLiteral("http://127.0.0.1:%1/app/v1/").arg(port);
}

// The old address is saved before the body replaces it, so nested instances unwind correctly: the
// inner one puts back what the outer one had set.
ServerGone::ServerGone() : m_before(platform::Config::current().apiBaseUrl())
{
    platform::Config config = platform::Config::current();
    config.set(QStringLiteral("apiBaseUrl"), apiBaseUrl());
    platform::Config::setCurrent(config);
}

ServerGone::~ServerGone()
{
    // Starts from the Config as it is now, so other settings changed meanwhile stay and only the
    // address goes back.
    platform::Config config = platform::Config::current();
    config.set(QStringLiteral("apiBaseUrl"), m_before);
    platform::Config::setCurrent(config);
}

devserver::Options memoryServerOptions(const std::string& seedPath)
{
    devserver::Options o;
    o.dbPath = ":memory:";
    o.requestKey = kDevRequestKey;
    o.seedPath = seedPath;
    return o;
}

// Needs QORV_SOURCE_DIR to name the source tree. Returns an empty string when either file cannot
// be opened. Version 2.0 with constraint 1 gives seed-2.0-1.json, so different pairs can share a
// directory.
std::string seedWithUpdate(const QString& dir, const QString& version, int constraint)
{
    QFile in(qEnvironmentVariable("QORV_SOURCE_DIR") + "/tools/devserver/seed/demo.json");
    if (!in.open(QIODevice::ReadOnly)) return {};
    QJsonObject seed = QJsonDocument::fromJson(in.readAll()).object();
    seed["updateapp"] = QJsonObject{{"version", version}, {"url", "http://127.0.0.1/download/qorvagent"},
                                    {"constraint", constraint}};
    const QString path = dir + "/seed-" + version + "-" + QString::fromStdString(std::to_string(constraint)) + ".json";
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return {};
    out.write(QJsonDocument(seed).toJson());
    // The QFile flushes and closes as it leaves scope, before the caller can use the path.
    return path.toStdString();
}

// The three login fields overwrite any the caller passed under the same names. Every phone is
// paired with kDemoPassword, so it must belong to a broker with that password.
QJsonObject readBack(const devserver::DevServer& server, const std::string& path, std::map<std::string, std::string> fields,
                     const char* phone)
{
    fields["k"] = kDevRequestKey;
    fields["username"] = phone;
    fields["password"] = devserver::tripleMd5(kDemoPassword);
    return server.readBack(path, fields);
}

bool shopHolds(const devserver::DevServer& server, const QString& sid, const char* phone)
{
    // One page of up to 1000 entries stands for the whole shop. If "data" or "item" is absent, the
    // loop has nothing to walk and the answer is false.
    const QJsonObject shop = readBack(server, "home/houselist",
                                      {{"listtype", "3"}, {"cid", ""}, {"areaid", ""}, {"housetype", "0"}, {"iscollected", "1"},
                                       {"pageindex", "1"}, {"pagesize", "1000"}},
                                      phone);
    for (const auto& v : shop["data"].toObject()["item"].toArray())
        if (v.toObject()["sid"].toVariant().toString() == sid) return true;
    return false;
}

void pointAt(platform::Application::Options& options, const devserver::DevServer& server)
{
    const QString base = QString::fromStdString(server.baseUrl());
    for (const char* key : {"apiHost", "webHost", "imageHost"}) options.config.set(key, base);
    options.config.set("apiBaseUrl", base + "/app/v1/");
    options.config.set("requestKey", kDevRequestKey);
}

SharedServers::SharedServers()
{
    if (g_current) {
        std::fprintf(stderr, "only one SharedServers may exist\n");
        std::abort();
    }
    g_current = this;
}

SharedServers::~SharedServers()
{
    stopAll();
    g_current = nullptr;
}

// The options count only on the first use of a key; later calls get the running server whatever
// they pass. The reference holds until stopAll().
devserver::DevServer& SharedServers::get(const std::string& key, const devserver::Options& options)
{
    auto& s = current().m_servers[key];
    if (!s) {
        s = std::make_unique<devserver::DevServer>(options);
        if (s->start() <= 0) {
            std::fprintf(stderr, "the shared devserver %s did not start\n", key.c_str());
            std::abort();
        }
    }
    return *s;
}

devserver::DevServer& SharedServers::withUpdate(const QString& version, int constraint, const std::string& tag)
{
    // Version 2.0, constraint 1 and tag "a" give "update/2.0/1/a". Another tag gives a separate
    // server with the same update answer.
    const std::string key = "update/" + version.toStdString() + "/" + std::to_string(constraint) + "/" + tag;
    SharedServers& self = current();
    // Looked up first so that a seed file is written only when a server has to be started.
    if (auto it = self.m_servers.find(key); it != self.m_servers.end()) return *it->second;
    return get(key, memoryServerOptions(seedWithUpdate(self.m_seeds.path(), version, constraint)));
}

void SharedServers::stopAll()
{
    // stop() joins each server's handlers; only then do the servers and their databases go.
    for (auto& [key, server] : m_servers) server->stop();
    // References handed out earlier dangle from here on; a later get() starts a new server.
    m_servers.clear();
}

namespace {
std::map<std::string, std::string> requestFields(const devserver::DevServer& server, const std::string& path, bool last)
{
    const std::vector<devserver::LoggedRequest> all = server.requests();
    // Kept optional to tell a request without fields from no request at all.
    std::optional<std::map<std::string, std::string>> found;
    for (const devserver::LoggedRequest& r : all) {
        if (r.path != path) continue;
        found = r.fields;
        // The first match ends the search; for the last one, each later match replaces the one
        // before.
        if (!last) break;
    }
    if (!found) {
        ADD_FAILURE() << "the server got no request of " << path;
        return {};
    }
    return *found;
}
}  // namespace

std::map<std::string, std::string> firstRequestFields(const devserver::DevServer& server, const std::string& path)
{
    return requestFields(server, path, false);
}

std::map<std::string, std::string> lastRequestFields(const devserver::DevServer& server, const std::string& path)
{
    return requestFields(server, path, true);
}

bool giveUpOnHeld(const devserver::DevServer& server, const std::string& path)
{
    // Giving up before the request arrives would test a lost request, not a late answer.
    if (!waitFor([&] { return server.heldAnswers(path) > 0; })) {
        ADD_FAILURE() << "the server never got the request of " << path << " to hold back";
        return false;
    }
    const int ended = giveUpOn(path);
    if (ended == 0) ADD_FAILURE() << "the app had no exchange of " << path << " out to give up on";
    return ended > 0;
}

// The timer is a child of m_watch, so destroying this object ends the polling. The server is
// captured by reference and must outlive it; the path is copied.
GiveUpWhenHeld::GiveUpWhenHeld(const devserver::DevServer& server, std::string path) : m_watch(std::make_unique<QObject>())
{
    auto* tick = new QTimer(m_watch.get());
    QObject::connect(tick, &QTimer::timeout, m_watch.get(), [&server, path] {
        // Uses giveUpOnNow() because giveUpOn() would wait for posted events inside this timer's
        // callback.
        if (server.heldAnswers(path) > 0) giveUpOnNow(path);
    });
    tick->start(5);
}

GiveUpWhenHeld::~GiveUpWhenHeld() = default;

}  // namespace qorvtest
