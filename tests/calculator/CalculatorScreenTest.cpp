// The calculator driven as the broker would: real taps and typing on the offscreen window.
#include "calculator/ChoseTypeViewController.h"
#include "calculator/FangDaiViewController.h"
#include "calculator/FangResultViewController.h"
#include "harness/AppFixture.h"
#include "harness/DarkDesktop.h"
#include "harness/Ui.h"
#include "platform/views/AlertView.h"
#include "platform/kits/Analytics.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/ProgressHUD.h"
#include "platform/lists/TableView.h"
#include "platform/views/TextField.h"
#include "platform/views/View.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>

#include <functional>
#include <vector>

using namespace calculator;
using namespace qorvtest;

namespace {

class CalculatorScreen : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        platform::Analytics::reset();
        // The Me page stands in as the root that pushes the calculator.
        nav = platform::NavigationController::create(std::make_shared<platform::ViewController>());
        app().setRootViewController(nav);
        calc = FangDaiViewController::init();
        nav->pushViewController(calc, true);
        processEvents();
    }
    void TearDown() override
    {
        platform::AlertView::dismissAll();
        platform::ProgressHUD::reset();
        calc.reset();
        nav.reset();
        AppFixture::TearDown();
    }

    std::shared_ptr<FangResultViewController> result() const
    {
        return std::dynamic_pointer_cast<FangResultViewController>(nav->topViewController());
    }
    QStringList resultValues() const
    {
        QStringList values;
        auto r = result();
        for (int i = 0; r && i < r->numberOfRows(); ++i)
            values << r->detailLabelAt(i)->text();
        return values;
    }
    // Taps the "开始计算" of the form shown.
    bool tapStart() { return tapButton(QStringLiteral("开始计算")); }
    void popResult()
    {
        ASSERT_TRUE(result());
        tap(nav->navigationBar()->findChild<platform::Button*>(QStringLiteral("back")));
        processEvents();
    }
    void screenshot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("QORV_SCREENS_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            savePng(dir + "/calculator_" + name + ".png");
        }
    }

    std::shared_ptr<platform::NavigationController> nav;
    std::shared_ptr<FangDaiViewController> calc;
};

TEST_F(CalculatorScreen, OpensOnTheCommercialFormAndComputesAtOnce)
{
    EXPECT_EQ(calc->title(), QStringLiteral("房贷计算器"));
    EXPECT_TRUE(calc->LButton()->isSelected());
    EXPECT_FALSE(calc->RButton()->isSelected());
    EXPECT_FALSE(calc->isTaxPageShown());
    EXPECT_TRUE(calc->shangDaiBtn()->isSelected() && calc->shangDaiBtn_s()->isSelected());
    EXPECT_FALSE(calc->gongBtn()->isSelected() || calc->zuHeBtn()->isSelected());
    EXPECT_TRUE(calc->oneBtn()->isSelected() && calc->oneBtn_s()->isSelected());
    EXPECT_FALSE(calc->twoBtn()->isSelected());
    EXPECT_TRUE(calc->shangDaiView()->isVisible());
    EXPECT_TRUE(calc->gongView()->isHidden());
    EXPECT_TRUE(calc->zuHeView()->isHidden());
    EXPECT_EQ(calc->shangZong()->text(), QString());
    EXPECT_EQ(calc->shangZongNian()->text(), QStringLiteral("20年(240期)"));
    EXPECT_EQ(calc->label_2()->text(), QStringLiteral("基准利率(6.55%)"));
    EXPECT_EQ(calc->gongZong()->text(), QStringLiteral("20"));
    EXPECT_EQ(calc->gongDai()->text(), QStringLiteral("20"));
    EXPECT_EQ(calc->shangDai()->text(), QStringLiteral("20"));
    screenshot("loan_commercial");

    // Nothing typed: the amount alert, no title, one button, and no result screen.
    ASSERT_TRUE(tapStart());
    ASSERT_TRUE(alertShown());
    EXPECT_EQ(alertTitle(), QString());
    EXPECT_EQ(alertMessage(), QStringLiteral("请输入贷款总额"));
    EXPECT_EQ(present(platform::AlertView::topAlert(), "alert").buttonTitles(), QStringList{QStringLiteral("确定")});
    tapAlertButton(QStringLiteral("确定"));
    EXPECT_FALSE(result());

    typeInto(calc->shangZong(), QStringLiteral("100"));
    ASSERT_TRUE(tapStart());
    processEvents();
    auto r = result();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->title(), QStringLiteral("计算结果"));
    EXPECT_EQ(r->nameArray_1(), (QStringList{"还款方式", "贷款总额", "商业贷款利率", "按揭年限", "还款总额",
                                             "支付利息", "月均还款"}));
    EXPECT_EQ(resultValues(), (QStringList{"等额本息", "100 万元", "6.55%", "20年(240期)", "179.64 万元",
                                           "79.64 万元", "7485.1969 元"}));
    screenshot("result_loan");

    popResult();
    EXPECT_EQ(nav->topViewController(), calc);
    EXPECT_EQ(calc->shangZong()->text(), QStringLiteral("100"));
}

TEST_F(CalculatorScreen, KindAndMethodChooseTheComputationAndKeepEachForm)
{
    typeInto(calc->shangZong(), QStringLiteral("55"));
    ASSERT_TRUE(tapButton(QStringLiteral("公积金")));
    EXPECT_TRUE(calc->gongView()->isVisible());
    EXPECT_TRUE(calc->shangDaiView()->isHidden());
    EXPECT_EQ(calc->jiSuanType(), QStringLiteral("公积金贷款"));
    screenshot("loan_fund");
    // The fixed fund rate opens no picker; a tap on the panel only ends editing.
    calc->gongZong()->setFocus();
    ASSERT_TRUE(tap(findLabel(QStringLiteral("公积金贷款利率4.50%"))));
    EXPECT_FALSE(calc->picker());
    EXPECT_FALSE(calc->gongZong()->hasFocus());

    ASSERT_TRUE(tapButton(QStringLiteral("等额本金")));
    EXPECT_EQ(calc->huanKuanType(), QStringLiteral("等额本金"));
    EXPECT_TRUE(calc->twoBtn()->isSelected() && calc->twoBtn_s()->isSelected());
    EXPECT_FALSE(calc->oneBtn()->isSelected() || calc->oneBtn_s()->isSelected());
    EXPECT_TRUE(calc->gongView()->isVisible()) << "the method leaves the form shown";

    ASSERT_TRUE(tapStart());
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(resultValues(), (QStringList{"等额本金", "20 万元", "4.50%", "20年(240期)", "29.04 万元", "9.04 万元",
                                           "1583.3333 元 ", "836.4583 元 "}));
    popResult();

    ASSERT_TRUE(tapButton(QStringLiteral("组合")));
    EXPECT_TRUE(calc->zuHeView()->isVisible());
    screenshot("loan_combined");
    // The fund part is asked for first, whatever the commercial part holds.
    calc->gongDai()->clear();
    calc->shangDai()->clear();
    ASSERT_TRUE(tapStart());
    EXPECT_EQ(alertMessage(), QStringLiteral("请输入公积金贷款总额"));
    tapAlertButton(QStringLiteral("确定"));
    typeInto(calc->gongDai(), QStringLiteral("20.4"));
    ASSERT_TRUE(tapStart());
    EXPECT_EQ(alertMessage(), QStringLiteral("请输入商业贷款总额"));
    tapAlertButton(QStringLiteral("确定"));
    typeInto(calc->shangDai(), QStringLiteral("20"));
    ASSERT_TRUE(tapStart());
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(resultValues(), (QStringList{"等额本金", "40.40 万元", "6.55%", "4.50%", "20年(240期)", "62.7728 万元",
                                           "22.3728 万元", "3540.0000 元", "1691.0694 元"}));
    popResult();

    ASSERT_TRUE(tapButton(QStringLiteral("商贷")));
    EXPECT_TRUE(calc->shangDaiView()->isVisible());
    EXPECT_EQ(calc->shangZong()->text(), QStringLiteral("55")) << "a hidden form keeps what was typed";
    EXPECT_EQ(calc->huanKuanType(), QStringLiteral("等额本金"));
}

TEST_F(CalculatorScreen, PickerPreselectsTheTappedRowsLabelAndWritesTheShownForm)
{
    // Commercial term to 5 years through the wheel.
    ASSERT_TRUE(tapButtonWithTag(4));
    auto picker = calc->picker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->titleLable()->text(), QStringLiteral("按揭年限"));
    EXPECT_EQ(picker->selectedRow(), 19);
    EXPECT_EQ(picker->view()->geometry(), calc->view()->rect()) << "the pop-up covers the calculator";
    picker->selectRow(4);
    screenshot("picker_term");
    ASSERT_TRUE(tap(picker->sureButton()));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(calc->picker());
    EXPECT_EQ(calc->shangZongNian()->text(), QStringLiteral("5年(60期)"));

    // The fund term picker starts on the fund's own term; confirming untouched keeps it.
    ASSERT_TRUE(tapButton(QStringLiteral("公积金")));
    ASSERT_TRUE(tapButtonWithTag(9));
    picker = calc->picker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->dataSource().at(picker->selectedRow()), QStringLiteral("20年(240期)"));
    ASSERT_TRUE(tap(picker->sureButton()));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(calc->gongZongNian()->text(), QStringLiteral("20年(240期)"));
    EXPECT_EQ(calc->shangZongNian()->text(), QStringLiteral("5年(60期)"));

    // Combined rate: cancel changes nothing, a confirmed choice changes label_6 only.
    ASSERT_TRUE(tapButton(QStringLiteral("组合")));
    ASSERT_TRUE(tapButtonWithTag(12));
    picker = calc->picker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->titleLable()->text(), QStringLiteral("贷款利率"));
    EXPECT_EQ(picker->selectedRow(), 1);
    picker->selectRow(2);
    ASSERT_TRUE(tap(picker->cancelButton()));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(calc->picker());
    const LoanFormLabels beforeCancel = calc->formLabels();
    EXPECT_EQ(beforeCancel.label_6, QStringLiteral("基准利率(6.55%)"));
    ASSERT_TRUE(tapButtonWithTag(12));
    calc->picker()->selectRow(2);
    ASSERT_TRUE(tap(calc->picker()->sureButton()));
    processEvents();
    LoanFormLabels expected = beforeCancel;
    expected.label_6 = QStringLiteral("第二套房上浮(10%)利率");
    EXPECT_EQ(calc->formLabels(), expected);

    // What is typed while a picker shows reaches no field under it; once it closes, the field
    // being typed in has the keys again.
    ASSERT_TRUE(tap(calc->gongDai()));
    const QString amount = calc->gongDai()->text();
    ASSERT_TRUE(tapButtonWithTag(11));
    typeKeys(QStringLiteral("7"));
    EXPECT_EQ(calc->gongDai()->text(), amount);
    ASSERT_TRUE(tap(calc->picker()->cancelButton()));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(calc->gongDai()->hasFocus());
}

TEST_F(CalculatorScreen, TaxPageFiltersInputAndStartsEmptyOnEveryVisit)
{
    ASSERT_TRUE(tap(calc->RButton()));
    EXPECT_TRUE(calc->isTaxPageShown());
    EXPECT_TRUE(calc->RButton()->isSelected());
    EXPECT_FALSE(calc->LButton()->isSelected());
    ASSERT_TRUE(calc->shuiFei_DanJia());
    EXPECT_EQ(calc->shuiFei_DanJia()->placeholderText(), QStringLiteral("请输入单价"));
    screenshot("tax_empty");

    typeInto(calc->shuiFei_DanJia(), QStringLiteral("123456"));
    EXPECT_EQ(calc->shuiFei_DanJia()->text(), QStringLiteral("12345"));
    EXPECT_EQ(hudKind(), QStringLiteral("error"));
    EXPECT_EQ(hudStatus(), QStringLiteral("请输入正确的单价(5位数以下)!"));
    calc->shuiFei_DanJia()->clear();
    typeInto(calc->shuiFei_DanJia(), QStringLiteral("8000"));

    // A paste is held to the same limits as typing.
    EXPECT_FALSE(calc->shuiFei_MianJi()->replaceRange(0, 0, QStringLiteral("5000.011")));
    EXPECT_EQ(hudStatus(), QStringLiteral("小数位数不能超过2位!"));
    EXPECT_EQ(calc->shuiFei_MianJi()->text(), QString());
    typeInto(calc->shuiFei_MianJi(), QStringLiteral("5000.01"));
    EXPECT_EQ(calc->shuiFei_MianJi()->text(), QStringLiteral("5000.01"));
    screenshot("tax_filled");

    ASSERT_TRUE(tapStart());
    processEvents();
    auto r = result();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->nameArray_1(), (QStringList{"房款总价 ", "印花税", "公证费", "契税", "委托办理产权手续费费",
                                             "房屋买卖手续费"}));
    EXPECT_EQ(resultValues(), (QStringList{"40000080.00 元", "20000.04 元", "120000.24 元", "1200002.40 元",
                                           "120000.24 元", "5000.00 元"}));
    advance(5);  // let the filter's error mark go
    screenshot("result_tax");
    popResult();
    EXPECT_EQ(calc->shuiFei_MianJi()->text(), QStringLiteral("5000.01")) << "a result screen changes nothing";

    // Back to the loan page and again to the tax page: a fresh, empty form.
    ASSERT_TRUE(tap(calc->LButton()));
    EXPECT_FALSE(calc->isTaxPageShown());
    ASSERT_TRUE(tap(calc->RButton()));
    EXPECT_EQ(calc->shuiFei_DanJia()->text(), QString());
    EXPECT_EQ(calc->shuiFei_MianJi()->text(), QString());
    EXPECT_EQ(calc->view()->findChildren<platform::TextField*>(QString()).size(), 6)
        << "one tax form at a time beside the four loan fields";

    typeInto(calc->shuiFei_DanJia(), QStringLiteral("10000"));
    ASSERT_TRUE(tapStart());
    EXPECT_EQ(alertMessage(), QStringLiteral("输入不能留空"));
    EXPECT_EQ(nav->topViewController(), calc);
}

// A decimal comma, as a German or French keyboard types it, is the point: the loan is worked out
// on 12.5 万元, not ten times that, and the tax form's fields judge it under their own rules. The
// comma stays as typed. (Commas that group thousands: NumberRulesTest.)
TEST_F(CalculatorScreen, ADecimalCommaIsThePointOfTheAmountsAndTheArea)
{
    typeInto(calc->shangZong(), QStringLiteral("12,5"));
    EXPECT_EQ(calc->shangZong()->text(), QStringLiteral("12,5"));
    ASSERT_TRUE(tapStart());
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(result());
    EXPECT_EQ(resultValues().value(1), QStringLiteral("12,5 万元"));
    EXPECT_EQ(resultValues().value(6), QStringLiteral("935.6496 元")) << "the monthly payment of 12.5 万元";
    popResult();

    ASSERT_TRUE(tap(calc->RButton()));
    // The area takes one point, a comma included; a second is refused as a second point is.
    typeInto(calc->shuiFei_MianJi(), QStringLiteral("80,5,"));
    EXPECT_EQ(calc->shuiFei_MianJi()->text(), QStringLiteral("80,5"));
    // The unit price takes digits only: a comma gets the form's own message.
    typeInto(calc->shuiFei_DanJia(), QStringLiteral("8000,"));
    EXPECT_EQ(calc->shuiFei_DanJia()->text(), QStringLiteral("8000"));
    EXPECT_EQ(hudStatus(), QStringLiteral("请输入数字!"));
    // A pasted area whose point is unclear is refused whole, with a message.
    ASSERT_TRUE(tap(calc->shuiFei_MianJi()));
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Backspace);
    QGuiApplication::clipboard()->setText(QStringLiteral("3.5.1"));
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(calc->shuiFei_MianJi()->text(), QString());
    EXPECT_EQ(hudStatus(), QStringLiteral("数字格式无法识别!"));
}

// The edit menu of every amount field of the loan and the tax page, opened with the mouse's right
// button as a person opens it, is drawn opaque in the app's light colours: each action readable,
// with its access key and its shortcut beside it.
TEST_F(CalculatorScreen, TheAmountFieldsEditMenusCanBeRead)
{
    // Under a dark desktop, with the screen made under it as the desktop's widgets are.
    DarkDesktop dark;
    nav->popToRootViewController(false);
    calc = FangDaiViewController::init();
    nav->pushViewController(calc, false);
    processEvents();
    QGuiApplication::clipboard()->setText(QStringLiteral("20"));
    struct Page {
        const char* button;
        std::function<std::vector<platform::TextField*>()> fields;
    };
    const Page pages[] = {
        {"商贷", [this] { return std::vector<platform::TextField*>{calc->shangZong()}; }},
        {"公积金", [this] { return std::vector<platform::TextField*>{calc->gongZong()}; }},
        {"组合", [this] { return std::vector<platform::TextField*>{calc->gongDai(), calc->shangDai()}; }},
        {"税费计算", [this] { return std::vector<platform::TextField*>{calc->shuiFei_DanJia(), calc->shuiFei_MianJi()}; }},
    };
    for (const Page& page : pages) {
        ASSERT_TRUE(tapButton(QString::fromUtf8(page.button)));
        for (platform::TextField* field : page.fields()) {
            SCOPED_TRACE(std::string(page.button) + " " + field->placeholderText().toStdString());
            ASSERT_TRUE(tap(field));
            typeKeys(QStringLiteral("150"));
            key(Qt::Key_Left, Qt::ShiftModifier);
            EXPECT_TRUE(fieldMenuIsReadable(field));
        }
    }
}

// A page only shows the form: a click between its fields ends the edit (the page's tap puts the
// keyboard away) and leaves the keyboard focus nowhere, not on the page.
TEST_F(CalculatorScreen, AClickBetweenTheFieldsLeavesTheFocusOnNoPage)
{
    for (const bool tax : {false, true}) {
        SCOPED_TRACE(tax ? "tax page" : "loan page");
        if (tax) { ASSERT_TRUE(tap(calc->RButton())); }
        QScrollArea* page = tax ? calc->shuiFeiContentView() : calc->userContentView();
        platform::TextField* field = tax ? calc->shuiFei_DanJia() : calc->shangZong();
        ASSERT_TRUE(tap(field));
        ASSERT_TRUE(clickAt(page->widget(), QPoint(page->width() / 2, page->height() - 20), Qt::LeftButton));
        EXPECT_EQ(focusedField(), "nothing");
        EXPECT_FALSE(page->hasFocus());
    }
}

TEST_F(CalculatorScreen, ResultScreenShowsRowsAndNotesAndReportsPageViews)
{
    auto r = FangResultViewController::init();
    r->setNameArray_1({"印花税", "契税"});
    r->setDataArray_1({"500.00 元", "30000.00 元"});
    r->setXianType("1");
    nav->pushViewController(r, true);
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_EQ(r->numberOfRows(), 2);
    EXPECT_EQ(r->titleLabelAt(1)->text(), QStringLiteral("契税"));
    EXPECT_EQ(r->detailLabelAt(1)->text(), QStringLiteral("30000.00 元"));
    // Rows start after the 10-point gap, 44 points each, values to the right of their titles.
    platform::TableView* table = r->oneTableView();
    EXPECT_EQ(table->style(), platform::TableViewStyle::Grouped);
    EXPECT_EQ(table->rectForRow(platform::IndexPath::forRow(0, 0)).top(), 10);
    EXPECT_EQ(table->rectForRow(platform::IndexPath::forRow(1, 0)).height(), 44);
    EXPECT_EQ(table->rectForRow(platform::IndexPath::forRow(1, 0)).top(), 54);
    EXPECT_GT(r->detailLabelAt(0)->geometry().left(), r->titleLabelAt(0)->geometry().left());
    EXPECT_FALSE(table->allowsSelection());
    EXPECT_TRUE(findLabel(QStringLiteral("以上结果仅供参考。")));
    EXPECT_TRUE(findLabel(QStringLiteral("房产计算结果最终以实际交易金额为准。")));
    EXPECT_EQ(table->tableFooterView(), r->btnView());

    // Any other layout selector builds nothing.
    auto empty = FangResultViewController::init();
    empty->setNameArray_1({"印花税"});
    empty->setDataArray_1({"500.00 元"});
    empty->setXianType("2");
    empty->view();
    EXPECT_EQ(empty->titleLabelAt(0), nullptr);

    popResult();
    EXPECT_EQ(platform::Analytics::events(),
              (QStringList{"begin 房贷计算器", "end 房贷计算器", "begin 房贷计算器"}));
}

TEST_F(CalculatorScreen, BackLeavesAndReleasesTheCalculatorEvenWithThePickerOpen)
{
    ASSERT_TRUE(tapButtonWithTag(5));
    ASSERT_TRUE(calc->picker());
    std::weak_ptr<FangDaiViewController> watch = calc;
    std::weak_ptr<ChoseTypeViewController> watchPicker = calc->picker();
    auto* back = nav->navigationBar()->findChild<platform::Button*>(QStringLiteral("back"));
    ASSERT_TRUE(tap(back));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    calc.reset();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(watchPicker.expired());
}

}  // namespace
