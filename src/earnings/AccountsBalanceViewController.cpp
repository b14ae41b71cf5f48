/*
 * Shows the balance and the gross income above a paged list of incomes, with a withdrawal button
 * below. loadView builds the views, viewDidLoad fills in the figures and starts the list, and the
 * button appears once there are rows. A tap on it first has the card checked, and that answer
 * leads to a message, to adding a card or to the withdrawal screen. When the withdrawal screen
 * reports back, the loaded pages and the figures are requested again, independently of each other.
 */
#include "earnings/AccountsBalanceViewController.h"

#include "earnings/AccountsBalance2Cell.h"
#include "earnings/BalanceOutViewController.h"
#include "earnings/EarningsKit.h"
#include "earnings/EarningsStyle.h"
#include "earnings/EarningsTexts.h"
#include "earnings/TransferRecordViewController.h"
#include "earnings/UpdateAccountsViewController.h"
#include "platform/views/AlertView.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/View.h"

namespace earnings {


namespace {
constexpr qreal kFiguresHeight = 80;
// Holds the button's height of 44 with 10 above and 10 below.
constexpr qreal kButtonBand = 64;
}  // namespace

AccountsBalanceViewController::AccountsBalanceViewController()
{
    setTitle(texts::incomeTitle());
}

void AccountsBalanceViewController::loadView()
{
    auto* root = pageRoot();
    const qreal w = root->width();
    const qreal h = root->height();
    auto* figures = new platform::View(QRectF(0, 0, w, kFiguresHeight), root);
    figures->setBackgroundColor(Qt::white);
    auto caption = [figures](const QRectF& frame, const QString& text) {
        auto* l = new platform::Label(frame, figures);
        l->setText(text);
        l->setFontSize(13);
        l->setTextColor(style::caption());
        l->setTextAlignment(Qt::AlignCenter);
    };
    caption(QRectF(0, 12, w / 2, 18), texts::balanceCaptionShort());
    caption(QRectF(w / 2, 12, w / 2, 18), texts::grossCaptionShort());
    m_alancelabel = new platform::Label(QRectF(0, 36, w / 2, 30), figures);
    m_cumulativeRevenueLabel = new platform::Label(QRectF(w / 2, 36, w / 2, 30), figures);
    for (platform::Label* l : {m_alancelabel.data(), m_cumulativeRevenueLabel.data()}) {
        l->setFontSize(20, true);
        l->setTextColor(style::amount());
        l->setTextAlignment(Qt::AlignCenter);
    }
    // At a height of 600 the table starts at 88, is 448 high and ends at 536; the button follows
    // at 546.
    m_mainTable = new platform::TableView(QRectF(0, kFiguresHeight + 8, w, h - kFiguresHeight - 8 - kButtonBand),
                                          platform::TableViewStyle::Plain, root);
    m_mainTable->setBackgroundColor(style::page());
    m_balanceOut = new platform::Button(QRectF(20, h - kButtonBand + 10, w - 40, 44), root);
    m_balanceOut->setTitle(texts::withdraw());
    m_balanceOut->setTitleColor(Qt::white);
    m_balanceOut->setBackgroundImageNamed(QStringLiteral("btn_red_n.png"));
    m_balanceOut->setBackgroundImageNamed(QStringLiteral("btn_red_p.png"), platform::Button::Highlighted);
    // Stays hidden until showRowsState finds at least one income in the list.
    m_balanceOut->setHidden(true);
    // The screen holds the view and the view holds the button, so a strong pointer in the button's
    // handler would close a circle and keep the screen alive for good.
    std::weak_ptr<AccountsBalanceViewController> weak = weakAs<AccountsBalanceViewController>();
    m_balanceOut->addTarget([weak] { if (auto s = weak.lock()) s->balanceOutAction(); });
    // The list takes the room between the figures and the button, however tall the screen is.
    QPointer<platform::TableView> table = m_mainTable;
    QPointer<platform::Button> button = m_balanceOut;
    // Repeats the arithmetic of the first frames, so a change to one has to be made in the other
    // as well, or the views will jump at the first resize.
    layoutOnResize(root, [root, table, button] {
        const qreal rw = root->width();
        const qreal rh = root->height();
        if (table) table->setGeometry(0, int(kFiguresHeight + 8), int(rw), int(rh - kFiguresHeight - 8 - kButtonBand));
        if (button) button->setGeometry(20, int(rh - kButtonBand + 10), int(rw - 40), 44);
    });
    setView(root);
}

void AccountsBalanceViewController::viewDidLoad()
{
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(),
                                      texts::transferRecords());
    // The figures were given to the screen before it loaded; they are shown at once, without a
    // request.
    m_alancelabel->setText(m_lBalance);
    m_cumulativeRevenueLabel->setText(m_lCumulativeRevenue);

    ui::PagedListOptions o;
    o.path = QStringLiteral("wealth/getincomelist");
    o.pageSize = 10;
    o.moreOnlyWhenLastFull = true;
    o.alertWhenFailed = true;
    o.unreadableShowsNetworkError = true;
    o.refreshDateKey = QStringLiteral("AccountsBalanceViewController");
    o.loadMoreAtScrollEnd = true;
    o.emptyText = texts::noIncome();
    // Taken from the cell class because the labels are placed for exactly this height.
    o.rowHeight = AccountsBalance2Cell::kHeight;
    o.sectionHeaderHeight = 0.001;
    o.sectionFooterHeight = 0.001;
    ui::PagedListBinder<IncomeRow>::RowSettings rows;
    // Here o is the JSON object and hides the options of the same name. The result always holds a
    // value, so this parser rejects no object.
    rows.parse = [](const QJsonObject& o) { return std::optional<IncomeRow>(incomeRow(o)); };
    rows.idOf = [](const IncomeRow& r) { return r.id; };
    m_list = ui::PagedListBinder<IncomeRow>::create(weakAs<AccountsBalanceViewController>(), m_mainTable, o, rows);
    m_list->setCell<AccountsBalance2Cell>(QStringLiteral("AccountsBalance2Cell"),
                                          [](AccountsBalance2Cell& cell, const IncomeRow& row,
                                             const platform::IndexPath&) { cell.fill(row); });
    // Set before getData, as is the cell, so that the very first answer can already draw rows and
    // show the button.
    m_list->onOutcome = [this](const ui::PageRequest&, const ui::PageOutcome&) { showRowsState(); };
    getData();
}

void AccountsBalanceViewController::showRowsState()
{
    // Depends on the rows held and not on how the last request went: if a further page fails while
    // earlier rows remain, the button stays visible. With no list or no rows it is hidden.
    if (m_balanceOut) m_balanceOut->setHidden(!m_list || m_list->rows().empty());
}

void AccountsBalanceViewController::getData()
{
    // Every income, whatever its transfer state.
    m_list->refresh({{QStringLiteral("istransferred"), QStringLiteral("2")}});
}

void AccountsBalanceViewController::leftBarBtnAction(platform::Button*)
{
    popScreen(*this);
}

void AccountsBalanceViewController::rightBarBtnAction(platform::Button*)
{
    pushFrom(*this, TransferRecordViewController::init());
}

void AccountsBalanceViewController::balanceOutAction()
{
    // Ignores further taps while a check is out. Otherwise two quick taps would send two checks,
    // and each answer could bring up its own message.
    if (m_checkingCard) return;
    m_checkingCard = true;
    // The callback holds the screen strongly, so it can be used without a test when the answer
    // comes. The screen may have been left by then, which is why the outcomes that open another
    // screen ask whether this one is on top.
    sendCardCheck([self = sharedAs<AccountsBalanceViewController>()](bool status, const api::Answer& result) {
        self->cardChecked(status, result);
    });
}

void AccountsBalanceViewController::cardChecked(bool status, const api::Answer& result)
{
    // Cleared before the outcome is judged, because every branch below returns on its own and the
    // button must work again after each of them.
    m_checkingCard = false;
    const CardCheckOutcome check = cardCheck(status, result);
    switch (check.kind) {
    case CardCheck::Failed:
    case CardCheck::Unreadable:
        // The list stays where the broker has it (its pages and scroll): the incomes are still
        // true, and the button can be tapped again.
        showNetworkError();
        return;
    case CardCheck::Refused: showTip(check.message); return;
    // Cancel has index 0 and the single further button index 1, so only the latter goes on to add
    // a card. The alert can remain after the screen is gone or covered, hence the weak pointer and
    // the test for the top screen at the moment of the tap.
    case CardCheck::NoCard: {
        auto alert = platform::AlertView::create(texts::tip(), texts::noCard(), nullptr, texts::cancel(),
                                                 {texts::addCard()});
        std::weak_ptr<AccountsBalanceViewController> weak = weakAs<AccountsBalanceViewController>();
        alert->onClick = [weak](int index) {
            auto self = weak.lock();
            if (self && index == 1 && isTopScreen(*self))
                pushFrom(*self, UpdateAccountsViewController::initForAdding());
        };
        alert->show();
        return;
    }
    case CardCheck::HasCard:
        // If the broker has moved on while the check was out, the answer is dropped and no
        // withdrawal screen appears over whatever is open now.
        if (isTopScreen(*this)) {
            auto withdrawal = BalanceOutViewController::init();
            // Makes the withdrawal screen report to BalanceOutWithRefresh, which brings the list
            // and the figures up to date.
            withdrawal->setBalanceOutDelegate(weakAs<AccountsBalanceViewController>());
            pushFrom(*this, withdrawal);
        }
        return;
    }
}

// A report of false changes nothing. Otherwise the list is reloaded with the filter it already
// has, so the same selection of incomes comes back.
void AccountsBalanceViewController::BalanceOutWithRefresh(bool refresh)
{
    if (!refresh) return;
    // The pages read so far come again, their rows replaced at once where they stand: the broker
    // stays where they were, and the incomes the withdrawal took show their new state.
    if (m_list) m_list->reloadLoaded(m_list->paging().filter());
    // The figures at the top came from the earnings page; money has moved since.
    sendRequest([](api::HttpClient& c) { c.postuserGetwallet(); },
                [self = sharedAs<AccountsBalanceViewController>()](bool status, const api::Answer& result) {
                    self->walletAnswered(status, result);
                });
}

void AccountsBalanceViewController::walletAnswered(bool status, const api::Answer& result)
{
    // The list's own answer tells of any trouble. When this one fails the figures are the ones
    // last seen, and the balance the withdrawal moved is no longer known.
    const Judged j = judge(status, result);
    // Stays empty both when the answer is not accepted and when its data yields no figures, so the
    // two cases share the fallback below. Figures that were read are remembered first, and a later
    // failure can then show them.
    std::optional<WalletFigures> figures;
    if (j.verdict == Verdict::Accepted) figures = walletFigures(j.data);
    if (figures) rememberWalletFigures(*figures);
    else figures = lastWalletFigures();
    m_lBalance = figures->balance;
    m_lCumulativeRevenue = figures->gross;
    // The members are updated before the labels and without regard to them, so the values are kept
    // even if the labels no longer exist when the answer arrives.
    if (m_alancelabel) m_alancelabel->setText(m_lBalance);
    if (m_cumulativeRevenueLabel) m_cumulativeRevenueLabel->setText(m_lCumulativeRevenue);
}

}  // namespace earnings
