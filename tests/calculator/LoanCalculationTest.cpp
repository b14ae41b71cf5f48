// Expected figures were worked out separately (Python doubles, checked against 50-digit arithmetic
// so that none lies on a rounding edge), not with this code.
#include "calculator/CalculatorOptions.h"
#include "calculator/LoanCalculation.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <ostream>
#include <string>
#include <vector>

using calculator::CalculationOutcome;
using calculator::CalculatorOptions;
using calculator::computeLoan;
using calculator::LoanInputs;

namespace {

// The tests compare this text and the other labels here exactly, in the inputs and in the expected
// rows, so a changed character in one of them fails cases.
const QString kInstalments = QStringLiteral("等额本息");
const QString kPrincipal = QStringLiteral("等额本金");
const QString kBaseRate = QStringLiteral("基准利率(6.55%)");
// The rows show 5.56% for this rate, and the figures are worked out with exactly that: 100 万元 over
// 12 months has a first payment of 83333.33 + 1000000 × 5.56% / 12 = 87966.67. The 10% surcharge
// likewise counts as 7.20%.
const QString kFirstHome = QStringLiteral("首套房优惠(15%)利率");
const QString kSecondHome = QStringLiteral("第二套房上浮(10%)利率");

// Builds a term as the screen words it, with twelve payments a year: term(20) gives "20年(240期)".
// The computation gives no rows for a term it does not know, so the wording has to match to the
// character.
QString term(int years)
{
    return QString::fromStdString(std::to_string(years) + "年(" + std::to_string(12 * years) + "期)");
}

// Decodes each literal as UTF-8, which keeps the Chinese rows in the tables below short to write.
// The order of the items is the order of the rows.
QStringList q(std::initializer_list<const char*> items)
{
    QStringList list;
    for (const char* s : items)
        list << QString::fromUtf8(s);
    return list;
}

// One row of the table. titles and values run in parallel: the value at an index belongs to the
// title at the same index, so both lists need the same length and order.
struct LoanCase {
    std::string name;
    LoanInputs inputs;
    QStringList titles;
    QStringList values;
};

// A failing case is named, not dumped as the struct's bytes.
void PrintTo(const LoanCase& c, std::ostream* os) { *os << c.name; }

// The inputs as the screen holds them after loading, with one kind and method chosen.
LoanInputs screen(const char* kind, const QString& method)
{
    // Fills the fields of all three forms except shangZong, so that a case overrides only what it
    // is about. The fields of the forms not chosen keep plausible values here, and a computation
    // that read the wrong form would show a wrong figure rather than fail outright.
    LoanInputs in;
    in.jiSuanType = QString::fromUtf8(kind);
    in.huanKuanType = method;
    in.shangZongNian = in.gongZongNian = in.zuHeNian = term(20);
    in.label_2 = in.label_6 = kBaseRate;
    in.gongZong = in.gongDai = in.shangDai = QStringLiteral("20");
    return in;
}

// The amount is passed as text, not as a number, because the cases also need empty, oversized and
// half-numeric input such as "1x5".
LoanInputs commercial(const QString& method, const char* amount, int years, const QString& rate)
{
    LoanInputs in = screen("商业贷款", method);
    in.shangZong = QString::fromUtf8(amount);
    in.shangZongNian = term(years);
    in.label_2 = rate;
    return in;
}

// There is no rate to choose for the fund: its cases expect 4.50% for 1, 20 and 30 years alike.
LoanInputs fund(const QString& method, const char* amount, int years)
{
    LoanInputs in = screen("公积金贷款", method);
    in.gongZong = QString::fromUtf8(amount);
    in.gongZongNian = term(years);
    return in;
}

// The fund part comes before the commercial part, and both share one term; the rate applies to the
// commercial part alone. For 10 and 30 万元 over a year at 5.56%, the first month is 33333.33 of
// principal + 375 of fund interest + 1390 of commercial interest = 35098.33.
LoanInputs combined(const QString& method, const char* fundPart, const char* commercialPart, int years,
                    const QString& rate)
{
    LoanInputs in = screen("组合型贷款", method);
    in.gongDai = QString::fromUtf8(fundPart);
    in.shangDai = QString::fromUtf8(commercialPart);
    in.zuHeNian = term(years);
    in.label_6 = rate;
    return in;
}

// Equal instalments end in one monthly figure, equal principal in the first and the last month's,
// since the payment falls as the debt does. That is why the titles come in pairs, the second one
// row longer.
const QStringList kC1Titles = q({"还款方式", "贷款总额", "商业贷款利率", "按揭年限", "还款总额", "支付利息", "月均还款"});
const QStringList kC2Titles =
    q({"还款方式", "贷款总额", "商业贷款利率", "按揭年限", "还款总额", "支付利息", "首月还款", "末月还款"});
const QStringList kC3Titles = q({"还款方式", "贷款总额", "公积金贷款利率", "按揭年限", "还款总额", "支付利息", "月均还款"});
const QStringList kC4Titles =
    q({"还款方式", "贷款总额", "公积金贷款利率", "按揭年限", "还款总额", "支付利息", "首月还款", "末月还款"});
// A combined loan shows both rates, the commercial one first, which moves every later row down by
// one.
const QStringList kC5Titles = q({"还款方式", "贷款总额", "商业贷款利率", "公积金贷款利率", "按揭年限", "还款总额",
                                 "支付利息", "月均还款"});
const QStringList kC6Titles = q({"还款方式", "贷款总额", "商业贷款利率", "公积金贷款利率", "按揭年限", "还款总额",
                                 "支付利息", "首月还款", "末月还款"});

// The number of decimals depends on kind and method and is part of what is checked. Totals have
// two and payments four in C1 and C4, the reverse in C2, C3 and C5, and both have four in C6.
std::vector<LoanCase> loanCases()
{
    // An equal principal row can be checked by hand. For C2_100_20y_base each month repays 1000000
    // / 240 = 4166.67; the first month adds 1000000 × 6.55% / 12 = 5458.33 and comes to 9625.00,
    // the last adds interest on 4166.67 only, 22.74, and comes to 4189.41.
    return {
        // C1: commercial, equal instalments.
        {"C1_100_20y_base", commercial(kInstalments, "100", 20, kBaseRate), kC1Titles,
         q({"等额本息", "100 万元", "6.55%", "20年(240期)", "179.64 万元", "79.64 万元", "7485.1969 元"})},
        {"C1_100_1y_base", commercial(kInstalments, "100", 1, kBaseRate), kC1Titles,
         q({"等额本息", "100 万元", "6.55%", "1年(12期)", "103.58 万元", "3.58 万元", "86319.4345 元"})},
        {"C1_100_30y_firstHome", commercial(kInstalments, "100", 30, kFirstHome), kC1Titles,
         q({"等额本息", "100 万元", "5.56%", "30年(360期)", "205.76 万元", "105.76 万元", "5715.5920 元"})},
        {"C1_35.5_1y_secondHome", commercial(kInstalments, "35.5", 1, kSecondHome), kC1Titles,
         q({"等额本息", "35.5 万元", "7.20%", "1年(12期)", "36.90 万元", "1.40 万元", "30749.7356 元"})},
        {"C1_zero", commercial(kInstalments, "0", 20, kBaseRate), kC1Titles,
         q({"等额本息", "0 万元", "6.55%", "20年(240期)", "0.00 万元", "0.00 万元", "0.0000 元"})},
        // "." reads as 0 but is shown as typed.
        {"C1_point", commercial(kInstalments, ".", 20, kBaseRate), kC1Titles,
         q({"等额本息", ". 万元", "6.55%", "20年(240期)", "0.00 万元", "0.00 万元", "0.0000 元"})},
        // The leading number of a text with a tail.
        {"C1_leading_number", commercial(kInstalments, "1x5", 30, kSecondHome), kC1Titles,
         q({"等额本息", "1x5 万元", "7.20%", "30年(360期)", "2.44 万元", "1.44 万元", "67.8788 元"})},

        // C2: commercial, equal principal.
        {"C2_100_20y_base", commercial(kPrincipal, "100", 20, kBaseRate), kC2Titles,
         q({"等额本金", "100 万元", "6.55%", "20年(240期)", "165.7729 万元", "65.7729 万元", "9625.00 元",
            "4189.41 元"})},
        {"C2_100_1y_firstHome", commercial(kPrincipal, "100", 1, kFirstHome), kC2Titles,
         q({"等额本金", "100 万元", "5.56%", "1年(12期)", "103.0117 万元", "3.0117 万元", "87966.67 元",
            "83719.44 元"})},
        {"C2_100_30y_secondHome", commercial(kPrincipal, "100", 30, kSecondHome), kC2Titles,
         q({"等额本金", "100 万元", "7.20%", "30年(360期)", "208.3000 万元", "108.3000 万元", "8777.78 元",
            "2794.44 元"})},
        {"C2_zero", commercial(kPrincipal, "0", 20, kBaseRate), kC2Titles,
         q({"等额本金", "0 万元", "6.55%", "20年(240期)", "0.0000 万元", "0.0000 万元", "0.00 元", "0.00 元"})},

        // C3: provident fund, equal instalments.
        {"C3_20_20y", fund(kInstalments, "20", 20), kC3Titles,
         q({"等额本息", "20 万元", "4.50%", "20年(240期)", "30.3672 万元", "10.3672 万元", "1265.30 元"})},
        {"C3_20_1y", fund(kInstalments, "20", 1), kC3Titles,
         q({"等额本息", "20 万元", "4.50%", "1年(12期)", "20.4908 万元", "0.4908 万元", "17075.70 元"})},
        {"C3_50_30y", fund(kInstalments, "50", 30), kC3Titles,
         q({"等额本息", "50 万元", "4.50%", "30年(360期)", "91.2034 万元", "41.2034 万元", "2533.43 元"})},
        {"C3_zero", fund(kInstalments, "0", 20), kC3Titles,
         q({"等额本息", "0 万元", "4.50%", "20年(240期)", "0.0000 万元", "0.0000 万元", "0.00 元"})},

        // C4: provident fund, equal principal; the month rows end in a blank.
        {"C4_20_20y", fund(kPrincipal, "20", 20), kC4Titles,
         q({"等额本金", "20 万元", "4.50%", "20年(240期)", "29.04 万元", "9.04 万元", "1583.3333 元 ",
            "836.4583 元 "})},
        {"C4_20_1y", fund(kPrincipal, "20", 1), kC4Titles,
         q({"等额本金", "20 万元", "4.50%", "1年(12期)", "20.49 万元", "0.49 万元", "17416.6667 元 ",
            "16729.1667 元 "})},
        {"C4_50_30y", fund(kPrincipal, "50", 30), kC4Titles,
         q({"等额本金", "50 万元", "4.50%", "30年(360期)", "83.84 万元", "33.84 万元", "3263.8889 元 ",
            "1394.0972 元 "})},
        {"C4_zero", fund(kPrincipal, "0", 20), kC4Titles,
         q({"等额本金", "0 万元", "4.50%", "20年(240期)", "0.00 万元", "0.00 万元", "0.0000 元 ", "0.0000 元 "})},

        // C5: combined, equal instalments; the amount lent shows two decimals.
        {"C5_20_20_20y_base", combined(kInstalments, "20", "20", 20, kBaseRate), kC5Titles,
         q({"等额本息", "40.00 万元", "6.55%", "4.50%", "20年(240期)", "66.2961 万元", "26.2961 万元",
            "2762.34 元"})},
        {"C5_20.4_20", combined(kInstalments, "20.4", "20", 20, kBaseRate), kC5Titles,
         q({"等额本息", "40.40 万元", "6.55%", "4.50%", "20年(240期)", "66.9035 万元", "26.5035 万元",
            "2787.64 元"})},
        {"C5_20.5_20", combined(kInstalments, "20.5", "20", 20, kBaseRate), kC5Titles,
         q({"等额本息", "40.50 万元", "6.55%", "4.50%", "20年(240期)", "67.0553 万元", "26.5553 万元",
            "2793.97 元"})},
        {"C5_10_30_1y_firstHome", combined(kInstalments, "10", "30", 1, kFirstHome), kC5Titles,
         q({"等额本息", "40.00 万元", "5.56%", "4.50%", "1年(12期)", "41.1566 万元", "1.1566 万元",
            "34297.15 元"})},
        {"C5_30_50_30y_secondHome", combined(kInstalments, "30", "50", 30, kSecondHome), kC5Titles,
         q({"等额本息", "80.00 万元", "7.20%", "4.50%", "30年(360期)", "176.9039 万元", "96.9039 万元",
            "4914.00 元"})},
        {"C5_zero", combined(kInstalments, "0", "0", 20, kBaseRate), kC5Titles,
         q({"等额本息", "0.00 万元", "6.55%", "4.50%", "20年(240期)", "0.0000 万元", "0.0000 万元", "0.00 元"})},

        // C6: combined, equal principal.
        {"C6_20_20_20y_base", combined(kPrincipal, "20", "20", 20, kBaseRate), kC6Titles,
         q({"等额本金", "40.00 万元", "6.55%", "4.50%", "20年(240期)", "62.1921 万元", "22.1921 万元",
            "3508.3333 元", "1674.3403 元"})},
        {"C6_20.4_20", combined(kPrincipal, "20.4", "20", 20, kBaseRate), kC6Titles,
         q({"等额本金", "40.40 万元", "6.55%", "4.50%", "20年(240期)", "62.7728 万元", "22.3728 万元",
            "3540.0000 元", "1691.0694 元"})},
        {"C6_10_30_1y_firstHome", combined(kPrincipal, "10", "30", 1, kFirstHome), kC6Titles,
         q({"等额本金", "40.00 万元", "5.56%", "4.50%", "1年(12期)", "41.1473 万元", "1.1473 万元",
            "35098.3333 元", "33480.4167 元"})},
        {"C6_30_50_30y_secondHome", combined(kPrincipal, "30", "50", 30, kSecondHome), kC6Titles,
         q({"等额本金", "80.00 万元", "7.20%", "4.50%", "30年(360期)", "154.4563 万元", "74.4563 万元",
            "6347.2222 元", "2233.6806 元"})},
        {"C6_zero", combined(kPrincipal, "0", "0", 20, kBaseRate), kC6Titles,
         q({"等额本金", "0.00 万元", "6.55%", "4.50%", "20年(240期)", "0.0000 万元", "0.0000 万元",
            "0.0000 元", "0.0000 元"})},
    };
}

class LoanTable : public ::testing::TestWithParam<LoanCase> {};

TEST_P(LoanTable, ShowsTheRowsOfTheChosenComputation)
{
    const LoanCase& c = GetParam();
    const CalculationOutcome out = computeLoan(c.inputs, CalculatorOptions::shared());
    // Stops here on an alert and prints its text, since comparing rows after a refusal would only
    // add noise.
    ASSERT_FALSE(out.isAlert()) << out.alert.toStdString();
    EXPECT_EQ(out.titles, c.titles);
    EXPECT_EQ(out.values, c.values);
}

INSTANTIATE_TEST_SUITE_P(Calculator, LoanTable, ::testing::ValuesIn(loanCases()),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter's name, so "C1_35.5_1y_secondHome" becomes
                             // "C1_35_5_1y_secondHome". Names must still differ after this:
                             // "C5_20.4_20" and "C5_20_4_20" would clash.
                             std::string n = info.param.name;
                             // The cast matters because std::isalnum is undefined for a negative
                             // char.
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

struct AlertCase {
    std::string name;
    LoanInputs inputs;
    // Not owned: it points at a string literal, which outlives the copies GoogleTest keeps of the
    // case.
    const char* alert;
};

void PrintTo(const AlertCase& c, std::ostream* os) { *os << c.name; }

// Runs the same eleven refusals under both repayment methods, as the choice of method must not
// change which alert appears.
std::vector<AlertCase> alertCases()
{
    // The two single-loan forms share this message; a combined loan has one for each part, so its
    // alert tells which part to correct.
    const char* amount = "请输入贷款总额";
    const char* fundAmount = "请输入公积金贷款总额";
    const char* commercialAmount = "请输入商业贷款总额";
    // Far more digits than a double holds.
    const std::string huge(400, '9');
    std::vector<AlertCase> cases;
    for (const QString& method : {kInstalments, kPrincipal}) {
        // The suffix keeps the names of the two passes apart, as GoogleTest requires within a
        // suite.
        const std::string m = method == kInstalments ? "Instalments" : "Principal";
        cases.push_back({"CommercialEmpty" + m, commercial(method, "", 20, kBaseRate), amount});
        // QString::fromUtf8 copies the digits, so the case does not depend on huge after this
        // function returns.
        cases.push_back({"CommercialHuge" + m, commercial(method, huge.c_str(), 20, kBaseRate), amount});
        cases.push_back({"FundEmpty" + m, fund(method, "", 20), amount});
        cases.push_back({"FundHuge" + m, fund(method, huge.c_str(), 20), amount});
        cases.push_back({"CombinedBothEmpty" + m, combined(method, "", "", 20, kBaseRate), fundAmount});
        cases.push_back({"CombinedFundEmpty" + m, combined(method, "", "20", 20, kBaseRate), fundAmount});
        cases.push_back({"CombinedCommercialEmpty" + m, combined(method, "20", "", 20, kBaseRate), commercialAmount});
        // An empty part is reported before a part that is too large.
        cases.push_back({"CombinedHugeFundEmptyCommercial" + m, combined(method, huge.c_str(), "", 20, kBaseRate),
                         commercialAmount});
        cases.push_back({"CombinedHugeFund" + m, combined(method, huge.c_str(), "20", 20, kBaseRate), fundAmount});
        cases.push_back({"CombinedHugeCommercial" + m, combined(method, "20", huge.c_str(), 20, kBaseRate),
                         commercialAmount});
        // With the cases above this fixes the order of the checks: fund empty, commercial empty,
        // fund too large, commercial too large. The first that applies gives the alert.
        cases.push_back({"CombinedBothHuge" + m, combined(method, huge.c_str(), huge.c_str(), 20, kBaseRate),
                         fundAmount});
    }
    return cases;
}

class LoanAlerts : public ::testing::TestWithParam<AlertCase> {};

// A refusal carries the alert alone. Rows left beside it would mean that part of a computation had
// leaked out.
TEST_P(LoanAlerts, RefusesWithTheAmountAlertOfItsForm)
{
    const AlertCase& c = GetParam();
    const CalculationOutcome out = computeLoan(c.inputs, CalculatorOptions::shared());
    EXPECT_EQ(out.alert, QString::fromUtf8(c.alert));
    EXPECT_TRUE(out.titles.isEmpty());
    EXPECT_TRUE(out.values.isEmpty());
}

// These names are built from letters only, so they need no replacing of characters as the loan
// table's do.
INSTANTIATE_TEST_SUITE_P(Calculator, LoanAlerts, ::testing::ValuesIn(alertCases()),
                         [](const auto& info) { return info.param.name; });

TEST(LoanCalculation, ReadsOnlyTheFormOfTheChosenKind)
{
    // The commercial form is empty, but the fund kind is chosen: the fund form decides.
    LoanInputs in = fund(kInstalments, "20", 20);
    in.shangZong.clear();
    // Needed because screen() fills this field with "20"; left so, the test would not show that an
    // empty commercial part is ignored.
    in.shangDai.clear();
    EXPECT_TRUE(computeLoan(in, CalculatorOptions::shared()).hasRows());

    // Large but finite amounts still compute.
    LoanInputs large = commercial(kPrincipal, "1000000000000", 30, kBaseRate);
    const CalculationOutcome out = computeLoan(large, CalculatorOptions::shared());
    ASSERT_TRUE(out.hasRows());
    // Row 6 is the first month's payment. 10^12 万元 is 10^16 元: 27777777777777.78 of principal and
    // 54583333333333.33 of interest. A double still resolves hundredths roughly at this size, and
    // the text must not switch to an exponent.
    EXPECT_EQ(out.values.at(6), QStringLiteral("82361111111111.11 元"));
}

// Every amount of every kind is read by the desktop's separators: "1,500" is worked out as 1500
// under a decimal point and as 1.5 under a decimal comma, and an amount either could be read two
// ways or is not yet whole stops the computation with the unclear number's message, whichever part
// of a combined loan it is.
TEST(LoanCalculation, AmountsAreReadByTheDesktopsSeparatorsAndAnUnclearOneIsRefused)
{
    using Decimal = platform::TypedNumber::Decimal;
    const QString unclear = QStringLiteral("数字格式无法识别!");
    // Returns the rows in a form that two spellings of one amount can share. A single loan echoes
    // the amount as typed, "1,500" against "1500", so that row goes; a combined loan shows the
    // computed sum, which stays in the comparison. A refusal gives an empty list, hence the size
    // check.
    const auto figures = [](LoanInputs in, Decimal decimal) {
        QStringList values = computeLoan(in, CalculatorOptions::shared(), decimal).values;
        if (in.jiSuanType != QStringLiteral("组合型贷款") && values.size() > 1) values.removeAt(1);  // the amount as typed
        return values;
    };
    struct Case {
        LoanInputs typed;
        LoanInputs asRead;  // what the same loan reads with plain amounts
        Decimal decimal;
    };
    const Case cases[] = {
        {commercial(kInstalments, "1,500", 20, kBaseRate), commercial(kInstalments, "1500", 20, kBaseRate), Decimal::Point},
        {commercial(kInstalments, "1,500", 20, kBaseRate), commercial(kInstalments, "1.5", 20, kBaseRate), Decimal::Comma},
        {fund(kPrincipal, "1.234,5", 20), fund(kPrincipal, "1234.5", 20), Decimal::Comma},
        {combined(kPrincipal, "12,5", "1,000", 20, kBaseRate), combined(kPrincipal, "12.5", "1000", 20, kBaseRate),
         Decimal::Point},
    };
    for (const Case& c : cases) {
        const QStringList expected = figures(c.asRead, Decimal::Point);
        // Without this, two refusals would compare equal as empty lists and the case would pass.
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(figures(c.typed, c.decimal), expected);
    }
    // None of these has a reading under a decimal point: a comma after the point, a last comma
    // group of one digit, or two points. The combined cases spoil one part each and leave the
    // other a plain "20".
    const LoanInputs refused[] = {
        commercial(kInstalments, "1.234,5", 20, kBaseRate),
        commercial(kPrincipal, "1,234,5", 20, kBaseRate),
        fund(kInstalments, "1,234.5,6", 20),
        combined(kInstalments, "1.2.3", "20", 20, kBaseRate),
        combined(kPrincipal, "20", "1,234,5", 20, kBaseRate),
    };
    for (const LoanInputs& in : refused) {
        SCOPED_TRACE((in.shangZong + "|" + in.gongZong + "|" + in.gongDai + "|" + in.shangDai).toStdString());
        EXPECT_EQ(computeLoan(in, CalculatorOptions::shared(), Decimal::Point).alert, unclear);
    }
    // Under a decimal comma "1.500" could be 1500 or 1.5, so it is refused instead of guessed.
    EXPECT_EQ(computeLoan(commercial(kInstalments, "1.500", 20, kBaseRate), CalculatorOptions::shared(), Decimal::Comma)
                  .alert,
              unclear);
}

// Covers the third outcome, neither alert nor rows: an unknown choice is not an error to show the
// user, but it must not yield figures either.
TEST(LoanCalculation, GivesNothingForStateTheScreenNeverHolds)
{
    LoanInputs badTerm = commercial(kInstalments, "100", 20, kBaseRate);
    // The arithmetic agrees, 12 × 31 = 372, so only the term itself is unknown, not its format.
    badTerm.shangZongNian = QStringLiteral("31年(372期)");
    LoanInputs badRate = combined(kPrincipal, "20", "20", 20, kBaseRate);
    // The right percentage without the label around it: the whole text is matched, not the number
    // in it.
    badRate.label_6 = QStringLiteral("6.55%");
    LoanInputs badMethod = fund(kInstalments, "20", 20);
    // Both method names begin with these characters, so accepting a prefix would pick one of them
    // arbitrarily.
    badMethod.huanKuanType = QStringLiteral("等额");
    LoanInputs badKind = fund(kInstalments, "20", 20);
    badKind.jiSuanType = QStringLiteral("商贷");
    // Each input has exactly one bad field and is otherwise a loan that computes, so an empty
    // result can be put down to that field.
    for (const LoanInputs& in : {badTerm, badRate, badMethod, badKind}) {
        const CalculationOutcome out = computeLoan(in, CalculatorOptions::shared());
        EXPECT_FALSE(out.isAlert());
        EXPECT_FALSE(out.hasRows());
    }
}

}  // namespace
