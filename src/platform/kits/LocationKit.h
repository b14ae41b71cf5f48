#pragma once

#include <QtPlugin>
#include <functional>
#include <memory>

namespace platform {

// A running system position source.
class PositionSource {
public:
    virtual ~PositionSource() = default;
    virtual void startUpdates() = 0;
    virtual void stopUpdates() = 0;
};

// What a position source reports, on the main thread: valid WGS-84 positions, and errors (denied:
// the user or the machine refused).
struct PositionHandlers {
    std::function<void(double latitude, double longitude)> onPosition;
    std::function<void(bool denied)> onError;
};

// Qt Positioning lives in a module of its own, loaded when a position is first asked for, so that
// starting the app does not pay for it.
class LocationKit {
public:
    virtual ~LocationKit() = default;
    // The machine's default source, not started; null when it has none.
    virtual std::unique_ptr<PositionSource> createDefaultSource(PositionHandlers handlers) = 0;
};

// The positioning module, loaded on the first call; null when it cannot be loaded.
LocationKit* locationKit();

}  // namespace platform

#define QORV_LOCATION_KIT_IID "org.qorvagent.LocationKit/1"
Q_DECLARE_INTERFACE(platform::LocationKit, QORV_LOCATION_KIT_IID)
