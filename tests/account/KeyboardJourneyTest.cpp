// A working day by the keys alone, from a first start: the guide, the login typed at once, the
// tabs by Ctrl+Tab and a client opened by Down and Return.
#include "AccountTestSupport.h"

#include "app/AppDelegate.h"
#include "app/GuideViewController.h"
#include "clients/book/ClientMainVC.h"
#include "clients/detail/ClientDetailViewController.h"
#include "platform/lists/TableView.h"
#include "platform/views/ProgressHUD.h"
#include "platform/web/WebView.h"
#include "ui/CustomTabBarController.h"

#include <QApplication>

namespace accounttest {
namespace {

using namespace qorvtest;

class KeyboardJourneyTest : public AccountFixture {
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        for (const char* key : {"everLaunched", "firstLaunch"}) support::SettingsStore::instance().remove(key);
    }
    void TearDown() override
    {
        delegate.reset();
        AccountFixture::TearDown();
    }
    // The app started as the desktop starts it: the delegate makes the login screen the root and,
    // on a first start, shows the guide over it.
    void launch()
    {
        delegate = std::make_shared<app::AppDelegate>();
        app().setDelegate(delegate);
        app().launch();
        processEvents();
        auto root = std::dynamic_pointer_cast<platform::NavigationController>(app().rootViewController());
        ASSERT_TRUE(root);
        login = std::dynamic_pointer_cast<account::LoginViewController>(root->viewControllers().front());
        ASSERT_TRUE(login);
        ASSERT_TRUE(waitFor([&] { return login->isUpdateCheckDone(); }));
        processEvents();
    }
    // The page of the guide that shows, as its own script reckons it.
    int guidePage()
    {
        platform::WebView* web = delegate->guideViewCtrl()->webView();
        QVariant page;
        bool answered = false;
        web->evaluateJavaScript(QStringLiteral("Math.round(document.getElementById('pages').scrollLeft / "
                                               "document.getElementById('pages').clientWidth)"),
                                [&](const QVariant& v) {
                                    page = v;
                                    answered = true;
                                });
        waitFor([&] { return answered; });
        return page.toInt();
    }
    bool guideOnPage(int page)
    {
        return waitFor([&] { return guidePage() == page; });
    }
    template <class T>
    std::shared_ptr<T> top(int tab)
    {
        auto nav = std::dynamic_pointer_cast<platform::NavigationController>(
            login->customTabBarCtrl()->viewControllers().at(size_t(tab)));
        return std::dynamic_pointer_cast<T>(nav->topViewController());
    }

    std::shared_ptr<app::AppDelegate> delegate;
};

TEST_F(KeyboardJourneyTest, TheGuideTheLoginTheTabsAndAClientByKeysAlone)
{
    // The devserver is shared by the program's tests: its count goes on from theirs.
    const int logins = server().requestCount("user/login");
    launch();
    ASSERT_TRUE(waitFor([&] {
        auto guide = delegate->guideViewCtrl();
        return guide && !guide->animating() && !guide->waitingForPage() && guide->view()->isVisible();
    }));
    platform::WebView* web = delegate->guideViewCtrl()->webView();
    ASSERT_TRUE(waitFor([&] { return !web->isLoading() && web->title() == QStringLiteral("欢迎使用"); }));

    // The guide turns its pages by the keys, and none reaches the login form under it.
    key(Qt::Key_Right);
    EXPECT_TRUE(guideOnPage(1));
    key(Qt::Key_Left);
    EXPECT_TRUE(guideOnPage(0));
    key(Qt::Key_PageDown);
    EXPECT_TRUE(guideOnPage(1));
    key(Qt::Key_Return);  // not the last page: on to the next
    EXPECT_TRUE(guideOnPage(2));
    key(Qt::Key_PageUp);
    EXPECT_TRUE(guideOnPage(1));
    key(Qt::Key_Space);
    EXPECT_TRUE(guideOnPage(2));
    EXPECT_TRUE(login->userName()->text().isEmpty());
    EXPECT_TRUE(delegate->guideViewCtrl()->view()->isVisible());
    // On the last page Return takes 立即体验.
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return delegate->guideViewCtrl()->view()->parentWidget() == nullptr; }));

    // The login's number is typed at once, Tab goes to the password, Return signs in.
    processEvents();
    typeKeys(QString::fromLatin1(kDemoPhone));
    EXPECT_EQ(login->userName()->text(), QString::fromLatin1(kDemoPhone));
    key(Qt::Key_Tab);
    typeKeys(QString::fromLatin1(kDemoPassword));
    EXPECT_EQ(login->userPasswrod()->text(), QString::fromLatin1(kDemoPassword));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return inTabs(); }));
    auto tabs = login->customTabBarCtrl();
    ASSERT_TRUE(waitFor([] { return !platform::ProgressHUD::isVisible(); }));

    // Ctrl+Tab to the client book; Down makes its first row current, Return opens that client.
    key(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(tabs->selectedIndex(), 1);
    auto book = top<clients::ClientMainVC>(1);
    ASSERT_TRUE(book);
    ASSERT_TRUE(waitFor([&] { return !book->isLoading() && !platform::ProgressHUD::isVisible(); }));
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(book->mainTablew());
    ASSERT_TRUE(book->mainTablew()->hasFocus()) << "the book's list has the keys";
    key(Qt::Key_Down);
    const auto row = book->mainTablew()->currentRow();
    ASSERT_TRUE(row);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return top<clients::ClientDetailViewController>(1) != nullptr; }));
    auto detail = top<clients::ClientDetailViewController>(1);
    ASSERT_TRUE(waitFor([&] { return detail->hasRecord(); }));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(server().requestCount("user/login"), logins + 1);
}

// Ctrl+Tab and Ctrl+Page Down go on to the next tab and round; Ctrl+Shift+Tab and Ctrl+Page Up
// back. A pushed screen that hides the tab bar keeps them, as it keeps a tap off the bar.
TEST_F(KeyboardJourneyTest, CtrlTabAndCtrlPageKeysGoRoundTheTabsWhileTheTabBarShows)
{
    startLogin();
    ASSERT_TRUE(loginAndWait(kDemoPhone, kDemoPassword));
    auto tabs = login->customTabBarCtrl();
    ASSERT_TRUE(tabs);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int lands;
    } steps[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_PageDown, Qt::ControlModifier, 2},
        {Qt::Key_Tab, Qt::ControlModifier, 0},  // round from the last
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
        {Qt::Key_PageUp, Qt::ControlModifier, 1},
        {Qt::Key_PageUp, Qt::ControlModifier, 0},
    };
    for (const auto& s : steps) {
        waitFor([] { return !platform::ProgressHUD::isVisible(); });
        tabs->tabBar()->buttons().at(size_t(tabs->selectedIndex()))->setFocus(Qt::TabFocusReason);
        key(s.key, s.modifiers);
        EXPECT_EQ(tabs->selectedIndex(), s.lands);
        // The keys leave the bar's button of the tab left, for the tab shown.
        waitFor([] { return !platform::ProgressHUD::isVisible(); });
        processEvents();
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(!focus || !tabs->tabBar()->isAncestorOf(focus));
    }
    // Without Ctrl, Tab is the screen's own.
    waitFor([] { return !platform::ProgressHUD::isVisible(); });
    key(Qt::Key_Tab);
    EXPECT_EQ(tabs->selectedIndex(), 0);

    // 设置 pushed on 我的 hides the tab bar: Ctrl+Tab leaves the broker there.
    ASSERT_TRUE(tap(tabs->tabBar()->buttons().at(2)));
    ASSERT_TRUE(tap(findLabel(QStringLiteral("设置"))));
    ASSERT_TRUE(waitFor([&] { return tabs->tabBarHidden(); }));
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->selectedIndex(), 2);
}

}  // namespace
}  // namespace accounttest
