/*
 * Shows a ranking in a table and switches between two kinds of it with a segmented control in the
 * title. viewDidLoad builds the control and the list binder, then asks for the first answer; a
 * change of segment stores the rows on show, puts back those last held for the other kind and asks
 * again. The chosen kind lives in m_lrankingtype, from which filter builds the request, so it has
 * to be set before the list is cleared or refreshed.
 */
#include "earnings/LeaderboardViewController.h"

#include "earnings/EarningsKit.h"
#include "earnings/EarningsStyle.h"
#include "earnings/EarningsTexts.h"
#include "earnings/LeaderboardCell.h"
#include "platform/core/Config.h"
#include "platform/views/SegmentedControl.h"
#include "platform/views/View.h"
#include "ui/TitleSegments.h"

namespace earnings {

LeaderboardViewController::LeaderboardViewController()
{
    setTitle(texts::leaderboardTitle());
}

void LeaderboardViewController::loadView()
{
    auto* root = pageRoot();
    m_mainTable = pageTable(root);
    // Replaces the page colour that pageTable gave the table; the root behind it keeps that
    // colour.
    m_mainTable->setBackgroundColor(Qt::white);
    setView(root);
}

void LeaderboardViewController::viewDidLoad()
{
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), QString());
    // The control keeps its callback, so it gets a weak pointer: it neither keeps the screen alive
    // nor calls into one that is gone.
    std::weak_ptr<LeaderboardViewController> weak = weakAs<LeaderboardViewController>();
    m_segmentedControl = ui::titleSegments({texts::rankByClients(), texts::rankByViewings()}, [weak] {
        if (auto s = weak.lock()) s->segmentSelected();
    });
    navigationItem().titleView = m_segmentedControl;
    navigationItemChanged();

    ui::PagedListOptions o;
    o.path = QStringLiteral("wealth/getrankinglist");
    o.pageSize = 0;  // the whole top ten in one answer
    o.alertWhenFailed = true;
    o.unreadableShowsNetworkError = true;
    o.refreshDateKey = QStringLiteral("LeaderboardViewController");
    o.emptyText = texts::noRanking();
    o.rowHeight = LeaderboardCell::kHeight;
    ui::PagedListBinder<RankingRow>::RowSettings rows;
    // Read once and copied into the parser, so the rows of this list are built with the same host
    // throughout.
    const QString imageHost = platform::Config::current().imageHost();
    rows.parse = [imageHost](const QJsonObject& o) { return std::optional<RankingRow>(rankingRow(o, imageHost)); };
    // Brokers are ranked, not identified: two of the same nickname are both shown.
    rows.idOf = [](const RankingRow&) { return QString(); };
    m_list = ui::PagedListBinder<RankingRow>::create(weakAs<LeaderboardViewController>(), m_mainTable, o, rows);
    m_list->setCell<LeaderboardCell>(QStringLiteral("LeaderboardCell"),
                                     [this](LeaderboardCell& cell, const RankingRow& row, const platform::IndexPath& path) {
                                         // ranking() is asked at each fill instead of being
                                         // captured once, so the count text follows the segment
                                         // chosen at that time.
                                         cell.fill(row, path.row, ranking());
                                     });
    // Last, because it needs m_list to exist.
    getData();
}

void LeaderboardViewController::leftBarBtnAction(platform::Button*)
{
    popScreen(*this);
}

// The kind of ranking and the number of places wanted, both as text: with "2" chosen the fields
// are rankingtype=2 and topnum=10.
ui::RequestFields LeaderboardViewController::filter() const
{
    return {{QStringLiteral("rankingtype"), m_lrankingtype}, {QStringLiteral("topnum"), QStringLiteral("10")}};
}

void LeaderboardViewController::segmentSelected()
{
    // Index 1 gives "2"; any other index, or no control at all, gives "1".
    const QString type = m_segmentedControl && m_segmentedControl->selectedSegmentIndex() == 1 ? QStringLiteral("2")
                                                                                                  : QStringLiteral("1");
    // Choosing the segment already on show neither clears nor reloads the list.
    if (type == m_lrankingtype) return;
    // The rows must be stored under the old type before it changes. Going from "1" to "2" files
    // them under "1"; on a first visit nothing is held for "2", so the list starts empty, and
    // going back finds the rows of "1" again.
    m_shown.insert(m_lrankingtype, m_list->rows());
    m_lrankingtype = type;
    // The other ranking's rows must not stand under this one's labels, even for a moment; this
    // one's own, as last loaded, stay until its answer, and after a failed one.
    m_list->clear(filter(), m_shown.value(m_lrankingtype));
    getData();
}

// Builds the filter afresh on each call, so the request carries the type current at that moment.
void LeaderboardViewController::getData()
{
    m_list->refresh(filter());
}

}  // namespace earnings
