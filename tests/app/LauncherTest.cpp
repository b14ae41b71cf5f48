// The launcher's start from a command line, configuration files and environment: a configuration
// that cannot be used stops the start with a message naming what is wrong, never a quiet fall
// back to the shipped defaults (and the server they name).
#include "app/Launcher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
