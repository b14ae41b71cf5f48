// Numbers as a broker types, pastes or composes them into the app's number fields, under the
// desktop's own locale: what the field shows at the end and the number the screen then works with.
// The table holds both readings, a desktop with a decimal point (zh_CN, en_US, C) and one with a
// decimal comma (de_DE); ctest runs it once more under each (LC_ALL=zh_CN.UTF-8, de_DE.UTF-8).
#include "calculator/FangDaiViewController.h"
#include "calculator/FangResultViewController.h"
#include "calculator/LoanCalculation.h"
#include "calculator/CalculatorOptions.h"
#include "earnings/UpdateAccountsViewController.h"
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/core/TypedNumber.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/AlertView.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/TextField.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonObject>
#include <QLocale>
#include <QTest>
#include <QWindow>

using namespace calculator;
using namespace qorvtest;
using platform::TypedNumber;

namespace {

enum class Target { LoanAmount, UnitPrice, CardNumber };
enum Way { Typed = 1, Pasted = 2, Committed = 4, AllWays = 7 };

// What becomes of the offered text under one desktop.
struct Outcome {
    const char* shown;    // the field's text at the end
    const char* used;     // the loan amount the figures are worked out with, the tax page's total
                          // price for 1 m², or the alert "开始计算" gives instead; the card's number
                          // is sent as it is shown
    const char* message;  // what the indicator says as the text enters; nullptr: nothing
};

struct Row {
    Target target;
    int ways;
    const char* offered;
    Outcome point;  // under a decimal point
    Outcome comma;  // under a decimal comma
};

const char* const kUnclear = "数字格式无法识别!";
const char* const kNoAmount = "请输入贷款总额";
const char* const kNoTaxInput = "输入不能留空";
const char* const kPriceLength = "请输入正确的单价(5位数以下)!";
const char* const kPriceDigits = "请输入数字!";

const Row kRows[] = {
    // A comma before three digits groups thousands under a decimal point and is the point under a
    // decimal comma; typed, it stays a comma until its digits decide.
    {Target::LoanAmount, AllWays, "1,500", {"1,500", "1500", nullptr}, {"1,500", "1.5", nullptr}},
    {Target::LoanAmount, Pasted | Committed, "1,234.50", {"1,234.50", "1234.50", nullptr}, {"", kNoAmount, kUnclear}},
    {Target::LoanAmount, Pasted | Committed, "1,234,567", {"1,234,567", "1234567", nullptr}, {"", kNoAmount, kUnclear}},
    {Target::LoanAmount, Pasted | Committed, "1.234,5", {"", kNoAmount, kUnclear}, {"1.234,5", "1234.5", nullptr}},
    // A comma that cannot group is the point under any locale: too few or too many digits after
    // it, or before it a head no grouped number has.
    {Target::LoanAmount, AllWays, "12,5", {"12,5", "12.5", nullptr}, {"12,5", "12.5", nullptr}},
    {Target::LoanAmount, AllWays, "0,500", {"0,500", "0.500", nullptr}, {"0,500", "0.500", nullptr}},
    {Target::LoanAmount, AllWays, "1234,567", {"1234,567", "1234.567", nullptr}, {"1234,567", "1234.567", nullptr}},
    // Under a decimal comma a point that could group could as well be the point: typed, it stays
    // (more digits or a comma may follow), and the screen refuses the amount it was left as.
    {Target::LoanAmount, Typed, "1.500", {"1.500", "1.500", nullptr}, {"1.500", kUnclear, nullptr}},
    {Target::LoanAmount, Pasted | Committed, "1.500", {"1.500", "1.500", nullptr}, {"", kNoAmount, kUnclear}},
    // A number typed halfway: the field lets it be, the screen does not guess. A second decimal
    // comma is refused as it is typed.
    {Target::LoanAmount, Typed, "1,234,5", {"1,234,5", kUnclear, nullptr}, {"1,2345", "1.2345", nullptr}},
    {Target::LoanAmount, Pasted | Committed, "1,234,5", {"", kNoAmount, kUnclear}, {"", kNoAmount, kUnclear}},
    // Full-width digits and the ideographic full stop, as a chat or a Chinese input method writes them.
    {Target::LoanAmount, AllWays, "１２。５", {"12.5", "12.5", nullptr}, {"12.5", "12.5", nullptr}},
    // A minus makes the number unclear; the pad has no minus key, so a typed one is not taken.
    {Target::LoanAmount, Pasted | Committed, "-3", {"", kNoAmount, kUnclear}, {"", kNoAmount, kUnclear}},
    {Target::LoanAmount, Pasted | Committed, "−3.5", {"", kNoAmount, kUnclear}, {"", kNoAmount, kUnclear}},
    {Target::LoanAmount, Typed, "-3", {"3", "3", nullptr}, {"3", "3", nullptr}},

    // The unit price takes a whole number of five digits at most, judged on the number.
    {Target::UnitPrice, Pasted | Committed, "25,000", {"25,000", "25000.00 元", nullptr}, {"", kNoTaxInput, kPriceLength}},
    {Target::UnitPrice, Typed, "25,000", {"25,000", "25000.00 元", nullptr}, {"25000", "25000.00 元", kPriceDigits}},
    {Target::UnitPrice, Pasted | Committed, "1,234.50", {"", kNoTaxInput, kPriceLength}, {"", kNoTaxInput, kUnclear}},
    {Target::UnitPrice, Pasted, "123,456", {"", kNoTaxInput, kPriceLength}, {"", kNoTaxInput, kPriceLength}},
    {Target::UnitPrice, AllWays, "8000", {"8000", "8000.00 元", nullptr}, {"8000", "8000.00 元", nullptr}},

    // A card number keeps every digit: only a phone loses a country code. A hyphen that joins the
    // number to a word is no minus.
    {Target::CardNumber, AllWays, "0086 6222 0202 0011 2233", {"00866222020200112233", nullptr, nullptr},
     {"00866222020200112233", nullptr, nullptr}},
    {Target::CardNumber, Pasted | Committed, "工行-6222 0202 0011 2233 445", {"6222020200112233445", nullptr, nullptr},
     {"6222020200112233445", nullptr, nullptr}},
    {Target::CardNumber, Pasted | Committed, "-6222", {"", nullptr, kUnclear}, {"", nullptr, kUnclear}},
};

const char* wayName(Way way)
{
    switch (way) {
    case Typed: return "typed";
    case Pasted: return "pasted";
    case Committed: return "committed";
    default: return "";
    }
}

class NumberRules : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        nav = platform::NavigationController::create(std::make_shared<platform::ViewController>());
        app().setRootViewController(nav);
        calc = FangDaiViewController::init();
        nav->pushViewController(calc, false);
        processEvents();
    }
    void TearDown() override
    {
        platform::AlertView::dismissAll();
        platform::ProgressHUD::reset();
        card.reset();
        calc.reset();
        nav.reset();
        AppFixture::TearDown();
    }

    void offer(platform::TextField* field, Way way, const QString& text)
    {
        ASSERT_TRUE(tap(field));
        switch (way) {
        case Typed: typeKeys(text); break;
        case Pasted:
            QGuiApplication::clipboard()->setText(text);
            key(Qt::Key_V, Qt::ControlModifier);
            break;
        case Committed: ASSERT_TRUE(commitComposition(text)); break;
        default: break;
        }
    }
    std::shared_ptr<FangResultViewController> result() const
    {
        return std::dynamic_pointer_cast<FangResultViewController>(nav->topViewController());
    }
    // Taps "开始计算" and reads the result screen's rows, or the alert the tap gave instead.
    QStringList start(QString& alert)
    {
        QStringList values;
        alert.clear();
        if (!tapButton(QStringLiteral("开始计算"))) return values;
        processEvents();
        if (alertShown()) {
            alert = alertMessage();
            tapAlertButton(QStringLiteral("确定"));
            return values;
        }
        auto r = result();
        for (int i = 0; r && i < r->numberOfRows(); ++i) values << r->detailLabelAt(i)->text();
        if (r) {
            tap(nav->navigationBar()->findChild<platform::Button*>(QStringLiteral("back")));
            processEvents();
        }
        return values;
    }
    platform::TextField* cardField()
    {
        if (!card) {
            card = earnings::UpdateAccountsViewController::initForChanging(
                QJsonObject{{"bank", "中国银行"}, {"name", "王晓明"}, {"bankcard", "6217850800012346677"}});
            nav->pushViewController(card, false);
            processEvents();
        }
        return card->lbankNumField();
    }
    void clear(platform::TextField* field)
    {
        ASSERT_TRUE(tap(field));
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_Backspace);
        ASSERT_EQ(field->text(), QString());
    }

    std::shared_ptr<platform::NavigationController> nav;
    std::shared_ptr<FangDaiViewController> calc;
    std::shared_ptr<earnings::UpdateAccountsViewController> card;
};

TEST_F(NumberRules, TypedPastedAndComposedNumbersReadAsTheDesktopsLocaleWritesThem)
{
    // Under ctest's runs for each locale, the locale must have reached Qt.
    const QString desktop = qEnvironmentVariable("QORV_TEST_DESKTOP_LOCALE");
    if (!desktop.isEmpty()) {
        ASSERT_EQ(QLocale::system().name(), desktop);
    }
    const bool comma = TypedNumber::desktopDecimal() == TypedNumber::Decimal::Comma;
    SCOPED_TRACE(comma ? "decimal comma" : "decimal point");
    for (const Row& row : kRows) {
        const Outcome& expected = comma ? row.comma : row.point;
        for (const Way way : {Typed, Pasted, Committed}) {
            if (!(row.ways & way)) continue;
            SCOPED_TRACE(std::string(wayName(way)) + " " + row.offered);
            platform::ProgressHUD::reset();
            const QString offered = QString::fromUtf8(row.offered);
            if (row.target == Target::CardNumber) {
                platform::TextField* field = cardField();
                clear(field);
                offer(field, way, offered);
                EXPECT_EQ(field->text(), QString::fromUtf8(expected.shown));
                EXPECT_EQ(hudStatus(), QString::fromUtf8(expected.message ? expected.message : ""));
                continue;
            }
            if (row.target == Target::LoanAmount) {
                platform::TextField* field = calc->shangZong();
                clear(field);
                offer(field, way, offered);
            } else {
                // A fresh tax form at each visit; an area of 1 m² makes the total the unit price.
                ASSERT_TRUE(tap(calc->RButton()));
                offer(calc->shuiFei_MianJi(), Typed, QStringLiteral("1"));
                offer(calc->shuiFei_DanJia(), way, offered);
            }
            platform::TextField* field = row.target == Target::LoanAmount ? calc->shangZong() : calc->shuiFei_DanJia();
            const QString shown = field->text();
            EXPECT_EQ(shown, QString::fromUtf8(expected.shown));
            EXPECT_EQ(hudStatus(), QString::fromUtf8(expected.message ? expected.message : ""));

            QString alert;
            const QStringList values = start(alert);
            const QString used = QString::fromUtf8(expected.used);
            if (row.target == Target::UnitPrice) {
                EXPECT_EQ(alert.isEmpty() ? values.value(0) : alert, used);
                ASSERT_TRUE(tap(calc->LButton()));
                continue;
            }
            if (used.isEmpty() || !used.front().isDigit()) {
                EXPECT_EQ(alert, used);
                continue;
            }
            // The figures are those of the amount as read (1500 万元, not 1.5), beside the amount as typed.
            ASSERT_EQ(alert, QString());
            LoanInputs asRead = calc->loanInputs();
            asRead.shangZong = used;
            QStringList figures = computeLoan(asRead, CalculatorOptions::shared(), TypedNumber::Decimal::Point).values;
            ASSERT_EQ(figures.size(), values.size());
            figures[1] = shown + QStringLiteral(" 万元");
            EXPECT_EQ(values, figures);
        }
    }
}

}  // namespace
