#pragma once

#include "devserver/DevServer.h"
#include "platform/core/Application.h"

#include <QJsonObject>
#include <QString>
#include <QObject>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <string>

namespace qorvtest {

// The broker the demo seed knows, and the request key the devserver checks by default.
inline constexpr const char* kDemoPhone = "13800138000";
inline constexpr const char* kDemoPassword = "qorv2026";
inline constexpr const char* kDevRequestKey = "qv-dev-7f3a91c2";

// A devserver fault made by `set` from the default (none).
template <class Set>
devserver::Fault fault(Set set)
{
    devserver::Fault f;
    set(f);
    return f;
}

// What the server holds, read as a broker of the demo seed (the demo broker by default) straight
// from the server, not through the app: the answer of `path` to `fields` with the request key and
// the broker's name and password added. No fault applies and the request is not counted or logged.
QJsonObject readBack(const devserver::DevServer& server, const std::string& path,
                     std::map<std::string, std::string> fields = {}, const char* phone = kDemoPhone);

// Whether the broker's shop holds the building, as the server has it.
bool shopHolds(const devserver::DevServer& server, const QString& sid, const char* phone = kDemoPhone);

// The form fields of the first or the last request of `path` (an API path) the server got. When it
// got none, the case fails here, and what comes back has no fields: a look at one of them
// (std::map::at) then ends the case with an exception GoogleTest reports, where an element of an
// empty list would have crashed the test program.
std::map<std::string, std::string> firstRequestFields(const devserver::DevServer& server, const std::string& path);
std::map<std::string, std::string> lastRequestFields(const devserver::DevServer& server, const std::string& path);

// A case of "the server answers too late": once the server holds the request of `path` back
// (its fault has `held`), the app gives up on it as its timeout would (giveUpOn). False when the
// request did not reach the server, or the app had no exchange of it out.
bool giveUpOnHeld(const devserver::DevServer& server, const std::string& path);

// While one lives, the app gives up on every exchange of `path` that the server holds the answer
// of, as soon as the server holds it: for a case of "the server answers too late" whose request
// the test does not send itself (a screen's own). It looks whenever the event loop runs.
class GiveUpWhenHeld {
public:
    GiveUpWhenHeld(const devserver::DevServer& server, std::string path);
    ~GiveUpWhenHeld();
    GiveUpWhenHeld(const GiveUpWhenHeld&) = delete;
    GiveUpWhenHeld& operator=(const GiveUpWhenHeld&) = delete;

private:
    std::unique_ptr<QObject> m_watch;
};

// A devserver over an in-memory database with the demo seed (or the given one).
devserver::Options memoryServerOptions(const std::string& seedPath = {});

// A copy of the demo seed whose update answer is the given version and constraint, written into `dir`.
std::string seedWithUpdate(const QString& dir, const QString& version, int constraint);

// Points every host setting of the app at the server.
void pointAt(platform::Application::Options& options, const devserver::DevServer& server);

// While one lives, the app's API requests go to a port of this machine that nobody listens on: the
// server is gone, and each request is refused its connection. The address the app had comes back
// when it goes.
class ServerGone {
public:
    ServerGone();
    ~ServerGone();
    ServerGone(const ServerGone&) = delete;
    ServerGone& operator=(const ServerGone&) = delete;
    // "http://127.0.0.1:PORT/app/v1/" of that port.
    static QString apiBaseUrl();

private:
    QString m_before;
};

// Owns the devservers that several tests of one program share. main() holds the one instance on its
// stack after the QApplication, so every shared server is stopped, its handlers finished and its
// threads joined before Qt goes: a server thread still drawing a picture while the application's
// globals are torn down crashes the process after all tests passed.
class SharedServers {
public:
    SharedServers();
    ~SharedServers();
    SharedServers(const SharedServers&) = delete;
    SharedServers& operator=(const SharedServers&) = delete;

    // The running server of this key, started over `options` on first use.
    static devserver::DevServer& get(const std::string& key, const devserver::Options& options);
    // The running server whose update check answers with this version and constraint.
    static devserver::DevServer& withUpdate(const QString& version, int constraint, const std::string& tag = {});
    // Stops every shared server now.
    void stopAll();

private:
    std::map<std::string, std::unique_ptr<devserver::DevServer>> m_servers;
    QTemporaryDir m_seeds;
};

}  // namespace qorvtest
