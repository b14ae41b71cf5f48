// The devserver's fuzzing: which answers change, how, and that a seed repeats them.
#include "devserver/DevServer.h"
#include "devserver/Fuzz.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QImage>
#include <QImageReader>
#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <set>
#include <string>

using devserver::FuzzedAnswer;
using devserver::Fuzzer;
using devserver::FuzzOptions;

namespace {

const std::string kAnswer =
    R"({"result":1,"errcode":0,"message":"","data":{"list":[{"id":1,"name":"楼盘","price":12000.5,"tags":["a","b"]},)"
    R"({"id":2,"name":"二","price":null,"tags":[]}],"total":2,"open":true}})";

bool hasTextOfLength(const QJsonValue& v, qsizetype n)
{
    if (v.isString()) return v.toString().size() == n;
    if (v.isArray()) {
        for (const auto& c : v.toArray())
            if (hasTextOfLength(c, n)) return true;
    }
    if (v.isObject()) {
        for (const auto& c : v.toObject())
            if (hasTextOfLength(c, n)) return true;
    }
    return false;
}

}  // namespace

// The same seed gives the same answers to the same requests, whatever else; another seed differs;
// the nth request of a path does not simply repeat the first.
TEST(FuzzerTest, ASeedRepeatsItsAnswers)
{
    auto run = [](std::uint64_t seed) {
        Fuzzer f(FuzzOptions{seed, 0.5, 100});
        std::vector<std::string> out;
        for (int i = 0; i < 60; ++i) {
            const std::string path = i % 3 ? "home/houselist" : "user/info";
            const FuzzedAnswer a = f.api(path, kAnswer);
            out.push_back(std::to_string(a.status) + "|" + std::to_string(a.delayMs) + "|" + (a.drop ? "d" : "") + "|"
                          + a.body);
            const FuzzedAnswer w = f.web("/upload/house/" + std::to_string(i % 4) + ".jpg", "JPEGBYTES", "image/jpeg");
            out.push_back(std::to_string(w.status) + "|" + w.body + "|" + w.contentType);
        }
        return out;
    };
    const auto first = run(42);
    EXPECT_EQ(first, run(42));
    EXPECT_NE(first, run(43));
    const std::set<std::string> distinct(first.begin(), first.end());
    EXPECT_GT(distinct.size(), 20u);
}

// At rate 1 every answer changes, and over a few hundred answers every kind of change turns up,
// each doing what its name says.
TEST(FuzzerTest, EveryKindOfChangeTurnsUp)
{
    Fuzzer f(FuzzOptions{7, 1.0, 1234});
    std::set<std::string> kinds;
    bool sawLongText = false;
    for (int i = 0; i < 600; ++i) {
        const FuzzedAnswer a = f.api("p" + std::to_string(i % 5), kAnswer);
        ASSERT_FALSE(a.change.empty());
        // "kind changed, odd text": each name counts on its own.
        size_t start = 0;
        while (start <= a.change.size()) {
            size_t end = a.change.find(", ", start);
            if (end == std::string::npos) end = a.change.size();
            kinds.insert(a.change.substr(start, end - start));
            start = end + 2;
        }
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(a.body));
        EXPECT_EQ(a.status, a.change == "status 500" ? 500 : 200);
        if (a.change == "slow") {
            EXPECT_EQ(a.delayMs, 1234);
            EXPECT_EQ(a.body, kAnswer);
        }
        EXPECT_EQ(a.drop, a.change == "dropped");
        if (a.change == "JSON list") {
            EXPECT_TRUE(doc.isArray()) << a.body;
        }
        if (a.change == "cut body") {
            EXPECT_LT(a.body.size(), kAnswer.size());
            EXPECT_FALSE(doc.isObject());
        }
        if (a.change == "not JSON" || a.change == "scalar body") {
            EXPECT_FALSE(doc.isObject());
        }
        if (a.change.find("odd text") != std::string::npos && doc.isObject() && hasTextOfLength(doc.object(), 100000))
            sawLongText = true;
    }
    for (const char* kind : {"status 500", "not JSON", "JSON list", "cut body", "slow", "dropped", "scalar body",
                             "kind changed", "key missing", "list emptied", "odd text", "odd number", "result odd",
                             "errcode odd"})
        EXPECT_TRUE(kinds.count(kind)) << kind;
    EXPECT_TRUE(sawLongText);
    EXPECT_EQ(f.changes().size(), 600u);

    std::set<std::string> webKinds;
    for (int i = 0; i < 300; ++i) {
        const FuzzedAnswer w = f.web("/upload/" + std::to_string(i % 7) + ".png", "PNGBYTES", "image/png");
        webKinds.insert(w.change);
        if (w.change == "huge picture header") {
            // A header a reader takes for a real, enormous picture, and no picture behind it.
            QByteArray bytes = QByteArray::fromStdString(w.body);
            QBuffer buffer(&bytes);
            QImageReader reader(&buffer);
            EXPECT_EQ(reader.size(), QSize(40000, 40000));
            EXPECT_TRUE(QImage::fromData(bytes).isNull());
        }
    }
    for (const char* kind : {"status 500", "dropped", "slow", "cut body", "empty body", "random bytes", "JSON instead",
                             "long page", "odd page", "huge picture header"})
        EXPECT_TRUE(webKinds.count(kind)) << kind;
}

// The rate is the share of answers changed.
TEST(FuzzerTest, RateIsTheShareChanged)
{
    for (const double rate : {0.0, 0.1, 0.5}) {
        Fuzzer f(FuzzOptions{99, rate, 0});
        int changed = 0;
        for (int i = 0; i < 2000; ++i) changed += f.api("home/houselist", kAnswer).change.empty() ? 0 : 1;
        EXPECT_NEAR(changed / 2000.0, rate, 0.04) << rate;
    }
}

// On a running server: fuzzed answers leave through the API, pages and pictures alike, a path with
// a fault set keeps its fault, and switching the fuzzer off gives the rules' answers again.
TEST(FuzzerTest, ServerChangesAnswersUntilSwitchedOff)
{
    devserver::Options o;
    o.dbPath = ":memory:";
    o.fuzz = FuzzOptions{5, 1.0, 10};
    devserver::DevServer server(o);
    ASSERT_GT(server.start(0), 0);
    httplib::Client cli("127.0.0.1", server.port());
    cli.set_read_timeout(60, 0);
    const std::string form = "k=qv-dev-7f3a91c2&cityid=273";

    for (int i = 0; i < 5; ++i) cli.Post("/app/v1/home/citylist", form, "application/x-www-form-urlencoded");
    for (int i = 0; i < 5; ++i) cli.Get("/qorvagent/html/aboutus.html");
    const auto changes = server.fuzzChanges();
    ASSERT_EQ(changes.size(), 10u);
    EXPECT_EQ(changes.front().rfind("home/citylist: ", 0), 0u) << changes.front();
    EXPECT_EQ(changes.back().rfind("/qorvagent/html/aboutus.html: ", 0), 0u) << changes.back();

    devserver::Fault fault;
    fault.httpStatus = 503;
    server.setFault("home/citylist", fault);
    for (int i = 0; i < 5; ++i) {
        auto r = cli.Post("/app/v1/home/citylist", form, "application/x-www-form-urlencoded");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 503);
    }
    server.clearFaults();

    server.setFuzz(FuzzOptions{});
    auto r = cli.Post("/app/v1/home/citylist", form, "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
    const QJsonObject answer = QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object();
    EXPECT_EQ(answer["result"].toInt(), 1) << r->body;
    EXPECT_FALSE(answer["data"].toArray().isEmpty());
    EXPECT_TRUE(server.fuzzChanges().empty());
    EXPECT_EQ(server.activeRequests(), 0);
}
