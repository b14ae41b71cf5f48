// The listing corpus read by the number reader itself, under a decimal point and a decimal comma,
// and beside the reader as it was before names stopped counting as units: every line the earlier
// reader read and this one refuses or reads otherwise is one of the changes listed here, each with
// its reason.
#include "ListingCorpus.h"
#include "PreviousNumberReader.h"

#include "platform/core/NumberReader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// Named rather than anonymous: the test files are compiled in batches.
namespace listingcorpustest {

using listingcorpus::Cause;
using listingcorpus::Expected;
using listingcorpus::Field;
using platform::NumberReader;
using platform::TypedNumber;

NumberReader::Unit unitOf(Field field)
{
    switch (field) {
    case Field::LoanAmount: return NumberReader::Unit::TenThousandYuan;
    case Field::UnitPrice: return NumberReader::Unit::YuanPerSquareMetre;
    case Field::Area: return NumberReader::Unit::SquareMetre;
    }
    return NumberReader::Unit::None;
}

// A reading in words, as a person would say it: the number, or why nothing was taken.
std::string said(const NumberReader::Reading& reading)
{
    if (reading.isNumber()) return "«" + reading.text.toStdString() + "» = " + reading.plain.toStdString();
    switch (reading.refusal) {
    case NumberReader::Refusal::None: return "nothing";
    case NumberReader::Refusal::Unclear: return "unclear";
    case NumberReader::Refusal::TwoNumbers: return "two numbers";
    case NumberReader::Refusal::Unit: return "another unit";
    case NumberReader::Refusal::Percent: return "a percent";
    case NumberReader::Refusal::NoDigits: return "no digits";
    case NumberReader::Refusal::InWords: return "one number in words";
    case NumberReader::Refusal::NotAMobile: return "no mobile's number";
    case NumberReader::Refusal::NotACard: return "no card's number";
    }
    return "";
}

std::string said(const Expected& expected)
{
    if (expected.cause == Cause::None) return "«" + expected.shown.toStdString() + "» = " + expected.plain.toStdString();
    return listingcorpus::causeName(expected.cause);
}

const char* decimalName(TypedNumber::Decimal decimal)
{
    return decimal == TypedNumber::Decimal::Comma ? "decimal comma" : "decimal point";
}

TEST(ListingCorpus, EveryLineReadsAsAPersonReadsItInEachFieldUnderEitherDesktop)
{
    const std::vector<listingcorpus::Line> lines = listingcorpus::corpus();
    for (const listingcorpus::Line& line : lines) {
        for (const Field field : listingcorpus::kFields) {
            for (const TypedNumber::Decimal decimal : {TypedNumber::Decimal::Point, TypedNumber::Decimal::Comma}) {
                const Expected& expected = (decimal == TypedNumber::Decimal::Comma ? line.comma : line.point)
                    [listingcorpus::indexOf(field)];
                const NumberReader::Reading reading =
                    NumberReader::read({NumberReader::Kind::Decimal, unitOf(field)}, line.text, decimal);
                EXPECT_TRUE(said(reading) == said(expected))
                    << listingcorpus::fieldName(field) << " under a " << decimalName(decimal) << " given «"
                    << line.text.toStdString() << "»: the reader read " << said(reading) << ", a person "
                    << said(expected);
            }
        }
    }
}

// Why the earlier reader's number is no longer taken.
const char* const kPerFlat = "a price per flat is a flat's whole price, not one per ㎡";
const char* const kPerMonth = "a rent per month is no price per ㎡";
const char* const kPerHead = "a price per head is no price per ㎡";
const char* const kPerDay = "a rent per day is no price per ㎡";
const char* const kPerAreaAndMonth = "a rent per ㎡ and month is no price per ㎡";
const char* const kRent = "a rent or a monthly payment is no price, amount or area";
const char* const kPerYear = "a figure per year is no loan amount";
const char* const kPerThing = "a price per one thing but a flat (a parking space) is no price per ㎡";
const char* const kRentOfAnyTime = "a rent, a payment or an income of any time is no price, amount or area";
const char* const kCurrencyBySign = "letters before a currency's sign name another currency than 人民币";
const char* const kCurrencyByCode = "a code of capitals on the number names another currency than 人民币";
const char* const kCurrencyByCoin = "a character before 币 names another currency than 人民币";

struct Change {
    const char* text;
    Field field;
    const char* reason;
};

// Each line of the corpus the earlier reader took a number from and this one does not, or takes
// another from; under both desktops alike. With "太平洋城" before them the earlier reader refused
// the prices too, taking its "平" for ㎡, but where ㎡ was the field's own (an area).
const Change kChanges[] = {
    {"1500000元/套", Field::UnitPrice, kPerFlat},
    {"租金3000元/月", Field::UnitPrice, kPerMonth},
    {"3000元/月", Field::UnitPrice, kPerMonth},
    {"25000元/人", Field::UnitPrice, kPerHead},
    {"日租 300元/天", Field::UnitPrice, kPerDay},
    {"80元/㎡/月", Field::UnitPrice, kPerAreaAndMonth},
    {"物业费 3.5元/㎡·月", Field::UnitPrice, kPerAreaAndMonth},
    {"月租：4500", Field::LoanAmount, kRent},
    {"月租：4500", Field::UnitPrice, kRent},
    {"月租：4500", Field::Area, kRent},
    {"太平洋城 月租：4500，可谈", Field::Area, kRent},
    {"月供 8000元", Field::UnitPrice, kRent},
    {"12万元/年", Field::LoanAmount, kPerYear},
    {"15000元/个", Field::UnitPrice, kPerThing},
    {"车位15000元/个", Field::UnitPrice, kPerThing},
    {"年租金36000元", Field::UnitPrice, kRentOfAnyTime},
    {"季租 9000元", Field::UnitPrice, kRentOfAnyTime},
    {"月收入 20000", Field::LoanAmount, kRentOfAnyTime},
    {"月收入 20000", Field::UnitPrice, kRentOfAnyTime},
    {"月收入 20000", Field::Area, kRentOfAnyTime},
    {"太平洋城 月收入 20000，可谈", Field::Area, kRentOfAnyTime},
    {"JP¥1500万", Field::LoanAmount, kCurrencyBySign},
    {"RM150万", Field::LoanAmount, kCurrencyByCode},
    {"泰币150万", Field::LoanAmount, kCurrencyByCoin},
};

TEST(ListingCorpus, WhatTheEarlierReaderTookAndThisOneDoesNotIsEachAJustifiedChange)
{
    using Previous = previousreader::NumberReader;
    const auto previousUnit = [](Field field) {
        switch (field) {
        case Field::LoanAmount: return Previous::Unit::TenThousandYuan;
        case Field::UnitPrice: return Previous::Unit::YuanPerSquareMetre;
        case Field::Area: return Previous::Unit::SquareMetre;
        }
        return Previous::Unit::None;
    };
    // Each change found, by line and field, with the desktops it was found under and both readings.
    std::map<std::pair<std::string, int>, std::string> found;
    for (const listingcorpus::Line& line : listingcorpus::corpus()) {
        for (const Field field : listingcorpus::kFields) {
            for (const TypedNumber::Decimal decimal : {TypedNumber::Decimal::Point, TypedNumber::Decimal::Comma}) {
                const Previous::Reading before =
                    Previous::read({Previous::Kind::Decimal, previousUnit(field)}, line.text, decimal);
                const NumberReader::Reading now =
                    NumberReader::read({NumberReader::Kind::Decimal, unitOf(field)}, line.text, decimal);
                if (!before.isNumber() || (now.isNumber() && now.plain == before.plain)) continue;
                std::string& entry = found[{line.text.toStdString(), int(field)}];
                entry += std::string(entry.empty() ? "" : "; ") + decimalName(decimal) + ": was " +
                         before.plain.toStdString() + ", now " + said(now);
            }
        }
    }
    std::map<std::pair<std::string, int>, const Change*> listed;
    for (const Change& change : kChanges) listed[{change.text, int(change.field)}] = &change;
    for (const auto& [key, readings] : found) {
        const auto it = listed.find(key);
        if (it == listed.end()) {
            ADD_FAILURE() << "«" << key.first << "» in " << listingcorpus::fieldName(Field(key.second))
                          << " reads otherwise than before, with no reason given: " << readings;
            continue;
        }
        // Under both desktops alike: a change of rule, not of a separator's reading.
        EXPECT_NE(readings.find("decimal point"), std::string::npos) << key.first << ": " << readings;
        EXPECT_NE(readings.find("decimal comma"), std::string::npos) << key.first << ": " << readings;
    }
    for (const auto& [key, change] : listed) {
        EXPECT_TRUE(found.count(key)) << "«" << key.first << "» in " << listingcorpus::fieldName(change->field)
                                      << " is listed as changed (" << change->reason
                                      << ") but reads as the earlier reader read it";
    }
}

}  // namespace listingcorpustest
