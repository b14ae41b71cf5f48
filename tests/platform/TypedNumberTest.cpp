// How a typed number's points and commas read under a desktop that writes decimals with a point
// and under one that writes them with a comma, and which unfinished texts more typing can still
// make a number.
#include "platform/core/TypedNumber.h"

#include <gtest/gtest.h>

#include <string>

using platform::TypedNumber;
using State = TypedNumber::State;
using Decimal = TypedNumber::Decimal;

namespace {

struct Reading {
    State state;
    const char* plain;  // the number when state is Number
};

struct Case {
    const char* text;
    Reading point;  // under a decimal point
    Reading comma;  // under a decimal comma
};

constexpr Reading number(const char* plain) { return {State::Number, plain}; }
constexpr Reading kUnfinished{State::Unfinished, ""};
constexpr Reading kUnclear{State::Unclear, ""};

const Case kCases[] = {
    {"", number(""), number("")},
    {"1500", number("1500"), number("1500")},
    // A comma before three digits groups under a decimal point; under a decimal comma it is the point.
    {"1,500", number("1500"), number("1.500")},
    {"1,234,567", number("1234567"), kUnclear},
    {"1,234.50", number("1234.50"), kUnclear},
    {"1.234,5", kUnclear, number("1234.5")},
    {"1.234.567,89", kUnclear, number("1234567.89")},
    // One or two digits after a lone comma: the point under either locale.
    {"12,5", number("12.5"), number("12.5")},
    {"12,50", number("12.50"), number("12.50")},
    {"3,25", number("3.25"), number("3.25")},
    {"0,5", number("0.5"), number("0.5")},
    {"12345,67", number("12345.67"), number("12345.67")},
    // Exactly three: a group under a decimal point where the digits before can head one, the
    // point where nothing or a 0 comes before; digits that cannot head a group leave no reading.
    // Under a decimal comma, the point.
    {"0,500", number("0.500"), number("0.500")},
    {",500", number(".500"), number(".500")},
    {"1234,567", kUnclear, number("1234.567")},
    // Four or more could group by 万, as Chinese writers group ("1,5000" is 15000 to them), or
    // follow the point: unclear under either locale, unless only the point can be meant.
    {"1,5000", kUnclear, kUnclear},
    {"15,0000", kUnclear, kUnclear},
    {"1234,5678", kUnclear, kUnclear},
    {"0,5000", number("0.5000"), number("0.5000")},
    {",5000", number(".5000"), number(".5000")},
    // A comma among other separators keeps the rules of groups.
    {"1.234,5678", kUnclear, number("1234.5678")},
    // The locale's own point is the point; under a decimal comma a point that could group could
    // as well be the point, and only a comma after it decides.
    {"1.5", number("1.5"), number("1.5")},
    {"1.500", number("1.500"), kUnfinished},
    {"0.500", number("0.500"), number("0.500")},
    {"1234.567", number("1234.567"), number("1234.567")},
    // Two or more point groups and no comma group thousands under a decimal comma: no other
    // reading, as "1,000,000" has none under a decimal point.
    {"1.500.000", kUnclear, number("1500000")},
    {"1,000,000", number("1000000"), kUnclear},
    {"1.500.", kUnclear, kUnfinished},
    {"1.500.00", kUnclear, kUnfinished},
    {"1.50.000", kUnclear, kUnclear},
    {"1234.500.000", kUnclear, kUnclear},
    // A trailing separator is the point: more may follow.
    {"12,", number("12."), number("12.")},
    {"12.", number("12."), number("12.")},
    // Two points, a group after the point, one sign both grouping and the point: unclear, unless
    // more digits can still make the last comma a group.
    {"1.2.3", kUnclear, kUnclear},
    {"1,2,3", kUnclear, kUnclear},
    {"1.5,000", kUnclear, kUnclear},
    {"12,34,567", kUnclear, kUnclear},
    {"1,234,5", kUnfinished, kUnclear},
    {"1,234,", kUnfinished, kUnclear},
    {"1.234.5", kUnclear, kUnfinished},
    {"1,2.5", kUnclear, kUnclear},
    {"1-5", kUnclear, kUnclear},
    {"１２", kUnclear, kUnclear},
};

TEST(TypedNumber, PointsAndCommasReadAsTheDesktopsLocaleWritesThem)
{
    for (const Case& c : kCases) {
        for (const Decimal decimal : {Decimal::Point, Decimal::Comma}) {
            const Reading& expected = decimal == Decimal::Point ? c.point : c.comma;
            SCOPED_TRACE(std::string(c.text) + (decimal == Decimal::Point ? " under a decimal point" : " under a decimal comma"));
            const TypedNumber read = TypedNumber::read(QString::fromUtf8(c.text), decimal);
            EXPECT_EQ(read.state(), expected.state);
            EXPECT_EQ(read.plain(), QString::fromLatin1(expected.plain));
        }
    }
}

TEST(TypedNumber, MoreTypingIsJudgedByTheNumberItWouldMake)
{
    const auto wholeUpToFive = [](const QString& plain) { return !plain.contains(u'.') && plain.size() <= 5; };
    // "25," may still become 25,000 under a decimal point; under a decimal comma it has a fraction.
    EXPECT_TRUE(TypedNumber::mayBecome(u"25,", Decimal::Point, wholeUpToFive));
    EXPECT_FALSE(TypedNumber::mayBecome(u"25,", Decimal::Comma, wholeUpToFive));
    // Only digits and a comma follow: a group that makes it six digits cannot shrink again.
    EXPECT_FALSE(TypedNumber::mayBecome(u"123,4", Decimal::Point, wholeUpToFive));
    EXPECT_TRUE(TypedNumber::mayBecome(u"1.234.5", Decimal::Comma));
    EXPECT_FALSE(TypedNumber::mayBecome(u"1.5,", Decimal::Point));
}

}  // namespace
