// Each act of the tour that changes the server's data, made as a broker whose answer was lost
// makes it: the first try's answer dropped (the server did the work), the 网络错误 put away, and
// the same act again. The model is the server after the first try: the second adds no row to
// any table the acts add to, no alert says the act failed, and every screen on the stack shows
// what a fresh copy of itself shows.
#include "FreshCopies.h"
#include "TourRunner.h"

#include "devserver/DevServer.h"
#include "harness/Ui.h"
#include "platform/views/AlertView.h"
#include "platform/views/ProgressHUD.h"

#include <QMap>
#include <gtest/gtest.h>
#include <map>

namespace {

std::map<std::string, int> requestCounts(const devserver::DevServer& server)
{
    std::map<std::string, int> out;
    for (const std::string& path : devserver::DevServer::changingPaths()) out[path] = server.requestCount(path);
    return out;
}

QStringList sentSince(const devserver::DevServer& server, const std::map<std::string, int>& before)
{
    QStringList out;
    for (const auto& [path, count] : before)
        if (server.requestCount(path) != count) out << QString::fromStdString(path);
    return out;
}

void setLost(devserver::DevServer& server, bool lost)
{
    devserver::Fault fault;
    fault.dropAnswer = lost;
    for (const std::string& path : devserver::DevServer::changingPaths()) server.setFault(path, fault);
}

// The alerts up now that say an act failed: their title and message.
QStringList failureAlerts()
{
    QStringList out;
    for (const auto& alert : platform::AlertView::visibleAlerts()) {
        const QString text = alert->title() + QStringLiteral(" / ") + alert->message();
        if (text.contains(QStringLiteral("失败")) || text.contains(QStringLiteral("错误")) ||
            text.contains(QStringLiteral("已推荐过")))
            out << text;
    }
    return out;
}

QStringList rowDifferences(const QString& act, const std::map<std::string, int>& once,
                           const std::map<std::string, int>& again)
{
    QStringList out;
    for (const auto& [table, count] : again) {
        const auto it = once.find(table);
        const int before = it == once.end() ? 0 : it->second;
        if (count != before)
            out << QStringLiteral("%1: the server's %2 held %3 rows after the try whose answer was lost, %4 after "
                                  "the same act again")
                       .arg(act, QString::fromStdString(table))
                       .arg(before)
                       .arg(count);
    }
    return out;
}

TEST(TourLostAnswers, AnActWhoseAnswerWasLostMadeAgainIsMadeOnceAndEveryScreenShowsWhatTheServerHolds)
{
    QStringList problems;
    int acts = 0;
    screens::TourRun run;
    run.waitForWebFrames = false;
    run.waitForPictures = false;
    ASSERT_TRUE(screens::takeTourStops(run));
    run.atScreen = [](const screens::Stop&, const QString&, QWidget*) { return true; };
    run.act = [&](const screens::Stop& stop, const QString& name, const std::function<void()>& act) {
        devserver::DevServer& server = *screens::tourServer();
        const QString at = stop.name + QStringLiteral(" / ") + name;
        const auto sent = requestCounts(server);
        setLost(server, true);
        act();
        setLost(server, false);
        const QStringList paths = sentSince(server, sent);
        if (paths.isEmpty()) {
            problems << at + QStringLiteral(": the act sent no request that changes the server's data");
            return;
        }
        ++acts;
        const auto once = server.actRowCounts();
        platform::AlertView::dismissAll();
        platform::ProgressHUD::reset();
        act();
        tourcheck::settle(server);
        QStringList found = rowDifferences(at, once, server.actRowCounts());
        for (const QString& alert : failureAlerts())
            found << QStringLiteral("%1: made again, says \"%2\"").arg(at, alert);
        found << tourcheck::staleScreens(at, server);
        problems << found;
    };
    const screens::TourResult result = screens::runTour(run);
    ASSERT_TRUE(result.serverStarted);
    // The acts' stops make the recommendations, the edits and the withdrawal: the check ran.
    if (run.whole()) {
        EXPECT_GE(acts, 4);
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.size() << " problems:\n" << problems.join('\n').toStdString();
}

}  // namespace
