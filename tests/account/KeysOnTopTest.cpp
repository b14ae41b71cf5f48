// After signing in by a click on "登录", the login form lies under the tabs: Tab, Shift+Tab, Space
// and Return from any screen in the tabs never reach it (nor a tab's button), so no key signs in
// again, and the focus moves only among the fields of the screen on top. Every key goes to the
// window as the keyboard sends it.
#include "AccountTestSupport.h"

#include "account/AccountsOrSecurityMainViewController.h"
#include "account/SystemSettingsMainViewController.h"
#include "harness/SignIn.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "platform/lists/TableView.h"
#include "platform/views/TextField.h"
#include "property/detail/BuldingDetailViewController.h"
#include "property/feed/HomeMainVC.h"
#include "ui/CustomTabBarController.h"

#include <QApplication>

namespace accounttest {
namespace {

using namespace qorvtest;

class KeysOnTopTest : public AccountFixture {
protected:
    // Signs the demo broker in as a person does: typing, then a click on "登录"; waits for the feed.
    void signInByClick()
    {
        startLogin();
        const int before = server().requestCount("user/login");
        ASSERT_TRUE(signIn(*login, kDemoPhone, kDemoPassword));
        ASSERT_TRUE(waitFor([&] { return inTabs(); }));
        logins = server().requestCount("user/login");
        ASSERT_EQ(logins, before + 1);
        tabs = login->customTabBarCtrl();
        feed = std::dynamic_pointer_cast<property::HomeMainVC>(tab(0)->viewControllers().front());
        ASSERT_TRUE(feed);
        ASSERT_TRUE(waitFor([&] { return feed->list()->list().rowCount() > 0 && !platform::ProgressHUD::isVisible(); }));
    }
    std::shared_ptr<platform::NavigationController> tab(int index) const
    {
        return std::dynamic_pointer_cast<platform::NavigationController>(tabs->viewControllers().at(size_t(index)));
    }
    // No key signed in again or rebuilt the tabs.
    void expectSignedInOnce()
    {
        EXPECT_EQ(server().requestCount("user/login"), logins);
        EXPECT_EQ(login->customTabBarCtrl(), tabs);
    }
    static bool tapRowTitled(const QString& title) { return tap(findLabel(title)); }
    // Me, 设置, 账号与安全, 修改登录密码, by taps.
    std::shared_ptr<account::loginPassWordViewController> openPasswordForm()
    {
        auto me = tab(2);
        if (!tap(tabs->tabBar()->buttons().at(2)) || !tapRowTitled(QStringLiteral("设置"))) return nullptr;
        if (!waitForTop<account::SystemSettingsMainViewController>(me) || !tapRowTitled(QStringLiteral("账号与安全")))
            return nullptr;
        if (!waitForTop<account::AccountsOrSecurityMainViewController>(me) ||
            !tapRowTitled(QStringLiteral("修改登录密码")))
            return nullptr;
        return waitForTop<account::loginPassWordViewController>(me);
    }

    int logins = 0;
    std::shared_ptr<ui::CustomTabBarController> tabs;
    std::shared_ptr<property::HomeMainVC> feed;
};

TEST_F(KeysOnTopTest, TabSpaceAndReturnFromTheFeedNeverSignInAgain)
{
    signInByClick();
    for (int i = 0; i < 3; ++i) key(Qt::Key_Tab);
    EXPECT_EQ(focusedField().toStdString(), "nothing") << "the feed has no field";
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    key(Qt::Key_Tab, Qt::ShiftModifier);
    key(Qt::Key_Space);
    key(Qt::Key_Space);
    processEvents();
    expectSignedInOnce();
    EXPECT_FALSE(platform::ProgressHUD::isVisible());

    // End and Home move the feed, whatever the keys before them did (Home once the next page the
    // end asked for has come: its spinner holds the keys meanwhile).
    key(Qt::Key_End);
    EXPECT_GT(feed->mainTablew()->contentOffset().y(), 0);
    ASSERT_TRUE(waitFor([] { return !platform::ProgressHUD::isVisible(); }));
    key(Qt::Key_Home);
    EXPECT_EQ(feed->mainTablew()->contentOffset().y(), 0);
}

TEST_F(KeysOnTopTest, SpaceAfterASignInByClickOrATabButtonPushActsOnNothingUnderIt)
{
    signInByClick();
    // A building opened from the feed.
    ASSERT_TRUE(tap(feed->mainTablew()->cellForRowAtIndexPath({0, 0})));
    ASSERT_TRUE(waitForTop<property::BuldingDetailViewController>(tab(0)));
    key(Qt::Key_Space);
    key(Qt::Key_Return);
    processEvents();
    expectSignedInOnce();
    EXPECT_TRUE(std::dynamic_pointer_cast<property::BuldingDetailViewController>(tab(0)->topViewController()));
    ASSERT_TRUE(waitFor([] { return !platform::ProgressHUD::isVisible(); }));
    ASSERT_TRUE(tap(tab(0)->topViewController()->navigationItem().leftBarButtonItem->customView()));
    ASSERT_EQ(tab(0)->topViewController(), feed);

    // 设置, opened from the Me tab after a tap on its button: Space leaves the broker there.
    ASSERT_TRUE(tap(tabs->tabBar()->buttons().at(2)));
    ASSERT_TRUE(tapRowTitled(QStringLiteral("设置")));
    ASSERT_TRUE(waitForTop<account::SystemSettingsMainViewController>(tab(2)));
    key(Qt::Key_Space);
    key(Qt::Key_Return);
    processEvents();
    EXPECT_TRUE(std::dynamic_pointer_cast<account::SystemSettingsMainViewController>(tab(2)->topViewController()));
    expectSignedInOnce();
}

TEST_F(KeysOnTopTest, TabAndShiftTabLandOnlyOnTheFieldsOfTheScreenOnTop)
{
    signInByClick();
    // From nothing on each tab's root: none has a field, so the focus stays nowhere.
    for (int index : {0, 1, 2}) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(tap(tabs->tabBar()->buttons().at(size_t(index))));
        ASSERT_EQ(tabs->selectedIndex(), index);
        for (Qt::KeyboardModifiers m : {Qt::NoModifier, Qt::ShiftModifier, Qt::NoModifier}) {
            key(Qt::Key_Tab, m);
            EXPECT_EQ(focusedField().toStdString(), "nothing");
        }
    }
    expectSignedInOnce();

    // A pushed form: from nothing to its first field; around from its last field to its first
    // and back.
    auto form = openPasswordForm();
    ASSERT_TRUE(form);
    const std::string first = "输入旧密码", second = "输入新密码", last = "再次输入新密码";
    struct Step {
        Qt::KeyboardModifiers modifiers;
        std::string lands;
    };
    const std::vector<Step> steps = {
        {Qt::NoModifier, first}, {Qt::NoModifier, second}, {Qt::NoModifier, last},
        {Qt::NoModifier, first},  // from the last field
        {Qt::ShiftModifier, last},  // from the first field
        {Qt::ShiftModifier, second},
    };
    for (const Step& s : steps) {
        key(Qt::Key_Tab, s.modifiers);
        EXPECT_EQ(focusedField().toStdString(), s.lands);
    }
    // From nothing, Shift+Tab starts at the last field.
    ASSERT_TRUE(QApplication::focusWidget());
    QApplication::focusWidget()->clearFocus();
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focusedField().toStdString(), last);
    key(Qt::Key_Return);
    key(Qt::Key_Space);
    processEvents();
    expectSignedInOnce();
}

}  // namespace
}  // namespace accounttest
