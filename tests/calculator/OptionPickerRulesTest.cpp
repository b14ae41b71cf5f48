/*
 * Checks the rules behind the loan form's option pickers on plain label values, with no window or
 * event loop. A button's tag and the current labels go into requestForTag, which yields the list,
 * its type and the row to preselect. The text chosen from that list then goes to applyChoice with
 * the form's kind and the same type, and its result tells whether a label changed.
 */
#include "calculator/CalculatorOptions.h"
#include "calculator/OptionPickerRules.h"

#include <gtest/gtest.h>

using namespace calculator;

namespace {

class PickerRules : public ::testing::Test {
protected:
    const CalculatorOptions& options = CalculatorOptions::shared();
    LoanFormLabels labels = LoanFormLabels::start(options);
    const QString term = QStringLiteral("按揭年限");
    const QString rate = QStringLiteral("贷款利率");
};

TEST_F(PickerRules, EachRowOpensItsListPreselectingWhatThatRowShows)
{
    // Five different texts, so a tag that read another form's label would give the wrong row.
    labels.shangZongNian = QStringLiteral("5年(60期)");
    labels.gongZongNian = QStringLiteral("20年(240期)");
    labels.zuHeNian = QStringLiteral("30年(360期)");
    labels.label_2 = QStringLiteral("首套房优惠(15%)利率");
    labels.label_6 = QStringLiteral("第二套房上浮(10%)利率");

    struct Case {
        int tag;
        bool termList;
        // Zero-based index into the list: the term of n years sits at n - 1, so 20年(240期) is row
        // 19.
        int row;
    } cases[] = {{4, true, 4}, {9, true, 19}, {11, true, 29}, {5, false, 0}, {12, false, 2}};
    for (const Case& c : cases) {
        const auto request = OptionPickerRules::requestForTag(c.tag, labels, options);
        ASSERT_TRUE(request) << c.tag;
        EXPECT_EQ(request->dataSource, c.termList ? options.array_2() : options.array_4()) << c.tag;
        EXPECT_EQ(request->type, c.termList ? term : rate) << c.tag;
        EXPECT_EQ(request->row, c.row) << c.tag;
    }
    for (int other : {0, 3, 6, 10, 13})
        EXPECT_FALSE(OptionPickerRules::requestForTag(other, labels, options)) << other;
}

TEST_F(PickerRules, ConfirmingAnUntouchedFundPickerKeepsTheFundTerm)
{
    // Makes the commercial term differ from the fund's; a request built from the wrong label would
    // write 5 years into the fund form here.
    labels.shangZongNian = QStringLiteral("5年(60期)");
    const auto request = OptionPickerRules::requestForTag(kTagFundTerm, labels, options);
    ASSERT_TRUE(request);
    const LoanFormLabels before = labels;
    EXPECT_FALSE(OptionPickerRules::applyChoice(labels, QStringLiteral("公积金贷款"),
                                                request->dataSource.at(request->row), request->type));
    EXPECT_EQ(labels, before);
}

TEST_F(PickerRules, ChoiceGoesToTheShownFormsLabelOnly)
{
    struct Case {
        const char* kind;
        QString type;
        QString LoanFormLabels::*changed;  // nullptr: nothing changes
    } cases[] = {
        {"商业贷款", term, &LoanFormLabels::shangZongNian}, {"商业贷款", rate, &LoanFormLabels::label_2},
        {"公积金贷款", term, &LoanFormLabels::gongZongNian}, {"公积金贷款", rate, nullptr},
        {"组合型贷款", term, &LoanFormLabels::zuHeNian},     {"组合型贷款", rate, &LoanFormLabels::label_6},
    };
    for (const Case& c : cases) {
        LoanFormLabels l = LoanFormLabels::start(options);
        LoanFormLabels expected = l;
        // Must differ from the start labels, since applyChoice returns false when the label
        // already holds the text.
        const QString choice = c.type == term ? QStringLiteral("1年(12期)") : QStringLiteral("首套房优惠(15%)利率");
        if (c.changed)
            expected.*(c.changed) = choice;
        EXPECT_EQ(OptionPickerRules::applyChoice(l, QString::fromUtf8(c.kind), choice, c.type), c.changed != nullptr)
            << c.kind;
        // Comparing the whole struct also catches a write to another form's label.
        EXPECT_EQ(l, expected) << c.kind;
    }
}

}  // namespace
