// The API client's own cost and one full "home/houselist" round trip against the in-process
// local operator server.
//
//   bench_api_roundtrip                      all benchmarks
//   bench_api_roundtrip --benchmark_filter=RoundTrip

#include "api/HttpClient.h"
#include "devserver/DevServer.h"
#include "platform/core/Config.h"
#include "support/SettingsStore.h"
#include "support/ValidateHelper.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QJsonObject>
#include <QTimer>

#include <memory>

namespace {

const char* const kKey = "qv-dev-7f3a91c2";

class QuitOnAnswer : public api::HttpClientDlegate {
public:
    QEventLoop* loop = nullptr;
    bool status = false;
    qsizetype items = 0;
    void getHomeHouselistWithStatus(bool s, const api::Answer& result) override
    {
        status = s && result.has_value();
        items = result ? result->value("data").toObject().value("item").toArray().size() : 0;
        if (loop)
            loop->quit();
    }
};

// One request, its answer parsed and delivered to the delegate: the latency a screen sees.
void BM_HouselistRoundTrip(benchmark::State& state)
{
    auto client = api::HttpClient::create();
    auto delegate = std::make_shared<QuitOnAnswer>();
    client->setDelegate(delegate);
    QEventLoop loop;
    delegate->loop = &loop;
    for (auto _ : state) {
        client->postHomeHouselistWithareaid("", "0", "0", "1", "10", "", "1");
        loop.exec();
        if (!delegate->status) {
            state.SkipWithError("request failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["rows"] = double(delegate->items);
}
BENCHMARK(BM_HouselistRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The same body posted to the same server by a bare network manager, the answer parsed: what Qt's
// HTTP stack and the server cost without the client.
void BM_HouselistRoundTrip_baseline(benchmark::State& state)
{
    const QStringList keys = {"listtype", "areaid", "housetype", "cid", "iscollected", "pageindex", "pagesize"};
    const QStringList values = {"1", "", "0", "", "0", "1", "10"};
    const auto fields = api::HttpClient::AssemblyRequestedDataWithKeyArray(keys, values, "home/houselist");
    if (!fields) {
        state.SkipWithError("no fields");
        return;
    }
    const QByteArray body = api::HttpClient::formBody(*fields);
    QNetworkRequest request(QUrl(platform::Config::current().apiBaseUrl() + "home/houselist"));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8"));
    QNetworkAccessManager manager;
    QEventLoop loop;
    qsizetype items = 0;
    bool ok = false;
    for (auto _ : state) {
        QNetworkReply* reply = manager.post(request, body);
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&] {
            const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
            items = answer.value("data").toObject().value("item").toArray().size();
            ok = reply->error() == QNetworkReply::NoError && answer.value("result").toInt() == 1;
            reply->deleteLater();
            loop.quit();
        });
        loop.exec();
        if (!ok) {
            state.SkipWithError("request failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["rows"] = double(items);
}
BENCHMARK(BM_HouselistRoundTrip_baseline)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Assembling the fields (reading the stored pair), encoding the body and building the HTTP
// request: the client's work before anything goes out.
void BM_BuildAndEncodeRequest(benchmark::State& state)
{
    auto client = api::HttpClient::create();
    const QStringList keys = {"listtype", "areaid", "housetype", "cid", "iscollected", "pageindex", "pagesize"};
    const QStringList values = {"1", "", "0", "", "0", "1", "10"};
    for (auto _ : state) {
        auto fields = api::HttpClient::AssemblyRequestedDataWithKeyArray(keys, values, "home/houselist");
        QByteArray body = api::HttpClient::formBody(*fields);
        QNetworkRequest request = client->networkRequest("home/houselist");
        benchmark::DoNotOptimize(body);
        benchmark::DoNotOptimize(request);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildAndEncodeRequest)->Unit(benchmark::kMicrosecond);

// Decoding and parsing a page of the feed as it comes off the wire.
void BM_ParseHouselistAnswer(benchmark::State& state)
{
    QByteArray body = R"({"result":1,"errcode":0,"message":"成功","data":{"item":[)";
    for (int i = 0; i < 10; ++i) {
        if (i)
            body += ',';
        body += R"({"sid":"12","houseid":"12","housename":"锦城华府","area":"高新区","price":12800,)"
                R"("pricenew":0.035,"imgurl":"/img/house/12.jpg","isnew":1,"iscollected":"0",)"
                R"("recommendnum":7,"expdate":1767196800,"expdatetime":"2026-12-31T00:00:00"})";
    }
    body += "]}}";
    for (auto _ : state) {
        api::Answer answer = api::HttpClient::parseAnswer(body);
        benchmark::DoNotOptimize(answer);
    }
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_ParseHouselistAnswer)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    devserver::Options options;
    options.dbPath = ":memory:";
    options.requestKey = kKey;
    devserver::DevServer server(options);
    if (server.start() <= 0)
        return 1;
    platform::Config::setCurrent(platform::Config(QJsonObject{
        {"apiBaseUrl", QString::fromStdString(server.baseUrl()) + "/app/v1/"}, {"requestKey", kKey}}));
    // The demo broker, signed in by the stored name and hash as after a login.
    support::SettingsStore::instance().write("lusername", "13800138000");
    support::SettingsStore::instance().write("lpassword", support::ValidateHelper::myThreedMD5("qorv2026"));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
