/*
 * Drives the client screens through the states worth a picture: the book, a client's detail, the
 * add and edit form, booking, recommending and a row with a check button. Most stops sign in, put
 * a stack at the root, push a screen, wait for its data and then call its handlers directly or tap
 * its widgets. The waiting comes before the handlers, because these name rows that loaded data
 * fills. Each stop clears the root at its end, so that its screens do not stay in the window for
 * the next one.
 */
#include "ScreenTour.h"

#include "clients/book/ClientMainVC.h"
#include "clients/book/actionSheetView.h"
#include "clients/booking/ContactShowingsCarViewController.h"
#include "clients/detail/ClientDetailViewController.h"
#include "clients/form/NowRecommendViewController.h"
#include "clients/ClientListItem.h"
#include "clients/lists/MyRecommendViewController.h"
#include "clients/lists/NowClientCell.h"
#include "clients/lists/NowClientViewController.h"
#include "clients/picker/SelectClientViewController.h"
#include "harness/Ui.h"
#include "platform/core/Application.h"
#include "platform/lists/TableView.h"
#include "platform/kits/MessageComposeViewController.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/AlertView.h"
#include "platform/views/ProgressHUD.h"
#include "support/ValidateHelper.h"

#include <QDateTime>
#include <QJsonDocument>

namespace {

// Stores the account's name and password for the screens, so it has to run before a screen is
// built and starts loading. The password is stored as myThreedMD5 returns it, not as typed.
void signIn()
{
    support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("13800138000"), "lusername");
    support::ValidateHelper::writeUserDefaultObjectValue(support::ValidateHelper::myThreedMD5("qorv2026"),
                                                         "lpassword");
}

// Waits for both signs together, since the book's own loading and the progress display need not
// end at the same moment. The last wait lets the screen come to rest before a picture.
void settle(const std::shared_ptr<clients::ClientMainVC>& book)
{
    qorvtest::waitFor([&] { return !book->isLoading() && !platform::ProgressHUD::isVisible(); }, 8000);
    screens::waitForRest();
}

screens::Register book50{50, "clients-book", [](screens::TourContext& c) {
    signIn();
    auto book = std::make_shared<clients::ClientMainVC>();
    auto nav = platform::NavigationController::create(book);
    platform::Application::instance()->setRootViewController(nav);
    settle(book);
    c.shot("clients-book-recommended");
    book->rightBarBtnAction(nullptr);
    screens::waitForRest();
    c.shot("clients-book-menu");
    book->openStatusFilter();
    screens::waitForRest();
    c.shot("clients-book-filter");
    // The sheet is not handed back by openStatusFilter, so it is looked up among the window's
    // children. If none is found, the choice of row 7 is skipped and the stop goes on.
    if (auto* sheet = platform::Application::instance()->window()->findChild<clients::actionSheetView*>())
        sheet->didSelectRowAtIndexPath(*sheet->table(), {0, 7});
    screens::waitForRest();
    // The index goes in before the handler is called: segmentSelected takes no argument, so the
    // new choice must already stand in the control.
    book->segmentedControl()->setSelectedSegmentIndex(1);
    book->segmentSelected();
    settle(book);
    c.shot("clients-book-not-recommended");
    // Takes the stack out of the window. The local pointer still keeps the book alive until the
    // lambda returns.
    platform::Application::instance()->setRootViewController(nullptr);
}};

screens::Register detail51{51, "clients-detail", [](screens::TourContext& c) {
    signIn();
    auto root = std::make_shared<platform::ViewController>();
    auto nav = platform::NavigationController::create(root);
    platform::Application::instance()->setRootViewController(nav);
    auto detail = std::make_shared<clients::ClientDetailViewController>(QStringLiteral("2"));
    nav->pushViewController(detail, false);
    // The record is what the following steps work on, so the wait is for it and not just for the
    // progress display to go.
    qorvtest::waitFor([&] { return detail->hasRecord(); }, 8000);
    screens::waitForRest();
    c.shot("clients-detail");
    // Calls the table's delegate method in place of a tap on the first row of section 1.
    detail->didSelectRowAtIndexPath(*detail->mainTable(), {1, 0});
    screens::waitForRest();
    c.shot("clients-detail-updates");
    detail->phoneTag(0);
    screens::waitForRest();
    c.shot("clients-detail-call");
    // The call alert has to go first, or it would still be up when the message composer opens.
    platform::AlertView::dismissAll();
    // Sets the outcome that sending will report, before the composer exists. It is set on the
    // class, not on one composer, so it would outlast this stop if it were not put back to nullopt
    // below.
    platform::MessageComposeViewController::setTestSendResult(platform::MessageComposeViewController::Result::Sent);
    detail->messageTag(0);
    screens::waitForRest();
    c.shot("clients-detail-sms");
    // The composer is reached as the screen that the detail presents. If nothing is presented, or
    // something of another type, the cast gives null and send is skipped, while the next picture
    // is still taken.
    if (auto composer = std::dynamic_pointer_cast<platform::MessageComposeViewController>(
            detail->presentedViewController()))
        composer->send();
    screens::waitForRest();
    c.shot("clients-detail-sms-sent");
    // The test result and the progress display are shared by all screens, so both are put back
    // before the next stop runs.
    platform::MessageComposeViewController::setTestSendResult(std::nullopt);
    platform::ProgressHUD::reset();
    platform::Application::instance()->setRootViewController(nullptr);
}};

// 张伟 was recommended to a building that has since expired: its stage shows greyed.
screens::Register detailExpired51{51, "clients-detail-expired", [](screens::TourContext& c) {
    signIn();
    auto nav = platform::NavigationController::create(std::make_shared<platform::ViewController>());
    platform::Application::instance()->setRootViewController(nav);
    auto detail = std::make_shared<clients::ClientDetailViewController>(QStringLiteral("20"));
    nav->pushViewController(detail, false);
    qorvtest::waitFor([&] { return detail->hasRecord(); }, 8000);
    // Scrolled after the record is in, so that the table already has its rows when row 0 of
    // section 2 is brought to the top.
    detail->mainTable()->scrollToRow({2, 0}, platform::TableViewScrollPosition::Top, false);
    screens::waitForRest();
    c.shot("clients-detail-expired");
    platform::Application::instance()->setRootViewController(nullptr);
}};

// Does for the list screens what settle does for the book, but watches the list's paging. It takes
// the common base by reference, so the picker and both recommendation lists can share it.
void settleList(clients::ClientListScreen& screen)
{
    qorvtest::waitFor([&] {
        return !screen.list()->paging().isRefreshing() && !platform::ProgressHUD::isVisible();
    }, 8000);
    screens::waitForRest();
}

// Puts a plain controller at the bottom, so that a screen pushed on it is not the root and has
// something to go back to.
std::shared_ptr<platform::NavigationController> emptyStack()
{
    auto nav = platform::NavigationController::create(std::make_shared<platform::ViewController>());
    platform::Application::instance()->setRootViewController(nav);
    return nav;
}

screens::Register form52{52, "clients-form", [](screens::TourContext& c) {
    signIn();
    auto nav = emptyStack();
    nav->pushViewController(std::make_shared<clients::NowRecommendViewController>(), false);
    screens::waitForRest();
    c.shot("clients-form-add");
    auto detail = std::make_shared<clients::ClientDetailViewController>(QStringLiteral("3"));
    nav->pushViewController(detail, false);
    qorvtest::waitFor([&] { return detail->hasRecord(); }, 8000);
    // The edit form starts from the raw record of the detail screen, which is why the detail is
    // pushed and waited for first. Without its record there would be nothing to edit.
    auto edit = std::make_shared<clients::NowRecommendViewController>(detail->record().raw);
    // Set before the push, so that the form is already in edit mode when it is shown.
    edit->setLIsadd(false);
    nav->pushViewController(edit, false);
    screens::waitForRest();
    c.shot("clients-form-edit");
    platform::Application::instance()->setRootViewController(nullptr);
}};

screens::Register booking53{53, "clients-booking", [](screens::TourContext& c) {
    signIn();
    auto nav = emptyStack();
    auto form = std::make_shared<clients::ContactShowingsCarViewController>();
    // The booking's details are filled in before the push, so that the form has them when it first
    // appears.
    form->setIsnews(true);
    form->setLsid(QStringLiteral("1"));
    form->setLhname(QStringLiteral("玉林公馆"));
    form->setHid(QStringLiteral("1001"));
    nav->pushViewController(form, false);
    screens::waitForRest();
    c.shot("clients-booking");
    form->didSelectRowAtIndexPath(*form->mainTablew(), {2, 1});
    screens::waitForRest();
    c.shot("clients-booking-time");
    // Closes the time picker before the client row is chosen, so that it does not lie over the
    // next pictures.
    form->datecancelActioin();
    screens::waitForRest();
    form->didSelectRowAtIndexPath(*form->mainTablew(), {0, 0});
    // The rest of the choice runs only if the row really opened the client picker; otherwise the
    // cast gives null.
    if (auto picker = std::dynamic_pointer_cast<clients::SelectClientViewController>(nav->topViewController())) {
        settleList(*picker);
        c.shot("clients-booking-picker");
        // The broker picks the first client, types where to meet and sets a time in working hours.
        picker->mainTable()->scrollToRow({0, 0}, platform::TableViewScrollPosition::Top, false);
        screens::waitForRest();
        // The first row is scrolled into view and left to settle before its cell is asked for.
        // With no cell there, the tap is left out and the check below finds no client name.
        if (auto* row = picker->mainTable()->cellForRowAtIndexPath({0, 0})) qorvtest::tap(row);
        screens::waitForRest();
    }
    // Goes on only when the tap has led back to the form and filled in a name. Otherwise no filled
    // form is pictured.
    if (nav->topViewController() == form && !form->lnameField()->text().isEmpty()) {
        // The tap gives the address field the focus. commitComposition names no field, so the text
        // goes to whichever one has it.
        qorvtest::tap(form->laddressField());
        qorvtest::commitComposition(QStringLiteral("春熙路地铁站C口"));
        form->didSelectRowAtIndexPath(*form->mainTablew(), {2, 1});
        screens::waitForRest();
        // Keeps the picker's day, sets the clock to 10:30 and moves one day on. A picker at 16:20
        // on the 14th gives 10:30 on the 15th; without the added day the time would lie before the
        // one the picker showed.
        QDateTime at = form->datePicker()->date();
        at.setTime(QTime(10, 30));
        form->datePicker()->setDate(at.addDays(1));
        form->dateokAction();
        screens::waitForRest();
        c.shot("clients-booking-filled");
    }
    platform::Application::instance()->setRootViewController(nullptr);
}};

screens::Register recommend54{54, "clients-recommend", [](screens::TourContext& c) {
    signIn();
    auto nav = emptyStack();
    auto recommend = std::make_shared<clients::NowClientViewController>(QStringLiteral("玉林公馆"));
    recommend->setLhidOrsid(QStringLiteral("1001"));
    recommend->setLsid(QStringLiteral("1"));
    nav->pushViewController(recommend, false);
    settleList(*recommend);
    recommend->resultnewBtn(0, 0);
    recommend->resultnewBtn(0, 2);
    screens::waitForRest();
    c.shot("clients-recommend");
    auto listed = std::make_shared<clients::MyRecommendViewController>();
    listed->setLhid(QStringLiteral("1001"));
    nav->pushViewController(listed, false);
    settleList(*listed);
    c.shot("clients-recommended");
    platform::Application::instance()->setRootViewController(nullptr);
}};

// The client row with a check button, which no screen opens: three clients in a list of its own,
// the second one's button selected.
class CheckRows : public platform::ViewController,
                  public platform::TableViewDataSource,
                  public platform::TableViewDelegate {
public:
    CheckRows() { setTitle(QStringLiteral("客户")); }

protected:
    void viewDidLoad() override
    {
        const QSize screen = platform::Application::screenSize();
        auto* table = new platform::TableView(QRectF(0, 0, screen.width(), screen.height() - 64),
                                              platform::TableViewStyle::Plain, view());
        // The cell type is registered under its identifier before the table asks for rows, as
        // cellForRowAtIndexPath dequeues by that same identifier.
        table->registerCell<clients::NowClientCell>(QString::fromLatin1(clients::NowClientCell::kReuseIdentifier));
        table->setRowHeight(89);
        table->setDataSource(this);
        table->setDelegate(this);
        // In Qt a child widget made after its parent is shown stays hidden until it is shown
        // itself.
        table->show();
    }
    // Must stay equal to the number of records in cellForRowAtIndexPath, because the row is used
    // directly as the index there.
    int numberOfRowsInSection(platform::TableView&, int) override { return 3; }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override
    {
        // The first two intentions have three parts and the last has one, so the picture shows a
        // long and a short text.
        static const char* const records[] = {
            R"({"cid":"1","name":"张伟","phone":"13812345678","intention":"100-200万；3居室；120㎡","createdtime":"2015-03-02 10:20"})",
            R"({"cid":"2","name":"李娜","phone":"13998765432","intention":"50-80万；1居室；60㎡","createdtime":"2015-02-27 16:05"})",
            R"({"cid":"3","name":"王芳","phone":"15011112222","intention":"不限","createdtime":"2015-01-31 23:30"})",
        };
        auto* cell = table.dequeue<clients::NowClientCell>(QString::fromLatin1(clients::NowClientCell::kReuseIdentifier));
        cell->fill(clients::ClientListItem::fromJson(QJsonDocument::fromJson(records[path.row]).object()));
        // Set for every row, not just the chosen one, because a dequeued cell may still carry an
        // earlier state. Rows 0 and 2 get false, row 1 gets true.
        cell->collectButton()->setSelected(path.row == 1);
        return cell;
    }
};

// Needs no sign-in and no wait for loading, since the rows come from the class itself.
screens::Register checkRow55{55, "clients-check-row", [](screens::TourContext& c) {
    auto nav = emptyStack();
    nav->pushViewController(std::make_shared<CheckRows>(), false);
    screens::waitForRest();
    c.shot("clients-check-row");
    platform::Application::instance()->setRootViewController(nullptr);
}};

}  // namespace
