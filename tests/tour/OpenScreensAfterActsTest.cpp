// After each request of the tour that changes the server's data, every screen on the navigation
// stack shows what a fresh copy of itself, opened against the same server, shows: the texts the
// person sees (labels, buttons, fields, rows) compared place by place. The model is the fresh copy,
// made here from what the screen was opened with, never from what it shows.
//
// Each screen is brought to the top to be read, as the broker going back to it would see it: a
// screen that asks again whenever it comes into view (the client book, the wallet) is read after
// that answer.
#include "TourRunner.h"

#include "clients/book/ClientMainVC.h"
#include "clients/detail/ClientDetailViewController.h"
#include "clients/lists/MyRecommendViewController.h"
#include "devserver/DevServer.h"
#include "earnings/AccountsBalanceViewController.h"
#include "earnings/BalanceOutViewController.h"
#include "earnings/WealthMainVC.h"
#include "harness/Servers.h"
#include "harness/Services.h"
#include "harness/Ui.h"
#include "platform/core/Application.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/AlertView.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/TextField.h"
#include "property/detail/BuldingDetailViewController.h"
#include "property/feed/HomeMainVC.h"
#include "property/pickers/NowPropertyViewController.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QMap>
#include <charconv>
#include <gtest/gtest.h>

namespace {

// The requests that change what the server holds.
const char* const kChangingPaths[] = {
    "customer/recommendcustomer", "customer/addcustomer",  "customer/contactcar",  "wealth/accounttransfer",
    "wealth/adddebitcard",        "wealth/shareactivity",  "user/addcollectedhouse", "user/updateuserinfo",
    "user/updatefile",            "user/changepassword",   "user/resetpassword",   "user/register",
};

int changingRequests(const devserver::DevServer& server)
{
    int n = 0;
    for (const char* path : kChangingPaths) n += server.requestCount(path);
    return n;
}

// Until the work the last step started is done: every exchange the app began has been answered and
// its answer handled, the server handles none, no spinner is up, and a turn that delivers every
// posted event (a screen's request sent on its next turn, a list redrawn after its answer) starts
// nothing new. A request on its way is the app's own reply still running, whether or not the server
// has begun on it yet: on a busy machine the server may not see it for a long while.
void settle(const devserver::DevServer& server)
{
    auto idle = [&] {
        return qorvtest::networkIdle() && server.activeRequests() == 0
               && platform::ProgressHUD::kind() != platform::ProgressHUD::Kind::Spinner;
    };
    do {
        ASSERT_TRUE(qorvtest::waitFor(idle, 30000)) << "the app's requests were not answered in 30 s";
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (!idle());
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

// Compares every screen of the window's stack with its fresh copy, leaving the stack as it was.
QStringList staleScreens(const QString& stop, devserver::DevServer& server)
{
    QStringList out;
    auto nav = std::dynamic_pointer_cast<platform::NavigationController>(
        platform::Application::instance()->rootViewController());
    if (!nav) return out;
    platform::AlertView::dismissAll();
    const auto stack = nav->viewControllers();
    for (size_t i = 0; i < stack.size(); ++i) {
        const auto& screen = stack[i];
        auto fresh = freshCopy(*screen, server);
        if (!fresh) continue;
        std::vector<std::shared_ptr<platform::ViewController>> upTo(stack.begin(), stack.begin() + qsizetype(i) + 1);
        nav->setViewControllers(upTo, false);
        settle(server);
        const auto shown = textsByPlace(*screen);
        upTo.back() = fresh;
        nav->setViewControllers(upTo, false);
        settle(server);
        const auto copy = textsByPlace(*fresh);
        nav->setViewControllers(stack, false);
        settle(server);
        platform::AlertView::dismissAll();
        const QString name = QStringLiteral("%1: %2 (%3)").arg(stop, screen->title(),
                                                                QString::fromLatin1(screen->metaObject()->className()));
        out << differences(name, shown, copy);
    }
    return out;
}

TEST(TourScreens, AfterEachChangeEveryScreenOnTheStackShowsWhatAFreshCopyShows)
{
    QStringList stale;
    int compared = 0;
    int seen = 0;
    screens::TourRun run;
    run.waitForWebFrames = false;
    run.waitForPictures = false;
    if (qEnvironmentVariableIsSet("QORV_TOUR_FILTER")) run.filter = qEnvironmentVariable("QORV_TOUR_FILTER");
    run.serverStarted = [&](devserver::DevServer& server) { seen = changingRequests(server); };
    run.atScreen = [&](const screens::Stop& stop, const QString& screen, QWidget*) {
        devserver::DevServer& server = *screens::tourServer();
        const int now = changingRequests(server);
        if (now == seen) return true;
        seen = now;
        settle(server);
        ++compared;
        const QStringList found = staleScreens(stop.name + QStringLiteral(" / ") + screen, server);
        seen = changingRequests(server);
        stale << found;
        return found.isEmpty();
    };
    const screens::TourResult result = screens::runTour(run);
    ASSERT_TRUE(result.serverStarted);
    // The whole tour holds acts (its recommendations, edit and withdrawals): the check ran.
    if (run.filter.isEmpty()) EXPECT_GT(compared, 0);
    EXPECT_TRUE(stale.isEmpty()) << stale.size() << " differences:\n" << stale.join('\n').toStdString();
}

}  // namespace
