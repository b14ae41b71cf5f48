// The shop page with its QR card and share sheet, the shop preview, sharing for rewards, my
// rewards and an activity's page and rules, as the demo broker sees them.
#include "ScreenTour.h"

#include "earnings/ActivityDetailViewController.h"
#include "earnings/ShareRecords.h"
#include "earnings/SharePrizesViewController.h"
#include "earnings/ShopMainVC.h"
#include "earnings/ShopUserCell.h"
#include "earnings/WebViewController.h"
#include "harness/Ui.h"
#include "platform/core/Application.h"
#include "platform/core/SecretStore.h"
#include "platform/kits/ShareKit.h"
#include "platform/lists/TableView.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/Button.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/SegmentedControl.h"
#include "platform/web/WebView.h"
#include "support/SettingsStore.h"
#include "support/ValidateHelper.h"

namespace {

// Opens the settings store before the first value is written, then puts a plain root under the
// screens to come. The secrets are given a memory store, while the settings have a file in the
// data directory.
std::shared_ptr<platform::NavigationController> shopStack()
{
    support::SettingsStore::instance().open(platform::Application::instance()->dataDir() + "/settings.json",
                                            std::make_shared<platform::MemorySecretStore>());
    support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("13800138000"), "lusername");
    support::ValidateHelper::writeUserDefaultObjectValue(support::ValidateHelper::myThreedMD5("qorv2026"), "lpassword");
    support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("晓明看房"), "lnickname");
    // The same code is passed to shopLink in the shop stop, so a change here has to be made there
    // too.
    support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("QV138000"), "markCode");
    auto nav = platform::NavigationController::create(std::make_shared<platform::ViewController>());
    platform::Application::instance()->setRootViewController(nav);
    return nav;
}

// Rests first, because just after a push the progress display may not be up yet and the wait for
// it to go would end at once. The second rest lets the screen take in what arrived.
void settle()
{
    screens::waitForRest();
    qorvtest::waitFor([] { return !platform::ProgressHUD::isVisible(); }, 8000);
    screens::waitForRest();
}

// Hands back the same pointer with its own type, so that a caller can create, push and keep a
// screen in one statement.
template <class T>
std::shared_ptr<T> shown(const std::shared_ptr<platform::NavigationController>& nav, std::shared_ptr<T> screen)
{
    nav->pushViewController(screen, false);
    settle();
    return screen;
}

// A view that has not begun to load is also not loading, so the address must be set as well. A
// null view does not meet the condition, and the wait then runs to its limit.
void loaded(platform::WebView* web)
{
    qorvtest::waitFor([web] { return web && !web->url().isEmpty() && !web->isLoading(); }, 20000);
    settle();
}

screens::Register shopStop{73, "earnings-shop", [](screens::TourContext& c) {
    auto nav = shopStack();
    auto shop = shown(nav, earnings::ShopMainVC::init());
    // The progress display alone does not show that the user's details have come, so they are
    // waited for by themselves.
    qorvtest::waitFor([&] { return !shop->userInfo().isEmpty(); }, 8000);
    settle();
    c.shot("shop-page");
    shop->btnClick();
    screens::waitForRest();
    c.shot("shop-qr-card");
    if (auto* window = platform::Application::instance()->window())
        if (QWidget* card = window->childAt(window->width() / 2, window->height() / 2)) qorvtest::tap(card);
    screens::waitForRest();
    shop->rightBarBtnAction(nullptr);
    screens::waitForRest();
    c.shot("shop-share-sheet");
    // The sheet is closed before the preview is pushed, or it could lie over the page in the next
    // picture.
    platform::ShareKit::cancelSheet();
    screens::waitForRest();
    auto preview = shown(nav, earnings::WebViewController::initWithUrl(earnings::shopLink(QStringLiteral("QV138000"))));
    loaded(preview->webView());
    c.shot("shop-preview");
}};

screens::Register rewardStop{74, "earnings-rewards", [](screens::TourContext& c) {
    auto nav = shopStack();
    auto shares = shown(nav, earnings::SharePrizesViewController::init());
    c.shot("share-for-rewards");
    shares->segmentedControl()->setSelectedSegmentIndex(1);
    shares->segmentSelected();
    settle();
    c.shot("my-shares");
    auto rewards = shown(nav, earnings::MySharePrizesViewController::init());
    c.shot("my-rewards");
    // Goes back to the sharing screen and then to its first segment, whose rows are the activities
    // to open.
    nav->popToViewController(shares, false);
    shares->segmentedControl()->setSelectedSegmentIndex(0);
    shares->segmentSelected();
    settle();
    // front() must not be called on an empty list. With no rows nothing opens, the sharing screen
    // stays on top, and the cast below gives null, so the detail and the rules are both skipped.
    if (!shares->list()->rows().empty()) shares->openActivity(shares->list()->rows().front());
    settle();
    if (auto detail = std::dynamic_pointer_cast<earnings::ActivityDetailViewController>(nav->topViewController())) {
        loaded(detail->webView());
        c.shot("activity-detail");
        detail->rightBarBtnAction(nullptr);
        settle();
        if (auto rules = std::dynamic_pointer_cast<earnings::RuleViewController>(nav->topViewController())) {
            loaded(rules->webView());
            c.shot("activity-rules");
        }
    }
}};

}  // namespace
