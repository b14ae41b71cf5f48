// The broker's acts, each made with the screens that lead to it still open below: one stop for
// every request that changes the server's data (DevServer::changingPaths), made from each kind of
// screen that sends it. Each act goes through TourContext::act with the way back from its screen
// and in again, so that a check may make it its own way (its answer lost; pressed again on the
// same screen, after going back and in, or never). The last stops of the tour: they change the
// devserver's data the earlier stops show.
//
// Not here: the password change, which ends the broker's sessions (the session's own checks try
// it), the report of a share, which the activity's web page starts (its own test tries it), and the
// profile picture's upload, sent only with a picture picked before the profile's save (which the
// devserver keeps once however often it comes).
#include "ScreenTour.h"

#include "account/FPwdSetViewController.h"
#include "account/FindbackPwdViewController.h"
#include "account/InfoDetailViewController.h"
#include "account/LoginViewController.h"
#include "account/PwdSetViewController.h"
#include "account/RegistViewController.h"
#include "clients/book/ClientMainVC.h"
#include "clients/booking/ContactShowingsCarViewController.h"
#include "clients/detail/ClientDetailViewController.h"
#include "clients/form/NowRecommendViewController.h"
#include "clients/lists/MyRecommendViewController.h"
#include "clients/lists/NowClientViewController.h"
#include "devserver/DevServer.h"
#include "earnings/AccountsBalanceViewController.h"
#include "earnings/BalanceOutViewController.h"
#include "earnings/MyAccountsViewController.h"
#include "earnings/ShopMainVC.h"
#include "earnings/UpdateAccountsViewController.h"
#include "earnings/WealthMainVC.h"
#include "harness/Servers.h"
#include "harness/Ui.h"
#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/lists/TableView.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/AlertView.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/SegmentedControl.h"
#include "property/ClientScreenHooks.h"
#include "property/detail/BuldingDetailViewController.h"
#include "property/feed/HomeMainVC.h"
#include "property/pickers/NowPropertyViewController.h"
#include "property/pickers/SalesEstateCell.h"
#include "property/pickers/SalesEstateViewController.h"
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
void settle()
{
    screens::waitForRest();
    qorvtest::waitFor([] { return platform::ProgressHUD::kind() != platform::ProgressHUD::Kind::Spinner; }, 8000);
    screens::waitForRest();
    platform::ProgressHUD::reset();
    qorvtest::waitForPostedEvents();
}

template <class Screen>
std::shared_ptr<Screen> pushed(const std::shared_ptr<platform::NavigationController>& nav, std::shared_ptr<Screen> screen)
{
    nav->pushViewController(screen, false);
    settle();
    return screen;
}

template <class Screen>
std::shared_ptr<Screen> topOf(const std::shared_ptr<platform::NavigationController>& nav)
{
    return std::dynamic_pointer_cast<Screen>(nav->topViewController());
}

// Back by the screen's own back button, as the broker leaves it.
void back(const std::shared_ptr<platform::NavigationController>& nav)
{
    if (auto top = topOf<ui::UIBaseViewController>(nav)) top->leftBarBtnAction(nullptr);
    settle();
}

// A number of its own for each run of a stop that adds an account or a client.
QString freshNumber(const char* prefix)
{
    static int made = 0;
    return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(++made, 4, 10, QLatin1Char('0'));
}

// The row index of a client in a client list, or -1.
int rowOfClient(const std::vector<clients::ClientListItem>& rows, const QString& cid)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].cid == cid) return int(i);
    return -1;
}

// 客户详情 → 继续推荐 → 未推荐楼盘: the first property offered is recommended.
screens::Register clientRecommends{95, "acts-client-recommends", [](screens::TourContext& c) {
    auto nav = stack();
    auto detail = pushed(nav, std::make_shared<clients::ClientDetailViewController>(QStringLiteral("2")));
    auto open = [nav, detail] {
        auto picker = property::NowPropertyViewController::create();
        picker->setLcid(detail->record().cid);
        picker->setLcname(detail->record().name);
        pushed(nav, picker);
    };
    open();
    c.shot("acts-picker");
    auto picker = topOf<property::NowPropertyViewController>(nav);
    if (!picker || picker->rows().empty()) return;
    const QString sid = picker->rows().front().sid;
    c.act({QStringLiteral("recommend from the client's property picker"), "customer/recommendcustomer",
           [nav, sid] {
               // The property, where the picker still offers it.
               auto shown = topOf<property::NowPropertyViewController>(nav);
               if (!shown) return;
               const auto& rows = shown->rows();
               if (std::none_of(rows.begin(), rows.end(), [&](const auto& r) { return r.sid == sid; })) return;
               shown->recommend(sid);
               settle();
           },
           [nav] { back(nav); }, open});
    c.shot("acts-client-recommended");
}};

// The feed read down to its last page → 楼盘详情 of a building there → 立即推荐: two clients ticked
// and recommended, back on the building (the feed below keeps its pages and its place).
screens::Register buildingRecommends{96, "acts-building-recommends", [](screens::TourContext& c) {
    auto feed = std::make_shared<property::HomeMainVC>();
    auto nav = stack(feed);
    settle();
    if (!feed->list() || feed->list()->list().rowCount() == 0) return;
    for (int i = 0; i < 8 && feed->list()->paging().hasMore(); ++i) {
        feed->getMoreData();
        settle();
    }
    const int far = feed->list()->list().rowCount() - 3;
    if (far > 0) feed->mainTablew()->scrollToRow({0, far}, platform::TableViewScrollPosition::Middle, false);
    qorvtest::waitForPostedEvents();
    c.shot("acts-feed-read-down");
    const property::HouseListItem row = *feed->list()->list().rowAt(std::max(far, 0));
    auto building = pushed(nav, std::make_shared<property::BuldingDetailViewController>(row.sid));
    const auto& make = property::ClientScreenHooks::installed().recommendClients;
    if (!make || !building->record()) return;
    const property::RecommendClientsArgs args{row.housename, row.houseid, row.sid};
    auto recommend = std::dynamic_pointer_cast<clients::NowClientViewController>(make(args));
    if (!recommend) return;
    pushed(nav, recommend);
    if (recommend->rows().size() < 2) return;
    const QStringList cids{recommend->rows()[0].cid, recommend->rows()[1].cid};
    recommend->resultnewBtn(0, 0);
    recommend->resultnewBtn(0, 1);
    c.shot("acts-clients-ticked");
    c.act({QStringLiteral("recommend two clients to a building"), "customer/recommendcustomer",
           [nav] {
               if (auto shown = topOf<clients::NowClientViewController>(nav)) shown->submitAction();
               settle();
           },
           [nav] { back(nav); },
           [nav, make, args, cids] {
               auto again = std::dynamic_pointer_cast<clients::NowClientViewController>(make(args));
               if (!again) return;
               pushed(nav, again);
               // The two clients ticked again, where the list still offers them.
               for (const QString& cid : cids)
                   if (const int i = rowOfClient(again->rows(), cid); i >= 0) again->resultnewBtn(0, i);
           }});
    c.shot("acts-building-recommended");
}};

// A client's name changed on the client form opened from the details on top of `nav`, and saved.
screens::Act editFromDetails(const std::shared_ptr<platform::NavigationController>& nav,
                             const std::shared_ptr<clients::ClientDetailViewController>& detail, const QString& typed)
{
    const QString name = detail->record().name + typed;
    auto open = [nav, detail, name] {
        auto form = std::make_shared<clients::NowRecommendViewController>(detail->record().raw);
        form->setLIsadd(false);
        form->setLcid(detail->lcid());
        form->setAddClientDelegate(detail);
        pushed(nav, form);
        qorvtest::tap(form->lnameField());
        form->lnameField()->setText(name);
    };
    open();
    return {QStringLiteral("save a client edited"), "customer/addcustomer",
            [nav] {
                if (auto form = topOf<clients::NowRecommendViewController>(nav)) form->submitRecommendation();
                settle();
            },
            [nav] { back(nav); }, open};
}

// 推荐的客户 → 客户详情 → the client form: the client's name changed and saved.
screens::Register clientEdited{97, "acts-client-edited", [](screens::TourContext& c) {
    auto nav = stack();
    auto listed = std::make_shared<clients::MyRecommendViewController>();
    listed->setLhid(QStringLiteral("1001"));
    pushed(nav, listed);
    if (listed->rows().empty()) return;
    auto detail = pushed(nav, std::make_shared<clients::ClientDetailViewController>(listed->rows().front().cid));
    if (!detail->hasRecord()) return;
    c.act(editFromDetails(nav, detail, QStringLiteral("改")));
    c.shot("acts-client-edited");
}};

// 客户 → 已推荐 read down to its last page → a client there → the client form: the client's name
// changed and saved (the book below keeps its pages and its place, the row shows the new name).
screens::Register bookClientEdited{97, "acts-book-client-edited", [](screens::TourContext& c) {
    auto book = std::make_shared<clients::ClientMainVC>();
    auto nav = stack(book);
    settle();
    auto* list = book->list();
    if (!list || list->rows().empty()) return;
    for (int i = 0; i < 8 && list->paging().hasMore(); ++i) {
        book->getMoreData();
        settle();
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
    auto detail = pushed(nav, std::make_shared<clients::ClientDetailViewController>(row->cid));
    if (!detail->hasRecord()) return;
    screens::Act act = editFromDetails(nav, detail, QStringLiteral("新"));
    act.name = QStringLiteral("save a client of the book edited");
    c.shot("acts-book-client-form");
    c.act(act);
    c.shot("acts-book-client-edited");
}};

// 客户 → 未推荐 → "+": a new client's name and number typed and saved (the book below lists it).
screens::Register clientAdded{97, "acts-client-added", [](screens::TourContext&c) {
    auto book = std::make_shared<clients::ClientMainVC>();
    auto nav = stack(book);
    settle();
    if (!book->segmentedControl()) return;
    book->segmentedControl()->setSelectedSegmentIndex(1);
    book->segmentSelected();
    settle();
    const QString phone = freshNumber("1351234");
    auto open = [nav, book, phone] {
        book->rightBarBtnAction(nullptr);
        settle();
        auto form = topOf<clients::NowRecommendViewController>(nav);
        if (!form) return;
        form->lnameField()->setText(QStringLiteral("新客户"));
        form->lphoneNumField()->setText(phone);
    };
    open();
    c.act({QStringLiteral("add a client"), "customer/addcustomer",
           [nav] {
               if (auto form = topOf<clients::NowRecommendViewController>(nav)) form->submitRecommendation();
               settle();
           },
           [nav] { back(nav); }, open});
}};

// 客户详情 → a recommendation's 预约看房: the car booked for the client to that property, from a
// place typed, for the minute the form offers (or now, outside the car's hours).
screens::Register carBooked{97, "acts-car-booked", [](screens::TourContext& c) {
    auto nav = stack();
    auto detail = pushed(nav, std::make_shared<clients::ClientDetailViewController>(QStringLiteral("2")));
    int bookable = -1;
    for (int i = 0; i < int(detail->record().recommendations.size()) && bookable < 0; ++i)
        if (detail->record().recommendations[size_t(i)].look().bookable) bookable = i;
    if (bookable < 0) return;
    auto open = [nav, detail, bookable] {
        detail->contBtnClick(bookable);
        settle();
        auto form = topOf<clients::ContactShowingsCarViewController>(nav);
        if (!form || !form->laddressField()) return;
        // The form may show the place already (a booking of this client and property it took up).
        if (form->laddressField()->text().isEmpty()) form->laddressField()->setText(QStringLiteral("春熙路地铁站C口"));
        const int hour = platform::Clock::current().now().time().hour();
        if (hour < 8 || hour > 18) form->didSelectRowAtIndexPath(*form->mainTablew(), {2, 0});
    };
    open();
    c.act({QStringLiteral("book the viewing car"), "customer/contactcar",
           [nav] {
               if (auto form = topOf<clients::ContactShowingsCarViewController>(nav)) form->submitAction();
               settle();
           },
           [nav] { back(nav); }, open});
}};

// 楼盘 (the feed): a building's heart, putting it into the shop.
screens::Register feedStar{97, "acts-feed-star", [](screens::TourContext& c) {
    auto feed = std::make_shared<property::HomeMainVC>();
    auto nav = stack(feed);
    settle();
    if (!feed->list()) return;
    const auto& rows = feed->list()->rows();
    const auto off = std::find_if(rows.begin(), rows.end(), [](const property::HouseListItem& r) { return !r.iscollected; });
    if (off == rows.end()) return;
    const QString sid = off->sid;
    c.act({QStringLiteral("put a building of the feed into the shop"), "user/addcollectedhouse", [feed, sid] {
               // Where its heart still shows it out of the shop.
               const property::HouseListItem* row = feed->list()->list().rowWithId(sid);
               if (!row || row->iscollected) return;
               feed->collectActionWithlid(sid, feed->list()->list().indexOfId(sid) + 100);
               settle();
           },
           {}, {}});
}};

// 我的店铺 → 添加楼盘 (the distribution picker): a building's star, putting it into the shop (the
// shop page below lists it).
screens::Register shopStar{97, "acts-shop-star", [](screens::TourContext& c) {
    auto nav = stack();
    auto shop = pushed(nav, earnings::ShopMainVC::init());
    shop->buttonClick();
    settle();
    auto picker = topOf<property::SalesEstateViewController>(nav);
    if (!picker || !picker->list()) return;
    const auto& rows = picker->list()->rows();
    const auto off = std::find_if(rows.begin(), rows.end(), [](const property::HouseListItem& r) { return !r.iscollected; });
    if (off == rows.end()) return;
    const QString sid = off->sid;
    // The building's row brought into view, as the broker scrolls to it.
    auto showRow = [nav, sid] {
        auto shown = topOf<property::SalesEstateViewController>(nav);
        if (!shown || !shown->list() || !shown->mainTable()) return;
        const int index = shown->list()->list().indexOfId(sid);
        if (index >= 0) shown->mainTable()->scrollToRow({0, index}, platform::TableViewScrollPosition::Middle, false);
        qorvtest::waitForPostedEvents();
    };
    showRow();
    c.act({QStringLiteral("put a building into the shop from the distribution picker"), "user/addcollectedhouse",
           [nav, sid] {
               // Its star, where it shows the building out of the shop.
               auto shown = topOf<property::SalesEstateViewController>(nav);
               if (!shown || !shown->mainTable()) return;
               for (auto* cell : shown->mainTable()->visibleCells())
                   if (auto* star = dynamic_cast<property::SalesEstateCell*>(cell);
                       star && star->sid() == sid && !star->startView()->isSelected())
                       star->startButtonClick();
               settle();
           },
           [nav] { back(nav); },
           [shop, showRow] {
               shop->buttonClick();
               settle();
               showRow();
           }});
}};

// 我的钱包 → 银行卡 → 修改: another bank and number saved.
screens::Register cardSaved{97, "acts-card-saved", [](screens::TourContext& c) {
    auto nav = stack();
    auto card = pushed(nav, earnings::MyAccountsViewController::init());
    auto open = [nav, card] {
        card->rightBarBtnAction(nullptr);
        settle();
        auto form = topOf<earnings::UpdateAccountsViewController>(nav);
        if (!form) return;
        form->BankListWith(QStringLiteral("中国建设银行"), 1);
        form->lbankNumField()->setText(QStringLiteral("6217000012345678"));
        form->lbankNum2Field()->setText(QStringLiteral("6217000012345678"));
    };
    open();
    c.act({QStringLiteral("save a bank card"), "wealth/adddebitcard",
           [nav] {
               if (auto form = topOf<earnings::UpdateAccountsViewController>(nav)) form->balanceOkAction();
               settle();
           },
           [nav] { back(nav); }, open});
}};

// 我的钱包 → 账户详情 read past its first page → 余额转出申请: two incomes applied for (the income
// list below keeps its pages and place, the two rows show their new state).
screens::Register withdrawal{98, "acts-withdrawal", [](screens::TourContext& c) {
    auto nav = stack();
    auto wallet = pushed(nav, earnings::WealthMainVC::init());
    auto incomes = earnings::AccountsBalanceViewController::init();
    incomes->setLBalance(wallet->lBalance());
    incomes->setLCumulativeRevenue(wallet->lCumulativeRevenue());
    pushed(nav, incomes);
    if (auto* list = incomes->list(); list && list->paging().hasMore()) {
        list->loadMore();
        settle();
        incomes->mainTable()->scrollToRow({0, std::min(12, list->list().rowCount() - 1)}, platform::TableViewScrollPosition::Top,
                                          false);
    }
    c.shot("acts-incomes-read-down");
    auto form = pushed(nav, [&] {
        auto f = earnings::BalanceOutViewController::init();
        f->setBalanceOutDelegate(incomes);
        return f;
    }());
    if (form->rowCount() < 2) return;
    form->toggleRow(0);
    form->toggleRow(1);
    // The incomes ticked, by their ids: a form opened again lists what the server still offers.
    const QString ids = form->selection().incomeIds();
    c.act({QStringLiteral("apply for a withdrawal"), "wealth/accounttransfer",
           [nav] {
               if (auto shown = topOf<earnings::BalanceOutViewController>(nav)) shown->balanceOkAction();
               settle();
           },
           [nav] { back(nav); },
           [nav, incomes, ids] {
               incomes->balanceOutAction();
               settle();
               auto again = topOf<earnings::BalanceOutViewController>(nav);
               if (!again) return;
               for (const QString& id : ids.split(QLatin1Char(','), Qt::SkipEmptyParts))
                   for (int row = 0; row < again->rowCount(); ++row)
                       if (again->incomeIdAt(row) == id) again->toggleRow(row);
           }});
    platform::AlertView::dismissAll();
    c.shot("acts-withdrawal-applied");
}};

// 我的 → 个人资料: the nickname changed and saved.
screens::Register profileSaved{97, "acts-profile-saved", [](screens::TourContext& c) {
    auto nav = stack();
    auto open = [nav] {
        auto form = pushed(nav, account::InfoDetailViewController::initWithInformationDictionary({}));
        if (!form->isProfileLoaded() || !form->nameField()) return;
        form->nameField()->setText(QStringLiteral("晓明看房新"));
    };
    open();
    c.act({QStringLiteral("save the profile"), "user/updateuserinfo",
           [nav] {
               if (auto form = topOf<account::InfoDetailViewController>(nav)) form->barButtonClicked(true);
               settle();
           },
           [nav] { back(nav); }, open});
}};

// The login screen, its update check over, as the app starts without a session.
std::shared_ptr<platform::NavigationController> loginStack()
{
    auto login = std::make_shared<account::LoginViewController>();
    auto nav = platform::NavigationController::create(login);
    platform::Application::instance()->setRootViewController(nav);
    screens::waitForRest();
    qorvtest::waitFor([&] { return login->isUpdateCheckDone(); }, 12000);
    screens::waitForRest();
    platform::AlertView::dismissAll();
    platform::ProgressHUD::reset();
    return nav;
}

// A code step on top of `nav`: the number typed, the code asked for and typed as the SMS brings it.
void codeFor(screens::TourContext& c, account::CodeStepViewController& step, const QString& number)
{
    step.numberField()->setText(number);
    step.sendPhoneCodeAction();
    qorvtest::waitFor([&] { return step.isCountingDown(); }, 8000);
    settle();
    step.codeField()->setText(QString::fromStdString(c.server->lastSmsCode(number.toStdString())));
}

// 登录 → 注册: a new number's code, then its password and name, confirmed.
screens::Register registered{99, "acts-registered", [](screens::TourContext& c) {
    auto nav = loginStack();
    auto login = std::dynamic_pointer_cast<account::LoginViewController>(nav->viewControllers().front());
    login->registAction();
    settle();
    auto step = topOf<account::RegistViewController>(nav);
    if (!step) return;
    codeFor(c, *step, freshNumber("1397777"));
    // "下一步", then the password and name as the broker types them.
    auto open = [nav, step] {
        step->rightBarBtnAction();
        settle();
        auto form = topOf<account::PwdSetViewController>(nav);
        if (!form) return;
        form->rePwdField()->setText(QStringLiteral("qorv2027"));
        form->reUserName()->setText(QStringLiteral("李新"));
    };
    open();
    c.act({QStringLiteral("register"), "user/register",
           [nav] {
               auto form = topOf<account::PwdSetViewController>(nav);
               if (!form) return;
               form->registAction();
               // The name's confirmation.
               qorvtest::tapAlertButton(QStringLiteral("确定"));
               settle();
           },
           [nav] { back(nav); }, open});
}};

// 登录 → 忘记密码: the code of a broker's number, then a new password twice. Another broker than the
// one the other stops sign in as, and the last stop: the password changes.
screens::Register passwordReset{99, "acts-password-reset", [](screens::TourContext& c) {
    auto nav = loginStack();
    auto login = std::dynamic_pointer_cast<account::LoginViewController>(nav->viewControllers().front());
    login->findbackPwdAction();
    settle();
    auto step = topOf<account::FindbackPwdViewController>(nav);
    if (!step) return;
    codeFor(c, *step, QStringLiteral("13900139000"));
    auto open = [nav, step] {
        step->rightBarBtnAction();
        settle();
        auto form = topOf<account::FPwdSetViewController>(nav);
        if (!form) return;
        form->loginPwdField()->setText(QStringLiteral("qorv2027"));
        form->loginAGPwdField()->setText(QStringLiteral("qorv2027"));
    };
    open();
    c.act({QStringLiteral("reset the password"), "user/resetpassword",
           [nav] {
               if (auto form = topOf<account::FPwdSetViewController>(nav)) form->resetLoginPwdAction();
               settle();
           },
           [nav] { back(nav); }, open});
}};

}  // namespace
