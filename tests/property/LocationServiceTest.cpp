// The shared location service over the map kit stand-in: fixes and their reverse geocodes, the
// delegate's lifetime, failures, forward geocoding and place searches, and its reset with the app.
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/core/CallLog.h"
#include "platform/kits/GeoSearch.h"
#include "platform/kits/LocationService.h"
#include "platform/kits/OfflineMap.h"
#include "property/maps/LocationManager.h"
#include "property/maps/MapService.h"

#include <QStringList>
#include <cmath>

using namespace qorvtest;
using platform::Coordinate;
using platform::LocationSource;
using property::LocationManager;

namespace {

// Writes down every callback, in order.
struct Recorder : property::LocationManagerDelegate {
    QStringList calls;
    float lat = 0, lon = 0;
    QString city, address;
    QList<platform::PoiInfo> places;
    int errorCode = -1;
    bool stopAtCity = false;

    void locationManagerUpdateWithLatitude(LocationManager&, float latitude, float longitude) override
    {
        calls << "update";
        lat = latitude;
        lon = longitude;
    }
    void locationManagerAddress(LocationManager&, const QString& a) override
    {
        calls << "address";
        address = a;
    }
    void locationManagerCityName(LocationManager& m, const QString& c) override
    {
        calls << "city";
        city = c;
        if (stopAtCity) m.locationService().stopUserLocationService();
    }
    void locationManagerError(LocationManager&, const platform::LocationError& e) override
    {
        calls << "error";
        errorCode = e.code;
    }
    void locationManagerReverseAddressArray(LocationManager&, const QList<platform::PoiInfo>& p) override
    {
        calls << "nearby";
        places = p;
    }
    void locationManagerReverseFailed(LocationManager&, int error) override
    {
        calls << "no address";
        errorCode = error;
    }
    void locationManagerPoiSearchAddressArray(LocationManager&, const QList<platform::PoiInfo>& p) override
    {
        calls << "poi";
        places = p;
    }
};

// Only the city, as the two screens that use the service.
struct CityOnly : property::LocationManagerDelegate {
    int cities = 0;
    void locationManagerCityName(LocationManager&, const QString&) override { ++cities; }
};

class LocationServiceTest : public AppFixture {
protected:
    // Fixes come only from the test: no configured position arrives behind its back.
    void adjustOptions(platform::Application::Options& o) override { o.config.set("fixedLocation", ""); }

    LocationManager& manager() { return LocationManager::shareLocationManger(); }
};

// A fix inside the demo city: near the city centre, with more digits than a float keeps.
const Coordinate kFix{30.6634217891, 104.0722271234};

TEST_F(LocationServiceTest, FixGoesOutAsFloatsAndItsReverseGeocodeAsExactDoublesThenCityAddressAndPlaces)
{
    auto rec = std::make_shared<Recorder>();
    rec->stopAtCity = true;
    manager().setDelegate(rec);
    LocationSource::setFixedPosition(kFix);
    manager().locationService().startUserLocationService();
    ASSERT_TRUE(waitFor([&] { return rec->calls.contains("nearby"); }));

    EXPECT_EQ(rec->calls, QStringList({"update", "city", "address", "nearby"}));
    EXPECT_EQ(rec->lat, float(kFix.latitude));
    EXPECT_EQ(rec->lon, float(kFix.longitude));
    ASSERT_TRUE(manager().codeSearch().lastReverseRequest());
    EXPECT_EQ(*manager().codeSearch().lastReverseRequest(), kFix);  // not the float values
    EXPECT_EQ(rec->city, QStringLiteral("成都市"));
    EXPECT_TRUE(rec->address.endsWith(QStringLiteral("号"))) << rec->address.toStdString();
    EXPECT_FALSE(rec->places.isEmpty());
    // The delegate stopped the service at the first city: later fixes reach nobody.
    EXPECT_FALSE(manager().locationService().isRunning());
    LocationSource::deliverFix({30.60, 104.05});
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(rec->calls.count("update"), 1);
}

TEST_F(LocationServiceTest, WithoutDelegateFixesStillAskForAddressesAndTheAnswersAreDropped)
{
    manager().locationService().startUserLocationService();
    LocationSource::deliverFix(kFix);
    ASSERT_TRUE(manager().codeSearch().lastReverseRequest());
    processEvents();
    // A delegate set afterwards hears nothing of that answer.
    auto rec = std::make_shared<Recorder>();
    manager().setDelegate(rec);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(rec->calls.isEmpty());
    EXPECT_EQ(manager().lastLocation(), kFix);
}

TEST_F(LocationServiceTest, AReverseGeocodeThatFailsSaysSoOnceAndNothingElse)
{
    auto rec = std::make_shared<Recorder>();
    manager().setDelegate(rec);
    // Outside the map data: the geocoder finds nothing, so no city will come for this fix.
    LocationSource::setFixedPosition(Coordinate{0, 0});
    manager().locationService().startUserLocationService();
    ASSERT_TRUE(waitFor([&] { return manager().codeSearch().lastReverseRequest().has_value(); }));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(rec->calls, QStringList({"update", "no address"}));
    EXPECT_EQ(rec->errorCode, platform::MapSearchNotFound);
}

TEST_F(LocationServiceTest, FailuresReachTheDelegateWithTheirCode)
{
    struct Case {
        std::optional<platform::LocationError> injected;
        bool fixedConfigured;
        int expectedCode;
    };
    const Case cases[] = {
        {platform::LocationError{platform::LocationError::Denied, "denied"}, true, 1},
        // No system source, no fixed position: the position is unknown.
        {std::nullopt, false, 0},
    };
    for (const Case& c : cases) {
        LocationManager::resetShared();
        platform::Config config = platform::Config::current();
        config.set("fixedLocation", c.fixedConfigured ? "30.66,104.07" : "");
        platform::Config::setCurrent(config);
        LocationSource::setInjectedFailure(c.injected);
        auto rec = std::make_shared<Recorder>();
        manager().setDelegate(rec);
        manager().locationService().startUserLocationService();
        ASSERT_TRUE(waitFor([&] { return !rec->calls.isEmpty(); }));
        EXPECT_EQ(rec->calls, QStringList({"error"}));
        EXPECT_EQ(rec->errorCode, c.expectedCode);
        manager().locationService().stopUserLocationService();
    }
}

TEST_F(LocationServiceTest, TheConfiguredFixedPositionIsWhereTheDeviceIs)
{
    platform::Config config = platform::Config::current();
    config.set("fixedLocation", "30.5728,104.0668");
    platform::Config::setCurrent(config);
    auto rec = std::make_shared<Recorder>();
    manager().setDelegate(rec);
    manager().locationService().startUserLocationService();
    ASSERT_TRUE(waitFor([&] { return rec->calls.contains("city"); }));
    EXPECT_EQ(rec->lat, float(30.5728));
    EXPECT_EQ(rec->lon, float(104.0668));
    EXPECT_EQ(rec->city, QStringLiteral("成都市"));
}

TEST_F(LocationServiceTest, ADelegateThatDiesOrLeavesIsNeverCalledAndLeavingKeepsTheNextReceiver)
{
    auto first = std::make_shared<Recorder>();
    manager().setDelegate(first);
    manager().locationService().startUserLocationService();
    first.reset();  // the screen went without clearing anything
    LocationSource::deliverFix(kFix);
    processEvents();  // no crash, nobody called

    auto next = std::make_shared<CityOnly>();
    auto leaving = std::make_shared<Recorder>();
    manager().setDelegate(next);
    // A screen that leaves after another took over does not cut the newer one off.
    manager().clearDelegate(leaving.get());
    LocationSource::deliverFix(kFix);
    ASSERT_TRUE(waitFor([&] { return next->cities == 1; }));
    manager().clearDelegate(next.get());
    EXPECT_EQ(manager().delegate(), nullptr);
}

TEST_F(LocationServiceTest, ForwardGeocodeSendsTheTextAsAddressAndCityAndNeverCallsBack)
{
    auto rec = std::make_shared<Recorder>();
    manager().setDelegate(rec);
    manager().geoCode(QStringLiteral("成都市"));
    ASSERT_TRUE(manager().codeSearch().lastGeoCodeRequest());
    EXPECT_EQ(manager().codeSearch().lastGeoCodeRequest()->address, QStringLiteral("成都市"));
    EXPECT_EQ(manager().codeSearch().lastGeoCodeRequest()->city, QStringLiteral("成都市"));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(rec->calls.isEmpty());
}

TEST_F(LocationServiceTest, PlaceSearchAsksPageOneOfFiftyAndPassesEveryAnswerOnFailedOnesIncluded)
{
    auto rec = std::make_shared<Recorder>();
    manager().setDelegate(rec);
    manager().poiSearch(QStringLiteral("成都市"), QStringLiteral("地铁"));
    const auto asked = manager().poiSearch().lastCityRequest();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->pageIndex, 1);
    EXPECT_EQ(asked->pageCapacity, 50);
    ASSERT_TRUE(waitFor([&] { return rec->calls.contains("poi"); }));
    EXPECT_EQ(rec->places.size(), 50);
    for (const auto& p : rec->places) EXPECT_TRUE(p.name.contains(QStringLiteral("地铁"))) << p.name.toStdString();

    // Nothing found (another city): the delegate still hears, with no places.
    rec->calls.clear();
    manager().poiSearch(QStringLiteral("北京市"), QStringLiteral("地铁"));
    ASSERT_TRUE(waitFor([&] { return rec->calls.contains("poi"); }));
    EXPECT_TRUE(rec->places.isEmpty());
}

TEST_F(LocationServiceTest, SharedInstanceGoesWithTheApplication)
{
    LocationManager* first = &manager();
    EXPECT_TRUE(LocationManager::hasShared());
    EXPECT_EQ(&manager(), first);
    m_app.reset();
    EXPECT_FALSE(LocationManager::hasShared());
}

TEST_F(LocationServiceTest, SystemLocationManagerFiltersByDistanceAndCanBeMadeToFail)
{
    platform::SystemLocationManager m;
    m.desiredAccuracy = platform::SystemLocationManager::kAccuracyBest;
    m.distanceFilter = 100;
    QList<Coordinate> fixes;
    m.didUpdateLocation = [&](const Coordinate& c) { fixes << c; };
    LocationSource::setFixedPosition(kFix);
    m.startUpdatingLocation();
    ASSERT_TRUE(waitFor([&] { return !fixes.isEmpty(); }));
    LocationSource::deliverFix({kFix.latitude + 0.0001, kFix.longitude});  // about 11 m: dropped
    LocationSource::deliverFix({kFix.latitude + 0.01, kFix.longitude});    // about 1.1 km: passed on
    EXPECT_EQ(fixes.size(), 2);
    m.stopUpdatingLocation();
    EXPECT_EQ(LocationSource::runningCount(), 0);

    platform::SystemLocationManager failing;
    int failure = -1;
    failing.didFailWithError = [&](const platform::LocationError& e) { failure = e.code; };
    platform::SystemLocationManager::setInjectedFailure(platform::LocationError{1, "denied"});
    failing.startUpdatingLocation();
    ASSERT_TRUE(waitFor([&] { return failure == 1; }));
}

TEST_F(LocationServiceTest, SatellitePositionsAreTurnedIntoTheKitsCoordinates)
{
    // A published WGS-84 / GCJ-02 pair; BD-09 from the source converts back to that GCJ-02.
    const Coordinate bd = LocationSource::wgs84ToBd09({39.915, 116.404});
    const Coordinate gcj = property::bd09ToGcj02(bd);
    // Within ten metres: the BD-09 back conversion is itself an approximation.
    EXPECT_NEAR(gcj.latitude, 39.916404, 1e-4);
    EXPECT_NEAR(gcj.longitude, 116.410286, 1e-4);
}

}  // namespace
