/*
 * Runs two screens of reward activities on one base class, which builds the bar, the table and the
 * paged list, while the subclasses supply texts, statuses and row style through hooks. The chosen
 * segment lives in m_lstatus: filter() puts it into each request, and the sharing screen derives
 * its row style from it. It must therefore be set before anything is loaded or cleared. Choosing a
 * row opens the detail, and a share reported from there comes back as a notification that reloads
 * the rows.
 */
#include "earnings/SharePrizesViewController.h"

#include "ui/BrokerActs.h"

#include "earnings/ActivityDetailViewController.h"
#include "earnings/EarningsKit.h"
#include "earnings/EarningsStyle.h"
#include "earnings/EarningsTexts.h"
#include "earnings/ShareRecords.h"
#include "earnings/SharePrizesCell.h"
#include "platform/views/ProgressHUD.h"
#include "ui/TitleSegments.h"

namespace earnings {

void ActivityListViewController::loadView()
{
    auto* root = pageRoot();
    m_mainTable = pageTable(root);
    m_mainTable->setBackgroundColor(Qt::white);
    setView(root);
}

void ActivityListViewController::viewDidLoad()
{
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), rightBarText());
    // Set before the first getData(), which sends it. statusFor() is a pure virtual hook here, so
    // this cannot move into the base constructor.
    m_lstatus = statusFor(0);
    // The segment handler and the notification observer hold the page weakly: neither keeps it
    // alive, and both do nothing once it is gone.
    std::weak_ptr<ActivityListViewController> weak = weakAs<ActivityListViewController>();
    m_segmentedControl = ui::titleSegments(segmentTitles(), [weak] {
        if (auto s = weak.lock()) s->segmentSelected();
    });
    navigationItem().titleView = m_segmentedControl;
    navigationItemChanged();

    ui::PagedListOptions o;
    o.path = QStringLiteral("wealth/getsharinglist");
    o.idKey = QStringLiteral("aid");
    o.moreOnlyWhenLastFull = true;
    o.alertWhenFailed = true;
    o.unreadableShowsNetworkError = true;
    // className() gives the class of the actual object, so the two screens get different keys and
    // do not share a refresh date.
    o.refreshDateKey = QString::fromUtf8(metaObject()->className());
    o.loadMoreAtScrollEnd = true;
    // Read once while the options are built, so both segments of a screen show the same empty
    // text.
    o.emptyText = emptyText();
    o.rowHeight = SharePrizesCell::kHeight;
    m_list = ui::PagedListBinder<>::create(weakAs<ActivityListViewController>(), m_mainTable, o);
    // The hooks are asked at each fill instead of being fixed here, so one cell setup serves both
    // segments as the status changes.
    m_list->setCell<SharePrizesCell>(QString::fromLatin1(SharePrizesCell::kReuseIdentifier),
                                     [this](SharePrizesCell& cell, const QJsonObject& row, const platform::IndexPath&) {
                                         cell.fill(row, rowsHaveShareButton(), rowsLoadPicture());
                                     });
    m_list->onSelect = [this](const QJsonObject& row, const platform::IndexPath&) { openActivity(row); };
    // A share reported from an activity opened here changes the shares and page views listed:
    // the pages loaded come again where the broker has them.
    platform::NotificationCenter::defaultCenter().addObserver(weak, ui::acts::kActivityShared, [weak](const platform::Notification&) {
        auto self = weak.lock();
        if (self && self->m_list) self->m_list->reloadLoaded(self->filter(), QString());
    });
    getData();
}

void ActivityListViewController::leftBarBtnAction(platform::Button*)
{
    popScreen(*this);
}

ui::RequestFields ActivityListViewController::filter() const
{
    return {{QStringLiteral("status"), m_lstatus}};
}

void ActivityListViewController::segmentSelected()
{
    // Without a control the first segment counts as chosen.
    const QString status = statusFor(m_segmentedControl ? m_segmentedControl->selectedSegmentIndex() : 0);
    // Choosing the current segment again keeps its rows and sends no request.
    if (status == m_lstatus) return;
    // The new status must be in place before clear() and getData(): both call filter(), which
    // would otherwise still name the list just left.
    m_lstatus = status;
    // The other list's rows must not stand in this list's style, even for a moment.
    m_list->clear(filter());
    getData();
}

void ActivityListViewController::getData()
{
    m_list->refresh(filter());
}

void ActivityListViewController::openActivity(const QJsonObject& record)
{
    const ActivityRecord a = ActivityRecord::from(record);
    // The id is tested as converted text, so a null or missing one counts as empty too.
    if (a.aid.isEmpty()) {
        platform::ProgressHUD::showErrorWithStatus(texts::activityDataError());
        return;
    }
    auto detail = ActivityDetailViewController::init();
    detail->setLactivityid(a.aid);
    detail->setSharImage(a.img);
    detail->setSharUrl(a.sharingurl);
    detail->setName(a.hname);
    pushFrom(*this, detail);
}

// ---- 有奖分享 ----

SharePrizesViewController::SharePrizesViewController()
{
    setTitle(texts::sharePrizesTitle());
}

QString SharePrizesViewController::rightBarText() const
{
    return texts::myRewards();
}

bool SharePrizesViewController::lStyleBool() const
{
    // Compares the status rather than the control's index, so the row style changes together with
    // the request: "0" gives the share button, "2" the page views.
    return lstatus() == statusFor(0);
}

QStringList SharePrizesViewController::segmentTitles() const
{
    return {texts::shareListSegment(), texts::mySharesSegment()};
}

QString SharePrizesViewController::statusFor(int segment) const
{
    // Any index but 0 sends "2".
    return segment == 0 ? QStringLiteral("0") : QStringLiteral("2");
}

QString SharePrizesViewController::emptyText() const
{
    return texts::noShares();
}

void SharePrizesViewController::rightBarBtnAction(platform::Button*)
{
    pushFrom(*this, MySharePrizesViewController::init());
}

// ---- 我的奖励 ----

MySharePrizesViewController::MySharePrizesViewController()
{
    setTitle(texts::myRewards());
}

QStringList MySharePrizesViewController::segmentTitles() const
{
    return {texts::collectedSegment(), texts::uncollectedSegment()};
}

QString MySharePrizesViewController::statusFor(int segment) const
{
    // Both screens ask the same path, so these statuses must differ from the "0" and "2" of the
    // sharing screen.
    return segment == 0 ? QStringLiteral("3") : QStringLiteral("4");
}

QString MySharePrizesViewController::emptyText() const
{
    return texts::noRewards();
}

}  // namespace earnings
