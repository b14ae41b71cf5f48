// Pull-to-refresh, load-more and the phone's refresh control, pulled with the mouse: one pull,
// one refresh; the last refresh time kept under the screen's key.
#include "Gestures.h"
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/views/Animation.h"
#include "platform/views/Label.h"
#include "platform/lists/RefreshControl.h"
#include "platform/lists/RefreshFooter.h"
#include "platform/lists/RefreshHeader.h"
#include "platform/lists/TableView.h"

#include <QAbstractAnimation>
#include <QHash>
#include <functional>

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

// A touchpad gesture over the view's centre, as a touchpad that reports its phases sends it: the
// fingers put down, `steps` moves of dy points in all (dy > 0 moves the content on toward its end),
// and the fingers lifted unless `lifted` is false.
void lift(QWidget* w) { wheelAt(w, w->rect().center(), QPoint(), 1, Qt::ScrollEnd); }
void swipe(QWidget* w, int dy, int steps, bool lifted = true)
{
    wheelAt(w, w->rect().center(), QPoint(), 1, Qt::ScrollBegin);
    if (steps > 0) wheelAt(w, w->rect().center(), QPoint(0, -8 * dy / steps), steps, Qt::ScrollUpdate);
    if (lifted) lift(w);
}
// The momentum the desktop adds after a quick swipe: dy points in `steps` steps.
void momentum(QWidget* w, int dy, int steps)
{
    wheelAt(w, w->rect().center(), QPoint(0, -8 * dy / steps), steps, Qt::ScrollMomentum);
}

// Stands in for the platform's animation timer while it lives: what animates stays where it
// started (a list settling back into its top is held in mid-settle) until it is destroyed.
class HeldAnimations : public QAnimationDriver {
public:
    HeldAnimations() { install(); }
    ~HeldAnimations() override { uninstall(); }
};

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

    // A touchpad pull lets go when the touchpad says the swipe ended, without a pause.
    swipe(table, -100, 5);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(table->contentOffset().y(), 0);
    swipe(table, -200, 5, false);
    EXPECT_EQ(header->statusText(), "松开马上刷新了");
    lift(table);
    EXPECT_EQ(fired, 2);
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

// Only a turn begun with the list resting at its top pulls past it, as a browser lets a page
// overscroll: a turn that carries the list up to its top stops there, however fast and whatever
// turns it, and lets go into nothing; the next turn, begun there at rest, pulls and refreshes.
TEST_F(RefreshTest, AWheelTurnThatCarriesTheListUpToItsTopStopsThere)
{
    int fired = 0;
    RefreshHeader* header = RefreshHeader::add(table, [&] { ++fired; }, QStringLiteral("table"));
    const QPoint centre = table->rect().center();
    struct Case {
        const char* name;
        std::function<void()> up;     // 1000 points up in one turn, held
        std::function<void()> letGo;  // how that turn ends
        std::function<void()> pull;   // a new turn of the same kind, begun at the top
    };
    const Case cases[] = {
        {"a mouse wheel spun fast", [&] { wheel(table, -17, true); }, [] { endWheelTurn(); },
         [&] { wheel(table, -3); }},
        {"a touchpad's small steps", [&] { wheelAt(table, centre, QPoint(0, 80), 100); }, [] { endWheelTurn(); },
         [&] {
             wheelAt(table, centre, QPoint(0, 80), 20);
             endWheelTurn();
         }},
        {"a touchpad swipe", [&] { swipe(table, -1000, 50, false); }, [&] { lift(table); },
         [&] { swipe(table, -200, 5); }},
        {"a swipe's momentum",
         [&] {
             swipe(table, -100, 5, false);
             momentum(table, -900, 45);
         },
         [&] { lift(table); }, [&] { swipe(table, -200, 5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wheel(table, 4);
        ASSERT_EQ(table->contentOffset().y(), 4 * ScrollView::kWheelStep);
        c.up();
        EXPECT_EQ(table->contentOffset().y(), 0);
        EXPECT_EQ(header->statusText(), "下拉可以刷新了");
        c.letGo();
        EXPECT_EQ(fired, 0);
        EXPECT_FALSE(header->isRefreshing());
        EXPECT_EQ(table->contentOffset().y(), 0);

        c.pull();
        EXPECT_EQ(fired, 1);
        EXPECT_TRUE(header->isRefreshing());
        header->endRefreshing();
        fired = 0;
    }

    // Fingers put down again while the momentum still runs begin a new turn: at the top, it pulls.
    wheel(table, 4);
    swipe(table, -100, 5, false);
    momentum(table, -900, 45);
    EXPECT_EQ(table->contentOffset().y(), 0);
    swipe(table, -200, 5);
    EXPECT_EQ(fired, 1);
    header->endRefreshing();

    // Resting is more than standing at the top: a list still settling back into it after a pull
    // too short to refresh is not pulled by a turn begun meanwhile.
    fired = 0;
    Animation::setInstant(false);
    {
        HeldAnimations held;
        drag(table, {160, 100}, {160, 140});
        ASSERT_TRUE(table->isDecelerating());
        ASSERT_LT(table->contentOffset().y(), 0);
        wheel(table, -6, true);
        EXPECT_EQ(table->contentOffset().y(), 0);
        EXPECT_EQ(header->statusText(), "下拉可以刷新了");
        endWheelTurn();
        EXPECT_EQ(fired, 0);
    }
    Animation::setInstant(true);
    wheel(table, -6);
    EXPECT_EQ(fired, 1);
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
