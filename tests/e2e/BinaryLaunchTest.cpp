// The built app binary itself: started as a broker would start it, offscreen, with its server
// given by environment variables, it runs its start-up and asks the devserver for the update check;
// one copy runs per data folder, and a configuration it cannot use stops it before it talks to
// any server.
#include "devserver/DevServer.h"
#include "harness/Ui.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString appBinary() { return qEnvironmentVariable("QORV_BINARY_DIR") + "/qorvagent"; }

// A devserver in this process and a home folder of the test's own, which the app is started in.
class BinaryLaunchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFile::exists(appBinary())) GTEST_SKIP() << "the app binary is not built: " << appBinary().toStdString();
        devserver::Options options;
        options.dbPath = ":memory:";
        options.requestKey = "e2e-request-key";
        server = std::make_unique<devserver::DevServer>(options);
        ASSERT_GT(server->start(), 0);
        ASSERT_TRUE(home.isValid());
    }
    void TearDown() override
    {
        for (auto& app : apps) stop(*app);
        if (server) server->stop();
    }

    QString dataDir() const { return home.path() + "/data"; }

    // The app with its server in the environment and no session bus (secrets stay in memory), on
    // a data folder (the test's own by default). With a shell command, the shell runs it and then
    // becomes the app ("$@" is the app and its arguments), which keeps the shell's process id.
    QProcess& start(const QStringList& extraArgs = {}, const QString& data = {}, const QString& shell = {})
    {
        const QString base = QString::fromStdString(server->baseUrl());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("QORV_APIBASEURL", base + "/app/v1/");
        env.insert("QORV_APIHOST", base);
        env.insert("QORV_WEBHOST", base);
        env.insert("QORV_IMAGEHOST", base);
        env.insert("QORV_REQUESTKEY", "e2e-request-key");
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        apps.push_back(std::make_unique<QProcess>());
        QProcess& app = *apps.back();
        app.setProcessEnvironment(env);
        const QStringList args =
            QStringList{"--data-dir", data.isEmpty() ? dataDir() : data, "--cache-dir", home.path() + "/cache"} + extraArgs;
        if (shell.isEmpty()) app.start(appBinary(), args);
        else app.start("/bin/sh", QStringList{"-c", shell + "\nexec \"$@\"", "sh", appBinary()} + args);
        return app;
    }
    static void stop(QProcess& app)
    {
        if (app.state() == QProcess::NotRunning) return;
        app.terminate();
        if (!app.waitForFinished(10000)) {
            app.kill();
            app.waitForFinished(5000);
        }
    }
    int updateChecks() const { return server->requestCount("common/updateapp"); }
    static std::string output(QProcess& app)
    {
        return (app.readAllStandardError() + app.readAllStandardOutput()).toStdString();
    }

    std::unique_ptr<devserver::DevServer> server;
    QTemporaryDir home;
    std::vector<std::unique_ptr<QProcess>> apps;
};

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST_F(BinaryLaunchTest, StartsOffscreenAndTalksToTheConfiguredServer)
{
    QProcess& app = start();
    ASSERT_TRUE(app.waitForStarted(10000));
    const bool asked = qorvtest::waitFor([&] { return updateChecks() >= 1; }, 60000);
    EXPECT_TRUE(asked) << output(app);
    EXPECT_EQ(app.state(), QProcess::Running) << "the app quit on its own: " << output(app);
    // The start-up wrote its settings file into the data folder it was given.
    EXPECT_TRUE(qorvtest::waitFor([&] { return QFile::exists(dataDir() + "/settings.json"); }));
}

// Two copies on one data folder would each save their own copy of the settings over the other's:
// the second one says so and leaves, touching nothing; a copy that was killed leaves a lock that
// does not keep the next start out.
TEST_F(BinaryLaunchTest, ASecondCopyOnTheSameDataFolderExitsAndLeavesTheSettingsAlone)
{
    // A later launch (no guide): once the first copy has saved the update check's answer, it
    // writes nothing more while it waits at the login screen.
    const QString settings = dataDir() + "/settings.json";
    QDir().mkpath(dataDir());
    {
        QFile seeded(settings);
        ASSERT_TRUE(seeded.open(QIODevice::WriteOnly));
        seeded.write("{\"everLaunched\": true, \"firstLaunch\": false, \"lcity\": \"成都市\"}\n");
    }
    QProcess& first = start();
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(qorvtest::waitFor([&] { return fileBytes(settings).contains("download/qorvagent"); }, 60000))
        << output(first);
    const QByteArray before = fileBytes(settings);
    EXPECT_TRUE(before.contains("成都市"));

    QProcess& second = start();
    ASSERT_TRUE(second.waitForStarted(10000));
    const bool left = second.waitForFinished(30000);
    const QByteArray said = second.readAllStandardError();
    ASSERT_TRUE(left) << "the second copy is still running";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(second.exitCode(), 0);
    EXPECT_TRUE(said.contains("already running")) << said.toStdString();
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(dataDir()).toUtf8())) << said.toStdString();
    EXPECT_TRUE(said.contains("The lock file " + QDir::toNativeSeparators(dataDir() + "/qorvagent.lock").toUtf8() +
                              " may be removed only when no copy of qorvagent runs with that folder."))
        << said.toStdString();
    EXPECT_EQ(updateChecks(), 1);
    EXPECT_EQ(fileBytes(settings), before);
    EXPECT_EQ(first.state(), QProcess::Running) << output(first);

    // Killed, the first copy leaves its lock file behind; the next start takes it over.
    first.kill();
    ASSERT_TRUE(first.waitForFinished(10000));
    QProcess& third = start();
    ASSERT_TRUE(third.waitForStarted(10000));
    EXPECT_TRUE(qorvtest::waitFor([&] { return updateChecks() >= 2; }, 60000)) << output(third);
    EXPECT_EQ(third.state(), QProcess::Running) << output(third);
}

// A lock file that no running copy holds and that was written a while ago never keeps the app
// out, whatever it says: empty or damaged (a power cut, a sync tool), this very process's id (a
// sandbox that starts the app at the same small id after a crash), or the id of a copy running
// with another folder (an id reused after a crash). Another machine's lock does keep it out (a
// copy there holds a system lock this machine may not see), and so does a lock written a moment
// ago that nobody holds the system's lock on yet: the file of a copy that is starting.
TEST_F(BinaryLaunchTest, ALockIsTakenOverOnlyWhenNoCopyCanHoldIt)
{
    // Later launches (no guide, whose web page would only slow each start down).
    const QString otherData = home.path() + "/other-data";
    for (const QString& folder : {dataDir(), otherData}) {
        QDir().mkpath(folder);
        QFile seeded(folder + "/settings.json");
        ASSERT_TRUE(seeded.open(QIODevice::WriteOnly));
        seeded.write("{\"everLaunched\": true, \"firstLaunch\": false}\n");
    }
    // A copy running with a folder of its own, and the lock it holds there.
    QProcess& other = start({}, otherData);
    ASSERT_TRUE(other.waitForStarted(10000));
    ASSERT_TRUE(qorvtest::waitFor([&] { return updateChecks() >= 1; }, 60000)) << output(other);
    const QByteArray othersLock = fileBytes(otherData + "/qorvagent.lock");
    ASSERT_FALSE(othersLock.isEmpty());
    // The lines of a lock this machine's qorvagent writes, after its process id.
    const QByteArray thisMachine = othersLock.mid(othersLock.indexOf('\n') + 1);

    // An hour before now: long after any copy took its lock.
    const qint64 anHourAgo = QDateTime::currentSecsSinceEpoch() - 3600;
    struct Row {
        const char* name;
        QByteArray lock;  // the lock file's bytes
        QString shell;    // run before the app, in its process
        bool old;         // written an hour ago, or just now
        QString keptOut;  // what the app says as it leaves; empty: it takes the lock over
    };
    const QString lockPath = dataDir() + "/qorvagent.lock";
    const QString tail = home.path() + "/lock-tail";
    const QList<Row> rows = {
        {"an empty lock", "", {}, true, {}},
        {"a damaged lock", "\x7f\x01qorvagent?\n\n", {}, true, {}},
        {"this process's own id", {},
         "{ echo $$; cat '" + tail + "'; } > '" + lockPath + "'; touch -d @" + QString::number(anHourAgo) + " '" + lockPath + "'",
         true, {}},
        {"a copy running with another folder", othersLock, {}, true, {}},
        // Qt's own check: an id another program runs under is no copy of the app, however new.
        {"the id of another program, just written", QByteArray::number(QCoreApplication::applicationPid()) + '\n' + thisMachine,
         {}, false, {}},
        {"another machine's", "1\nqorvagent\nanother-machine.example\n", {}, true,
         "qorvagent runs with the data folder " + QDir::toNativeSeparators(dataDir()) +
             " on the machine \"another-machine.example\" (process 1); this copy exits and leaves its settings alone. "
             "The lock file " + QDir::toNativeSeparators(lockPath) + " may be removed when qorvagent does not run there."},
        {"a copy taking the lock now", othersLock, {}, false, "already running with the data folder"},
    };
    {
        QFile f(tail);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(thisMachine);
    }
    int checks = updateChecks();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.shell.isEmpty()) {
            QFile f(lockPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(row.lock);
            f.close();
            if (row.old) {
                QFile dated(lockPath);
                ASSERT_TRUE(dated.open(QIODevice::ReadWrite));
                ASSERT_TRUE(dated.setFileTime(QDateTime::fromSecsSinceEpoch(anHourAgo), QFileDevice::FileModificationTime));
            }
        }
        const QByteArray before = fileBytes(lockPath);
        QProcess& app = start({}, {}, row.shell);
        ASSERT_TRUE(app.waitForStarted(10000));
        if (!row.keptOut.isEmpty()) {
            if (!app.waitForFinished(30000)) {
                ADD_FAILURE() << "the app started anyway";
                stop(app);
                checks = updateChecks();
                continue;
            }
            const QByteArray said = app.readAllStandardError();
            EXPECT_EQ(app.exitCode(), 1);
            EXPECT_TRUE(said.contains(row.keptOut.toUtf8())) << said.toStdString();
            EXPECT_EQ(fileBytes(lockPath), before);
            EXPECT_EQ(updateChecks(), checks);
            continue;
        }
        // The app took the lock over (it holds its own id now) and went on to ask its server.
        auto tookOver = [&] { return fileBytes(lockPath).split('\n').value(0).toLongLong() == app.processId(); };
        EXPECT_TRUE(qorvtest::waitFor(
            [&] { return (tookOver() && updateChecks() > checks) || app.state() == QProcess::NotRunning; }, 60000));
        EXPECT_EQ(app.state(), QProcess::Running) << output(app);
        EXPECT_TRUE(tookOver());
        checks = updateChecks();
        stop(app);
    }
    EXPECT_EQ(other.state(), QProcess::Running) << output(other);
}

// A configuration the app cannot use ends the start with a message that names the file and what
// is wrong, before any server hears from the app (the shipped default one included).
TEST_F(BinaryLaunchTest, AConfigurationThatCannotBeUsedEndsTheStartWithAMessage)
{
    const QString usual = home.path() + "/config/qorvagent/config.json";
    QDir().mkpath(QFileInfo(usual).absolutePath());
    struct Case {
        const char* name;
        QStringList args;
        QByteArray usualFile;  // the user's usual config file; none when empty
        QString said;
    };
    const QList<Case> cases = {
        {"a named file that is missing", {"--config", home.path() + "/none.json"}, {}, home.path() + "/none.json: no such file"},
        {"the usual file with a syntax error", {}, "{\n  \"apiBaseUrl\": \"http://10.0.0.5/app/v1/\",\n}\n",
         usual + ": line 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(usual);
        if (!c.usualFile.isEmpty()) {
            QFile f(usual);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.usualFile);
        }
        QProcess& app = start(c.args);
        ASSERT_TRUE(app.waitForFinished(30000)) << "the app started anyway";
        const QByteArray said = app.readAllStandardError();
        EXPECT_EQ(app.exitCode(), 2);
        EXPECT_TRUE(said.contains(c.said.toUtf8())) << said.toStdString();
        EXPECT_EQ(updateChecks(), 0);
        EXPECT_FALSE(QFile::exists(dataDir() + "/settings.json"));
    }
}
