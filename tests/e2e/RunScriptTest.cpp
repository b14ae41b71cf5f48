// scripts/run as a developer runs it, against the programs this test program was built with
// (QORV_BUILD_DIR: nothing is installed or built here): it starts the devserver and opens the app
// (offscreen, though a display is named), and ends both when it ends, whichever way it is ended;
// it keeps no file, deleted or not, while they run. Its start of the devserver refuses a port
// another program holds. Only the test scripts generate the tests' decimal-comma locale.
#include "harness/Ui.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/types.h>
#include <unistd.h>

namespace runscript {
namespace {

QString sourceDir() { return qEnvironmentVariable("QORV_SOURCE_DIR"); }
QString binaryDir() { return qEnvironmentVariable("QORV_BINARY_DIR"); }

// What /proc says of one process; its start time tells it from a later one given the same id.
struct ProcStat {
    pid_t pid = 0;
    pid_t ppid = 0;
    char state = 0;
    std::string name;
    std::string started;
};

std::optional<ProcStat> procStat(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    // "pid (name) state ppid ... starttime": the name may hold spaces and brackets.
    const auto open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
    std::istringstream rest(line.substr(close + 2));
    std::vector<std::string> fields;
    for (std::string f; rest >> f;) fields.push_back(f);
    if (fields.size() < 20) return std::nullopt;
    ProcStat s;
    s.pid = pid;
    s.name = line.substr(open + 1, close - open - 1);
    s.state = fields[0][0];
    s.ppid = static_cast<pid_t>(std::stol(fields[1]));
    s.started = fields[19];
    return s;
}

// The process and every process below it.
std::vector<ProcStat> processTree(pid_t root)
{
    std::multimap<pid_t, ProcStat> byParent;
    std::optional<ProcStat> top;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number) continue;
        if (auto s = procStat(pid)) {
            if (pid == root) top = s;
            byParent.emplace(s->ppid, *s);
        }
    }
    std::vector<ProcStat> tree;
    if (!top) return tree;
    tree.push_back(*top);
    for (size_t i = 0; i < tree.size(); ++i) {
        const auto [from, to] = byParent.equal_range(tree[i].pid);
        for (auto it = from; it != to; ++it) tree.push_back(it->second);
    }
    return tree;
}

bool stillRunning(const ProcStat& p)
{
    const auto now = procStat(p.pid);
    return now && now->started == p.started && now->state != 'Z' && now->state != 'X';
}

std::string describe(const std::vector<ProcStat>& procs)
{
    std::string out;
    for (const auto& p : procs) out += " " + p.name + " (" + std::to_string(p.pid) + ")";
    return out;
}

// Open files of the processes whose file is gone from its folder (anonymous memory aside, which
// never had one).
std::vector<std::string> deletedButOpen(const std::vector<ProcStat>& procs)
{
    std::vector<std::string> found;
    for (const auto& p : procs) {
        const QString fdDir = QStringLiteral("/proc/%1/fd").arg(p.pid);
        for (const QString& fd : QDir(fdDir).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
            char target[4096];
            const ssize_t n = ::readlink(QFile::encodeName(fdDir + "/" + fd).constData(), target, sizeof target - 1);
            if (n <= 0) continue;
            const std::string link(target, static_cast<size_t>(n));
            if (link.ends_with(" (deleted)") && !link.starts_with("/memfd:"))
                found.push_back(p.name + " (" + std::to_string(p.pid) + ") fd " + fd.toStdString() + " -> " + link);
        }
    }
    return found;
}

int freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    return probe.serverPort();
}

}  // namespace

// A home of the test's own for each run: data, settings, caches and temporary files all land in it.
class RunScriptTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Whatever a failed check left running goes now, and the script with it.
        std::vector<ProcStat> left = seen;
        if (script.state() != QProcess::NotRunning) {
            for (const auto& p : processTree(static_cast<pid_t>(script.processId()))) left.push_back(p);
        }
        for (const auto& p : left)
            if (stillRunning(p)) ::kill(p.pid, SIGKILL);
        if (script.state() != QProcess::NotRunning) script.waitForFinished(10000);
    }

    bool programsBuilt() const
    {
        return QFile::exists(binaryDir() + "/qorvagent") && QFile::exists(binaryDir() + "/qorv-devserver");
    }

    QString tempDir() const { return home.path() + "/tmp"; }

    // scripts/run on a desktop (a display named, the app drawing offscreen), no session bus, a
    // later launch (no guide page), the devserver on a free port.
    void startRun()
    {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir().mkpath(tempDir()));
        const QString runtime = home.path() + "/runtime";
        ASSERT_TRUE(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString data = home.path() + "/data";
        ASSERT_TRUE(QDir().mkpath(data));
        QFile settings(data + "/settings.json");
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("{\"everLaunched\": true, \"firstLaunch\": false}\n");
        settings.close();
        port = freePort();
        ASSERT_GT(port, 0);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QORV_BUILD_DIR", binaryDir());
        env.insert("QORV_PORT", QString::number(port));
        env.insert("HOME", home.path());
        env.insert("XDG_DATA_HOME", home.path() + "/share");
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("XDG_CACHE_HOME", home.path() + "/cache");
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.insert("TMPDIR", tempDir());
        env.remove("DISPLAY");
        env.insert("WAYLAND_DISPLAY", "qorv-test-no-such-display");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        script.setProcessEnvironment(env);
        script.setProcessChannelMode(QProcess::MergedChannels);
        // The script starts as from a terminal, with its standard channels only: what this test
        // program keeps open (a web engine's shared memory, left by an earlier test) is not handed
        // down to it, to be taken for a file of its own.
        script.setChildProcessModifier([] {
            if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
            for (int fd = 3; fd < 4096; ++fd) {
                const int flags = ::fcntl(fd, F_GETFD);
                if (flags >= 0) ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
            }
        });
        QObject::connect(&script, &QProcess::readyRead, [this] { console += script.readAll(); });
        script.start("bash", {sourceDir() + "/scripts/run", "--data-dir", data, "--cache-dir", home.path() + "/appcache"});
        ASSERT_TRUE(script.waitForStarted(10000));
    }

    // Once the app has asked the devserver for the update check, both run and talk to each other.
    void waitUntilTheAppTalksToTheServer()
    {
        const bool talking = qorvtest::waitFor(
            [&] { return console.contains("/app/v1/common/updateapp") || script.state() == QProcess::NotRunning; },
            180000);
        ASSERT_TRUE(talking && script.state() == QProcess::Running) << console.toStdString();
        seen = processTree(static_cast<pid_t>(script.processId()));
        ASSERT_NE(findProcess("qorvagent"), nullptr) << describe(seen);
        ASSERT_NE(findProcess("qorv-devserver"), nullptr) << describe(seen);
    }

    const ProcStat* findProcess(const std::string& name) const
    {
        for (const auto& p : seen)
            if (p.name == name) return &p;
        return nullptr;
    }

    std::vector<ProcStat> stillRunningOf(const std::vector<ProcStat>& procs) const
    {
        std::vector<ProcStat> left;
        for (const auto& p : procs)
            if (stillRunning(p)) left.push_back(p);
        return left;
    }

    QStringList tempFilesLeft() const
    {
        return QDir(tempDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir home;
    QProcess script;
    QByteArray console;
    std::vector<ProcStat> seen;
    int port = 0;
};

namespace {

struct Signal {
    int number;
    const char* name;
};

}  // namespace

class RunScriptSignalTest : public RunScriptTest, public ::testing::WithParamInterface<Signal> {};

// Sent to the script alone, as an editor's stop button or `kill` does: the app and the devserver
// end with it, and it ends as that signal says.
TEST_P(RunScriptSignalTest, TheAppAndTheDevserverEndWithTheScript)
{
    if (!programsBuilt()) GTEST_SKIP() << "the app or the devserver is not built in " << binaryDir().toStdString();
    startRun();
    waitUntilTheAppTalksToTheServer();

    ASSERT_EQ(::kill(static_cast<pid_t>(script.processId()), GetParam().number), 0);
    const bool ended = script.waitForFinished(60000);
    EXPECT_TRUE(ended) << "the script is still running after SIG" << GetParam().name << "\n" << console.toStdString();
    if (ended) {
        EXPECT_EQ(script.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(script.exitCode(), 128 + GetParam().number) << console.toStdString();
    }
    std::vector<ProcStat> left;
    qorvtest::waitFor([&] { return (left = stillRunningOf(seen)).empty(); }, 30000);
    EXPECT_TRUE(left.empty()) << "still running after SIG" << GetParam().name << ":" << describe(left);
    EXPECT_TRUE(tempFilesLeft().isEmpty()) << tempFilesLeft().join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(RunScript, RunScriptSignalTest,
                         ::testing::Values(Signal{SIGTERM, "TERM"}, Signal{SIGINT, "INT"}, Signal{SIGHUP, "HUP"}),
                         [](const ::testing::TestParamInfo<Signal>& info) { return std::string(info.param.name); });

// A run that serves far more than a pipe holds: the devserver's every line reaches the console while
// it runs, no process of the script's keeps a deleted file open, and when the app quits the script
// stops the devserver and ends, leaving nothing behind.
TEST_F(RunScriptTest, ALongRunKeepsNoFileAndEndsWithTheApp)
{
    if (!programsBuilt()) GTEST_SKIP() << "the app or the devserver is not built in " << binaryDir().toStdString();
    startRun();
    waitUntilTheAppTalksToTheServer();

    // Requests the app never makes at its login screen, each logged on a line of its own.
    const QByteArray path = "/app/v1/wealth/getrankinglist";
    constexpr int kRequests = 3000;
    QNetworkAccessManager network;
    int answered = 0, failed = 0;
    for (int i = 0; i < kRequests; ++i) {
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(QString::fromLatin1(path))));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QNetworkReply* reply = network.post(request, QByteArray("page=1"));
        QObject::connect(reply, &QNetworkReply::finished, reply, [&, reply] {
            ++(reply->error() == QNetworkReply::NoError ? answered : failed);
            reply->deleteLater();
        });
    }
    EXPECT_TRUE(qorvtest::waitFor([&] { return answered + failed == kRequests; }, 120000))
        << answered << " answered, " << failed << " failed";
    EXPECT_EQ(answered, kRequests);
    EXPECT_TRUE(qorvtest::waitFor([&] { return console.count(path) >= kRequests; }, 60000))
        << console.count(path) << " of " << kRequests << " request lines reached the console";

    seen = processTree(static_cast<pid_t>(script.processId()));
    const std::vector<std::string> deleted = deletedButOpen(seen);
    EXPECT_TRUE(deleted.empty()) << deleted.front();

    // The app quits (a SIGTERM ends it as a quit does, with status 0); the script stops the
    // devserver and ends with the app's own ending.
    const ProcStat* app = findProcess("qorvagent");
    ASSERT_NE(app, nullptr);
    ASSERT_EQ(::kill(app->pid, SIGTERM), 0);
    ASSERT_TRUE(script.waitForFinished(60000)) << console.toStdString();
    EXPECT_EQ(script.exitCode(), 0);
    std::vector<ProcStat> left;
    qorvtest::waitFor([&] { return (left = stillRunningOf(seen)).empty(); }, 30000);
    EXPECT_TRUE(left.empty()) << "still running after the app quit:" << describe(left);
    EXPECT_TRUE(tempFilesLeft().isEmpty()) << tempFilesLeft().join(' ').toStdString();
}

namespace {

struct Ran {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// start_devserver on the port, then (when it returned) a word that the script went on, and the
// server stopped again.
Ran startDevserver(int port, const QString& db)
{
    const QString script = sourceDir() + "/scripts/devserver.sh";
    const QString program = binaryDir() + "/qorv-devserver";
    QProcess shell;
    shell.start("bash", {"-c",
                         "set -euo pipefail; source \"$1\"; start_devserver \"$2\" \"$3\" \"$4\"; echo went-on; "
                         "stop_devserver",
                         "run-check", script, program, QString::number(port), db});
    Ran ran;
    if (!shell.waitForFinished(60000)) {
        shell.kill();
        shell.waitForFinished(5000);
        return ran;
    }
    ran.exitCode = shell.exitStatus() == QProcess::NormalExit ? shell.exitCode() : -1;
    ran.out = shell.readAllStandardOutput();
    ran.err = shell.readAllStandardError();
    return ran;
}

}  // namespace

TEST_F(RunScriptTest, ADevserverWhosePortIsTakenStopsTheScriptWithAMessage)
{
    if (!QFile::exists(binaryDir() + "/qorv-devserver")) GTEST_SKIP() << "qorv-devserver is not built";
    ASSERT_TRUE(home.isValid());

    // Another program listens on the port (and would answer any connection).
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    const int taken = other.serverPort();
    const Ran refused = startDevserver(taken, home.filePath("taken.db"));
    EXPECT_EQ(refused.exitCode, 1) << refused.out.toStdString() << refused.err.toStdString();
    EXPECT_FALSE(refused.out.contains("went-on"));
    EXPECT_TRUE(refused.err.contains(QStringLiteral("could not start on 127.0.0.1:%1").arg(taken).toUtf8()))
        << refused.err.toStdString();

    // On a free port it starts, says where, and the script goes on.
    other.close();
    const Ran started = startDevserver(taken, home.filePath("free.db"));
    EXPECT_EQ(started.exitCode, 0) << started.err.toStdString();
    EXPECT_TRUE(started.out.contains(QStringLiteral("http://127.0.0.1:%1").arg(taken).toUtf8()))
        << started.out.toStdString();
    EXPECT_TRUE(started.out.contains("went-on"));
}

// The scripts on a machine without a decimal-comma locale, with the tools that would look at or
// change the machine's packages and locales (and sudo) standing in as recorders and the build
// refused, so each script ends right after its setup: only the test scripts generate the locales
// (a decimal-comma one and a Chinese one), which the app itself never needs.
TEST_F(RunScriptTest, OnlyTheTestScriptsGenerateTheDecimalCommaLocale)
{
    ASSERT_TRUE(home.isValid());
    const QString bin = home.path() + "/bin", log = home.path() + "/calls.log";
    ASSERT_TRUE(QDir().mkpath(bin));
    const auto stub = [&](const QString& name, const QByteArray& body) {
        QFile f(bin + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho \"" + name.toUtf8() + " $*\" >>\"$QORV_CALLS_LOG\"\n" + body);
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    };
    stub("locale", "printf 'C\\nC.utf8\\nPOSIX\\n'\n");
    stub("localedef", "exit 0\n");
    stub("sudo", "exit 0\n");
    stub("dpkg-query", "echo 'install ok installed'\n");
    stub("apt-get", "exit 0\n");
    stub("cmake", "echo 'cmake: not here' >&2; exit 1\n");

    const struct {
        const char* script;
        int localeGenerated;
    } cases[] = {{"scripts/run", 0}, {"scripts/test", 2}, {"scripts/stress", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        QFile::remove(log);
        QProcess shell;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", bin + ":" + env.value("PATH"));
        env.insert("QORV_CALLS_LOG", log);
        env.remove("QORV_BUILD_DIR");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        shell.setProcessEnvironment(env);
        shell.setProcessChannelMode(QProcess::MergedChannels);
        shell.start("bash", {sourceDir() + "/" + c.script});
        ASSERT_TRUE(shell.waitForFinished(60000));
        const QByteArray out = shell.readAll();
        QFile calls(log);
        const QByteArray called = calls.open(QIODevice::ReadOnly) ? calls.readAll() : QByteArray();
        // It went through its setup and stopped at the build.
        EXPECT_NE(shell.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(called.contains("cmake ")) << called.toStdString() << out.toStdString();
        EXPECT_EQ(called.count("localedef "), c.localeGenerated) << called.toStdString() << out.toStdString();
    }
}

}  // namespace runscript
