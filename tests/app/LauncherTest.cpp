// The launcher's start from a command line, configuration files and environment: a configuration
// that cannot be used stops the start with a message naming what is wrong, never a quiet fall
// back to the shipped defaults (and the server they name); so does a data folder that cannot be
// used, and the broker reads why in a box.
#include "account/LoginViewController.h"
#include "app/AppDelegate.h"
#include "app/DataFolderLock.h"
#include "app/Launcher.h"
#include "harness/FakeKeyring.h"
#include "harness/FileSizeLimit.h"
#include "harness/Services.h"
#include "harness/UnwritableFolder.h"
#include "harness/Ui.h"
#include "platform/core/Clock.h"
#include "platform/core/SecretStore.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/AlertView.h"
#include "platform/views/Animation.h"
#include "platform/views/TextField.h"
#include "support/Session.h"
#include "support/SettingsStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <cstddef>
#include <fcntl.h>
#include <iterator>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using app::Launcher;

namespace {

struct Case {
    const char* name;
    QStringList args;                       // after the program's name; FILE stands for the case's file
    std::optional<QByteArray> file;         // written to FILE; none when not given
    QList<std::pair<QString, QString>> env; // QORV_ variables
    QString error;                          // a part of the message; empty: the app starts
    QString apiBaseUrl;                     // when it starts; empty: the shipped one
    std::pair<QString, QString> value = {}; // when it starts: a key and the value it reads
    QString ignored = {};                   // when it starts: the key its one warning names
};

// Sets a file's modification time to `seconds` ago, without opening it.
bool backdate(const QString& path, int seconds)
{
    timespec times[2];
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = ::time(nullptr) - seconds;
    times[1].tv_nsec = 0;
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

const QByteArray kBroken = "{\n  \"apiBaseUrl\": \"http://10.0.0.5/app/v1/\"\n  \"requestKey\": \"k\"\n}\n";

}  // namespace

TEST(LauncherTest, AConfigurationThatCannotBeUsedStopsTheStartWithAMessageNamingIt)
{
    const QList<Case> cases = {
        {"no user file at all", {}, {}, {}, {}, {}},
        {"the usual file with a syntax error", {}, kBroken, {}, "line 3, column ", {}},
        {"a named file that is missing", {"--config", "MISSING"}, {}, {}, "no such file", {}},
        {"a named file with a syntax error", {"--config", "FILE"}, kBroken, {}, "line 3, column ", {}},
        {"a named file that is a folder", {"--config", "FOLDER"}, {}, {}, "cannot be read", {}},
        {"a named file that is no object", {"--config", "FILE"}, "[\"http://10.0.0.5/\"]", {}, "is not a JSON object", {}},
        {"--config without a file", {"--config"}, {}, {}, "--config takes a FILE", {}},
        {"a named file that is good", {"--config", "FILE"}, "{\"apiBaseUrl\": \"https://api.example.com/app/v1/\"}", {}, {},
         "https://api.example.com/app/v1/"},
        {"a base URL without its final slash", {}, {}, {{"QORV_APIBASEURL", "http://127.0.0.1:9000/app/v1"}}, {},
         "http://127.0.0.1:9000/app/v1/"},
        {"a base URL that is not http", {}, {}, {{"QORV_APIBASEURL", "ftp://127.0.0.1/app/v1/"}}, "apiBaseUrl", {}},
        {"a base URL without a scheme", {}, {}, {{"QORV_APIBASEURL", "127.0.0.1:8642/app/v1/"}}, "apiBaseUrl", {}},
        {"a base URL without a host", {}, {}, {{"QORV_APIBASEURL", "http:///app/v1/"}}, "apiBaseUrl", {}},
        {"a fixed location with trailing text", {}, {}, {{"QORV_FIXEDLOCATION", "30.66,104.07abc"}}, "fixedLocation", {}},
        {"a fixed location of nan", {}, {}, {{"QORV_FIXEDLOCATION", "nan,nan"}}, "fixedLocation", {}},
        {"a fixed location off the earth", {}, {}, {{"QORV_FIXEDLOCATION", "91,104.07"}}, "fixedLocation", {}},
        {"a fixed location with one number", {}, {}, {{"QORV_FIXEDLOCATION", "30.66"}}, "fixedLocation", {}},
        {"a fixed location with blanks", {}, {}, {{"QORV_FIXEDLOCATION", " 30.66 , 104.07 "}}, {}, {}},
        {"no fixed location", {}, {}, {{"QORV_FIXEDLOCATION", ""}}, {}, {}},
        // A misspelt key would leave the shipped server in use, unseen.
        {"a misspelt key", {"--config", "FILE"}, "{\"apiBaseURL\": \"http://10.0.0.5/app/v1/\"}", {},
         "unknown key \"apiBaseURL\" (did you mean \"apiBaseUrl\"?)", {}},
        // The keys the previous release took: a note, a key the app reads that the defaults leave
        // unset, a newer release's key, a shipped value switched off, a share link.
        {"a key like none", {}, "{\"colour\": \"red\"}", {}, {}, {}, {}, "colour"},
        {"a note in the file", {}, "{\"_comment\": \"the office's server\", \"apiHost\": \"http://10.0.0.5\"}", {}, {}, {},
         {"apiHost", "http://10.0.0.5"}, "_comment"},
        // A key switched off by hand is a note too, however much it resembles the key it was:
        // the shipped value stays. Only the note's own marks make it one.
        {"a key switched off with an underscore", {}, "{\"_apiBaseUrl\": \"http://10.0.0.5/app/v1/\"}", {}, {}, {}, {},
         "_apiBaseUrl"},
        {"a key switched off with slashes", {"--config", "FILE"}, "{\"//webHost\": \"http://10.0.0.5/\"}", {}, {}, {}, {},
         "//webHost"},
        {"a key with an underscore at its end", {}, "{\"apiBaseUrl_\": \"http://10.0.0.5/app/v1/\"}", {},
         "unknown key \"apiBaseUrl_\" (did you mean \"apiBaseUrl\"?)", {}},
        {"a key with one slash before it", {}, "{\"/webHost\": \"http://10.0.0.5/\"}", {},
         "unknown key \"/webHost\" (did you mean \"webHost\"?)", {}},
        {"a key a newer release knows", {"--config", "FILE"}, "{\"pushGatewayUrl\": \"https://push.example.com/\"}", {}, {},
         {}, {}, "pushGatewayUrl"},
        {"the bundle's build number", {}, "{\"CFBundleVersion\": \"1.0.15.7\"}", {}, {}, {}, {"CFBundleVersion", "1.0.15.7"}},
        {"the shipped position switched off", {}, "{\"fixedLocation\": null}", {}, {}, {}, {"fixedLocation", ""}},
        {"no website", {}, "{\"websiteUrl\": \"\"}", {}, {}, {}, {"websiteUrl", ""}},
        {"a website that is a share link", {}, "{\"websiteUrl\": \"https://www.example.com/agent/?from=app#top\"}", {}, {},
         {}, {"websiteUrl", "https://www.example.com/agent/?from=app#top"}},
        {"a website that is not http", {}, "{\"websiteUrl\": \"ftp://www.example.com/\"}", {},
         "websiteUrl \"ftp://www.example.com/\" is not an http or https address", {}},
        // No value where a server is needed still stops the start, rather than fall back to the
        // shipped server.
        {"a base URL of null", {}, "{\"apiBaseUrl\": null}", {}, "apiBaseUrl \"\" is not an http or https address", {}},
        {"a text key given a boolean", {"--config", "FILE"}, "{\"apiBaseUrl\": true}", {},
         "\"apiBaseUrl\" must be text in double quotes, not a boolean", {}},
        {"a text key given an object", {}, "{\"requestKey\": {\"k\": 1}}", {},
         "\"requestKey\" must be text in double quotes, not an object", {}},
        {"a list key given text", {}, "{\"CFBundleURLTypes\": \"Tandrel\"}", {}, "\"CFBundleURLTypes\" must be a list", {}},
        {"a list key from the environment", {}, {}, {{"QORV_CFBUNDLEURLTYPES", "Tandrel"}}, "QORV_CFBUNDLEURLTYPES", {}},
        {"a text key given a number", {}, "{\"appStoreId\": 1012345678}", {}, {}, {}, {"appStoreId", "1012345678"}},
        // Other tools keep QORV_ variables of their own in the environment.
        {"a QORV_ variable of another tool", {}, {}, {{"QORV_PORT", "8714"}, {"QORV_APIBASEURLS", "x"}}, {}, {}},
        // Request paths follow the base URL: a query or fragment sends every request astray.
        {"a base URL with a query", {}, {}, {{"QORV_APIBASEURL", "http://127.0.0.1:9000/app/v1/?city=1"}},
         "QORV_APIBASEURL (apiBaseUrl) \"http://127.0.0.1:9000/app/v1/?city=1\" ends in a query", {}},
        {"a base URL with a fragment", {}, "{\"apiBaseUrl\": \"http://127.0.0.1:9000/app/v1/#top\"}", {},
         "apiBaseUrl \"http://127.0.0.1:9000/app/v1/#top\" ends in a query (?...) or fragment", {}},
        // Credentials would be in every logged request line: refused, and never printed.
        {"a base URL with a password", {}, {}, {{"QORV_APIBASEURL", "http://broker:secret@127.0.0.1:9000/app/v1/"}},
         "\"http://127.0.0.1:9000/app/v1/\" holds a user name or password", {}},
        {"a host that is not http", {}, "{\"apiHost\": \"ftp://127.0.0.1\"}", {}, "apiHost \"ftp://127.0.0.1\" is not an http", {}},
        {"a host with a password", {}, {}, {{"QORV_IMAGEHOST", "http://u:secret@127.0.0.1:9000"}}, "QORV_IMAGEHOST (imageHost)", {}},
        {"a host with a query", {}, {}, {{"QORV_WEBHOST", "http://127.0.0.1:9000?x"}}, "QORV_WEBHOST (webHost)", {}},
        {"hosts that are good", {}, "{\"apiHost\": \"https://a.example.com\", \"webHost\": \"http://10.0.0.5:8080/\"}", {}, {}, {},
         {"webHost", "http://10.0.0.5:8080/"}},
        {"a fixed location as a list", {}, "{\"fixedLocation\": [30.66342, 104.072227]}", {}, {}, {},
         {"fixedLocation", "30.66342,104.072227"}},
        {"a fixed location list off the earth", {}, "{\"fixedLocation\": [91, 104.07]}", {}, "fixedLocation \"91,104.07\"", {}},
        {"a fixed location list of one number", {}, "{\"fixedLocation\": [30.66]}", {},
         "\"fixedLocation\" must be \"latitude,longitude\" or [latitude, longitude]", {}},
        // "Now" as a test or a person trying another day says it is: a moment, with its zone.
        {"a start time with its zone", {}, {}, {{"QORV_STARTTIME", "2026-03-10T09:15:00+08:00"}}, {}, {},
         {"startTime", "2026-03-10T09:15:00+08:00"}},
        {"a start time in the file", {}, "{\"startTime\": \"2026-03-10T01:15:00.250Z\"}", {}, {}, {},
         {"startTime", "2026-03-10T01:15:00.250Z"}},
        {"a start time without its zone", {}, {}, {{"QORV_STARTTIME", "2026-03-10T09:15:00"}},
         "QORV_STARTTIME (startTime) \"2026-03-10T09:15:00\" is not a date and time with its zone", {}},
        {"a start time that is no time", {}, "{\"startTime\": \"tomorrow\"}", {}, "startTime \"tomorrow\"", {}},
        {"an empty file", {"--config", "FILE"}, "", {}, "is empty", {}},
        {"a file of blanks and a byte order mark", {}, "\xEF\xBB\xBF \n", {}, "is empty", {}},
        // A byte order mark is not a column of line 1.
        {"a syntax error on line 1", {}, "{\"apiBaseUrl\" \"x\"}", {}, "line 1, column 16: ", {}},
        {"a syntax error on line 1 after a byte order mark", {}, "\xEF\xBB\xBF{\"apiBaseUrl\" \"x\"}", {},
         "line 1, column 16: ", {}},
    };
    const QString shippedBase = platform::Config::defaults().apiBaseUrl();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString usual = dir.filePath("config/qorvagent/config.json");
        QDir().mkpath(QFileInfo(usual).absolutePath());
        QDir().mkpath(dir.filePath("folder.json"));
        // A named file is the case's file; without --config the case's file is the usual one.
        const QString file = c.args.contains("FILE") ? dir.filePath("named.json") : usual;
        if (c.file) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(*c.file);
        }
        QStringList args{"qorvagent"};
        for (const QString& a : c.args) {
            if (a == "FILE") args << file;
            else if (a == "MISSING") args << dir.filePath("missing.json");
            else if (a == "FOLDER") args << dir.filePath("folder.json");
            else args << a;
        }
        QProcessEnvironment env;
        for (const auto& [name, value] : c.env) env.insert(name, value);

        const Launcher::Start start = Launcher::prepare(args, env, usual);
        // No configured address is ever printed with its password.
        EXPECT_FALSE(start.error.contains("secret")) << start.error.toStdString();
        if (c.error.isEmpty()) {
            EXPECT_TRUE(start.error.isEmpty()) << start.error.toStdString();
            EXPECT_EQ(start.options.config.apiBaseUrl(), c.apiBaseUrl.isEmpty() ? shippedBase : c.apiBaseUrl);
            if (!c.value.first.isEmpty()) {
                EXPECT_EQ(start.options.config.value(c.value.first).toStdString(), c.value.second.toStdString());
            }
            if (c.value.first == "startTime") {
                EXPECT_EQ(start.startTimeMs, QDateTime::fromString(c.value.second, Qt::ISODateWithMs).toMSecsSinceEpoch());
            } else {
                EXPECT_FALSE(start.startTimeMs);
            }
            // A key the app does not take is named once, with its file.
            EXPECT_EQ(start.warnings.join(" | ").toStdString(),
                      c.ignored.isEmpty() ? std::string()
                                          : (file + ": unknown key \"" + c.ignored + "\" is ignored").toStdString());
            continue;
        }
        EXPECT_TRUE(start.error.contains(c.error)) << start.error.toStdString();
        // A file's message names the file.
        if (c.args.size() == 2 || c.file) {
            const QString named = c.args.size() == 2 ? args[2] : file;
            EXPECT_TRUE(start.error.startsWith(named)) << start.error.toStdString();
        }
    }
}

namespace {

// The boxes the launcher opens, read as each opens; then the broker closes it: a click on its
// button, or Return or Escape, as a box of Qt's own takes them.
struct BoxReader {
    enum class Close { Click, Return, Escape };
    explicit BoxReader(Close how = Close::Click) : close(how) { start(); }
    struct Box {
        QString title;
        QString text;
        QStringList buttons;
    };
    Close close;
    QList<Box> seen;
    bool notClosed = false;
    QPointer<QMessageBox> last;
    QTimer timer;
    void start()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            if (box == last) {
                // The broker's way did not close it: closed here, so the test fails and goes on.
                notClosed = true;
                box->done(0);
                return;
            }
            last = box;
            Box b{box->windowTitle(), box->text(), {}};
            QAbstractButton* button = nullptr;
            for (QAbstractButton* each : box->findChildren<QAbstractButton*>()) {
                if (!each->isVisible()) continue;
                b.buttons << each->text();
                button = each;
            }
            seen << b;
            if (close == Close::Click && button) QTest::mouseClick(button, Qt::LeftButton);
            else if (close != Close::Click) QTest::keyClick(box, close == Close::Return ? Qt::Key_Return : Qt::Key_Escape);
        });
        timer.start();
    }
};

}  // namespace

// A start that cannot go on stops with a box the broker can read: a line in Chinese, then the
// file or folder and what is wrong with it, and a button in Chinese. A second copy leaves, on
// this machine or another, and so does a copy that finds a lock another copy is taking now; a
// folder that cannot be made or read stops the start rather than run on empty settings.
TEST(LauncherTest, AStartThatCannotGoOnSaysWhyInABoxWithAChineseLineAndButton)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("a-file");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    const QString unreadable = dir.filePath("unreadable");
    ASSERT_TRUE(QDir().mkpath(unreadable));
    ASSERT_TRUE(QFile::setPermissions(unreadable, QFileDevice::WriteOwner));
    // Another copy, running with its folder: it holds the lock.
    const QString running = dir.filePath("running");
    ASSERT_TRUE(QDir().mkpath(running));
    QLockFile held(running + "/qorvagent.lock");
    ASSERT_TRUE(held.tryLock(0));
    // Long running: the system's lock alone keeps the folder.
    ASSERT_TRUE(backdate(running + "/qorvagent.lock", 3600));
    // A copy on another machine, whose system lock this machine cannot see.
    const QString elsewhere = dir.filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    {
        QFile f(elsewhere + "/qorvagent.lock");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("4242\nqorvagent\nbroker-laptop.example\n");
    }
    ASSERT_TRUE(backdate(elsewhere + "/qorvagent.lock", 3600));
    // A copy that has just made its lock file and not yet taken the system's lock on it: a lock
    // as this very process writes one, no system lock, dated now. "Now" is when the copy that
    // finds it starts, as its configuration says: the check does not depend on how long the rows
    // before it took.
    const QString starting = dir.filePath("starting");
    ASSERT_TRUE(QDir().mkpath(starting));
    {
        QLockFile own(dir.filePath("own.lock"));
        ASSERT_TRUE(own.tryLock(0));
        ASSERT_TRUE(QFile::copy(dir.filePath("own.lock"), starting + "/qorvagent.lock"));
    }
    QProcessEnvironment startingNow;
    startingNow.insert("QORV_STARTTIME",
                       QFileInfo(starting + "/qorvagent.lock").lastModified().toUTC().toString(Qt::ISODateWithMs));

    struct Row {
        const char* name;
        QStringList args;
        QString headline;
        QStringList details;  // parts of the text after the headline
        int exitCode;
        BoxReader::Close close = BoxReader::Close::Click;
        bool asRoot = true;  // false: the superuser reads anyway, so not as root
        QProcessEnvironment env = {};
    };
    using Close = BoxReader::Close;
    const QString config = "配置有误，汀岚经纪人无法启动。";
    const QString folder = "数据文件夹无法使用，汀岚经纪人无法启动。";
    const QString runningHere = "汀岚经纪人已在运行，请使用已打开的窗口。";
    const QList<Row> rows = {
        {"a configuration that cannot be used", {"--config", dir.filePath("none.json")}, config,
         {dir.filePath("none.json") + ": no such file"}, 2},
        {"a data folder that is a file", {"--data-dir", file}, folder,
         {"The data folder " + file + " is a file, not a folder."}, 2, Close::Return},
        {"a data folder that cannot be made", {"--data-dir", file + "/data"}, folder,
         {"The data folder " + file + "/data cannot be created (Not a directory)."}, 2, Close::Escape},
        {"a data folder that cannot be read", {"--data-dir", unreadable}, folder,
         {"The data folder " + unreadable + " cannot be read (Permission denied)."}, 2, Close::Click, false},
        {"another copy running with the folder", {"--data-dir", running}, runningHere,
         {"already running with the data folder " + running,
          "The lock file " + running + "/qorvagent.lock may be removed only when no copy of qorvagent runs with that folder."},
         1},
        {"a copy on another machine", {"--data-dir", elsewhere}, "汀岚经纪人正在另一台电脑上使用这个数据文件夹，请先在那台电脑上退出。",
         {"qorvagent runs with the data folder " + elsewhere + " on the machine \"broker-laptop.example\" (process 4242)",
          "The lock file " + elsewhere + "/qorvagent.lock may be removed when qorvagent does not run there."},
         1},
        {"a copy taking the lock now", {"--data-dir", starting}, runningHere,
         {"already running with the data folder " + starting + " (process " + QString::number(QCoreApplication::applicationPid()) + ")"},
         1, Close::Click, true, startingNow},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.asRoot && ::geteuid() == 0) {
            std::printf("[ skipped  ] %s: the superuser reads anyway\n", row.name);
            continue;
        }
        BoxReader reader(row.close);
        // A start time given sets the process's clock: the system's again after the row.
        const auto systemClock = qScopeGuard([] { platform::Clock::install(nullptr); });
        const Launcher::Begun begun = Launcher::begin(QStringList{"qorvagent"} + row.args, row.env,
                                                      dir.filePath("config/config.json"), true);
        EXPECT_EQ(begun.exitCode, row.exitCode);
        EXPECT_FALSE(begun.lock);
        ASSERT_EQ(reader.seen.size(), 1);
        EXPECT_FALSE(reader.notClosed);
        const BoxReader::Box& box = reader.seen.front();
        EXPECT_EQ(box.title.toStdString(), "qorvagent");
        EXPECT_EQ(box.text.section('\n', 0, 0).toStdString(), row.headline.toStdString());
        for (const QString& part : row.details)
            EXPECT_TRUE(box.text.section('\n', 1).contains(part)) << box.text.toStdString();
        EXPECT_EQ(box.buttons.join(" | ").toStdString(), "确定");
    }
    // The copies that keep the folder keep their locks as they were.
    EXPECT_TRUE(held.isLocked());
    EXPECT_TRUE(QFile::exists(elsewhere + "/qorvagent.lock"));
    EXPECT_TRUE(QFile::exists(starting + "/qorvagent.lock"));

    // A folder of its own: the start goes on, holding the folder's lock, and no box opens.
    BoxReader reader;
    const Launcher::Begun begun = Launcher::begin({"qorvagent", "--data-dir", dir.filePath("new/data")},
                                                  QProcessEnvironment(), dir.filePath("config/config.json"), true);
    EXPECT_EQ(begun.exitCode, 0);
    ASSERT_TRUE(begun.lock);
    EXPECT_TRUE(begun.lock->isHeld());
    EXPECT_TRUE(QFileInfo(dir.filePath("new/data")).isDir());
    EXPECT_TRUE(reader.seen.isEmpty());
    QFile::setPermissions(unreadable, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Each data folder keeps its own secrets: a sign-in or a sign-out in one leaves another's as they
// were, and every path to one folder (a link, the default folder by its real path) finds the
// same ones. The default folder keeps the keyring name every folder shared before, so what an
// earlier version stored is still found after the update.
TEST(LauncherTest, EachDataFolderKeepsItsOwnSecrets)
{
    qorvtest::resetProcessServices();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The desktop's data folder is reached through a link (a home folder moved to another disk).
    ASSERT_TRUE(QDir().mkpath(dir.filePath("disk/share")));
    ASSERT_TRUE(QFile::link(dir.filePath("disk/share"), dir.filePath("share")));
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    const bool hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("share")));
    const auto startWith = [&](const QStringList& more) {
        return Launcher::prepare(QStringList{"qorvagent", "--bundle-id", "com.velmo.Test"} + more, QProcessEnvironment(),
                                 dir.filePath("no-config.json"));
    };
    ASSERT_TRUE(QDir().mkpath(dir.filePath("first")));
    ASSERT_TRUE(QFile::link(dir.filePath("first"), dir.filePath("first-link")));
    const Launcher::Start first = startWith({"--data-dir", dir.filePath("first")});
    const Launcher::Start firstByLink = startWith({"--data-dir", dir.filePath("first-link")});
    const Launcher::Start second = startWith({"--data-dir", dir.filePath("second")});
    const Launcher::Start usual = startWith({});
    EXPECT_EQ(usual.options.dataDir.toStdString(), dir.filePath("share/qorvagent/com.velmo.Test").toStdString());
    EXPECT_EQ(usual.secretService.toStdString(), "qorvagent/com.velmo.Test");
    // The default folder named on the command line is still the default folder, also by the
    // path the link leads to.
    EXPECT_EQ(startWith({"--data-dir", usual.options.dataDir + "/"}).secretService.toStdString(),
              usual.secretService.toStdString());
    EXPECT_EQ(startWith({"--data-dir", dir.filePath("disk/share/qorvagent/com.velmo.Test")}).secretService.toStdString(),
              usual.secretService.toStdString());
    EXPECT_EQ(firstByLink.secretService.toStdString(), first.secretService.toStdString());
    EXPECT_NE(first.secretService.toStdString(), second.secretService.toStdString());
    if (hadDataHome) qputenv("XDG_DATA_HOME", dataHome);
    else qunsetenv("XDG_DATA_HOME");

    // One run of the app: the folder's settings file (in the test's own folder, also for the
    // default one) and its secrets, over the one keyring of the desktop.
    auto keyring = std::make_shared<qorvtest::FakeKeyring>();
    const auto run = [&](const Launcher::Start& start, const QString& folder, const std::function<void()>& act) {
        auto secrets = std::make_shared<platform::KeychainSecretStore>(start.secretService, keyring,
                                                                       platform::KeychainSecretStore::Timing{});
        support::SettingsStore& settings = support::SettingsStore::instance();
        settings.open(dir.filePath(folder + "/settings.json"), secrets);
        ASSERT_TRUE(QTest::qWaitFor([&] { return settings.secretsLoaded(); }, 30000));
        act();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !secrets->busy(); }, 30000));
        settings.close();
    };
    run(usual, "usual", [] { support::Session::signIn("13900139000", "usual_pw", {{"userid", "9"}}); });
    run(first, "first", [] {
        EXPECT_EQ(support::Session::typedPassword().toStdString(), "");
        support::Session::signIn("13800138000", "first_pw", {{"userid", "1"}});
    });
    run(second, "second", [] {
        EXPECT_EQ(support::Session::typedPassword().toStdString(), "");
        support::Session::signIn("13700137000", "second_pw", {{"userid", "2"}});
        support::Session::signOut();
    });
    // The same folder by its link: the same settings file and the same secrets.
    run(firstByLink, "first", [] { EXPECT_EQ(support::Session::typedPassword().toStdString(), "first_pw"); });
    run(usual, "usual", [] { EXPECT_EQ(support::Session::typedPassword().toStdString(), "usual_pw"); });
    qorvtest::resetProcessServices();
}

namespace {

// How a data folder refuses writes, each for real, also to the superuser: a file-size limit of
// this process (no file may grow at all), the folder's permissions, a full file system, a
// read-only mount. The last two need a mount namespace of their own: a child of this test
// program runs them there.
enum class Refusal { SizeLimit, Permissions, FullFileSystem, ReadOnlyMount };
// What else the folder holds: the lock of a copy that crashed (this machine's, its process gone),
// which cannot be taken over while nothing in the folder can be removed; or a settings file that
// cannot be read (a power cut during another program's write), which cannot be kept aside yet.
enum class Left { Nothing, CrashedCopysLock, DamagedSettings };
const QByteArray kDamaged = "{\"everLaunched\": true, \"lcity\": \"成";
const char* kLauncherChild = "QORV_LAUNCHER_CHILD";

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The start of a second copy on the folder, by the path given: its exit code and what its box said.
std::pair<int, QString> secondStart(const QString& folder)
{
    BoxReader reader;
    const Launcher::Begun begun = Launcher::begin({"qorvagent", "--data-dir", folder}, QProcessEnvironment(),
                                                  folder + "/none.json", true);
    return {begun.exitCode, reader.seen.isEmpty() ? QString() : reader.seen.front().text};
}

// A later start of a broker who chose his city and signed in once, on a data folder that cannot
// be written: the app starts on what the folder holds, says once that it cannot save and why (in
// the same alert as that the settings could not be read, when they could not), writes nothing
// there, keeps a second copy out, and saves everything once the folder takes writes again.
void startOnAFolderThatRefusesWrites(const QString& dir, Refusal refusal, Left left)
{
    const QString data = dir + "/data";
    const QString settings = data + "/settings.json";
    ASSERT_TRUE(QDir().mkpath(data));
    if (refusal == Refusal::FullFileSystem) {
        ASSERT_EQ(::mount("tmpfs", QFile::encodeName(data).constData(), "tmpfs", 0, "size=64k"), 0) << std::strerror(errno);
    }
    {
        QFile f(settings);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(left == Left::DamagedSettings
                    ? kDamaged
                    : "{\"everLaunched\": true, \"firstLaunch\": false, \"lcity\": \"成都市\", \"lusername\": \"13800138000\"}\n");
    }
    // The same folder by another path, and a folder of another copy's own.
    ASSERT_TRUE(QFile::link(data, dir + "/link"));
    ASSERT_TRUE(QDir().mkpath(dir + "/other"));
    if (left == Left::CrashedCopysLock) {
        QProcess crashed;
        crashed.start("true", QStringList());
        ASSERT_TRUE(crashed.waitForStarted());
        const qint64 pid = crashed.processId();
        ASSERT_TRUE(crashed.waitForFinished());
        QLockFile own(dir + "/own.lock");
        ASSERT_TRUE(own.tryLock(0));
        const QByteArray ours = fileBytes(dir + "/own.lock");
        QFile f(data + "/qorvagent.lock");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::number(pid) + ours.mid(ours.indexOf('\n')));
    }
    if (refusal == Refusal::FullFileSystem) {
        QFile filler(data + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
    }
    const QByteArray folder = QFile::encodeName(data);
    if (refusal == Refusal::ReadOnlyMount) {
        ASSERT_EQ(::mount(folder.constData(), folder.constData(), nullptr, MS_BIND, nullptr), 0) << std::strerror(errno);
        ASSERT_EQ(::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0)
            << std::strerror(errno);
    }
    const QByteArray before = fileBytes(settings);
    const QStringList held = entries(data);

    qorvtest::resetProcessServices();
    std::optional<qorvtest::FileSizeLimit> limit;
    if (refusal == Refusal::SizeLimit) limit.emplace(0);
    std::optional<qorvtest::UnwritableFolder> unwritable;
    if (refusal == Refusal::Permissions) unwritable.emplace(data);
    // No server answers: the update check fails at once, as without a network.
    QProcessEnvironment env;
    env.insert("QORV_APIBASEURL", "http://127.0.0.1:9/app/v1/");
    Launcher::Begun begun =
        Launcher::begin({"qorvagent", "--data-dir", data, "--cache-dir", dir + "/cache"}, env, dir + "/none.json", false);
    ASSERT_EQ(begun.exitCode, 0);
    ASSERT_TRUE(begun.lock);
    EXPECT_FALSE(begun.lock->isHeld());
    auto clock = std::make_shared<platform::FakeClock>();
    platform::Clock::install(clock);
    platform::Animation::setInstant(true);
    auto app = std::make_unique<platform::Application>(begun.options);
    app->urlOpener().setHandOffEnabled(false);
    Launcher::openDataFolder(begun, std::make_shared<platform::MemorySecretStore>());
    app->setDelegate(std::make_shared<app::AppDelegate>());
    app->launch();
    qorvtest::processEvents();
    support::SettingsStore::instance().flush();  // as at quit
    qorvtest::processEvents();

    auto nav = std::dynamic_pointer_cast<platform::NavigationController>(app->rootViewController());
    ASSERT_TRUE(nav);
    auto login = std::dynamic_pointer_cast<account::LoginViewController>(nav->viewControllers().front());
    ASSERT_TRUE(login);
    const bool damaged = left == Left::DamagedSettings;
    EXPECT_EQ(login->userName()->text().toStdString(), damaged ? "" : "13800138000");
    EXPECT_EQ(support::SettingsStore::instance().read("lcity").toString().toStdString(), damaged ? "" : "成都市");
    // Said once, in one alert, however often the saves fail: why the settings cannot be saved (a
    // folder that takes no writes is named; a full disk is said as such), and, when the file
    // could not be read, that, with where it will be kept (nothing is copied before the folder
    // can be written).
    const bool folderRefuses = refusal == Refusal::Permissions || refusal == Refusal::ReadOnlyMount;
    const QString keptAt = settings + ".unreadable";
    const std::string said =
        !damaged ? (folderRefuses ? "设置无法保存：以下数据文件夹不可写入，可以写入后将自动保存。\n" + data.toStdString()
                                  : "设置无法保存，请检查磁盘空间。空间恢复后将自动保存。")
                 : "设置文件无法读取，已按新安装启动，请重新登录并选择城市。" +
                       std::string(folderRefuses ? "设置无法保存：数据文件夹不可写入。原文件暂留原处，数据文件夹可以写入后将保存为：\n"
                                                 : "设置无法保存，请检查磁盘空间。原文件暂留原处，空间恢复后将保存为：\n") +
                       keptAt.toStdString();
    EXPECT_EQ(platform::AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(qorvtest::alertMessage().toStdString(), said);
    EXPECT_TRUE(qorvtest::tapAlertButton("确定"));
    support::SettingsStore::instance().flush();
    ASSERT_TRUE(qorvtest::waitUntilIdle());
    EXPECT_FALSE(qorvtest::alertShown());
    // Nothing was written in the folder: no lock, no temporary file, the settings as they were.
    EXPECT_EQ(entries(data).join(" ").toStdString(), held.join(" ").toStdString());
    EXPECT_EQ(fileBytes(settings).toStdString(), before.toStdString());

    // A second copy on the folder stays out, by either path, and leaves it as it is; a copy with
    // a folder of its own starts.
    for (const QString& path : {data, dir + "/link"}) {
        SCOPED_TRACE(path.toStdString());
        const auto [exitCode, said] = secondStart(path);
        EXPECT_EQ(exitCode, 1);
        EXPECT_TRUE(said.contains("qorvagent is already running with the data folder " + path)) << said.toStdString();
    }
    EXPECT_EQ(entries(data).join(" ").toStdString(), held.join(" ").toStdString());
    EXPECT_EQ(secondStart(dir + "/other").first, 0);

    // The folder takes writes again: the next save takes the folder's lock and saves.
    switch (refusal) {
    case Refusal::SizeLimit: limit.reset(); break;
    case Refusal::Permissions: unwritable.reset(); break;
    case Refusal::FullFileSystem: ASSERT_TRUE(QFile::remove(data + "/filler")); break;
    case Refusal::ReadOnlyMount:
        ASSERT_EQ(::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT | MS_BIND, nullptr), 0) << std::strerror(errno);
        break;
    }
    support::SettingsStore::instance().write("lcity", "重庆市");
    support::SettingsStore::instance().flush();
    EXPECT_TRUE(begun.lock->isHeld());
    EXPECT_TRUE(QFile::exists(data + "/qorvagent.lock"));
    const QByteArray saved = fileBytes(settings);
    EXPECT_TRUE(saved.contains("重庆市")) << saved.toStdString();
    EXPECT_EQ(saved.contains("13800138000"), !damaged) << saved.toStdString();
    EXPECT_EQ(fileBytes(keptAt).toStdString(), damaged ? kDamaged.toStdString() : "");

    platform::AlertView::dismissAll();
    app.reset();
    qorvtest::processEvents();
    qorvtest::resetProcessServices();
}

}  // namespace

namespace {

const char* kNoFolderLock = "no-folder-lock";
const char* kNoFolderLockLine = "cannot be locked against a second copy (No locks available)";

// Runs this test program's child test in a user and mount namespace of its own (a user
// namespace maps this user to root there, so that it may mount, as root or not), with `mode`;
// false when this machine gives a test none.
bool runChild(const char* mode, const QString& dir, const char* test, QString* output)
{
    const QString unshare = QStandardPaths::findExecutable("unshare");
    if (unshare.isEmpty() || QProcess::execute(unshare, {"-rm", "true"}) != 0) return false;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kLauncherChild, mode);
    env.insert("QORV_LAUNCHER_CHILD_DIR", dir);
    // The child starts the app as a broker does, pages in Chromium's own processes: in one process
    // with the test, a page's writes on a full file system can hold the child's exit for good.
    env.insert("QORV_TEST_CHROMIUM_FLAGS", "");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(unshare, {"-rm", QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=") + test});
    EXPECT_TRUE(child.waitForFinished(120000)) << "the child did not end";
    *output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output->toStdString();
    EXPECT_TRUE(output->contains("[  PASSED  ] 1 test")) << output->toStdString();
    return true;
}

// From now on this process's flock() fails as on a file system without locks (a network one
// whose lock service does not answer says ENOLCK).
bool failFlock()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_flock, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOLCK & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

}  // namespace

// A file system that cannot lock the folder itself starts the app as before the folder's lock,
// with one line on stderr each start: the lock file still keeps a second copy out of a folder
// that can be written, and, as before, nothing keeps it out of one that cannot.
TEST(LauncherTest, AFileSystemWithoutFolderLocksStartsTheAppAsBeforeWithOneLine)
{
    if (qEnvironmentVariableIsSet(kLauncherChild)) GTEST_SKIP();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString output;
    if (!runChild(kNoFolderLock, dir.path(), "LauncherChild.AFileSystemWithoutFolderLocks", &output))
        GTEST_SKIP() << "this machine gives no mount namespace to a test (unshare -rm)";
    // The three copies that started said it once each; the one kept out said nothing of it.
    EXPECT_EQ(output.count(kNoFolderLockLine), 3) << output.toStdString();
}

TEST(LauncherChild, AFileSystemWithoutFolderLocks)
{
    if (qEnvironmentVariable(kLauncherChild) != kNoFolderLock)
        GTEST_SKIP() << "runs as a child of LauncherTest.AFileSystemWithoutFolderLocksStartsTheAppAsBeforeWithOneLine";
    const QString dir = qEnvironmentVariable("QORV_LAUNCHER_CHILD_DIR");
    ASSERT_TRUE(failFlock()) << std::strerror(errno);
    const auto begin = [&](const QString& folder) {
        return Launcher::begin({"qorvagent", "--data-dir", folder}, QProcessEnvironment(), dir + "/none.json", false);
    };
    // A folder that can be written: the first copy holds the lock file, the second stays out.
    const Launcher::Begun first = begin(dir + "/data");
    EXPECT_EQ(first.exitCode, 0);
    ASSERT_TRUE(first.lock);
    EXPECT_TRUE(first.lock->isHeld());
    EXPECT_EQ(begin(dir + "/data").exitCode, 1);
    // A read-only one: both start, neither holding anything.
    const QByteArray readOnly = QFile::encodeName(dir + "/read-only");
    ASSERT_TRUE(QDir().mkpath(dir + "/read-only"));
    ASSERT_EQ(::mount(readOnly.constData(), readOnly.constData(), nullptr, MS_BIND, nullptr), 0) << std::strerror(errno);
    ASSERT_EQ(::mount(nullptr, readOnly.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
    const Launcher::Begun third = begin(dir + "/read-only");
    const Launcher::Begun fourth = begin(dir + "/read-only");
    EXPECT_EQ(third.exitCode, 0);
    EXPECT_EQ(fourth.exitCode, 0);
    std::fflush(stderr);
}

TEST(LauncherTest, AFullOrReadOnlyDataFolderStartsTheAppOnTheSettingsItHolds)
{
    if (qEnvironmentVariableIsSet(kLauncherChild)) GTEST_SKIP();
    const struct Row {
        const char* name;
        const char* mode;  // the child's, in a mount namespace of its own; none: in this process
        Refusal refusal = Refusal::SizeLimit;  // in this process
    } rows[] = {
        {"a disk that takes no more bytes", nullptr, Refusal::SizeLimit},
        {"a folder its permissions keep writes out of", nullptr, Refusal::Permissions},
        {"a full file system", "full"},
        {"a full file system with a damaged settings file", "full-damaged"},
        {"a read-only mount", "read-only"},
        {"a read-only mount with the lock of a copy that crashed", "read-only-after-crash"},
        {"a read-only mount with a damaged settings file", "read-only-damaged"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        if (!row.mode) {
            startOnAFolderThatRefusesWrites(dir.path(), row.refusal, Left::Nothing);
            continue;
        }
        QString output;
        if (!runChild(row.mode, dir.path(), "LauncherChild.AFolderThatRefusesWritesStartsTheApp", &output))
            std::printf("[ skipped  ] %s: this machine gives no mount namespace to a test (unshare -rm)\n", row.name);
    }
}

TEST(LauncherChild, AFolderThatRefusesWritesStartsTheApp)
{
    const QString mode = qEnvironmentVariable(kLauncherChild);
    if (mode.isEmpty() || mode == kNoFolderLock)
        GTEST_SKIP() << "runs as a child of LauncherTest.AFullOrReadOnlyDataFolderStartsTheAppOnTheSettingsItHolds";
    startOnAFolderThatRefusesWrites(qEnvironmentVariable("QORV_LAUNCHER_CHILD_DIR"),
                                    mode.startsWith("full") ? Refusal::FullFileSystem : Refusal::ReadOnlyMount,
                                    mode == "read-only-after-crash" ? Left::CrashedCopysLock
                                    : mode.endsWith("-damaged")     ? Left::DamagedSettings
                                                                    : Left::Nothing);
}
