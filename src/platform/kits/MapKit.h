#pragma once

#include <QString>

namespace platform {

// Map kit stand-in: started once with an access key; a test can make the start fail.
class MapKit {
public:
    static bool start(const QString& accessKey);
    static void setStartShouldFail(bool fail);
    static bool isStarted();
    static QString accessKey();
    // Back to the start-up state, with every stand-in of the kit (location, searches, the system
    // map app): tests call it between cases.
    static void reset();
};

}  // namespace platform
