/*
 * Registers three tour stops: the recommendation picker, the shop picker and the older property
 * detail. Each stop calls start() first, which opens the settings, stores the login and installs a
 * navigation stack, and then pushes its own controller onto that stack. The two pickers share
 * waitForList(), which holds the picture back until districts, rows and pictures have settled.
 * After the first picture a stop drives its screen through the filter bar, a row or the table, and
 * photographs each state.
 */
#include "ScreenTour.h"

#include "harness/Ui.h"
#include "platform/core/Application.h"
#include "platform/core/SecretStore.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/AlertView.h"
#include "platform/views/ProgressHUD.h"
#include "property/older/PropertyDetailsViewController.h"
#include "property/pickers/NowPropertyViewController.h"
#include "property/pickers/SalesEstateViewController.h"
#include "support/SettingsStore.h"
#include "support/ValidateHelper.h"

namespace {

// Signed in as the demo broker (every request carries the stored name and hash), with a
// navigation stack to push onto.
std::shared_ptr<platform::NavigationController> start()
{
    // The settings are opened before the login values are written. Secrets go to a store held in
    // memory, so the tour does not touch the machine's own secret storage.
    support::SettingsStore::instance().open(platform::Application::instance()->dataDir() + "/settings.json",
                                            std::make_shared<platform::MemorySecretStore>());
    support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("13800138000"), "lusername");
    support::ValidateHelper::writeUserDefaultObjectValue(support::ValidateHelper::myThreedMD5("qorv2026"), "lpassword");
    auto nav = platform::NavigationController::create(std::make_shared<platform::ViewController>());
    platform::Application::instance()->setRootViewController(nav);
    return nav;
}

// Works for a controller that offers list() and filter(), which both pickers do. It is called
// after the push and before the first picture.
template <class Screen>
void waitForList(screens::TourContext& c, Screen& vc)
{
    // The list pointer is tested first, since it can still be null; && then skips the paging call.
    // Districts are part of the condition because the filter columns are opened next. Only a
    // Spinner holds the wait up, so an indicator of another kind, such as a message, lets it
    // finish.
    qorvtest::waitFor([&] {
        auto l = vc.list();
        return l && vc.filter().hasDistricts() && !l->paging().isRefreshing()
               && platform::ProgressHUD::kind() != platform::ProgressHUD::Kind::Spinner;
    }, 12000);
    c.waitForPictures();  // pictures
    screens::waitForRest();
}

screens::Register recommendPicker{40, "property-recommend-picker", [](screens::TourContext& c) {
    auto nav = start();
    auto vc = property::NowPropertyViewController::create();
    // The client's id and name are set before the push, so they are in place when the view loads.
    vc->setLcid(QStringLiteral("7"));
    vc->setLcname(QStringLiteral("张伟"));
    nav->pushViewController(vc, false);
    waitForList(c, *vc);
    c.shot("recommend-picker");
    // The bar can be null; its picture is then left out and the stop carries on with the rows.
    if (auto* bar = vc->filterBar()) {
        bar->showChooseListViewInSection(0, 0);
        screens::waitForRest();
        c.shot("recommend-picker-districts");
        // The open column is closed again before a row is chosen, or it would still cover the list
        // in the next picture.
        bar->hideExtendedChooseView();
    }
    // front() needs at least one row, so an empty answer skips the question picture.
    if (!vc->rows().empty()) {
        vc->selectRow(vc->rows().front());
        screens::waitForRest();
        c.shot("recommend-picker-question");
        // The question is dismissed rather than answered, so nothing is recommended and no alert
        // is left over for the stop that follows.
        platform::AlertView::dismissAll();
    }
}};

screens::Register shopPicker{41, "property-shop-picker", [](screens::TourContext& c) {
    auto nav = start();
    auto vc = property::SalesEstateViewController::create();
    nav->pushViewController(vc, false);
    waitForList(c, *vc);
    c.shot("shop-picker");
    if (auto* bar = vc->filterBar()) {
        // Section 1 is opened here, where the recommendation picker opens section 0; the picture
        // is named after the types that this column lists.
        bar->showChooseListViewInSection(1, 0);
        screens::waitForRest();
        c.shot("shop-picker-types");
        bar->hideExtendedChooseView();
    }
}};

screens::Register olderDetail{42, "property-older-detail", [](screens::TourContext& c) {
    auto nav = start();
    auto vc = property::PropertyDetailsViewController::initWithValuesDic(QJsonObject{{"sid", "3"}});
    nav->pushViewController(vc, false);
    // lrefresh() is the sign that the detail has its data; scrolling before that could aim at rows
    // that are not there yet.
    qorvtest::waitFor([&] { return vc->lrefresh(); }, 12000);
    c.waitForPictures();  // pictures
    screens::waitForRest();
    c.shot("older-detail-top");
    if (auto* table = vc->mainTable()) {
        // An index path is section first, then row: {4, 0} is the first row of section 4, and {6,
        // 1} below is the second row of section 6. Both jumps are made without animation, and
        // waitForRest() lets the table settle before the picture.
        table->scrollToRow(platform::IndexPath{4, 0}, platform::TableViewScrollPosition::Top, false);
        screens::waitForRest();
        c.shot("older-detail-news");
        table->scrollToRow(platform::IndexPath{6, 1}, platform::TableViewScrollPosition::Bottom, false);
        screens::waitForRest();
        c.shot("older-detail-house-types");
    }
}};

}  // namespace
