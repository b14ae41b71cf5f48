// The built app binary itself: started as a broker would start it, offscreen, with its server
// given by environment variables, it runs its start-up and asks the devserver for the update check;
// one copy runs per data folder, and a configuration it cannot use stops it before it talks to
// any server.
#include "devserver/DevServer.h"
#include "platform/web/WebEngine.h"
#include "harness/Ui.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QString appBinary() { return qEnvironmentVariable("QORV_BINARY_DIR") + "/qorvagent"; }

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

// The settings of a later launch (no guide, whose web page would only slow each start down).
const QByteArray kLaterLaunch = "{\"everLaunched\": true, \"firstLaunch\": false, \"lcity\": \"成都市\"}\n";
// What the app saves of the update check's answer.
const QByteArray kUpdateAnswer = "download/qorvagent";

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
    // What "now" is for the apps started from here on ("startTime"); empty: the system's clock.
    QString startTime;

    // The app with its server in the environment and no session bus (secrets stay in memory), on
    // a data folder (the test's own by default), offscreen unless `display` names one. With a
    // shell command, the shell runs it and then becomes the app ("$@" is the app and its
    // arguments), which keeps the shell's process id.
    QProcess& start(const QStringList& extraArgs = {}, const QString& data = {}, const QString& shell = {},
                    const QString& display = {})
    {
        const QString base = QString::fromStdString(server->baseUrl());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The app as a broker starts it, with its own Chromium switches, not the test program's.
        env.insert("QTWEBENGINE_CHROMIUM_FLAGS", platform::kChromiumFlags);
        env.insert("QT_QPA_PLATFORM", display.isEmpty() ? "offscreen" : "xcb");
        if (!display.isEmpty()) env.insert("DISPLAY", display);
        // The X11 keyboard library copies a counted string of the server's with strndup, which
        // is no overrun, but the sanitizer's strict string checks read it up to a NUL.
        if (!display.isEmpty() && env.contains("ASAN_OPTIONS"))
            env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":strict_string_checks=0");
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("QORV_APIBASEURL", base + "/app/v1/");
        env.insert("QORV_APIHOST", base);
        env.insert("QORV_WEBHOST", base);
        env.insert("QORV_IMAGEHOST", base);
        env.insert("QORV_REQUESTKEY", "e2e-request-key");
        if (!startTime.isEmpty()) env.insert("QORV_STARTTIME", startTime);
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
    // The app, on a later launch, holding a change that is not on disk: the update check's
    // answer. Every change is saved at the end of the turn that made it, so one is still unsaved
    // only when that save failed: the answer is held back until the start's own writes are saved
    // and the lock is held, then arrives while no file of the app may grow (a disk that filled
    // up), and the limit is lifted once the app has said it could not save. SIGXFSZ, which would
    // end the app at the refused write, is ignored from its start, as the test harness does in its
    // own process. `said` gets what the app wrote on stderr meanwhile.
    void startWithAnUnsavedChange(QProcess*& started, QByteArray& said, const QString& shell = {},
                                  const QString& display = {})
    {
        const QString settings = dataDir() + "/settings.json";
        const std::string updateCheck = "common/updateapp";
        ASSERT_TRUE(writeFile(settings, kLaterLaunch));
        devserver::Fault held;
        held.held = true;
        server->setFault(updateCheck, held);
        const auto answerNormally = qScopeGuard([&] { server->clearFaults(); });
        QProcess& app = *(started = &start({}, {}, QStringLiteral("trap '' XFSZ\n") + shell, display));
        ASSERT_TRUE(app.waitForStarted(10000));
        ASSERT_TRUE(qorvtest::waitFor(
            [&] { return server->heldAnswers(updateCheck) == 1 && fileBytes(settings).contains("lCFBundleIdentifier"); },
            60000))
            << output(app);
        ASSERT_TRUE(QFile::exists(dataDir() + "/qorvagent.lock"));
        const pid_t pid = pid_t(app.processId());
        rlimit full{0, RLIM_INFINITY}, before{};
        ASSERT_EQ(::prlimit(pid, RLIMIT_FSIZE, &full, &before), 0) << std::strerror(errno);
        server->releaseHeld(updateCheck);
        const bool failed = qorvtest::waitFor(
            [&] { return (said += app.readAllStandardError()).contains("The settings file could not be written"); }, 60000);
        ASSERT_EQ(::prlimit(pid, RLIMIT_FSIZE, &before, nullptr), 0) << std::strerror(errno);
        ASSERT_TRUE(failed) << said.toStdString();
        ASSERT_FALSE(fileBytes(settings).contains(kUpdateAnswer)) << "the answer was saved before the app was ended";
    }
    static std::string output(QProcess& app)
    {
        return (app.readAllStandardError() + app.readAllStandardOutput()).toStdString();
    }

    std::unique_ptr<devserver::DevServer> server;
    QTemporaryDir home;
    std::vector<std::unique_ptr<QProcess>> apps;
};

// A process id that was given and is free again: a copy that crashed.
qint64 deadProcessId()
{
    QProcess crashed;
    crashed.start("true", QStringList());
    if (!crashed.waitForStarted()) return 0;
    const qint64 pid = crashed.processId();
    crashed.waitForFinished();
    return pid;
}

// A mount namespace of the test's own, in a user namespace so that any user may mount there, in
// which the folders given are read-only (each mounted over itself), as on a read-only mount. A
// process in it keeps it while this lives; apps started through enter() run in it, and the test
// itself sees the folders as they are.
class ReadOnlyView {
public:
    ~ReadOnlyView()
    {
        m_holder.kill();
        m_holder.waitForFinished(5000);
    }
    // False when this machine gives a test no namespace.
    bool open(const QStringList& folders)
    {
        const QString unshare = QStandardPaths::findExecutable("unshare");
        if (unshare.isEmpty() || QStandardPaths::findExecutable("nsenter").isEmpty()) return false;
        m_holder.start(unshare, QStringList{"-rm", "/bin/sh", "-c",
                                            "for f; do mount --bind \"$f\" \"$f\" && mount -o remount,bind,ro \"$f\" || "
                                            "exit 1; done; echo ready; exec sleep 86400",
                                            "sh"} + folders);
        return m_holder.waitForReadyRead(30000) && m_holder.readAllStandardOutput().contains("ready");
    }
    // For start(): the app runs in the namespace.
    QString enter() const
    {
        return QStringLiteral("exec nsenter --target %1 --user --mount \"$@\"").arg(m_holder.processId());
    }
    bool setWritable(const QString& folder)
    {
        return QProcess::execute("nsenter", {"--target", QString::number(m_holder.processId()), "--user", "--mount",
                                             "mount", "-o", "remount,bind,rw", folder}) == 0;
    }

private:
    QProcess m_holder;
};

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
// sandbox that starts the app at the same small id after a crash), the id of a copy running with
// another folder (an id reused after a crash), this machine's from before a reboot, or one
// written during this boot under another machine's name (a container whose name changes with
// every start). Another machine's lock does keep it out (a copy there holds a system lock this
// machine may not see), and so do a lock written a moment ago that nobody holds the system's lock
// on yet (the file of a copy that is starting) and this boot's lock whose system lock a copy in
// another container holds.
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

    // "Now", as each app started below is told it is as it starts: its lock's age is the lock
    // file's time against this, however long the start takes on a busy machine. An hour before
    // it: long after any copy took its lock.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    startTime = QDateTime::fromSecsSinceEpoch(now, Qt::UTC).toString(Qt::ISODate);
    const qint64 anHourAgo = now - 3600;
    struct Row {
        const char* name;
        QByteArray lock;  // the lock file's bytes
        QString shell;    // run before the app, in its process
        bool old;         // written an hour ago, or now
        QString keptOut;  // what the app says as it leaves; empty: it takes the lock over
        bool held = false;  // a copy (this test) holds the system's lock on the file
    };
    // A lock as Qt writes one: the process, the program, the machine's name, id and boot.
    const auto lockOf = [](qint64 pid, const QByteArray& host, const QByteArray& machineId, const QByteArray& boot) {
        return QByteArray::number(pid) + "\nqorvagent\n" + host + '\n' + machineId + '\n' + boot + '\n';
    };
    const QByteArray thisBoot = QSysInfo::bootUniqueId();
    ASSERT_FALSE(thisBoot.isEmpty());
    const QByteArray anotherBoot = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
    const QByteArray anotherId = "0123456789abcdef0123456789abcdef";
    const QByteArray container = lockOf(deadProcessId(), "other-container.example", anotherId, thisBoot);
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
        // Qt's own rule: a reboot ended every copy of this machine, whatever process has the id now.
        {"this machine's, before a reboot", lockOf(QCoreApplication::applicationPid(), QSysInfo::machineHostName().toUtf8(),
                                                   QSysInfo::machineUniqueId(), anotherBoot),
         {}, false, {}},
        {"this boot's, under another machine's name", container, {}, true, {}},
        {"this boot's, under another machine's name, held by its copy", container, {}, true,
         "already running with the data folder", true},
        {"another machine's, of another boot", lockOf(1, "another-machine.example", anotherId, anotherBoot), {}, true,
         "on the machine \"another-machine.example\""},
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
            QFile dated(lockPath);
            ASSERT_TRUE(dated.open(QIODevice::ReadWrite));
            ASSERT_TRUE(dated.setFileTime(QDateTime::fromSecsSinceEpoch(row.old ? anHourAgo : now),
                                          QFileDevice::FileModificationTime));
        }
        const QByteArray before = fileBytes(lockPath);
        // The system's lock a copy keeps on its lock file, as Qt's holder takes it.
        const int holding = row.held ? ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CLOEXEC) : -1;
        const auto letGo = qScopeGuard([&] {
            if (holding >= 0) ::close(holding);
        });
        if (row.held) {
            ASSERT_GE(holding, 0);
            ASSERT_EQ(::flock(holding, LOCK_EX | LOCK_NB), 0);
        }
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

// A desktop ends a program with a signal: SIGTERM when the session ends (or a service manager
// stops it), SIGHUP when its terminal closes, SIGINT for Ctrl+C. Each ends the app as quitting
// from its window does: what it holds and has not saved yet is saved, its lock is let go and it
// leaves with status 0. A signal ignored when the app was started (`nohup`) stays ignored.
TEST_F(BinaryLaunchTest, TheSignalsADesktopEndsAProgramWithQuitTheAppAsItsWindowDoes)
{
    const struct Row {
        const char* name;
        int signal;
        const char* shell;  // run before the app, in its process
    } rows[] = {
        {"SIGTERM", SIGTERM, ""},
        {"SIGHUP", SIGHUP, ""},
        {"SIGINT", SIGINT, ""},
        {"SIGHUP under nohup", SIGHUP, "trap '' HUP"},
    };
    const QString settings = dataDir() + "/settings.json";
    const QString lock = dataDir() + "/qorvagent.lock";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QProcess* started = nullptr;
        QByteArray said;
        ASSERT_NO_FATAL_FAILURE(startWithAnUnsavedChange(started, said, row.shell));
        QProcess& app = *started;
        const pid_t pid = pid_t(app.processId());
        if (*row.shell) {
            // Ignored, the signal never reaches the app: the system drops it as it is sent.
            QFile status(QStringLiteral("/proc/%1/status").arg(pid));
            ASSERT_TRUE(status.open(QIODevice::ReadOnly));
            const QByteArray text = status.readAll();
            const qsizetype at = text.indexOf("SigIgn:");
            ASSERT_GE(at, 0);
            const QByteArray ignored = text.mid(at + 7, text.indexOf('\n', at) - at - 7).trimmed();
            EXPECT_TRUE(ignored.toULongLong(nullptr, 16) & (1ULL << (row.signal - 1))) << ignored.toStdString();
            ASSERT_EQ(::kill(pid, row.signal), 0);
            ASSERT_EQ(::kill(pid, SIGTERM), 0);
        } else {
            ASSERT_EQ(::kill(pid, row.signal), 0);
        }
        ASSERT_TRUE(app.waitForFinished(30000)) << "the app did not end";
        said += app.readAllStandardError();
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.exitCode(), 0) << said.toStdString();
        EXPECT_FALSE(QFile::exists(lock));
        const QByteArray saved = fileBytes(settings);
        EXPECT_TRUE(saved.contains(kUpdateAnswer) && saved.contains("成都市")) << saved.toStdString();
    }
}

// The display going away (a desktop's session ends with its X server, which Qt answers with
// "The X11 connection broke" and exit()) lets the data folder go too: what is unsaved is saved and
// no lock stays behind. Here a display server of the test's own is ended under the app.
TEST_F(BinaryLaunchTest, TheDisplayGoingAwayLetsTheDataFolderGo)
{
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) GTEST_SKIP() << "no Xvfb here (Debian package xvfb)";
    QProcess display;
    // It names the first free display on its output once it takes connections.
    display.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x1136x24"});
    ASSERT_TRUE(display.waitForStarted(10000));
    QByteArray number;
    ASSERT_TRUE(qorvtest::waitFor([&] { return (number += display.readAllStandardOutput()).endsWith('\n'); }, 30000));
    const auto endDisplay = qScopeGuard([&] {
        display.kill();
        display.waitForFinished(5000);
    });
    QProcess* started = nullptr;
    QByteArray said;
    ASSERT_NO_FATAL_FAILURE(startWithAnUnsavedChange(started, said, {}, ":" + QString::fromLatin1(number.trimmed())));
    QProcess& app = *started;

    display.kill();
    ASSERT_TRUE(app.waitForFinished(30000)) << "the app did not end";
    said += app.readAllStandardError();
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_TRUE(said.contains("The X11 connection broke")) << said.toStdString();
    EXPECT_FALSE(QFile::exists(dataDir() + "/qorvagent.lock"));
    const QByteArray saved = fileBytes(dataDir() + "/settings.json");
    EXPECT_TRUE(saved.contains(kUpdateAnswer) && saved.contains("成都市")) << saved.toStdString();
}

// A copy in another container of this system (its own machine name and id, this system's kernel)
// keeps the folder while it runs: its lock, written during this boot, is this system's, and its
// system locks are seen here. Killed, it leaves a lock that the next start here takes over.
TEST_F(BinaryLaunchTest, ACopyInAnotherContainerOfThisSystemKeepsTheFolderOnlyWhileItRuns)
{
    const QString unshare = QStandardPaths::findExecutable("unshare");
    if (unshare.isEmpty() || QProcess::execute(unshare, {"-rmu", "true"}) != 0)
        GTEST_SKIP() << "this machine gives a test no namespaces (unshare -rmu)";
    const QString settings = dataDir() + "/settings.json";
    ASSERT_TRUE(writeFile(settings, kLaterLaunch));
    const QByteArray otherId = "0123456789abcdef0123456789abcdef";
    const QString idFile = home.path() + "/other-machine-id";
    ASSERT_TRUE(writeFile(idFile, otherId + '\n'));
    // The container: a machine name and a machine id of its own, in the files Qt reads them from.
    const QString container =
        "exec unshare -rmu /bin/sh -c 'hostname other-container.example && "
        "for f in /var/lib/dbus/machine-id /etc/machine-id; do [ ! -e \"$f\" ] || mount --bind \"$0\" \"$f\" || exit 1; "
        "done && exec \"$@\"' '" + idFile + "' \"$@\"";
    QProcess& contained = start({}, {}, container);
    ASSERT_TRUE(contained.waitForStarted(10000));
    const QString lockPath = dataDir() + "/qorvagent.lock";
    ASSERT_TRUE(qorvtest::waitFor([&] { return updateChecks() >= 1 && fileBytes(lockPath).endsWith('\n'); }, 60000))
        << output(contained);
    const QList<QByteArray> lock = fileBytes(lockPath).split('\n');
    ASSERT_GE(lock.size(), 5);
    ASSERT_EQ(lock[2].toStdString(), "other-container.example");
    ASSERT_EQ(lock[3].toStdString(), otherId.toStdString());
    ASSERT_EQ(lock[4].toStdString(), QSysInfo::bootUniqueId().toStdString());

    QProcess& second = start();
    ASSERT_TRUE(second.waitForFinished(30000)) << "the second copy started";
    const QByteArray said = second.readAllStandardError();
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(said.contains("already running with the data folder")) << said.toStdString();
    EXPECT_EQ(updateChecks(), 1);

    contained.kill();
    ASSERT_TRUE(contained.waitForFinished(10000));
    QProcess& third = start();
    ASSERT_TRUE(third.waitForStarted(10000));
    EXPECT_TRUE(qorvtest::waitFor(
        [&] { return fileBytes(lockPath).split('\n').value(0).toLongLong() == third.processId() || third.state() == QProcess::NotRunning; },
        60000));
    ASSERT_EQ(third.state(), QProcess::Running) << output(third);
    EXPECT_TRUE(qorvtest::waitFor([&] { return updateChecks() >= 2; }, 60000)) << output(third);
}

// On a read-only folder the first copy holds no lock file, yet a second copy stays out, by the
// same path or through a link; a copy on another folder starts. When the folder can be written
// again, the first copy's save (here at its SIGTERM) takes the lock and writes only what it
// changed, over what another copy (on another machine, here the test) saved in the meantime.
TEST_F(BinaryLaunchTest, OnAReadOnlyFolderASecondCopyStaysOutAndALateSaveKeepsWhatAnotherSaved)
{
    const QString settings = dataDir() + "/settings.json";
    const QString otherData = home.path() + "/other-data";
    ASSERT_TRUE(writeFile(settings, kLaterLaunch));
    ASSERT_TRUE(writeFile(otherData + "/settings.json", kLaterLaunch));
    ASSERT_TRUE(QFile::link(dataDir(), home.path() + "/data-link"));
    ReadOnlyView readOnly;
    if (!readOnly.open({dataDir(), otherData})) GTEST_SKIP() << "this machine gives a test no mount namespace";

    QProcess& first = start({}, {}, readOnly.enter());
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(qorvtest::waitFor([&] { return updateChecks() >= 1; }, 60000)) << output(first);
    for (const QString& path : {dataDir(), home.path() + "/data-link"}) {
        SCOPED_TRACE(path.toStdString());
        QProcess& second = start({}, path, readOnly.enter());
        ASSERT_TRUE(second.waitForFinished(30000)) << "the second copy started";
        const QByteArray said = second.readAllStandardError();
        EXPECT_EQ(second.exitCode(), 1);
        EXPECT_TRUE(said.contains("already running with the data folder " + QDir::toNativeSeparators(path).toUtf8()))
            << said.toStdString();
    }
    EXPECT_EQ(updateChecks(), 1);
    QProcess& elsewhere = start({}, otherData, readOnly.enter());
    ASSERT_TRUE(elsewhere.waitForStarted(10000));
    EXPECT_TRUE(qorvtest::waitFor([&] { return updateChecks() >= 2 || elsewhere.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(elsewhere.state(), QProcess::Running) << output(elsewhere);
    // Nothing was written in the folder.
    EXPECT_EQ(fileBytes(settings).toStdString(), kLaterLaunch.toStdString());
    EXPECT_FALSE(QFile::exists(dataDir() + "/qorvagent.lock"));

    // Another copy saves meanwhile: a city of its own and the broker it signed in.
    const QByteArray others = "{\"everLaunched\": true, \"firstLaunch\": false, \"lcity\": \"重庆市\", \"lusername\": \"13900139000\"}\n";
    ASSERT_TRUE(writeFile(settings, others));
    ASSERT_TRUE(readOnly.setWritable(dataDir()));
    ASSERT_EQ(::kill(pid_t(first.processId()), SIGTERM), 0);
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitCode(), 0) << output(first);
    const QByteArray saved = fileBytes(settings);
    EXPECT_TRUE(saved.contains("重庆市") && saved.contains("13900139000")) << saved.toStdString();
    EXPECT_TRUE(saved.contains(kUpdateAnswer)) << saved.toStdString();
    EXPECT_FALSE(QFile::exists(dataDir() + "/qorvagent.lock"));
}

// A settings file that cannot be read, on a read-only folder: the start says so, and where the
// file is going to be kept, and never that nothing will be saved; once the folder can be written
// the file is kept aside and the settings are saved.
TEST_F(BinaryLaunchTest, ADamagedSettingsFileOnAReadOnlyFolderIsKeptAsideOnceTheFolderCanBeWritten)
{
    const QString settings = dataDir() + "/settings.json";
    const QByteArray damaged = "{\"everLaunched\": true, \"lcity\": \"成";
    ASSERT_TRUE(writeFile(settings, damaged));
    ReadOnlyView readOnly;
    if (!readOnly.open({dataDir()})) GTEST_SKIP() << "this machine gives a test no mount namespace";
    QProcess& app = start({}, {}, readOnly.enter());
    ASSERT_TRUE(app.waitForStarted(10000));
    ASSERT_TRUE(qorvtest::waitFor([&] { return updateChecks() >= 1; }, 60000)) << output(app);
    EXPECT_EQ(fileBytes(settings).toStdString(), damaged.toStdString());

    ASSERT_TRUE(readOnly.setWritable(dataDir()));
    ASSERT_EQ(::kill(pid_t(app.processId()), SIGTERM), 0);
    ASSERT_TRUE(app.waitForFinished(30000));
    const QByteArray said = app.readAllStandardError();
    EXPECT_EQ(app.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains("The settings file could not be read")) << said.toStdString();
    EXPECT_TRUE(said.contains("keeps the file as settings.json.unreadable")) << said.toStdString();
    EXPECT_FALSE(said.contains("does not save")) << said.toStdString();
    EXPECT_EQ(fileBytes(settings + ".unreadable").toStdString(), damaged.toStdString());
    const QByteArray saved = fileBytes(settings);
    EXPECT_TRUE(QJsonDocument::fromJson(saved).isObject() && saved.contains(kUpdateAnswer)) << saved.toStdString();
}

// A configuration the app cannot use ends the start with a message that names the file and what
// is wrong, before any server hears from the app (the shipped default one included): a missing
// named file, a syntax error, a misspelt key also beside notes. Notes alone, a key beginning with
// "_" or "//" however much it resembles a known one, start the app, each named once as ignored.
TEST_F(BinaryLaunchTest, AConfigurationThatCannotBeUsedEndsTheStartWithAMessage)
{
    const QString usual = home.path() + "/config/qorvagent/config.json";
    QDir().mkpath(QFileInfo(usual).absolutePath());
    const QByteArray notes = "{\n  \"_comment\": \"the office's copy\",\n  \"_apiBaseUrl\": \"http://10.0.0.5/app/v1/\",\n"
                             "  \"//webHost\": \"http://10.0.0.5/\"";
    struct Case {
        const char* name;
        QStringList args;
        QByteArray usualFile;  // the user's usual config file; none when empty
        QString said;
        bool starts = false;
    };
    const QList<Case> cases = {
        {"a named file that is missing", {"--config", home.path() + "/none.json"}, {}, home.path() + "/none.json: no such file"},
        {"the usual file with a syntax error", {}, "{\n  \"apiBaseUrl\": \"http://10.0.0.5/app/v1/\",\n}\n",
         usual + ": line 3"},
        {"a misspelt key beside notes", {}, notes + ",\n  \"apiBaseURL\": \"http://10.0.0.5/app/v1/\"\n}\n",
         usual + ": unknown key \"apiBaseURL\" (did you mean \"apiBaseUrl\"?)"},
        {"notes", {}, notes + "\n}\n", usual + ": unknown key \"_apiBaseUrl\" is ignored", true},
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
        if (c.starts) {
            ASSERT_TRUE(app.waitForStarted(10000));
            EXPECT_TRUE(qorvtest::waitFor([&] { return updateChecks() >= 1 || app.state() == QProcess::NotRunning; }, 60000));
            EXPECT_EQ(app.state(), QProcess::Running);
            stop(app);
            const QByteArray said = app.readAllStandardError();
            for (const char* key : {"_comment", "_apiBaseUrl", "//webHost"})
                EXPECT_EQ(said.count(": unknown key \"" + QByteArray(key) + "\" is ignored"), 1) << said.toStdString();
            EXPECT_TRUE(said.contains(c.said.toUtf8())) << said.toStdString();
            continue;
        }
        ASSERT_TRUE(app.waitForFinished(30000)) << "the app started anyway";
        const QByteArray said = app.readAllStandardError();
        EXPECT_EQ(app.exitCode(), 2);
        EXPECT_TRUE(said.contains(c.said.toUtf8())) << said.toStdString();
        EXPECT_EQ(updateChecks(), 0);
        EXPECT_FALSE(QFile::exists(dataDir() + "/settings.json"));
    }
}
