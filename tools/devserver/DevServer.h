#pragma once

#include "devserver/Fuzz.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QJsonObject;

namespace devserver {

// What a refusal fault says unless it brings a message of its own; no answer that succeeds says it.
inline constexpr const char* kRefusalMessage = "请求被拒绝(测试)";

// A canned misbehaviour for one API path ("user/login", "home/houselist", ... without /app/v1/),
// or, for a key that begins with "/", for every web page or picture whose path begins with it
// ("/upload/", "/app/html/news.html"): there the delay, the status, a dropped connection and a
// body that is not what was asked for (NotJson) apply.
struct Fault {
    int delayMs = 0;      // wait before answering
    int httpStatus = 0;   // non-zero: answer with this status (body "error")
    // Zeroed: the action runs and its answer's "data" has every number 0, every text that holds a
    // number "0" and every list empty (what a screen shows from an answer that gives nothing).
    enum class Body { Normal, NotJson, JsonList, NullData, Zeroed } body = Body::Normal;
    // Non-zero: a refusal. The action does not run; the answer is "result" 0, this errcode, "data"
    // null and `message`. Zero: the action runs and its answer carries errcode 0.
    std::optional<int> errcode;
    std::string message;  // a refusal's message; empty: kRefusalMessage
    bool drop = false;    // close the connection without an answer
    // Run the action whole, then close the connection without its answer: an answer lost on its
    // way back, after the server did what was asked. API paths only.
    bool dropAnswer = false;
    std::string rawBody;  // non-empty: answer 200 with exactly this text
    // Hold each answer back until the test lets it go (releaseHeld), then answer as the rest of
    // the fault says. A test that must see something happen before an answer comes waits for
    // exactly that, rather than for a delay that outlasts it on a slow machine.
    bool held = false;
};

// One API request as it arrived: its path, form fields and the session its cookie named.
struct LoggedRequest {
    std::string path;
    std::map<std::string, std::string> fields;
    std::string session;
};

struct Options {
    std::string dbPath;         // SQLite file; ":memory:" allowed
    std::string requestKey = "qv-dev-7f3a91c2";
    std::string seedPath;       // empty: the demo seed shipped with the server
    bool quiet = true;          // no request log lines
    int extraBuildings = 0;     // generated buildings after the seed's, for long lists
    int extraClients = 0;       // further generated clients of the demo broker (benchmarks)
    FuzzOptions fuzz;           // rate 0: every answer as the rules give it
    int silenceSeconds = 5;     // how long a connection may stay silent before the server gives up on it
};

// The local operator server: every API path with state in SQLite, the web pages and the pictures
// the app links to, on 127.0.0.1 only.
class DevServer {
public:
    explicit DevServer(Options options);
    ~DevServer();               // stops
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    int start(int port = 0);    // 0 = a free port; returns the port once it accepts, -1 on failure
    // Stops accepting, wakes handlers waiting out a fault's delay or held back, closes connections
    // that are still to send their request, lets every running handler finish and joins all server
    // threads. Nothing of the server runs once it returns.
    void stop();
    // Servers started and not yet stopped in this process (a test program checks it is 0 at exit).
    static int runningCount();
    // Requests every server of this process is handling now, held ones included, and the answers
    // they hold back now (see Fault::held).
    static int activeRequestsInProcess();
    static int heldAnswersInProcess();
    int port() const;
    std::string baseUrl() const;   // "http://127.0.0.1:PORT"
    // Every API path it answers (without the "/app/v1/" prefix).
    static std::vector<std::string> apiPaths();
    // The paths of the acts among them: a request there changes what the server holds.
    static std::vector<std::string> changingPaths();
    // A default Fault removes the path's fault. Answers already held stay held (a later request
    // can pass while an earlier one waits) until releaseHeld() or clearFaults().
    void setFault(const std::string& path, Fault fault);
    // Removes every fault and lets every held answer go on, each as the fault it was held under says.
    void clearFaults();
    // Answers of `path` (an API path, or the page path a fault was set on) held back now.
    int heldAnswers(const std::string& path) const;
    // Lets the `count` oldest answers of `path` held back now go on, in the order they came (every
    // one when negative); a request that comes later is held again while the fault stays.
    void releaseHeld(const std::string& path, int count = -1);
    // Changes answers at random from now on (see Fuzzer); a rate of 0 stops it. Paths with a fault
    // set keep their fault.
    void setFuzz(FuzzOptions fuzz);
    // What the fuzzer changed so far, oldest first.
    std::vector<std::string> fuzzChanges() const;
    // Requests being handled right now (a walk waits for 0 before it looks at the screen).
    int activeRequests() const;
    std::string lastSmsCode(const std::string& phone) const;
    // Car bookings made so far, of every broker (no API path reads them back).
    int carBookingCount() const;
    // The operator pays out every withdrawal being transferred (an application is "2", 转账中,
    // until then): its incomes and its record become "1", 已转账. No API path does it.
    void payTransfers();
    // The rows of each table that the broker's acts add to (clients, recommendations, bookings,
    // withdrawals, cards, shares...), by table name: a test counts what an act made.
    std::map<std::string, int> actRowCounts() const;
    // The API's answer to a request, asked in-process: no fault or fuzzing applies and nothing is
    // counted or logged. For tests that read the server's state back; `fields` need "k", and the
    // broker's "username" and "password" where the path wants one.
    QJsonObject readBack(const std::string& path, const std::map<std::string, std::string>& fields) const;
    // Lifts the lock that failed logins put on a number, and forgets the failures, so a test that
    // types wrong passwords on purpose can still sign in with the right one. Never reachable over HTTP.
    void clearLoginLock(const std::string& phone);
    // Sets a broker's password (as typed): back, for a test that may have changed it on the way,
    // or anew, as the broker changing it on another phone does. Either way the broker's sessions
    // end, as with any change of the password.
    void setPassword(const std::string& phone, const std::string& password);
    // Every failed login counted against the number so far (a wrong password at "user/login", or
    // a wrong name-and-password pair carried by another request); a lock and clearLoginLock take
    // none back.
    int failedLoginCount(const std::string& phone) const;
    // The clock, in seconds (default: the system's), of the SMS and login limits and of every time
    // the server writes: a client added, a recommendation and its update, a transfer, a car booking.
    // Times it writes as text are in this machine's time zone, the one the app shows times in.
    void setClock(std::function<long long()> secondsNow);
    // Requests so far: an API path without its prefix ("user/login"), a page or image by its whole
    // path ("/upload/avatar/1.jpg").
    int requestCount(const std::string& path) const;
    // The API requests in arrival order (every path), and forgetting them.
    std::vector<LoggedRequest> requests() const;
    void clearRequests();

    class Impl;

private:
    std::unique_ptr<Impl> d;
};

} // namespace devserver
