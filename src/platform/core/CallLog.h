#pragma once

#include <QStringList>

namespace platform {

// What the outside-kit stand-ins were asked, in order ("ShareKit.registerApp appKey=…"), so the
// start-up order can be read back. Keys are never written here; only their names.
class CallLog {
public:
    static void record(const QString& call);
    static QStringList calls();
    static void clear();
};

}  // namespace platform
