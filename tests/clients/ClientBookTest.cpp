// The client book against the devserver: the first appearance, both segments, every filter row,
// paging and refresh, the new-message badge, late answers and every kind of server fault.
#include "ClientScreensFixture.h"
#include "api/HttpClient.h"
#include "harness/ListInput.h"
#include "harness/Services.h"
#include "support/ValidateHelper.h"
#include "clients/book/ClientMain2Cell.h"
#include "clients/book/ClientMainCell.h"
#include "clients/book/ClientMainVC.h"
#include "clients/book/actionSheetView.h"
#include "clients/detail/ClientDetailViewController.h"
#include "clients/form/NowRecommendViewController.h"
#include "platform/lists/RefreshHeader.h"
#include "platform/views/AlertView.h"
#include "platform/views/Animation.h"
#include "platform/views/FocusMark.h"
#include "property/feed/HomeMainCell.h"
#include "property/feed/HomeMainVC.h"
#include "property/pickers/NowPropertyViewController.h"
#include "ui/CustomTabBarController.h"
#include "ui/InfoViewController.h"

#include <QApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTest>
#include <QTimeZone>
#include <algorithm>

using namespace qorvtest;
using clients::ClientMainVC;
using clientstest::kClientListPath;
using clientstest::beijing;
using devserver::Fault;

namespace {

const std::string kBadge = "home/getnewmsgno";

// A recommended client named `name` (also its ids) whose latest change came at `changed` (0: none).
QJsonObject changedRow(const char* name, qint64 changed)
{
    QJsonObject latest{{"status", 2}, {"housename", "玉林公馆"}};
    if (changed) latest.insert("changetimeInt", double(changed));
    return QJsonObject{{"cid", name}, {"id", name}, {"name", name}, {"phone", "13800000000"}, {"lateststatus", latest}};
}

// A fault that answers a client-list page with exactly these rows.
Fault pageOf(std::initializer_list<QJsonObject> rows)
{
    QJsonArray data;
    for (const QJsonObject& r : rows) data.append(r);
    Fault f;
    f.rawBody = QJsonDocument(QJsonObject{{"result", 1}, {"errcode", 0}, {"message", ""}, {"data", data}})
                    .toJson(QJsonDocument::Compact)
                    .toStdString();
    return f;
}

class ClientBookTest : public clientstest::ClientScreensFixture {
protected:
    std::shared_ptr<ClientMainVC> open()
    {
        book = std::make_shared<ClientMainVC>();
        nav = platform::NavigationController::create(book);
        app().setRootViewController(nav);
        settle(1);
        return book;
    }
    // Waits until the list has answered `lists` requests in all and the indicator is done.
    void settle(int lists)
    {
        ASSERT_TRUE(waitForRequests(kClientListPath, lists));
        ASSERT_TRUE(waitFor([&] { return !book->isLoading(); }));
        ASSERT_TRUE(waitUntilIdle());
    }
    void chooseSegment(int index)
    {
        auto* segments = book->segmentedControl();
        QTest::mouseClick(segments, Qt::LeftButton, {}, segments->rectForSegment(index).center().toPoint());
        processEvents();
    }
    void tapRow(platform::TableView* table, const platform::IndexPath& path)
    {
        table->scrollToRow(path, platform::TableViewScrollPosition::Top, false);
        ASSERT_TRUE(waitUntilIdle());
        ASSERT_TRUE(tap(table->cellForRowAtIndexPath(path)));
        processEvents();
    }
    // Opens the status filter from the menu and taps one of its rows.
    clients::actionSheetView* openFilter()
    {
        EXPECT_TRUE(tap(book->rightCustomItem()->buttonView()));
        EXPECT_TRUE(waitUntilIdle());
        EXPECT_TRUE(book->isMenuShown());
        tapRow(book->menuTable(), {0, 1});
        return app().window()->findChild<clients::actionSheetView*>();
    }
    void chooseFilterRow(int row)
    {
        const int before = server.requestCount(kClientListPath);
        auto* sheet = openFilter();
        ASSERT_TRUE(sheet);
        tapRow(sheet->table(), {0, row});
        if (row != 7) settle(before + 1);
        processEvents();
    }
    std::map<std::string, std::string> lastList() const { return lastSent(kClientListPath); }
    QStringList cids() const
    {
        QStringList out;
        for (const auto& r : book->rows()) out << r.cid;
        return out;
    }
    // What the list draws, section by section: "month:name name ...", read from each section's
    // header and cells as they come into view.
    std::vector<std::string> drawnSections()
    {
        std::vector<std::string> out;
        platform::TableView* table = book->mainTablew();
        for (int s = 0; s < table->numberOfSections(); ++s) {
            std::string line;
            for (int r = 0; r < table->numberOfRowsInSection(s); ++r) {
                table->scrollToRow({s, r}, platform::TableViewScrollPosition::Top, false);
                processEvents();
                if (r == 0) {
                    auto* header = table->headerViewForSection(s);
                    auto* label = header ? header->findChild<platform::Label*>() : nullptr;
                    line = (label ? label->text() : QString("?")).toStdString() + ":";
                }
                auto* cell = dynamic_cast<clients::ClientMain2Cell*>(table->cellForRowAtIndexPath({s, r}));
                line += (r ? " " : "") + (cell ? cell->userName()->text() : QString("?")).toStdString();
            }
            out.push_back(line);
        }
        table->setContentOffset(QPointF(0, 0));
        processEvents();
        return out;
    }
    // The Clients tab's message button's badge ("" when none).
    QString badge() const { return book->leftCustomItem()->badgeValue().value_or(QString()); }
    // The Home tab with the feed and the Clients tab with a new book, as the window's root.
    std::shared_ptr<ui::CustomTabBarController> homeAndBookTabs(const std::shared_ptr<property::HomeMainVC>& home)
    {
        book = std::make_shared<ClientMainVC>();
        auto images = [](const char* normal, const char* pressed) {
            return ui::TabImageDic{{"Default", normal}, {"Highlighted", pressed}, {"Selected", pressed}};
        };
        auto tabs = std::make_shared<ui::CustomTabBarController>(
            std::vector<std::shared_ptr<platform::ViewController>>{platform::NavigationController::create(home),
                                                                   platform::NavigationController::create(book)},
            std::vector<ui::TabImageDic>{images("buildding-n.png", "buildding-p.png"), images("friends-n.png", "friends-p.png")});
        app().setRootViewController(tabs);
        return tabs;
    }
    // The book's page is out, held back by the server, and the indicator says so; then, let go, its
    // rows come and the indicator goes.
    void expectBookLoadsUnderItsSpinner()
    {
        EXPECT_TRUE(book->isLoading());
        EXPECT_EQ(hudKind(), "spinner");
        EXPECT_EQ(hudStatus(), "请稍候...");
        server.releaseHeld(kClientListPath);
        ASSERT_TRUE(waitFor([&] { return !book->isLoading(); }));
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(book->rows().size(), 10u);
        EXPECT_FALSE(hudVisible());
    }

    std::shared_ptr<ClientMainVC> book;
};

TEST_F(ClientBookTest, FirstAppearanceAsksOnceForPageOneThenOnceForTheBadge)
{
    open();
    ASSERT_TRUE(waitForRequests(kBadge, 1));
    ASSERT_TRUE(waitFor([&] { return book->leftCustomItem()->badgeValue().has_value(); }));
    processEvents();
    // One of each (the two travel side by side, so the server may see either first).
    auto paths = sentPaths();
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{kClientListPath, kBadge}));
    const auto list = firstSent(kClientListPath);
    for (const auto& [key, value] : std::map<std::string, std::string>{
             {"hid", ""}, {"recommended", "1"}, {"cnamelike", ""}, {"statusfilter", "0"}, {"iscommission", "2"},
             {"isguide", "2"}, {"sort", "2"}, {"pageindex", "1"}, {"pagesize", "10"}})
        EXPECT_EQ(list.at(key), value) << key;
    EXPECT_EQ(firstSent(kBadge).at("mtype"), "2");
    EXPECT_EQ(firstSent(kBadge).at("lasttime"), "");
    // Six messages of the Clients tab, none seen yet.
    EXPECT_EQ(book->leftCustomItem()->badgeValue(), QString("6"));

    // Ten rows in month sections, newest month first, each row under its own month.
    ASSERT_EQ(book->rows().size(), 10u);
    platform::TableView* table = book->mainTablew();
    ASSERT_GE(table->numberOfSections(), 1);
    int shown = 0;
    for (int s = 0; s < table->numberOfSections(); ++s) {
        const QString key = book->list()->sectionKey(s);
        if (s > 0) {
            EXPECT_GT(book->list()->sectionKey(s - 1), key);
        }
        for (int r = 0; r < table->numberOfRowsInSection(s); ++r) {
            const auto* row = book->list()->rowAt({s, r});
            ASSERT_TRUE(row) << "no row " << s << "," << r << " behind the table's";
            EXPECT_EQ(row->monthKey(), key);
        }
        shown += table->numberOfRowsInSection(s);
    }
    EXPECT_EQ(shown, 10);
    auto* header = table->headerViewForSection(0);
    ASSERT_TRUE(header);
    EXPECT_TRUE(findLabel(book->list()->sectionKey(0), header));
    ASSERT_TRUE(book->list()->rowAt({0, 0})) << "the book shows no row";
    const clients::ClientListItem first = *book->list()->rowAt({0, 0});
    auto* cell = dynamic_cast<clients::ClientMain2Cell*>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->userName()->text(), first.name);
    EXPECT_EQ(cell->clientSautsImage()->imageName(), first.statusIconName());
    EXPECT_FALSE(cell->timer()->text().isEmpty());
    EXPECT_FALSE(visibleTexts().join("|").contains("null"));

    // The message button clears the badge and opens the Clients tab's messages.
    book->leftBarBtnAction(nullptr);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(book->leftCustomItem()->badgeValue().value_or(""), "");
    auto messages = std::dynamic_pointer_cast<ui::InfoViewController>(nav->topViewController());
    ASSERT_TRUE(messages);
    EXPECT_EQ(messages->mtype(), "2");
    EXPECT_TRUE(waitFor([&] { return !messages->rows().empty(); }));
}

TEST_F(ClientBookTest, SegmentsSwapListsButtonsAndEmptyTexts)
{
    open();
    chooseSegment(1);
    settle(2);
    EXPECT_EQ(book->segment(), ClientMainVC::NotRecommended);
    EXPECT_EQ(lastList().at("recommended"), "0");
    // The demo broker has six clients without a recommendation.
    ASSERT_EQ(book->rows().size(), 6u);
    for (const auto& r : book->rows()) EXPECT_FALSE(r.hasLatestStatus);
    auto* cell = dynamic_cast<clients::ClientMainCell*>(book->mainTablew()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->userName()->text(), book->rows()[0].name);
    EXPECT_EQ(cell->timer()->text(), book->rows()[0].createdtime);
    EXPECT_FALSE(cell->nowButton()->isHidden());
    // "+" opens the form here; the menu belongs to the other segment.
    book->rightBarBtnAction(nullptr);
    EXPECT_FALSE(book->isMenuShown());

    // Empty first pages show the placeholder text of their segment.
    server.setFault(kClientListPath, [] { Fault f; f.body = Fault::Body::NullData; return f; }());
    book->headerRereshing();
    settle(3);
    EXPECT_TRUE(book->rows().empty());
    EXPECT_FALSE(book->emptyView()->isHidden());
    EXPECT_EQ(book->emptyView()->message(), "您还没有客户，快去添加吧");
    chooseSegment(0);
    settle(4);
    EXPECT_FALSE(book->emptyView()->isHidden());
    EXPECT_EQ(book->emptyView()->message(), "您还没有推荐客户，快去推荐吧");
    EXPECT_EQ(book->mainTablew()->numberOfSections(), 0);

    // The menu: shown by the first tap, hidden by the second, and by a drag of the list.
    server.clearFaults();
    book->rightBarBtnAction(nullptr);
    EXPECT_TRUE(book->isMenuShown());
    book->rightBarBtnAction(nullptr);
    EXPECT_FALSE(book->isMenuShown());
    book->rightBarBtnAction(nullptr);
    book->scrollViewWillBeginDragging(*book->mainTablew());
    EXPECT_FALSE(book->isMenuShown());
}

TEST_F(ClientBookTest, EachFilterRowSendsItsValuesAndCancelChangesNothing)
{
    open();
    struct Row {
        int row;
        const char* status;
        const char* commission;
    } rows[] = {{1, "1", "2"}, {2, "2", "2"}, {3, "3", "2"}, {4, "4", "2"}, {5, "5", "2"}, {6, "0", "1"}, {0, "0", "2"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        chooseFilterRow(r.row);
        EXPECT_EQ(lastList().at("statusfilter"), r.status);
        EXPECT_EQ(lastList().at("iscommission"), r.commission);
        EXPECT_EQ(lastList().at("pageindex"), "1");
        for (const auto& c : book->rows()) {
            if (r.row >= 1 && r.row <= 5) {
                EXPECT_EQ(c.lateststatus.status, r.row);
            }
            if (r.row == 6) {
                EXPECT_EQ(c.iscommission, 1);
            }
        }
        if (r.row == 6) {
            EXPECT_FALSE(book->rows().empty());
        }
        // The pop-up has gone.
        EXPECT_FALSE(app().window()->findChild<clients::actionSheetView*>());
    }

    // "取消" sends nothing, keeps the rows, and keeps the filter chosen before.
    chooseFilterRow(5);
    const QStringList signedRows = cids();
    const int before = server.requestCount(kClientListPath);
    chooseFilterRow(7);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(server.requestCount(kClientListPath), before);
    EXPECT_EQ(cids(), signedRows);
    book->headerRereshing();
    settle(before + 1);
    EXPECT_EQ(lastList().at("statusfilter"), "5");
    EXPECT_EQ(cids(), signedRows);

    // "未推荐" always lists every status, and coming back the filter has gone.
    chooseSegment(1);
    settle(before + 2);
    EXPECT_EQ(lastList().at("statusfilter"), "0");
    EXPECT_EQ(lastList().at("iscommission"), "2");
    chooseSegment(0);
    settle(before + 3);
    EXPECT_EQ(lastList().at("statusfilter"), "0");
    EXPECT_EQ(lastList().at("iscommission"), "2");
}

TEST_F(ClientBookTest, ThePopUpClosesOnlyOnARow)
{
    open();
    auto* sheet = openFilter();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->captions().size(), 8);
    EXPECT_EQ(sheet->table()->frame(), sheet->shownTableFrame());
    // Header and eight rows fit in the shown table.
    EXPECT_LE(sheet->table()->rectForRow({0, 7}).bottom(), sheet->shownTableFrame().height());
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(app().window()->findChild<clients::actionSheetView*>());
    tapRow(sheet->table(), {0, 7});
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(app().window()->findChild<clients::actionSheetView*>());
}

TEST_F(ClientBookTest, EscapePutsTheMenuAway)
{
    open();
    ASSERT_TRUE(tap(book->rightCustomItem()->buttonView()));
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(book->isMenuShown());
    key(Qt::Key_Escape);
    EXPECT_FALSE(book->isMenuShown());
    EXPECT_FALSE(book->menuTable()->isVisible());
    // The next "…" opens it again at once.
    ASSERT_TRUE(tap(book->rightCustomItem()->buttonView()));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(book->isMenuShown());
}

// The open menu has the keys: Down goes through its rows (not the book's), Tab stays in it,
// Return chooses the row the keys are on, and Escape puts it away with the keys back on ⋯.
TEST_F(ClientBookTest, TheOpenMenuHasTheKeys)
{
    open();
    QWidget* more = book->rightCustomItem()->buttonView();
    auto openByKeys = [&] {
        more->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Return);
        processEvents();
        return book->isMenuShown();
    };
    ASSERT_TRUE(openByKeys());
    const auto bookRow = book->mainTablew()->currentRow();
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_TRUE(book->isMenuShown());
    EXPECT_EQ(book->menuTable()->currentRow(), std::optional<platform::IndexPath>(platform::IndexPath{0, 1}));
    EXPECT_EQ(book->mainTablew()->currentRow(), bookRow);
    key(Qt::Key_Tab);
    QWidget* keys = QApplication::focusWidget();
    EXPECT_TRUE(keys == book->menuTable() || book->menuTable()->isAncestorOf(keys));
    key(Qt::Key_Tab, Qt::ShiftModifier);
    keys = QApplication::focusWidget();
    EXPECT_TRUE(keys == book->menuTable() || book->menuTable()->isAncestorOf(keys));
    book->menuTable()->setFocus(Qt::OtherFocusReason);
    key(Qt::Key_Return);
    processEvents();
    auto* sheet = app().window()->findChild<clients::actionSheetView*>();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(book->isMenuShown());
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntilIdle());

    ASSERT_TRUE(openByKeys());
    key(Qt::Key_Escape);
    EXPECT_FALSE(book->isMenuShown());
    EXPECT_TRUE(more->hasFocus());
}

// The menu opened again by the keys, after a row chosen and its filter put away by Escape, opens
// as the first time: no row kept grey from the last choice, Down comes to its first row with the
// ring round it, and Return there adds a client.
TEST_F(ClientBookTest, TheMenuOpensAgainAsTheFirstTime)
{
    open();
    QWidget* more = book->rightCustomItem()->buttonView();
    auto openByKeys = [&] {
        more->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Return);
        processEvents();
        return book->isMenuShown();
    };
    ASSERT_TRUE(openByKeys());
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(app().window()->findChild<clients::actionSheetView*>());
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntilIdle());

    ASSERT_TRUE(openByKeys());
    platform::TableView* menu = book->menuTable();
    EXPECT_FALSE(menu->currentRow().has_value()) << "no row kept from the last choice";
    ASSERT_TRUE(waitFor([&] { return menu->mapTo(app().window(), QPoint(0, 0)).y() >= 0 && platform::Animation::runningCount() == 0; }));
    key(Qt::Key_Down);
    ASSERT_EQ(menu->currentRow(), std::optional<platform::IndexPath>(platform::IndexPath{0, 0}));
    QWidget* first = menu->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(first);
    QWidget* ring = platform::shownFocusRing();
    ASSERT_TRUE(ring) << "the ring shows on the first row";
    const QRect firstInWindow(first->mapTo(app().window(), QPoint(0, 0)), first->size());
    const QRect ringInWindow(ring->mapTo(app().window(), QPoint(0, 0)), ring->size());
    EXPECT_EQ(ringInWindow, firstInWindow) << "round the whole first row, as it shows";
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(std::dynamic_pointer_cast<clients::NowRecommendViewController>(nav->topViewController()))
        << "Return, Down, Return adds a client";
}

// The segments chosen by the keys keep them: the ring stays on the segment chosen (the bar's
// other button changes under it), and Tab goes on from there to the bar's button beside it.
TEST_F(ClientBookTest, TheSegmentChosenByTheKeysKeepsThem)
{
    open();
    auto* segments = book->segmentedControl();
    segments->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Right);
    key(Qt::Key_Return);
    processEvents();
    settle(2);
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
    EXPECT_TRUE(segments->hasFocus()) << "the keys stay on the segments";
    EXPECT_EQ(segments->focusedSegmentIndex(), 1);
    QWidget* ring = platform::shownFocusRing();
    ASSERT_TRUE(ring) << "the ring stays";
    const QRectF chosen = segments->rectForSegment(1);
    const QRect chosenInWindow(segments->mapTo(app().window(), chosen.topLeft().toPoint()), chosen.size().toSize());
    EXPECT_TRUE(QRect(ring->mapTo(app().window(), QPoint(0, 0)), ring->size()).contains(chosenInWindow));
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), book->rightCustomItem()->buttonView()) << "Tab goes on to the bar's next button";
    // Back by the keys to the first segment, as the leaderboard's keep theirs.
    key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(segments->hasFocus());
    key(Qt::Key_Left);
    key(Qt::Key_Return);
    settle(3);
    EXPECT_EQ(segments->selectedSegmentIndex(), 0);
    EXPECT_TRUE(segments->hasFocus());
}

// Escape answers what is on top: an alert over the open menu first, then the menu.
TEST_F(ClientBookTest, EscapeAnswersAnAlertOverTheMenuBeforeTheMenu)
{
    open();
    ASSERT_TRUE(tap(book->rightCustomItem()->buttonView()));
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(book->isMenuShown());
    platform::AlertView::create(QStringLiteral("提示"), QStringLiteral("网络错误,请稍后重试"), nullptr, QStringLiteral("确定"))
        ->show();
    key(Qt::Key_Escape);
    EXPECT_FALSE(alertShown());
    EXPECT_TRUE(book->isMenuShown());
    key(Qt::Key_Escape);
    EXPECT_FALSE(book->isMenuShown());
}

TEST_F(ClientBookTest, PagesJoinTheirMonthsAndAnEmptyPageEndsThePaging)
{
    open();
    // 36 recommended clients: pages of 10, 10, 10 and 6, then an empty one.
    const std::vector<size_t> totals{20, 30, 36, 36};
    for (size_t i = 0; i < totals.size(); ++i) {
        ASSERT_TRUE(wheel(book->mainTablew(), 100));
        settle(int(i) + 2);
        EXPECT_EQ(lastList().at("pageindex"), std::to_string(i + 2));
        EXPECT_EQ(book->rows().size(), totals[i]);
        int shown = 0;
        for (int s = 0; s < book->mainTablew()->numberOfSections(); ++s) shown += book->mainTablew()->numberOfRowsInSection(s);
        EXPECT_EQ(shown, int(totals[i]));
    }
    const QStringList all = cids();
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 36);
    // Later pages joined the months already shown or opened older ones below them.
    const int sections = book->mainTablew()->numberOfSections();
    ASSERT_GE(sections, 2);
    for (int s = 1; s < sections; ++s) EXPECT_GT(book->list()->sectionKey(s - 1), book->list()->sectionKey(s));
    // Nothing more is asked for once a page came back empty...
    wheel(book->mainTablew(), 100);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(server.requestCount(kClientListPath), 5);
    // ...until the list starts again from page 1, turned back to its top and pulled there.
    wheel(book->mainTablew(), -300);
    wheel(book->mainTablew(), -6);
    settle(6);
    EXPECT_EQ(book->rows().size(), 10u);
    wheel(book->mainTablew(), 100);
    settle(7);
    EXPECT_EQ(lastList().at("pageindex"), "2");
    EXPECT_FALSE(platform::RefreshHeader::of(book->mainTablew())->isRefreshing());
}

// Read far down the book, the broker opens a client: back from it the pages loaded come again and
// the book stays where it was; back from it edited, the same, and the edited row shows its new name.
TEST_F(ClientBookTest, BackFromAClientFarDownTheBookStaysWhereItWasWithTheRowNew)
{
    open();
    for (int page = 2; page <= 4; ++page) {
        book->getMoreData();
        settle(page);
    }
    ASSERT_EQ(book->rows().size(), 36u);
    platform::TableView* table = book->mainTablew();
    const platform::IndexPath far{table->numberOfSections() - 1, 0};
    ASSERT_TRUE(book->list()->rowAt(far)) << "no first row in the last month";
    const clients::ClientListItem client = *book->list()->rowAt(far);
    tapRow(table, far);  // scrolled to the top of the list, then opened
    const QPointF offset = table->contentOffset();
    ASSERT_GT(offset.y(), 600);
    auto detail = std::dynamic_pointer_cast<clients::ClientDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(waitFor([&] { return detail->hasRecord() && hudDone(); }));

    // Back from it unchanged: the four pages come again, the first without any indicator over them.
    int lists = server.requestCount(kClientListPath);
    nav->popViewController(false);
    settle(lists + 4);
    EXPECT_EQ(lastList().at("pageindex"), "4");
    EXPECT_EQ(book->rows().size(), 36u);
    EXPECT_EQ(book->list()->paging().page(), 4);
    EXPECT_EQ(table->contentOffset(), offset);
    EXPECT_EQ(book->segmentedControl()->selectedSegmentIndex(), 0);

    // Edited and saved: back on the book, the same place, and the row with its new name.
    tapRow(table, far);
    detail = std::dynamic_pointer_cast<clients::ClientDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(waitFor([&] { return detail->hasRecord() && hudDone(); }));
    const QPointF before = table->contentOffset();
    auto form = std::make_shared<clients::NowRecommendViewController>(detail->record().raw);
    form->setLIsadd(false);
    form->setLcid(detail->lcid());
    form->setAddClientDelegate(detail);
    nav->pushViewController(form, false);
    processEvents();
    clientstest::enter(form->lnameField(), QStringLiteral("新"));
    form->submitRecommendation();
    ASSERT_TRUE(waitForRequests("customer/addcustomer", 1));
    ASSERT_TRUE(waitFor([&] { return nav->topViewController() == detail && server.activeRequests() == 0; }));
    lists = server.requestCount(kClientListPath);
    nav->popViewController(false);
    settle(lists + 4);
    EXPECT_EQ(book->rows().size(), 36u);
    EXPECT_EQ(table->contentOffset(), before);
    const QString renamed = client.name + QStringLiteral("新");
    bool drawn = false;
    for (auto* cell : table->visibleCells())
        if (auto* row = dynamic_cast<clients::ClientMain2Cell*>(cell)) drawn = drawn || row->userName()->text() == renamed;
    EXPECT_TRUE(drawn) << renamed.toStdString();
}

// The book pages by the wheel and the keys alone; a refused page is asked for again.
TEST_F(ClientBookTest, PagesByTheWheelAndTheKeys)
{
    open();
    checkPagingByInput({book->list(), &server, kClientListPath, fault([](Fault& f) { f.errcode = 1002; })});
}

TEST_F(ClientBookTest, ALateAnswerOfTheOtherSegmentIsDropped)
{
    // Both segments' answers are held back, and come in the order they were asked for: the
    // first segment's once the second has been chosen.
    server.setFault(kClientListPath, [] { Fault f; f.held = true; return f; }());
    book = std::make_shared<ClientMainVC>();
    nav = platform::NavigationController::create(book);
    app().setRootViewController(nav);
    ASSERT_TRUE(waitFor([&] { return server.heldAnswers(kClientListPath) == 1; }));
    chooseSegment(1);
    ASSERT_TRUE(waitFor([&] { return server.heldAnswers(kClientListPath) == 2; }));
    server.clearFaults();
    ASSERT_TRUE(waitFor([&] { return book->rows().size() == 6; }));
    // Both answers are in and what they posted has run: the first one would have landed.
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(book->rows().size(), 6u);
    for (const auto& r : book->rows()) EXPECT_FALSE(r.hasLatestStatus);
    EXPECT_FALSE(hudVisible());
}

TEST_F(ClientBookTest, ServerFaultsKeepTheRowsAndEndTheIndicators)
{
    // The list's pages go through clients of their own, made with this timeout.
    open();
    struct Case {
        const char* label;
        Fault fault;
        bool network;
        const char* alert;
        bool rowsKept;
    };
    const Case cases[] = {
        {"past the timeout", fault([](Fault& f) { f.held = true; }), true, nullptr, true},
        {"status 500", fault([](Fault& f) { f.httpStatus = 500; }), true, nullptr, true},
        {"not JSON", fault([](Fault& f) { f.body = Fault::Body::NotJson; }), true, nullptr, true},
        {"a JSON list", fault([](Fault& f) { f.body = Fault::Body::JsonList; }), true, nullptr, true},
        {"dropped", fault([](Fault& f) { f.drop = true; }), true, nullptr, true},
        {"data an object", fault([](Fault& f) { f.rawBody = R"({"result":1,"errcode":0,"data":{"x":1}})"; }), true,
         nullptr, true},
        {"refused", fault([](Fault& f) { f.errcode = 1002; }), false, devserver::kRefusalMessage, true},
        {"data null", fault([](Fault& f) { f.body = Fault::Body::NullData; }), false, nullptr, false},
    };
    int lists = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        server.clearFaults();
        book->headerRereshing();
        settle(++lists);
        ASSERT_EQ(book->rows().size(), 10u);
        const QStringList before = cids();

        server.setFault(kClientListPath, c.fault);
        book->headerRereshing();
        // Past the timeout: the app gives up on the answer the server holds.
        if (c.fault.held) {
            ASSERT_TRUE(giveUpOnHeld(server, kClientListPath));
        }
        ASSERT_TRUE(waitForRequests(kClientListPath, ++lists));
        ASSERT_TRUE(waitFor([] { return hudKind() != "spinner"; }));
        ASSERT_TRUE(waitUntilIdle());
        // Asked once, also over a connection closed unanswered.
        EXPECT_EQ(server.requestCount(kClientListPath), lists);
        // The rows stay in sight: a brief mark says the network failed, once.
        EXPECT_TRUE(book->networkErrorView()->isHidden());
        EXPECT_EQ(hudKind() == "error" && hudStatus() == "网络异常，请检查网络", c.network);
        platform::ProgressHUD::dismiss();
        EXPECT_FALSE(platform::RefreshHeader::of(book->mainTablew())->isRefreshing());
        EXPECT_EQ(alertShown(), c.alert != nullptr);
        if (c.alert) {
            EXPECT_EQ(alertTitle(), "提示");
            EXPECT_EQ(alertMessage(), c.alert);
            platform::AlertView::dismissAll();
        }
        if (c.rowsKept) {
            EXPECT_EQ(cids(), before);
        } else {
            EXPECT_TRUE(book->rows().empty());
            EXPECT_FALSE(book->emptyView()->isHidden());
        }
    }

    // A failed later page is asked for again at the next turn of the wheel: the rows stay in
    // sight, where they were.
    server.clearFaults();
    book->headerRereshing();
    settle(++lists);
    server.setFault(kClientListPath, fault([](Fault& f) { f.httpStatus = 500; }));
    wheel(book->mainTablew(), 100);
    settle(++lists);
    EXPECT_EQ(book->rows().size(), 10u);
    EXPECT_TRUE(book->networkErrorView()->isHidden());
    EXPECT_EQ(book->mainTablew()->contentOffset(), book->mainTablew()->maximumContentOffset());
    platform::ProgressHUD::dismiss();
    server.clearFaults();
    wheel(book->mainTablew(), -3);
    wheel(book->mainTablew(), 100);
    settle(++lists);
    EXPECT_EQ(lastList().at("pageindex"), "2");
    EXPECT_EQ(book->rows().size(), 20u);
    book->headerRereshing();
    settle(++lists);
    server.setFault(kClientListPath, fault([](Fault& f) { f.errcode = 1002; }));
    wheel(book->mainTablew(), 100);
    settle(++lists);
    ASSERT_TRUE(tapAlertButtonAtIndex(0));
    server.clearFaults();
    wheel(book->mainTablew(), 100);
    settle(++lists);
    EXPECT_EQ(lastList().at("pageindex"), "2");
    EXPECT_EQ(book->rows().size(), 20u);
    EXPECT_TRUE(book->networkErrorView()->isHidden());
}

TEST_F(ClientBookTest, RowsOpenTheirClientAndRowsWithoutAnIdSaySo)
{
    open();
    ASSERT_TRUE(book->list()->rowAt({0, 0})) << "the book shows no row";
    const auto first = *book->list()->rowAt({0, 0});
    tapRow(book->mainTablew(), {0, 0});
    auto detail = std::dynamic_pointer_cast<clients::ClientDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->lcid(), first.cid);
    // Coming back loads page 1 again.
    ASSERT_TRUE(waitFor([] { return hudDone(); }));
    const int lists = server.requestCount(kClientListPath);
    nav->popViewController(false);
    settle(lists + 1);

    const char* noCid =
        R"({"result":1,"errcode":0,"message":"","data":[{"id":"9","name":"无编号","phone":"13800000000",
            "lateststatus":{"status":2,"changetimeInt":1420000000}}]})";
    server.setFault(kClientListPath, [&] { Fault f; f.rawBody = noCid; return f; }());
    book->headerRereshing();
    settle(lists + 2);
    ASSERT_EQ(book->rows().size(), 1u);
    tapRow(book->mainTablew(), {0, 0});
    EXPECT_EQ(alertMessage(), "数据错误,请刷新后重试");
    EXPECT_EQ(nav->topViewController(), book);
    platform::AlertView::dismissAll();

    chooseSegment(1);
    settle(lists + 3);
    auto* cell = dynamic_cast<clients::ClientMainCell*>(book->mainTablew()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(tap(cell->nowButton()));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(hudKind(), "error");
    EXPECT_EQ(hudStatus(), "数据有误,请稍后重试");
}

// The book by the keys alone: the first Down puts the keys on the first client, drawn with the
// focus ring; Return opens that client as a tap does; on the other segment Right takes the keys
// to the row's 立即推荐, ringed apart from its row, and Space presses it, opening the property
// picker its tap opens.
TEST_F(ClientBookTest, TheKeysOpenAClientAndPressARowsRecommendButton)
{
    open();
    platform::TableView* table = book->mainTablew();
    const auto marked = [&](const platform::IndexPath& p) {
        const QImage shot = table->grab().toImage();
        const int y = int(table->rectForRow(p).center().y() - table->contentOffset().y());
        for (int x = 0; x < 6; ++x)
            if (y >= 0 && y < shot.height() && shot.pixelColor(x, y) == platform::focusMarkColor()) return true;
        return false;
    };
    ASSERT_TRUE(book->list()->rowAt({0, 0})) << "the book shows no row";
    const auto first = *book->list()->rowAt({0, 0});
    EXPECT_FALSE(marked({0, 0}));
    key(Qt::Key_Down);
    ASSERT_EQ(table->currentRow(), (platform::IndexPath{0, 0}));
    EXPECT_TRUE(marked({0, 0}));
    key(Qt::Key_Return);
    auto detail = std::dynamic_pointer_cast<clients::ClientDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->lcid(), first.cid);
    ASSERT_TRUE(waitFor([] { return hudDone(); }));
    const int lists = server.requestCount(kClientListPath);
    nav->popViewController(false);
    settle(lists + 1);

    chooseSegment(1);
    settle(lists + 2);
    key(Qt::Key_Home);
    ASSERT_EQ(table->currentRow(), (platform::IndexPath{0, 0}));
    auto* cell = dynamic_cast<clients::ClientMainCell*>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    key(Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), cell->nowButton());
    EXPECT_FALSE(marked({0, 0})) << "the ring is the button's alone";
    const QImage shot = table->grab().toImage();
    const QRect button(cell->nowButton()->mapTo(table, QPoint(0, 0)), cell->nowButton()->size());
    EXPECT_EQ(shot.pixelColor(button.left() - 2, button.center().y()), platform::focusMarkColor());
    EXPECT_EQ(shot.pixelColor(button.right() + 2, button.center().y()), platform::focusMarkColor());
    key(Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] {
        return std::dynamic_pointer_cast<property::NowPropertyViewController>(nav->topViewController()) != nullptr;
    }));
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

// A double-click on a row opens its client once: the details that came with the first click never
// take the second, not even where their telephone button lies (it offered to call the client).
TEST_F(ClientBookTest, ADoubleClickedRowOpensItsClientOnly)
{
    open();
    // Where the details show the telephone button.
    tapRow(book->mainTablew(), {0, 0});
    auto first = std::dynamic_pointer_cast<clients::ClientDetailViewController>(nav->topViewController());
    ASSERT_TRUE(first);
    ASSERT_TRUE(waitFor([&] { return hudDone() && findButton(QStringLiteral("电话"), first->view()); }));
    QWidget* phone = findButton(QStringLiteral("电话"), first->view());
    const QPoint at = phone->mapTo(phone->window(), phone->rect().center());
    const int lists = server.requestCount(kClientListPath);
    nav->popViewController(false);
    settle(lists + 1);

    ASSERT_TRUE(doubleClick(book->mainTablew(), book->mainTablew()->mapFrom(book->mainTablew()->window(), at)));
    ASSERT_TRUE(std::dynamic_pointer_cast<clients::ClientDetailViewController>(nav->topViewController()));
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_FALSE(alertShown()) << alertMessage().toStdString();
}

TEST_F(ClientBookTest, MonthSectionsOnScreenFollowTheMonthGroups)
{
    // Late on 31 January and just after midnight on 1 February are different months in Beijing
    // (the same day in UTC); 30 December 2014 is the year before; a row without a change time sits
    // in the month of second 0 of 1970, last. A later page joins the months shown and opens a new
    // one on top.
    server.setFault(kClientListPath, pageOf({changedRow("a", beijing(2015, 2, 1, 0, 10)), changedRow("b", beijing(2015, 1, 31, 23, 30)),
                                   changedRow("c", beijing(2015, 2, 3, 8, 0)), changedRow("e", beijing(2014, 12, 30, 9, 0)),
                                   changedRow("d", beijing(2015, 1, 2, 8, 0)), changedRow("f", 0),
                                   changedRow("h", beijing(2015, 2, 10, 8, 0)), changedRow("i", beijing(2015, 1, 15, 8, 0)),
                                   changedRow("j", beijing(2014, 12, 1, 8, 0)), changedRow("k", beijing(2015, 2, 20, 8, 0))}));
    open();
    EXPECT_EQ(drawnSections(),
              (std::vector<std::string>{"2015-02:a c h k", "2015-01:b d i", "2014-12:e j", "1970-01:f"}));
    // The row without a change time shows no time.
    auto* table = book->mainTablew();
    table->scrollToRow({3, 0}, platform::TableViewScrollPosition::Top, false);
    processEvents();
    auto* unchanged = dynamic_cast<clients::ClientMain2Cell*>(table->cellForRowAtIndexPath({3, 0}));
    ASSERT_TRUE(unchanged);
    EXPECT_EQ(unchanged->timer()->text(), "");

    // Page 2, asked for by turning the list to its end.
    server.setFault(kClientListPath, pageOf({changedRow("g", beijing(2015, 3, 1, 8, 0)), changedRow("l", beijing(2015, 1, 31, 23, 59))}));
    ASSERT_TRUE(wheel(table, 40));
    settle(2);
    EXPECT_EQ(lastList().at("pageindex"), "2");
    EXPECT_EQ(drawnSections(),
              (std::vector<std::string>{"2015-03:g", "2015-02:a c h k", "2015-01:b d i l", "2014-12:e j", "1970-01:f"}));
}

TEST_F(ClientBookTest, AFilterEmptiesTheListAtOnceWhateverItsPageBrings)
{
    open();
    struct Case {
        const char* label;
        Fault fault;
        int row;
        const char* alert;
        bool emptyPlaceholder;
        bool networkPlaceholder;
    };
    const Case cases[] = {
        // Held back while the list is looked at.
        {"slow", fault([](Fault& f) { f.held = true; }), 2, nullptr, false, false},
        {"refused", fault([](Fault& f) { f.errcode = 1004; }), 3, devserver::kRefusalMessage, true, false},
        {"status 500", fault([](Fault& f) { f.httpStatus = 500; }), 4, nullptr, false, true},
        {"dropped", fault([](Fault& f) { f.drop = true; }), 5, nullptr, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        server.clearFaults();
        chooseFilterRow(0);
        ASSERT_EQ(book->rows().size(), 10u);

        server.setFault(kClientListPath, c.fault);
        const int before = server.requestCount(kClientListPath);
        auto* sheet = openFilter();
        ASSERT_TRUE(sheet);
        tapRow(sheet->table(), {0, c.row});
        // At once: no row of the old filter stays, whatever the new page does.
        EXPECT_TRUE(book->rows().empty());
        EXPECT_EQ(book->mainTablew()->numberOfSections(), 0);
        if (c.fault.held) {
            EXPECT_EQ(hudKind(), "spinner");
            EXPECT_TRUE(book->isLoading());
            server.clearFaults();
        }
        settle(before + 1);
        ASSERT_TRUE(waitFor([] { return !hudVisible() || hudKind() != "spinner"; }));
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(lastList().at("statusfilter"), std::to_string(c.row));
        EXPECT_EQ(server.requestCount(kClientListPath), before + 1);
        if (c.fault.held) {
            ASSERT_FALSE(book->rows().empty());
            for (const auto& r : book->rows()) EXPECT_EQ(r.lateststatus.status, c.row);
            continue;
        }
        EXPECT_TRUE(book->rows().empty());
        EXPECT_EQ(book->mainTablew()->numberOfSections(), 0);
        EXPECT_EQ(alertShown(), c.alert != nullptr);
        if (c.alert) {
            EXPECT_EQ(alertMessage(), c.alert);
        }
        platform::AlertView::dismissAll();
        EXPECT_EQ(!book->emptyView()->isHidden(), c.emptyPlaceholder);
        EXPECT_EQ(!book->networkErrorView()->isHidden(), c.networkPlaceholder);
    }
}

TEST_F(ClientBookTest, ThePopUpSlidesOutBeforeItGoes)
{
    open();
    auto* sheet = openFilter();
    ASSERT_TRUE(sheet);
    const QRectF shown = sheet->shownTableFrame();
    const QRectF hidden = sheet->hiddenTableFrame();
    ASSERT_EQ(sheet->table()->frame(), shown);
    platform::Animation::setInstant(false);
    QPointer<clients::actionSheetView> alive = sheet;
    tapRow(sheet->table(), {0, 7});
    // Still there and on its way down...
    ASSERT_TRUE(alive);
    EXPECT_TRUE(alive->isVisible());
    advance(0.25);
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(alive);
    EXPECT_TRUE(alive->isVisible());
    EXPECT_GT(alive->table()->y(), shown.y());
    EXPECT_LT(alive->table()->y(), hidden.y());
    // ...and gone once it is out.
    advance(0.5);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(alive);
}

TEST_F(ClientBookTest, AClientAddedFromTheBookShowsThereUnderItsConfirmation)
{
    open();
    chooseSegment(1);
    settle(2);
    const auto addFrom = [&](platform::Button* opener, int menuRow, const QString& name, const QString& phone) {
        if (opener) {
            ASSERT_TRUE(tap(opener));
        } else {
            ASSERT_TRUE(tap(book->rightCustomItem()->buttonView()));
            processEvents();
            tapRow(book->menuTable(), {0, menuRow});
        }
        processEvents();
        auto form = std::dynamic_pointer_cast<clients::NowRecommendViewController>(nav->topViewController());
        ASSERT_TRUE(form);
        clientstest::enter(form->lnameField(), name);
        clientstest::enter(form->lphoneNumField(), phone);
        const int saves = server.requestCount("customer/addcustomer");
        const int lists = server.requestCount(kClientListPath);
        ASSERT_TRUE(wheel(form->mainTablew(), 10));
        ASSERT_TRUE(tapButton("保存"));
        ASSERT_TRUE(waitForRequests("customer/addcustomer", saves + 1));
        ASSERT_TRUE(waitFor([&] { return nav->topViewController() == book; }));
        // The book loads page 1 again, and the confirmation stays on show meanwhile and after.
        ASSERT_TRUE(waitForRequests(kClientListPath, lists + 1));
        ASSERT_TRUE(waitFor([&] { return !book->isLoading() && server.activeRequests() == 0; }));
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(hudKind(), "success");
        EXPECT_EQ(hudStatus(), "添加成功");
    };
    // "+" of "未推荐": the new client heads the list.
    addFrom(book->rightCustomItem()->buttonView(), 0, "新来的客户", "13611112222");
    ASSERT_FALSE(book->rows().empty());
    EXPECT_EQ(book->rows()[0].name, "新来的客户");
    auto* cell = dynamic_cast<clients::ClientMainCell*>(book->mainTablew()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->userName()->text(), "新来的客户");
    EXPECT_EQ(cell->uesrPhone()->text(), "13611112222");

    // The menu's "添加客户" on "已推荐" (the book is not the form's delegate there).
    advance(5);
    chooseSegment(0);
    settle(server.requestCount(kClientListPath));
    addFrom(nullptr, 0, "菜单添加的客户", "13611113333");
}

TEST_F(ClientBookTest, AnEditedClientShowsItsNewNameInTheBook)
{
    open();
    ASSERT_TRUE(book->list()->rowAt({0, 0})) << "the book shows no row";
    const clients::ClientListItem first = *book->list()->rowAt({0, 0});
    tapRow(book->mainTablew(), {0, 0});
    auto detail = std::dynamic_pointer_cast<clients::ClientDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(waitFor([&] { return detail->hasRecord(); }));
    ASSERT_TRUE(waitFor([] { return hudDone(); }));
    ASSERT_TRUE(tap(detail->rightCustomItem()->buttonView()));
    processEvents();
    auto form = std::dynamic_pointer_cast<clients::NowRecommendViewController>(nav->topViewController());
    ASSERT_TRUE(form);
    clientstest::enter(form->lnameField(), "改");
    ASSERT_TRUE(wheel(form->mainTablew(), 10));
    ASSERT_TRUE(tapButton("保存"));
    ASSERT_TRUE(waitForRequests("customer/addcustomer", 1));
    const QString renamed = first.name + "改";
    ASSERT_TRUE(waitFor([&] { return nav->topViewController() == detail && detail->record().name == renamed; }));

    // Back in the book, the row shows the new name.
    const int lists = server.requestCount(kClientListPath);
    ASSERT_TRUE(tap(detail->leftCustomItem()->buttonView()));
    settle(lists + 1);
    ASSERT_EQ(nav->topViewController(), book);
    ASSERT_TRUE(book->list()->rowAt({0, 0})) << "the book lost its rows";
    EXPECT_EQ(book->list()->rowAt({0, 0})->cid, first.cid);
    auto* cell = dynamic_cast<clients::ClientMain2Cell*>(book->mainTablew()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->userName()->text(), renamed);
}

TEST_F(ClientBookTest, TheBadgeStaysWhenTheCountIsZeroRefusedOrFailed)
{
    open();
    ASSERT_TRUE(waitFor([&] { return badge() == "6"; }));
    struct Case {
        const char* label;
        Fault fault;
    };
    const Case cases[] = {
        {"none new", fault([](Fault& f) { f.rawBody = R"({"result":1,"errcode":0,"message":"","data":0})"; })},
        {"refused", fault([](Fault& f) { f.errcode = 1004; })},
        {"past the timeout", fault([](Fault& f) { f.held = true; })},
        {"status 500", fault([](Fault& f) { f.httpStatus = 500; })},
        {"not JSON", fault([](Fault& f) { f.body = Fault::Body::NotJson; })},
        {"dropped", fault([](Fault& f) { f.drop = true; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        server.setFault(kBadge, c.fault);
        const int checks = server.requestCount(kBadge);
        // A pull of the list (quick wheel notches up at its top) loads page 1 and checks again;
        // past the timeout, the app gives up on the answer the server holds.
        ASSERT_TRUE(wheel(book->mainTablew(), -6));
        ASSERT_TRUE(waitForRequests(kBadge, checks + 1));
        if (c.fault.held) {
            ASSERT_TRUE(giveUpOnHeld(server, kBadge));
        }
        // Every answer has landed, or been given up on, and the screen has taken it.
        ASSERT_TRUE(waitFor([&] { return !book->isLoading() && networkIdle(); }));
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(badge(), "6");
        server.clearFaults();  // a held answer goes to a client that gave up on it
        ASSERT_TRUE(waitFor([&] { return server.activeRequests() == 0; }));
        // Checked once, also over a connection closed unanswered.
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(server.requestCount(kBadge), checks + 1);
    }

    // The stored time of the newest message seen goes back with its "T" a space.
    server.clearFaults();
    support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("2026-01-01T00:00:00"), "m_2");
    const int checks = server.requestCount(kBadge);
    ASSERT_TRUE(wheel(book->mainTablew(), -6));
    ASSERT_TRUE(waitForRequests(kBadge, checks + 1));
    EXPECT_EQ(lastSent(kBadge).at("lasttime"), "2026-01-01 00:00:00");
}

TEST_F(ClientBookTest, TheClientsTabShowsItIsLoadingWhileTheHomeTabsPageAnswers)
{
    // The Home tab's page answers first, once the book's is out too; the book's is held longer.
    server.setFault("home/houselist", fault([](Fault& f) { f.held = true; }));
    server.setFault(kClientListPath, fault([](Fault& f) { f.held = true; }));
    auto home = std::make_shared<property::HomeMainVC>();
    auto tabs = homeAndBookTabs(home);
    ASSERT_TRUE(waitForRequests("home/houselist", 1));
    // The Home tab's indicator takes a finger's taps while its page is out, so the tab is switched
    // as the app's own code would.
    tabs->setSelectedIndex(1);
    ASSERT_TRUE(waitForRequests(kClientListPath, 1));
    server.releaseHeld("home/houselist");
    ASSERT_TRUE(waitFor([&] { return home->list() && !home->list()->paging().isRefreshing(); }));
    processEvents();
    // The Home tab's answer ended its own indicator; the book's page is still out and says so.
    expectBookLoadsUnderItsSpinner();
    app().setRootViewController(nullptr);
}

// A message of another tab on show when the Clients tab is first visited (the feed's star): the
// book still shows it is loading, and then its rows. Only the outcome of a screen the book opened
// itself ("添加成功", "推荐成功!") keeps its time over the book's reload.
TEST_F(ClientBookTest, AMessageOfAnotherTabLeavesTheBooksFirstLoadItsSpinner)
{
    auto home = std::make_shared<property::HomeMainVC>();
    auto tabs = homeAndBookTabs(home);
    ASSERT_TRUE(waitFor([&] { return home->list() && home->list()->list().rowCount() == 10 && !hudVisible(); }));

    // A star on the feed: the building goes into the shop and the feed says so.
    int row = 0;
    while (row < 10 && home->list()->rows()[size_t(row)].iscollected) ++row;
    ASSERT_LT(row, 10);
    home->mainTablew()->scrollToRow({0, row}, platform::TableViewScrollPosition::Top, false);
    processEvents();
    auto* cell = dynamic_cast<property::HomeMainCell*>(home->mainTablew()->cellForRowAtIndexPath({0, row}));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(tap(cell->collectButton()));
    ASSERT_TRUE(waitFor([] { return hudKind() == "success"; }));

    // The Clients tab, first visited while that message shows; its page is held back.
    server.setFault(kClientListPath, fault([](Fault& f) { f.held = true; }));
    const int lists = server.requestCount(kClientListPath);
    ASSERT_TRUE(tap(tabs->tabBar()->buttons()[1]));
    ASSERT_TRUE(waitForRequests(kClientListPath, lists + 1));
    expectBookLoadsUnderItsSpinner();
    app().setRootViewController(nullptr);
}

}  // namespace
