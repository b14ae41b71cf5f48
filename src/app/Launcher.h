#pragma once

#include "platform/core/Application.h"

#include <QProcessEnvironment>
#include <QStringList>
#include <memory>

class QLockFile;

namespace app {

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
        // The keyring service the secrets of the data folder are kept under.
        QString secretService;
        QString error;  // empty when the app can start
    };
    // The options the command line, the configuration files and the environment give. The user's
    // usual configuration file (defaultConfigFile) may be absent; a file named by --config must
    // be there, and either must be readable JSON of known keys (platform::Config::load). The API
    // base URL and the hosts must be http or https addresses without credentials, query or
    // fragment (a missing final "/" is added to the base URL), and a fixed location, when set, a
    // position. A message names where the wrong value came from (the file or the variable) and
    // never prints a password.
    static Start prepare(const QStringList& args, const QProcessEnvironment& env, const QString& defaultConfigFile);

    // The start as far as the application object: what prepare() gives, and the data folder made
    // and locked for this run, one copy of the app per folder (the lock is held while `lock`
    // lives). A start that cannot go on is told on stderr and, with `boxes` (where a window can
    // show), in a box the broker closes: a line in Chinese, then what is wrong (the file, key or
    // folder). Its exit status is then not 0: 1 when another copy runs with the folder, 2 when
    // the configuration or the folder cannot be used.
    struct Begun {
        platform::Application::Options options;
        // The keyring service the secrets of the data folder are kept under.
        QString secretService;
        std::unique_ptr<QLockFile> lock;
        int exitCode = 0;
    };
    static Begun begin(const QStringList& args, const QProcessEnvironment& env, const QString& defaultConfigFile,
                       bool boxes);
    static int run(int argc, char** argv);
};

}  // namespace app
