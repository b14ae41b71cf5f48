#include "ScreenTour.h"

#include "clients/book/ClientMainVC.h"
#include "clients/book/actionSheetView.h"
#include "clients/detail/ClientDetailViewController.h"
#include "harness/Ui.h"
#include "platform/core/Application.h"
#include "platform/kits/MessageComposeViewController.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/AlertView.h"
#include "platform/views/ProgressHUD.h"
#include "support/ValidateHelper.h"

namespace {

void signIn()
{
    support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("13800138000"), "lusername");
    support::ValidateHelper::writeUserDefaultObjectValue(support::ValidateHelper::myThreedMD5("qorv2026"),
                                                         "lpassword");
}

void settle(const std::shared_ptr<clients::ClientMainVC>& book)
{
    qorvtest::waitFor([&] { return !book->isLoading() && !platform::ProgressHUD::isVisible(); }, 8000);
    qorvtest::processEvents(10);
}

screens::Register book50{50, "clients-book", [](screens::TourContext& c) {
    signIn();
    auto book = std::make_shared<clients::ClientMainVC>();
    auto nav = platform::NavigationController::create(book);
    platform::Application::instance()->setRootViewController(nav);
    settle(book);
    c.shot("clients-book-recommended");
    book->rightBarBtnAction(nullptr);
    qorvtest::processEvents(5);
    c.shot("clients-book-menu");
    book->openStatusFilter();
    qorvtest::processEvents(5);
    c.shot("clients-book-filter");
    if (auto* sheet = platform::Application::instance()->window()->findChild<clients::actionSheetView*>())
        sheet->didSelectRowAtIndexPath(*sheet->table(), {0, 7});
    qorvtest::processEvents(5);
    book->segmentedControl()->setSelectedSegmentIndex(1);
    book->segmentSelected();
    settle(book);
    c.shot("clients-book-not-recommended");
    platform::Application::instance()->setRootViewController(nullptr);
}};

screens::Register detail51{51, "clients-detail", [](screens::TourContext& c) {
    signIn();
    auto root = std::make_shared<platform::ViewController>();
    auto nav = platform::NavigationController::create(root);
    platform::Application::instance()->setRootViewController(nav);
    auto detail = std::make_shared<clients::ClientDetailViewController>(QStringLiteral("2"));
    nav->pushViewController(detail, false);
    qorvtest::waitFor([&] { return detail->hasRecord(); }, 8000);
    qorvtest::processEvents(10);
    c.shot("clients-detail");
    detail->didSelectRowAtIndexPath(*detail->mainTable(), {1, 0});
    qorvtest::processEvents(5);
    c.shot("clients-detail-updates");
    detail->phoneTag(0);
    qorvtest::processEvents(5);
    c.shot("clients-detail-call");
    platform::AlertView::dismissAll();
    platform::MessageComposeViewController::setTestSendResult(platform::MessageComposeViewController::Result::Sent);
    detail->messageTag(0);
    qorvtest::processEvents(5);
    c.shot("clients-detail-sms");
    if (auto composer = std::dynamic_pointer_cast<platform::MessageComposeViewController>(
            detail->presentedViewController()))
        composer->send();
    qorvtest::processEvents(5);
    c.shot("clients-detail-sms-sent");
    platform::MessageComposeViewController::setTestSendResult(std::nullopt);
    platform::ProgressHUD::reset();
    platform::Application::instance()->setRootViewController(nullptr);
}};

}  // namespace
