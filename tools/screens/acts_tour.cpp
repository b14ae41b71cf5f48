// The broker's own acts, each made with the screens that lead to it still open below: a client
// recommended from its details' picker and from a building read far down the feed, a client edited
// from the clients recommended to a building and from far down the client book, and a withdrawal
// whose answer was lost, applied for again. Each act goes through TourContext::act, so a check may
// make it its own way. The last stops of the tour: they change the devserver's data the earlier
// stops show.
#include "ScreenTour.h"

#include "clients/book/ClientMainVC.h"
#include "clients/detail/ClientDetailViewController.h"
#include "clients/form/NowRecommendViewController.h"
#include "clients/lists/MyRecommendViewController.h"
#include "clients/lists/NowClientViewController.h"
#include "devserver/DevServer.h"
#include "earnings/AccountsBalanceViewController.h"
#include "earnings/BalanceOutViewController.h"
#include "earnings/WealthMainVC.h"
#include "harness/Servers.h"
#include "harness/Ui.h"
#include "platform/core/Application.h"
#include "platform/lists/TableView.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/AlertView.h"
#include "platform/views/ProgressHUD.h"
#include "property/ClientScreenHooks.h"
#include "property/detail/BuldingDetailViewController.h"
#include "property/feed/HomeMainVC.h"
#include "property/pickers/NowPropertyViewController.h"
#include "support/ValidateHelper.h"

#include <algorithm>

namespace {

void signIn()
{
    support::ValidateHelper::writeUserDefaultObjectValue(QString::fromLatin1(qorvtest::kDemoPhone), "lusername");
    support::ValidateHelper::writeUserDefaultObjectValue(
        support::ValidateHelper::myThreedMD5(QString::fromLatin1(qorvtest::kDemoPassword)), "lpassword");
}

std::shared_ptr<platform::NavigationController> stack(std::shared_ptr<platform::ViewController> root = nullptr)
{
    signIn();
    auto nav = platform::NavigationController::create(root ? root : std::make_shared<platform::ViewController>());
    platform::Application::instance()->setRootViewController(nav);
    return nav;
}

// Until every request is answered and what the answers posted has run: an answer that asks
// again (a screen told of an act) has been sent and answered too. The success marks are let go.
void settle(screens::TourContext&)
{
    screens::waitForRest();
    qorvtest::waitFor([] { return platform::ProgressHUD::kind() != platform::ProgressHUD::Kind::Spinner; }, 8000);
    screens::waitForRest();
    platform::ProgressHUD::reset();
    qorvtest::waitForPostedEvents();
}

template <class Screen>
std::shared_ptr<Screen> pushed(screens::TourContext& c, const std::shared_ptr<platform::NavigationController>& nav,
                               std::shared_ptr<Screen> screen)
{
    nav->pushViewController(screen, false);
    settle(c);
    return screen;
}

// 客户详情 → 继续推荐 → 未推荐楼盘: the first property offered is recommended.
screens::Register clientRecommends{95, "acts-client-recommends", [](screens::TourContext& c) {
    auto nav = stack();
    auto detail = pushed(c, nav, std::make_shared<clients::ClientDetailViewController>(QStringLiteral("2")));
    auto picker = property::NowPropertyViewController::create();
    picker->setLcid(detail->record().cid);
    picker->setLcname(detail->record().name);
    pushed(c, nav, picker);
    c.shot("acts-picker");
    if (picker->rows().empty()) return;
    const QString sid = picker->rows().front().sid;
    c.act(QStringLiteral("recommend from the client's property picker"), [&] {
        picker->recommend(sid);
        settle(c);
    });
    c.shot("acts-client-recommended");
}};

// The feed read down to its last page → 楼盘详情 of a building there → 立即推荐: two clients ticked
// and recommended, back on the building (the feed below keeps its pages and its place).
screens::Register buildingRecommends{96, "acts-building-recommends", [](screens::TourContext& c) {
    auto feed = std::make_shared<property::HomeMainVC>();
    auto nav = stack(feed);
    settle(c);
    if (!feed->list() || feed->list()->list().rowCount() == 0) return;
    for (int i = 0; i < 8 && feed->list()->paging().hasMore(); ++i) {
        feed->getMoreData();
        settle(c);
    }
    const int far = feed->list()->list().rowCount() - 3;
    if (far > 0) feed->mainTablew()->scrollToRow({0, far}, platform::TableViewScrollPosition::Middle, false);
    qorvtest::waitForPostedEvents();
    c.shot("acts-feed-read-down");
    const property::HouseListItem row = *feed->list()->list().rowAt(std::max(far, 0));
    auto building = pushed(c, nav, std::make_shared<property::BuldingDetailViewController>(row.sid));
    const auto& make = property::ClientScreenHooks::installed().recommendClients;
    if (!make || !building->record()) return;
    auto recommend = std::dynamic_pointer_cast<clients::NowClientViewController>(
        make(property::RecommendClientsArgs{row.housename, row.houseid, row.sid}));
    if (!recommend) return;
    pushed(c, nav, recommend);
    if (recommend->rows().size() < 2) return;
    recommend->resultnewBtn(0, 0);
    recommend->resultnewBtn(0, 1);
    c.shot("acts-clients-ticked");
    c.act(QStringLiteral("recommend two clients to a building"), [&] {
        recommend->submitAction();
        settle(c);
    });
    c.shot("acts-building-recommended");
}};

// 推荐的客户 → 客户详情 → the client form: the client's name changed and saved.
screens::Register clientEdited{97, "acts-client-edited", [](screens::TourContext& c) {
    auto nav = stack();
    auto listed = std::make_shared<clients::MyRecommendViewController>();
    listed->setLhid(QStringLiteral("1001"));
    pushed(c, nav, listed);
    if (listed->rows().empty()) return;
    auto detail = pushed(c, nav, std::make_shared<clients::ClientDetailViewController>(listed->rows().front().cid));
    if (!detail->hasRecord()) return;
    auto form = std::make_shared<clients::NowRecommendViewController>(detail->record().raw);
    form->setLIsadd(false);
    form->setLcid(detail->lcid());
    form->setAddClientDelegate(detail);
    pushed(c, nav, form);
    qorvtest::tap(form->lnameField());
    form->lnameField()->typeText(QStringLiteral("改"));
    c.act(QStringLiteral("save a client edited"), [&] {
        form->submitRecommendation();
        settle(c);
    });
    c.shot("acts-client-edited");
}};

// 客户 → 已推荐 read down to its last page → a client there → the client form: the client's name
// changed and saved (the book below keeps its pages and its place, the row shows the new name).
screens::Register bookClientEdited{97, "acts-book-client-edited", [](screens::TourContext& c) {
    auto book = std::make_shared<clients::ClientMainVC>();
    auto nav = stack(book);
    settle(c);
    auto* list = book->list();
    if (!list || list->rows().empty()) return;
    for (int i = 0; i < 8 && list->paging().hasMore(); ++i) {
        book->getMoreData();
        settle(c);
    }
    auto* table = book->mainTablew();
    const int sections = table->numberOfSections();
    if (sections == 0) return;
    const platform::IndexPath far{sections - 1, 0};
    table->scrollToRow(far, platform::TableViewScrollPosition::Top, false);
    qorvtest::waitForPostedEvents();
    c.shot("acts-book-read-down");
    const clients::ClientListItem* row = list->rowAt(far);
    if (!row) return;
    auto detail = pushed(c, nav, std::make_shared<clients::ClientDetailViewController>(row->cid));
    if (!detail->hasRecord()) return;
    auto form = std::make_shared<clients::NowRecommendViewController>(detail->record().raw);
    form->setLIsadd(false);
    form->setLcid(detail->lcid());
    form->setAddClientDelegate(detail);
    pushed(c, nav, form);
    qorvtest::tap(form->lnameField());
    form->lnameField()->typeText(QStringLiteral("新"));
    c.shot("acts-book-client-form");
    c.act(QStringLiteral("save a client of the book edited"), [&] {
        form->submitRecommendation();
        settle(c);
    });
    c.shot("acts-book-client-edited");
}};

// 我的钱包 → 账户详情 → 余额转出申请: an application whose answer is lost, applied for again and
// refused in the server's words; then one that goes through.
screens::Register withdrawal{98, "acts-withdrawal", [](screens::TourContext& c) {
    auto nav = stack();
    auto wallet = pushed(c, nav, earnings::WealthMainVC::init());
    auto incomes = earnings::AccountsBalanceViewController::init();
    incomes->setLBalance(wallet->lBalance());
    incomes->setLCumulativeRevenue(wallet->lCumulativeRevenue());
    pushed(c, nav, incomes);
    auto form = earnings::BalanceOutViewController::init();
    form->setBalanceOutDelegate(incomes);
    pushed(c, nav, form);
    if (form->rowCount() < 2) return;
    form->toggleRow(0);
    form->toggleRow(1);
    devserver::Fault lost;
    lost.dropAnswer = true;
    c.server->setFault("wealth/accounttransfer", lost);
    form->balanceOkAction();
    settle(c);
    platform::AlertView::dismissAll();
    c.server->setFault("wealth/accounttransfer", devserver::Fault{});
    form->balanceOkAction();
    settle(c);
    c.shot("acts-withdrawal-refused");
    platform::AlertView::dismissAll();
    if (form->rowCount() == 0) return;
    form->toggleRow(0);
    c.act(QStringLiteral("apply for a withdrawal"), [&] {
        form->balanceOkAction();
        settle(c);
    });
    platform::AlertView::dismissAll();
    c.shot("acts-withdrawal-applied");
}};

}  // namespace
