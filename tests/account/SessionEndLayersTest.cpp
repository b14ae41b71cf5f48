// What a screen had up when its session went goes with it. The broker has a layer up (a card, a
// viewer, a filter, a picker, a sheet, an alert, a menu, a presented screen…) when the session ends
// (the password changed on another phone, and a check the feed sent earlier is answered now) or at
// a logout: the login screen is then what lies on top, at the window's centre and where the layer
// was, with one message at the end of a session (none at a logout), and the keys are the login's.
// A layer a gone screen's answer would bring up after a logout never shows.
#include "SessionEndFixture.h"

#include "app/FeatureRoutes.h"
#include "calculator/ChoseTypeViewController.h"
#include "calculator/FangDaiViewController.h"
#include "clients/book/actionSheetView.h"
#include "clients/booking/ContactShowingsCarViewController.h"
#include "clients/detail/ClientDetailViewController.h"
#include "clients/detail/ClientDetails1Cell.h"
#include "earnings/CodeView.h"
#include "earnings/ShopMainVC.h"
#include "earnings/ShopUserCell.h"
#include "platform/kits/MessageComposeViewController.h"
#include "platform/kits/PeoplePicker.h"
#include "platform/views/ActionSheet.h"
#include "platform/views/Button.h"
#include "platform/views/TextField.h"
#include "property/detail/BuldingDetailViewController.h"
#include "property/detail/TtPicTableViewCell.h"
#include "property/feed/HomeMainVC.h"
#include "property/pickers/SalesEstateViewController.h"
#include "ui/CustomBarButtonItem.h"
#include "ui/DropDownListView.h"
#include "ui/ImageDetailView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>

#include <functional>
#include <vector>

namespace accounttest {
namespace {

// The feed's check for new messages, sent as the feed appears after the sign-in: held back by the
// server, it is the answer that arrives while a layer is up.
const std::string kFeedCheck = "home/getnewmsgno";

class SessionEndLayersTest : public SessionEndFixture {
protected:
    void SetUp() override
    {
        SessionEndFixture::SetUp();
        // The routes between the features the app lays at its start (the building's car button).
        app::installFeatureRoutes();
        // The check stays out while the broker goes to a layer; the app gives up on no answer meanwhile.
        setApiTransferTimeoutMs(10 * 60 * 1000);
        QFile book(QDir(dataDir()).filePath("contacts.vcf"));
        QDir().mkpath(dataDir());
        ASSERT_TRUE(book.open(QIODevice::WriteOnly));
        book.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:李雷\r\nTEL;TYPE=CELL:13900011001\r\nEND:VCARD\r\n");
        // A phone that texts: 短信 presents the composer rather than saying it cannot.
        platform::MessageComposeViewController::setTestSendResult(platform::MessageComposeViewController::Result::Sent);
    }
    void TearDown() override
    {
        platform::MessageComposeViewController::setTestSendResult(std::nullopt);
        keptAlive.reset();
        SessionEndFixture::TearDown();
    }

public:
    // Signed in afresh with the feed's check held back by the server; later checks are answered.
    bool signedInWithTheCheckHeld()
    {
        clearWindow();
        keptAlive.reset();
        // Half an hour on for each pass on the server's clock: the failed login an end costs stays
        // out of the next pass's window.
        m_serverNow += 1800;
        server().setClock([t = m_serverNow] { return t; });
        server().setPassword(kDemoPhone, kDemoPassword);
        devserver::Fault hold;
        hold.held = true;
        server().setFault(kFeedCheck, hold);
        heldPath = kFeedCheck;
        platform::ProgressHUD::reset();
        support::Session::signOut();
        startLogin();
        if (!signIn(*login, kDemoPhone, kDemoPassword)) return false;
        const bool held = waitFor([&] { return inTabs() && server().heldAnswers(kFeedCheck) == 1; });
        server().setFault(kFeedCheck, {});
        return held && idle();
    }
    long long m_serverNow = 2'100'000'000;
    // A screen that outlives its container, as one does while an answer it waits for is on its
    // way (the presenter of a presented screen).
    std::shared_ptr<platform::ViewController> keptAlive;
    // Takes away what an earlier pass left over the window, whatever the code under test did with
    // it, so each pass starts bare.
    void clearWindow()
    {
        platform::AlertView::dismissAll();
        platform::ActionSheet::dismissAll();
        QWidget* rootView = app().rootViewController() ? app().rootViewController()->viewIfLoaded() : nullptr;
        for (QWidget* child : app().window()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child == rootView || child->isHidden() || child->objectName() == QLatin1String("progressHUD")) continue;
            child->hide();
            child->deleteLater();
        }
        processEvents();
    }
    // A point of the window, in its coordinates, at the middle of what shows of the widget.
    static QPoint placeOf(const QWidget* widget)
    {
        return widget->mapTo(widget->window(), widget->rect().center());
    }
    // What a click at the point lands on.
    QWidget* under(QPoint point) { return app().window()->childAt(point); }
    static bool within(const QWidget* outer, const QWidget* w) { return outer && w && (outer == w || outer->isAncestorOf(w)); }
    // Whether what lies at the point is the login screen or an alert over it, and nothing of the
    // screens that were signed in.
    ::testing::AssertionResult loginAt(QPoint point, const QWidget* signedInScreens)
    {
        QWidget* w = under(point);
        if (!w) return ::testing::AssertionFailure() << "nothing at (" << point.x() << "," << point.y() << ")";
        const auto alert = platform::AlertView::topAlert();
        const bool alertThere = alert && within(alert->widget(), w);
        if (within(signedInScreens, w) || (!within(login->view(), w) && !alertThere))
            return ::testing::AssertionFailure()
                   << "at (" << point.x() << "," << point.y() << ") lies " << w->metaObject()->className() << " '"
                   << w->objectName().toStdString() << "', not the login or its alert";
        return ::testing::AssertionSuccess();
    }
    // The alerts a person sees: the boxes over the window.
    int alertsShown()
    {
        int shown = 0;
        for (QWidget* child : app().window()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->objectName() == QLatin1String("alert") && child->isVisible()) ++shown;
        return shown;
    }
    std::shared_ptr<clients::ClientDetailViewController> openClient()
    {
        auto book = tapTab(1) ? top<clients::ClientMainVC>() : nullptr;
        if (!book || !tapRow(book->mainTablew(), {0, 0}) || !idle()) return nullptr;
        return top<clients::ClientDetailViewController>();
    }
    std::shared_ptr<property::BuldingDetailViewController> openBuilding()
    {
        auto feed = top<property::HomeMainVC>();
        if (!feed || !tapRow(feed->mainTablew(), {0, 0}) || !idle()) return nullptr;
        return top<property::BuldingDetailViewController>();
    }
    std::shared_ptr<earnings::ShopMainVC> openShop()
    {
        auto me = tapTab(2) ? top<account::MyMainViewController>() : nullptr;
        if (!me || !me->profileCell() || !tap(me->profileCell()->propertyButton()) || !idle()) return nullptr;
        return top<earnings::ShopMainVC>();
    }
    template <class T>
    static T* shown()
    {
        for (T* w : qorvtest::window()->findChildren<T*>())
            if (w->isVisible()) return w;
        return nullptr;
    }
};

// A layer a screen puts up, as the broker opens it from the Home tab; `open` gives what shows of
// it (where a click on it lands), or null when it did not come.
struct ScreenLayer {
    const char* name;
    std::function<QWidget*(SessionEndLayersTest&)> open;
};

// Every layer a screen can put over the window (the first group) or over itself (the second):
// written from the code that puts each up (a widget given the window as its parent, a presented
// screen, an alert or a sheet; a menu, panel, picker or list over the screen's own view).
std::vector<ScreenLayer> screenLayers()
{
    using T = SessionEndLayersTest;
    return {
        {"the shop's QR card",
         [](T& t) -> QWidget* {
             auto shop = t.openShop();
             if (!shop || !tap(shop->userCell()->codeButton())) return nullptr;
             // A tap anywhere on it closes it: it lies over the whole window.
             return T::shown<earnings::CodeView>();
         }},
        {"the building's picture viewer",
         [](T& t) -> QWidget* {
             auto building = t.openBuilding();
             auto* pictures = building ? dynamic_cast<property::TtPicTableViewCell*>(
                                             building->mainTableView()->cellForRowAtIndexPath({0, 0}))
                                       : nullptr;
             if (!pictures || pictures->imageButtons().empty() || !tap(pictures->imageButtons().front())) return nullptr;
             return T::shown<ui::ImageDetailView>();
         }},
        {"the client book's status filter",
         [](T& t) -> QWidget* {
             auto book = t.tapTab(1) ? t.top<clients::ClientMainVC>() : nullptr;
             if (!book || !tap(book->rightCustomItem()->buttonView()) || !t.idle() ||
                 !T::tapRow(book->menuTable(), {0, 1}))
                 return nullptr;
             auto* filter = T::shown<clients::actionSheetView>();
             return filter && t.idle() ? filter->table() : nullptr;
         }},
        {"the client form's contact picker",
         [](T& t) -> QWidget* {
             if (!t.tapTab(1) || !t.openClientForm(QStringLiteral("13600004999"))) return nullptr;
             auto form = t.top<clients::NowRecommendViewController>();
             // Back up to the name, whose row opens the picker.
             if (!form || !wheel(form->mainTablew(), -10)) return nullptr;
             platform::TableViewCell* nameRow = form->mainTablew()->cellForRowAtIndexPath({0, 0});
             if (!nameRow || !tap(nameRow->accessoryView())) return nullptr;
             auto picker = std::dynamic_pointer_cast<platform::PeoplePicker>(form->presentedViewController());
             t.keptAlive = form;
             return picker ? picker->table() : nullptr;
         }},
        {"the client's SMS composer",
         [](T& t) -> QWidget* {
             auto client = t.openClient();
             auto* first = client ? dynamic_cast<clients::ClientDetails1Cell*>(
                                        client->mainTable()->cellForRowAtIndexPath({0, 0}))
                                  : nullptr;
             if (!first || !tap(first->messageButton())) return nullptr;
             auto composer = client->presentedViewController();
             t.keptAlive = client;
             return composer ? composer->view() : nullptr;
         }},
        {"the client's dial alert",
         [](T& t) -> QWidget* {
             auto client = t.openClient();
             auto* first = client ? dynamic_cast<clients::ClientDetails1Cell*>(
                                        client->mainTable()->cellForRowAtIndexPath({0, 0}))
                                  : nullptr;
             if (!first || !tap(first->phoneButton())) return nullptr;
             return findButton(QStringLiteral("呼叫"));
         }},
        {"the shop's share sheet",
         [](T& t) -> QWidget* {
             auto shop = t.openShop();
             if (!shop || !tap(shop->rightCustomItem()->buttonView())) return nullptr;
             return findButton(QStringLiteral("微信好友"));
         }},
        {"the client book's ⋯ menu",
         [](T& t) -> QWidget* {
             auto book = t.tapTab(1) ? t.top<clients::ClientMainVC>() : nullptr;
             if (!book || !tap(book->rightCustomItem()->buttonView()) || !t.idle()) return nullptr;
             return book->isMenuShown() ? book->menuTable() : nullptr;
         }},
        {"the car booking's time panel",
         [](T& t) -> QWidget* {
             auto building = t.openBuilding();
             if (!building || !tap(building->contactCarButton()) || !t.idle()) return nullptr;
             auto booking = t.top<clients::ContactShowingsCarViewController>();
             if (!booking || !T::tapRow(booking->mainTablew(), {2, 1}) || !t.idle()) return nullptr;
             return booking->dateView()->isHidden() ? nullptr : booking->dateShowView();
         }},
        {"the shop's property picker's dropped list",
         [](T& t) -> QWidget* {
             auto shop = t.openShop();
             // Its 添加 is the list's footer: down to it, then tapped.
             if (!shop || !wheel(shop->mainTable(), 20) || !tap(shop->addButton()) || !t.idle()) return nullptr;
             auto picker = t.top<property::SalesEstateViewController>();
             if (!picker || !tap(picker->filterBar()->titleButton(0)) || !t.idle()) return nullptr;
             platform::TableView* list = picker->filterBar()->mTableView();
             return list && list->isVisible() ? list : nullptr;
         }},
        {"the calculator's 按揭年限 picker",
         [](T& t) -> QWidget* {
             auto me = t.tapTab(2) ? t.top<account::MyMainViewController>() : nullptr;
             if (!me || !T::tapRow(me->mainTable(), {1, 3}) || !t.idle()) return nullptr;
             auto calc = t.top<calculator::FangDaiViewController>();
             if (!calc || !tapButtonWithTag(4, calc->view()) || !calc->picker()) return nullptr;
             return findButton(QStringLiteral("确定"), calc->picker()->view());
         }},
    };
}

TEST_F(SessionEndLayersTest, ALayerUpWhenTheSessionEndsGoesWithItsScreens)
{
    for (const ScreenLayer& layer : screenLayers()) {
        SCOPED_TRACE(layer.name);
        // The converse: the same answer, with the password holding, leaves the layer where it is.
        ASSERT_TRUE(signedInWithTheCheckHeld()) << layer.name;
        QPointer<QWidget> shownPart = layer.open(*this);
        ASSERT_TRUE(shownPart) << "could not open " << layer.name;
        ASSERT_TRUE(idle());
        const QPoint place = placeOf(shownPart);
        ASSERT_TRUE(within(shownPart, under(place))) << layer.name << " does not lie on top where it shows";
        const int alertsBefore = alertsShown();
        server().releaseHeld(kFeedCheck);
        ASSERT_TRUE(idle());
        EXPECT_TRUE(inTabs()) << layer.name;
        EXPECT_EQ(alertsShown(), alertsBefore) << layer.name;
        EXPECT_TRUE(shownPart && within(shownPart, under(place)))
            << layer.name << " went though the session holds";

        // The password changes on another phone, and the check answers with the layer up.
        ASSERT_TRUE(signedInWithTheCheckHeld()) << layer.name;
        shownPart = layer.open(*this);
        ASSERT_TRUE(shownPart) << "could not open " << layer.name;
        ASSERT_TRUE(idle());
        const QPoint at = placeOf(shownPart);
        ASSERT_TRUE(within(shownPart, under(at))) << layer.name << " does not lie on top where it shows";
        QPointer<QWidget> signedIn = login->customTabBarCtrl()->view();
        server().setPassword(kDemoPhone, kSetElsewhere.toStdString());
        server().releaseHeld(kFeedCheck);
        ASSERT_TRUE(idle());

        EXPECT_FALSE(inTabs()) << layer.name;
        EXPECT_TRUE(loginAt(app().window()->rect().center(), signedIn)) << layer.name << ", the window's centre";
        EXPECT_TRUE(loginAt(at, signedIn)) << layer.name << ", where it showed";
        EXPECT_EQ(alertsShown(), 1) << layer.name;
        EXPECT_EQ(alertMessage(), QStringLiteral("登录已失效,请重新登录")) << layer.name;
        QWidget* keys = QApplication::focusWidget();
        const auto alert = platform::AlertView::topAlert();
        EXPECT_TRUE(within(login->view(), keys) || (alert && within(alert->widget(), keys)))
            << layer.name << ": the keys are in " << (keys ? keys->metaObject()->className() : "nothing");
        // Once the message is answered, the keys type the new password into the login's field.
        ASSERT_TRUE(tapAlertButton(QStringLiteral("确定"))) << layer.name;
        ASSERT_TRUE(idle());
        typeKeys(QStringLiteral("k9"));
        EXPECT_EQ(login->userPasswrod()->text(), QStringLiteral("k9")) << layer.name << ": the typing went elsewhere";
        EXPECT_TRUE(loginAt(at, signedIn)) << layer.name << ", where it showed, once the message is answered";
        EXPECT_EQ(alertsShown(), 0) << layer.name;
    }
}

// Logouts while something of the signed-in screens is up: a menu left open on another tab, an
// alert that came over the password change as it was being sent; and an answer to a gone screen
// that arrives after a logout.
TEST_F(SessionEndLayersTest, ALogoutTakesTheScreensLayersAndNoneComesAfter)
{
    devserver::Fault update;
    update.held = true;
    update.rawBody = R"({"result":1,"errcode":0,"message":"","data":{"version":"9.9.9","url":"http://127.0.0.1/app","constraint":0}})";
    const QString updateQuestion = QStringLiteral("当前有新版本,是否更新？");

    struct Logout {
        const char* name;
        // Goes from the Home tab to the logout with something up, and logs out; gives what showed
        // of it before the logout (null: nothing was up yet).
        std::function<bool(QPointer<QWidget>& shownPart)> run;
        // The answer the logout left on its way, let go afterwards ("": none).
        std::string lateAnswer;
    };
    const std::vector<Logout> logouts = {
        {"the ⋯ menu left open on the Clients tab, 退出账号 in the settings",
         [&](QPointer<QWidget>& shownPart) {
             auto book = tapTab(1) ? top<clients::ClientMainVC>() : nullptr;
             if (!book || !tap(book->rightCustomItem()->buttonView()) || !idle() || !book->isMenuShown()) return false;
             shownPart = book->menuTable();
             return tapTab(2) && openSettings() && tapButton(QStringLiteral("退出账号"));
         },
         ""},
        {"the update question over the password change being sent",
         [&](QPointer<QWidget>& shownPart) {
             if (!tapTab(2) || !openSettings()) return false;
             server().setFault("common/updateapp", update);
             if (!tap(findLabel(QStringLiteral("检查更新"))) ||
                 !waitFor([&] { return server().heldAnswers("common/updateapp") == 1; }))
                 return false;
             if (!fillPasswordChange()) return false;
             devserver::Fault hold;
             hold.held = true;
             server().setFault("user/changepassword", hold);
             if (!tapButton(QStringLiteral("确认修改")) ||
                 !waitFor([&] { return server().heldAnswers("user/changepassword") == 1; }))
                 return false;
             // The question comes over the spinner, then the change is answered: it went through.
             server().releaseHeld("common/updateapp");
             if (!waitFor([&] { return alertShown() && alertMessage() == updateQuestion; })) return false;
             shownPart = findButton(QStringLiteral("确定"), platform::AlertView::topAlert()->widget());
             server().releaseHeld("user/changepassword");
             return waitFor([&] { return !inTabs(); });
         },
         ""},
        {"the update question answered after 退出账号",
         [&](QPointer<QWidget>&) {
             if (!tapTab(2) || !openSettings()) return false;
             server().setFault("common/updateapp", update);
             return tap(findLabel(QStringLiteral("检查更新"))) &&
                    waitFor([&] { return server().heldAnswers("common/updateapp") == 1; }) &&
                    tapButton(QStringLiteral("退出账号"));
         },
         "common/updateapp"},
    };

    for (const Logout& logout : logouts) {
        SCOPED_TRACE(logout.name);
        ASSERT_TRUE(signedInWithTheCheckHeld());
        server().releaseHeld(kFeedCheck);
        heldPath = logout.lateAnswer;
        ASSERT_TRUE(idle());
        QPointer<QWidget> signedIn = login->customTabBarCtrl()->view();
        QPointer<QWidget> shownPart;
        ASSERT_TRUE(logout.run(shownPart)) << "could not log out with " << logout.name;
        const std::optional<QPoint> at = shownPart ? std::optional(placeOf(shownPart)) : std::nullopt;
        if (!logout.lateAnswer.empty()) {
            ASSERT_TRUE(idle());
            server().releaseHeld(logout.lateAnswer);
            heldPath.clear();
        }
        ASSERT_TRUE(idle());
        server().clearFaults();

        EXPECT_FALSE(inTabs()) << logout.name;
        EXPECT_TRUE(loginAt(app().window()->rect().center(), signedIn)) << logout.name << ", the window's centre";
        if (at) {
            EXPECT_TRUE(loginAt(*at, signedIn)) << logout.name << ", where it showed";
        }
        EXPECT_EQ(alertsShown(), 0) << logout.name << ": " << alertMessage().toStdString();
        // The keys are the login's: typing lands in its number.
        EXPECT_TRUE(within(login->view(), QApplication::focusWidget())) << logout.name;
        typeKeys(QStringLiteral("139"));
        EXPECT_EQ(login->userName()->text(), QStringLiteral("139")) << logout.name << ": the typing went elsewhere";
    }
}

}  // namespace
}  // namespace accounttest
