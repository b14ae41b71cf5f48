#pragma once

#include "platform/kits/GeoTypes.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QGeoPositionInfoSource;

namespace platform {

// Why locating failed, in the phone's codes: 0 the position is unknown for now, 1 the user or
// the machine refused.
struct LocationError {
    enum Code { LocationUnknown = 0, Denied = 1 };
    int code = LocationUnknown;
    QString description;
};

// Where device positions come from, shared by every location user of the process. Qt Positioning
// when the machine has a source that answers within ten seconds (its WGS-84 positions converted to
// BD-09; Qt Positioning is a module loaded by the first start), else the configured fixed BD-09
// position ("fixedLocation": "latitude,longitude"), else a failure. Tests switch the
// system source off and give positions or failures by hand; nothing they do reaches a real source.
class LocationSource {
public:
    using FixHandler = std::function<void(const Coordinate&)>;
    using FailureHandler = std::function<void(const LocationError&)>;

    // A running user; returned by start(), stops the user when dropped.
    class Subscription;

    static std::shared_ptr<Subscription> start(FixHandler onFix, FailureHandler onFailure);

    // The last position delivered to anyone, if any.
    static std::optional<Coordinate> lastFix();
    static int runningCount();

    // Off in tests.
    static void setSystemSourceEnabled(bool enabled);
    // A fixed position in place of the configured one (nothing: the configured one, if any).
    static void setFixedPosition(std::optional<Coordinate> position);
    // Every start fails with this error instead of locating (nothing: locate normally).
    static void setInjectedFailure(std::optional<LocationError> error);
    // Sends a fix or a failure to every running user at once, as the source would.
    static void deliverFix(const Coordinate& c);
    static void deliverFailure(const LocationError& error);
    // Back to the start-up state: no users, no last fix, nothing injected, system source on.
    static void reset();

    // The "fixedLocation" setting's position: "latitude,longitude" (blanks around each number
    // allowed), nothing for any other text, trailing characters, "nan" or a place off the earth.
    static std::optional<Coordinate> parseFixedLocation(const QString& text);

    // WGS-84 (what satellites and Qt Positioning give) to the BD-09 the map kit speaks.
    static Coordinate wgs84ToBd09(const Coordinate& wgs);
};

class LocationSource::Subscription {
public:
    ~Subscription();
    FixHandler onFix;
    FailureHandler onFailure;
};

// The map kit's location service: one per user object, which starts and stops it; fixes and
// failures arrive on the main thread through the handlers its owner sets. Never calls back after
// stop() or after it is gone.
class LocationService {
public:
    LocationService() = default;
    ~LocationService() { stopUserLocationService(); }
    LocationService(const LocationService&) = delete;
    LocationService& operator=(const LocationService&) = delete;

    std::function<void(const Coordinate&)> didUpdateLocation;
    std::function<void(const LocationError&)> didFailToLocate;

    void startUserLocationService();
    void stopUserLocationService();
    bool isRunning() const { return m_subscription != nullptr; }

private:
    std::shared_ptr<LocationSource::Subscription> m_subscription;
};

// The phone's own location manager (accuracy and distance filter), a second user of the same
// source; the map-less screens use it. Its failure can be injected on its own.
class SystemLocationManager {
public:
    static constexpr double kAccuracyBest = -1;

    double desiredAccuracy = 0;
    double distanceFilter = 0;
    std::function<void(const Coordinate&)> didUpdateLocation;
    std::function<void(const LocationError&)> didFailWithError;

    ~SystemLocationManager() { stopUpdatingLocation(); }
    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdating() const { return m_subscription != nullptr; }
    // Fixes closer than the distance filter to the last one passed on are dropped.
    std::optional<Coordinate> lastDelivered() const { return m_last; }

    // Every system location manager started from now on fails with this error.
    static void setInjectedFailure(std::optional<LocationError> error);
    static void reset();

private:
    std::shared_ptr<LocationSource::Subscription> m_subscription;
    std::optional<Coordinate> m_last;
};

}  // namespace platform
