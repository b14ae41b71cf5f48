/*
 * Hands device positions to the running users of the process from one shared state: the list of
 * subscriptions, at most one system source and the last fix. A start tries an injected failure,
 * then the system source, then the fixed position, and reports a failure if none of them applies.
 * System positions are converted to BD-09 and go out at once through deliverFix, while the fixed
 * position and the failures of a start are queued for a later turn of the event loop.
 * LocationService and SystemLocationManager are thin users that each hold one subscription, and
 * dropping the last subscription stops the system source.
 */
#include "platform/kits/LocationService.h"

#include "platform/core/CallLog.h"
#include "platform/core/Config.h"
#include "platform/kits/LocationKit.h"
#include "platform/kits/OfflineMap.h"

#include <QDebug>
#include <QTimer>
#include <charconv>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// The system source from the positioning module, and the object its silent-source timer hangs on.
struct SystemSource : QObject {
    std::unique_ptr<PositionSource> source;
};

struct SourceState {
    bool systemEnabled = true;
    std::optional<Coordinate> fixed;
    // Fails every LocationSource::start, whoever calls it. The next field concerns
    // SystemLocationManager alone, which looks at it first.
    std::optional<LocationError> failure;
    std::optional<LocationError> systemManagerFailure;
    std::optional<Coordinate> lastFix;
    // Not owned: the pointers stay valid because the Subscription destructor takes its own entry
    // out.
    std::vector<LocationSource::Subscription*> running;
    // The system source, while anyone runs. Released with the last user.
    std::unique_ptr<SystemSource> system;
    // Set by a position only, not by an error; the silence timer reads it to decide whether to
    // drop the source.
    bool systemAnswered = false;
    // Bumped by reset(), so deliveries queued before it are dropped.
    quint64 epoch = 0;
};

// How long a system source may stay silent before locating counts as failed.
constexpr int kSilentSourceMs = 10000;

SourceState& state()
{
    static SourceState s;
    return s;
}

// Compares addresses only, so it may be asked about a subscription that is already gone.
bool isRunning(const LocationSource::Subscription* s)
{
    const auto& r = state().running;
    return std::find(r.begin(), r.end(), s) != r.end();
}

std::optional<Coordinate> fixedPosition()
{
    // A position set by hand wins over the configured one, which is parsed again at each call.
    if (state().fixed) return state().fixed;
    return LocationSource::parseFixedLocation(Config::current().value(QStringLiteral("fixedLocation")));
}

// The same answer a source gives: later on the main thread, only to a user still running.
void deliverLater(LocationSource::Subscription* s, std::function<void(LocationSource::Subscription&)> call)
{
    // The user may stop, or reset() may run, between queuing and delivery. The epoch is compared
    // first and the pointer is looked up in the list before it is used, so a subscription freed
    // meanwhile is not touched.
    const quint64 epoch = state().epoch;
    QTimer::singleShot(0, [s, epoch, call = std::move(call)] {
        if (state().epoch == epoch && isRunning(s)) call(*s);
    });
}

void deliverFailureTo(LocationSource::Subscription* s, const LocationError& e)
{
    deliverLater(s, [e](LocationSource::Subscription& sub) {
        // A copy: the user may stop (and free the subscription) from inside its handler.
        if (auto handler = sub.onFailure) handler(e);
    });
}

void deliverFixTo(LocationSource::Subscription* s, const Coordinate& c)
{
    deliverLater(s, [c](LocationSource::Subscription& sub) {
        // Recorded on delivery, not when queued, so a fix whose user has stopped leaves lastFix
        // unchanged.
        state().lastFix = c;
        if (auto handler = sub.onFix) handler(c);
    });
}

void fallBackOrFail(LocationSource::Subscription* s, const QString& why)
{
    if (auto fixed = fixedPosition()) deliverFixTo(s, *fixed);
    else deliverFailureTo(s, {LocationError::LocationUnknown, why});
}

// True when a system source is running afterwards; false when the module cannot be loaded or the
// machine has no source, and the caller then falls back. A second user shares the source already
// there and does not restart its silence timer.
bool startSystemSource()
{
    auto& st = state();
    if (st.system) return true;
    LocationKit* kit = locationKit();
    if (!kit) return false;
    PositionHandlers handlers;
    handlers.onPosition = [](double latitude, double longitude) {
        state().systemAnswered = true;
        LocationSource::deliverFix(LocationSource::wgs84ToBd09(Coordinate{latitude, longitude}));
    };
    handlers.onError = [](bool denied) {
        auto users = state().running;
        for (auto* s : users) {
            // A refusal is reported even where a fixed position is set; other errors try the fixed
            // position first.
            if (denied) deliverFailureTo(s, {LocationError::Denied, QStringLiteral("denied")});
            else fallBackOrFail(s, QStringLiteral("no position source"));
        }
    };
    auto source = kit->createDefaultSource(std::move(handlers));
    if (!source) return false;
    st.system = std::make_unique<SystemSource>();
    st.system->source = std::move(source);
    // Cleared before startUpdates, so a position that arrives during that call already counts as
    // an answer.
    st.systemAnswered = false;
    st.system->source->startUpdates();
    // A source that exists but never answers (a desktop whose position service is missing or
    // silent) would leave every user locating forever: after a while it counts as "position
    // unknown", like a phone without a fix. It is dropped, so the next start asks afresh.
    QTimer::singleShot(kSilentSourceMs, st.system.get(), [source = st.system.get()] {
        auto& now = state();
        if (now.system.get() != source || now.systemAnswered) return;
        // The state lets go of the source at once, but its deletion waits for the event loop
        // because this callback runs on that object's behalf. The users stay listed, so a source
        // opened by a later start serves them too.
        now.system.release()->deleteLater();
        auto users = now.running;
        for (auto* s : users) fallBackOrFail(s, QStringLiteral("no position in time"));
    });
    return true;
}

}  // namespace

LocationSource::Subscription::~Subscription()
{
    // Freeing the source also cancels the silence timer that hangs on it. After reset() the list
    // is empty and the source gone, so nothing is left to stop here.
    auto& r = state().running;
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    if (r.empty() && state().system) {
        state().system->source->stopUpdates();
        state().system.reset();
    }
}

std::shared_ptr<LocationSource::Subscription> LocationSource::start(FixHandler onFix, FailureHandler onFailure)
{
    auto sub = std::make_shared<Subscription>();
    sub->onFix = std::move(onFix);
    sub->onFailure = std::move(onFailure);
    // Listed before the source starts, since deliveries reach listed users only. The list does not
    // keep the subscription alive: the caller must hold the returned pointer for as long as it
    // wants positions.
    state().running.push_back(sub.get());
    if (state().failure) deliverFailureTo(sub.get(), *state().failure);
    else if (state().systemEnabled && startSystemSource()) {
        // Answers come from the system source as they arrive.
    } else fallBackOrFail(sub.get(), QStringLiteral("no position source"));
    return sub;
}

std::optional<Coordinate> LocationSource::lastFix() { return state().lastFix; }
int LocationSource::runningCount() { return int(state().running.size()); }
void LocationSource::setSystemSourceEnabled(bool enabled) { state().systemEnabled = enabled; }
void LocationSource::setFixedPosition(std::optional<Coordinate> position) { state().fixed = position; }
void LocationSource::setInjectedFailure(std::optional<LocationError> error) { state().failure = error; }

void LocationSource::deliverFix(const Coordinate& c)
{
    state().lastFix = c;
    // Walks a copy because a handler may start or stop users. One stopped by an earlier handler is
    // skipped below, and one started by a handler waits for the next fix.
    auto users = state().running;
    for (auto* s : users) {
        if (!isRunning(s)) continue;
        if (auto handler = s->onFix) handler(c);
    }
}

void LocationSource::deliverFailure(const LocationError& error)
{
    auto users = state().running;
    for (auto* s : users) {
        if (!isRunning(s)) continue;
        if (auto handler = s->onFailure) handler(error);
    }
}

void LocationSource::reset()
{
    auto& st = state();
    ++st.epoch;
    // Subscriptions still held by their owners live on but hear nothing more, because they are no
    // longer listed.
    st.running.clear();
    st.system.reset();
    st.systemEnabled = true;
    st.fixed.reset();
    st.failure.reset();
    st.systemManagerFailure.reset();
    st.lastFix.reset();
}

std::optional<Coordinate> LocationSource::parseFixedLocation(const QString& text)
{
    // "30.65, 104.06" gives latitude 30.65 and longitude 104.06; "95,104" exceeds the latitude
    // limit of 90, and "30,65,104" has three parts.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2) return std::nullopt;
    // The whole of each number, and a place on the earth: "30.6abc" or "nan" is no position.
    auto number = [](const QString& part, double limit) -> std::optional<double> {
        const QByteArray bytes = part.trimmed().toLatin1();
        double value = 0;
        const auto result = std::from_chars(bytes.begin(), bytes.end(), value);
        if (bytes.isEmpty() || result.ec != std::errc() || result.ptr != bytes.end()) return std::nullopt;
        // from_chars reads "nan" and "inf" as numbers, and a NaN would slip past the limit test,
        // since comparing it with > is false.
        if (!std::isfinite(value) || std::abs(value) > limit) return std::nullopt;
        return value;
    };
    const auto latitude = number(parts[0], 90), longitude = number(parts[1], 180);
    if (!latitude || !longitude) return std::nullopt;
    return Coordinate{*latitude, *longitude};
}

Coordinate LocationSource::wgs84ToBd09(const Coordinate& wgs)
{
    // WGS-84 to GCJ-02 (the published offset), then GCJ-02 to BD-09.
    constexpr double a = 6378245.0;
    constexpr double ee = 0.00669342162296594323;
    auto tLat = [](double x, double y) {
        double r = -100.0 + 2.0 * x + 3.0 * y + 0.2 * y * y + 0.1 * x * y + 0.2 * std::sqrt(std::fabs(x));
        r += (20.0 * std::sin(6.0 * x * M_PI) + 20.0 * std::sin(2.0 * x * M_PI)) * 2.0 / 3.0;
        r += (20.0 * std::sin(y * M_PI) + 40.0 * std::sin(y / 3.0 * M_PI)) * 2.0 / 3.0;
        r += (160.0 * std::sin(y / 12.0 * M_PI) + 320 * std::sin(y * M_PI / 30.0)) * 2.0 / 3.0;
        return r;
    };
    auto tLon = [](double x, double y) {
        double r = 300.0 + x + 2.0 * y + 0.1 * x * x + 0.1 * x * y + 0.1 * std::sqrt(std::fabs(x));
        r += (20.0 * std::sin(6.0 * x * M_PI) + 20.0 * std::sin(2.0 * x * M_PI)) * 2.0 / 3.0;
        r += (20.0 * std::sin(x * M_PI) + 40.0 * std::sin(x / 3.0 * M_PI)) * 2.0 / 3.0;
        r += (150.0 * std::sin(x / 12.0 * M_PI) + 300.0 * std::sin(x / 30.0 * M_PI)) * 2.0 / 3.0;
        return r;
    };
    // The offset formulas are centred on 105 east, 35 north. At that point x and y are 0, so dLat
    // starts as -100 and dLon as 300, both in metres.
    const double x = wgs.longitude - 105.0, y = wgs.latitude - 35.0;
    double dLat = tLat(x, y), dLon = tLon(x, y);
    const double radLat = wgs.latitude / 180.0 * M_PI;
    double magic = std::sin(radLat);
    magic = 1 - ee * magic * magic;
    const double sqrtMagic = std::sqrt(magic);
    // Metres become degrees through the ellipsoid's radii at this latitude. At 35 north, 105 east
    // the two offsets come to about -0.0009 and 0.0033 degrees.
    dLat = (dLat * 180.0) / ((a * (1 - ee)) / (magic * sqrtMagic) * M_PI);
    dLon = (dLon * 180.0) / (a / sqrtMagic * std::cos(radLat) * M_PI);
    const double gLat = wgs.latitude + dLat, gLon = wgs.longitude + dLon;
    constexpr double xPi = M_PI * 3000.0 / 180.0;
    // The second step works in polar form, with longitude as the horizontal axis: a tiny ripple in
    // radius and angle, then a constant shift of 0.006 in latitude and 0.0065 in longitude.
    const double z = std::sqrt(gLon * gLon + gLat * gLat) + 0.00002 * std::sin(gLat * xPi);
    const double theta = std::atan2(gLat, gLon) + 0.000003 * std::cos(gLon * xPi);
    return {z * std::sin(theta) + 0.006, z * std::cos(theta) + 0.0065};
}

void LocationService::startUserLocationService()
{
    // A repeated start keeps the one subscription, and the call log shows only starts that take
    // effect.
    if (m_subscription) return;
    CallLog::record(QStringLiteral("LocationService.start"));
    // The handlers read this object's members at call time; the subscription dies with it.
    m_subscription = LocationSource::start(
        [this](const Coordinate& c) {
            if (didUpdateLocation) didUpdateLocation(c);
        },
        [this](const LocationError& e) {
            if (didFailToLocate) didFailToLocate(e);
        });
}

void LocationService::stopUserLocationService()
{
    if (!m_subscription) return;
    CallLog::record(QStringLiteral("LocationService.stop"));
    m_subscription.reset();
}

void SystemLocationManager::startUpdatingLocation()
{
    if (m_subscription) return;
    CallLog::record(QStringLiteral("SystemLocationManager.start"));
    if (auto failure = state().systemManagerFailure) {
        // Bypasses LocationSource::start so that no system source is opened for a start meant to
        // fail. It must still be listed, because deliverLater calls listed users only.
        m_subscription = std::make_shared<LocationSource::Subscription>();
        state().running.push_back(m_subscription.get());
        auto* raw = m_subscription.get();
        // Only queued here, so the handler set next is in place by the time the failure arrives.
        deliverFailureTo(raw, *failure);
        m_subscription->onFailure = [this](const LocationError& e) {
            if (didFailWithError) didFailWithError(e);
        };
        return;
    }
    m_subscription = LocationSource::start(
        [this](const Coordinate& c) {
            // Measured from the last fix passed on, not the last received, so slow movement adds
            // up: with a filter of 100, a fix 60 metres from m_last is dropped and a later one 110
            // metres from it passes. The first fix has nothing to compare with and passes.
            if (m_last && distanceFilter > 0 && OfflineMap::distanceMetres(*m_last, c) < distanceFilter) return;
            m_last = c;
            if (didUpdateLocation) didUpdateLocation(c);
        },
        [this](const LocationError& e) {
            if (didFailWithError) didFailWithError(e);
        });
}

void SystemLocationManager::stopUpdatingLocation()
{
    if (!m_subscription) return;
    CallLog::record(QStringLiteral("SystemLocationManager.stop"));
    m_subscription.reset();
}

void SystemLocationManager::setInjectedFailure(std::optional<LocationError> error)
{
    state().systemManagerFailure = error;
}

void SystemLocationManager::reset() { state().systemManagerFailure.reset(); }

}  // namespace platform
