// The hand-off of a route to the outside map apps: the BD-09 to GCJ-02 conversion, the AMap and
// provider-app URLs with the app installed and the alerts without it, and the system map app's
// two items.
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/kits/MapApps.h"
#include "property/maps/MapService.h"

#include <QUrlQuery>
#include <cstdio>

using namespace qorvtest;
using platform::Coordinate;
using property::MapService;

namespace {

// Fixes a coordinate to six decimals, the precision the expected texts are written in, so
// differences beyond the sixth decimal don't fail a comparison. The buffer has ample room for any
// latitude or longitude.
QString six(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    return QString::fromLatin1(buf);
}

// Every test drives the service through the running app's URL opener, which records what was
// requested. An app counts as installed only after install() names its scheme; the tests of a
// missing app simply leave that call out.
class MapServiceTest : public AppFixture {
protected:
    QList<QUrl> opened() const { return m_app->urlOpener().requests(); }
    void install(const char* scheme) { m_app->urlOpener().setAppInstalled(scheme, true); }
};

// A plain TEST: the conversion is pure arithmetic and needs no running application.
TEST(Bd09ToGcj02, PublishedConversionInDoublePrecision)
{
    struct Case {
        Coordinate bd;
        const char* lat;
        const char* lon;
    };
    // Widening a float keeps its rounding: 104.07f is about 104.0699997, enough to turn the last
    // digit of the longitude from 5 into 4, while the latitude still prints the same. The origin
    // is no special case; it is shifted like any other point and lands slightly below zero.
    const Case cases[] = {
        {{30.66, 104.07}, "30.653894", "104.063525"},
        // The detail screen reads its coordinate texts as 32-bit floats first.
        {{double(30.66f), double(104.07f)}, "30.653894", "104.063524"},
        {{0, 0}, "-0.006004", "-0.006505"},
    };
    for (const Case& c : cases) {
        const Coordinate g = property::bd09ToGcj02(c.bd);
        EXPECT_EQ(six(g.latitude), QString::fromLatin1(c.lat));
        EXPECT_EQ(six(g.longitude), QString::fromLatin1(c.lon));
    }
}

TEST_F(MapServiceTest, AmapGetsTheConvertedCoordinateWithNameAndBackScheme)
{
    install("iosamap");
    MapService().openGaodeMap({30.66, 104.07});
    ASSERT_EQ(opened().size(), 1);
    // Compared fully encoded, so the escapes of the application name are checked as sent. The
    // empty poiname and poiid fields stay in the address, and lat and lon are the converted pair,
    // not the 30.66 and 104.07 passed in.
    EXPECT_EQ(opened()[0].toString(QUrl::FullyEncoded),
              "iosamap://navi?sourceApplication=%E6%B1%80%E5%B2%9A%E7%BB%8F%E7%BA%AA%E4%BA%BA&backScheme=Tandrel&poiname=&poiid="
              "&lat=30.653894&lon=104.063525&dev=1&style=2");
    EXPECT_FALSE(alertShown());
}

TEST_F(MapServiceTest, AmapMissingShowsItsAlertAndOpensNothing)
{
    MapService().openGaodeMap({30.66, 104.07});
    EXPECT_TRUE(opened().isEmpty());
    ASSERT_TRUE(alertShown());
    EXPECT_EQ(alertTitle(), QStringLiteral("提示"));
    EXPECT_EQ(alertMessage(), QStringLiteral("您未安装\"高德地图\"App，请先下载安装"));
    EXPECT_TRUE(tapAlertButton(QStringLiteral("取消")));
}

TEST_F(MapServiceTest, AmapValuesArePercentEncodedAndAMissingSchemeIsEmpty)
{
    // Builds the address directly, so no app has to be installed and nothing is opened.
    const QUrl url = MapService::amapUrl(QStringLiteral("经纪人 & 房"), QString(), {30.5, 104.0});
    const QString text = url.toString(QUrl::FullyEncoded);
    EXPECT_TRUE(text.contains("sourceApplication=%E7%BB%8F%E7%BA%AA%E4%BA%BA%20%26%20%E6%88%BF&backScheme=&"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("(null)"));
    // Nothing a name holds can add a field of its own.
    EXPECT_EQ(QUrlQuery(url).allQueryItemValues("lat").size(), 1);
}

// The identifier is set through the options because the application is configured from them,
// before the test body runs.
class OtherBundleTest : public MapServiceTest {
    void adjustOptions(platform::Application::Options& o) override { o.bundleIdentifier = "com.example.other"; }
};

TEST_F(OtherBundleTest, AnAppWithoutItsOwnUrlTypeSendsAnEmptyBackScheme)
{
    MapService service;
    // QString equality treats null and empty alike, so either one passes here.
    EXPECT_EQ(service.getApplicationScheme(), QString());
    install("iosamap");
    service.openGaodeMap({30.66, 104.07});
    ASSERT_EQ(opened().size(), 1);
    // Matching on into the next field name proves that the scheme's value is empty, not merely
    // short.
    EXPECT_TRUE(opened()[0].toString().contains("&backScheme=&poiname=")) << opened()[0].toString().toStdString();
}

class SiblingTest : public MapServiceTest {
    void adjustOptions(platform::Application::Options& o) override { o.bundleIdentifier = "com.velmo.Wendrix"; }
};

TEST_F(SiblingTest, TheSiblingFindsItsSchemeUnderItsOwnIdentifier)
{
    EXPECT_EQ(MapService().getApplicationScheme(), QStringLiteral("Tandrel"));
}

TEST_F(MapServiceTest, ProviderAppGetsTheUnconvertedCoordinateAndTheWayBack)
{
    install("baidumap");
    MapService().openBaiduMap({30.66, 104.07}, QStringLiteral("天府 & 1号"));
    ASSERT_EQ(opened().size(), 1);
    const QUrl url = opened()[0];
    EXPECT_EQ(url.scheme(), "baidumap");
    const QUrlQuery q(url);
    // The same input reaches AMap as 30.653894,104.063525; here it keeps its BD-09 values and is
    // only padded to six decimals.
    EXPECT_EQ(q.queryItemValue("location", QUrl::FullyDecoded), "30.660000,104.070000");
    // An unescaped & would end the field early and leave only the part of the name before it.
    EXPECT_EQ(q.queryItemValue("name", QUrl::FullyDecoded), QStringLiteral("天府 & 1号"));
    EXPECT_EQ(q.queryItemValue("src", QUrl::FullyDecoded), "Tandrel://com.velmo.Wendrix");
}

TEST_F(MapServiceTest, ProviderAppMissingShowsItsAlert)
{
    MapService().openBaiduMap({30.66, 104.07}, QString());
    EXPECT_TRUE(opened().isEmpty());
    ASSERT_TRUE(alertShown());
    // Here the whole sentence is the title and the message is empty, whereas the AMap alert has a
    // short title and puts the sentence in the message.
    EXPECT_EQ(alertTitle(), QStringLiteral("您未安装\"百度地图\"App，请先下载安装"));
    EXPECT_EQ(alertMessage(), QString());
    EXPECT_TRUE(tapAlertButton(QStringLiteral("确定")));
}

TEST_F(MapServiceTest, SystemMapRouteStartsAtTheFixOrAtTheMapAppsOwnPositionNeverAtZero)
{
    MapService service;
    service.openSystemMap(std::nullopt, {30.66, 104.07}, QString());
    service.openSystemMap(Coordinate{30.60, 104.00}, {30.66, 104.07}, QStringLiteral("楼盘"));
    // Requests are kept in call order: index 0 is the route without a fix, index 1 the one with
    // it.
    const auto& requests = platform::SystemMaps::requests();
    ASSERT_EQ(requests.size(), 2);

    const auto& noFix = requests[0];
    ASSERT_EQ(noFix.items.size(), 2);
    EXPECT_TRUE(noFix.items[0].isCurrentLocation);
    EXPECT_EQ(noFix.items[0].name, QStringLiteral("我的位置"));
    // The destination is converted even when the start is left to the map app.
    EXPECT_EQ(six(noFix.items[1].coordinate.latitude), "30.653894");
    EXPECT_EQ(six(noFix.items[1].coordinate.longitude), "104.063525");
    EXPECT_EQ(noFix.options.directionsMode, "driving");
    EXPECT_EQ(noFix.options.mapType, 0);
    EXPECT_TRUE(noFix.options.showsTraffic);

    const auto& withFix = requests[1];
    EXPECT_FALSE(withFix.items[0].isCurrentLocation);
    // The start goes through the same conversion as the destination. Both sides come from the same
    // function and input, so they can be compared without a tolerance.
    const Coordinate start = property::bd09ToGcj02({30.60, 104.00});
    EXPECT_EQ(withFix.items[0].coordinate, start);
    EXPECT_EQ(withFix.items[1].name, QStringLiteral("楼盘"));
}

}  // namespace
