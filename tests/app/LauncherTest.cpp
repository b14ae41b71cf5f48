// The launcher's start from a command line, configuration files and environment: a configuration
// that cannot be used stops the start with a message naming what is wrong, never a quiet fall
// back to the shipped defaults (and the server they name).
#include "app/Launcher.h"
#include "harness/FakeKeyring.h"
#include "harness/Services.h"
#include "platform/core/SecretStore.h"
#include "support/Session.h"
#include "support/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using app::Launcher;

namespace {

struct Case {
    const char* name;
    QStringList args;                       // after the program's name; FILE stands for the case's file
    QByteArray file;                        // written to FILE; none when empty
    QList<std::pair<QString, QString>> env; // QORV_ variables
    QString error;                          // a part of the message; empty: the app starts
    QString apiBaseUrl;                     // when it starts; empty: the shipped one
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
        if (!c.file.isEmpty()) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.file);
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
        if (c.error.isEmpty()) {
            EXPECT_TRUE(start.error.isEmpty()) << start.error.toStdString();
            EXPECT_EQ(start.options.config.apiBaseUrl(), c.apiBaseUrl.isEmpty() ? shippedBase : c.apiBaseUrl);
            continue;
        }
        EXPECT_TRUE(start.error.contains(c.error)) << start.error.toStdString();
        // A file's message names the file.
        if (c.args.size() == 2 || !c.file.isEmpty()) {
            const QString named = c.args.size() == 2 ? args[2] : file;
            EXPECT_TRUE(start.error.startsWith(named)) << start.error.toStdString();
        }
    }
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
