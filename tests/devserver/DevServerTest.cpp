/*
 * Runs the development server inside this process, on a free loopback port with its data in
 * memory, and checks its answers over real HTTP. The fixture starts a fresh server for each test;
 * login() fetches a session value, post() sends it with a form and unpacks the answer into a
 * Reply, and get() fetches pages and pictures. What HTTP does not show, such as the last SMS code
 * or the number of held answers, is read from the server object. Tests of time replace the
 * server's clock, and tests of failures set a Fault on a path, which stays until it is replaced or
 * cleared.
 */
#include "devserver/Crypto.h"
#include "devserver/DevServer.h"
#include "clients/TimeZone.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimeZone>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include <map>
#include <string>

using devserver::DevServer;
using devserver::Fault;

namespace {

// The value post() sends as form field "k" unless the test supplies its own "k" or asks for none.
// A request without the right one is answered with errcode 1008.
const std::string kKey = "qv-dev-7f3a91c2";
const std::string kDemoPhone = "13800138000";
// A seeded broker without a bank card: the card query answers 1000 until a test adds one. It has
// the same password as the demo broker, so login(kNoCardPhone) works with the default argument.
const std::string kNoCardPhone = "13900139000";
// The password as typed. The server accepts only its tripleMd5() hash at login, so tests hash it
// before sending it; setPassword() on the server object takes it as typed.
const std::string kDemoPassword = "qorv2026";

// Builds a form body by percent-encoding names and values, so that "&", "=", spaces and Chinese
// text inside a value cannot be taken for the form's own separators. The map holds one value for
// each name, so a body with a repeated field has to be written by hand.
std::string formEncode(const std::map<std::string, std::string>& fields)
{
    std::string out;
    auto enc = [](const std::string& s) {
        static const char hex[] = "0123456789ABCDEF";
        std::string r;
        // The bytes are read as unsigned: a UTF-8 byte such as 0xE6 would be negative in a signed
        // char, and the shift below would then index outside the hex digits.
        for (unsigned char c : s) {
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
                r.push_back(static_cast<char>(c));
            else {
                r.push_back('%');
                // High half first, then the low half: byte 0xE6 gives 14 and 6, written "%E6"; a
                // space, 0x20, becomes "%20" and not "+".
                r.push_back(hex[c >> 4]);
                r.push_back(hex[c & 15]);
            }
        }
        return r;
    };
    for (const auto& [k, v] : fields) {
        // The separator goes before every pair but the first, so an empty map gives an empty body
        // and there is no trailing "&".
        if (!out.empty())
            out += "&";
        out += enc(k) + "=" + enc(v);
    }
    return out;
}

// Waits, on this thread, until `done` holds, which another thread (the server's) makes true;
// false after 30 s: no wait here gives up sooner than a busy machine needs.
template <class Done>
bool waitUntil(Done done)
{
    // The steady clock does not jump when the machine's time is set, so the wait keeps its length.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        // The condition is tested before the deadline on each round, so something that became true
        // during the last sleep still counts as success.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Lets a test name only the fields of the fault it cares about; the others keep their defaults. A
// Fault left entirely at its defaults removes the fault when it is set on a path.
template <class Set>
Fault makeFault(Set set)
{
    Fault f;
    set(f);
    return f;
}

// One answer, unpacked so that a test can compare its parts even when there was none. A dropped
// connection or a timeout leaves the defaults: status 0, an empty body and an empty object.
struct Reply {
    int status = 0;          // 0: no answer at all
    std::string body;
    QJsonObject json;
    // Needed because json is an empty object both for "{}" and for a body that is no object at
    // all; this flag tells the two apart.
    bool isObject = false;
    // -1 stands for a missing or non-numeric field, so an answer without a verdict matches neither
    // 0, a refusal, nor 1, a success. The same holds for errcode().
    int result() const { return json["result"].toInt(-1); }
    int errcode() const { return json["errcode"].toInt(-1); }
};

// Googletest builds a new fixture object for each test, so every test starts from the same seeded
// data and cannot see what another one changed.
class DevServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        devserver::Options o;
        // The data lives and dies with this server object, so there is no file to clean up.
        o.dbPath = ":memory:";
        server = std::make_unique<DevServer>(o);
        // Port 0 lets the system pick a free port, so runs side by side do not collide. start()
        // returns the port it got, or -1 when it could not listen.
        ASSERT_GT(server->start(0), 0);
    }

    // Sends one form post to the app's API and waits for the answer on the calling thread. The
    // fields are taken by value because the key is added to them. A test that expects the answer
    // to be held or delayed has to call this from another thread or pass a short timeout.
    Reply post(const std::string& path, std::map<std::string, std::string> fields, const std::string& cookie = "",
               bool withKey = true, int readTimeoutMs = 60000)
    {
        // A "k" given by the caller wins, which is how a wrong key is tested; withKey = false
        // leaves the field out altogether.
        if (withKey && !fields.count("k"))
            fields["k"] = kKey;
        httplib::Client cli("127.0.0.1", server->port());
        // The timeout is split into whole seconds and the rest in microseconds: 300 ms becomes 0
        // and 300000, 60000 ms becomes 60 and 0.
        cli.set_read_timeout(readTimeoutMs / 1000, (readTimeoutMs % 1000) * 1000);
        httplib::Headers headers;
        // The cookie is sent even without a session, then with an empty value; the server has to
        // treat that as nobody signed in.
        headers.emplace("Cookie", "ASP.NET_SessionId=" + cookie);
        Reply r;
        auto res = cli.Post(("/app/v1/" + path).c_str(), headers, formEncode(fields),
                            "application/x-www-form-urlencoded; charset=utf-8");
        // No HTTP answer arrived: the connection was refused, closed or timed out. Reply's default
        // status 0 reports that to the caller.
        if (!res)
            return r;
        r.status = res->status;
        r.body = res->body;
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(res->body));
        r.isObject = doc.isObject();
        r.json = doc.object();
        return r;
    }

    // Signs in and returns the session value.
    std::string login(const std::string& phone = kDemoPhone, const std::string& password = kDemoPassword)
    {
        // Goes through the real login path, so each call counts as a request to "user/login" and
        // issues a session of its own.
        Reply r = post("user/login", {{"username", phone}, {"password", devserver::tripleMd5(password)}});
        // EXPECT rather than ASSERT, because the fatal form can only be used in a function
        // returning void. After a failure the returned session is empty and later requests are
        // answered as from nobody.
        EXPECT_EQ(r.result(), 1) << r.body;
        return r.json["usercod"].toString().toStdString();
    }

    // Waits for the answer as long as a held one may take to be let go on a busy machine.
    httplib::Result get(const std::string& path)
    {
        // Pages and pictures are asked for without the key and without a cookie; a result that
        // tests false means that no answer came.
        httplib::Client cli("127.0.0.1", server->port());
        cli.set_read_timeout(60, 0);
        return cli.Get(path.c_str());
    }

    // Held by pointer so that a test can put a server with other options in its place. It outlives
    // the test body, and with it everything the test handed to it, such as a clock.
    std::unique_ptr<DevServer> server;
};

// The server answers on 127.0.0.1 and on no other address of this machine.
TEST_F(DevServerTest, BindsLoopbackOnly)
{
    // Fatal on purpose: the checks below look for other addresses on this same port and say
    // nothing if the server is not where it claims to be.
    ASSERT_EQ(server->baseUrl(), "http://127.0.0.1:" + std::to_string(server->port()));
    EXPECT_TRUE(get("/qorvagent/html/Help.html"));
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        // IPv6 addresses are passed over, since the socket under test is an IPv4 one, and loopback
        // is where an answer is wanted.
        if (address.protocol() != QAbstractSocket::IPv4Protocol || address.isLoopback()) continue;
        QTcpSocket socket;
        socket.connectToHost(address, quint16(server->port()));
        // Refused at once by a machine that has the address; the cap only ends a wait for an
        // address that never answers either way.
        EXPECT_FALSE(socket.waitForConnected(30000)) << "answers on " << address.toString().toStdString();
    }
    // Whatever addresses this machine has, the listening socket itself is bound to loopback.
    int listening = 0;
    // The server runs in this process, so its listening socket is among this process's own
    // descriptors. The directory is part of Linux's /proc.
    DIR* fds = opendir("/proc/self/fd");
    ASSERT_NE(fds, nullptr);
    while (dirent* e = readdir(fds)) {
        // The entries "." and ".." turn into 0 here and are skipped below together with standard
        // input.
        const int fd = std::atoi(e->d_name);
        sockaddr_in local{};
        // Set anew for each descriptor, because getsockname() overwrites it with the length it
        // filled in.
        socklen_t len = sizeof local;
        int accepting = 0;
        socklen_t optLen = sizeof accepting;
        // Keeps only a listening IPv4 socket on the server's port. getsockname() has to succeed
        // before the address is read. SO_ACCEPTCONN sorts out connections the server has accepted,
        // which have the same local port as the listening socket.
        if (fd <= 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) != 0 || local.sin_family != AF_INET
            || ntohs(local.sin_port) != server->port()
            || getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &accepting, &optLen) != 0 || !accepting)
            continue;
        ++listening;
        EXPECT_EQ(ntohl(local.sin_addr.s_addr), INADDR_LOOPBACK);
    }
    closedir(fds);
    // Without this count the loop could find no socket at all and the address check inside it
    // would pass without having run.
    EXPECT_EQ(listening, 1);
}

// A second server on a port in use fails to start rather than share the port's connections
// with the first (scripts/run then says the port is taken); once the port is free it starts.
TEST_F(DevServerTest, ASecondServerOnAPortInUseFailsToStart)
{
    // Noted before the first server stops, as the second has to be given exactly this port.
    const int port = server->port();
    devserver::Options o;
    o.dbPath = ":memory:";
    DevServer second(o);
    EXPECT_EQ(second.start(port), -1);
    server->stop();
    // The same object is started again after its failed attempt, so a failed start must leave
    // nothing behind that prevents a later one.
    EXPECT_EQ(second.start(port), port);
    EXPECT_EQ(second.baseUrl(), "http://127.0.0.1:" + std::to_string(port));
    second.stop();
}

TEST_F(DevServerTest, LoginChecksThePasswordHashAndIssuesASession)
{
    // The right phone with the hash of another password, so the password is the only thing that
    // can be refused.
    Reply bad = post("user/login", {{"username", kDemoPhone}, {"password", devserver::tripleMd5("wrong")}});
    EXPECT_EQ(bad.result(), 0);
    EXPECT_NE(bad.errcode(), 0);
    // The empty value is used as a session at the end of the test, where it must name nobody.
    EXPECT_EQ(bad.json["usercod"].toString(), "");
    EXPECT_TRUE(bad.json.contains("message"));

    // The typed password itself is not what the app sends.
    EXPECT_EQ(post("user/login", {{"username", kDemoPhone}, {"password", kDemoPassword}}).result(), 0);

    Reply good = post("user/login", {{"username", kDemoPhone}, {"password", devserver::tripleMd5(kDemoPassword)}});
    ASSERT_EQ(good.result(), 1) << good.body;
    EXPECT_EQ(good.errcode(), 0);
    const QJsonObject d = good.json["data"].toObject();
    // The fields a login answer has to carry; the name is printed with a failure so that the
    // missing one can be told.
    for (const char* k : {"userid", "servicetel", "name", "phone", "nickname", "markCode"})
        EXPECT_TRUE(d.contains(k)) << k;
    EXPECT_EQ(d["phone"].toString().toStdString(), kDemoPhone);

    // The issued session names this broker by itself, and each login issues its own.
    const std::string session = good.json["usercod"].toString().toStdString();
    ASSERT_FALSE(session.empty());
    // No name or password goes along, so the broker can only have been found through the cookie.
    Reply me = post("user/getuserinfo", {}, session);
    ASSERT_EQ(me.result(), 1) << me.body;
    EXPECT_EQ(me.json["data"].toObject()["phone"].toString().toStdString(), kDemoPhone);
    // A second broker signs in while the first session is open: the two values differ, and the new
    // one leads to the second phone.
    const std::string other = login(kNoCardPhone);
    EXPECT_NE(other, session);
    EXPECT_EQ(post("user/getuserinfo", {}, other).json["data"].toObject()["phone"].toString().toStdString(),
              kNoCardPhone);
    // A refused login's empty session names nobody.
    EXPECT_EQ(post("user/getuserinfo", {}, bad.json["usercod"].toString().toStdString()).errcode(), 1009);
}

// Walks one path through the ways a request can identify itself. The key is a matter of its own:
// with a valid session but no key or a wrong one the answer is 1008. With the right key, 1009
// means that neither the cookie nor a name and password hash led to a broker.
TEST_F(DevServerTest, RequestsNeedTheKeyAndABroker)
{
    const std::string session = login();
    struct Case {
        const char* name;
        bool key;
        std::string cookie;
        std::map<std::string, std::string> fields;
        int errcode;
    };
    // Sent together with the user name, this hash stands in for a session on any request, as the
    // "stored pair" row shows.
    const std::string hash = devserver::tripleMd5(kDemoPassword);
    const Case cases[] = {
        {"no key", false, session, {}, 1008},
        {"wrong key", true, session, {{"k", "nope"}}, 1008},
        {"no session", true, "", {}, 1009},
        {"unknown session", true, "0123456789abcdef", {}, 1009},
        {"wrong stored pair", true, "", {{"username", kDemoPhone}, {"password", devserver::tripleMd5("x")}}, 1009},
        {"session cookie", true, session, {}, 0},
        {"stored pair", true, "", {{"username", kDemoPhone}, {"password", hash}}, 0},
    };
    for (const Case& c : cases) {
        Reply r = post("wealth/getwallet", c.fields, c.cookie, c.key);
        EXPECT_EQ(r.errcode(), c.errcode) << c.name << ": " << r.body;
        // On this path the verdict follows from the code: result is 1 just where errcode is 0.
        EXPECT_EQ(r.result(), c.errcode == 0 ? 1 : 0) << c.name;
        EXPECT_TRUE(r.json.contains("message")) << c.name;
    }
    // A form field given twice cannot smuggle in a second value.
    httplib::Client cli("127.0.0.1", server->port());
    // Written by hand because formEncode() takes a map, which cannot hold "username" twice. The
    // first name, the key and the hash are all right, so only the repeated field can be the reason
    // for the refusal.
    auto res = cli.Post("/app/v1/user/login", "k=" + kKey + "&username=" + kDemoPhone + "&username=x&password=" + hash,
                        "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object()["result"].toInt(), 0);
}

// Uses its own server with a database file, since the fixture's in-memory data leaves nothing on
// disk to search. The first server is stopped and destroyed at the end of the inner block before
// another one opens the same file.
TEST_F(DevServerTest, NoPasswordOrSessionIsStoredInTheClear)
{
    // The directory and what is in it are removed when this object goes out of scope, also after a
    // failed assertion.
    QTemporaryDir dir;
    const QString db = dir.filePath("ds.db");
    {
        devserver::Options o;
        o.dbPath = db.toStdString();
        DevServer s(o);
        ASSERT_GT(s.start(0), 0);
        httplib::Client cli("127.0.0.1", s.port());
        auto res = cli.Post("/app/v1/user/login",
                            formEncode({{"k", kKey}, {"username", kDemoPhone}, {"password", devserver::tripleMd5(kDemoPassword)}}),
                            "application/x-www-form-urlencoded");
        ASSERT_TRUE(res);
        const std::string session =
            QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object()["usercod"].toString().toStdString();
        // An empty session would be found in any data, as every byte array contains the empty one,
        // so the search below needs a real value.
        ASSERT_FALSE(session.empty());
        // The server is stopped first so that it no longer writes while the files are read.
        s.stop();
        QByteArray all;
        // Every file in the directory is searched, not only the one named above, since a database
        // may keep further files beside its main one.
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files)) {
            QFile file(dir.filePath(f));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            all += file.readAll();
        }
        // The hash has to be absent as well as the typed password, because the hash is what the
        // server accepts at login.
        EXPECT_FALSE(all.contains(QByteArray::fromStdString(devserver::tripleMd5(kDemoPassword))));
        EXPECT_FALSE(all.contains(QByteArray::fromStdString(kDemoPassword)));
        EXPECT_FALSE(all.contains(QByteArray::fromStdString(session)));
    }
    // The data survives a restart and is seeded only once.
    devserver::Options o;
    o.dbPath = db.toStdString();
    // A new server on the old file: the login below succeeds only if the broker was kept and can
    // still be checked against what was stored.
    DevServer again(o);
    ASSERT_GT(again.start(0), 0);
    httplib::Client cli("127.0.0.1", again.port());
    auto res = cli.Post("/app/v1/user/login",
                        formEncode({{"k", kKey}, {"username", kDemoPhone}, {"password", devserver::tripleMd5(kDemoPassword)}}),
                        "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object()["result"].toInt(), 1);
}

// One code is followed through its life: sent, checked wrongly, checked rightly, refused for
// another purpose, and used up by the registration. The requests depend on one another and have to
// stay in this order.
TEST_F(DevServerTest, SmsCodesAreCheckedWhereverTheyAreSent)
{
    const std::string phone = "13612345678";
    Reply sent = post("identify/getvericode", {{"receiver", phone}, {"receivertype", "1"}, {"actiontype", "1"}});
    EXPECT_EQ(sent.result(), 1) << sent.body;
    EXPECT_FALSE(sent.json["usercod"].toString().isEmpty());
    // No message reaches a phone here, so the test takes the code from the server object.
    const std::string code = server->lastSmsCode(phone);
    ASSERT_EQ(code.size(), 6u);
    // Picks a code that is certain to be wrong: "000000", unless that happens to be the real one,
    // then "111111".
    const std::string wrong = code == "000000" ? "111111" : "000000";

    Reply badCheck = post("identify/checkvericode",
                          {{"receiver", phone}, {"actiontype", "1"}, {"receivertype", "1"}, {"vericode", wrong}});
    EXPECT_EQ(badCheck.result(), 0);
    // The answer carries a "usercod" even when the check is refused.
    EXPECT_FALSE(badCheck.json["usercod"].toString().isEmpty());
    // One wrong guess does not spoil the code, and checking it does not use it up: the
    // registration below succeeds with the same code.
    EXPECT_EQ(post("identify/checkvericode", {{"receiver", phone}, {"actiontype", "1"}, {"receivertype", "1"}, {"vericode", code}})
                  .result(),
              1);
    // A code for another phone or another purpose does not count.
    EXPECT_EQ(post("identify/checkvericode", {{"receiver", phone}, {"actiontype", "2"}, {"receivertype", "1"}, {"vericode", code}})
                  .result(),
              0);

    const std::string hash = devserver::tripleMd5("newpass1");
    // The same fields are sent three times with only the code changed between the first two, so
    // the first refusal can be put down to the code.
    std::map<std::string, std::string> reg{{"phone", phone}, {"vericode", wrong}, {"newpassword", hash},
                                           {"realname", "测试 经纪人"}, {"cityid", "273"}};
    EXPECT_EQ(post("user/register", reg).result(), 0);
    reg["vericode"] = code;
    Reply ok = post("user/register", reg);
    EXPECT_EQ(ok.result(), 1) << ok.body;
    EXPECT_TRUE(ok.json.contains("usercod"));
    EXPECT_EQ(post("user/register", reg).result(), 0);   // registered already; the code is used up
    // Signing in with the new password shows that the registration stored the broker and the hash
    // it was sent.
    login(phone, "newpass1");

    // Registering an existing phone is refused before any code is sent.
    EXPECT_EQ(post("identify/getvericode", {{"receiver", kDemoPhone}, {"receivertype", "1"}, {"actiontype", "1"}}).result(), 0);
}

TEST_F(DevServerTest, ResetPasswordNeedsTheCodeAndGivesUpAfterRepeatedGuesses)
{
    // Shared and atomic because the server calls the clock from its own threads while the test
    // moves it. The shared pointer copied into the lambda keeps the value alive for as long as the
    // server holds the clock, which is longer than this test body.
    auto now = std::make_shared<std::atomic<long long>>(1'800'000'000);
    server->setClock([now] { return now->load(); });
    auto send = [&] { return post("identify/getvericode", {{"receiver", kDemoPhone}, {"receivertype", "1"}, {"actiontype", "2"}}); };
    ASSERT_EQ(send().result(), 1);
    const std::string code = server->lastSmsCode(kDemoPhone);
    const std::string wrong = code == "000000" ? "111111" : "000000";
    const std::string hash = devserver::tripleMd5("changed9");
    // Only the code varies from call to call; the new password's hash stays the same, so a refusal
    // is about the code.
    auto reset = [&](const std::string& vericode) {
        return post("user/resetpassword", {{"receiver", kDemoPhone}, {"receivertype", "1"}, {"vericode", vericode}, {"newpassword", hash}});
    };
    for (int i = 0; i < 3; ++i) EXPECT_EQ(reset(wrong).result(), 0);
    // A resend keeps the wrong guesses: two more and the new code is dead too.
    *now += 61;
    // 61 seconds after the first code, just past the limit of one code a minute.
    ASSERT_EQ(send().result(), 1);
    const std::string second = server->lastSmsCode(kDemoPhone);
    const std::string wrong2 = second == "000000" ? "111111" : "000000";
    for (int i = 0; i < 2; ++i) EXPECT_EQ(reset(wrong2).result(), 0);
    // Three wrong guesses at the first code and two at this one make five, and now even the right
    // code is refused.
    Reply late = reset(second);
    EXPECT_EQ(late.result(), 0);
    EXPECT_TRUE(late.json.contains("usercod"));
    *now += 61;
    ASSERT_EQ(send().result(), 1);
    // A third code does not help either: the guesses count against the number and not against the
    // single code.
    EXPECT_EQ(reset(server->lastSmsCode(kDemoPhone)).result(), 0);

    // An hour after the guessing began, a new code works again.
    *now += 3600;
    // By now 61 + 61 + 3600 = 3722 seconds have passed since the guesses at the first code, so
    // they no longer count.
    ASSERT_EQ(send().result(), 1);
    const std::string fresh = server->lastSmsCode(kDemoPhone);
    Reply done = post("user/resetpassword", {{"receiver", kDemoPhone}, {"receivertype", "1"}, {"vericode", fresh}, {"newpassword", hash}});
    EXPECT_EQ(done.result(), 1) << done.body;
    // The old password stops working with the reset; only the new one signs in on the next line.
    EXPECT_EQ(post("user/login", {{"username", kDemoPhone}, {"password", devserver::tripleMd5(kDemoPassword)}}).result(), 0);
    login(kDemoPhone, "changed9");
}

// One code a minute and five an hour for a number, whatever the purpose; other numbers are not held up.
TEST_F(DevServerTest, SmsCodesForANumberAreLimitedPerMinuteAndPerHour)
{
    // The limits are tested by moving this value, so an hour passes without waiting; the steps
    // below give the seconds to add.
    auto now = std::make_shared<std::atomic<long long>>(1'800'000'000);
    server->setClock([now] { return now->load(); });
    const std::string phone = "13612340001";
    // The purpose is a parameter because the limit belongs to the number and not to what the code
    // is for.
    auto send = [&](const std::string& number, const char* action = "1") {
        return post("identify/getvericode", {{"receiver", number}, {"receivertype", "1"}, {"actiontype", action}});
    };
    const QString tooSoon = QStringLiteral("验证码发送太频繁,请一分钟后再试");
    const QString tooMany = QStringLiteral("该手机号获取验证码次数过多,请一小时后再试");
    // One request on a common time line. The steps build on each other: those for the first number
    // fall at 0, 30, 59, 60, 120, 180, 240, 840, 3599 and 3600 seconds. The success at 60, right
    // after the refusals at 30 and 59, shows that a refused request does not start the minute
    // again.
    struct Step {
        int advance;          // seconds before the request
        std::string number;
        int result;
        QString message;      // of a refusal
    } steps[] = {
        {0, phone, 1, {}},
        {30, phone, 0, tooSoon},
        {0, "13612340002", 1, {}},  // another number
        {29, phone, 0, tooSoon},    // 59 s after the first
        {1, phone, 1, {}},          // 60 s
        {60, phone, 1, {}},
        {60, phone, 1, {}},
        {60, phone, 1, {}},         // the fifth within the hour
        {600, phone, 0, tooMany},
        {2759, phone, 0, tooMany},  // 3599 s after the first
        {1, phone, 1, {}},          // the first has left the hour
    };
    int i = 0;
    for (const Step& st : steps) {
        SCOPED_TRACE(i++);
        *now += st.advance;
        // Taken before the request, so that a refusal can be shown to have left the last code as
        // it was.
        const std::string before = server->lastSmsCode(st.number);
        Reply r = send(st.number);
        EXPECT_EQ(r.result(), st.result) << r.body;
        if (st.result == 0) {
            // Both limits share one errcode; only the message tells the user whether to wait a
            // minute or an hour.
            EXPECT_EQ(r.errcode(), 1010);
            EXPECT_EQ(r.json["message"].toString(), st.message);
            EXPECT_EQ(server->lastSmsCode(st.number), before);  // no code was sent
        }
    }
    // A code for the other purpose counts for the same number.
    *now += 30;
    EXPECT_EQ(send(phone, "2").result(), 0);
}

// Ten failed logins within 15 minutes close the number's logins, by any path, for 15 minutes.
TEST_F(DevServerTest, RepeatedFailedLoginsLockTheNumberForAQuarterOfAnHour)
{
    auto now = std::make_shared<std::atomic<long long>>(1'800'000'000);
    server->setClock([now] { return now->load(); });
    const std::string right = devserver::tripleMd5(kDemoPassword);
    const std::string wrong = devserver::tripleMd5("not-it");
    // Takes the hash rather than the password, so right and wrong attempts differ in one value.
    auto attempt = [&](const std::string& hash) { return post("user/login", {{"username", kDemoPhone}, {"password", hash}}); };

    // Failures older than 15 minutes no longer count.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(attempt(wrong).errcode(), 1);
    *now += 15 * 60 + 1;
    // Eighteen failures in all by now, but the first nine are 901 seconds old, so only nine count.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(attempt(wrong).errcode(), 1);
    // Nine failures do not lock the number. This success does not wipe them out either: one more
    // wrong attempt below makes ten.
    EXPECT_EQ(attempt(right).result(), 1);
    // The tenth within the quarter: the number is locked from here on, the right password included.
    EXPECT_EQ(attempt(wrong).errcode(), 1);
    Reply locked = attempt(right);
    EXPECT_EQ(locked.result(), 0);
    // Code 1011 tells a lock from the plain code 1 of a wrong password; a client can tell by it
    // that trying another password is of no use.
    EXPECT_EQ(locked.errcode(), 1011);
    EXPECT_EQ(locked.json["message"].toString(), QStringLiteral("登录失败次数过多,请15分钟后再试"));
    // The name and password every request carries do not get round it.
    EXPECT_EQ(post("user/getuserinfo", {{"username", kDemoPhone}, {"password", right}}).errcode(), 1009);
    // Other numbers are not locked.
    EXPECT_EQ(post("user/login", {{"username", kNoCardPhone}, {"password", right}}).result(), 1);

    *now += 15 * 60 - 1;
    // 899 seconds after the tenth failure the lock still holds; one second later, at 900, it is
    // gone.
    EXPECT_EQ(attempt(right).errcode(), 1011);
    *now += 1;
    EXPECT_EQ(attempt(right).result(), 1);
    // The name and hash sent with an ordinary request are accepted again together with the login.
    EXPECT_EQ(post("user/getuserinfo", {{"username", kDemoPhone}, {"password", right}}).result(), 1);

    // A test lifting the lock by hand opens the number at once and forgets the failures before it.
    for (int i = 0; i < 10; ++i) attempt(wrong);
    EXPECT_EQ(attempt(right).errcode(), 1011);
    server->clearLoginLock(kDemoPhone);
    // The clock has not moved since the lock, so only clearLoginLock() can have opened the number.
    EXPECT_EQ(attempt(right).result(), 1);
    for (int i = 0; i < 5; ++i) attempt(wrong);
    server->clearLoginLock(kDemoPhone);
    for (int i = 0; i < 5; ++i) attempt(wrong);
    // Five failures before the lifting and five after it would be ten; that the login succeeds
    // shows that the first five were forgotten.
    EXPECT_EQ(attempt(right).result(), 1);
}

TEST_F(DevServerTest, ChangePasswordChecksTheOldOne)
{
    // The session is opened before the change, as the request has to come from a signed-in broker.
    const std::string session = login();
    const std::string oldHash = devserver::tripleMd5(kDemoPassword);
    const std::string newHash = devserver::tripleMd5("another1");
    // The new password's hash is given as the old one: a valid session alone is not enough to
    // change the password.
    EXPECT_EQ(post("user/changepassword", {{"username", kDemoPhone}, {"oldpassword", newHash}, {"newpassword", newHash}}, session)
                  .result(),
              0);
    EXPECT_EQ(post("user/changepassword", {{"username", kDemoPhone}, {"oldpassword", oldHash}, {"newpassword", newHash}}, session)
                  .result(),
              1);
    login(kDemoPhone, "another1");
    // A test that let a broker change the password can set it back.
    server->setPassword(kDemoPhone, kDemoPassword);
    // The default password works again, which also shows that setPassword() takes the typed text
    // and does the hashing itself.
    login();
}

// Follows one client from the form to the book, to its details and to a property's recommended
// list. The later steps need the id found in the list, so the order is fixed.
TEST_F(DevServerTest, AddedClientIsInTheBookAndItsPhoneIsUnique)
{
    const std::string session = login();
    // An empty "cid" asks for a new client; one that is filled in changes an existing client. The
    // name holds "&", "<" and Chinese text to show that these come back unchanged from the form,
    // the storage and the JSON.
    std::map<std::string, std::string> client{{"cid", ""}, {"name", "新客户 & <测试>"}, {"phone", "13511112222"},
                                              {"sex", "2"}, {"housetype", "3"}, {"budgetmin", "80"},
                                              {"budgetmax", "150"}, {"area", "高新区"}};
    Reply added = post("customer/addcustomer", client, session);
    ASSERT_EQ(added.result(), 1) << added.body;
    EXPECT_EQ(added.errcode(), 0);

    // The very same fields again: the phone is taken now, and code 1007 says so.
    Reply dup = post("customer/addcustomer", client, session);
    EXPECT_EQ(dup.result(), 0);
    EXPECT_EQ(dup.errcode(), 1007);

    // Searches by the beginning of the name only, with no property given and among the clients not
    // recommended.
    Reply list = post("customer/getcustomerlist",
                      {{"hid", ""}, {"recommended", "0"}, {"cnamelike", "新客户"}, {"statusfilter", "0"}, {"sort", "2"},
                       {"pageindex", "1"}, {"pagesize", "10"}},
                      session);
    ASSERT_EQ(list.result(), 1);
    const QJsonArray rows = list.json["data"].toArray();
    // Exactly one row also shows that the refused second request added nothing.
    ASSERT_EQ(rows.size(), 1) << list.body;
    const QJsonObject row = rows[0].toObject();
    EXPECT_EQ(row["name"].toString(), QString::fromUtf8("新客户 & <测试>"));
    EXPECT_EQ(row["phone"].toString(), "13511112222");
    const std::string cid = row["cid"].toString().toStdString();

    Reply detail = post("customer/getcustomerdetail", {{"cid", cid}}, session);
    ASSERT_EQ(detail.result(), 1);
    // Sent as the code "2", the sex comes back in the details as the word the app shows.
    EXPECT_EQ(detail.json["data"].toObject()["sex"].toString(), QString::fromUtf8("女"));
    EXPECT_EQ(detail.json["data"].toObject()["budgetmax"].toInt(), 150);

    // A wildcard typed into the search matches itself only.
    Reply none = post("customer/getcustomerlist",
                      {{"hid", ""}, {"recommended", "0"}, {"cnamelike", "%"}, {"statusfilter", "0"}, {"sort", "2"},
                       {"pageindex", "1"}, {"pagesize", "10"}},
                      session);
    EXPECT_EQ(none.result(), 1);
    // A search that finds nothing answers with an empty array and not with null, so the type is
    // checked before the size.
    ASSERT_TRUE(none.json["data"].isArray()) << none.body;
    EXPECT_TRUE(none.json["data"].toArray().isEmpty()) << none.body;

    // Another broker does not see or reach it.
    const std::string other = login(kNoCardPhone);
    EXPECT_EQ(post("customer/getcustomerdetail", {{"cid", cid}}, other).result(), 0);

    // Recommending it moves it to the recommended segment.
    EXPECT_EQ(post("customer/recommendcustomer", {{"sid", "5"}, {"cid", cid}}, session).errcode(), 0);
    // A repeated recommendation is no plain refusal: result stays 1 and only errcode tells. Code
    // that looks at result alone would take it for a success.
    Reply again = post("customer/recommendcustomer", {{"sid", "5"}, {"cid", cid}}, session);
    EXPECT_EQ(again.result(), 1);
    EXPECT_NE(again.errcode(), 0);
    // The property's list goes by "hid", here "1005", while the recommendation above named the
    // same building by "sid" 5.
    Reply rec = post("customer/getcustomerlist",
                     {{"hid", "1005"}, {"recommended", "1"}, {"cnamelike", ""}, {"statusfilter", "0"}, {"sort", "2"},
                      {"pageindex", "1"}, {"pagesize", "100"}},
                     session);
    bool found = false;
    for (const auto& v : rec.json["data"].toArray())
        if (v.toObject()["cid"].toString().toStdString() == cid) {
            // The client stands among others already recommended to this property, so the whole
            // list is searched for its id.
            found = true;
            EXPECT_EQ(v.toObject()["lateststatus"].toObject()["status"].toInt(), 1);
        }
    EXPECT_TRUE(found) << rec.body;
}

// A client added at 21:36 UTC, ten minutes after a recommendation: both are stamped by the one clock,
// and the text the server writes reads as the app shows the seconds it sends, in the zone of the
// machine both run on, whichever that is.
TEST_F(DevServerTest, EveryTimeItWritesComesFromOneClockInThisMachinesZone)
{
    // The hour is chosen so that the date differs between the zones: 21:36 UTC is already 05:36 on
    // the 17th at UTC+8. A text written in the wrong zone would show a wrong day as well as a
    // wrong hour.
    const long long added = QDateTime(QDate(2026, 12, 16), QTime(21, 36), QTimeZone::utc()).toSecsSinceEpoch();
    auto now = std::make_shared<std::atomic<long long>>(added - 600);
    server->setClock([now] { return now->load(); });
    const std::string session = login();
    // What the two moments must read as in each zone: the client is added at 21:36 UTC and the
    // recommendation comes ten minutes earlier, at 21:26.
    const struct {
        const char* zone;
        const char* created;
        const char* updated;
    } zones[] = {{"UTC", "2026-12-16 21:36", "2026-12-16T21:26:00"},
                 {"Asia/Shanghai", "2026-12-17 05:36", "2026-12-17T05:26:00"}};
    int n = 0;
    for (const auto& z : zones) {
        SCOPED_TRACE(z.zone);
        // The server shares this process and so its time zone. The guard has to be in place before
        // the requests that write the times, and it restores the old zone at the end of each
        // round.
        clientstest::ScopedTimeZone zone(z.zone);
        // The counter makes names and phones different in each round, so the searches find this
        // round's clients and the phones are not refused as taken.
        const std::string name = "钟客户" + std::to_string(++n);
        const auto add = [&](const std::string& who, const std::string& phone) {
            Reply r = post("customer/addcustomer",
                           {{"cid", ""}, {"name", who}, {"phone", phone}, {"sex", "1"}, {"housetype", "2"},
                            {"budgetmin", "50"}, {"budgetmax", "90"}, {"area", ""}},
                           session);
            EXPECT_EQ(r.errcode(), 0) << r.body;
            return r.json["data"].toObject()["cid"].toString().toStdString();
        };
        // Recommended ten minutes before the other client is added.
        now->store(added - 600);
        // The clock was set back just before this, because the round before left it ten minutes
        // later.
        const std::string early = add(name + "甲", "1351111000" + std::to_string(n));
        ASSERT_EQ(post("customer/recommendcustomer", {{"sid", "5"}, {"cid", early}}, session).errcode(), 0);
        now->store(added);
        // Its id is not needed; the client is found by name in the book below.
        add(name + "乙", "1352222000" + std::to_string(n));

        Reply book = post("customer/getcustomerlist",
                          {{"hid", ""}, {"recommended", "0"}, {"cnamelike", name + "乙"}, {"statusfilter", "0"},
                           {"sort", "2"}, {"pageindex", "1"}, {"pagesize", "10"}},
                          session);
        ASSERT_EQ(book.json["data"].toArray().size(), 1) << book.body;
        const std::string created = book.json["data"].toArray()[0].toObject()["createdtime"].toString().toStdString();
        EXPECT_EQ(created, z.created);
        // As the app shows a time sent as seconds: in the device's zone.
        EXPECT_EQ(created, QDateTime::fromSecsSinceEpoch(added).toString("yyyy-MM-dd HH:mm").toStdString());

        Reply rec = post("customer/getcustomerlist",
                         {{"hid", "1005"}, {"recommended", "1"}, {"cnamelike", name + "甲"}, {"statusfilter", "0"},
                          {"sort", "2"}, {"pageindex", "1"}, {"pagesize", "10"}},
                         session);
        ASSERT_EQ(rec.json["data"].toArray().size(), 1) << rec.body;
        const double changed = rec.json["data"].toArray()[0].toObject()["lateststatus"].toObject()["changetimeInt"].toDouble();
        // The moment sent as seconds is the same in both zones; only the texts depend on the zone.
        EXPECT_EQ((long long)changed, added - 600);
        Reply detail = post("customer/getcustomerdetail", {{"cid", early}}, session);
        const QJsonArray updates = detail.json["data"].toObject()["updates"].toArray();
        ASSERT_FALSE(updates.isEmpty()) << detail.body;
        const std::string updated = updates[0].toObject()["updatetime"].toString().toStdString();
        EXPECT_EQ(updated, z.updated);
        // The seconds from the list, turned into local time, must give the very text found in the
        // client's details: two answers about one event cannot disagree.
        const QDateTime shown = QDateTime::fromSecsSinceEpoch((long long)changed);
        EXPECT_EQ(updated, shown.toString("yyyy-MM-ddTHH:mm:ss").toStdString());
    }
}

TEST_F(DevServerTest, ClientBookFiltersByStatus)
{
    const std::string session = login();
    // Asks for each status from 1 to 5 in turn, so the seed must hold at least one recommended
    // client in each of them.
    for (int status = 1; status <= 5; ++status) {
        Reply r = post("customer/getcustomerlist",
                       {{"hid", ""}, {"recommended", "1"}, {"cnamelike", ""}, {"statusfilter", std::to_string(status)},
                        {"isguide", "2"}, {"iscommission", "2"}, {"sort", "2"}, {"pageindex", "1"}, {"pagesize", "100"}},
                       session);
        const QJsonArray rows = r.json["data"].toArray();
        // An empty answer would make the loop after it pass without checking anything.
        EXPECT_FALSE(rows.isEmpty()) << "status " << status;
        for (const auto& v : rows)
            EXPECT_EQ(v.toObject()["lateststatus"].toObject()["status"].toInt(), status);
    }
    // The same query narrowed by "iscommission" instead of by status: the rows that come back must
    // all be settled ones.
    Reply settled = post("customer/getcustomerlist",
                         {{"hid", ""}, {"recommended", "1"}, {"cnamelike", ""}, {"statusfilter", "0"}, {"isguide", "2"},
                          {"iscommission", "1"}, {"sort", "2"}, {"pageindex", "1"}, {"pagesize", "100"}},
                         session);
    ASSERT_FALSE(settled.json["data"].toArray().isEmpty());
    for (const auto& v : settled.json["data"].toArray())
        EXPECT_EQ(v.toObject()["iscommission"].toInt(), 1);
}

// An application's incomes and its record are being transferred (转账中, "2") until the operator
// pays them out, then transferred (已转账, "1"); neither is offered for withdrawal again.
TEST_F(DevServerTest, WithdrawalMovesIncomesToBeingTransferredUntilTheOperatorPays)
{
    const std::string session = login();
    Reply open = post("wealth/getincomelist", {{"istransferred", "0"}, {"pageindex", "1"}, {"pagesize", "100"}}, session);
    const QJsonArray rows = open.json["data"].toArray();
    // The test takes two incomes at once, so the seed needs at least two open ones.
    ASSERT_GE(rows.size(), 2) << open.body;
    const QJsonObject a = rows[0].toObject();
    const QJsonObject b = rows[1].toObject();
    // The amounts are added up in whole cents, rounded one by one, because decimal fractions are
    // not exact in a double and a sum a cent off would be refused.
    const long long cents = std::llround(a["commission"].toDouble() * 100) + std::llround(b["commission"].toDouble() * 100);
    char sum[32];
    // The two-digit remainder matters: 30005 cents must read "300.05", which without the padding
    // would come out as "300.5".
    std::snprintf(sum, sizeof sum, "%lld.%02lld", cents / 100, cents % 100);
    // The list of ids has a comma after each one, the last included.
    const std::string ids = a["incomeid"].toString().toStdString() + "," + b["incomeid"].toString().toStdString() + ",";
    const double before = post("wealth/getwallet", {}, session).json["data"].toObject()["balance"].toDouble();
    const int transfersBefore =
        post("wealth/gettransferlist", {{"pageindex", "1"}, {"pagesize", "100"}}, session).json["data"].toArray().size();

    // A sum that does not match the chosen incomes is refused; the right one goes through
    // afterwards, so the refusal took nothing.
    Reply wrongSum = post("wealth/accounttransfer", {{"incomeids", ids}, {"sum", "1.00"}}, session);
    EXPECT_EQ(wrongSum.result(), 0);

    Reply done = post("wealth/accounttransfer", {{"incomeids", ids}, {"sum", sum}}, session);
    ASSERT_EQ(done.result(), 1) << done.body;
    EXPECT_EQ(done.errcode(), 0);

    Reply after = post("wealth/getincomelist", {{"istransferred", "0"}, {"pageindex", "1"}, {"pagesize", "100"}}, session);
    EXPECT_EQ(after.json["data"].toArray().size(), rows.size() - 2);
    // The state of the two incomes taken and of the newest transfer record, as listed.
    auto states = [&] {
        // Reads the states anew on each call: those of the two incomes, picked out of all incomes
        // by id, then that of the first transfer record, which is the newest. Joined they give one
        // text, such as "2 2 2", to compare.
        QStringList out;
        Reply all = post("wealth/getincomelist", {{"istransferred", "2"}, {"pageindex", "1"}, {"pagesize", "100"}}, session);
        for (const auto& v : all.json["data"].toArray())
            if (v.toObject()["incomeid"] == a["incomeid"] || v.toObject()["incomeid"] == b["incomeid"])
                out << v.toObject()["transferstate"].toString();
        Reply records = post("wealth/gettransferlist", {{"pageindex", "1"}, {"pagesize", "100"}}, session);
        out << records.json["data"].toArray().first().toObject()["transferstate"].toString();
        return out.join(' ').toStdString();
    };
    EXPECT_EQ(states(), "2 2 2");
    // Plays the operator's part, which no request of the app can do.
    server->payTransfers();
    EXPECT_EQ(states(), "1 1 1");
    const double balance = post("wealth/getwallet", {}, session).json["data"].toObject()["balance"].toDouble();
    // Compared in cents so that the rounding of two doubles cannot decide the outcome. The balance
    // has gone down by exactly what was applied for.
    EXPECT_EQ(std::llround(balance * 100), std::llround(before * 100) - cents);
    EXPECT_EQ(post("wealth/gettransferlist", {{"pageindex", "1"}, {"pagesize", "100"}}, session).json["data"].toArray().size(),
              transfersBefore + 1);

    // The same incomes cannot be paid out twice.
    EXPECT_EQ(post("wealth/accounttransfer", {{"incomeids", ids}, {"sum", sum}}, session).result(), 0);
}

// An application whose answer is lost on its way back was taken all the same; sent again, as an
// app that never heard may send it, it is refused in words of its own and nothing more goes out.
// An income already taken refuses the whole application, the open ones in it stay open.
TEST_F(DevServerTest, AnApplicationSentAgainAfterItsAnswerWasLostIsRefusedAndPaysOutOnce)
{
    const std::string session = login();
    const QJsonArray rows =
        post("wealth/getincomelist", {{"istransferred", "0"}, {"pageindex", "1"}, {"pagesize", "100"}}, session).json["data"].toArray();
    ASSERT_GE(rows.size(), 2);
    // Amounts are handled as whole cents and turned into text only for sending, which keeps the
    // sums exact.
    auto centsOf = [](const QJsonObject& o) { return std::llround(o["commission"].toDouble() * 100); };
    auto sumText = [](long long cents) {
        char text[32];
        std::snprintf(text, sizeof text, "%lld.%02lld", cents / 100, cents % 100);
        return std::string(text);
    };
    const QJsonObject a = rows[0].toObject();
    const QJsonObject b = rows[1].toObject();
    // Each id carries its own comma, so the two strings can simply be joined to apply for both
    // incomes.
    const std::string idA = a["incomeid"].toString().toStdString() + ",";
    const std::string idB = b["incomeid"].toString().toStdString() + ",";
    auto transfers = [&] {
        return post("wealth/gettransferlist", {{"pageindex", "1"}, {"pagesize", "100"}}, session).json["data"].toArray().size();
    };
    auto balance = [&] { return post("wealth/getwallet", {}, session).json["data"].toObject()["balance"].toDouble(); };
    const qsizetype transfersBefore = transfers();

    // With dropAnswer the server carries the request out and only the answer is lost. That is what
    // sets it apart from drop, under which the request is not carried out.
    server->setFault("wealth/accounttransfer", makeFault([](Fault& f) { f.dropAnswer = true; }));
    Reply lost = post("wealth/accounttransfer", {{"incomeids", idA}, {"sum", sumText(centsOf(a))}}, session);
    // For the client this looks like any lost connection: there is nothing in it that tells
    // whether the application was taken.
    EXPECT_EQ(lost.status, 0) << lost.body;
    server->clearFaults();
    EXPECT_EQ(transfers(), transfersBefore + 1);
    // Taken after the first application, as the balance the repeats must leave alone.
    const double afterFirst = balance();

    // Both rows carry the correct sum for their incomes, so the amount cannot be the reason for
    // the refusal.
    const struct {
        const char* name;
        std::string ids;
        long long cents;
    } again[] = {
        {"the same application", idA, centsOf(a)},
        {"with an open income", idA + idB, centsOf(a) + centsOf(b)},
    };
    for (const auto& c : again) {
        SCOPED_TRACE(c.name);
        Reply r = post("wealth/accounttransfer", {{"incomeids", c.ids}, {"sum", sumText(c.cents)}}, session);
        EXPECT_EQ(r.result(), 0);
        // This code is kept for something already done, so an app can tell a repeat from an
        // application that was wrong.
        EXPECT_EQ(r.errcode(), 1012);
        EXPECT_EQ(r.json["message"].toString(), QString::fromUtf8("所选收入已申请转出,请勿重复申请"));
        EXPECT_EQ(transfers(), transfersBefore + 1);
        EXPECT_EQ(balance(), afterFirst);
    }
    // The open income alone still goes.
    EXPECT_EQ(post("wealth/accounttransfer", {{"incomeids", idB}, {"sum", sumText(centsOf(b))}}, session).result(), 1);
    // An id the broker has no income of is refused as before.
    EXPECT_EQ(post("wealth/accounttransfer", {{"incomeids", "999999,"}, {"sum", "1.00"}}, session).json["message"].toString(),
              QString::fromUtf8("所选收入不可提现"));
}

// A car booked again after its answer was lost comes once: the same client, property, time and
// place is refused in the server's words and changes nothing; a booking that differs in any of
// them goes through.
TEST_F(DevServerTest, ACarBookedAgainAfterItsAnswerWasLostIsRefusedAndBooksOnce)
{
    const std::string session = login();
    using Fields = std::map<std::string, std::string>;
    // Two kinds of booking: an appointment carries its time, while a car for now, below, leaves
    // the time empty.
    const Fields appointment{{"sid", "3"}, {"cid", "2"}, {"isinstant", "False"}, {"departuretime", "2026-03-01 10:30"},
                             {"position", "春熙路地铁站C口"}};
    const Fields now{{"sid", "3"}, {"cid", "2"}, {"isinstant", "True"}, {"departuretime", ""}, {"position", "天府广场"}};
    // Each kind goes through the same course: the first request loses its answer yet is booked,
    // the second is refused and the count stays.
    for (const Fields& first : {appointment, now}) {
        SCOPED_TRACE(first.at("isinstant"));
        // Counted on the server object, since the lost answer cannot tell whether the car was
        // booked.
        const int before = server->carBookingCount();
        server->setFault("customer/contactcar", makeFault([](Fault& f) { f.dropAnswer = true; }));
        EXPECT_EQ(post("customer/contactcar", first, session).status, 0);
        server->clearFaults();
        EXPECT_EQ(server->carBookingCount(), before + 1);
        Reply again = post("customer/contactcar", first, session);
        EXPECT_EQ(again.result(), 0);
        EXPECT_EQ(again.errcode(), 1012);
        EXPECT_EQ(again.json["message"].toString(), QString::fromUtf8("该看房车已预约,请勿重复预约"));
        EXPECT_EQ(server->carBookingCount(), before + 1);
    }
    // Each of client, property, time and place on its own makes another booking.
    const int before = server->carBookingCount();
    const std::pair<const char*, const char*> changes[] = {
        {"cid", "3"}, {"sid", "4"}, {"departuretime", "2026-03-01 11:00"}, {"position", "春熙路地铁站D口"}};
    for (const auto& [key, value] : changes) {
        // A fresh copy each time, so that every request differs from the appointment in one field
        // only.
        Fields other = appointment;
        other[key] = value;
        EXPECT_EQ(post("customer/contactcar", other, session).result(), 1) << key;
    }
    // A car for now to the appointment's place is another car too.
    Fields nowThere = now;
    nowThere["position"] = appointment.at("position");
    EXPECT_EQ(post("customer/contactcar", nowThere, session).result(), 1);
    // Four changed appointments and the car for now make five new bookings.
    EXPECT_EQ(server->carBookingCount(), before + 5);
}

TEST_F(DevServerTest, AFailedTransferGivesItsIncomeBackToTheWithdrawableOnes)
{
    const std::string session = login();
    QJsonObject failed;
    long long allCents = 0;
    // The first pass goes through all the incomes, finds one whose transfer failed and adds up
    // what should be in the wallet.
    for (const auto& v : post("wealth/getincomelist", {{"istransferred", "2"}, {"pageindex", "1"}, {"pagesize", "100"}}, session)
                             .json["data"].toArray()) {
        const QJsonObject o = v.toObject();
        const QString state = o["transferstate"].toString();
        // State "0" is open and "3" is a failed transfer; both belong to the withdrawable money,
        // so the balance must equal their sum.
        if (state == "0" || state == "3") allCents += std::llround(o["commission"].toDouble() * 100);
        if (state == "3" && failed.isEmpty()) failed = o;
    }
    ASSERT_FALSE(failed.isEmpty());
    bool offered = false;
    for (const auto& v : post("wealth/getincomelist", {{"istransferred", "0"}, {"pageindex", "1"}, {"pagesize", "100"}}, session)
                             .json["data"].toArray())
        offered = offered || v.toObject()["incomeid"] == failed["incomeid"];
    EXPECT_TRUE(offered);
    EXPECT_EQ(std::llround(post("wealth/getwallet", {}, session).json["data"].toObject()["balance"].toDouble() * 100), allCents);

    const long long cents = std::llround(failed["commission"].toDouble() * 100);
    char sum[32];
    std::snprintf(sum, sizeof sum, "%lld.%02lld", cents / 100, cents % 100);
    Reply again = post("wealth/accounttransfer", {{"incomeids", failed["incomeid"].toString().toStdString() + ","}, {"sum", sum}},
                       session);
    EXPECT_EQ(again.result(), 1) << again.body;
}

TEST_F(DevServerTest, EmptyWalletListsAreEmptyArrays)
{
    // This broker has no incomes and no transfers, which the tests of the demo broker cannot show.
    const std::string session = login("13700137000");
    for (const char* path : {"wealth/getincomelist", "wealth/gettransferlist"}) {
        Reply r = post(path, {{"istransferred", "2"}, {"pageindex", "1"}, {"pagesize", "10"}}, session);
        EXPECT_EQ(r.result(), 1) << path;
        // An empty list must still be an array: null would be another answer, one the tests
        // produce through a fault.
        EXPECT_TRUE(r.json["data"].isArray()) << path << r.body;
        EXPECT_TRUE(r.json["data"].toArray().isEmpty()) << path;
    }
}

TEST_F(DevServerTest, BoundCardIsReturnedAndMissingCardIs1000)
{
    const std::string session = login(kNoCardPhone);
    Reply none = post("wealth/getdebitcardinfo", {}, session);
    EXPECT_EQ(none.result(), 1);
    // A missing card is a valid answer to the question, so result is 1 and only the code 1000 says
    // that there is none.
    EXPECT_EQ(none.errcode(), 1000);
    // Withdrawing money without a card gives the same code, so an app can send the broker to add
    // one.
    EXPECT_EQ(post("wealth/accounttransfer", {{"incomeids", "25,"}, {"sum", "300.00"}}, session).errcode(), 1000);

    EXPECT_EQ(post("wealth/adddebitcard", {{"bank", "999999"}, {"bankcard", "6222020200112233445"}, {"vericode", ""}}, session)
                  .result(),
              0);
    // A card number must consist of digits; like the bank code before it, this one is refused
    // before a valid card is added.
    EXPECT_EQ(post("wealth/adddebitcard", {{"bank", "000009"}, {"bankcard", "12ab"}, {"vericode", ""}}, session).result(), 0);
    Reply added = post("wealth/adddebitcard", {{"bank", "000009"}, {"bankcard", "6222020200112233445"}, {"vericode", ""}}, session);
    ASSERT_EQ(added.result(), 1) << added.body;
    Reply card = post("wealth/getdebitcardinfo", {}, session);
    EXPECT_EQ(card.errcode(), 0);
    const QJsonObject d = card.json["data"].toObject();
    // The card was added with the bank's code and is read back with its name.
    EXPECT_EQ(d["bank"].toString(), QString::fromUtf8("中国浦发银行"));
    EXPECT_EQ(d["bankcard"].toString(), "6222020200112233445");
    // No name was sent with the card, so the server has to supply the holder's.
    EXPECT_FALSE(d["name"].toString().isEmpty());
}

TEST_F(DevServerTest, SavedProfileIsReadBack)
{
    const std::string session = login();
    // A small picture made on the spot, so that the upload has real image data.
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buf(&jpeg);
    buf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(img.save(&buf, "PNG"));
    Reply file = post("user/updatefile", {{"filedata", jpeg.toBase64().toStdString()}}, session);
    const std::string url = file.json["fileurl"].toString().toStdString();
    // The address is needed for the rest of the test; an upload that is not accepted answers with
    // an empty one.
    ASSERT_FALSE(url.empty()) << file.body;
    EXPECT_EQ(post("user/updatefile", {{"filedata", "bm90IGFuIGltYWdl"}}, session).json["fileurl"].toString(), "");
    // The same picture again (an upload whose answer was lost, sent again) is the one stored.
    const int uploads = server->actRowCounts()["uploads"];
    EXPECT_EQ(post("user/updatefile", {{"filedata", jpeg.toBase64().toStdString()}}, session).json["fileurl"].toString().toStdString(),
              url);
    // The number of stored files is compared too, since the same address alone would not show that
    // no second copy was kept.
    EXPECT_EQ(server->actRowCounts()["uploads"], uploads);

    Reply saved = post("user/updateuserinfo",
                       {{"headimg", url}, {"phone", kDemoPhone}, {"sex", "2"}, {"nickname", "新昵称"}, {"cityid", "273"},
                        {"declaration", "诚信 <b>服务</b>"}},
                       session);
    ASSERT_EQ(saved.result(), 1) << saved.body;
    const QJsonObject p = post("user/getuserinfo", {}, session).json["data"].toObject();
    EXPECT_EQ(p["nickname"].toString(), QString::fromUtf8("新昵称"));
    EXPECT_EQ(p["declaration"].toString(), QString::fromUtf8("诚信 <b>服务</b>"));
    // The broker's own profile sends the sex as a number, unlike a client's details, which send
    // the word.
    EXPECT_EQ(p["sex"].toInt(), 2);
    EXPECT_EQ(p["city"].toString(), QString::fromUtf8("成都市"));
    // The profile was saved with the path alone; the server puts its own address in front when it
    // answers, so the port may change without spoiling stored data.
    EXPECT_EQ(p["headimg"].toString().toStdString(), server->baseUrl() + url);
    auto pic = get(url);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->status, 200);
    QImage back;
    // Loading the bytes as a picture shows that it survived the way through Base64, the form and
    // the storage.
    EXPECT_TRUE(back.loadFromData(QByteArray::fromStdString(pic->body)));

    // Another broker's phone cannot be taken over.
    EXPECT_EQ(post("user/updateuserinfo",
                   {{"headimg", ""}, {"phone", kNoCardPhone}, {"sex", "1"}, {"nickname", "x"}, {"cityid", "273"},
                    {"declaration", ""}},
                   session)
                  .result(),
              0);
}

TEST_F(DevServerTest, ProfileWithMissingFieldsLeavesThemOut)
{
    const std::string session = login("13700137000");
    const QJsonObject p = post("user/getuserinfo", {}, session).json["data"].toObject();
    // The fields are absent here and not empty, while the head image is an empty text; an app must
    // cope with both.
    EXPECT_FALSE(p.contains("nickname"));
    EXPECT_FALSE(p.contains("declaration"));
    EXPECT_EQ(p["headimg"].toString(), "");
    EXPECT_EQ(p["phone"].toString(), "13700137000");
}

TEST_F(DevServerTest, PropertyToggledIntoTheShopAppears)
{
    const std::string session = login();
    // Reads the broker's shop afresh and returns the ids in it, checking on the way that each row
    // is marked as collected.
    auto shop = [&] {
        Reply r = post("home/houselist",
                       {{"listtype", "3"}, {"cid", ""}, {"areaid", ""}, {"housetype", "0"}, {"iscollected", "1"},
                        {"pageindex", "1"}, {"pagesize", "100"}},
                       session);
        std::set<int> sids;
        for (const auto& v : r.json["data"].toObject()["item"].toArray()) {
            sids.insert(v.toObject()["sid"].toInt());
            EXPECT_EQ(v.toObject()["iscollected"].toInt(), 1);
        }
        return sids;
    };
    // The building must not be in the shop yet, otherwise its presence after the request would
    // prove nothing.
    ASSERT_FALSE(shop().count(4));
    Reply add = post("user/addcollectedhouse", {{"sid", "4"}, {"addorrm", "True"}}, session);
    EXPECT_EQ(add.result(), 1);
    EXPECT_EQ(add.errcode(), 0);
    EXPECT_TRUE(add.json.contains("data"));
    EXPECT_TRUE(shop().count(4));
    // The same path adds and removes; only the text "True" or "False" in "addorrm" decides which.
    EXPECT_EQ(post("user/addcollectedhouse", {{"sid", "4"}, {"addorrm", "False"}}, session).result(), 1);
    EXPECT_FALSE(shop().count(4));
    // A building that does not exist is refused.
    EXPECT_EQ(post("user/addcollectedhouse", {{"sid", "9999"}, {"addorrm", "True"}}, session).result(), 0);
}

TEST_F(DevServerTest, SharedActivityJoinsMySharesAndCarBookingsAreChecked)
{
    const std::string session = login();
    // The activities this broker has shared, read again on each call so that the state before and
    // after can be compared.
    auto mine = [&] {
        std::set<QString> aids;
        for (const auto& v : post("wealth/getsharinglist", {{"status", "2"}, {"pageindex", "1"}, {"pagesize", "100"}}, session)
                                 .json["data"]
                                 .toArray())
            aids.insert(v.toObject()["aid"].toString());
        return aids;
    };
    ASSERT_FALSE(mine().count("3"));
    EXPECT_EQ(post("wealth/shareactivity", {{"aid", "3"}, {"sharingtype", "4"}}, session).result(), 1);
    EXPECT_TRUE(mine().count("3"));
    // A kind of sharing the server does not know is refused, although the activity exists.
    EXPECT_EQ(post("wealth/shareactivity", {{"aid", "3"}, {"sharingtype", "9"}}, session).result(), 0);

    struct Case {
        std::string instant, time, position;
        int result;
    };
    // The times stand on both sides of the limits: 08:00 and 18:59 are accepted, 07:59 and 19:00
    // are not. The accepted rows differ in time or place, so none of them is refused as a repeated
    // booking. The other rows spoil one field each.
    const Case cases[] = {
        {"True", "", "天府广场", 1},
        {"False", "2026-03-01 08:00", "春熙路", 1},
        {"False", "2026-03-01 18:59", "春熙路", 1},
        {"False", "2026-03-01 19:00", "春熙路", 0},
        {"False", "2026-03-01 07:59", "春熙路", 0},
        {"False", "tomorrow", "春熙路", 0},
        {"maybe", "", "春熙路", 0},
        {"True", "", "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(post("customer/contactcar",
                       {{"sid", "3"}, {"cid", "2"}, {"isinstant", c.instant}, {"departuretime", c.time}, {"position", c.position}},
                       session)
                      .result(),
                  c.result)
            << c.time << " " << c.instant;
    // Another broker's client cannot be booked.
    EXPECT_EQ(post("customer/contactcar", {{"sid", "3"}, {"cid", "44"}, {"isinstant", "True"}, {"departuretime", ""}, {"position", "x"}},
                   session)
                  .result(),
              0);
}

TEST_F(DevServerTest, FeedPagesAndFilters)
{
    const std::string session = login();
    // Fills in whatever the caller left out. emplace() leaves an existing entry alone, so a given
    // "cid" or "areaid" is kept.
    auto page = [&](std::map<std::string, std::string> f) {
        f.emplace("cid", "");
        f.emplace("areaid", "");
        f.emplace("housetype", "0");
        f.emplace("iscollected", "0");
        f.emplace("pagesize", "10");
        return post("home/houselist", f, session).json["data"].toObject()["item"].toArray();
    };
    EXPECT_EQ(page({{"listtype", "1"}, {"pageindex", "1"}}).size(), 10);
    // With 39 buildings and ten to a page, three pages are full and the fourth holds the remaining
    // nine.
    EXPECT_EQ(page({{"listtype", "1"}, {"pageindex", "4"}}).size(), 9);   // 39 buildings
    for (const auto& v : page({{"listtype", "3"}, {"pageindex", "1"}, {"areaid", "2734"}}))
        EXPECT_EQ(v.toObject()["area"].toString(), QString::fromUtf8("武侯区"));
    // Not yet recommended for client 1: none of its recommended buildings.
    Reply detail = post("customer/getcustomerdetail", {{"cid", "1"}}, session);
    // The ids are collected as texts because the client's details send them so, while the building
    // list sends numbers; the comparison below turns those into text.
    std::set<QString> recommended;
    for (const auto& v : detail.json["data"].toObject()["recommendations"].toArray())
        recommended.insert(v.toObject()["sid"].toString());
    // With no recommended buildings there would be nothing to leave out and the check below would
    // be empty.
    ASSERT_FALSE(recommended.empty());
    // All four possible pages are looked at, since a building wrongly listed could be on any of
    // them.
    for (int p = 1; p <= 4; ++p)
        for (const auto& v : page({{"listtype", "2"}, {"cid", "1"}, {"pageindex", std::to_string(p)}}))
            EXPECT_FALSE(recommended.count(QString::number(v.toObject()["sid"].toInt())));
}

// A page number or size that is not a positive whole number in plain digits is refused on every
// paged path, never read as page 1.
TEST_F(DevServerTest, PageFieldsThatAreNotPositiveWholeNumbersAreRefused)
{
    const std::string session = login();
    // The other fields of each path are valid, so a refusal can only come from the page fields.
    const std::map<std::string, std::map<std::string, std::string>> paths = {
        {"home/houselist", {{"listtype", "1"}, {"cid", ""}, {"areaid", ""}, {"housetype", "0"}, {"iscollected", "0"}}},
        {"home/newslist", {{"hid", "1001"}, {"htype", "1"}}},
        {"customer/getcustomerlist", {{"hid", ""}, {"recommended", "0"}, {"cnamelike", ""}, {"statusfilter", "0"}, {"sort", "2"}}},
        {"wealth/getincomelist", {{"istransferred", "2"}}},
        {"wealth/gettransferlist", {}},
        {"wealth/getsharinglist", {{"status", "2"}}},
    };
    // Among them are spellings a lenient parser would read as 1, such as " 1", "+1" and "1.0", a
    // full-width digit, and a number of twenty digits that does not fit into 64 bits.
    const char* bad[] = {"0", "-1", "1.5", "1.0", "abc", "", " 1", "1 ", "+1", "1e1", "0x1", "１", "99999999999999999999"};
    for (const auto& [path, fields] : paths) {
        // Starts from a good request and spoils one field; a null value takes the field out. The
        // names are captured by explicit copies because structured bindings cannot be captured
        // plainly in every C++ standard.
        auto ask = [&, path = path, fields = fields](const char* key, const char* value) {
            std::map<std::string, std::string> f = fields;
            f["pageindex"] = "1";
            f["pagesize"] = "10";
            if (value) f[key] = value;
            else f.erase(key);
            return post(path, f, session);
        };
        // The unspoiled request must succeed first, otherwise the refusals below would say nothing
        // about the page fields.
        Reply fine = ask("pageindex", "1");
        EXPECT_EQ(fine.result(), 1) << path << ": " << fine.body;
        // A very large but well-formed page number is allowed; it must not be refused or overflow
        // when the starting row is worked out.
        EXPECT_EQ(ask("pageindex", "100000000").result(), 1) << path << ": a page past the data is an empty page";
        EXPECT_EQ(ask("pagesize", "1000").result(), 1) << path;
        for (const char* key : {"pageindex", "pagesize"}) {
            Reply missing = ask(key, nullptr);
            EXPECT_EQ(missing.result(), 0) << path << " without " << key;
            for (const char* value : bad) {
                Reply r = ask(key, value);
                EXPECT_EQ(r.result(), 0) << path << " " << key << "=\"" << value << "\"";
                EXPECT_EQ(r.errcode(), 1) << path << " " << key << "=\"" << value << "\"";
                // isNull() is false for a missing field, so "data" has to be present and null.
                EXPECT_TRUE(r.json["data"].isNull()) << path << " " << key << "=\"" << value << "\"";
            }
        }
    }
}

// The withdrawal's sum is a plain decimal with at most two decimals: the right amount written any
// other way is refused as a malformed sum, and nothing is paid out.
TEST_F(DevServerTest, AWithdrawalSumMustBeAPlainDecimal)
{
    const std::string session = login();
    const QJsonObject income = post("wealth/getincomelist", {{"istransferred", "0"}, {"pageindex", "1"}, {"pagesize", "1"}}, session)
                                   .json["data"].toArray().first().toObject();
    const long long cents = std::llround(income["commission"].toDouble() * 100);
    // An amount of zero would make several of the spellings below meaningless.
    ASSERT_GT(cents, 0);
    const std::string ids = income["incomeid"].toString().toStdString() + ",";
    char plain[32];
    std::snprintf(plain, sizeof plain, "%lld.%02lld", cents / 100, cents % 100);
    const std::string right = plain;
    // The wallet's whole answer is kept as text, so a change in any of its fields would show.
    auto wallet = [&] { return post("wealth/getwallet", {}, session).body; };
    const std::string before = wallet();
    // Several spellings have the right value in another form: for 300.00 they are "+300.00",
    // "300.000" or "300.00e0". A server that converted the text to a number before checking it
    // would accept them.
    for (const std::string& sum : std::initializer_list<std::string>{"+" + right, " " + right, right + " ", right + "0", right + "e0", "1e3", "+5", " 5", "5.",
                                   "5.001", ".5", "5,00", "", "-" + right, "0x1F", "5..0", "５"}) {
        Reply r = post("wealth/accounttransfer", {{"incomeids", ids}, {"sum", sum}}, session);
        EXPECT_EQ(r.result(), 0) << "\"" << sum << "\"";
        // The message must be the one for a malformed sum: a refusal because the amount does not
        // match would mean that the text had been accepted as a number.
        EXPECT_EQ(r.json["message"].toString(), QString::fromUtf8("提现金额格式错误")) << "\"" << sum << "\"";
    }
    EXPECT_EQ(wallet(), before);
    // The same amount with one decimal, or none, is a plain decimal too.
    std::string shorter = right;
    // Takes off what can go without changing the amount: "300.00" becomes "300.0" here and "300"
    // on the next line, "300.50" becomes "300.5", and "300.05" stays as it is.
    if (shorter.substr(shorter.size() - 1) == "0") shorter.pop_back();
    if (shorter.substr(shorter.size() - 2) == ".0") shorter.resize(shorter.size() - 2);
    Reply paid = post("wealth/accounttransfer", {{"incomeids", ids}, {"sum", shorter}}, session);
    EXPECT_EQ(paid.result(), 1) << shorter << ": " << paid.body;
    // The wallet changes now, which shows that the comparison above could have noticed a payment.
    EXPECT_NE(wallet(), before);
}

// The building whose list picture is a full http address points at this server, and it loads.
TEST_F(DevServerTest, TheFullAddressPictureIsThisServersOwn)
{
    const std::string session = login();
    QString address;
    // The building is looked for on all four pages of the list, as its place in the order is not
    // taken for granted.
    for (int p = 1; p <= 4; ++p)
        for (const auto& v : post("home/houselist", {{"listtype", "1"}, {"cid", ""}, {"areaid", ""}, {"housetype", "0"},
                                                     {"iscollected", "0"}, {"pageindex", std::to_string(p)}, {"pagesize", "10"}},
                                  session)
                                 .json["data"].toObject()["item"].toArray())
            if (v.toObject()["sid"].toInt() == 39) address = v.toObject()["imgurl"].toString();
    // The port differs from run to run, so the address has to be built by the running server.
    ASSERT_EQ(address.toStdString(), server->baseUrl() + "/upload/house/39.jpg");
    for (const char* variant : {"/upload/house/39.jpg", "/upload/house/39_small.jpg"}) {
        auto pic = get(variant);
        ASSERT_TRUE(pic) << variant;
        EXPECT_EQ(pic->status, 200) << variant;
        QImage image;
        EXPECT_TRUE(image.loadFromData(QByteArray::fromStdString(pic->body))) << variant;
    }
    // The server's own shop page shows it by its path.
    ASSERT_EQ(post("user/addcollectedhouse", {{"sid", "39"}, {"addorrm", "True"}}, session).result(), 1);
    auto page = get("/qorvagent/html/SharingShop.html?markcode=QV138000&style=1");
    ASSERT_TRUE(page);
    // The page uses the path without host and port, unlike the list, which sends the full address
    // for this building.
    EXPECT_NE(page->body.find("src=\"/upload/house/39.jpg\""), std::string::npos) << page->body;
}

TEST_F(DevServerTest, EveryPathAnswersWithResultAndErrcode)
{
    const std::string session = login();
    // The paths of the app's API. A new path belongs in this list so that the shape of its answer
    // is checked too.
    const char* paths[] = {"home/citylist", "home/houselist", "home/newslist", "home/arealist", "home/housedetail",
                           "home/activityrule", "home/msglist", "home/getnewmsgno", "user/addcollectedhouse",
                           "customer/contactcar", "customer/getcustomerlist", "customer/addcustomer",
                           "customer/getcustomerdetail", "customer/recommendcustomer", "wealth/getwallet",
                           "wealth/accounttransfer", "wealth/getincomelist", "wealth/gettransferlist",
                           "wealth/getdebitcardinfo", "wealth/adddebitcard", "wealth/getsharinglist",
                           "wealth/shareactivity", "wealth/getrankinglist", "user/getuserinfo", "user/updateuserinfo",
                           "user/updatefile", "common/updateapp", "identify/getvericode", "identify/checkvericode",
                           "identify/email", "user/register", "user/resetpassword", "user/changepassword", "user/login"};
    for (const char* p : paths) {
        // No fields are sent, so many of these requests are refused. Even then the answer is
        // status 200 with a JSON object: a refusal stands in the body and not in the HTTP status.
        Reply r = post(p, {}, session);
        EXPECT_EQ(r.status, 200) << p;
        EXPECT_TRUE(r.isObject) << p;
        EXPECT_TRUE(r.json.contains("result") && r.json.contains("errcode") && r.json.contains("message")) << p << r.body;
    }
    // Only a path that does not exist is answered with an HTTP error.
    EXPECT_EQ(post("home/nosuchpath", {}, session).status, 404);
}

TEST_F(DevServerTest, SeededListsHaveTheirShapes)
{
    const std::string session = login();
    Reply area = post("home/arealist", {{"cityid", "273"}}, session);
    ASSERT_GE(area.json["data"].toArray().size(), 2);
    // The first entry is no district but the choice of all of them, so at least one real one must
    // follow it.
    EXPECT_EQ(area.json["data"].toArray()[0].toObject()["cityname"].toString(), QString::fromUtf8("全部"));

    Reply detail = post("home/housedetail", {{"sid", "2"}}, session);
    const QJsonObject d = detail.json["data"].toObject();
    for (const char* k : {"commission", "guidereward", "velmocoupon"})
        EXPECT_TRUE(d["Activityrule"].toObject().contains(k)) << k;
    EXPECT_TRUE(d["coordinate"].toObject().contains("latitude"));
    EXPECT_FALSE(d["pictures"].toArray().isEmpty());
    EXPECT_FALSE(d["housecategory"].toArray().isEmpty());

    // Each of these states needs seeded activities, or the app's lists for them could not be tried
    // out.
    for (const char* status : {"0", "2", "3", "4"})
        EXPECT_FALSE(post("wealth/getsharinglist", {{"status", status}, {"pageindex", "1"}, {"pagesize", "10"}}, session)
                         .json["data"]
                         .toArray()
                         .isEmpty())
            << status;
    for (const char* type : {"1", "2"}) {
        const QJsonArray top = post("wealth/getrankinglist", {{"rankingtype", type}, {"topnum", "10"}}, session).json["data"].toArray();
        ASSERT_EQ(top.size(), 10);
        // Only the ends are compared: the first in the ranking has at least as many as the tenth.
        EXPECT_GE(top[0].toObject()["num"].toInt(), top[9].toObject()["num"].toInt());
    }
    const QJsonArray msgs = post("home/msglist", {{"mtype", "1"}}, session).json["data"].toArray();
    ASSERT_FALSE(msgs.isEmpty());
    const QString newest = msgs[0].toObject()["CreateTime"].toString();
    // The form is yyyy-MM-ddTHH:mm:ss, 19 characters with the "T" at index 10; the lines below
    // rely on that position.
    EXPECT_EQ(newest.size(), 19);
    EXPECT_EQ(newest[10], QChar('T'));
    // Counting new messages accepts "T" and a space alike.
    EXPECT_EQ(post("home/getnewmsgno", {{"mtype", "1"}, {"lasttime", newest.toStdString()}}, session).json["data"].toInt(), 0);
    QString spaced = msgs[1].toObject()["CreateTime"].toString();
    spaced[10] = ' ';
    // Counted from the second newest message there is exactly one later; counted from the newest,
    // above, there is none, so the given moment itself is not included.
    EXPECT_EQ(post("home/getnewmsgno", {{"mtype", "1"}, {"lasttime", spaced.toStdString()}}, session).json["data"].toInt(), 1);
    // An empty time means that nothing has been seen yet, so all messages count as new.
    EXPECT_EQ(post("home/getnewmsgno", {{"mtype", "1"}, {"lasttime", ""}}, session).json["data"].toInt(), msgs.size());

    // Sent without a session: asking for an update needs only the key.
    Reply update = post("common/updateapp", {{"apptype", "2"}, {"curversion", "1.0.15.2"}});
    EXPECT_TRUE(update.json["data"].toObject().contains("version"));
    EXPECT_EQ(post("common/updateapp", {{"apptype", "1"}, {"curversion", "1.0.15.2"}}).errcode(), 1001);
}

// Sets one kind of fault after another on the same path. Each setFault() replaces the one before,
// so no clearing is needed in between. Every request to the path is counted at the end, so adding
// one here changes that number.
TEST_F(DevServerTest, EachFaultKind)
{
    const std::string session = login();
    const std::map<std::string, std::string> f{{"pageindex", "1"}, {"pagesize", "10"}, {"istransferred", "2"}};
    const std::string path = "wealth/getincomelist";

    server->setFault(path, makeFault([](Fault& f) { f.httpStatus = 503; }));
    Reply r = post(path, f, session);
    EXPECT_EQ(r.status, 503);
    // An HTTP error comes with a plain text body and not with the usual JSON object.
    EXPECT_EQ(r.body, "error");

    server->setFault(path, makeFault([](Fault& f) { f.body = Fault::Body::NotJson; }));
    r = post(path, f, session);
    EXPECT_EQ(r.status, 200);
    // Neither an object nor an array: the body cannot be parsed at all, unlike the next fault,
    // which is valid JSON of the wrong shape.
    EXPECT_FALSE(QJsonDocument::fromJson(QByteArray::fromStdString(r.body)).isObject());
    EXPECT_FALSE(QJsonDocument::fromJson(QByteArray::fromStdString(r.body)).isArray());

    server->setFault(path, makeFault([](Fault& f) { f.body = Fault::Body::JsonList; }));
    r = post(path, f, session);
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(QJsonDocument::fromJson(QByteArray::fromStdString(r.body)).isArray());

    server->setFault(path, makeFault([](Fault& f) { f.body = Fault::Body::NullData; }));
    r = post(path, f, session);
    // The verdict still says success, so an app that trusts it has to be ready for data that is
    // null.
    EXPECT_EQ(r.result(), 1);
    EXPECT_EQ(r.errcode(), 0);
    ASSERT_TRUE(r.json.contains("data"));
    EXPECT_TRUE(r.json["data"].isNull());

    // Zeroed: the verdict stays; in "data" every number is 0, a text holding one "0", a list empty
    // and other texts as they were.
    server->setFault("wealth/getwallet", makeFault([](Fault& f) { f.body = Fault::Body::Zeroed; }));
    r = post("wealth/getwallet", {}, session);
    EXPECT_EQ(r.result(), 1);
    EXPECT_EQ(r.errcode(), 0);
    const QJsonObject wallet = r.json["data"].toObject();
    ASSERT_FALSE(wallet.isEmpty());
    for (auto it = wallet.begin(); it != wallet.end(); ++it) {
        bool number = false;
        it.value().toString().toDouble(&number);
        // A number must be 0; a text that can be read as a number must be "0"; any other text
        // passes as it is.
        EXPECT_TRUE(it.value().isDouble() ? it.value().toDouble() == 0 : !number || it.value().toString() == "0")
            << it.key().toStdString();
    }
    server->setFault(path, makeFault([](Fault& f) { f.body = Fault::Body::Zeroed; }));
    r = post(path, f, session);
    EXPECT_EQ(r.result(), 1);
    EXPECT_TRUE(r.json["data"].isArray() && r.json["data"].toArray().isEmpty());
    server->clearFaults();

    // A refusal answers with a message of its own and no data; one given in the fault is used instead.
    server->setFault(path, makeFault([](Fault& f) { f.errcode = 1000; }));
    r = post(path, f, session);
    // A fault with an errcode turns the answer into a refusal: result becomes 0 and the code is
    // passed on.
    EXPECT_EQ(r.result(), 0);
    EXPECT_EQ(r.errcode(), 1000);
    EXPECT_EQ(r.json["message"].toString(), QString::fromUtf8(devserver::kRefusalMessage));
    ASSERT_TRUE(r.json.contains("data"));
    EXPECT_TRUE(r.json["data"].isNull());
    server->setFault(path, makeFault([](Fault& f) { f.errcode = 7; f.message = "余额不足"; }));
    r = post(path, f, session);
    EXPECT_EQ(r.errcode(), 7);
    EXPECT_EQ(r.json["message"].toString(), QString::fromUtf8("余额不足"));
    // An errcode of 0 is no refusal: the path answers as usual, as the checks after the next
    // request show.
    server->setFault(path, makeFault([](Fault& f) { f.errcode = 0; }));
    EXPECT_EQ(post("wealth/getwallet", {}, "").errcode(), 1009);   // other paths keep their answers
    r = post(path, f, session);
    EXPECT_EQ(r.result(), 1);
    EXPECT_EQ(r.errcode(), 0);

    server->setFault(path, makeFault([](Fault& f) { f.drop = true; }));
    // Read before the request, to show that a dropped request still counts as received.
    const int asked = server->requestCount(path);
    r = post(path, f, session);
    EXPECT_EQ(r.status, 0) << r.body;
    EXPECT_EQ(server->requestCount(path), asked + 1);

    // A delay longer than the client waits: no answer in time; a short one still answers.
    server->setFault(path, makeFault([](Fault& f) { f.delayMs = 3000; }));
    // The client gives up after 300 ms, long before the 3000 ms are over, and reports status 0.
    EXPECT_EQ(post(path, f, session, true, 300).status, 0);
    server->setFault(path, makeFault([](Fault& f) { f.delayMs = 20; }));
    EXPECT_EQ(post(path, f, session).result(), 1);

    server->clearFaults();
    r = post(path, f, session);
    EXPECT_EQ(r.result(), 1);
    EXPECT_FALSE(r.json["data"].toArray().isEmpty());
    // One request for each fault set on this path, among them the dropped one and the one the
    // client gave up on, and one after the clearing: 503, not JSON, list, null, zeroed, two
    // refusals, code 0, drop, two delays and the last make twelve.
    EXPECT_EQ(server->requestCount(path), 12);
    EXPECT_EQ(server->requestCount("user/login"), 1);
    EXPECT_EQ(server->requestCount("home/houselist"), 0);
}

// A refused request changes nothing: whatever it would have changed reads back as before, and the
// same request without the fault does change it (so each row can see a change at all).
TEST_F(DevServerTest, ARefusalChangesNothing)
{
    const std::string session = login();
    // A second broker is needed for the row that adds a card, because the demo broker already has
    // one.
    const std::string noCard = login(kNoCardPhone);
    Reply added = post("customer/addcustomer",
                       {{"cid", ""}, {"name", "待推荐"}, {"phone", "13511113333"}, {"sex", "1"}, {"housetype", "2"},
                        {"budgetmin", "50"}, {"budgetmax", "90"}, {"area", "高新区"}},
                       session);
    ASSERT_EQ(added.result(), 1) << added.body;
    // The new client's id is looked up by name in the book; the rows that edit, recommend and book
    // a car all use it.
    std::string cid;
    for (const auto& v : post("customer/getcustomerlist",
                              {{"hid", ""}, {"recommended", "0"}, {"cnamelike", "待推荐"}, {"statusfilter", "0"}, {"sort", "2"},
                               {"pageindex", "1"}, {"pagesize", "10"}},
                              session)
                             .json["data"]
                             .toArray())
        cid = v.toObject()["cid"].toString().toStdString();
    ASSERT_FALSE(cid.empty());

    // Answers are compared as whole texts, so any change in them counts, not only one in the
    // expected field.
    auto body = [&](const std::string& path, const std::map<std::string, std::string>& fields, const std::string& who) {
        return post(path, fields, who).body;
    };
    auto clients = [&] {
        return body("customer/getcustomerlist",
                    {{"hid", ""}, {"recommended", "0"}, {"cnamelike", ""}, {"statusfilter", "0"}, {"sort", "2"},
                     {"pageindex", "1"}, {"pagesize", "100"}},
                    session);
    };
    // Gives "1" or "0", so the password row's state reads "10" while the old password holds and
    // "01" once it has been changed.
    auto signsInWith = [&](const std::string& password) {
        return std::to_string(post("user/login", {{"username", kDemoPhone}, {"password", devserver::tripleMd5(password)}}).result());
    };
    // Adds up all the open incomes in cents and collects their ids, for one application that takes
    // everything.
    long long openCents = 0;
    std::string openIds;
    for (const auto& v : post("wealth/getincomelist", {{"istransferred", "0"}, {"pageindex", "1"}, {"pagesize", "100"}}, session)
                             .json["data"]
                             .toArray()) {
        openCents += std::llround(v.toObject()["commission"].toDouble() * 100);
        openIds += v.toObject()["incomeid"].toString().toStdString() + ",";
    }
    ASSERT_FALSE(openIds.empty());
    char sum[32];
    std::snprintf(sum, sizeof sum, "%lld.%02lld", openCents / 100, openCents % 100);

    // One request that changes something, who sends it, and a way to read what it would change.
    // The state function is called three times for each row: before, after the refusal and after
    // the success.
    struct Case {
        const char* path;
        std::map<std::string, std::string> fields;
        std::string who;
        std::function<std::string()> state;
    };
    // The rows share one server and each of them succeeds in the end, so later rows find the
    // changes of the earlier ones.
    const Case cases[] = {
        {"customer/addcustomer",
         {{"cid", ""}, {"name", "被拒客户"}, {"phone", "13511114444"}, {"sex", "2"}, {"housetype", "1"}, {"budgetmin", "1"},
          {"budgetmax", "2"}, {"area", "高新区"}},
         session, clients},
        {"customer/addcustomer",
         {{"cid", cid}, {"name", "改名"}, {"phone", "13511113333"}, {"sex", "2"}, {"housetype", "1"}, {"budgetmin", "1"},
          {"budgetmax", "2"}, {"area", "高新区"}},
         session, [&] { return body("customer/getcustomerdetail", {{"cid", cid}}, session); }},
        {"customer/recommendcustomer", {{"sid", "5"}, {"cid", cid + ","}}, session,
         [&] { return body("customer/getcustomerdetail", {{"cid", cid}}, session); }},
        {"customer/contactcar",
         {{"sid", "3"}, {"cid", cid}, {"isinstant", "True"}, {"departuretime", ""}, {"position", "天府广场"}}, session,
         [&] { return std::to_string(server->carBookingCount()); }},
        {"user/addcollectedhouse", {{"sid", "4"}, {"addorrm", "True"}}, session,
         [&] {
             // The broker's shop, which is where a collected building would show.
             return body("home/houselist",
                         {{"listtype", "3"}, {"cid", ""}, {"areaid", ""}, {"housetype", "0"}, {"iscollected", "1"},
                          {"pageindex", "1"}, {"pagesize", "100"}},
                         session);
         }},
        {"wealth/shareactivity", {{"aid", "3"}, {"sharingtype", "4"}}, session,
         [&] { return body("wealth/getsharinglist", {{"status", "2"}, {"pageindex", "1"}, {"pagesize", "100"}}, session); }},
        {"wealth/adddebitcard", {{"bank", "000009"}, {"bankcard", "6222020200112233445"}, {"vericode", ""}}, noCard,
         [&] { return body("wealth/getdebitcardinfo", {}, noCard); }},
        {"wealth/accounttransfer", {{"incomeids", openIds}, {"sum", sum}}, session,
         [&] {
             // A withdrawal shows in two places, the wallet and the list of transfers, so both
             // texts are joined.
             return body("wealth/getwallet", {}, session)
                 + body("wealth/gettransferlist", {{"pageindex", "1"}, {"pagesize", "100"}}, session);
         }},
        {"user/updateuserinfo",
         {{"headimg", ""}, {"phone", kDemoPhone}, {"sex", "2"}, {"nickname", "拒绝"}, {"cityid", "273"}, {"declaration", "x"}},
         session, [&] { return body("user/getuserinfo", {}, session); }},
        // Last: a changed password ends the session the rows above use.
        {"user/changepassword",
         {{"oldpassword", devserver::tripleMd5(kDemoPassword)}, {"newpassword", devserver::tripleMd5("another1")}}, session,
         [&] { return signsInWith(kDemoPassword) + signsInWith("another1"); }},
    };
    for (const Case& c : cases) {
        // Read before the fault is set, as some states are read through the API as well and should
        // come from normal answers.
        const std::string before = c.state();
        server->setFault(c.path, makeFault([](Fault& f) { f.errcode = 1; }));
        Reply refused = post(c.path, c.fields, c.who);
        EXPECT_EQ(refused.result(), 0) << c.path;
        EXPECT_EQ(refused.json["message"].toString(), QString::fromUtf8(devserver::kRefusalMessage)) << c.path;
        EXPECT_EQ(c.state(), before) << c.path << " changed on a refusal";
        // An empty Fault takes the refusal away again, and the same fields are sent once more.
        server->setFault(c.path, Fault{});
        Reply done = post(c.path, c.fields, c.who);
        EXPECT_EQ(done.result(), 1) << c.path << ": " << done.body;
        EXPECT_NE(c.state(), before) << c.path << " changes nothing even when it succeeds";
    }
}

// A held answer waits for the test, not for time: other paths answer meanwhile, and it comes once
// released (as the rest of its fault says, oldest first) or once the faults are cleared; a request
// after the release is held again, one after the fault was removed passes while an earlier one
// stays held, and a stop drops what is still held.
TEST_F(DevServerTest, AHeldAnswerComesOnlyOnceReleased)
{
    const std::string path = "home/citylist";
    // A request on another thread arrives at some unknown moment; waiting for the count makes sure
    // that it is really held before the test goes on.
    auto heldSoon = [&](const std::string& key, int n) { return waitUntil([&] { return server->heldAnswers(key) == n; }); };
    // post() does not return until the answer comes, so it runs on its own thread and the test
    // keeps the future. "home/citylist" answers without a session, so none is passed.
    auto ask = [&] { return std::async(std::launch::async, [&] { return post(path, {}, "", true, 60000); }); };

    server->setFault(path, makeFault([](Fault& f) { f.held = true; }));
    auto first = ask();
    ASSERT_TRUE(heldSoon(path, 1));
    EXPECT_EQ(post("home/houselist", {{"cityid", "1"}}).status, 200) << "another path waits behind the held one";
    // Waiting for zero time only looks: a timeout means that the answer has not come yet.
    EXPECT_EQ(first.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    server->releaseHeld("home/houselist");
    EXPECT_EQ(server->heldAnswers(path), 1) << "releasing another path let this one go";
    server->releaseHeld(path);
    EXPECT_EQ(first.get().result(), 1);
    EXPECT_EQ(server->heldAnswers(path), 0);

    // The fault stays: the next requests are held again, let go oldest first, and each goes on as
    // the fault it was held under says.
    auto older = ask();
    // The first request must be held before the fault is changed, both to be the older of the two
    // and to keep the fault it arrived under.
    ASSERT_TRUE(heldSoon(path, 1));
    server->setFault(path, makeFault([](Fault& f) { f.held = true; f.drop = true; }));
    auto dropped = ask();
    ASSERT_TRUE(heldSoon(path, 2));
    // The second argument lets go of one held answer only; without it all those held on the path
    // are released.
    server->releaseHeld(path, 1);
    EXPECT_EQ(older.get().result(), 1);
    EXPECT_EQ(server->heldAnswers(path), 1);
    EXPECT_EQ(dropped.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    server->releaseHeld(path, 1);
    // This request was held under a fault with drop set, so its release closes the connection
    // instead of answering.
    EXPECT_EQ(dropped.get().status, 0);

    server->setFault(path, makeFault([](Fault& f) { f.held = true; }));
    auto cleared = ask();
    ASSERT_TRUE(heldSoon(path, 1));
    // Clearing all faults also lets go of what is held, whereas replacing a single fault by an
    // empty one, further down, does not.
    server->clearFaults();
    EXPECT_EQ(cleared.get().result(), 1);

    // A page's fault holds under the path it was set on. Removing it lets the next request pass;
    // the one held before waits on.
    const std::string page = "/qorvagent/html";
    // For pages the key is the beginning of a path, so this one also holds Help.html; the held
    // answers are counted under the key and not under the page asked for.
    server->setFault(page, makeFault([](Fault& f) { f.held = true; }));
    auto help = std::async(std::launch::async, [&] { return get("/qorvagent/html/Help.html"); });
    ASSERT_TRUE(heldSoon(page, 1));
    server->setFault(page, Fault{});
    auto again = get("/qorvagent/html/Help.html");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200);
    EXPECT_EQ(help.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    // The earlier request stays held although its fault is gone, so it has to be released by the
    // same key.
    EXPECT_EQ(server->heldAnswers(page), 1);
    server->releaseHeld(page);
    auto shown = help.get();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->status, 200);

    server->setFault(path, makeFault([](Fault& f) { f.held = true; }));
    auto stopped = ask();
    // stop() has to meet a request that is really held, otherwise the test would only show that an
    // idle server stops.
    ASSERT_TRUE(heldSoon(path, 1));
    server->stop();
    EXPECT_EQ(stopped.get().status, 0) << "a stopped server drops the held request without an answer";
}

TEST_F(DevServerTest, StopDoesNotWaitForADelayedAnswer)
{
    // A day's delay: a stop() that waited it out would never come back within the test's time.
    server->setFault("home/citylist", makeFault([](Fault& f) { f.delayMs = 24 * 3600 * 1000; }));
    // The reply is handed over through a promise so that waiting for it can be given a limit,
    // which joining a thread cannot.
    std::promise<Reply> answered;
    // The client itself would wait ten minutes, so a reply within the test's limit comes from the
    // server closing the connection.
    std::thread client([&] { answered.set_value(post("home/citylist", {}, "", true, 600000)); });
    // Only once the request has been counted is stop() called, so that it finds an answer waiting
    // out its delay.
    const bool arrived = waitUntil([&] { return server->requestCount("home/citylist") > 0; });
    EXPECT_TRUE(arrived) << "the request never reached the server";
    // stop() runs on another thread because it might hang, and the test must be able to notice
    // that.
    auto stopped = std::async(std::launch::async, [&] { server->stop(); });
    const bool stopReturned = stopped.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    // The future is taken before the checks, so that both waits are over before either result is
    // judged.
    auto reply = answered.get_future();
    const bool clientReturned = reply.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    EXPECT_TRUE(stopReturned) << "stop() waited for the delayed answer";
    EXPECT_TRUE(clientReturned) << "the waiting request was left hanging";
    if (!stopReturned || !clientReturned) {
        // Nothing more to learn; end the process rather than hang in the joins below.
        std::fflush(nullptr);
        // Ends the process without running destructors, which would wait for the stuck threads.
        // Buffered output is not written by this call, hence the flush before it.
        std::_Exit(1);
    }
    client.join();
    EXPECT_EQ(reply.get().status, 0) << "a stopped server drops the delayed request without an answer";
    // Counts the running servers of the whole process, so a server left running would show here.
    EXPECT_EQ(devserver::DevServer::runningCount(), 0);
    httplib::Client cli("127.0.0.1", server->port());
    EXPECT_FALSE(cli.Get("/qorvagent/html/Help.html")) << "still accepting after stop()";
}

// A client may open a connection ahead and never send on it. With a day's read timeout, a stop()
// that waited for that connection's request would never come back within the test's time.
TEST_F(DevServerTest, StopDoesNotWaitForAConnectionThatNeverAsked)
{
    devserver::Options o;
    o.dbPath = ":memory:";
    // How long the server waits for a silent connection to speak; set to a day so that this limit
    // cannot be what ends the wait.
    o.silenceSeconds = 24 * 3600;
    DevServer quiet(o);
    ASSERT_GT(quiet.start(0), 0);
    // A bare socket is used because an HTTP client would send its request along with connecting.
    const int idle = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(idle, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port and address go into the structure in network byte order.
    address.sin_port = htons(quint16(quiet.port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(idle, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Connections are taken in order: once a later one is answered, the silent one is being read.
    httplib::Client cli("127.0.0.1", quiet.port());
    // Asks on a second connection, opened after the silent one, before the server is stopped.
    auto page = cli.Get("/qorvagent/html/Help.html");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    auto stopped = std::async(std::launch::async, [&] { quiet.stop(); });
    const bool stopReturned = stopped.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    EXPECT_TRUE(stopReturned) << "stop() waited for a request on the silent connection";
    if (!stopReturned) {
        std::fflush(nullptr);
        // The future of stop() would block in its destructor, so the process is ended here as
        // well.
        std::_Exit(1);
    }
    char byte = 0;
    // recv() gives 0 when the other side has closed the connection in an orderly way; a byte would
    // give 1 and an error -1.
    EXPECT_EQ(::recv(idle, &byte, 1, 0), 0) << "the silent connection was left open";
    ::close(idle);
}

TEST_F(DevServerTest, PagesShowTheirDataEscaped)
{
    struct Case {
        std::string url;
        std::string expect;
    };
    // The first row passes a script tag in the address, percent-encoded, and expects it back in
    // escaped form. The others look for a text that shows that the right page came.
    const Case cases[] = {
        {"/qorvagent/html/HouseDetail.html?sid=2&userID=%3Cscript%3Ealert(1)%3C%2Fscript%3E", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"/qorvagent/html/ApartmentDetail.html?ShowTitle=0&ID=101&style=1", "户型详情"},
        {"/qorvagent/html/SharingShop.html?markcode=QV138000&style=1", "晓明看房"},
        {"/qorvagent/html/yaoqing_friend.html", "邀请好友"},
        {"/qorvagent/html/Help.html", "使用帮助"},
        {"/qorvagent/html/aboutus.html", "关于我们"},
        {"/qorv/html/share-detail.html?id=1&style=1", "分享活动"},
        {"/qorv/html/share-rule.html?id=1", "活动规则"},
        {"/app/html/news.html?id=10&style=1", "<h1>"},
    };
    for (const Case& c : cases) {
        auto res = get(c.url);
        ASSERT_TRUE(res) << c.url;
        EXPECT_EQ(res->status, 200) << c.url;
        EXPECT_NE(res->body.find(c.expect), std::string::npos) << c.url;
        // Holds for all the pages: the unescaped tag may not occur anywhere, not even beside an
        // escaped copy.
        EXPECT_EQ(res->body.find("<script>"), std::string::npos) << c.url;
    }
}

TEST_F(DevServerTest, PicturesComeInSizedVariants)
{
    // The suffix before the extension chooses the width; without one the picture is as wide as the
    // "_large" variant, 640.
    const std::pair<std::string, int> sizes[] = {{"", 640}, {"_tiny", 160}, {"_small", 320}, {"_medium", 480}, {"_large", 640}};
    for (const auto& [suffix, width] : sizes) {
        for (const std::string base : {"/upload/house/1", "/upload/news/10", "/upload/avatar/1"}) {
            auto res = get(base + suffix + ".jpg");
            ASSERT_TRUE(res);
            ASSERT_EQ(res->status, 200) << base << suffix;
            QImage img;
            // The picture is decoded and measured, so a file that merely has the right name does
            // not pass.
            ASSERT_TRUE(img.loadFromData(QByteArray::fromStdString(res->body))) << base << suffix;
            EXPECT_EQ(img.width(), width) << base << suffix;
        }
    }
    auto plan = get("/upload/type/101_small.png");
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->get_header_value("Content-Type"), "image/png");
    // An unknown id, an unknown extension, a path that climbs out of the folder and an unknown
    // page are all answered with 404, not with a closed connection.
    for (const std::string missing : {"/upload/house/999.jpg", "/upload/house/1.gif", "/upload/../etc/passwd", "/nothing.html"}) {
        auto res = get(missing);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 404) << missing;
    }
}

} // namespace

// Checks that amounts arrive as JSON numbers and that the seed has buildings with parts missing,
// which the app's screens have to cope with.
TEST_F(DevServerTest, BuildingDetailSendsPlainNumbersAndTheSeedHasBuildingsWithGaps)
{
    const std::string session = login();
    const QJsonObject d = post("home/housedetail", {{"sid", "2"}}, session).json["data"].toObject();
    // The default "x" would come back for a missing or non-text field, so this passes only for a
    // text that is present and empty.
    EXPECT_EQ(d["cid"].toString("x"), "");
    const QJsonObject rule = d["Activityrule"].toObject();
    // isDouble() is false for a number sent in quotes, so these have to be plain JSON numbers.
    for (const char* k : {"commission", "guidereward", "dealprotect", "guideprotect"})
        EXPECT_TRUE(rule[k].isDouble()) << k;
    EXPECT_TRUE(d["averageprice"].isDouble());
    EXPECT_TRUE(d["housecategory"].toArray()[0].toObject()["housetypes"].toArray()[0].toObject()["tarea"].isDouble());

    // Each of the buildings asked for below lacks something else: a news item, room types,
    // coordinates, pictures, rules or counts. A change to the seed has to keep these gaps at these
    // ids.
    auto detail = [&](int sid) {
        return post("home/housedetail", {{"sid", std::to_string(sid)}}, session).json["data"].toObject();
    };
    EXPECT_TRUE(detail(33)["stnew"].isNull());
    EXPECT_TRUE(detail(34)["housecategory"].toArray().isEmpty());
    EXPECT_TRUE(detail(35)["coordinate"].isNull());
    EXPECT_TRUE(detail(36)["pictures"].toArray().isEmpty());
    EXPECT_FALSE(detail(37)["Activityrule"].isObject());
    // Both null and a missing field are accepted here, as neither gives an app anything to show.
    EXPECT_TRUE(detail(38)["intentioncustomer"].isNull() || detail(38)["intentioncustomer"].isUndefined());
    EXPECT_FALSE(detail(38)["brokernum"].isDouble());
}

TEST_F(DevServerTest, ExtraBuildingsAndFaultsOnPagesAndPictures)
{
    devserver::Options o;
    o.dbPath = ":memory:";
    o.extraBuildings = 1000;
    // Takes the place of the fixture's server, so post() and get() now reach this one. Sessions
    // belong to a server, so the login has to come afterwards.
    server = std::make_unique<DevServer>(o);
    ASSERT_GT(server->start(0), 0);
    const std::string session = login();
    // 39 seeded and 1000 extra buildings make 1039; page 104 starts after 1030 of them and holds
    // the last nine.
    Reply last = post("home/houselist", {{"listtype", "1"}, {"pageindex", "104"}, {"pagesize", "10"}, {"cid", ""},
                                         {"areaid", ""}, {"housetype", "0"}, {"iscollected", "0"}},
                      session);
    EXPECT_EQ(last.json["data"].toObject()["item"].toArray().size(), 9);  // 39 + 1000

    // The picture loads before the fault is set, so the error below can be put down to the fault.
    ASSERT_EQ(get("/upload/house/1_small.jpg")->status, 200);
    // The key is the beginning of a path, so one fault covers all the pictures under it.
    server->setFault("/upload/", makeFault([](Fault& f) { f.httpStatus = 500; }));
    EXPECT_EQ(get("/upload/house/1_small.jpg")->status, 500);
    EXPECT_EQ(get("/app/html/news.html?id=10&style=1")->status, 200);  // only paths under the key
    server->setFault("/app/html/news.html", makeFault([](Fault& f) { f.drop = true; }));
    EXPECT_FALSE(get("/app/html/news.html?id=10&style=1"));
    server->setFault("/upload/", Fault{});
    // An empty Fault removes the one on the pictures; the dropped news page keeps its own.
    EXPECT_EQ(get("/upload/house/1_small.jpg")->status, 200);
    // An API path's fault stays on its path.
    server->setFault("home/housedetail", makeFault([](Fault& f) { f.httpStatus = 500; }));
    EXPECT_EQ(get("/upload/house/1_small.jpg")->status, 200);
}
