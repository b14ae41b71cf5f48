/*
 * Runs one table of edits to the unit price and area fields through the tax input filter and
 * checks the verdict and message for each. A row gives the text before the edit, the range
 * replaced and the replacement, and the test body puts it to the filter twice: as a range edit and
 * as a pair of old and new texts. Both entry points must agree, so a rule changed for one has to
 * hold for the other. Each row also carries a decimal separator, since the same comma can be a
 * thousands mark or the decimal point.
 */
#include "calculator/TaxInputFilter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using calculator::FilterDecision;
using calculator::TaxInputFilter;
using Field = calculator::TaxInputFilter::Field;
using Decimal = calculator::TaxInputFilter::Decimal;

namespace {

// The messages are compared in full, so a change of wording in the filter has to be made here too.
const char* kUnitLength = "请输入正确的单价(5位数以下)!";
const char* kDigits = "请输入数字!";
const char* kAreaLength = "请输入正确的面积(4位数以下)!";
const char* kDecimals = "小数位数不能超过2位!";

// One edit and its expected verdict. The replacement takes the place of length characters from
// start: "12345" with 4, 1 and "6" becomes "12346", while length 0 inserts, so "12.5" with 0, 0
// and "3" becomes "312.5".
struct FilterCase {
    // Becomes part of the gtest test name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    std::string name;
    Field field;
    const char* oldText;
    int start;
    int length;
    const char* replacement;
    bool allowed;
    // Independent of allowed: a second decimal point is refused with no message at all.
    const char* message;  // nullptr: none
    // Kept last with a default so that rows for a decimal point can leave it out.
    TaxInputFilter::Decimal decimal = TaxInputFilter::Decimal::Point;  // the desktop's decimal separator
};

// A failing case is named, not dumped as the struct's bytes.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class TaxFilterTable : public ::testing::TestWithParam<FilterCase> {};

TEST_P(TaxFilterTable, JudgesTheResultingText)
{
    const FilterCase& c = GetParam();
    // Decoded before the range is applied, because start and length count QString units, not UTF-8
    // bytes; the full-width digit is three bytes but one unit.
    const QString oldText = QString::fromUtf8(c.oldText);
    const QString replacement = QString::fromUtf8(c.replacement);
    const FilterDecision byRange =
        TaxInputFilter::judgeReplacement(c.field, oldText, c.start, c.length, replacement, c.decimal);
    EXPECT_EQ(byRange.allowed, c.allowed);
    // A null QString equals an empty one, so a row without a message accepts either.
    EXPECT_EQ(byRange.message, c.message ? QString::fromUtf8(c.message) : QString());

    // The same change seen as old and new text, the way a line edit reports it.
    QString newText = oldText;
    // Works on a copy, as judge still needs the old text. A start equal to the text's length
    // appends.
    newText.replace(c.start, c.length, replacement);
    const FilterDecision byText = TaxInputFilter::judge(c.field, oldText, newText, c.decimal);
    EXPECT_EQ(byText.allowed, c.allowed);
    EXPECT_EQ(byText.message, byRange.message);
}

// The rows also fix which message wins: a point after "12345" gets the length message, after "123"
// the digits one. Grouping commas don't count as digits, so "25,000" passes as five, yet "123," is
// refused since a full group would make six. With a decimal comma "1,234" has three decimals and
// is refused.
INSTANTIATE_TEST_SUITE_P(
    Calculator, TaxFilterTable,
    ::testing::Values(
        // Unit price: at most five digits.
        FilterCase{"PriceDigit", Field::UnitPrice, "1234", 4, 0, "5", true, nullptr},
        FilterCase{"PriceSixthDigit", Field::UnitPrice, "12345", 5, 0, "6", false, kUnitLength},
        FilterCase{"PricePointAtFive", Field::UnitPrice, "12345", 5, 0, ".", false, kUnitLength},
        FilterCase{"PricePoint", Field::UnitPrice, "123", 3, 0, ".", false, kDigits},
        FilterCase{"PriceLetter", Field::UnitPrice, "", 0, 0, "a", false, kDigits},
        FilterCase{"PriceDelete", Field::UnitPrice, "12345", 4, 1, "", true, nullptr},
        FilterCase{"PriceReturnKey", Field::UnitPrice, "12345", 5, 0, "\n", true, nullptr},
        // A digit typed over a selected digit keeps five: allowed.
        FilterCase{"PriceReplaceSelection", Field::UnitPrice, "12345", 4, 1, "6", true, nullptr},
        // Pasting is held to the same limits as typing.
        FilterCase{"PricePasteSix", Field::UnitPrice, "", 0, 0, "123456", false, kUnitLength},
        FilterCase{"PricePasteFive", Field::UnitPrice, "", 0, 0, "12345", true, nullptr},
        FilterCase{"PricePasteTooLongOnTop", Field::UnitPrice, "1234", 4, 0, "56", false, kUnitLength},
        FilterCase{"PricePasteNonDigits", Field::UnitPrice, "1", 1, 0, "2a", false, kDigits},
        // Area: four digits before the point, two after.
        FilterCase{"AreaFifthDigit", Field::Area, "1234", 4, 0, "5", false, kAreaLength},
        FilterCase{"AreaPointAfterFour", Field::Area, "1234", 4, 0, ".", true, nullptr},
        FilterCase{"AreaFirstDecimal", Field::Area, "1234.", 5, 0, "5", true, nullptr},
        FilterCase{"AreaSecondDecimal", Field::Area, "1234.5", 6, 0, "6", true, nullptr},
        FilterCase{"AreaThirdDecimal", Field::Area, "1234.56", 7, 0, "7", false, kDecimals},
        FilterCase{"AreaSecondPoint", Field::Area, "12.5", 4, 0, ".", false, nullptr},
        FilterCase{"AreaDigitBeforePoint", Field::Area, "12.5", 0, 0, "3", true, nullptr},
        FilterCase{"AreaFifthDigitBeforePoint", Field::Area, "1234.5", 0, 0, "9", false, kAreaLength},
        FilterCase{"AreaLetter", Field::Area, "12", 2, 0, "x", false, kDigits},
        FilterCase{"AreaFullWidthDigit", Field::Area, "12", 2, 0, "３", false, kDigits},
        FilterCase{"AreaDelete", Field::Area, "1234.56", 4, 1, "", true, nullptr},
        FilterCase{"AreaPastePoint", Field::Area, "", 0, 0, ".5", true, nullptr},
        FilterCase{"AreaPasteThreeDecimals", Field::Area, "", 0, 0, "1.234", false, kDecimals},
        FilterCase{"AreaPasteTwoPoints", Field::Area, "3", 1, 0, ".4.5", false, nullptr},
        FilterCase{"AreaPasteLong", Field::Area, "", 0, 0, "123456", false, kAreaLength},
        // The number is judged, its thousands groups read by the desktop's separators. A comma
        // typed on the way to a group is allowed; under a decimal comma it is the point.
        FilterCase{"PricePasteGroupedFive", Field::UnitPrice, "", 0, 0, "25,000", true, nullptr},
        FilterCase{"PriceCommaBeforeItsGroup", Field::UnitPrice, "25", 2, 0, ",", true, nullptr},
        FilterCase{"PriceDecimalComma", Field::UnitPrice, "25", 2, 0, ",", false, kDigits, Decimal::Comma},
        FilterCase{"PriceGroupedSix", Field::UnitPrice, "123,45", 6, 0, "6", false, kUnitLength},
        FilterCase{"PriceGroupToSix", Field::UnitPrice, "123", 3, 0, ",", false, kDigits},
        FilterCase{"AreaGroupedThousands", Field::Area, "", 0, 0, "1,234.5", true, nullptr},
        FilterCase{"AreaGroupedTooLong", Field::Area, "12,34", 5, 0, "5", false, kAreaLength},
        FilterCase{"AreaDecimalComma", Field::Area, "80", 2, 0, ",55", true, nullptr, Decimal::Comma},
        FilterCase{"AreaDecimalCommaThreeDecimals", Field::Area, "1,23", 4, 0, "4", false, kDecimals,
                   Decimal::Comma}),
    [](const auto& info) { return info.param.name; });

}  // namespace
