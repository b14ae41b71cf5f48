#include "harness/FakeKeyring.h"
#include "harness/Ui.h"
#include "platform/core/SecretStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <functional>

using platform::KeychainSecretStore;
using platform::MemorySecretStore;

namespace {

// The keyring cases run in a child of this test program, in an environment of their own (no
// session bus, or a private bus with a fresh keyring), so that the test never touches the
// user's keyring.
const char* kChildMode = "QORV_SECRET_STORE_CHILD";

int g_warnings = 0;
QtMessageHandler g_previousHandler = nullptr;

void countWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg)
        ++g_warnings;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

struct ChildResult {
    int exitCode = -1;
    QString output;
};

ChildResult runChild(const QString& mode, const QString& filter, const QStringList& wrapper,
                     const QProcessEnvironment& env)
{
    QProcess child;
    QProcessEnvironment e = env;
    e.insert(kChildMode, mode);
    child.setProcessEnvironment(e);
    child.setProcessChannelMode(QProcess::MergedChannels);
    const QString self = QCoreApplication::applicationFilePath();
    const QString gtestFilter = "--gtest_filter=" + filter;
    if (wrapper.isEmpty()) {
        child.start(self, {gtestFilter});
    } else {
        QStringList args = wrapper;
        args << self << gtestFilter;
        child.start(args.takeFirst(), args);
    }
    ChildResult result;
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        result.output = "child timed out: " + QString::fromLocal8Bit(child.readAll());
        return result;
    }
    result.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    result.output = QString::fromLocal8Bit(child.readAll());
    return result;
}

bool childMode(const char* mode)
{
    return qEnvironmentVariable(kChildMode) == QLatin1String(mode);
}

}  // namespace

TEST(MemorySecretStore, ReadWriteRemove)
{
    MemorySecretStore store;
    EXPECT_FALSE(store.read("pa").has_value());
    EXPECT_TRUE(store.write("pa", ""));
    ASSERT_TRUE(store.read("pa").has_value());
    EXPECT_TRUE(store.read("pa")->isEmpty());
    EXPECT_TRUE(store.write("pa", "x"));
    EXPECT_EQ(*store.read("pa"), "x");
    EXPECT_TRUE(store.remove("pa"));
    EXPECT_TRUE(store.remove("pa"));
    EXPECT_FALSE(store.read("pa").has_value());
}

// --- child side -------------------------------------------------------------------------------

// Loads the keys as start-up does, letting the event loop run until the store is ready.
void loadKeys(KeychainSecretStore& store, const QStringList& keys)
{
    bool loaded = false;
    store.load(keys, [&loaded] { loaded = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded; }, 30000));
}

// Reads and writes answer at once: a timer due now does not run inside them, as it would in a
// nested event loop waiting for the keyring.
void expectNoNestedLoop(const std::function<void()>& use)
{
    bool ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    use();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, 30000));
}

TEST(KeychainSecretStoreChild, WithoutABusFallsBackToMemoryWithOneWarning)
{
    if (!childMode("nobus") && !childMode("nobusanywhere"))
        GTEST_SKIP() << "runs as a child of KeychainSecretStore.FallsBackToMemoryWithoutABus";
    g_previousHandler = qInstallMessageHandler(countWarnings);
    KeychainSecretStore store("qorvagent-test");
    if (childMode("nobusanywhere")) {
        // Nowhere to find a bus: the keyring is not even asked, so the keys are ready at once.
        bool loaded = false;
        store.load({"usercod", "pa"}, [&loaded] { loaded = true; });
        EXPECT_TRUE(loaded);
    }
    loadKeys(store, {"usercod", "pa"});
    expectNoNestedLoop([&] {
        EXPECT_TRUE(store.write("usercod", "session-1"));
        EXPECT_EQ(store.read("usercod").value_or("none"), "session-1");
    });
    store.flush();
    EXPECT_TRUE(store.usingMemoryFallback());
    EXPECT_EQ(store.read("usercod").value_or("none"), "session-1");
    EXPECT_FALSE(store.read("pa").has_value());
    EXPECT_TRUE(store.remove("usercod"));
    EXPECT_FALSE(store.read("usercod").has_value());
    qInstallMessageHandler(g_previousHandler);
    EXPECT_EQ(g_warnings, 1);
}

TEST(KeychainSecretStoreChild, KeepsSecretsInTheKeyring)
{
    if (!childMode("keyring"))
        GTEST_SKIP() << "runs as a child of KeychainSecretStore.UsesARealKeyring";
    const QString service = "qorvagent-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QStringList keys = {"lpassword", "pa", "usercod"};
    {
        KeychainSecretStore store(service);
        loadKeys(store, keys);
        EXPECT_FALSE(store.read("lpassword").has_value());
        expectNoNestedLoop([&] {
            // Writes in a row reach the keyring in order: the last one wins.
            EXPECT_TRUE(store.write("lpassword", "first"));
            EXPECT_TRUE(store.write("lpassword", "0123456789abcdef0123456789abcdef"));
            EXPECT_TRUE(store.write("pa", ""));
            EXPECT_EQ(store.read("lpassword").value_or("none"), "0123456789abcdef0123456789abcdef");
        });
        store.flush();
        EXPECT_FALSE(store.busy());
        ASSERT_FALSE(store.usingMemoryFallback());
    }
    {
        // A second store (as in the next run) finds them in the keyring, not in memory.
        KeychainSecretStore store(service);
        loadKeys(store, keys);
        EXPECT_EQ(store.read("lpassword").value_or("none"), "0123456789abcdef0123456789abcdef");
        ASSERT_TRUE(store.read("pa").has_value());
        EXPECT_TRUE(store.read("pa")->isEmpty());
        EXPECT_FALSE(store.read("usercod").has_value());
        EXPECT_TRUE(store.remove("lpassword"));
        EXPECT_TRUE(store.remove("pa"));
        store.flush();
        EXPECT_FALSE(store.usingMemoryFallback());
    }
    KeychainSecretStore store(service);
    loadKeys(store, keys);
    EXPECT_FALSE(store.read("lpassword").has_value());
    EXPECT_FALSE(store.usingMemoryFallback());
}

// --- parent side ------------------------------------------------------------------------------

TEST(KeychainSecretStore, FallsBackToMemoryWithoutABus)
{
    if (qEnvironmentVariableIsSet(kChildMode))
        GTEST_SKIP();
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    // A bus address that leads nowhere: the keyring is asked and fails.
    QProcessEnvironment noBus = env;
    noBus.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/qorv-no-bus");
    // No address, no bus socket and no dbus-launch to start one: the keyring is never asked.
    QProcessEnvironment noBusAnywhere = env;
    noBusAnywhere.remove("DBUS_SESSION_BUS_ADDRESS");
    noBusAnywhere.insert("XDG_RUNTIME_DIR", empty.path());
    noBusAnywhere.insert("PATH", empty.path());
    for (const auto& [mode, childEnv] : {std::pair{QString("nobus"), noBus}, std::pair{QString("nobusanywhere"), noBusAnywhere}}) {
        const ChildResult r = runChild(
            mode, "KeychainSecretStoreChild.WithoutABusFallsBackToMemoryWithOneWarning", {}, childEnv);
        EXPECT_EQ(r.exitCode, 0) << qPrintable(mode) << ": " << qPrintable(r.output);
        EXPECT_TRUE(r.output.contains("[  PASSED  ] 1 test")) << qPrintable(mode) << ": " << qPrintable(r.output);
    }
}

TEST(KeychainSecretStore, UsesARealKeyring)
{
    if (qEnvironmentVariableIsSet(kChildMode))
        GTEST_SKIP();
    if (QStandardPaths::findExecutable("dbus-run-session").isEmpty() ||
        QStandardPaths::findExecutable("gnome-keyring-daemon").isEmpty())
        GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is not installed";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A fresh keyring in a private home, never the user's own.
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_CACHE_HOME", home.filePath("cache"));
    env.insert("XDG_RUNTIME_DIR", home.path());
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    const QStringList wrapper = {
        "dbus-run-session", "--", "sh", "-c",
        "echo x | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; "
        "exec \"$@\"",
        "sh"};
    const ChildResult r =
        runChild("keyring", "KeychainSecretStoreChild.KeepsSecretsInTheKeyring", wrapper, env);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.output);
    EXPECT_TRUE(r.output.contains("[  PASSED  ] 1 test")) << qPrintable(r.output);
}

// --- the keyring's answers --------------------------------------------------------------------

// What a keyring backend says when its own wait for the secret service ran out, as against what
// it says when it answered no.
TEST(KeyringTest, ABackendsOwnTimeoutIsToldFromARefusal)
{
    const struct {
        const char* error;
        bool timeout;
    } rows[] = {
        {"Timeout was reached", true},
        {"GDBus.Error:org.freedesktop.DBus.Error.NoReply: Message recipient disconnected from message bus without replying",
         true},
        {"Could not open wallet: org.freedesktop.DBus.Error.NoReply; Did not receive a reply", true},
        {"Object does not exist at path “/org/freedesktop/secrets/collection/login”", false},
        {"Cannot create an item in a locked collection", false},
        {"", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.error);
        EXPECT_EQ(platform::Keyring::isTimeout(QString::fromUtf8(row.error)), row.timeout);
    }
}

// A keyring that hangs: the store stops waiting, keeps the change and asks again on its schedule.
// The backend's own wait ends later with "Timeout was reached": that is more silence, and the
// schedule goes on. A "no" that comes late (the person dismissed the prompt after the store
// stopped waiting) ends the schedule until the person acts: each try would bring the prompt back.
TEST(KeychainSecretStore, ABackendsLateTimeoutKeepsTheRetriesGoingAndALateNoEndsThem)
{
    const struct Row {
        const char* name;
        bool refused;  // the held write is answered no; otherwise the backend times out
        bool retries;
    } rows[] = {
        {"the backend times out", false, true},
        {"the person says no late", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto keyring = std::make_shared<qorvtest::FakeKeyring>();
        // The store waits a moment only; its first retry is far off.
        KeychainSecretStore store("qorvagent-test", keyring, {1, 3600000, 3600000});
        loadKeys(store, {"usercod"});
        keyring->fallSilent();
        store.write("usercod", "session-1");
        ASSERT_TRUE(QTest::qWaitFor([&] { return store.hasUndeliveredChanges(); }, 30000));
        EXPECT_TRUE(store.retryScheduled());

        if (row.refused) {
            keyring->setRefusing(true);
            keyring->answerAgain(qorvtest::FakeKeyring::Held::Answered);
        } else {
            keyring->timeOutHeld();
        }
        ASSERT_TRUE(qorvtest::waitUntilIdle());
        EXPECT_EQ(store.retryScheduled(), row.retries);
        EXPECT_EQ(store.undeliveredKeys().join(",").toStdString(), "usercod");
    }
}
