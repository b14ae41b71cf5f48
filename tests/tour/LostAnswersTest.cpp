// Each act of the acts' stops (one for every request that changes the server's data, from each
// kind of screen that sends it), made as a broker whose answer was lost makes it: the first try's
// answer dropped (the server did the work), the 网络错误 put away, and then
//   - the same act again on the same screen,
//   - the same act again after going back and in (a minute later, so a form that offers the time
//     it is would offer another),
//   - or never: the broker goes back to the screen the act was opened from.
// The model is the server after the first try: no second try adds a row to any table the acts add
// to, none is told as a failure or a refusal (a repeat the server refuses as done already is the
// news that the first went through), and every screen on the stack shows what a fresh copy of
// itself shows, the screens the act changes asked again even though no answer said it was made.
// Each way runs the acts' stops once, on a server of its own.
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

enum class Again { OnTheSameScreen, AfterGoingBackAndIn, Never };

QString againText(Again again)
{
    switch (again) {
    case Again::OnTheSameScreen: return QStringLiteral("made again on the same screen");
    case Again::AfterGoingBackAndIn: return QStringLiteral("made again after going back and in");
    case Again::Never: return QStringLiteral("not made again, the broker gone back");
    }
    return {};
}

void setLost(devserver::DevServer& server, bool lost)
{
    devserver::Fault fault;
    fault.dropAnswer = lost;
    for (const std::string& path : devserver::DevServer::changingPaths()) server.setFault(path, fault);
}

// What the screen says now of the act: the alerts up and the progress indicator's mark that say it
// failed or was refused.
QStringList failuresSaid()
{
    QStringList out;
    const auto failure = [](const QString& text) {
        for (const char* word : {"失败", "错误", "已推荐过", "请勿重复", "已存在", "已注册", "已过期"})
            if (text.contains(QString::fromUtf8(word))) return true;
        return false;
    };
    for (const auto& alert : platform::AlertView::visibleAlerts()) {
        const QString text = alert->title() + QStringLiteral(" / ") + alert->message();
        if (failure(text)) out << QStringLiteral("the alert \"%1\"").arg(text);
    }
    if (platform::ProgressHUD::isVisible() && platform::ProgressHUD::kind() == platform::ProgressHUD::Kind::Error)
        out << QStringLiteral("the mark \"%1\"").arg(platform::ProgressHUD::status());
    return out;
}

QStringList rowDifferences(const QString& at, const std::map<std::string, int>& once, const std::map<std::string, int>& now)
{
    QStringList out;
    for (const auto& [table, count] : now) {
        const auto it = once.find(table);
        const int before = it == once.end() ? 0 : it->second;
        if (count != before)
            out << QStringLiteral("%1: the server's %2 held %3 rows after the try whose answer was lost, %4 now")
                       .arg(at, QString::fromStdString(table))
                       .arg(before)
                       .arg(count);
    }
    return out;
}

TEST(TourLostAnswers, AnActWhoseAnswerWasLostIsMadeOnceWhetherMadeAgainOrNotAndEveryScreenShowsWhatTheServerHolds)
{
    QStringList problems;
    std::map<std::string, int> acts;
    for (const Again again : {Again::OnTheSameScreen, Again::AfterGoingBackAndIn, Again::Never}) {
        screens::TourRun run;
        run.waitForWebFrames = false;
        run.waitForPictures = false;
        ASSERT_TRUE(screens::takeTourStops(run));
        // The acts' stops alone: the others make no act.
        if (run.filter.isEmpty()) run.filter = QStringLiteral("acts-");
        run.atScreen = [](const screens::Stop&, const QString&, QWidget*) { return true; };
        run.act = [&](const screens::Stop& stop, const screens::Act& act) {
            devserver::DevServer& server = *screens::tourServer();
            const QString at = QStringLiteral("%1 / %2, %3").arg(stop.name, act.name, againText(again));
            const int sent = server.requestCount(act.path);
            setLost(server, true);
            act.press();
            setLost(server, false);
            if (server.requestCount(act.path) == sent) {
                problems << at + QStringLiteral(": the act sent no ") + QString::fromStdString(act.path);
                return;
            }
            ++acts[act.path];
            const auto once = server.actRowCounts();
            platform::AlertView::dismissAll();
            platform::ProgressHUD::reset();
            switch (again) {
            case Again::OnTheSameScreen: act.press(); break;
            case Again::AfterGoingBackAndIn:
                // A screen no other opens has no way back and in: pressed again there.
                qorvtest::advance(60);
                if (act.back) {
                    act.back();
                    act.in();
                }
                act.press();
                break;
            case Again::Never:
                if (act.back) act.back();
                break;
            }
            tourcheck::settle(server);
            QStringList found = rowDifferences(at, once, server.actRowCounts());
            for (const QString& said : failuresSaid()) found << QStringLiteral("%1: says %2").arg(at, said);
            found << tourcheck::staleScreens(at, server);
            problems << found;
        };
        const screens::TourResult result = screens::runTour(run);
        ASSERT_TRUE(result.serverStarted);
    }
    // Every act the acts' stops make was tried each way.
    if (qEnvironmentVariableIsEmpty("QORV_TOUR_FILTER") && qEnvironmentVariableIsEmpty("QORV_TOUR_PART")) {
        for (const std::string& path : devserver::DevServer::changingPaths())
            if (acts.count(path)) {
                EXPECT_EQ(acts[path] % 3, 0) << path;
            }
        EXPECT_GE(acts.size(), 6u);
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.size() << " problems:\n" << problems.join('\n').toStdString();
}

}  // namespace
