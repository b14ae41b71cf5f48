#pragma once

#include <QStringList>

namespace platform {

// What the outside-kit stand-ins were asked, in order ("ShareKit.registerApp appKey=…"), so the
// start-up order can be read back. Keys are never written here; only their names. A running app
// calls the kits for as long as it runs: the log keeps the newest `limit()` calls only.
class CallLog {
public:
    static void record(const QString& call);
    // Oldest first.
    static QStringList calls();
    static void clear();
    static qsizetype limit();
};

}  // namespace platform
