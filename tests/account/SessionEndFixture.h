#pragma once

// The session-end checks' fixture: the demo broker signed in as a person signs in, on a server of
// the case's own whose password a case can change "on another phone".
#include "AccountTestSupport.h"

#include "account/AccountsOrSecurityMainViewController.h"
#include "account/MyMainViewController.h"
#include "account/SystemSettingsMainViewController.h"
#include "clients/book/ClientMainVC.h"
#include "clients/form/NowRecommendViewController.h"
#include "harness/Services.h"
#include "harness/SignIn.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/AlertView.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/SegmentedControl.h"
#include "support/Session.h"
#include "support/ValidateHelper.h"
#include "ui/CustomTabBar.h"

#include <memory>
#include <string>

namespace accounttest {

using namespace qorvtest;

inline const QString kSetElsewhere = QStringLiteral("moved_on7");

// The demo broker signed in on a server of the case's own, whose password can change "on another
// phone", and the broker's ways to the places and screens the session-end checks go to.
class SessionEndFixture : public AccountFixture {
protected:
    void SetUp() override
    {
        // The demo broker's password changes here: a server of this test's own, fresh on each repeat.
        static int runs = 0;
        serverTag = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                    QStringLiteral("-") + QString::number(++runs);
        AccountFixture::SetUp();
    }

public:
    // Nothing out and nothing turning: every request the app sent has its answer, and the answers
    // have been taken; but for the answers the server holds back on `heldPath`.
    std::string heldPath;
    bool idle()
    {
        return waitForRest([&] {
            const int held = heldPath.empty() ? 0 : server().heldAnswers(heldPath);
            return exchangesInFlight() == held && server().activeRequests() == held && hudKind() != "spinner";
        });
    }
    // A fresh start, signed in as the broker signs in (the form typed, 登录 tapped), on the Home tab
    // with its first loads answered.
    bool signedInFresh()
    {
        platform::AlertView::dismissAll();
        platform::ProgressHUD::reset();
        // Signed out, so that no automatic sign-in covers the form.
        support::Session::signOut();
        startLogin();
        if (!signIn(*login, kDemoPhone, kDemoPassword)) return false;
        return waitFor([&] { return inTabs(); }) && idle();
    }
    bool tapTab(int index)
    {
        auto tabs = login->customTabBarCtrl();
        if (!tabs || index >= int(tabs->tabBar()->buttons().size())) return false;
        const bool tapped = tap(tabs->tabBar()->buttons().at(index));
        return tapped && idle();
    }
    template <class T>
    std::shared_ptr<T> top()
    {
        auto tabs = login->customTabBarCtrl();
        if (!tabs) return nullptr;
        auto nav = std::dynamic_pointer_cast<platform::NavigationController>(tabs->selectedViewController());
        return nav ? std::dynamic_pointer_cast<T>(nav->topViewController()) : nullptr;
    }
    static bool tapRow(platform::TableView* table, platform::IndexPath path)
    {
        if (!table) return false;
        table->scrollToRow(path, platform::TableViewScrollPosition::Middle, false);
        processEvents();
        platform::TableViewCell* cell = table->cellForRowAtIndexPath(path);
        return cell && tap(cell);
    }
    // A pull of the list at its top, with the wheel.
    static bool pull(platform::TableView* table) { return table && wheel(table, -5); }
    // The settings, from the Me tab.
    bool openSettings()
    {
        auto me = top<account::MyMainViewController>();
        return me && tapRow(me->mainTable(), {1, 4}) && top<account::SystemSettingsMainViewController>();
    }
    // The settings' 账号与安全, then 修改登录密码, from the Me tab.
    bool openPasswordChange() { return openSettings() && fillPasswordChange(); }
    // From the settings: 账号与安全, 修改登录密码, and its form filled.
    bool fillPasswordChange()
    {
        if (!top<account::SystemSettingsMainViewController>() || !tap(findLabel(QStringLiteral("账号与安全"))))
            return false;
        if (!top<account::AccountsOrSecurityMainViewController>() || !tap(findLabel(QStringLiteral("修改登录密码"))))
            return false;
        auto form = top<account::loginPassWordViewController>();
        if (!form) return false;
        typeInto(form->oldPWField(), kDemoPassword);
        typeInto(form->newPWField(), QStringLiteral("another_9"));
        typeInto(form->newPWAGField(), QStringLiteral("another_9"));
        return true;
    }
    // The form of a new client, filled: from the book's 未推荐 segment, its 添加.
    bool openClientForm(const QString& phone)
    {
        auto book = top<clients::ClientMainVC>();
        if (!book) return false;
        platform::SegmentedControl* segments = book->segmentedControl();
        if (!segments || !tapAt(segments, QPoint(segments->width() * 3 / 4, segments->height() / 2)) || !idle())
            return false;
        auto add = book->rightCustomItem();
        platform::Button* button = add ? add->buttonView() : nullptr;
        if (!button || button->accessibleName() != QStringLiteral("添加") || !tap(button)) return false;
        auto form = top<clients::NowRecommendViewController>();
        if (!form) return false;
        typeInto(form->lnameField(), QStringLiteral("Zhao"));
        typeInto(form->lphoneNumField(), phone);
        return wheel(form->mainTablew(), 10);
    }
    static QString oldHash() { return support::ValidateHelper::myThreedMD5(QString::fromLatin1(kDemoPassword)); }
};

}  // namespace accounttest
