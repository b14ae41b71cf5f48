/*
 * Runs the wallet page: it loads the balance and gross figures, shows them in a table with the
 * menu rows, and opens the screen behind each row. The first load and a pull show progress, while
 * a return to the page refreshes quietly; both end in walletAnswered, which updates the two figure
 * members and reloads the table. The account row first asks the server about a bank card, and
 * cardChecked picks the screen from the answer. loadView has to run before viewDidLoad, which uses
 * the table it creates.
 */
#include "earnings/WealthMainVC.h"

#include "earnings/AccountsBalanceViewController.h"
#include "earnings/EarningsKit.h"
#include "earnings/EarningsStyle.h"
#include "earnings/EarningsTexts.h"
#include "earnings/MyAccountsViewController.h"
#include "earnings/UpdateAccountsViewController.h"
#include "earnings/WalletRecords.h"
#include "earnings/WealthMainCell.h"
#include "earnings/ShareRecords.h"
#include "earnings/SharePrizesViewController.h"
#include "earnings/WebViewController.h"
#include "property/RecordValues.h"
#include "property/pickers/SalesEstateViewController.h"
#include "platform/lists/RefreshControl.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/View.h"
#include "support/ValidateHelper.h"

namespace earnings {

using platform::ProgressHUD;

namespace {
const QString kBalanceCell = QStringLiteral("WealthMainCell");

// The title is a function, called when a cell is built, so no text is fetched while these static
// tables are set up.
struct MenuRow {
    const char* image;
    QString (*title)();
};
// Sections 0 (second row), 1 and 2 of the page.
const MenuRow kGross{"income", texts::grossRow};
// Indexed by section - 1, then row. Section 1 fills only its first entry; the other two have a
// null title, so the counts in numberOfRowsInSection must match these lists or a null function
// would be called.
const MenuRow kMenu[2][3] = {{{"account", texts::accountRow}},
                             {{"shop", texts::shopRow}, {"award", texts::awardRow}, {"build", texts::salesRow}}};
}  // namespace

WealthMainVC::WealthMainVC()
{
    setTitle(texts::walletTitle());
}

void WealthMainVC::loadView()
{
    auto* root = pageRoot();
    m_mainTableView = pageTable(root);
    m_mainTableView->setSeparatorColor(style::page());
    setView(root);
}

void WealthMainVC::viewDidLoad()
{
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), QString());
    // Registered before the first reload, because the balance row is dequeued by this identifier
    // and cast to WealthMainCell.
    m_mainTableView->registerCell(kBalanceCell, [] { return new WealthMainCell(kBalanceCell); });
    m_mainTableView->setDataSource(this);
    m_mainTableView->setDelegate(this);
    // Keeps a repeated call from adding a second control to the table.
    if (!m_refreshControl) {
        m_refreshControl = new platform::RefreshControl(QRectF(0, 0, m_mainTableView->width(), 100));
        // The control lives in this page's own table, so a strong capture could keep the page
        // alive through itself.
        std::weak_ptr<WealthMainVC> weak = weakAs<WealthMainVC>();
        m_refreshControl->addTarget([weak] { if (auto s = weak.lock()) s->getData(); });
        m_mainTableView->addSubview(m_refreshControl);
    }
    // Draws the rows with the figures held so far, so the page is not blank while the request
    // runs.
    m_mainTableView->reloadData();
    getData();
}

void WealthMainVC::viewWillAppear(bool)
{
    // Back from the income list or the card screens: a withdrawal may have moved money.
    if (m_appeared) refreshQuietly();
    // Set after the test above, so the first appearance sends no second request next to the one
    // from viewDidLoad.
    m_appeared = true;
}

void WealthMainVC::leftBarBtnAction(platform::Button*)
{
    popScreen(*this);
}

void WealthMainVC::getData()
{
    const ProgressHUD::Ticket ticket = ProgressHUD::showWithStatus(texts::pleaseWait());
    if (m_refreshControl) m_refreshControl->beginRefreshing();
    // The handler holds the page strongly, so it still exists when the answer comes, even if it
    // was closed meanwhile. The ticket ties the dismissal to the notice shown by this call.
    sendRequest([](api::HttpClient& c) { c.postuserGetwallet(); },
                [self = sharedAs<WealthMainVC>(), ticket](bool status, const api::Answer& result) {
                    ProgressHUD::dismiss(ticket);
                    self->walletAnswered(true, status, result);
                });
}

void WealthMainVC::refreshQuietly()
{
    // Passes false for shown, so the answer does not end a pull that is still running for getData.
    sendRequest([](api::HttpClient& c) { c.postuserGetwallet(); },
                [self = sharedAs<WealthMainVC>()](bool status, const api::Answer& result) {
                    self->walletAnswered(false, status, result);
                });
}

void WealthMainVC::walletAnswered(bool shown, bool status, const api::Answer& result)
{
    if (shown && m_refreshControl) m_refreshControl->endRefreshing();
    const Judged j = judge(status, result);
    if (j.verdict != Verdict::Accepted) {
        // The figures stay as last seen; one the broker's own act has changed since (a
        // withdrawal) is no longer known and shows so. A quiet refresh says why only then.
        const WalletFigures last = lastWalletFigures();
        // Must be compared before the members are overwritten. After a withdrawal has cleared the
        // balance, last.balance is "--" against, say, "120.00" on the page: lost is true, the
        // table is redrawn and even a quiet refresh gives its reason.
        const bool lost = last.balance != m_lBalance || last.gross != m_lCumulativeRevenue;
        m_lBalance = last.balance;
        m_lCumulativeRevenue = last.gross;
        if (lost && m_mainTableView) m_mainTableView->reloadData();
        if (!shown && !lost) return;
        if (j.verdict == Verdict::Refused) showTip(j.message);
        else showNetworkError();
        return;
    }
    const auto figures = walletFigures(j.data);
    // An accepted answer without usable data changes nothing and shows no message.
    if (!figures) return;
    // Remembering the figures that are about to be shown lets a later failed load find them equal,
    // so it leaves the page as it is.
    rememberWalletFigures(*figures);
    m_lBalance = figures->balance;
    m_lCumulativeRevenue = figures->gross;
    if (m_mainTableView) m_mainTableView->reloadData();
}

void WealthMainVC::checkBankCard()
{
    // Further taps are dropped while a check is under way, so one answer cannot be followed by a
    // second that pushes the same screen again.
    if (m_checkingCard) return;
    m_checkingCard = true;
    sendCardCheck([self = sharedAs<WealthMainVC>()](bool status, const api::Answer& result) {
        self->cardChecked(status, result);
    });
}

void WealthMainVC::cardChecked(bool status, const api::Answer& result)
{
    // Cleared before the outcome is looked at, so the row can be tapped again whichever branch
    // returns.
    m_checkingCard = false;
    const CardCheckOutcome check = cardCheck(status, result);
    switch (check.kind) {
    case CardCheck::Failed:
    case CardCheck::Unreadable:
        // The wallet stays: its figures are still true, and the row can be tapped again.
        ProgressHUD::showErrorWithStatus(texts::cardCheckFailed());
        return;
    case CardCheck::Refused: showTip(check.message); return;
    case CardCheck::NoCard:
        // The answer may come after the broker has moved to another screen; nothing is pushed on
        // top of that one.
        if (isTopScreen(*this)) pushFrom(*this, UpdateAccountsViewController::initForAdding(), true);
        return;
    case CardCheck::HasCard:
        if (isTopScreen(*this)) pushFrom(*this, MyAccountsViewController::init(), true);
        return;
    }
}

int WealthMainVC::numberOfRowsInSection(platform::TableView&, int section)
{
    // Section 0 holds the balance and gross rows, 1 and 2 the menu, and section 3 is empty.
    static const int rows[] = {2, 1, 3, 0};
    return section >= 0 && section < 4 ? rows[section] : 0;
}

qreal WealthMainVC::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& path)
{
    return path.section == 0 && path.row == 0 ? WealthMainCell::kHeight : 44;
}

qreal WealthMainVC::heightForHeaderInSection(platform::TableView&, int section)
{
    return section == 1 ? 40 : section == 2 ? 60 : 0.2;
}

QWidget* WealthMainVC::viewForHeaderInSection(platform::TableView&, int section)
{
    const qreal w = view()->width();
    auto* header = new platform::View(QRectF(0, 0, w, 40));
    header->setBackgroundColor(style::page());
    if (section == 1 || section == 2) {
        auto* label = new platform::Label(QRectF(12, 20, w - 20, 40), header);
        label->setFontSize(15);
        label->setTextColor(style::caption());
        label->setText(section == 2 ? texts::moreWealth() : QString());
    }
    return header;
}

platform::TableViewCell* WealthMainVC::cellForRowAtIndexPath(platform::TableView& table,
                                                             const platform::IndexPath& path)
{
    if (path.section == 0 && path.row == 0) {
        // The cast holds only because viewDidLoad registered a factory that makes WealthMainCell
        // under this identifier.
        auto* cell = static_cast<WealthMainCell*>(table.dequeueReusableCell(kBalanceCell));
        cell->balance()->setText(m_lBalance);
        return cell;
    }
    // Row 0 of section 0 has returned above, so what remains of that section is the gross row.
    const MenuRow& row = path.section == 0 ? kGross : kMenu[path.section - 1][path.row];
    // Built anew on each call, so no image or detail text carries over from another row.
    auto* cell = new platform::TableViewCell(platform::TableViewCellStyle::Value1, QStringLiteral("CellIdentifier"));
    cell->imageView()->setImageNamed(QString::fromLatin1(row.image));
    cell->textLabel()->setFontSize(15);
    cell->textLabel()->setTextColor(style::rowTitle());
    cell->textLabel()->setText(row.title());
    if (path.section == 0) cell->detailTextLabel()->setText(m_lCumulativeRevenue);
    cell->setAccessoryType(platform::TableViewCellAccessory::DisclosureIndicator);
    return cell;
}

void WealthMainVC::didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path)
{
    table.deselectRow(path, true);
    switch (path.section) {
    case 0: {
        // Both rows of section 0 lead here. The figures are handed over before the push, so the
        // list has them when it appears.
        auto list = AccountsBalanceViewController::init();
        list->setLBalance(m_lBalance);
        list->setLCumulativeRevenue(m_lCumulativeRevenue);
        pushFrom(*this, list, true);
        break;
    }
    case 1: checkBankCard(); break;
    case 2:
        // The row numbers follow the order of the second list in kMenu; moving an entry there
        // means changing these branches too.
        if (path.row == 0) openShopPreview();
        else if (path.row == 1) pushFrom(*this, SharePrizesViewController::init(), true);
        else if (path.row == 2) pushFrom(*this, property::SalesEstateViewController::create(), true);
        break;
    default: break;
    }
}

void WealthMainVC::openShopPreview()
{
    // The link is made at each tap from the "markCode" stored at that moment.
    pushFrom(*this, WebViewController::initWithUrl(shopLink(property::textOfStored(QStringLiteral("markCode")))), true);
}

}  // namespace earnings
