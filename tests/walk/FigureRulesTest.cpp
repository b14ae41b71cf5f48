// The fault table's rules on figures, on texts laid out as a screen would show them: a figure a
// failed request changed is true only where the server's answer holds its number among its figures,
// and a failed screen may not show a nought where the screen loaded from zeros does, however the
// nought is written.
#include "rules/ScreenRules.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

using qorvtest::rules::figuresAsIfZero;
using qorvtest::rules::figuresChangedByFailure;
using qorvtest::rules::PlacedTexts;

QJsonObject answer(const char* json) { return QJsonDocument::fromJson(json).object(); }

TEST(FigureRules, AChangedFigureIsTrueOnlyWhereTheAnswersFiguresHoldItsNumber)
{
    const PlacedTexts before{{"20,60 280x30", "1234.50"}, {"20,100 280x30", "佣金 88元"}};
    const char* wallet = R"({"result":1,"errcode":0,"message":"","data":{"balance":1234.5,"gross":2000}})";
    struct Case {
        const char* label;
        const char* now;     // the first figure after the failure
        const char* server;  // what the server answers now ("" none)
        bool miss;
    };
    for (const Case& c : {
             // Every answer's errcode is 0, and its result 1: neither is a figure of the answer.
             Case{"zeroed, the answer's errcode 0", "0.00", wallet, true},
             Case{"zeroed as 0", "0", wallet, true},
             Case{"1, the answer's result", "1", wallet, true},
             Case{"zeroed, no answer", "0.00", "", true},
             Case{"another figure", "99.00", wallet, true},
             // What the answer's figures hold, however written.
             Case{"the gross", "2000.00", wallet, false},
             Case{"a balance emptied, as a number", "0.00", R"({"result":1,"errcode":0,"data":{"balance":0}})", false},
             Case{"a balance emptied, as a text", "0", R"({"result":1,"errcode":0,"data":{"balance":"0.00"}})", false},
             Case{"deep in a list", "12.5", R"({"result":1,"errcode":0,"data":[{"money":"12.50"}]})", false},
             Case{"not known", "--", "", false},
             Case{"unchanged", "1234.50", "", false},
         }) {
        SCOPED_TRACE(c.label);
        PlacedTexts after = before;
        after["20,60 280x30"] = QString::fromUtf8(c.now);
        const QStringList misses = figuresChangedByFailure(before, after, *c.server ? answer(c.server) : QJsonObject());
        ASSERT_EQ(misses.size(), c.miss ? 1 : 0) << misses.join('\n').toStdString();
        if (c.miss) {
            EXPECT_EQ(misses.front(), QStringLiteral("at 20,60 280x30: was \"1234.50\", now \"%1\"").arg(c.now));
        }
    }
}

TEST(FigureRules, AFailedScreenMayNotShowANoughtWhereTheZeroedOneDoesHoweverWritten)
{
    struct Case {
        const char* failed;
        const char* zeroed;
        bool miss;
    };
    for (const Case& c : {
             Case{"0.00", "0.00", true},
             Case{"0", "0.00", true},
             Case{"0.0", "0", true},
             Case{"佣金 0元", "佣金 0.00元", true},
             Case{"楼盘 个", "楼盘 0个", true},
             Case{"--", "0.00", false},
             Case{"佣金 --元", "佣金 0.00元", false},
             Case{"12.50", "0.00", false},
             Case{"10", "0", false},
             Case{"共 0 页", "佣金 0元", false},
         }) {
        SCOPED_TRACE(std::string(c.failed) + " / " + c.zeroed);
        const PlacedTexts failed{{"0,0 100x20", QString::fromUtf8(c.failed)}};
        const PlacedTexts zeroed{{"0,0 100x20", QString::fromUtf8(c.zeroed)}};
        const QStringList misses = figuresAsIfZero(failed, zeroed);
        ASSERT_EQ(misses.size(), c.miss ? 1 : 0) << misses.join('\n').toStdString();
        if (c.miss) {
            EXPECT_EQ(misses.front(), QStringLiteral("at 0,0 100x20: failed shows \"%1\", an answer of zeros shows \"%2\"")
                                          .arg(QString::fromUtf8(c.failed), QString::fromUtf8(c.zeroed)));
        }
    }
}

}  // namespace
