// Reading and normalising a typical list answer, as the list screens do for every page.
#include "support/DataTypeManipulation.h"
#include "support/QVImageUtil.h"
#include "support/ValidateHelper.h"
#include "support/Values.h"

#include <benchmark/benchmark.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

using support::DataTypeManipulation;
using support::QVImageUtil;
using support::ValidateHelper;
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
        row.insert("sid", i % 2 ? QJsonValue(1000 + i) : QJsonValue(QLatin1String("S") + QLatin1String(number)));
        row.insert("houseid", QJsonValue(5000 + i));
        row.insert("housename", QString::fromUtf8("锦江新城 ") + QLatin1String(number) + QString::fromUtf8(" 期"));
        row.insert("area", QString::fromUtf8("高新区"));
        row.insert("price", i % 3 ? QJsonValue(12500 + i) : QJsonValue("12500"));
        row.insert("pricenew", i % 2 ? QJsonValue(0.015) : QJsonValue("30000"));
        row.insert("imgurl", i % 2 ? QJsonValue("/upload/2015/08/house.jpg")
                                   : QJsonValue("http://img.example.com/upload/house.jpg"));
        row.insert("isnew", i % 2);
        row.insert("iscollected", i % 2 ? QJsonValue("1") : QJsonValue(0));
        row.insert("recommendnum", i % 4 ? QJsonValue(i * 3) : QJsonValue::Null);
        row.insert("expdate", 1735660800.0 + i);
        row.insert("expdatetime", "2025-01-01 00:00:00");
        items.append(row);
    }
    QJsonObject data{{"item", items}};
    QJsonObject answer{{"result", 1}, {"errcode", 0}, {"message", "ok"}, {"data", data}};
    return QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

struct Row {
    QString sid, houseid, name, area, price, commission, image, recommend;
    qint64 isNew;
    bool collected;
};

void readAnswer(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const QString text = houselistAnswer(rows);
    for (auto _ : state) {
        const QJsonValue answer = DataTypeManipulation::jsonStringToDictionary(text);
        const QJsonObject object = answer.toObject();
        std::vector<Row> out;
        if (Values::intValue(object.value("result")) == 1 &&
            Values::intValue(object.value("errcode")) == 0) {
            const QJsonArray items = object.value("data").toObject().value("item").toArray();
            out.reserve(size_t(items.size()));
            for (const QJsonValue& v : items) {
                const QJsonObject r = v.toObject();
                Row row;
                row.sid = ValidateHelper::judgeisNSStringNull(r.value("sid"), 1);
                row.houseid = ValidateHelper::judgeisNSStringNull(r.value("houseid"), 1);
                row.name = ValidateHelper::judgeisNSStringNull(r.value("housename"), 1);
                row.area = ValidateHelper::judgeisNSStringNull(r.value("area"), 1);
                row.price = ValidateHelper::judgeisNSStringNull(r.value("price"), 1);
                row.commission = ValidateHelper::judgeisNSStringNull(r.value("pricenew"), 2);
                const QString image = ValidateHelper::judgeisNSStringNull(r.value("imgurl"), 1);
                row.image = QVImageUtil::getActImageUrl(image, 6);
                row.recommend = ValidateHelper::judgeisNSStringNull(r.value("recommendnum"), 1);
                row.isNew = Values::intValue(r.value("isnew"));
                row.collected = Values::intValue(r.value("iscollected")) == 1;
                out.push_back(std::move(row));
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["answer_bytes"] = double(text.toUtf8().size());
}
BENCHMARK(readAnswer)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

void describeNumbers(benchmark::State& state)
{
    const QJsonValue values[] = {QJsonValue(12500), QJsonValue(0.015), QJsonValue("abc"),
                                 QJsonValue(QJsonValue::Null)};
    for (auto _ : state) {
        for (const QJsonValue& v : values)
            benchmark::DoNotOptimize(Values::describe(v));
    }
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(describeNumbers);

}  // namespace

BENCHMARK_MAIN();
