#pragma once

#include "platform/core/Application.h"

#include <QProcessEnvironment>
#include <QStringList>
#include <memory>
#include <optional>

namespace platform {
class SecretStore;
}

namespace app {

class DataFolderLock;

// Process entry: reads the command line and configuration, makes the application object and
// hands control to the application delegate.
class Launcher {
public:
    struct Arguments {
        QSize screenSize{320, 568};
        QString bundleId;
        QString configFile;
        QString dataDir;
        QString cacheDir;
        bool ok = true;
        QString error;
    };
    static Arguments parse(const QStringList& args);

    // What the app starts with, or why it cannot start.
    struct Start {
        platform::Application::Options options;
        // The keyring service the secrets of the data folder are kept under, named by the folder's
        // resolved path, so that every path to one folder finds the same secrets.
        QString secretService;
        QString error;  // empty when the app can start
        // What the start goes on despite: configuration keys that are ignored.
        QStringList warnings;
        // The moment the app's clock reads at the start ("startTime"), in milliseconds since 1970;
        // none: the system's clock.
        std::optional<qint64> startTimeMs;
    };
    // The options the command line, the configuration files and the environment give. The user's
    // usual configuration file (defaultConfigFile) may be absent; a file named by --config must
    // be there, and either must be readable JSON (platform::Config::load). The API base URL and
    // the hosts must be http or https addresses without credentials, query or fragment (a missing
    // final "/" is added to the base URL), the website, when set, an http or https address, and a
    // fixed location, when set, a position, and the start time, when set, a date and time with its
    // zone (ISO 8601: "2026-03-10T09:15:00+08:00", "2026-03-10T01:15:00.250Z"). A message names
    // where the wrong value came from (the file or the variable) and never prints a password.
    static Start prepare(const QStringList& args, const QProcessEnvironment& env, const QString& defaultConfigFile);

    // The start as far as the application object: what prepare() gives, and the data folder made
    // and locked for this run, one copy of the app per folder (DataFolderLock; the lock is held
    // while `lock` lives). A folder that can be read but not written (full, read-only) still
    // starts the app, on the settings it holds, without the lock file (the folder's own lock
    // still keeps a second copy out): the options' write check then keeps every write out of
    // the folder until the lock file can be taken. A start that cannot go on
    // is told on stderr and, with `boxes` (where a window can show), in a box the broker closes:
    // a line in Chinese, then what is wrong (the file, key or folder). Its exit status is then not
    // 0: 1 when another copy runs with the folder (here or on another machine), 2 when the
    // configuration or the folder cannot be used (it cannot be made or read, or is a file).
    struct Begun {
        platform::Application::Options options;
        // The keyring service the secrets of the data folder are kept under.
        QString secretService;
        std::shared_ptr<DataFolderLock> lock;
        int exitCode = 0;
    };
    static Begun begin(const QStringList& args, const QProcessEnvironment& env, const QString& defaultConfigFile,
                       bool boxes);
    // Opens the data folder's settings (with the folder's write check) over the secret store, and
    // gives the shared helpers their folder and screen: what the app does between begin() and its
    // first screen.
    static void openDataFolder(const Begun& begun, std::shared_ptr<platform::SecretStore> secrets);
    static int run(int argc, char** argv);
};

}  // namespace app
