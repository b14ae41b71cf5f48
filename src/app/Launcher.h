#pragma once

#include "platform/core/Application.h"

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
    static int run(int argc, char** argv);
};

}  // namespace app
