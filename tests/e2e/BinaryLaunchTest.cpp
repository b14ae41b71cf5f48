// The built app binary itself: started as a broker would start it, offscreen, with its server
// given by environment variables, it runs its start-up and asks the devserver for the update check.
#include "devserver/DevServer.h"
#include "harness/Ui.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(BinaryLaunchTest, StartsOffscreenAndTalksToTheConfiguredServer)
{
    const QString binary = qEnvironmentVariable("QORV_BINARY_DIR") + "/qorvagent";
    if (!QFile::exists(binary)) GTEST_SKIP() << "the app binary is not built: " << binary.toStdString();

    devserver::Options options;
    options.dbPath = ":memory:";
    options.requestKey = "e2e-request-key";
    devserver::DevServer server(options);
    ASSERT_GT(server.start(), 0);
    const QString base = QString::fromStdString(server.baseUrl());

    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", dir.path());
    env.insert("XDG_CONFIG_HOME", dir.path() + "/config");
    env.insert("QORV_APIBASEURL", base + "/app/v1/");
    env.insert("QORV_APIHOST", base);
    env.insert("QORV_WEBHOST", base);
    env.insert("QORV_IMAGEHOST", base);
    env.insert("QORV_REQUESTKEY", "e2e-request-key");
    // No session bus: secrets stay in memory for this run.
    env.remove("DBUS_SESSION_BUS_ADDRESS");

    QProcess app;
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(binary, {"--data-dir", dir.path() + "/data", "--cache-dir", dir.path() + "/cache", "--config",
                       dir.path() + "/none.json"});
    ASSERT_TRUE(app.waitForStarted(10000));

    const bool asked = qorvtest::waitFor([&] { return server.requestCount("common/updateapp") >= 1; }, 60000);
    const QByteArray output = app.readAll();
    EXPECT_TRUE(asked) << output.toStdString();
    EXPECT_EQ(app.state(), QProcess::Running) << "the app quit on its own: " << output.toStdString();
    // The start-up wrote its settings file into the data folder it was given.
    EXPECT_TRUE(qorvtest::waitFor([&] { return QFile::exists(dir.path() + "/data/settings.json"); }));

    app.terminate();
    if (!app.waitForFinished(10000)) {
        app.kill();
        app.waitForFinished(5000);
    }
    server.stop();
}

}  // namespace
