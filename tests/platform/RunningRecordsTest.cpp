// What a running app records about itself (the kits' calls, the URLs it opened, the analytics
// lines in memory and in analytics.log) stays bounded however long it runs.
#include "harness/AppFixture.h"
#include "platform/core/CallLog.h"
#include "platform/kits/Analytics.h"
#include "platform/kits/MapApps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using platform::Analytics;

namespace {

class RunningRecordsTest : public qorvtest::AppFixture {
protected:
    QString logPath() const { return QDir(dataDir()).filePath("analytics.log"); }
    QByteArray read(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

}  // namespace

// Weeks of use add far more entries than any record keeps: each keeps its newest ones, in order.
TEST_F(RunningRecordsTest, EachInMemoryRecordKeepsItsNewestEntriesInOrder)
{
    struct Record {
        const char* name;
        std::function<QString(int)> text;  // the entry of the i-th event, as the record shows it
        std::function<void(const QString&)> add;
        std::function<QStringList()> entries;
    };
    const QList<Record> records = {
        {"call log", [](int i) { return QStringLiteral("call %1").arg(i); },
         [](const QString& text) { platform::CallLog::record(text); }, [] { return platform::CallLog::calls(); }},
        {"opened URLs", [](int i) { return QStringLiteral("tel:138%1").arg(i, 8, 10, QChar(u'0')); },
         [this](const QString& text) { app().openURL(QUrl(text)); },
         [this] {
             QStringList out;
             for (const QUrl& url : app().urlOpener().requests()) out << url.toString();
             return out;
         }},
        {"analytics lines", [](int i) { return QStringLiteral("begin page %1").arg(i); },
         [](const QString& text) { Analytics::beginLogPageView(text.mid(6)); }, [] { return Analytics::events(); }},
        {"map-app requests", [](int i) { return QString::number(i); },
         [](const QString& text) { platform::SystemMaps::openMapsWithItems({}, {text, 0, false}); },
         [] {
             QStringList out;
             for (const auto& request : platform::SystemMaps::requests()) out << request.options.directionsMode;
             return out;
         }},
    };
    const int added = 5000;
    for (const Record& record : records) {
        SCOPED_TRACE(record.name);
        for (int i = 0; i < added; ++i) record.add(record.text(i));
        const QStringList entries = record.entries();
        EXPECT_GE(entries.size(), 100);
        EXPECT_LT(entries.size(), added);
        QStringList newest;
        for (int i = added - int(entries.size()); i < added; ++i) newest << record.text(i);
        EXPECT_EQ(entries, newest);
    }
    // Nothing above reached the analytics file's own limit: it has every line.
    EXPECT_EQ(read(logPath()).count('\n'), added);
}

// The analytics file starts anew before a line would take it past its limit, and keeps the full
// one as analytics.log.1, replacing the one kept before.
TEST_F(RunningRecordsTest, TheAnalyticsFileKeepsOneOlderFileAndStaysUnderItsLimit)
{
    QDir().mkpath(dataDir());
    for (const char* round : {"first", "second"}) {
        SCOPED_TRACE(round);
        // A log a few bytes short of its limit: the next line does not fit.
        const QByteArray full = QByteArray(Analytics::kLogLimitBytes - 20, 'x') + '\n' + round + '\n';
        {
            QFile f(logPath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(full);
        }
        Analytics::beginLogPageView(QStringLiteral("设置"));
        EXPECT_EQ(read(logPath() + ".1"), full);
        const QByteArray fresh = read(logPath());
        EXPECT_TRUE(fresh.endsWith(QStringLiteral(" begin 设置\n").toUtf8())) << fresh.left(80).toStdString();
        EXPECT_EQ(fresh.count('\n'), 1);
        Analytics::endLogPageView(QStringLiteral("设置"));
        EXPECT_EQ(read(logPath()).count('\n'), 2);
        EXPECT_LE(QFileInfo(logPath()).size(), Analytics::kLogLimitBytes);
    }
    EXPECT_FALSE(QFileInfo::exists(logPath() + ".2"));
}
