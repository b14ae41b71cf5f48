#pragma once

#include "platform/core/Application.h"

#include <QProcessEnvironment>
#include <QStringList>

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
    // be there, and either must be readable JSON. The API base URL must be http or https (a
    // missing final "/" is added) and a fixed location, when set, a position.
    static Start prepare(const QStringList& args, const QProcessEnvironment& env, const QString& defaultConfigFile);
    static int run(int argc, char** argv);
};

}  // namespace app
