// The launcher's start from a command line, configuration files and environment: a configuration
// that cannot be used stops the start with a message naming what is wrong, never a quiet fall
// back to the shipped defaults (and the server they name); so does a data folder that cannot be
// used, and the broker reads why in a box.
#include "app/Launcher.h"
#include "harness/FakeKeyring.h"
#include "harness/FileSizeLimit.h"
#include "harness/Services.h"
#include "platform/core/SecretStore.h"
#include "support/Session.h"
#include "support/SettingsStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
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
};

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
        {"a key like none", {}, "{\"colour\": \"red\"}", {}, "unknown key \"colour\"", {}},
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
        {"an empty website", {}, "{\"websiteUrl\": \"\"}", {}, "websiteUrl \"\" is not an http or https address", {}},
        {"hosts that are good", {}, "{\"apiHost\": \"https://a.example.com\", \"webHost\": \"http://10.0.0.5:8080/\"}", {}, {}, {},
         {"webHost", "http://10.0.0.5:8080/"}},
        {"a fixed location as a list", {}, "{\"fixedLocation\": [30.66342, 104.072227]}", {}, {}, {},
         {"fixedLocation", "30.66342,104.072227"}},
        {"a fixed location list off the earth", {}, "{\"fixedLocation\": [91, 104.07]}", {}, "fixedLocation \"91,104.07\"", {}},
        {"a fixed location list of one number", {}, "{\"fixedLocation\": [30.66]}", {},
         "\"fixedLocation\" must be \"latitude,longitude\" or [latitude, longitude]", {}},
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
// file or folder and what is wrong with it, and a button in Chinese. A second copy leaves, a
// folder that cannot be made, locked or written stops the start rather than save nothing.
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
    const QString readOnly = dir.filePath("read-only");
    ASSERT_TRUE(QDir().mkpath(readOnly));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Another copy, running with its folder: it holds the lock.
    const QString running = dir.filePath("running");
    ASSERT_TRUE(QDir().mkpath(running));
    QLockFile held(running + "/qorvagent.lock");
    ASSERT_TRUE(held.tryLock(0));

    struct Row {
        const char* name;
        QStringList args;
        QString headline;
        QStringList details;  // parts of the text after the headline
        int exitCode;
        BoxReader::Close close = BoxReader::Close::Click;
        qint64 fileSizeLimit = -1;  // a disk that takes this many bytes per file; -1: no limit
        bool asRoot = true;         // false: the superuser writes anyway, so not as root
    };
    using Close = BoxReader::Close;
    const QString config = "配置有误，汀岚经纪人无法启动。";
    const QString folder = "数据文件夹无法使用，汀岚经纪人无法启动。";
    const QList<Row> rows = {
        {"a configuration that cannot be used", {"--config", dir.filePath("none.json")}, config,
         {dir.filePath("none.json") + ": no such file"}, 2},
        {"a data folder that is a file", {"--data-dir", file}, folder,
         {"The data folder " + file + " is a file, not a folder."}, 2, Close::Return},
        {"a data folder that cannot be made", {"--data-dir", file + "/data"}, folder,
         {"The data folder " + file + "/data cannot be created (Not a directory)."}, 2, Close::Escape},
        {"a data folder on a full disk", {"--data-dir", dir.filePath("full")}, folder,
         {"The data folder " + dir.filePath("full") + " cannot be written (File too large)."}, 2, Close::Click, 0},
        {"a read-only data folder", {"--data-dir", readOnly}, folder,
         {"The data folder " + readOnly + " cannot be written (Permission denied)."}, 2, Close::Click, -1, false},
        {"another copy running with the folder", {"--data-dir", running}, "汀岚经纪人已在运行，请使用已打开的窗口。",
         {"already running with the data folder " + running,
          "The lock file " + running + "/qorvagent.lock may be removed only when no copy of qorvagent runs with that folder."},
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.asRoot && ::geteuid() == 0) {
            std::printf("[ skipped  ] %s: the superuser writes anyway\n", row.name);
            continue;
        }
        BoxReader reader(row.close);
        Launcher::Begun begun;
        {
            std::optional<qorvtest::FileSizeLimit> full;
            if (row.fileSizeLimit >= 0) full.emplace(row.fileSizeLimit);
            begun = Launcher::begin(QStringList{"qorvagent"} + row.args, QProcessEnvironment(),
                                    dir.filePath("config/config.json"), true);
        }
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
    // Nothing was left behind where the app could not start, and the running copy keeps its lock.
    EXPECT_EQ(QDir(dir.filePath("full")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(" ").toStdString(), "");
    EXPECT_TRUE(held.isLocked());

    // A folder of its own: the start goes on, holding the folder's lock, and no box opens.
    BoxReader reader;
    const Launcher::Begun begun = Launcher::begin({"qorvagent", "--data-dir", dir.filePath("new/data")},
                                                  QProcessEnvironment(), dir.filePath("config/config.json"), true);
    EXPECT_EQ(begun.exitCode, 0);
    ASSERT_TRUE(begun.lock);
    EXPECT_TRUE(begun.lock->isLocked());
    EXPECT_TRUE(QFileInfo(dir.filePath("new/data")).isDir());
    EXPECT_TRUE(reader.seen.isEmpty());
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Each data folder keeps its own secrets: a sign-in or a sign-out in one leaves another's as they
// were. The default folder keeps the keyring name every folder shared before, so what an earlier
// version stored is still found after the update.
TEST(LauncherTest, EachDataFolderKeepsItsOwnSecrets)
{
    qorvtest::resetProcessServices();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto startWith = [&](const QStringList& more) {
        return Launcher::prepare(QStringList{"qorvagent", "--bundle-id", "com.velmo.Test"} + more, QProcessEnvironment(),
                                 dir.filePath("no-config.json"));
    };
    const Launcher::Start first = startWith({"--data-dir", dir.filePath("first")});
    const Launcher::Start second = startWith({"--data-dir", dir.filePath("second")});
    const Launcher::Start usual = startWith({});
    EXPECT_EQ(usual.secretService.toStdString(), "qorvagent/com.velmo.Test");
    // The default folder named on the command line is still the default folder.
    EXPECT_EQ(startWith({"--data-dir", usual.options.dataDir + "/"}).secretService.toStdString(),
              usual.secretService.toStdString());
    EXPECT_NE(first.secretService.toStdString(), second.secretService.toStdString());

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
    run(first, "first", [] { EXPECT_EQ(support::Session::typedPassword().toStdString(), "first_pw"); });
    run(usual, "usual", [] { EXPECT_EQ(support::Session::typedPassword().toStdString(), "usual_pw"); });
    qorvtest::resetProcessServices();
}
