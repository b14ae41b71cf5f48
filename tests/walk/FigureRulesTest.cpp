// The fault table's rules on figures, on texts laid out as a screen would show them: a figure a
// failed request changed is true only where the field of the server's answers that held it now
// holds its number, and a failed screen may not show a nought where the screen loaded from zeros
// does, however the nought is written.
#include "rules/ScreenRules.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

using qorvtest::rules::figuresAsIfZero;
using qorvtest::rules::fieldFigures;
using qorvtest::rules::FieldFigures;
using qorvtest::rules::figuresChangedByFailure;
using qorvtest::rules::PlacedTexts;

QJsonObject answer(const char* json) { return QJsonDocument::fromJson(json).object(); }

TEST(FigureRules, AChangedFigureIsTrueOnlyWhereTheFieldThatHeldItNowHoldsItsNumber)
{
    // A wallet as the server answered it before a withdrawal went through, and after.
    const PlacedTexts before{{"20,60 280x30", "1234.50"}, {"20,100 280x30", "佣金 88元"}};
    const FieldFigures was = fieldFigures("wealth/getwallet", answer(R"({"result":1,"errcode":0,"message":"","data":{"balance":"1234.50","gross":2000,"frozen":0,"count":3}})"));
    const FieldFigures paid = fieldFigures("wealth/getwallet", answer(R"({"result":1,"errcode":0,"data":{"balance":1134.5,"gross":2000,"frozen":0,"count":3}})"));
    const FieldFigures emptied = fieldFigures("wealth/getwallet", answer(R"({"result":1,"errcode":0,"data":{"balance":"0.00","gross":2000}})"));
    const FieldFigures listed = fieldFigures("wealth/getincomelist", answer(R"({"result":1,"errcode":0,"data":[{"money":"1234.50"},{"money":"7"}]})"));
    const FieldFigures relisted = fieldFigures("wealth/getincomelist", answer(R"({"result":1,"errcode":0,"data":[{"money":"12.5"},{"money":"7"}]})"));
    struct Case {
        const char* label;
        const char* now;  // the first figure after the failure
        const FieldFigures* heldBefore;
        const FieldFigures* heldNow;
        bool miss;
    };
    const FieldFigures none;
    for (const Case& c : {
             // Noughts the answer holds in other fields (a frozen sum, errcode, result) are not the balance's.
             Case{"zeroed, another field holds 0", "0.00", &was, &paid, true},
             Case{"zeroed as 0", "0", &was, &was, true},
             Case{"1, the answer's result", "1", &was, &was, true},
             Case{"3, another field's count", "3", &was, &was, true},
             Case{"the gross shown where the balance stood", "2000.00", &was, &paid, true},
             Case{"zeroed, no model", "0.00", &none, &none, true},
             Case{"another figure", "99.00", &was, &paid, true},
             // The field that held the old figure now holds the new one, however written.
             Case{"the balance after a withdrawal", "1134.50", &was, &paid, false},
             Case{"a balance emptied, as a text", "0", &was, &emptied, false},
             Case{"a row of a list", "12.5", &listed, &relisted, false},
             Case{"not known", "--", &none, &none, false},
             Case{"unchanged", "1234.50", &none, &none, false},
         }) {
        SCOPED_TRACE(c.label);
        PlacedTexts after = before;
        after["20,60 280x30"] = QString::fromUtf8(c.now);
        const QStringList misses = figuresChangedByFailure(before, after, *c.heldBefore, *c.heldNow);
        ASSERT_EQ(misses.size(), c.miss ? 1 : 0) << misses.join('\n').toStdString();
        if (c.miss) {
            EXPECT_EQ(misses.front(), QStringLiteral("at 20,60 280x30: was \"1234.50\", now \"%1\"").arg(QString::fromUtf8(c.now)));
        }
    }
}

TEST(FigureRules, AnAnswersFiguresAreItsDatasByField)
{
    const FieldFigures f = fieldFigures("p", answer(R"({"result":1,"errcode":0,"data":{"a":"12.50","b":[{"c":3}],"d":"名字","e":null}})"));
    EXPECT_EQ(f.value("p|/data/a"), QList<double>{12.5});
    EXPECT_EQ(f.value("p|/data/b/0/c"), QList<double>{3});
    EXPECT_EQ(f.size(), 2) << QStringList(f.keys()).join(' ').toStdString();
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
