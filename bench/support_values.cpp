// Reading and normalising a "home/houselist" page as the feed does for every page, against the
// JSON library reading the same fields of the same bytes.
#include "api/HttpClient.h"
#include "property/HouseListItem.h"
#include "support/Values.h"

#include <benchmark/benchmark.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

using support::Values;

namespace {

// A "home/houselist" answer with `rows` rows, values of mixed kinds as servers send them.
QString houselistAnswer(int rows)
{
    QJsonArray items;
    for (int i = 0; i < rows; ++i) {
        QJsonObject row;
        char number[16];
        std::snprintf(number, sizeof number, "%d", 1000 + i);
        // Odd and even rows differ in kind: row 0 has the sid "S1000" and row 1 the number 1001,
        // so a reader cannot rely on one type.
        row.insert("sid", i % 2 ? QJsonValue(1000 + i) : QJsonValue(QLatin1String("S") + QLatin1String(number)));
        row.insert("houseid", QJsonValue(5000 + i));
        row.insert("housename", QString::fromUtf8("锦江新城 ") + QLatin1String(number) + QString::fromUtf8(" 期"));
        row.insert("area", QString::fromUtf8("高新区"));
        // The kinds vary with periods of 2, 3 and 4, so the mix repeats every 12 rows. Row 0 has
        // the string "12500", row 1 the number 12501, row 3 the string again.
        row.insert("price", i % 3 ? QJsonValue(12500 + i) : QJsonValue("12500"));
        row.insert("pricenew", i % 2 ? QJsonValue(0.015) : QJsonValue("30000"));
        row.insert("imgurl", i % 2 ? QJsonValue("/upload/2015/08/house.jpg")
                                   : QJsonValue("http://img.example.com/upload/house.jpg"));
        row.insert("isnew", i % 2);
        row.insert("iscollected", i % 2 ? QJsonValue("1") : QJsonValue(0));
        // Every fourth row, starting with row 0, carries an explicit null: the key is present,
        // which is not the same as a missing field.
        row.insert("recommendnum", i % 4 ? QJsonValue(i * 3) : QJsonValue::Null);
        row.insert("expdate", 1735660800.0 + i);
        row.insert("expdatetime", "2025-01-01 00:00:00");
        items.append(row);
    }
    QJsonObject data{{"item", items}};
    QJsonObject answer{{"result", 1}, {"errcode", 0}, {"message", "ok"}, {"data", data}};
    return QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

// The feed's own path for a page: the client's answer parsing, then the records the lists keep.
void houselist(benchmark::State& state)
{
    const int rows = int(state.range(0));
    // Built once before the loop, so making the test data is not part of the measured time.
    const QByteArray body = houselistAnswer(rows).toUtf8();
    for (auto _ : state) {
        const api::Answer answer = api::HttpClient::parseAnswer(body);
        std::vector<property::HouseListItem> out;
        // The answer is tested before it is dereferenced. A failed parse or a refused answer
        // leaves the list empty, which the size check below then reports.
        if (answer && Values::intValue(answer->value("result")) == 1 &&
            Values::intValue(answer->value("errcode")) == 0)
            out = property::HouseListItem::listFrom(answer->value("data").toObject().value("item").toArray());
        // Without this check a parser that dropped rows would look faster instead of failing.
        if (out.size() != size_t(rows))
            state.SkipWithError("rows lost");
        benchmark::DoNotOptimize(out.data());
    }
    // Counting rows rather than pages lets the 10-row and 1000-row runs be compared by their cost
    // per row.
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["answer_bytes"] = double(body.size());
}
BENCHMARK(houselist)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

// What the JSON library alone costs for the same bytes and the same fields, each read as the
// kind it arrives in and nothing normalised.
struct RawRow {
    // Apart from houseid, these change kind from row to row, so they stay as JSON values;
    // converting them to one type would be the normalising that this baseline leaves out.
    QJsonValue sid, houseid, pricenew, price, recommendnum, iscollected;
    QString housename, area, imgurl, expdatetime;
    double isnew = 0, expdate = 0;
    // Qt's JSON objects are implicitly shared, so keeping the whole row costs a reference and not
    // a deep copy.
    QJsonObject raw;
};

void houselist_baseline(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const QByteArray body = houselistAnswer(rows).toUtf8();
    for (auto _ : state) {
        // Bytes that do not parse give an empty object; "result" then reads as 0 and no row is
        // made.
        const QJsonObject answer = QJsonDocument::fromJson(body).object();
        std::vector<RawRow> out;
        // toInt() gives 0 for a missing key, so an answer without "result" is turned down while
        // one without "errcode" passes.
        if (answer.value(QLatin1String("result")).toInt() == 1 && answer.value(QLatin1String("errcode")).toInt() == 0) {
            const QJsonArray items = answer.value(QLatin1String("data")).toObject().value(QLatin1String("item")).toArray();
            // Sized up front, so the vector does not reallocate and move its rows while it grows.
            out.reserve(size_t(items.size()));
            for (const QJsonValue& v : items) {
                const QJsonObject r = v.toObject();
                RawRow row;
                row.sid = r.value(QLatin1String("sid"));
                row.houseid = r.value(QLatin1String("houseid"));
                row.housename = r.value(QLatin1String("housename")).toString();
                row.area = r.value(QLatin1String("area")).toString();
                row.price = r.value(QLatin1String("price"));
                row.pricenew = r.value(QLatin1String("pricenew"));
                row.imgurl = r.value(QLatin1String("imgurl")).toString();
                row.isnew = r.value(QLatin1String("isnew")).toDouble();
                row.iscollected = r.value(QLatin1String("iscollected"));
                row.recommendnum = r.value(QLatin1String("recommendnum"));
                row.expdate = r.value(QLatin1String("expdate")).toDouble();
                row.expdatetime = r.value(QLatin1String("expdatetime")).toString();
                row.raw = r;
                out.push_back(std::move(row));
            }
        }
        // The same check as in houselist(), so both sides are known to have produced every row.
        if (out.size() != size_t(rows))
            state.SkipWithError("rows lost");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
// The arguments and the unit must match those of houselist(), or the two results cannot be set
// side by side.
BENCHMARK(houselist_baseline)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

void describeNumbers(benchmark::State& state)
{
    // One value of each kind: a whole number, a fraction, text that is not a number, and null.
    // They are built outside the loop, so only describe() is timed.
    const QJsonValue values[] = {QJsonValue(12500), QJsonValue(0.015), QJsonValue("abc"),
                                 QJsonValue(QJsonValue::Null)};
    for (auto _ : state) {
        for (const QJsonValue& v : values)
            benchmark::DoNotOptimize(Values::describe(v));
    }
    // The 4 is the length of the values array and has to change with it.
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(describeNumbers);

}  // namespace

// This main() creates no Qt application object, so what is benchmarked here must work without one.
BENCHMARK_MAIN();
