/*
 * Runs the withdrawal screen: it fetches incomes, turns each into a row, keeps the ticks by income
 * id, and sends the ticked ids with their total as one application. The rows and the raw incomes
 * are parallel vectors that share one index, so they have to change together. Answers arrive in
 * callbacks that hold the screen until they have run. A refusal can start a second fetch that
 * trims the ticks to what is still listed, while an application that went through tells the
 * delegate and closes the screen.
 */
#include "earnings/BalanceOutViewController.h"

#include "earnings/BalanceOutCell.h"
#include "earnings/EarningsKit.h"
#include "earnings/EarningsStyle.h"
#include "earnings/EarningsTexts.h"
#include "platform/views/AlertView.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/View.h"
#include "support/UnsettledActs.h"
#include "ui/NoResurceView.h"

#include <QJsonArray>

namespace earnings {

using platform::ProgressHUD;

namespace {
const QString kCell = QStringLiteral("BalanceOutCell");
// The key under which applications without an answer are remembered. Recording, settling and
// looking them up must use the same one, or a lost application would not be recognised when it is
// sent again.
const QString kTransferPath = QStringLiteral("wealth/accounttransfer");

std::vector<platform::Label::Run> totalRuns(const QString& amount)
{
    QFont caption;
    caption.setPointSizeF(14);
    caption.setBold(true);
    QFont figure;
    figure.setPointSizeF(19);
    figure.setBold(true);
    return {{texts::totalPrefix(), caption, Qt::black},
            {QStringLiteral("  "), QFont(), style::amount()},
            {amount, figure, style::amount()}};
}
}  // namespace

BalanceOutViewController::BalanceOutViewController()
{
    setTitle(texts::withdrawalTitle());
}

void BalanceOutViewController::loadView()
{
    auto* root = pageRoot();
    m_mainTable = pageTable(root, true);
    m_placeholder = new ui::NoResurceView(QRectF(0, 0, root->width(), root->height()), texts::nothingToWithdraw());
    m_mainTable->addSubview(m_placeholder);
    // Hidden until an accepted answer has come, so the screen does not claim there is nothing to
    // withdraw while the first fetch is still out.
    m_placeholder->setHidden(true);
    setView(root);
}

void BalanceOutViewController::viewDidLoad()
{
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), QString());
    m_mainTable->registerCell(kCell, [] { return new BalanceOutCell(); });
    m_mainTable->setDataSource(this);
    m_mainTable->setDelegate(this);
    m_mainTable->reloadData();
    // There are no rows yet, so no footer and no label: this only fills the stored total text.
    sunBalance();
    getData();
}

void BalanceOutViewController::leftBarBtnAction(platform::Button*)
{
    popScreen(*this);
}

void BalanceOutViewController::getData()
{
    const ProgressHUD::Ticket ticket = ProgressHUD::showWithStatus(texts::pleaseWait());
    sendRequest(
        [](api::HttpClient& c) {
            c.postwealthGetincomelistWithistransferred(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("100"));
        },
        [self = sharedAs<BalanceOutViewController>(), ticket](bool status, const api::Answer& result) {
            // The indicator goes before the answer is handled, so that a tip or error comes up
            // after it has ended.
            ProgressHUD::dismiss(ticket);
            self->getwealthGetincomelistWithStatus(status, result);
        });
}

void BalanceOutViewController::getwealthGetincomelistWithStatus(bool status, const api::Answer& result)
{
    const Judged j = judge(status, result);
    switch (j.verdict) {
    case Verdict::Failed:
    case Verdict::Unreadable: showNetworkError(); return;
    case Verdict::Refused: showTip(j.message); return;
    case Verdict::Accepted: break;
    }
    // A list replaces the rows, an empty one too; a null one leaves them.
    if (j.data.isArray()) {
        m_rows.clear();
        m_incomes.clear();
        for (const QJsonValue& v : j.data.toArray()) {
            // An entry that is not an object is skipped for both vectors, which keeps their
            // indexes equal: from an object, a null and an object come two rows, and row 1 is the
            // third entry.
            if (!v.isObject()) continue;
            m_incomes.push_back(v.toObject());
            m_rows.push_back(withdrawalRow(m_incomes.back()));
        }
    }
    // Also runs when the data was null, so a list that was empty before shows the placeholder then
    // too.
    if (m_placeholder) m_placeholder->setHidden(!m_rows.empty());
    if (m_mainTable) m_mainTable->reloadData();
}

void BalanceOutViewController::askIncomesAgain()
{
    sendRequest(
        [](api::HttpClient& c) {
            // Must ask for the same incomes as getData: a narrower list here would untick incomes
            // that are still open.
            c.postwealthGetincomelistWithistransferred(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("100"));
        },
        [self = sharedAs<BalanceOutViewController>()](bool status, const api::Answer& result) {
            self->incomesAskedAgain(status, result);
        });
}

void BalanceOutViewController::incomesAskedAgain(bool status, const api::Answer& result)
{
    // The refusal's tip is up: a list that does not come says nothing more, and the ticks stay.
    const Judged j = judge(status, result);
    if (j.verdict != Verdict::Accepted || !j.data.isArray()) return;
    // The rows have to be replaced first, because the ids to keep are read from them. With 7 and 9
    // ticked and a new list of 9 and 12, the tick on 7 goes and 9 stays.
    getwealthGetincomelistWithStatus(status, result);
    QStringList listed;
    for (const WithdrawalRow& row : m_rows) listed << row.id;
    if (!m_selection.keepOnly(listed)) return;
    // The reload above may have built a footer while the old ticks still counted, so the total is
    // worked out again.
    sunBalance();
    // Money moved: the account's figures and incomes behind this screen ask again.
    if (auto d = m_delegate.lock()) d->BalanceOutWithRefresh(true);
}

int BalanceOutViewController::numberOfRowsInSection(platform::TableView&, int section)
{
    // Section 1 has no rows; it exists only to carry the footer with the total and the button.
    return section == 0 ? int(m_rows.size()) : 0;
}

platform::TableViewCell* BalanceOutViewController::cellForRowAtIndexPath(platform::TableView& table,
                                                                         const platform::IndexPath& path)
{
    // The cast relies on viewDidLoad having registered a factory for BalanceOutCell under this
    // identifier.
    auto* cell = static_cast<BalanceOutCell*>(table.dequeueReusableCell(kCell));
    if (!cell || path.row < 0 || path.row >= int(m_rows.size())) return cell;
    const WithdrawalRow& row = m_rows[size_t(path.row)];
    cell->hname()->setText(row.houseName);
    cell->commission()->setText(row.commission);
    // Set on each use from the selection, since a reused cell still carries the mark of the row it
    // showed before.
    cell->selectedButton()->setSelected(m_selection.isTicked(row.id));
    return cell;
}

qreal BalanceOutViewController::heightForFooterInSection(platform::TableView&, int section)
{
    return section == 1 && !m_rows.empty() ? 200 : 1;
}

QWidget* BalanceOutViewController::viewForFooterInSection(platform::TableView&, int section)
{
    if (section != 1) return nullptr;
    const qreal w = m_mainTable ? m_mainTable->width() : view()->width();
    auto* footer = new platform::View(QRectF(0, 0, w, 200));
    footer->setBackgroundColor(Qt::transparent);
    // Each new footer brings a new label, and m_label1 follows the latest. As a QPointer it turns
    // null when that label is deleted, which sunBalance checks for.
    m_label1 = new platform::Label(QRectF(w - 200, 10, 180, 45), footer);
    m_label1->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label1->setTextColor(style::amount());
    auto* apply = new platform::Button(QRectF(20, 70, w - 40, 44), footer);
    apply->setTitle(texts::withdraw());
    apply->setTitleColor(Qt::white);
    apply->setBackgroundImageNamed(QStringLiteral("btn_red_n.png"));
    apply->setBackgroundImageNamed(QStringLiteral("btn_red_p.png"), platform::Button::Highlighted);
    apply->setBackgroundImageNamed(QStringLiteral("btn_red_p.png"), platform::Button::Selected);
    // Held weakly, so that the button inside the screen's own view does not keep the screen alive.
    std::weak_ptr<BalanceOutViewController> weak = weakAs<BalanceOutViewController>();
    apply->addTarget([weak] { if (auto s = weak.lock()) s->balanceOkAction(); });
    // The new label is blank until this writes the current total into it.
    sunBalance();
    return footer;
}

// Has to be called after the ticks change. It joins the texts of the runs into m_totalText even
// without a label, so a total of 0.00 is stored as the prefix, two spaces and 0.00.
void BalanceOutViewController::sunBalance()
{
    const auto runs = totalRuns(m_selection.totalText());
    m_totalText.clear();
    for (const auto& run : runs) m_totalText += run.text;
    if (m_label1) m_label1->setAttributedRuns(runs);
}

void BalanceOutViewController::didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path)
{
    table.deselectRow(path, true);
    if (path.section == 0) toggleRow(path.row);
}

void BalanceOutViewController::toggleRow(int row)
{
    if (row < 0 || row >= int(m_rows.size())) return;
    const QString id = m_rows[size_t(row)].id;
    // The selection gets the raw JSON value of the amount, not the text shown in the row. If it
    // turns the value down, the error is shown and neither the mark nor the total is touched.
    if (!m_selection.toggle(id, m_incomes[size_t(row)].value(QStringLiteral("commission")))) {
        ProgressHUD::showErrorWithStatus(texts::dataError());
        return;
    }
    // Updates just this row's mark instead of reloading the table. If there is no cell for the
    // row, the cast gives null and the mark is set when the row is next filled.
    if (m_mainTable)
        if (auto* cell = dynamic_cast<BalanceOutCell*>(m_mainTable->cellForRowAtIndexPath({0, row})))
            cell->selectedButton()->setSelected(m_selection.isTicked(id));
    sunBalance();
}

void BalanceOutViewController::balanceOkAction()
{
    if (m_applying) return;
    if (!m_selection.canApply()) {
        showTip(texts::chooseIncomes());
        return;
    }
    // Set before the request goes out and cleared first thing in the answer handler, so every
    // outcome, a failure included, makes the button work again.
    m_applying = true;
    // Taken at the moment of sending, so the answer is booked on the ids that went out even if the
    // ticks have changed since. "12,15" becomes two ids.
    m_sentIds = m_selection.incomeIds().split(QLatin1Char(','), Qt::SkipEmptyParts);
    const ProgressHUD::Ticket ticket = ProgressHUD::showWithStatus(texts::pleaseWait());
    // The sum sent is the exact total the label shows.
    sendRequest([ids = m_selection.incomeIds(), sum = m_selection.totalText()](
                    api::HttpClient& c) { c.postwealthAccounttransferWithincomeids(ids, sum); },
                [self = sharedAs<BalanceOutViewController>(), ticket](bool status, const api::Answer& result) {
                    ProgressHUD::dismiss(ticket);
                    self->getwealthAccounttransferWithStatus(status, result);
                });
}

void BalanceOutViewController::getwealthAccounttransferWithStatus(bool status, const api::Answer& result)
{
    m_applying = false;
    const QStringList ids = m_sentIds;
    const Judged j = judgeApplication(status, result);
    // The same incomes applied for again after an application of them whose answer was lost, here
    // or on this screen opened anew, refused as taken already: the lost one went through, and that
    // is what the broker hears.
    const bool lostOneTook = j.verdict == Verdict::Refused && j.alreadyTaken
                             && support::UnsettledActs::allUnsettled(kTransferPath, ids);
    // The lookup of lost ids has to come before this switch, because the refused case settles
    // them. Say an application of 12 and 15 was lost: a second one of both, refused as taken, ends
    // as a success, while one of 12, 15 and 20 shows the refusal, as 20 was never lost.
    switch (j.verdict) {
    case Verdict::Failed:
    case Verdict::Unreadable:
        // The ticks and the total stay, so the broker can apply again. Whether the server took
        // this one is unknown; if it did, it refuses the second, and that says the first went
        // through. Nor is the balance known now: the incomes and figures behind ask again, as
        // after an application that went through.
        for (const QString& id : ids) support::UnsettledActs::lost(kTransferPath, id);
        forgetWalletBalance();
        showNetworkError();
        if (auto d = m_delegate.lock()) d->BalanceOutWithRefresh(true);
        return;
    case Verdict::Refused:
        // A refusal is an answer too, so these ids stop counting as lost, and a later refusal of
        // them shows its own message.
        for (const QString& id : ids) support::UnsettledActs::settled(kTransferPath, id);
        if (lostOneTook) break;
        showTip(j.message);
        // A refusal may say the server already took some of these incomes (an application whose
        // answer was lost): the list is asked again, so what it took leaves the list and the total.
        askIncomesAgain();
        return;
    case Verdict::Accepted:
        for (const QString& id : ids) support::UnsettledActs::settled(kTransferPath, id);
        break;
    }
    // Reached by an accepted application and by a refusal that proves the lost one went through;
    // both end the same way.
    forgetWalletBalance();
    platform::AlertView::create(texts::appliedTitle(), texts::appliedMessage(), nullptr, texts::ok())->show();
    if (auto d = m_delegate.lock()) d->BalanceOutWithRefresh(true);
    // The callback still holds the screen here, so it outlives its own removal.
    popScreen(*this);
}

}  // namespace earnings
