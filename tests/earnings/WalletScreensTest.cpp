// The earnings page, the bank card screens and the withdrawal against the devserver.
#include "EarningsFixture.h"

#include "earnings/AccountsBalanceViewController.h"
#include "earnings/BalanceOutViewController.h"
#include "earnings/BankListViewController.h"
#include "earnings/MyAccountsViewController.h"
#include "earnings/UpdateAccountsViewController.h"
#include "earnings/WalletRecords.h"
#include "earnings/WealthMainCell.h"
#include "earnings/WealthMainVC.h"
#include "platform/lists/RefreshControl.h"
#include "platform/lists/TableView.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"

#include <QJsonDocument>
#include "earnings/SharePrizesViewController.h"
#include "earnings/WebViewController.h"
#include "property/pickers/SalesEstateViewController.h"

namespace earningstest {
namespace {

using namespace qorvtest;
using namespace earnings;
using platform::ProgressHUD;

// The demo broker's withdrawable balance and total as the server reckons them.
struct Figures {
    QString balance, gross;
};

class EarningsPageTest : public EarningsFixture {
protected:
    std::shared_ptr<WealthMainVC> openPage()
    {
        const int before = count("wealth/getwallet");
        auto page = push(WealthMainVC::init());
        EXPECT_TRUE(answered("wealth/getwallet", before));
        return page;
    }
    Figures serverFigures()
    {
        const QJsonObject d = ask("wealth/getwallet").value("data").toObject();
        return {support::ValidateHelper::judgeisNSStringNull(d.value("balance"), 2),
                support::ValidateHelper::judgeisNSStringNull(d.value("gross"), 2)};
    }
    QString shownBalance(WealthMainVC& page)
    {
        auto* cell = dynamic_cast<WealthMainCell*>(page.mainTableView()->cellForRowAtIndexPath({0, 0}));
        return cell ? cell->balance()->text() : QString("(no cell)");
    }
    QString shownGross(WealthMainVC& page)
    {
        auto* cell = page.mainTableView()->cellForRowAtIndexPath({0, 1});
        return cell ? cell->detailTextLabel()->text() : QString("(no cell)");
    }
};

TEST_F(EarningsPageTest, FiguresComeFromTheServerAndAreAskedAgainWhenThePageReturns)
{
    server->setFault("wealth/getwallet", [] { devserver::Fault f; f.delayMs = 300; return f; }());
    auto page = push(WealthMainVC::init());
    EXPECT_EQ(hudStatus(), "请稍候...");
    EXPECT_EQ(shownBalance(*page), "0");
    EXPECT_EQ(shownGross(*page), "0");
    ASSERT_TRUE(answered("wealth/getwallet", 0));
    server->clearFaults();
    const Figures f = serverFigures();
    EXPECT_EQ(page->lBalance(), f.balance);
    EXPECT_EQ(shownBalance(*page), f.balance);
    EXPECT_EQ(shownGross(*page), f.gross);
    EXPECT_FALSE(page->refreshControl()->isRefreshing());
    EXPECT_FALSE(alertShown());

    // The header of the third section invites, the second is an empty 40-point band.
    auto& t = *page->mainTableView();
    EXPECT_EQ(t.rectForHeaderInSection(1).height(), 40);
    auto* header = t.headerViewForSection(2);
    ASSERT_TRUE(header);
    EXPECT_TRUE(findLabel("想赚取更多财富?教你几招", header));

    // Either row of the first section opens the income list with the figures shown.
    for (int row : {0, 1}) {
        t.delegate()->didSelectRowAtIndexPath(t, {0, row});
        processEvents();
        auto list = top<AccountsBalanceViewController>();
        ASSERT_TRUE(list);
        EXPECT_EQ(list->alancelabel()->text(), f.balance);
        EXPECT_EQ(list->cumulativeRevenueLabel()->text(), f.gross);
        // Coming back asks for the figures again: money may have moved below.
        const int before = count("wealth/getwallet");
        nav->popViewController(false);
        ASSERT_TRUE(answered("wealth/getwallet", before));
        EXPECT_EQ(top<WealthMainVC>(), page);
    }
}

TEST_F(EarningsPageTest, EveryFaultEndsTheIndicatorsAndKeepsTheFigures)
{
    auto page = openPage();
    const QString balance = page->lBalance();
    ASSERT_NE(balance, "0");
    for (const FaultCase& c : faultCases()) {
        SCOPED_TRACE(c.name);
        server->setFault("wealth/getwallet", c.fault);
        const int before = count("wealth/getwallet");
        // Pulled at the top with the wheel.
        ASSERT_TRUE(wheel(page->mainTableView(), -6));
        ASSERT_TRUE(answered("wealth/getwallet", before));
        EXPECT_FALSE(ProgressHUD::isVisible());
        EXPECT_FALSE(page->refreshControl()->isRefreshing());
        EXPECT_EQ(page->lBalance(), balance);
        EXPECT_EQ(shownBalance(*page), balance);
        const bool network = c.networkAlert || QString(c.name) == "not json" || QString(c.name) == "json list";
        EXPECT_EQ(alertShown() && alertMessage() == "网络错误,请稍后重试", network);
        EXPECT_EQ(alertShown() && alertTitle() == "提示" && !network, c.messageAlert);
        if (c.messageAlert) EXPECT_EQ(alertMessage(), devserver::kRefusalMessage);
        platform::AlertView::dismissAll();
        for (const QString& t : visibleTexts()) EXPECT_FALSE(t.contains("null")) << t.toStdString();
    }
}

TEST_F(EarningsPageTest, TheCardCheckOpensOnlyOnZeroAndIgnoresASecondTap)
{
    auto page = openPage();
    // A bound card: the card view, once, however often the row is tapped meanwhile.
    server->setFault("wealth/getdebitcardinfo", [] { devserver::Fault f; f.delayMs = 200; return f; }());
    page->checkBankCard();
    page->checkBankCard();
    ASSERT_TRUE(waitFor([&] { return top<MyAccountsViewController>() != nullptr; }));
    ASSERT_TRUE(waitFor([&] { return count("wealth/getdebitcardinfo") >= 2; }));
    processEvents(10);
    EXPECT_EQ(count("wealth/getdebitcardinfo"), 2);  // the check, then the card view's own request
    EXPECT_EQ(nav->viewControllers().size(), 3u);
    // The card view's own answer comes in before the test moves on.
    ASSERT_TRUE(waitFor([&] { return !ProgressHUD::isVisible(); }));
    nav->popToViewController(page, false);
    server->clearFaults();

    // Any other errcode shows the server's message and opens nothing.
    server->setFault("wealth/getdebitcardinfo", [] { devserver::Fault f; f.errcode = 5; return f; }());
    int before = count("wealth/getdebitcardinfo");
    page->checkBankCard();
    ASSERT_TRUE(answered("wealth/getdebitcardinfo", before, [&] { return !page->isCheckingCard(); }));
    EXPECT_TRUE(alertShown());
    EXPECT_EQ(alertTitle(), "提示");
    EXPECT_EQ(alertMessage(), devserver::kRefusalMessage);
    EXPECT_EQ(top<WealthMainVC>(), page);
    platform::AlertView::dismissAll();

    // A failed check says so and closes the page.
    server->setFault("wealth/getdebitcardinfo", [] { devserver::Fault f; f.drop = true; return f; }());
    before = count("wealth/getdebitcardinfo");
    page->checkBankCard();
    ASSERT_TRUE(waitFor([&] { return ProgressHUD::kind() == ProgressHUD::Kind::Error; }));
    EXPECT_EQ(hudStatus(), "获取银行卡信息失败,请稍后重试!");
    processEvents(10);
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_FALSE(page->isCheckingCard());
}

TEST_F(EarningsPageTest, ABrokerWithoutACardGetsTheFormInAddModeAndComesBackToThePage)
{
    signIn(kNoCardBroker);
    support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("李芳"), "lname");
    auto page = openPage();
    page->checkBankCard();
    ASSERT_TRUE(waitFor([&] { return top<UpdateAccountsViewController>() != nullptr; }));
    auto form = top<UpdateAccountsViewController>();
    EXPECT_TRUE(form->lisAdd());
    EXPECT_EQ(form->title(), "添加账户");
    processEvents();
    ASSERT_TRUE(form->luserNameField());
    EXPECT_EQ(form->luserNameField()->text(), "李芳");
    EXPECT_EQ(form->lbankNameField()->text(), "");

    // No bank yet: refused before anything is sent.
    form->balanceOkAction();
    EXPECT_EQ(hudStatus(), "请选择您的所在银行!");
    EXPECT_EQ(count("wealth/adddebitcard"), 0);

    form->openBankList();
    processEvents();
    auto list = top<BankListViewController>();
    ASSERT_TRUE(list);
    list->mainTable()->delegate()->didSelectRowAtIndexPath(*list->mainTable(), {0, 8});
    processEvents();
    EXPECT_EQ(top<UpdateAccountsViewController>(), form);
    EXPECT_EQ(form->lbankid(), "000009");
    EXPECT_EQ(form->lbankNameField()->text(), "中国浦发银行");

    typeInto(form->lbankNumField(), "6222020200112233445");
    typeInto(form->lbankNum2Field(), "6222020200112233445");
    const int before = count("wealth/adddebitcard");
    form->balanceOkAction();
    ASSERT_TRUE(answered("wealth/adddebitcard", before));
    EXPECT_EQ(hudStatus(), "银行卡新增成功!");
    processEvents(10);
    EXPECT_EQ(top<WealthMainVC>(), page);
    const QJsonObject card = ask("wealth/getdebitcardinfo").value("data").toObject();
    EXPECT_EQ(card.value("bank").toString(), "中国浦发银行");
    EXPECT_EQ(card.value("bankcard").toString(), "6222020200112233445");
}

TEST_F(EarningsPageTest, TheMoreRowsOpenThePreviewSharingForRewardsAndTheDistributionPicker)
{
    support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("QV 1&x"), "markCode");
    auto page = openPage();
    struct Case {
        int row;
        std::function<bool(const std::shared_ptr<platform::ViewController>&)> opened;
    };
    const Case cases[] = {
        {0, [](auto s) {
             auto web = std::dynamic_pointer_cast<WebViewController>(s);
             return web && web->url().endsWith("/qorvagent/html/SharingShop.html?markcode=QV%201%26x&style=1");
         }},
        {1, [](auto s) { return std::dynamic_pointer_cast<SharePrizesViewController>(s) != nullptr; }},
        {2, [](auto s) { return std::dynamic_pointer_cast<property::SalesEstateViewController>(s) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        page->mainTableView()->delegate()->didSelectRowAtIndexPath(*page->mainTableView(), {2, c.row});
        processEvents();
        EXPECT_TRUE(c.opened(nav->topViewController()));
        nav->popToViewController(page, false);
        processEvents();
    }
}

// ---- The bank card view and form ----

class BankCardTest : public EarningsFixture {};

TEST_F(BankCardTest, TheCardIsShownAndEveryBankOfTheListCanReplaceIt)
{
    auto view = push(MyAccountsViewController::init());
    ASSERT_TRUE(answered("wealth/getdebitcardinfo", 0));
    EXPECT_EQ(view->bankName()->text(), "中国银行");
    EXPECT_EQ(view->userName()->text(), "王晓明");
    EXPECT_EQ(view->bankNum()->text(), "尾号 6677");
    EXPECT_EQ(view->userImage()->imageName(), "中国银行");

    for (int row = 0; row < 10; ++row) {
        const QString bank = bankNames()[row];
        SCOPED_TRACE(bank.toStdString());
        view->rightBarBtnAction(nullptr);
        processEvents();
        auto form = top<UpdateAccountsViewController>();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->title(), "修改账户");
        processEvents();
        // The holder and the bank come from the card; the number is always typed again.
        EXPECT_EQ(form->luserNameField()->text(), "王晓明");
        EXPECT_EQ(form->lbankNameField()->text(), view->bankName()->text());
        EXPECT_EQ(form->lbankid(), bankIdForName(view->bankName()->text()));
        EXPECT_EQ(form->lbankNumField()->text(), "");
        EXPECT_EQ(form->lbankNum2Field()->text(), "");

        form->openBankList();
        processEvents();
        auto list = top<BankListViewController>();
        ASSERT_TRUE(list);
        list->mainTable()->delegate()->didSelectRowAtIndexPath(*list->mainTable(), {0, row});
        processEvents();
        const QString number = QStringLiteral("62220202001122%1").arg(10000 + row);
        typeInto(form->lbankNumField(), number);
        typeInto(form->lbankNum2Field(), number);
        const int saves = count("wealth/adddebitcard");
        const int loads = count("wealth/getdebitcardinfo");
        form->balanceOkAction();
        ASSERT_TRUE(answered("wealth/adddebitcard", saves));
        ASSERT_TRUE(waitFor([&] { return count("wealth/getdebitcardinfo") > loads; }));
        ASSERT_TRUE(waitFor([&] { return view->bankName()->text() == bank; }));
        EXPECT_EQ(top<MyAccountsViewController>(), view);
        EXPECT_EQ(view->bankNum()->text(), "尾号 " + number.right(4));
    }
}

TEST_F(BankCardTest, TheFormChecksInOrderAndKeepsWhatWasTypedAfterARefusal)
{
    auto form = push(UpdateAccountsViewController::initForChanging(
        QJsonObject{{"bank", "中国银行"}, {"name", "王晓明"}, {"bankcard", "6217850800012346677"}}));
    processEvents();
    EXPECT_EQ(form->lbankid(), "000003");
    const struct {
        const char* number;
        const char* repeat;
        const char* error;
    } cases[] = {
        {"123456", "123456", "请填写正确的银行卡号!"},
        {"123456", "1234567", "您的银行卡两次输入不一致,请核对!"},
    };
    for (const auto& c : cases) {
        form->lbankNumField()->setText(c.number);
        form->lbankNum2Field()->setText(c.repeat);
        form->balanceOkAction();
        EXPECT_EQ(hudStatus(), c.error);
        EXPECT_EQ(hudKind(), "error");
    }
    EXPECT_EQ(count("wealth/adddebitcard"), 0);

    // Seven digits pass here; the server refuses them and the entries stay.
    form->lbankNumField()->setText("1234567");
    form->lbankNum2Field()->setText("1234567");
    form->balanceOkAction();
    ASSERT_TRUE(answered("wealth/adddebitcard", 0));
    EXPECT_TRUE(alertShown());
    EXPECT_EQ(alertMessage(), "请输入正确的银行卡号");
    EXPECT_EQ(top<UpdateAccountsViewController>(), form);
    EXPECT_EQ(form->lbankNumField()->text(), "1234567");
}

TEST_F(BankCardTest, EveryFaultOfTheCardViewLeavesNothingWrongOnScreen)
{
    for (const FaultCase& c : faultCases()) {
        SCOPED_TRACE(c.name);
        server->setFault("wealth/getdebitcardinfo", c.fault);
        const int before = count("wealth/getdebitcardinfo");
        auto view = push(MyAccountsViewController::init());
        ASSERT_TRUE(answered("wealth/getdebitcardinfo", before));
        EXPECT_FALSE(ProgressHUD::isVisible());
        EXPECT_TRUE(view->bankNum()->text().isEmpty());
        // A failed exchange closes the view; the others leave it up.
        EXPECT_EQ(top<MyAccountsViewController>() == view, !(c.networkAlert));
        if (c.messageAlert) {
            EXPECT_EQ(alertTitle(), "提示");
            EXPECT_EQ(alertMessage(), devserver::kRefusalMessage);
        }
        // Nothing was read, so "编辑" has nothing to change.
        if (top<MyAccountsViewController>() == view) {
            platform::AlertView::dismissAll();
            view->rightBarBtnAction(nullptr);
            EXPECT_EQ(alertMessage(), "数据错误,请重试!");
        }
        platform::AlertView::dismissAll();
        nav->popToRootViewController(false);
        processEvents();
    }
}

// ---- The withdrawal ----

class WithdrawalTest : public EarningsFixture {
protected:
    std::shared_ptr<BalanceOutViewController> openWithdrawal()
    {
        const int before = count("wealth/getincomelist");
        auto screen = push(BalanceOutViewController::init());
        EXPECT_TRUE(answered("wealth/getincomelist", before));
        return screen;
    }
};

TEST_F(WithdrawalTest, NothingTickedOrANothingTotalIsRefusedBeforeSending)
{
    auto screen = openWithdrawal();
    ASSERT_GT(screen->rowCount(), 2);
    processEvents();
    EXPECT_EQ(screen->totalShown(), "共计  0.00");
    screen->balanceOkAction();
    EXPECT_EQ(alertMessage(), "对不起,请先选择佣金项目");
    platform::AlertView::dismissAll();

    // Ticked and unticked again: the total is exactly nothing and still nothing goes out.
    screen->toggleRow(0);
    screen->toggleRow(1);
    EXPECT_NE(screen->totalShown(), "共计  0.00");
    screen->toggleRow(1);
    screen->toggleRow(0);
    EXPECT_EQ(screen->totalShown(), "共计  0.00");
    screen->balanceOkAction();
    EXPECT_EQ(alertMessage(), "对不起,请先选择佣金项目");
    EXPECT_EQ(count("wealth/accounttransfer"), 0);
}

TEST_F(WithdrawalTest, SeveralIncomesGoOutWithTheirExactSumOnceAndTheListAndFiguresFollow)
{
    // From the income list, as the broker gets there.
    auto incomes = push(AccountsBalanceViewController::init());
    ASSERT_TRUE(answered("wealth/getincomelist", 0, [&] { return !incomes->list()->paging().isRefreshing(); }));
    incomes->balanceOutAction();
    ASSERT_TRUE(waitFor([&] { return top<BalanceOutViewController>() != nullptr; }));
    auto screen = top<BalanceOutViewController>();
    ASSERT_TRUE(answered("wealth/getincomelist", 1));
    ASSERT_GE(screen->rowCount(), 3);

    const QJsonArray open = ask("wealth/getincomelist", {{"istransferred", "0"}, {"pageindex", "1"}, {"pagesize", "100"}})
                                .value("data").toArray();
    qint64 cents = 0;
    QStringList ids;
    for (int row : {0, 1, 2}) {
        screen->toggleRow(row);
        cents += amountOf(open[row].toObject().value("commission")).cents;
        ids << open[row].toObject().value("incomeid").toString();
    }
    EXPECT_EQ(screen->totalShown(), "共计  " + formatCents(cents));
    const QJsonObject walletBefore = ask("wealth/getwallet").value("data").toObject();

    // A second tap while the application is out sends nothing more.
    server->setFault("wealth/accounttransfer", [] { devserver::Fault f; f.delayMs = 200; return f; }());
    screen->balanceOkAction();
    screen->balanceOkAction();
    ASSERT_TRUE(answered("wealth/accounttransfer", 0));
    EXPECT_EQ(count("wealth/accounttransfer"), 1);
    EXPECT_EQ(alertTitle(), "转账申请提交成功!");
    EXPECT_EQ(alertMessage(), "我们将尽快处理,请留意您的账户.如有疑问请联系经纪人客服!");
    processEvents(10);
    EXPECT_EQ(top<AccountsBalanceViewController>(), incomes);

    // The server took exactly that sum (it refuses any other) and the incomes are transferred.
    const QJsonObject latest = ask("wealth/gettransferlist", {{"pageindex", "1"}, {"pagesize", "10"}})
                                   .value("data").toArray().first().toObject();
    EXPECT_EQ(amountOf(latest.value("sum")).cents, cents);
    for (const auto& v : ask("wealth/getincomelist", {{"istransferred", "2"}, {"pageindex", "1"}, {"pagesize", "100"}})
                             .value("data").toArray())
        if (ids.contains(v.toObject().value("incomeid").toString()))
            EXPECT_EQ(v.toObject().value("transferstate").toString(), "1");

    // The income list shows the new balance, not the one it was opened with.
    const qint64 expected = amountOf(walletBefore.value("balance")).cents - cents;
    ASSERT_TRUE(waitFor([&] { return incomes->alancelabel()->text() == formatCents(expected); }))
        << incomes->alancelabel()->text().toStdString();
}

TEST_F(WithdrawalTest, ARefusedOrFailedApplicationKeepsTheTicks)
{
    auto screen = openWithdrawal();
    screen->toggleRow(0);
    const QString shown = screen->totalShown();
    // The balance, the open incomes and the withdrawals as the server holds them.
    auto held = [&] {
        return QJsonDocument(qorvtest::readBack(*server, "wealth/getwallet")).toJson()
               + QJsonDocument(qorvtest::readBack(*server, "wealth/getincomelist",
                                                  {{"istransferred", "0"}, {"pageindex", "1"}, {"pagesize", "100"}}))
                     .toJson()
               + QJsonDocument(qorvtest::readBack(*server, "wealth/gettransferlist", {{"pageindex", "1"}, {"pagesize", "100"}}))
                     .toJson();
    };
    const QByteArray before = held();
    for (const FaultCase& c : faultCases()) {
        SCOPED_TRACE(c.name);
        // A null "data" is still an acceptance: the application reads nothing from it.
        if (QString(c.name) == "null data") continue;
        server->setFault("wealth/accounttransfer", c.fault);
        const int asked = count("wealth/accounttransfer");
        screen->balanceOkAction();
        ASSERT_TRUE(answered("wealth/accounttransfer", asked));
        EXPECT_FALSE(ProgressHUD::isVisible());
        EXPECT_TRUE(alertShown());  // never the success alert
        EXPECT_NE(alertTitle(), "转账申请提交成功!");
        if (c.messageAlert) {
            EXPECT_EQ(alertTitle(), "提示");
            EXPECT_EQ(alertMessage(), devserver::kRefusalMessage);
        }
        EXPECT_EQ(held(), before) << "the server took the withdrawal";
        EXPECT_EQ(top<BalanceOutViewController>(), screen);
        EXPECT_EQ(screen->totalShown(), shown);
        EXPECT_FALSE(screen->isApplying());
        platform::AlertView::dismissAll();
    }
}

TEST_F(WithdrawalTest, EveryFaultOfTheIncomeRequestLeavesAnEmptyScreenWithoutPlaceholder)
{
    for (const FaultCase& c : faultCases()) {
        SCOPED_TRACE(c.name);
        server->setFault("wealth/getincomelist", c.fault);
        auto screen = openWithdrawal();
        EXPECT_FALSE(ProgressHUD::isVisible());
        EXPECT_EQ(screen->rowCount(), 0);
        // A null list is an empty one: the placeholder says there is nothing to withdraw.
        EXPECT_EQ(!screen->placeholder()->isHidden(), QString(c.name) == "null data");
        EXPECT_EQ(alertShown(), QString(c.name) != "null data");
        if (c.messageAlert) EXPECT_EQ(alertMessage(), devserver::kRefusalMessage);
        platform::AlertView::dismissAll();
        nav->popToRootViewController(false);
        processEvents();
    }
}

}  // namespace
}  // namespace earningstest
