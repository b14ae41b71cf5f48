// The fault table: on every screen the screenshot tour brings up, as the tour leaves it (its
// fields filled, its marks ticked, its rows loaded), each control a finger reaches, and each list's
// pull and end, is tried under each way a request fails (the server gone, the connection dropped
// after the request went, a 500, a body that is not JSON) whenever it sends a request. A question
// or a sheet that stands between a control and its request is answered as part of the try; a
// screen's opening requests fail as the control that opens it is tried. Each failure must leave
// the screen on top with what it held and put up one alert at most; a figure it showed stays or
// reads "--", and a failed pull or next page leaves its rows in sight. A screen whose opening load
// failed is opened again as the server answers and from an answer of zeros and empty lists: no
// figure of the failed one may read as the zeroed one does. The requests are whichever the
// screens send, not a list kept here: every path of the server's catalogue must have been tried,
// but for the few that nothing in the app sends.
#include "TourRunner.h"
#include "devserver/DevServer.h"
#include "harness/Servers.h"
#include "harness/Services.h"
#include "platform/core/Application.h"
#include "platform/kits/ImagePicker.h"
#include "platform/kits/ShareKit.h"
#include "walk/Walker.h"

#include <QLoggingCategory>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

using namespace qorvtest;

TEST(FailureTable, EachRequestOfTheToursScreensFailsWithOneAlertAndLeavesTheScreenAsItWas)
{
    resetProcessServices();
    QLoggingCategory::setFilterRules(QStringLiteral("qorv.*.debug=false"));
    std::unique_ptr<Walker> walker;
    QStringList misses;
    screens::TourRun run;
    run.waitForWebFrames = false;
    run.waitForPictures = false;
    // QORV_TABLE_STOPS=earnings tries the stops whose name holds it only.
    run.filter = qEnvironmentVariable("QORV_TABLE_STOPS");
    run.serverStarted = [&](devserver::DevServer& server) {
        WalkOptions options;
        options.fuzzRate = 0;
        options.keepGoing = true;
        // QORV_WALK_LOG=FILE notes every try of the table there.
        options.logPath = qEnvironmentVariable("QORV_WALK_LOG");
        WalkHooks hooks;
        // What a form asks for by its placeholder: the demo broker's number and password, the
        // code the server sent last (six digits before any), a name, a card number.
        hooks.answersFor = [&server](const QString& placeholder, const QString&) -> QStringList {
            auto asks = [&](const char* what) { return placeholder.contains(QString::fromUtf8(what)); };
            if (asks("验证码")) {
                const std::string code = server.lastSmsCode(kDemoPhone);
                return {code.empty() ? QStringLiteral("123456") : QString::fromStdString(code)};
            }
            if (asks("手机") || asks("电话")) return {QString::fromLatin1(kDemoPhone)};
            if (asks("密码")) return {QString::fromLatin1(kDemoPassword)};
            if (asks("姓名") || asks("客户")) return {QStringLiteral("王晓明")};
            if (asks("卡号")) return {QStringLiteral("6222020200112233445")};
            return {};
        };
        walker = std::make_unique<Walker>(options, server, hooks);
    };
    // A try that could not get back to its screen (signing out from the settings) spoils the
    // rest of its stop: the stop runs again and the table goes on where it was, past what it
    // tried already.
    struct StopRun {
        QString name;
        int shot = 0;         // shots of this run so far
        int spoiledAt = -1;   // the shot whose try spoiled this run
        int resumeAt = 0;     // shots before it were tried in an earlier run
        int runs = 1;
    } now;
    run.runAgain = [&](const screens::Stop&) {
        // Once more when a try is left to finish there or shots came after it, and not for ever.
        if (now.spoiledAt < 0 || now.runs >= 6) return false;
        const bool unfinished = walker && walker->hasUnfinishedTries();
        if (!unfinished && now.spoiledAt + 1 >= now.shot) return false;
        now.resumeAt = unfinished ? now.spoiledAt : now.spoiledAt + 1;
        now.spoiledAt = -1;
        now.shot = 0;
        ++now.runs;
        return true;
    };
    run.atScreen = [&](const screens::Stop& stop, const QString& screen, QWidget*) {
        if (!walker) return true;
        if (stop.name != now.name) now = StopRun{stop.name};
        const int shot = now.shot++;
        if (now.spoiledAt >= 0 || shot < now.resumeAt) return true;
        // The kits' stand-ins answer as a broker going on would: a share goes through, the
        // camera and the album hand back a photo.
        platform::ShareKit::setResponder([](platform::ShareTarget, const platform::ShareContent&) {
            return platform::ShareKit::Outcome{platform::ShareState::Success, {}};
        });
        QImage photo(800, 600, QImage::Format_RGB32);
        photo.fill(QColor(90, 140, 200));
        platform::ImagePicker::setTestImage(photo);
        platform::ImagePicker::setCameraAvailableForTesting(true);
        const qsizetype before = walker->faults().size();
        if (!walker->failEachRequestHere()) now.spoiledAt = shot;
        for (qsizetype i = before; i < walker->faults().size(); ++i)
            misses << QStringLiteral("at %1: %2").arg(screen, walker->faults().at(i).section(QStringLiteral(": "), 1));
        return true;
    };
    const screens::TourResult result = screens::runTour(run);
    ASSERT_TRUE(result.serverStarted);
    ASSERT_TRUE(walker);

    // The paths of the server's catalogue that nothing in the app sends, and why.
    const QHash<QString, QString> neverSent = {
        {QStringLiteral("identify/email"), QStringLiteral("nothing in the app sends it: no screen binds an e-mail address")},
    };
    QSet<QString> paths;
    for (const QString& tried : walker->requestsFailed()) paths.insert(tried.section(' ', 1));
    QStringList unsent, untried;
    for (const std::string& p : devserver::DevServer::apiPaths()) {
        const QString path = QString::fromStdString(p);
        if (paths.contains(path)) continue;
        unsent << (neverSent.contains(path) ? QStringLiteral("%1 (%2)").arg(path, neverSent.value(path)) : path);
        if (!neverSent.contains(path)) untried << path;
    }
    std::printf("%d screen and path pairs failed; no screen sent: %s\n", int(walker->requestsFailed().size()),
                qPrintable(unsent.join(QStringLiteral(", "))));
    walker.reset();
    platform::ShareKit::reset();
    platform::ImagePicker::reset();
    resetProcessServices();
    QLoggingCategory::setFilterRules(QString());
    EXPECT_TRUE(misses.isEmpty()) << misses.size() << " misses:\n" << misses.join('\n').toStdString();
    // The whole tour tries every request the app sends.
    if (run.filter.isEmpty()) {
        EXPECT_TRUE(untried.isEmpty()) << "never tried: " << untried.join(QStringLiteral(", ")).toStdString();
    }
}

}  // namespace
