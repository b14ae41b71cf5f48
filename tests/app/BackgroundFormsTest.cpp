// The app's window loses the keys to another program's window midway through a form and gets them
// back, as a broker who looks something up elsewhere does: every form whose screen acts when a
// field's edit ends (keeps or checks what was typed, puts the form back in place) hears of no end
// and no new beginning, and the field goes on as it was.
#include "account/AccountsOrSecurityMainViewController.h"
#include "calculator/FangDaiViewController.h"
#include "clients/booking/ContactShowingsCarViewController.h"
#include "clients/form/NowRecommendViewController.h"
#include "earnings/UpdateAccountsViewController.h"
#include "harness/Ui.h"
#include "platform/views/Button.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/TextField.h"
#include "ui/ServerFixture.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

using namespace qorvtest;
using platform::TextField;
using platform::TextFieldDelegate;

namespace {

// Stands between a field and its screen: every call goes on to the screen, and the beginnings and
// ends of editing are counted on the way.
class EditingCount : public TextFieldDelegate {
public:
    explicit EditingCount(TextField* field) : m_field(field), m_screen(field->delegate()) { field->setDelegate(this); }
    ~EditingCount() override
    {
        if (m_field) m_field->setDelegate(m_screen);
    }
    EditingCount(const EditingCount&) = delete;
    EditingCount& operator=(const EditingCount&) = delete;

    bool textFieldShouldBeginEditing(TextField& f) override { return !m_screen || m_screen->textFieldShouldBeginEditing(f); }
    void textFieldDidBeginEditing(TextField& f) override
    {
        ++began;
        if (m_screen) m_screen->textFieldDidBeginEditing(f);
    }
    void textFieldDidEndEditing(TextField& f) override
    {
        ++ended;
        if (m_screen) m_screen->textFieldDidEndEditing(f);
    }
    bool textFieldShouldReturn(TextField& f) override { return !m_screen || m_screen->textFieldShouldReturn(f); }
    bool textFieldShouldChangeCharacters(TextField& f, int start, int length, const QString& replacement) override
    {
        return !m_screen || m_screen->textFieldShouldChangeCharacters(f, start, length, replacement);
    }

    int began = 0;
    int ended = 0;

private:
    QPointer<TextField> m_field;
    TextFieldDelegate* m_screen;
};

class BackgroundFormsTest : public uitest::DemoStackFixture {};

TEST_F(BackgroundFormsTest, ASwitchToAnotherWindowLeavesEveryFormsFieldEditing)
{
    using calculator::FangDaiViewController;
    using clients::ContactShowingsCarViewController;
    using clients::NowRecommendViewController;
    using earnings::UpdateAccountsViewController;
    using Password = account::loginPassWordViewController;
    const auto taxForm = [this] {
        auto calc = push(FangDaiViewController::init());
        EXPECT_TRUE(tap(calc->RButton()));
        return calc;
    };
    const auto booking = [this] {
        auto form = std::make_shared<ContactShowingsCarViewController>();
        form->setIsnews(false);
        form->setLsid("1");
        form->setLhname("玉林公馆");
        form->setCid("2");
        form->setCname("客户二");
        form->setCsex("1");
        return push(form);
    };
    struct Case {
        const char* label;
        std::function<TextField*()> open;
        const char* typed;    // by keys, or, in Chinese, composed in pinyin and taken
        const char* pinyin;
        const char* more;     // typed on after coming back
    } cases[] = {
        {"添加客户's phone", [&] { return push(std::make_shared<NowRecommendViewController>())->lphoneNumField(); },
         "13800", nullptr, "1"},
        {"添加客户's name", [&] { return push(std::make_shared<NowRecommendViewController>())->lnameField(); }, "张",
         "zhang", "a"},
        {"the bank card's number", [&] { return push(UpdateAccountsViewController::initForAdding())->lbankNumField(); },
         "6222", nullptr, "0"},
        {"the bank card's number again",
         [&] { return push(UpdateAccountsViewController::initForAdding())->lbankNum2Field(); }, "6222", nullptr, "0"},
        {"the old password", [&] { return push(Password::initWithTitle("修改登录密码"))->oldPWField(); }, "old1", nullptr, "x"},
        {"the new password", [&] { return push(Password::initWithTitle("修改登录密码"))->newPWField(); }, "new1", nullptr, "x"},
        {"the tax form's unit price", [&] { return taxForm()->shuiFei_DanJia(); }, "123", nullptr, "4"},
        {"the tax form's area", [&] { return taxForm()->shuiFei_MianJi(); }, "88.5", nullptr, "1"},
        {"the car booking's pick-up place", [&] { return booking()->laddressField(); }, "春熙路", "chunxilu", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TextField* field = c.open();
        ASSERT_TRUE(field);
        EditingCount count(field);
        ASSERT_TRUE(tap(field));
        if (c.pinyin) {
            ASSERT_TRUE(compose(QString::fromUtf8(c.pinyin)));
            ASSERT_TRUE(commitComposition(QString::fromUtf8(c.typed)));
        } else {
            QTest::keyClicks(field, c.typed);
        }
        const QString typed = field->text();
        ASSERT_EQ(typed, QString::fromUtf8(c.typed));
        // Editing began once: at the tap, or as the form came and gave its first field the keys.
        ASSERT_LE(count.began, 1);
        ASSERT_TRUE(field->hasFocus());
        const int began = count.began;
        ASSERT_TRUE(visitAnotherWindow());
        EXPECT_EQ(field->text(), typed);
        EXPECT_EQ(QApplication::focusWidget(), field);
        EXPECT_EQ(count.began, began);
        EXPECT_EQ(count.ended, 0);
        EXPECT_FALSE(hudVisible()) << hudStatus().toStdString();
        QTest::keyClicks(field, c.more);
        EXPECT_EQ(field->text(), typed + c.more);
        nav->popToRootViewController(false);
        processEvents();
        platform::ProgressHUD::reset();
    }
}

}  // namespace
