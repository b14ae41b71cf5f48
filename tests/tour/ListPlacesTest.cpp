// Every paged list keeps the broker's place after an act made from it and after a return to it:
// read at its top, past its first page and at its very end, the same records lie under the same
// pixels before and after (RecordsUnderPixels, read from the rows drawn, never from the list's own
// offset). The lists come from an inventory of the app's paged lists (every screen that pages with
// the shared list helper), each with the act or the return a broker makes from it; the lists left
// out say why (inventory()). Screens move as in the app, frame by frame on the test's clock, so an
// answer lands while a push or a pop, or the tab bar, is still on its way.
//
// The converse: the act is seen to have been made (the server holds it), and a record it took off
// or added is left aside rather than excused. That the rows show what the server holds after it is
// the acts check's (OpenScreensAfterActsTest).
#include "RecordsUnderPixels.h"

#include "clients/book/ClientMainVC.h"
#include "clients/detail/ClientDetailViewController.h"
#include "clients/form/NowRecommendViewController.h"
#include "clients/lists/MyRecommendViewController.h"
#include "clients/lists/NowClientViewController.h"
#include "clients/picker/SelectClientViewController.h"
#include "earnings/SharePrizesViewController.h"
#include "earnings/ShopMainVC.h"
#include "platform/views/SegmentedControl.h"
#include "property/detail/NewMovingViewController.h"
#include "property/feed/HomeMainCell.h"
#include "property/pickers/NowPropertyViewController.h"
#include "property/pickers/SalesEstateCell.h"
#include "property/pickers/SalesEstateViewController.h"
#include "devserver/DevServer.h"
#include "earnings/AccountsBalanceViewController.h"
#include "earnings/BalanceOutViewController.h"
#include "earnings/WealthMainVC.h"
#include "harness/AppFixture.h"
#include "harness/Servers.h"
#include "harness/Services.h"
#include "harness/Ui.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/AlertView.h"
#include "platform/views/Animation.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/TextField.h"
#include "property/feed/HomeMainVC.h"
#include "support/ValidateHelper.h"
#include "ui/CustomTabBarController.h"
#include "ui/PagedListBinder.h"

#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace qorvtest;

// Where in the list the broker stands before the act.
enum class Where { Top, PastFirstPage, End };
const char* whereText(Where w)
{
    switch (w) {
    case Where::Top: return "at its top";
    case Where::PastFirstPage: return "past its first page";
    case Where::End: return "at its very end";
    }
    return "";
}

class ListPlaces;

// One paged list of the app and what the broker does from it.
struct ListCase {
    const char* list;  // the screen and list, as a difference names it
    // Opens the screen that shows the list, with the screens under it, and returns it.
    std::function<std::shared_ptr<platform::ViewController>(ListPlaces&)> open;
    const char* what;  // the act or return, as a difference names it
    // Makes it from the row under `row` (a point of the list) and comes back to the list's screen;
    // returns whether the act took (the converse: the server holds it, or the list shows it).
    std::function<::testing::AssertionResult(ListPlaces&, platform::ViewController& screen, QWidget* row)> act;
    // The act takes the record of the row it was made from off the list (no other leaves it).
    bool takesRowOff = false;
};

class ListPlaces : public AppFixture {
public:
    void adjustOptions(platform::Application::Options& options) override { pointAt(options, *server); }
    void SetUp() override
    {
        server = std::make_unique<devserver::DevServer>(memoryServerOptions());
        ASSERT_GT(server->start(0), 0);
        AppFixture::SetUp();
        // Screens move as in the app, frame by frame on the test's clock, so what lands during a
        // movement lands while the views are where the movement has them.
        platform::Animation::setInstant(false);
        support::ValidateHelper::writeUserDefaultObjectValue(QString::fromLatin1(kDemoPhone), "lusername");
        support::ValidateHelper::writeUserDefaultObjectValue(
            support::ValidateHelper::myThreedMD5(QString::fromLatin1(kDemoPassword)), "lpassword");
    }
    void TearDown() override
    {
        platform::AlertView::dismissAll();
        root.reset();
        nav.reset();
        processEvents();
        AppFixture::TearDown();
        server->stop();
    }

    // Until what the last step started has ended: every request answered and handled, no spinner,
    // and then every movement on screen (a push, a pop, the tab bar coming back) run to its end on
    // the clock, as a local server's answers come within a movement's time.
    void settle()
    {
        const auto idle = [&] {
            return networkIdle() && server->activeRequests() == 0
                   && platform::ProgressHUD::kind() != platform::ProgressHUD::Kind::Spinner;
        };
        for (int frames = 0; frames < 200; ++frames) {
            ASSERT_TRUE(waitForRest(idle, 30000));
            if (platform::Animation::runningCount() == 0) return;
            advance(0.05);
        }
        FAIL() << "the screen kept moving";
    }
    // A tab root in the tab container, as the app shows it.
    template <class Screen>
    std::shared_ptr<Screen> asTab(std::shared_ptr<Screen> screen)
    {
        nav = platform::NavigationController::create(screen);
        root = std::make_shared<ui::CustomTabBarController>(
            std::vector<std::shared_ptr<platform::ViewController>>{nav},
            std::vector<ui::TabImageDic>{{{"Default", "friends-n.png"}, {"Highlighted", "friends-p.png"}, {"Selected", "friends-p.png"}}});
        app().setRootViewController(root);
        settle();
        return screen;
    }
    // A screen pushed over a blank root.
    template <class Screen>
    std::shared_ptr<Screen> pushed(std::shared_ptr<Screen> screen)
    {
        if (!nav) {
            nav = platform::NavigationController::create(std::make_shared<platform::ViewController>());
            app().setRootViewController(nav);
        }
        nav->pushViewController(screen, false);
        settle();
        return screen;
    }
    // Back, by the back button of the screen's bar.
    void back()
    {
        const auto& item = nav->topViewController()->navigationItem().leftBarButtonItem;
        ASSERT_TRUE(item && item->customView()) << "no back button";
        ASSERT_TRUE(tap(item->customView()));
        settle();
    }
    template <class Screen>
    std::shared_ptr<Screen> top() const
    {
        return std::dynamic_pointer_cast<Screen>(nav->topViewController());
    }

    std::unique_ptr<devserver::DevServer> server;
    std::shared_ptr<platform::NavigationController> nav;
    std::shared_ptr<platform::ViewController> root;
};

// Brings the list to where the broker stands: its top, the first row of page 2 at its top, or
// every page loaded and the list at its end. False when the list has no second page to go past.
bool bringTo(ListPlaces& f, platform::TableView& table, ui::PagedListBinderBase& list, Where where)
{
    if (where == Where::Top) {
        table.setContentOffset(QPointF(0, 0));
        return true;
    }
    const int firstPage = [&] {
        int n = 0;
        for (int s = 0; s < table.numberOfSections(); ++s) n += table.numberOfRowsInSection(s);
        return n;
    }();
    for (int tries = 0; tries < 30 && list.paging().hasMore(); ++tries) {
        if (where == Where::PastFirstPage && list.paging().page() >= 2) break;
        const int page = list.paging().page();
        list.loadMore();
        f.settle();
        if (list.paging().page() == page) break;
    }
    if (where == Where::End) {
        table.setContentOffset(table.maximumContentOffset());
        return true;
    }
    if (list.paging().page() < 2) return false;
    // The row of page 2's first record at the top.
    int index = 0;
    for (int s = 0; s < table.numberOfSections(); ++s)
        for (int r = 0; r < table.numberOfRowsInSection(s); ++r)
            if (index++ == firstPage) {
                table.scrollToRow({s, r}, platform::TableViewScrollPosition::Top, false);
                return true;
            }
    return false;
}

// The row drawn under the middle of the list.
QWidget* rowInTheMiddle(platform::TableView& table)
{
    for (int dy = 0; dy < table.height() / 2; dy += 4)
        for (int y : {table.height() / 2 + dy, table.height() / 2 - dy}) {
            QWidget* w = table.childAt(table.width() / 2, y);
            while (w && w != &table && !dynamic_cast<platform::TableViewCell*>(w)) w = w->parentWidget();
            if (dynamic_cast<platform::TableViewCell*>(w)) return w;
        }
    return nullptr;
}

// ---- The acts and returns ----

bool commitIntoField(platform::TextField* field, const QString& text)
{
    if (!field || !tap(field)) return false;
    return commitComposition(text);
}

::testing::AssertionResult openClientAndComeBack(ListPlaces& f, platform::ViewController&, QWidget* row, bool edit)
{
    if (!tap(row)) return ::testing::AssertionFailure() << "the row could not be tapped";
    f.settle();
    auto detail = f.top<clients::ClientDetailViewController>();
    if (!detail || !detail->hasRecord()) return ::testing::AssertionFailure() << "no client opened";
    int saves = f.server->requestCount("customer/addcustomer");
    if (edit) {
        auto form = std::make_shared<clients::NowRecommendViewController>(detail->record().raw);
        form->setLIsadd(false);
        form->setLcid(detail->lcid());
        form->setAddClientDelegate(detail);
        f.nav->pushViewController(form, false);
        f.settle();
        // Typed as an input method commits it.
        if (!commitIntoField(form->lnameField(), QStringLiteral("改")))
            return ::testing::AssertionFailure() << "the name field took no text";
        form->submitRecommendation();
        f.settle();
        if (f.server->requestCount("customer/addcustomer") != saves + 1 || f.nav->topViewController() != detail)
            return ::testing::AssertionFailure() << "the client was not saved";
    }
    f.back();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult applyForWithdrawal(ListPlaces& f, platform::ViewController& screen, QWidget*)
{
    auto* incomes = dynamic_cast<earnings::AccountsBalanceViewController*>(&screen);
    if (!incomes) return ::testing::AssertionFailure() << "not the income list";
    auto form = earnings::BalanceOutViewController::init();
    form->setBalanceOutDelegate(std::dynamic_pointer_cast<earnings::AccountsBalanceViewController>(f.nav->topViewController()));
    f.nav->pushViewController(form, false);
    f.settle();
    if (form->rowCount() < 2) return ::testing::AssertionFailure() << "fewer than two incomes to withdraw";
    form->toggleRow(0);
    form->toggleRow(1);
    const int rows = f.server->actRowCounts()["transfers"];
    form->balanceOkAction();
    f.settle();
    platform::AlertView::dismissAll();
    if (f.server->actRowCounts()["transfers"] != rows + 1) return ::testing::AssertionFailure() << "no withdrawal went";
    if (f.nav->topViewController().get() != &screen) return ::testing::AssertionFailure() << "not back on the income list";
    return ::testing::AssertionSuccess();
}

// A return: the row opens its screen (a building, a client, an article, an activity), and the
// broker comes back by its back button.
::testing::AssertionResult openRowAndComeBack(ListPlaces& f, platform::ViewController& screen, QWidget* row)
{
    if (!tap(row)) return ::testing::AssertionFailure() << "the row could not be tapped";
    f.settle();
    if (f.nav->topViewController().get() == &screen) return ::testing::AssertionFailure() << "the row opened nothing";
    f.back();
    return ::testing::AssertionSuccess();
}

// The client form by the screen's "+", a new client typed and saved: the form goes, and the list
// asks again.
::testing::AssertionResult addClientByPlus(ListPlaces& f, platform::ViewController& screen, QWidget*)
{
    auto* base = dynamic_cast<ui::UIBaseViewController*>(&screen);
    if (!base || !base->rightCustomItem() || !tap(base->rightCustomItem()->buttonView()))
        return ::testing::AssertionFailure() << "no + to tap";
    f.settle();
    auto form = f.top<clients::NowRecommendViewController>();
    if (!form) return ::testing::AssertionFailure() << "no client form";
    static int added = 0;
    if (!commitIntoField(form->lnameField(), QStringLiteral("新客户")) ||
        !commitIntoField(form->lphoneNumField(), QStringLiteral("1351235%1").arg(++added, 4, 10, QLatin1Char('0'))))
        return ::testing::AssertionFailure() << "the form took no text";
    const int clients = f.server->actRowCounts()["clients"];
    form->submitRecommendation();
    f.settle();
    if (f.server->actRowCounts()["clients"] != clients + 1) return ::testing::AssertionFailure() << "no client added";
    return ::testing::AssertionSuccess();
}

// The row's heart on the feed: the building put into the shop or taken out.
::testing::AssertionResult heartOfTheRow(ListPlaces& f, platform::ViewController&, QWidget* row)
{
    auto* cell = dynamic_cast<property::HomeMainCell*>(row);
    const int before = f.server->requestCount("user/addcollectedhouse");
    if (!cell || !tap(cell->collectButton())) return ::testing::AssertionFailure() << "no heart to tap";
    f.settle();
    return f.server->requestCount("user/addcollectedhouse") == before + 1
               ? ::testing::AssertionSuccess()
               : ::testing::AssertionFailure() << "the heart sent nothing";
}

// The row's star in the distribution picker.
::testing::AssertionResult starOfTheRow(ListPlaces& f, platform::ViewController&, QWidget* row)
{
    auto* cell = dynamic_cast<property::SalesEstateCell*>(row);
    const int before = f.server->requestCount("user/addcollectedhouse");
    if (!cell || !tap(cell->startView())) return ::testing::AssertionFailure() << "no star to tap";
    f.settle();
    return f.server->requestCount("user/addcollectedhouse") == before + 1
               ? ::testing::AssertionSuccess()
               : ::testing::AssertionFailure() << "the star sent nothing";
}

// The row's property recommended to the picker's client: tapped and confirmed; the row leaves.
::testing::AssertionResult recommendTheRow(ListPlaces& f, platform::ViewController&, QWidget* row)
{
    const int before = f.server->actRowCounts()["recommendations"];
    if (!tap(row) || !tapAlertButton(QStringLiteral("确认"))) return ::testing::AssertionFailure() << "no question to confirm";
    f.settle();
    return f.server->actRowCounts()["recommendations"] == before + 1
               ? ::testing::AssertionSuccess()
               : ::testing::AssertionFailure() << "nothing recommended";
}

template <class Screen>
std::function<std::shared_ptr<platform::ViewController>(ListPlaces&)> pushing(std::function<std::shared_ptr<Screen>()> make)
{
    return [make](ListPlaces& f) -> std::shared_ptr<platform::ViewController> { return f.pushed(make()); };
}

// The app's paged lists (the screens that page with the shared list helper), each with the act or
// return the broker makes from it. Not here: the message list and the leaderboard, loaded whole in
// one request; the transfer records, whose rows open nothing and from which no act is made; the
// withdrawal's incomes, loaded whole (up to 100). Lists of one page in the demo data are read at
// their top and their end only.
std::vector<ListCase> inventory()
{
    const auto bookOn = [](int segment) {
        return [segment](ListPlaces& f) -> std::shared_ptr<platform::ViewController> {
            auto book = f.asTab(std::make_shared<clients::ClientMainVC>());
            if (segment != 0) {
                auto* seg = book->segmentedControl();
                QTest::mouseClick(seg, Qt::LeftButton, {}, seg->rectForSegment(segment).center().toPoint());
                f.settle();
            }
            return book;
        };
    };
    return {
        {"楼盘 (HomeMainVC)",
         [](ListPlaces& f) -> std::shared_ptr<platform::ViewController> { return f.asTab(std::make_shared<property::HomeMainVC>()); },
         "the heart of a row in view tapped", heartOfTheRow},
        {"楼盘 (HomeMainVC)",
         [](ListPlaces& f) -> std::shared_ptr<platform::ViewController> { return f.asTab(std::make_shared<property::HomeMainVC>()); },
         "back from a building opened from it", openRowAndComeBack},
        {"客户 (ClientMainVC), 未推荐", bookOn(1), "a client added by its +", addClientByPlus},
        {"客户 (ClientMainVC), 已推荐",
         [](ListPlaces& f) -> std::shared_ptr<platform::ViewController> { return f.asTab(std::make_shared<clients::ClientMainVC>()); },
         "back from a client opened from it",
         [](ListPlaces& f, platform::ViewController& s, QWidget* row) { return openClientAndComeBack(f, s, row, false); }},
        {"客户 (ClientMainVC), 已推荐",
         [](ListPlaces& f) -> std::shared_ptr<platform::ViewController> { return f.asTab(std::make_shared<clients::ClientMainVC>()); },
         "back from a client opened from it and edited",
         [](ListPlaces& f, platform::ViewController& s, QWidget* row) { return openClientAndComeBack(f, s, row, true); }},
        {"账户详情 (AccountsBalanceViewController)",
         [](ListPlaces& f) -> std::shared_ptr<platform::ViewController> {
             f.pushed(earnings::WealthMainVC::init());
             return f.pushed(earnings::AccountsBalanceViewController::init());
         },
         "a withdrawal applied for from it", applyForWithdrawal},
        {"推荐的客户 (MyRecommendViewController)",
         pushing<clients::MyRecommendViewController>([] {
             auto s = std::make_shared<clients::MyRecommendViewController>();
             s->setLhid(QStringLiteral("1001"));
             return s;
         }),
         "back from a client opened from it and edited",
         [](ListPlaces& f, platform::ViewController& s, QWidget* row) { return openClientAndComeBack(f, s, row, true); }},
        {"立即推荐 (NowClientViewController)",
         pushing<clients::NowClientViewController>([] {
             auto s = std::make_shared<clients::NowClientViewController>(QStringLiteral("玉林公馆"));
             s->setLhidOrsid(QStringLiteral("1001"));
             s->setLsid(QStringLiteral("1"));
             return s;
         }),
         "a client added by its +", addClientByPlus},
        {"选择客户 (SelectClientViewController)",
         pushing<clients::SelectClientViewController>([] {
             auto s = std::make_shared<clients::SelectClientViewController>();
             s->setLsid(QStringLiteral("1"));
             s->setHid(QStringLiteral("1001"));
             return s;
         }),
         "a client added by its +", addClientByPlus},
        {"未推荐楼盘 (NowPropertyViewController)",
         pushing<property::NowPropertyViewController>([] {
             auto s = property::NowPropertyViewController::create();
             s->setLcid(QStringLiteral("3"));
             return s;
         }),
         "the row's property recommended to the client", recommendTheRow, true},
        {"分销楼盘 (SalesEstateViewController)",
         pushing<property::SalesEstateViewController>([] { return property::SalesEstateViewController::create(); }),
         "the star of a row in view tapped", starOfTheRow, true},
        {"我的店铺 (ShopMainVC)", pushing<earnings::ShopMainVC>([] { return earnings::ShopMainVC::init(); }),
         "back from a building opened from it", openRowAndComeBack},
        {"楼盘动态 (NewMovingViewController)",
         pushing<property::NewMovingViewController>([] {
             auto s = std::make_shared<property::NewMovingViewController>();
             s->setLnid(QStringLiteral("1003"));
             return s;
         }),
         "back from an article opened from it", openRowAndComeBack},
        {"有奖分享 (SharePrizesViewController)",
         pushing<earnings::SharePrizesViewController>([] { return earnings::SharePrizesViewController::init(); }),
         "back from an activity opened from it", openRowAndComeBack},
    };
}

TEST_F(ListPlaces, EveryPagedListKeepsTheRecordsUnderItsPixelsAfterAnActOrAReturn)
{
    QStringList moved;
    for (const ListCase& c : inventory()) {
        for (Where where : {Where::Top, Where::PastFirstPage, Where::End}) {
            const QString at = QStringLiteral("%1, %2, %3").arg(QString::fromUtf8(c.list), QString::fromLatin1(whereText(where)),
                                                                  QString::fromUtf8(c.what));
            SCOPED_TRACE(at.toStdString());
            platform::AlertView::dismissAll();
            platform::ProgressHUD::reset();
            root.reset();
            nav.reset();
            auto screen = c.open(*this);
            ASSERT_TRUE(screen);
            auto lists = tourcheck::pagedListsOf(*screen);
            ASSERT_FALSE(lists.empty()) << "no paged list shows";
            auto [table, list] = lists.front();
            // A list of one page has no place past it: its top and its end are read.
            if (!bringTo(*this, *table, const_cast<ui::PagedListBinderBase&>(*list), where)) continue;
            settle();
            const auto before = tourcheck::recordsUnderPixels(*table, *list);
            QWidget* row = rowInTheMiddle(*table);
            ASSERT_TRUE(row) << "no row in view";
            QStringList mayLeave;
            if (c.takesRowOff)
                if (const auto path = table->indexPathForCell(dynamic_cast<platform::TableViewCell*>(row)))
                    mayLeave << list->recordIdAt(*path);
            const ::testing::AssertionResult made = c.act(*this, *screen, row);
            EXPECT_TRUE(made) << at.toStdString();
            if (!made) continue;
            ASSERT_EQ(nav->topViewController(), screen);
            settle();
            const QString diff = tourcheck::placeMoved(at, before, tourcheck::recordsUnderPixels(*table, *list), mayLeave);
            if (!diff.isEmpty()) moved << diff;
        }
    }
    EXPECT_TRUE(moved.isEmpty()) << moved.size() << " moved:\n" << moved.join('\n').toStdString();
}

}  // namespace
