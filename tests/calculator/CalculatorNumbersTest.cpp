/*
 * Pins the calculator's number handling without a window: reading the number at the head of a
 * text, writing figures with a fixed count of decimals, and looking up terms and rates by their
 * picker labels. The expected values are compared exactly, so a change in parsing, rounding or
 * label spelling fails here.
 */
#include "calculator/CalculatorNumbers.h"
#include "calculator/CalculatorOptions.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

using calculator::CalculatorOptions;
using calculator::fixed;
using calculator::leadingNumber;

namespace {

TEST(CalculatorNumbers, LeadingNumberRule)
{
    // Reading stops at the first character that cannot continue a plain decimal, so "1.2.3" gives
    // 1.2 and "1e5" gives 1. Leading spaces are skipped, but a space after the sign leaves no
    // number, hence 0.
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"6.55%", 6.55}, {"20", 20},    {".", 0},        {"", 0},         {"abc", 0},      {"  12.5x", 12.5},
        {"-3", -3},      {"+4.", 4},    {".25", 0.25},   {"1.2.3", 1.2},  {"1e5", 1},      {"inf", 0},
        {"nan", 0},      {"0x10", 0},   {"1,5", 1},      {"- 3", 0},      {"007", 7},      {"5年(60期)", 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(leadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;

    // 400 nines exceed the largest double, about 1.8e308, so the result is infinity and callers
    // must expect it.
    EXPECT_TRUE(std::isinf(leadingNumber(QString(400, u'9'))));
    EXPECT_LT(leadingNumber(QStringLiteral("-") + QString(400, u'9')), 0);
    EXPECT_EQ(leadingNumber(QStringLiteral("0.") + QString(400, u'0') + QStringLiteral("1")), 0.0);
}

TEST(CalculatorNumbers, FormatsWithAPointWhateverTheLocale)
{
    // The Qt application adopts the environment's locale; figures must not follow it.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // Null means the German locale is not installed; the checks then run under the locale already
    // set.
    const bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    EXPECT_EQ(fixed(1265.3, 2), QStringLiteral("1265.30"));
    EXPECT_EQ(fixed(0.125, 2), QStringLiteral("0.12"));  // exact half: to the even neighbour
    EXPECT_EQ(fixed(2.5, 0), QStringLiteral("2"));
    EXPECT_EQ(fixed(-0.5, 4), QStringLiteral("-0.5000"));
    EXPECT_EQ(fixed(1e20, 2), QStringLiteral("100000000000000000000.00"));
    if (switched)
        std::setlocale(LC_NUMERIC, previous.c_str());
}

TEST(CalculatorOptions, TablesAndLookups)
{
    const CalculatorOptions& o = CalculatorOptions::shared();
    ASSERT_EQ(o.array_2().size(), 30);
    ASSERT_EQ(o.array_6().size(), 30);
    for (int k = 1; k <= 30; ++k) {
        const QString label =
            QString::fromStdString(std::to_string(k) + "年(" + std::to_string(12 * k) + "期)");
        EXPECT_EQ(o.array_2().at(k - 1), label);
        EXPECT_EQ(o.array_6().at(k - 1), QString::fromStdString(std::to_string(k)));
        EXPECT_EQ(o.monthsOfTerm(label), 12 * k);
    }
    EXPECT_EQ(o.startTerm(), QStringLiteral("20年(240期)"));
    EXPECT_EQ(o.startRate(), QStringLiteral("基准利率(6.55%)"));
    EXPECT_EQ(o.array_4(), QStringList({QStringLiteral("首套房优惠(15%)利率"), QStringLiteral("基准利率(6.55%)"),
                                        QStringLiteral("第二套房上浮(10%)利率")}));
    // 6.55 × 0.85 is 5.5675, and the expected text is 5.56, not the rounded 5.57.
    EXPECT_EQ(o.rateTextOfLabel(QStringLiteral("首套房优惠(15%)利率")), QStringLiteral("5.56%"));
    EXPECT_EQ(o.annualRateOfLabel(QStringLiteral("首套房优惠(15%)利率")), 5.56);
    EXPECT_EQ(o.annualRateOfLabel(QStringLiteral("基准利率(6.55%)")), 6.55);
    EXPECT_EQ(o.rateTextOfLabel(QStringLiteral("第二套房上浮(10%)利率")), QStringLiteral("7.20%"));
    EXPECT_EQ(o.annualRateOfLabel(QStringLiteral("第二套房上浮(10%)利率")), 7.2);
    // A well-formed label outside the 30 terms finds nothing, so the months are not simply read
    // from its text.
    EXPECT_FALSE(o.monthsOfTerm(QStringLiteral("31年(372期)")));
    EXPECT_FALSE(o.annualRateOfLabel(QStringLiteral("6.55%")));
}

}  // namespace
