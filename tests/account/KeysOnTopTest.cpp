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

#include <QAccessible>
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
        ASSERT_TRUE(waitUntilIdle());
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

    // Every widget Tab lands on from nowhere until it comes round to the first again.
    static std::vector<QWidget*> tabRound()
    {
        if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
        std::vector<QWidget*> out;
        for (int i = 0; i < 60; ++i) {
            // As a person waits for a spinner that holds the keys (a tab loading what it shows).
            waitFor([] { return !platform::ProgressHUD::isVisible(); });
            key(Qt::Key_Tab);
            QWidget* w = QApplication::focusWidget();
            if (!w || (!out.empty() && w == out.front())) break;
            out.push_back(w);
        }
        return out;
    }

    int logins = 0;
    std::shared_ptr<ui::CustomTabBarController> tabs;
    std::shared_ptr<property::HomeMainVC> feed;
};

TEST_F(KeysOnTopTest, TabSpaceAndReturnFromTheFeedNeverSignInAgain)
{
    signInByClick();
    // Tab goes round the feed's controls, never to the login form under the tabs (which lie over
    // the login screen's view).
    const std::vector<QWidget*> reached = tabRound();
    ASSERT_FALSE(reached.empty());
    for (QWidget* w : reached) EXPECT_TRUE(tabs->view()->isAncestorOf(w)) << w->metaObject()->className();
    // Keys a field of the login form still holds (given to it from code) sign nobody in again.
    login->userPasswrod()->setFocus();
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    key(Qt::Key_Tab, Qt::ShiftModifier);
    login->userPasswrod()->setFocus();
    key(Qt::Key_Space);
    key(Qt::Key_Space);
    processEvents();
    expectSignedInOnce();
    EXPECT_FALSE(platform::ProgressHUD::isVisible());

    // End and Home move the feed, whatever the keys before them did (Home once the next page the
    // end asked for has come: its spinner holds the keys meanwhile).
    login->userPasswrod()->setFocus();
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
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(std::dynamic_pointer_cast<account::SystemSettingsMainViewController>(tab(2)->topViewController()));
    expectSignedInOnce();
}

TEST_F(KeysOnTopTest, TabAndShiftTabLandOnlyOnTheControlsOfTheScreenOnTop)
{
    signInByClick();
    // On each tab's root, Tab goes round what that tab shows and the tab bar, nothing under it.
    for (int index : {0, 1, 2}) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(tap(tabs->tabBar()->buttons().at(size_t(index))));
        ASSERT_EQ(tabs->selectedIndex(), index);
        ASSERT_TRUE(waitFor([] { return !platform::ProgressHUD::isVisible(); }));  // it holds the keys
        const std::vector<QWidget*> reached = tabRound();
        ASSERT_FALSE(reached.empty());
        for (QWidget* w : reached)
            EXPECT_TRUE(tab(index)->view()->isAncestorOf(w) || tabs->tabBar()->isAncestorOf(w))
                << w->metaObject()->className();
    }
    expectSignedInOnce();

    // A pushed form gives its first field the keys; Tab goes on through its fields in order, and
    // round the form alone.
    auto form = openPasswordForm();
    ASSERT_TRUE(form);
    processEvents();
    const std::string first = "输入旧密码", second = "输入新密码", last = "再次输入新密码";
    EXPECT_EQ(focusedField().toStdString(), first);
    key(Qt::Key_Tab);
    EXPECT_EQ(focusedField().toStdString(), second);
    key(Qt::Key_Tab);
    EXPECT_EQ(focusedField().toStdString(), last);
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focusedField().toStdString(), second);
    const std::vector<QWidget*> reached = tabRound();
    for (QWidget* w : reached) EXPECT_TRUE(tab(2)->view()->isAncestorOf(w)) << w->metaObject()->className();
    // From nothing, Shift+Tab starts at the form's last control, and Tab at its first.
    ASSERT_TRUE(QApplication::focusWidget());
    QApplication::focusWidget()->clearFocus();
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), reached.back());
    QApplication::focusWidget()->clearFocus();
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), reached.front());
    expectSignedInOnce();
}

// Every interface a screen reader reaches from the window, depth first.
void reachAll(QAccessibleInterface* iface, std::vector<QAccessibleInterface*>& out, int depth = 0)
{
    if (!iface || !iface->isValid() || depth > 60) return;
    out.push_back(iface);
    for (int i = 0; i < iface->childCount(); ++i) reachAll(iface->child(i), out, depth + 1);
}

TEST_F(KeysOnTopTest, AScreenReaderNeitherHearsNorActsOnTheLoginFormUnderTheTabs)
{
    signInByClick();
    for (int index : {0, 1, 2}) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(tap(tabs->tabBar()->buttons().at(size_t(index))));
        ASSERT_TRUE(waitFor([] { return !platform::ProgressHUD::isVisible(); }));
        std::vector<QAccessibleInterface*> heard;
        reachAll(QAccessible::queryAccessibleInterface(window()), heard);
        ASSERT_GT(heard.size(), 5u);
        for (QAccessibleInterface* i : heard) {
            // What the login screen shows besides the tabs laid over it: its form, its picture.
            auto* w = qobject_cast<QWidget*>(i->object());
            const bool underTabs = w && login->view()->isAncestorOf(w) && !tabs->view()->isAncestorOf(w) &&
                                   !w->isAncestorOf(tabs->view());
            EXPECT_FALSE(underTabs) << "heard under the tabs: " << w->metaObject()->className() << " '"
                                    << i->text(QAccessible::Name).toStdString() << "'";
        }
    }
    // Held from before (a screen reader may keep what it once reached), the form's controls do
    // nothing asked of them: the covered 登录 signs nobody in, its fields take no text.
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(login->loginBtn());
    ASSERT_TRUE(button && button->actionInterface());
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QAccessibleInterface* password = QAccessible::queryAccessibleInterface(login->userPasswrod());
    ASSERT_TRUE(password && password->editableTextInterface());
    const QString typed = login->userPasswrod()->text();
    password->editableTextInterface()->insertText(0, QStringLiteral("x"));
    processEvents();
    EXPECT_EQ(login->userPasswrod()->text(), typed);
    EXPECT_FALSE(platform::ProgressHUD::isVisible());
    expectSignedInOnce();
}

}  // namespace
}  // namespace accounttest
