// After each request of the tour that changes the server's data, every screen on the navigation
// stack shows what a fresh copy of itself, opened against the same server, shows: the texts the
// person sees (labels, buttons, fields, rows) compared place by place. The model is the fresh copy,
// made here from what the screen was opened with, never from what it shows.
//
// Each screen is brought to the top to be read, as the broker going back to it would see it: a
// screen that asks again whenever it comes into view (the client book, the wallet) is read after
// that answer.
//
// The converse, which a fresh copy cannot show: where the broker was on each screen (its lists'
// scroll positions and loaded pages, its tabs) is where they are after the act, and again when
// the screen comes back to the top. The model is the place recorded at the tour's last look
// before the act.
#include "FreshCopies.h"
#include "TourRunner.h"

#include "clients/book/ClientMainVC.h"
#include "clients/detail/ClientDetailViewController.h"
#include "clients/lists/MyRecommendViewController.h"
#include "devserver/DevServer.h"
#include "earnings/AccountsBalanceViewController.h"
#include "earnings/BalanceOutViewController.h"
#include "earnings/MyAccountsViewController.h"
#include "earnings/ShopMainVC.h"
#include "earnings/WealthMainVC.h"
#include "harness/Servers.h"
#include "harness/Services.h"
#include "harness/Ui.h"
#include "platform/core/Application.h"
#include "platform/lists/TableView.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/AlertView.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/SegmentedControl.h"
#include "platform/views/TextField.h"
#include "property/detail/BuldingDetailViewController.h"
#include "property/feed/HomeMainVC.h"
#include "property/pickers/NowPropertyViewController.h"
#include "property/pickers/SalesEstateViewController.h"
#include "ui/PagedListBinder.h"

#include <QCoreApplication>
#include <QTest>
#include <QJsonObject>
#include <QMap>
#include <charconv>
#include <map>
#include <set>
#include <gtest/gtest.h>

namespace tourcheck {

int changingRequests(const devserver::DevServer& server)
{
    int n = 0;
    for (const std::string& path : devserver::DevServer::changingPaths()) n += server.requestCount(path);
    return n;
}

// Until the work the last step started is done: the app is idle by its own account (every exchange
// it began answered and handled, its pictures and pages in, the server handling none), no spinner is
// up, and delivering every posted event (a screen's request sent on its next turn, a list redrawn
// after its answer) starts nothing new. A request on its way is the app's own exchange still out,
// whether or not the server has begun on it yet: on a busy machine the server may not see it for a
// long while.
void settle(const devserver::DevServer& server)
{
    auto idle = [&] {
        return qorvtest::busyWith().isEmpty() && server.activeRequests() == 0
               && platform::ProgressHUD::kind() != platform::ProgressHUD::Kind::Spinner;
    };
    ASSERT_TRUE(qorvtest::waitForRest(idle)) << "still busy after 30 s: " << qorvtest::busyWith().toStdString()
                                             << " (spinner: " << qorvtest::hudStatus().toStdString() << ")";
}

// A number as the server's answer writes it, and the person reads it: its shortest decimal.
QString shortest(double value)
{
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return QString::fromLatin1(text, int(end - text));
}

// A new screen opened as the one shown was, from what it was opened with; null for the screens
// that show nothing of the server's (a plain root, a form being filled) or that no copy is made of.
std::shared_ptr<platform::ViewController> freshCopy(const platform::ViewController& screen,
                                                    const devserver::DevServer& server)
{
    if (auto s = dynamic_cast<const clients::ClientDetailViewController*>(&screen))
        return std::make_shared<clients::ClientDetailViewController>(s->lcid());
    if (auto s = dynamic_cast<const property::BuldingDetailViewController*>(&screen))
        return std::make_shared<property::BuldingDetailViewController>(s->lsid());
    if (dynamic_cast<const property::HomeMainVC*>(&screen)) return std::make_shared<property::HomeMainVC>();
    if (auto s = dynamic_cast<const property::NowPropertyViewController*>(&screen)) {
        auto copy = property::NowPropertyViewController::create();
        copy->setLcid(s->lcid());
        copy->setLcname(s->lcname());
        return copy;
    }
    if (auto s = dynamic_cast<const clients::MyRecommendViewController*>(&screen)) {
        auto copy = std::make_shared<clients::MyRecommendViewController>();
        copy->setLhid(s->lhid());
        copy->setCityName(s->cityName());
        return copy;
    }
    if (dynamic_cast<const clients::ClientMainVC*>(&screen)) return std::make_shared<clients::ClientMainVC>();
    if (dynamic_cast<const earnings::ShopMainVC*>(&screen)) return earnings::ShopMainVC::init();
    if (dynamic_cast<const property::SalesEstateViewController*>(&screen)) return property::SalesEstateViewController::create();
    if (dynamic_cast<const earnings::MyAccountsViewController*>(&screen)) return earnings::MyAccountsViewController::init();
    if (dynamic_cast<const earnings::WealthMainVC*>(&screen)) return earnings::WealthMainVC::init();
    if (dynamic_cast<const earnings::BalanceOutViewController*>(&screen)) return earnings::BalanceOutViewController::init();
    if (dynamic_cast<const earnings::AccountsBalanceViewController*>(&screen)) {
        // The wallet page opens it with the two figures it shows, the server's as they now stand.
        const QJsonObject wallet = qorvtest::readBack(server, "wealth/getwallet").value("data").toObject();
        auto copy = earnings::AccountsBalanceViewController::init();
        copy->setLBalance(shortest(wallet.value("balance").toDouble()));
        copy->setLCumulativeRevenue(shortest(wallet.value("gross").toDouble()));
        return copy;
    }
    return nullptr;
}

// The texts drawn in the screen's view, keyed by where they stand in the window.
QMap<QString, QString> textsByPlace(platform::ViewController& screen)
{
    QMap<QString, QStringList> at;
    QWidget* root = screen.viewIfLoaded();
    if (!root) return {};
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root) || w->visibleRegion().isEmpty()) continue;
        QString text;
        if (auto* l = qobject_cast<platform::Label*>(w)) text = l->text();
        else if (auto* b = qobject_cast<platform::Button*>(w)) text = b->currentTitle();
        else if (auto* f = qobject_cast<platform::TextField*>(w)) text = f->text();
        else continue;
        const QPoint p = w->mapTo(w->window(), QPoint(0, 0));
        at[QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y())] << text;
    }
    QMap<QString, QString> out;
    for (auto it = at.begin(); it != at.end(); ++it) {
        QStringList texts = it.value();
        texts.sort();
        out[it.key()] = texts.join(QStringLiteral(" | "));
    }
    return out;
}

// Each place where the screen and its copy differ: the screen, the place and both texts.
QStringList differences(const QString& screenName, const QMap<QString, QString>& shown,
                        const QMap<QString, QString>& fresh)
{
    QStringList out;
    QStringList places = shown.keys() + fresh.keys();
    places.removeDuplicates();
    for (const QString& place : places) {
        const QString a = shown.value(place, QStringLiteral("(nothing)"));
        const QString b = fresh.value(place, QStringLiteral("(nothing)"));
        if (a != b)
            out << QStringLiteral("%1 at %2: shows \"%3\", a fresh copy shows \"%4\"").arg(screenName, place, a, b);
    }
    return out;
}

namespace {

std::vector<platform::TableView*> listsOf(platform::ViewController& screen)
{
    std::vector<platform::TableView*> out;
    QWidget* root = screen.viewIfLoaded();
    if (!root) return out;
    for (auto* table : root->findChildren<platform::TableView*>())
        if (table->isVisibleTo(root)) out.push_back(table);
    return out;
}

const ui::PagedListBinderBase* pagedListOf(platform::TableView& table)
{
    return dynamic_cast<const ui::PagedListBinderBase*>(table.dataSource());
}

}  // namespace

Place placeOf(platform::ViewController& screen)
{
    Place place;
    for (platform::TableView* table : listsOf(screen)) {
        ListPlace list;
        list.offset = table->contentOffset();
        list.maxOffset = table->maximumContentOffset();
        if (const auto* paged = pagedListOf(*table)) {
            list.pages = paged->paging().page();
            list.records = recordsUnderPixels(*table, *paged);
        }
        for (int s = 0; s < table->numberOfSections(); ++s) list.rows += table->numberOfRowsInSection(s);
        place.lists.push_back(list);
    }
    std::vector<platform::SegmentedControl*> tabs;
    if (QWidget* bar = screen.navigationItem().titleView) {
        if (auto* own = qobject_cast<platform::SegmentedControl*>(bar)) tabs.push_back(own);
        for (auto* inner : bar->findChildren<platform::SegmentedControl*>()) tabs.push_back(inner);
    }
    if (QWidget* root = screen.viewIfLoaded())
        for (auto* inner : root->findChildren<platform::SegmentedControl*>())
            if (inner->isVisibleTo(root)) tabs.push_back(inner);
    for (auto* tab : tabs) place.tabs.push_back(tab->selectedSegmentIndex());
    return place;
}

QStringList placeDifferences(const QString& screenName, const QString& when, const Place& before, const Place& now)
{
    QStringList out;
    const QString at = QStringLiteral("%1, %2").arg(screenName, when);
    if (before.tabs != now.tabs) {
        auto text = [](const std::vector<int>& tabs) {
            QStringList t;
            for (int i : tabs) t << QString::number(i);
            return t.join(QStringLiteral(", "));
        };
        out << QStringLiteral("%1: tab(s) [%2] chosen before the act, [%3] now").arg(at, text(before.tabs), text(now.tabs));
    }
    if (before.lists.size() != now.lists.size()) {
        out << QStringLiteral("%1: %2 lists before the act, %3 now").arg(at).arg(before.lists.size()).arg(now.lists.size());
        return out;
    }
    for (size_t i = 0; i < before.lists.size(); ++i) {
        const ListPlace& b = before.lists[i];
        const ListPlace& n = now.lists[i];
        if (b.pages != n.pages)
            out << QStringLiteral("%1: list %2 had %3 pages loaded (%4 rows) before the act, %5 pages (%6 rows) now")
                       .arg(at)
                       .arg(i)
                       .arg(b.pages)
                       .arg(b.rows)
                       .arg(n.pages)
                       .arg(n.rows);
        if (b.records && n.records) {
            // A paged list: the records under its pixels.
            const QString moved = placeMoved(QStringLiteral("%1: list %2").arg(at).arg(i), *b.records, *n.records);
            if (!moved.isEmpty()) out << moved;
            continue;
        }
        // A list that got shorter than where it was scrolled to stops at its new end.
        const bool atNewEnd = n.offset.y() < b.offset.y() && qAbs(n.offset.y() - n.maxOffset.y()) < 1;
        if (qAbs(b.offset.y() - n.offset.y()) >= 1 && !atNewEnd)
            out << QStringLiteral("%1: list %2 was scrolled to y=%3 before the act, y=%4 now")
                       .arg(at)
                       .arg(i)
                       .arg(b.offset.y())
                       .arg(n.offset.y());
    }
    return out;
}

void Places::record()
{
    m_places.clear();
    auto nav = std::dynamic_pointer_cast<platform::NavigationController>(
        platform::Application::instance()->rootViewController());
    if (!nav) return;
    for (const auto& screen : nav->viewControllers()) m_places.emplace_back(screen, placeOf(*screen));
}

const Place* Places::of(const platform::ViewController& screen) const
{
    for (const auto& [weak, place] : m_places)
        if (weak.lock().get() == &screen) return &place;
    return nullptr;
}

QStringList Places::moved(const QString& stop, const QString& when) const
{
    QStringList out;
    auto nav = std::dynamic_pointer_cast<platform::NavigationController>(
        platform::Application::instance()->rootViewController());
    if (!nav) return out;
    for (const auto& screen : nav->viewControllers())
        if (const Place* before = of(*screen))
            out << placeDifferences(screenName(stop, *screen), when, *before, placeOf(*screen));
    return out;
}

QString screenName(const QString& stop, platform::ViewController& screen)
{
    return QStringLiteral("%1: %2 (%3)").arg(stop, screen.title(), QString::fromLatin1(screen.metaObject()->className()));
}

namespace {

// Brings a fresh copy to where the screen it copies is: the same tabs chosen (by a click on each),
// as many pages loaded in each list and each list scrolled alike, so that the same rows are compared.
void bringToPlace(platform::ViewController& fresh, const Place& place, const devserver::DevServer& server)
{
    const Place now = placeOf(fresh);
    if (now.tabs != place.tabs && now.tabs.size() == place.tabs.size()) {
        std::vector<platform::SegmentedControl*> tabs;
        if (QWidget* bar = fresh.navigationItem().titleView) {
            if (auto* own = qobject_cast<platform::SegmentedControl*>(bar)) tabs.push_back(own);
            for (auto* inner : bar->findChildren<platform::SegmentedControl*>()) tabs.push_back(inner);
        }
        if (QWidget* root = fresh.viewIfLoaded())
            for (auto* inner : root->findChildren<platform::SegmentedControl*>())
                if (inner->isVisibleTo(root)) tabs.push_back(inner);
        for (size_t i = 0; i < tabs.size() && i < place.tabs.size(); ++i) {
            if (tabs[i]->selectedSegmentIndex() == place.tabs[i]) continue;
            QTest::mouseClick(tabs[i], Qt::LeftButton, {}, tabs[i]->rectForSegment(place.tabs[i]).center().toPoint());
            settle(server);
        }
    }
    const auto lists = listsOf(fresh);
    for (size_t i = 0; i < lists.size() && i < place.lists.size(); ++i) {
        platform::TableView* table = lists[i];
        const ListPlace& want = place.lists[i];
        if (auto* paged = const_cast<ui::PagedListBinderBase*>(pagedListOf(*table))) {
            for (int tries = 0; tries < 20 && paged->paging().page() < want.pages && paged->paging().hasMore(); ++tries) {
                paged->loadMore();
                settle(server);
            }
        }
        table->setContentOffset(QPointF(want.offset.x(), std::min(want.offset.y(), table->maximumContentOffset().y())));
    }
    settle(server);
}

}  // namespace

// Compares every screen of the window's stack with its fresh copy, leaving the stack as it was.
QStringList staleScreens(const QString& stop, devserver::DevServer& server, const Places* before)
{
    QStringList out;
    auto nav = std::dynamic_pointer_cast<platform::NavigationController>(
        platform::Application::instance()->rootViewController());
    if (!nav) return out;
    platform::AlertView::dismissAll();
    const auto stack = nav->viewControllers();
    for (size_t i = 0; i < stack.size(); ++i) {
        const auto& screen = stack[i];
        const QString name = screenName(stop, *screen);
        auto fresh = freshCopy(*screen, server);
        const Place* was = before ? before->of(*screen) : nullptr;
        if (!fresh && (!was || (was->lists.empty() && was->tabs.empty()))) continue;
        std::vector<std::shared_ptr<platform::ViewController>> upTo(stack.begin(), stack.begin() + qsizetype(i) + 1);
        nav->setViewControllers(upTo, false);
        settle(server);
        const auto shown = textsByPlace(*screen);
        // Back on it, the broker is where they were.
        const Place back = placeOf(*screen);
        if (was) out << placeDifferences(name, QStringLiteral("back on it"), *was, back);
        if (fresh) {
            upTo.back() = fresh;
            nav->setViewControllers(upTo, false);
            settle(server);
            bringToPlace(*fresh, back, server);
            const auto copy = textsByPlace(*fresh);
            out << differences(name, shown, copy);
        }
        nav->setViewControllers(stack, false);
        settle(server);
        platform::AlertView::dismissAll();
    }
    return out;
}

}  // namespace tourcheck

namespace {

using namespace tourcheck;

// The requests that change the server's data which no stop of the tour makes as an act, and why.
const std::map<std::string, const char*>& actsNotInTheTour()
{
    static const std::map<std::string, const char*> kWhy = {
        {"user/changepassword", "ends the broker's sessions; the session's checks make it"},
        {"wealth/shareactivity", "a share's report, sent from an activity's web page and never shown; "
                                 "tests/earnings checks that the lists of shares ask again after it"},
        {"user/updatefile", "sent only with a picture picked, before the profile's save; the devserver "
                            "keeps a picture sent again once"},
    };
    return kWhy;
}

TEST(TourScreens, AfterEachChangeEveryScreenOnTheStackShowsWhatAFreshCopyShows)
{
    QStringList stale;
    Places places;
    int compared = 0;
    int seen = 0;
    std::set<std::string> acted;
    screens::TourRun run;
    run.waitForWebFrames = false;
    run.waitForPictures = false;
    ASSERT_TRUE(screens::takeTourStops(run));
    run.serverStarted = [&](devserver::DevServer& server) { seen = changingRequests(server); };
    // Each act of the acts' stops: the broker's place on each open screen before it, then after
    // it every screen as a fresh copy shows it, and the place kept.
    run.act = [&](const screens::Stop& stop, const screens::Act& act) {
        devserver::DevServer& server = *screens::tourServer();
        settle(server);
        places.record();
        const int sent = server.requestCount(act.path);
        act.press();
        settle(server);
        const QString at = stop.name + QStringLiteral(" / ") + act.name;
        if (server.requestCount(act.path) == sent) {
            stale << at + QStringLiteral(": the act sent no ") + QString::fromStdString(act.path);
            return;
        }
        acted.insert(act.path);
        ++compared;
        QStringList found = places.moved(at, QStringLiteral("after the act"));
        found << staleScreens(at, server, &places);
        seen = changingRequests(server);
        places.record();
        stale << found;
    };
    run.atScreen = [&](const screens::Stop& stop, const QString& screen, QWidget*) {
        devserver::DevServer& server = *screens::tourServer();
        const int now = changingRequests(server);
        if (now == seen) {
            // The broker's place on each open screen, as it was before the next act.
            places.record();
            return true;
        }
        seen = now;
        settle(server);
        ++compared;
        const QString at = stop.name + QStringLiteral(" / ") + screen;
        QStringList found = places.moved(at, QStringLiteral("after the act"));
        found << staleScreens(at, server, &places);
        seen = changingRequests(server);
        places.record();
        stale << found;
        return found.isEmpty();
    };
    const screens::TourResult result = screens::runTour(run);
    ASSERT_TRUE(result.serverStarted);
    // The whole tour makes every act the app has, or says why not: the check ran over them all.
    if (run.whole()) {
        EXPECT_GT(compared, 0);
        for (const std::string& path : devserver::DevServer::changingPaths())
            if (!acted.count(path) && !actsNotInTheTour().count(path))
                stale << QStringLiteral("%1: no stop of the tour makes this act").arg(QString::fromStdString(path));
    }
    EXPECT_TRUE(stale.isEmpty()) << stale.size() << " differences:\n" << stale.join('\n').toStdString();
}

}  // namespace
