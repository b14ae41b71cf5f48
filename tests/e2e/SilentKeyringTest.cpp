// The built app on a desktop whose session bus has a keyring service that never answers: a read
// of the keyring starts the service, which never replies. The login screen must come up at once,
// not after the keyring's own timeout.
#include "devserver/DevServer.h"
#include "platform/web/WebEngine.h"
#include "harness/Ui.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// A private session bus whose secret service is a program that starts, says so in `asked`, and
// then never replies to anything.
struct SilentKeyringBus {
    QTemporaryDir dir;
    QProcess daemon;
    QString address;

    QString askedFile() const { return dir.filePath("asked"); }

    bool start()
    {
        if (!dir.isValid()) return false;
        QDir(dir.path()).mkpath("services");
        const QString service = dir.filePath("silent-keyring");
        QFile script(service);
        if (!script.open(QIODevice::WriteOnly)) return false;
        // Its pid goes into the file so that the test can end it; it holds none of our pipes.
        script.write(("#!/bin/sh\necho $$ > '" + askedFile() + "'\nexec sleep 120 </dev/null >/dev/null 2>&1\n").toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile activation(dir.filePath("services/org.freedesktop.secrets.service"));
        if (!activation.open(QIODevice::WriteOnly)) return false;
        activation.write(("[D-BUS Service]\nName=org.freedesktop.secrets\nExec=" + service + "\n").toUtf8());
        activation.close();
        QFile config(dir.filePath("bus.conf"));
        if (!config.open(QIODevice::WriteOnly)) return false;
        config.write(("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                      " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                      "<busconfig><type>session</type><listen>unix:dir=" + dir.path() + "</listen>"
                      "<servicedir>" + dir.filePath("services") + "</servicedir>"
                      "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                      "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                      "</busconfig>\n").toUtf8());
        config.close();
        daemon.setProcessChannelMode(QProcess::SeparateChannels);
        daemon.start("dbus-daemon", {"--config-file=" + config.fileName(), "--nofork", "--print-address=1"});
        if (!daemon.waitForStarted(10000)) return false;
        qorvtest::waitFor([&] { return daemon.canReadLine(); }, 10000);
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        return !address.isEmpty();
    }

    ~SilentKeyringBus()
    {
        QFile asked(askedFile());
        if (asked.open(QIODevice::ReadOnly)) {
            const pid_t pid = asked.readAll().trimmed().toInt();
            if (pid > 0) ::kill(pid, SIGTERM);
        }
        daemon.terminate();
        if (!daemon.waitForFinished(5000)) {
            daemon.kill();
            daemon.waitForFinished(5000);
        }
    }
};

TEST(SilentKeyringTest, TheLoginScreenComesAtOnceWhileTheKeyringNeverAnswers)
{
    const QString binary = qEnvironmentVariable("QORV_BINARY_DIR") + "/qorvagent";
    if (!QFile::exists(binary)) GTEST_SKIP() << "the app binary is not built: " << binary.toStdString();
    if (QStandardPaths::findExecutable("dbus-daemon").isEmpty()) GTEST_SKIP() << "dbus-daemon is not installed";

    SilentKeyringBus bus;
    ASSERT_TRUE(bus.start()) << bus.daemon.readAllStandardError().toStdString();

    devserver::Options options;
    options.dbPath = ":memory:";
    options.requestKey = "e2e-request-key";
    devserver::DevServer server(options);
    ASSERT_GT(server.start(), 0);
    const QString base = QString::fromStdString(server.baseUrl());

    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The app as a broker starts it, with its own Chromium switches, not the test program's.
    env.insert("QTWEBENGINE_CHROMIUM_FLAGS", platform::kChromiumFlags);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("XDG_RUNTIME_DIR", bus.dir.path());
    env.insert("DBUS_SESSION_BUS_ADDRESS", bus.address);
    // A desktop that names no keyring of its own: the secret service is the one asked.
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "KDE_SESSION_VERSION"})
        env.remove(name);
    env.insert("QORV_APIBASEURL", base + "/app/v1/");
    env.insert("QORV_APIHOST", base);
    env.insert("QORV_WEBHOST", base);
    env.insert("QORV_IMAGEHOST", base);
    env.insert("QORV_REQUESTKEY", "e2e-request-key");

    QProcess app;
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(binary, {"--data-dir", home.path() + "/data", "--cache-dir", home.path() + "/cache"});
    ASSERT_TRUE(app.waitForStarted(10000));

    // The keyring is asked as the settings open, just before the first screen is made; the login
    // screen asks for the version check as it loads, in the turn the window shows.
    const bool shown = qorvtest::waitFor([&] {
        return QFile::exists(bus.askedFile()) && server.requestCount("common/updateapp") >= 1;
    }, 60000);
    const QByteArray output = app.readAll();
    ASSERT_TRUE(server.requestCount("common/updateapp") >= 1) << "no first screen: " << output.toStdString();
    ASSERT_TRUE(shown) << "the keyring was never asked: " << output.toStdString();
    // A start-up that waited for the keyring would show its screen only once it gave up on it
    // (after its own 10 s), and say so first. Its output tells the order, however slow the
    // machine: the version check's request line comes before any word of giving up on the keyring.
    const qsizetype asked = output.indexOf("common/updateapp");
    const qsizetype gaveUp = output.indexOf("No system keyring answers");
    ASSERT_GE(asked, 0) << "the app wrote no line of its version check: " << output.toStdString();
    EXPECT_TRUE(gaveUp < 0 || asked < gaveUp) << "the first screen waited for the keyring: " << output.toStdString();
    EXPECT_EQ(app.state(), QProcess::Running) << "the app quit on its own: " << output.toStdString();

    app.terminate();
    if (!app.waitForFinished(10000)) {
        app.kill();
        app.waitForFinished(5000);
    }
    server.stop();
}

}  // namespace
