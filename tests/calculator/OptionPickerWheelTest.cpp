// The calculator's option picker is one wheel: the row in its centre band is the one it chooses,
// however the broker turned it (mouse wheel, drag, fling, a click on a row, the keys), and 确定
// or Return writes exactly that row into the form, where the loan computation reads it. Every
// turn is given as the mouse and keyboard give it, and the band is read as it is drawn.
#include "calculator/CalculatorOptions.h"
#include "calculator/ChoseTypeViewController.h"
#include "calculator/FangDaiViewController.h"
#include "calculator/FangResultViewController.h"
#include "calculator/LoanCalculation.h"
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/lists/PickerView.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/AlertView.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/TextField.h"

#include <QImage>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

using namespace calculator;
using namespace qorvtest;

namespace {

constexpr int kTermTag = 4;  // the commercial form's 按揭年限
constexpr int kRateTag = 5;  // its 贷款利率

class OptionPickerWheel : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        nav = platform::NavigationController::create(std::make_shared<platform::ViewController>());
        app().setRootViewController(nav);
        openCalculator();
    }
    void TearDown() override
    {
        platform::Animation::setInstant(true);
        platform::AlertView::dismissAll();
        platform::ProgressHUD::reset();
        calc.reset();
        nav.reset();
        AppFixture::TearDown();
    }

    // A new calculator, as the Me page opens it: every label at its start value.
    void openCalculator()
    {
        nav->popToRootViewController(false);
        calc = FangDaiViewController::init();
        nav->pushViewController(calc, false);
        processEvents();
    }
    platform::PickerView* wheelView() const { return calc->picker() ? calc->picker()->pickerView() : nullptr; }

    // The row drawn in the wheel's band: the one row label lying across the band's centre. At rest
    // it fills the band exactly, and the band shows its ink (it is drawn, not veiled or blank).
    QString bandText(bool atRest = true) const
    {
        platform::PickerView* w = wheelView();
        if (!w) return "no wheel";
        const QRect band = w->bandRect(0).toRect();
        QStringList texts;
        for (auto* label : w->findChildren<platform::Label*>(Qt::FindDirectChildrenOnly)) {
            if (!label->isVisible() || !label->geometry().contains(band.center())) continue;
            texts << label->text();
            if (atRest) {
                EXPECT_EQ(label->geometry(), band) << "the wheel rests between two rows";
            }
        }
        EXPECT_EQ(texts.size(), 1) << texts.join(" | ").toStdString();
        const QImage shot = w->grab(band).toImage();
        int ink = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) ink += qGray(shot.pixel(x, y)) < 80;
        EXPECT_GT(ink, 20) << "the band shows no text";
        const QRect inWindow(w->mapTo(w->window(), band.topLeft()), band.size());
        EXPECT_TRUE(w->window()->rect().contains(inWindow)) << "the band lies out of sight";
        return texts.value(0);
    }
    // The row of a list under the wheel's band.
    int bandRow() const { return calc->picker()->dataSource().indexOf(bandText()); }

    // The loan the form gives for 100 万元 now, and what it should give with these labels.
    QStringList computedLoan()
    {
        typeInto(calc->shangZong(), QStringLiteral("100"));
        EXPECT_TRUE(tapButton(QStringLiteral("开始计算")));
        processEvents();
        auto result = std::dynamic_pointer_cast<FangResultViewController>(nav->topViewController());
        QStringList values;
        for (int i = 0; result && i < result->numberOfRows(); ++i) values << result->detailLabelAt(i)->text();
        nav->popViewController(false);
        processEvents();
        return values;
    }
    static QStringList expectedLoan(const QString& term, const QString& rate)
    {
        LoanInputs in;
        in.jiSuanType = QStringLiteral("商业贷款");
        in.huanKuanType = QStringLiteral("等额本息");
        in.shangZong = QStringLiteral("100");
        in.shangZongNian = term;
        in.label_2 = rate;
        return computeLoan(in, CalculatorOptions()).values;
    }

    std::shared_ptr<platform::NavigationController> nav;
    std::shared_ptr<FangDaiViewController> calc;
};

// A point of the wheel: across its middle, at a height.
QPoint at(int y) { return QPoint(140, y); }
// The centre of a row as the wheel draws it now.
QPoint rowPoint(platform::PickerView* w, int row) { return w->rectForRow(row, 0).center().toPoint(); }

enum class Confirm { Click, Return };

struct Turning {
    const char* name;
    int tag;
    std::function<void(platform::PickerView*, int start)> turn;
    int rows;  // how far from the preselected row it lands (clamped to the list)
    bool atLeast = false;  // a fling: at least that far, in that direction
};

TEST_F(OptionPickerWheel, TheRowInTheBandIsWhatConfirmWritesAndTheLoanUses)
{
    // The wheel shows five rows of 36 points; its band's centre is 90 points down.
    const std::vector<Turning> turnings = {
        {"a wheel notch toward the broker", kTermTag, [](auto* w, int) { wheel(w, 1); }, 1},
        {"a wheel notch away", kTermTag, [](auto* w, int) { wheel(w, -1); }, -1},
        {"three notches", kTermTag, [](auto* w, int) { wheel(w, 3); }, 3},
        {"four notches away", kTermTag, [](auto* w, int) { wheel(w, -4); }, -4},
        {"a touchpad's small steps, a row's worth",
         kTermTag,
         [](auto* w, int) {
             wheelAt(w, at(90), QPoint(0, -40), 3);
             endWheelTurn();
         },
         1},
        {"a drag up two rows", kTermTag, [](auto* w, int) { drag(w, at(126), at(54)); }, 2},
        {"a drag up most of a row", kTermTag, [](auto* w, int) { drag(w, at(90), at(64)); }, 1},
        {"a drag down a row and a third", kTermTag, [](auto* w, int) { drag(w, at(40), at(88)); }, -1},
        {"a fling down", kTermTag, [](auto* w, int) { drag(w, at(30), at(150), 8, true); }, -5, true},
        {"a click on the row above the band", kTermTag,
         [](auto* w, int start) { clickAt(w, rowPoint(w, start - 1), Qt::LeftButton); }, -1},
        {"a click two rows below the band", kTermTag,
         [](auto* w, int start) { clickAt(w, rowPoint(w, start + 2), Qt::LeftButton); }, 2},
        {"Down twice", kTermTag, [](auto*, int) {
             key(Qt::Key_Down);
             key(Qt::Key_Down);
         }, 2},
        {"Page Up", kTermTag, [](auto*, int) { key(Qt::Key_PageUp); }, -5},
        {"End", kTermTag, [](auto*, int) { key(Qt::Key_End); }, 100},
        {"Home", kTermTag, [](auto*, int) { key(Qt::Key_Home); }, -100},
        {"a wheel notch away over the rates", kRateTag, [](auto* w, int) { wheel(w, -1); }, -1},
        {"a click on the rate below the band", kRateTag,
         [](auto* w, int start) { clickAt(w, rowPoint(w, start + 1), Qt::LeftButton); }, 1},
        {"a drag down past the first rate", kRateTag, [](auto* w, int) { drag(w, at(20), at(170)); }, -100},
    };
    for (const Turning& t : turnings) {
        for (const Confirm confirm : {Confirm::Click, Confirm::Return}) {
            SCOPED_TRACE(std::string(t.name) + (confirm == Confirm::Click ? ", 确定 clicked" : ", Return"));
            openCalculator();
            ASSERT_TRUE(tapButtonWithTag(t.tag));
            ASSERT_TRUE(wheelView());
            const QStringList list = calc->picker()->dataSource();
            const int start = bandRow();
            ASSERT_GE(start, 0);

            t.turn(wheelView(), start);
            const QString shown = bandText();
            const int row = list.indexOf(shown);
            const int expected = std::clamp(start + t.rows, 0, int(list.size()) - 1);
            if (t.atLeast) EXPECT_LE(row, expected) << shown.toStdString();
            else EXPECT_EQ(shown, list.value(expected));
            EXPECT_EQ(calc->picker()->selectedRow(), row);

            if (confirm == Confirm::Click) {
                platform::Button* sure = calc->picker()->sureButton();
                ASSERT_TRUE(clickAt(sure, sure->rect().center(), Qt::LeftButton));
            } else {
                key(Qt::Key_Return);
            }
            ASSERT_TRUE(waitUntilIdle());
            EXPECT_FALSE(calc->picker());
            platform::Label* label = t.tag == kTermTag ? calc->shangZongNian() : calc->label_2();
            EXPECT_EQ(label->text(), shown);
            EXPECT_EQ(computedLoan(), expectedLoan(calc->shangZongNian()->text(), calc->label_2()->text()));
        }
    }
}

// Each picker button opens the wheel titled by its list, with the text of the row it lies over in
// the band (the forms' terms differ here), and the rows beside it drawn; 确定 untouched writes that
// row back.
TEST_F(OptionPickerWheel, OpensWithThePreselectedRowInTheBand)
{
    // The commercial term to 5 years first, by the wheel, so the forms' terms differ.
    ASSERT_TRUE(tapButtonWithTag(kTermTag));
    wheel(wheelView(), -15);
    ASSERT_EQ(bandText(), QStringLiteral("5年(60期)"));
    key(Qt::Key_Return);
    ASSERT_EQ(calc->shangZongNian()->text(), QStringLiteral("5年(60期)"));

    struct Opening {
        const char* kind;
        int tag;
        const char* title;
        const char* band;
        std::function<platform::Label*()> label;
    };
    const std::vector<Opening> openings = {
        {"商贷", 4, "按揭年限", "5年(60期)", [&] { return calc->shangZongNian(); }},
        {"商贷", 5, "贷款利率", "基准利率(6.55%)", [&] { return calc->label_2(); }},
        {"公积金", 9, "按揭年限", "20年(240期)", [&] { return calc->gongZongNian(); }},
        {"组合", 11, "按揭年限", "20年(240期)", [&] { return calc->zuHeNian(); }},
        {"组合", 12, "贷款利率", "基准利率(6.55%)", [&] { return calc->label_6(); }},
    };
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.tag);
        ASSERT_TRUE(tapButton(QString::fromUtf8(o.kind)));
        ASSERT_TRUE(tapButtonWithTag(o.tag));
        ASSERT_TRUE(calc->picker());
        EXPECT_EQ(calc->picker()->titleLable()->text(), QString::fromUtf8(o.title));
        EXPECT_EQ(bandText(), QString::fromUtf8(o.band));
        EXPECT_FALSE(visibleTexts().contains(QStringLiteral("<null>")));
        // The rows beside the band are drawn too, above and below it.
        const int row = calc->picker()->selectedRow();
        for (int near : {row - 1, row + 1}) {
            if (near < 0 || near >= calc->picker()->dataSource().size()) continue;
            QWidget* view = wheelView()->viewForRow(near, 0);
            ASSERT_TRUE(view);
            EXPECT_TRUE(view->isVisible() && wheelView()->rect().contains(view->geometry()));
        }
        ASSERT_TRUE(tap(calc->picker()->sureButton()));
        EXPECT_EQ(o.label()->text(), QString::fromUtf8(o.band));
    }
}

// The term's wheel opened and turned by clicks shows no mark of the keys (no light-blue band over
// its column), and the keys that turn it leave none on it either: its panel's keys are the marks.
TEST_F(OptionPickerWheel, TheWheelOpenedByAClickShowsNoKeysBand)
{
    const auto tinted = [&] {
        processEvents();
        const QImage shot = wheelView()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb c = shot.pixel(x, y);
                n += qBlue(c) > 200 && qBlue(c) - qRed(c) >= 16;
            }
        return n;
    };
    ASSERT_TRUE(tapButtonWithTag(kTermTag));
    ASSERT_TRUE(wheelView());
    EXPECT_EQ(tinted(), 0) << "opened by a click";
    const int start = calc->picker()->selectedRow();
    ASSERT_TRUE(clickAt(wheelView(), rowPoint(wheelView(), start + 1), Qt::LeftButton));
    EXPECT_EQ(tinted(), 0) << "turned by a click";
    key(Qt::Key_Down);
    EXPECT_EQ(tinted(), 0) << "turned by the keys";
}

// A wheel let go while it still moves, or still held, is confirmed on the row its band shows at
// that moment; nothing the wheel would have done afterwards reaches the form.
TEST_F(OptionPickerWheel, AConfirmWhileTheWheelMovesTakesTheRowInTheBand)
{
    struct Moving {
        const char* name;
        std::function<void(platform::PickerView*)> start;
        Confirm confirm;
    };
    const std::vector<Moving> cases = {
        {"settling after a fling, 确定 clicked", [](auto* w) { drag(w, at(150), at(30), 8, true); }, Confirm::Click},
        {"settling after a fling, Return", [](auto* w) { drag(w, at(30), at(150), 8, true); }, Confirm::Return},
        {"held in a drag, Return",
         [](auto* w) {
             QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, at(126), 16);
             for (int i = 1; i <= 6; ++i) QTest::mouseMove(w, at(126 - 17 * i), 16);
         },
         Confirm::Return},
    };
    for (const Moving& m : cases) {
        SCOPED_TRACE(m.name);
        openCalculator();
        ASSERT_TRUE(tapButtonWithTag(kTermTag));
        QPointer<platform::PickerView> w = wheelView();
        platform::Animation::setInstant(false);
        m.start(w);
        advance(0.05);
        ASSERT_TRUE(w->isTurning());
        const QString shown = bandText(false);
        EXPECT_NE(shown, QStringLiteral("20年(240期)")) << "the wheel has not moved";
        if (m.confirm == Confirm::Click) ASSERT_TRUE(tap(calc->picker()->sureButton()));
        else key(Qt::Key_Return);
        EXPECT_FALSE(calc->picker());
        EXPECT_EQ(calc->shangZongNian()->text(), shown);
        advance(1.0);
        if (w) QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at(20), 16);
        advance(1.0);
        EXPECT_EQ(calc->shangZongNian()->text(), shown);
        platform::Animation::setInstant(true);
        EXPECT_EQ(computedLoan(), expectedLoan(shown, QStringLiteral("基准利率(6.55%)")));
    }
}

// The rows are drawn in the bold 15-point font, and a text wider than the wheel is drawn smaller
// to fit whole rather than cut.
TEST_F(OptionPickerWheel, RowsAreBoldAndShrinkToFit)
{
    const QString longText = QStringLiteral("第二套房上浮(10%)利率，首付不低于三成，贷款期限最长三十年");
    auto picker = ChoseTypeViewController::initWithDataSource({QStringLiteral("1年(12期)"), longText}, 1,
                                                              QStringLiteral("贷款利率"));
    picker->view()->setParent(calc->view());
    picker->view()->show();
    processEvents();
    auto* shortRow = qobject_cast<platform::Label*>(picker->pickerView()->viewForRow(0, 0));
    auto* longRow = qobject_cast<platform::Label*>(picker->pickerView()->viewForRow(1, 0));
    ASSERT_TRUE(shortRow && longRow);
    EXPECT_TRUE(shortRow->fittedFont().bold());
    EXPECT_EQ(shortRow->fittedFont().pixelSize(), 15);
    EXPECT_LT(longRow->fittedFont().pixelSize(), 15);
    EXPECT_LE(QFontMetricsF(longRow->fittedFont()).horizontalAdvance(longText), longRow->width());
    picker->view()->setParent(nullptr);
}

}  // namespace
