// Pull-to-refresh, load-more and the phone's refresh control, pulled with the mouse: one pull,
// one refresh; the last refresh time kept under the screen's key.
#include "Gestures.h"
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/views/Label.h"
#include "platform/lists/RefreshControl.h"
#include "platform/lists/RefreshFooter.h"
#include "platform/lists/RefreshHeader.h"
#include "platform/lists/TableView.h"

#include <QHash>
#include <QWheelEvent>

using namespace platform;
using namespace qorvtest;

namespace {

class Plain : public TableViewDataSource {
public:
    int count = 30;
    int numberOfRowsInSection(TableView&, int) override { return count; }
    TableViewCell* cellForRowAtIndexPath(TableView& t, const IndexPath& p) override
    {
        auto* c = t.dequeueReusableCell(QStringLiteral("c"));
        if (!c) c = new TableViewCell(TableViewCellStyle::Default, QStringLiteral("c"));
        c->textLabel()->setText(QString::number(p.row));
        return c;
    }
};

class RefreshTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        table = new TableView(QRectF(0, 0, 320, 568), TableViewStyle::Plain, app().window());
        table->setDataSource(rowsHeld);
        table->show();
        table->reloadData();
    }
    void TearDown() override
    {
        delete table;
        RefreshHeader::resetDateStore();
        AppFixture::TearDown();
    }
    // Held by shared_ptr: the table holds its data source weakly.
    std::shared_ptr<Plain> rowsHeld = std::make_shared<Plain>();
    Plain& rows = *rowsHeld;
    TableView* table = nullptr;
};

TEST_F(RefreshTest, HeaderFiresOncePerPullAndKeepsTheDate)
{
    QHash<QString, QDateTime> stored;
    RefreshHeader::setDateStore({[&](const QString& k) { return stored.value(k); },
                                 [&](const QString& k, const QDateTime& t) { stored.insert(k, t); }});
    int fired = 0;
    RefreshHeader* header = RefreshHeader::add(table, [&] { ++fired; }, QStringLiteral("table"));
    header->setPullToRefreshText(QStringLiteral("下拉可以刷新了"));
    header->setReleaseToRefreshText(QStringLiteral("松开马上刷新了"));
    header->setRefreshingText(QStringLiteral("正在努力加载中..."));
    EXPECT_EQ(header->lastUpdatedText(), "最后更新：无记录");

    // Not far enough: nothing.
    drag(table, {160, 100}, {160, 140});
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(header->statusText(), "下拉可以刷新了");

    // Held past the strip: the text invites letting go; letting go refreshes once.
    dragAndHold(table, {160, 100}, {160, 200});
    EXPECT_EQ(header->statusText(), "松开马上刷新了");
    EXPECT_EQ(fired, 0);
    release(table, {160, 200});
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_EQ(header->statusText(), "正在努力加载中...");
    EXPECT_EQ(table->contentOffset().y(), -RefreshView::kHeight);
    EXPECT_TRUE(header->isVisible());

    // Pulling again while it refreshes, or starting it from code, asks nothing more.
    drag(table, {160, 100}, {160, 260});
    header->beginRefreshing();
    EXPECT_EQ(fired, 1);

    clock().advance(60 * 1000);
    header->endRefreshing();
    EXPECT_FALSE(header->isRefreshing());
    EXPECT_EQ(table->contentOffset().y(), 0);
    ASSERT_TRUE(stored.contains("table"));
    EXPECT_EQ(stored["table"], Clock::current().now());
    EXPECT_EQ(header->lastUpdatedText(), "最后更新：今天 " + Clock::current().now().toString("HH:mm"));

    drag(table, {160, 100}, {160, 200});
    EXPECT_EQ(fired, 2);

    // Starting from code also runs the action once (the screens' first load).
    header->endRefreshing();
    header->beginRefreshing();
    header->beginRefreshing();
    EXPECT_EQ(fired, 3);
}

TEST_F(RefreshTest, FooterFiresOncePerPullPastTheEnd)
{
    int fired = 0;
    RefreshFooter* footer = RefreshFooter::add(table, [&] { ++fired; });
    footer->setPullToRefreshText(QStringLiteral("上拉可以刷新了"));
    footer->setRefreshingText(QStringLiteral("正在努力加载中..."));
    const qreal bottom = table->maximumContentOffset().y();
    ASSERT_GT(bottom, 0);

    // Scrolling within the list is not a pull.
    drag(table, {160, 500}, {160, 300});
    EXPECT_EQ(fired, 0);

    table->setContentOffset(QPointF(0, bottom));
    EXPECT_EQ(footer->geometry().top(), 568);
    drag(table, {160, 500}, {160, 380});
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(footer->isRefreshing());
    EXPECT_EQ(footer->statusText(), "正在努力加载中...");
    // The footer stays in view under the last row.
    EXPECT_EQ(table->contentOffset().y(), bottom + RefreshView::kHeight);
    drag(table, {160, 500}, {160, 300});
    EXPECT_EQ(fired, 1);

    // More rows arrive; the footer ends and moves below them.
    rows.count = 40;
    table->reloadData();
    footer->endRefreshing();
    EXPECT_FALSE(footer->isRefreshing());
    EXPECT_EQ(footer->statusText(), "上拉可以刷新了");
    EXPECT_EQ(footer->geometry().top(), 40 * 44 - table->contentOffset().y());
    table->setContentOffset(QPointF(0, table->maximumContentOffset().y()));
    drag(table, {160, 500}, {160, 380});
    EXPECT_EQ(fired, 2);
}

TEST_F(RefreshTest, RefreshControlSendsValueChangedOncePerPull)
{
    auto* control = new RefreshControl(QRectF(0, 0, 320, 100));
    int changed = 0;
    control->addTarget([&] { ++changed; });
    table->addSubview(control);
    EXPECT_EQ(control->parentWidget(), table);

    // It fires while the pull goes on, once.
    dragAndHold(table, {160, 100}, {160, 300}, 12);
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(control->isRefreshing());
    release(table, {160, 300});
    EXPECT_EQ(table->contentOffset().y(), -RefreshControl::kHeight);
    drag(table, {160, 100}, {160, 300});
    EXPECT_EQ(changed, 1);

    control->endRefreshing();
    EXPECT_FALSE(control->isRefreshing());
    EXPECT_EQ(table->contentOffset().y(), 0);

    // From code: shown, no value change.
    control->beginRefreshing();
    EXPECT_TRUE(control->isRefreshing());
    EXPECT_EQ(changed, 1);
    control->endRefreshing();
    drag(table, {160, 100}, {160, 300});
    EXPECT_EQ(changed, 2);
}

// A touchpad swipe: pixel steps between its begin and end phases (positive dy moves the content
// on toward its end), delivered where a pointer over the view's centre would deliver it.
void swipe(QWidget* w, qreal dy, int steps, bool end = true)
{
    auto send = [&](Qt::ScrollPhase phase, qreal step) {
        const QPoint at = w->rect().center();
        QWheelEvent e(at, w->mapToGlobal(at), QPoint(0, int(-step)), QPoint(0, int(-step * 3)), Qt::NoButton,
                      Qt::NoModifier, phase, false);
        QCoreApplication::sendEvent(w, &e);
    };
    send(Qt::ScrollBegin, 0);
    for (int i = 0; i < steps; ++i) send(Qt::ScrollUpdate, dy / steps);
    if (end) send(Qt::ScrollEnd, 0);
}

// The wheel pulls the header as a finger does: a few quick notches up at the top (or a touchpad's
// pull) go past the strip, which says "release" while pulled, and the pause that ends the turn
// lets go into one refresh. Slow notches, each its own turn, refresh nothing.
TEST_F(RefreshTest, QuickWheelNotchesUpAtTheTopPullTheHeader)
{
    int fired = 0;
    RefreshHeader* header = RefreshHeader::add(table, [&] { ++fired; }, QStringLiteral("table"));
    for (int i = 0; i < 3; ++i) wheel(table, -1);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(table->contentOffset().y(), 0);

    wheel(table, -3, true);
    EXPECT_LT(table->contentOffset().y(), -RefreshView::kHeight);
    EXPECT_EQ(header->statusText(), "松开马上刷新了");
    EXPECT_EQ(fired, 0);
    endWheelTurn();
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_EQ(table->contentOffset().y(), -RefreshView::kHeight);
    wheel(table, -5);
    EXPECT_EQ(fired, 1);
    header->endRefreshing();
    EXPECT_EQ(table->contentOffset().y(), 0);

    // From further down, one turn back to the top and on past it.
    wheel(table, 2);
    wheel(table, -5);
    EXPECT_EQ(fired, 2);
    header->endRefreshing();

    // A touchpad pull lets go when the touchpad says the swipe ended, without a pause.
    swipe(table, -100, 5);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(table->contentOffset().y(), 0);
    swipe(table, -200, 5, false);
    EXPECT_EQ(header->statusText(), "松开马上刷新了");
    swipe(table, 0, 0);
    EXPECT_EQ(fired, 3);
    header->endRefreshing();

    // The phone's refresh control follows the wheel as well.
    delete header;
    auto* control = new RefreshControl(QRectF(0, 0, 320, 100));
    int changed = 0;
    control->addTarget([&] { ++changed; });
    table->addSubview(control);
    wheel(table, -6);
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(control->isRefreshing());
}

// The footer asks when a wheel turn, a touchpad swipe or the End key arrives at the end, once per
// arrival: never again while it loads, again after the content left the end or at the next turn
// (a failed page), and never once it says there is no more.
TEST_F(RefreshTest, ArrivingAtTheEndByWheelOrKeysAsksTheFooterOnce)
{
    int fired = 0;
    RefreshFooter* footer = RefreshFooter::add(table, [&] { ++fired; });
    wheel(table, 3);
    EXPECT_EQ(fired, 0);
    // 30 rows of 44 in 568: the thirteenth notch arrives.
    wheel(table, 9);
    EXPECT_EQ(fired, 0);
    wheel(table, 1);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(footer->isRefreshing());
    EXPECT_EQ(footer->statusText(), "正在帮你加载中...");
    EXPECT_EQ(table->contentOffset().y(), 30 * 44 - 568);
    // The strip shows under the last row when turned on.
    wheel(table, 3);
    EXPECT_EQ(table->contentOffset().y(), 30 * 44 - 568 + RefreshView::kHeight);
    EXPECT_EQ(fired, 1);

    // The page failed: within the same turn nothing more, the next turn asks again.
    wheel(table, 1, true);
    footer->endRefreshing();
    wheel(table, 2, true);
    EXPECT_EQ(fired, 1);
    endWheelTurn();
    wheel(table, 1);
    EXPECT_EQ(fired, 2);

    // The page came: the end moved down, and arriving there asks again in the same turn.
    rows.count = 40;
    table->reloadData();
    footer->endRefreshing();
    wheel(table, 6, true);
    EXPECT_EQ(fired, 2);
    wheel(table, 6, true);
    EXPECT_EQ(fired, 3);
    endWheelTurn();
    footer->endRefreshing();

    // Keys: End at the end asks, as the wheel does. (The first Home only puts the keys' row on
    // the first row in view; the second takes it to the first row, at the top.)
    key(Qt::Key_Home);
    key(Qt::Key_Home);
    EXPECT_EQ(table->contentOffset().y(), 0);
    key(Qt::Key_End);
    EXPECT_EQ(fired, 4);
    key(Qt::Key_End);
    EXPECT_EQ(fired, 4);
    footer->endRefreshing();

    // A touchpad swipe to the end.
    key(Qt::Key_Home);
    swipe(table, 2000, 10);
    EXPECT_EQ(fired, 5);
    footer->endRefreshing();

    // Nothing more to load: neither the wheel nor the keys ask, and the footer says so.
    footer->setNoMoreData(true);
    wheel(table, 5);
    key(Qt::Key_End);
    EXPECT_EQ(fired, 5);
    EXPECT_EQ(footer->statusText(), "没有更多数据了");
}

}  // namespace
