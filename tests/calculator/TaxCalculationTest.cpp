// Expected figures worked out separately (Python doubles, checked against 50-digit arithmetic).
#include "calculator/TaxCalculation.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

using calculator::CalculationOutcome;
using calculator::computeTax;

namespace {

struct TaxCase {
    const char* unitPrice;
    const char* area;
    std::vector<const char*> values;  // 房款总价, 印花税, 公证费, 契税, 委托办理产权手续费费, 房屋买卖手续费
};

// A failing case names its inputs rather than dumping the struct's bytes.
void PrintTo(const TaxCase& c, std::ostream* os) { *os << "price " << c.unitPrice << ", area " << c.area; }

// "Price10000_Area120_01": the inputs, with anything but letters and digits as '_'.
std::string caseName(const ::testing::TestParamInfo<TaxCase>& info)
{
    std::string n = std::string("Price") + info.param.unitPrice + "_Area" + info.param.area;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

class TaxTable : public ::testing::TestWithParam<TaxCase> {};

TEST_P(TaxTable, ShowsTotalTaxesAndFees)
{
    const TaxCase& c = GetParam();
    const CalculationOutcome out = computeTax(QString::fromUtf8(c.unitPrice), QString::fromUtf8(c.area));
    ASSERT_FALSE(out.isAlert());
    const QStringList titles{QStringLiteral("房款总价 "), QStringLiteral("印花税"),  QStringLiteral("公证费"),
                             QStringLiteral("契税"),      QStringLiteral("委托办理产权手续费费"),
                             QStringLiteral("房屋买卖手续费")};
    EXPECT_EQ(out.titles, titles);
    QStringList values;
    for (const char* v : c.values)
        values << QString::fromUtf8(v) + QStringLiteral(" 元");
    EXPECT_EQ(out.values, values);
}

INSTANTIATE_TEST_SUITE_P(
    Calculator, TaxTable,
    ::testing::Values(
        TaxCase{"10000", "100", {"1000000.00", "500.00", "3000.00", "30000.00", "3000.00", "500.00"}},
        TaxCase{"10000", "150", {"1500000.00", "750.00", "4500.00", "45000.00", "4500.00", "1500.00"}},
        // 120 m² exactly is still the small fee; just above it is not.
        TaxCase{"10000", "120", {"1200000.00", "600.00", "3600.00", "36000.00", "3600.00", "500.00"}},
        TaxCase{"10000", "120.01", {"1200100.00", "600.05", "3600.30", "36003.00", "3600.30", "1500.00"}},
        TaxCase{"8000", "5000", {"40000000.00", "20000.00", "120000.00", "1200000.00", "120000.00", "1500.00"}},
        TaxCase{"8000", "5000.01", {"40000080.00", "20000.04", "120000.24", "1200002.40", "120000.24", "5000.00"}},
        // The largest price the filter lets through; the exact product, not a rounded one.
        TaxCase{"99999", "9999.99",
                {"999989000.01", "499994.50", "2999967.00", "29999670.00", "2999967.00", "5000.00"}},
        TaxCase{"33333", "99.99", {"3332966.67", "1666.48", "9998.90", "99989.00", "9998.90", "500.00"}},
        // "." reads as 0.
        TaxCase{"12345", ".", {"0.00", "0.00", "0.00", "0.00", "0.00", "500.00"}},
        TaxCase{"0", "0", {"0.00", "0.00", "0.00", "0.00", "0.00", "500.00"}}),
    caseName);

// The price and the area are read by the desktop's separators; one that is unclear gives the
// unclear number's message rather than a total ten or a thousand times off.
TEST(TaxCalculation, PriceAndAreaAreReadByTheDesktopsSeparators)
{
    using Decimal = platform::TypedNumber::Decimal;
    EXPECT_EQ(computeTax("25,000", "1", Decimal::Point).values.value(0), QStringLiteral("25000.00 元"));
    EXPECT_EQ(computeTax("25,000", "1", Decimal::Comma).values.value(0), QStringLiteral("25.00 元"));
    EXPECT_EQ(computeTax("10000", "80,5", Decimal::Point).values.value(0), QStringLiteral("805000.00 元"));
    EXPECT_EQ(computeTax("10000", "1.200,5", Decimal::Comma).values.value(0), QStringLiteral("12005000.00 元"));
    const QString unclear = QStringLiteral("数字格式无法识别!");
    EXPECT_EQ(computeTax("1.234,5", "1", Decimal::Point).alert, unclear);
    EXPECT_EQ(computeTax("10000", "1.500", Decimal::Comma).alert, unclear);
    EXPECT_EQ(computeTax("10000", "1,234,5", Decimal::Point).alert, unclear);
}

TEST(TaxCalculation, EitherEmptyFieldGivesTheAlert)
{
    const QString alert = QStringLiteral("输入不能留空");
    EXPECT_EQ(computeTax("", "100").alert, alert);
    EXPECT_EQ(computeTax("10000", "").alert, alert);
    EXPECT_EQ(computeTax("", "").alert, alert);
    EXPECT_FALSE(computeTax("", "100").hasRows());
    // Text the filter would never let in and that gives no finite price is refused the same way.
    EXPECT_EQ(computeTax(QString(400, u'9'), "100").alert, alert);
}

}  // namespace
