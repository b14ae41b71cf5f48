/*
 * Hands a destination to an outside navigation app. Coordinates arrive as BD-09: the Baidu path
 * passes them on unchanged, while the AMap and system map paths go through `bd09ToGcj02` first.
 * The Baidu and AMap paths ask the application's URL opener whether the app's scheme can be
 * opened, and show an alert when it can't. For AMap the address also carries this app's own name
 * and URL scheme, both read from the application's configuration.
 */
#include "property/maps/MapService.h"

#include "platform/core/Application.h"
#include "platform/kits/MapApps.h"
#include "platform/views/AlertView.h"
#include "property/maps/MapTexts.h"
#include "support/Values.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>

namespace property {

namespace mapTexts = maps::texts;

// Shifts the point by a fixed offset, takes it to polar form, corrects radius and angle by small
// sine and cosine terms, and goes back. Longitude is x and latitude is y, so the result is
// returned as sine part first. For latitude 39.915 and longitude 116.404, x starts as 116.3975 and
// y as 39.909.
platform::Coordinate bd09ToGcj02(const platform::Coordinate& bd09)
{
    constexpr double xPi = M_PI * 3000.0 / 180.0;
    const double x = bd09.longitude - 0.0065;
    const double y = bd09.latitude - 0.006;
    const double z = std::sqrt(x * x + y * y) - 0.00002 * std::sin(y * xPi);
    const double theta = std::atan2(y, x) - 0.000003 * std::cos(x * xPi);
    return {z * std::sin(theta), z * std::cos(theta)};
}

namespace {
platform::UrlOpener* opener()
{
    auto* app = platform::Application::instance();
    return app ? &app->urlOpener() : nullptr;
}

// With no application object there is no opener, and the answer is false, so callers take their
// alert branch.
bool canOpen(const QString& url)
{
    auto* o = opener();
    return o && o->canOpenURL(QUrl(url));
}

// Six decimals with a "." whatever the desktop's locale.
QString fixed6(double v) { return support::Values::formatFixed(v, 6); }

// Percent-encoding leaves only ASCII characters, so the Latin-1 conversion loses nothing. "A&B"
// becomes "A%26B" and can't start a new query parameter.
QString pct(const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); }
}  // namespace

void MapService::openBaiduMap(const platform::Coordinate& coordinate, const QString& title)
{
    platform::MapNavigation::NaviPara para;
    para.naviType = platform::MapNavigation::NaviTypeNative;
    para.endPoint = coordinate;
    para.endName = title;
    para.appScheme = returnScheme();
    if (canOpen(QStringLiteral("baidumap://"))) {
        platform::MapNavigation::openBaiduMapNavigation(para);
        return;
    }
    platform::AlertView::create(mapTexts::baiduMissing(), QString(), nullptr, mapTexts::ok())->show();
}

void MapService::openGaodeMap(const platform::Coordinate& coordinate) { openAMAPURL(bd09ToGcj02(coordinate)); }

// Don't pass BD-09 here: the coordinate goes into the address as it is, and `openGaodeMap` has
// already done the conversion.
void MapService::openAMAPURL(const platform::Coordinate& gcj02)
{
    if (canOpenAMAPScheme()) {
        if (auto* o = opener()) o->openURL(amapUrl(getApplicationName(), getApplicationScheme(), gcj02));
        return;
    }
    platform::AlertView::create(mapTexts::alertTitle(), mapTexts::amapMissing(), nullptr, mapTexts::cancel())->show();
}

void MapService::openSystemMap(const std::optional<platform::Coordinate>& from, const platform::Coordinate& to,
                               const QString& title)
{
    platform::SystemMaps::MapItem start = platform::SystemMaps::MapItem::forCurrentLocation();
    // The start begins as the current-location item; the flag must be cleared along with setting a
    // coordinate, so that the item stands for the given fix.
    if (from) {
        start.isCurrentLocation = false;
        start.coordinate = bd09ToGcj02(*from);
    }
    start.name = mapTexts::myLocation();
    platform::SystemMaps::MapItem end;
    end.coordinate = bd09ToGcj02(to);
    end.name = title;
    platform::SystemMaps::LaunchOptions options;
    options.directionsMode = QStringLiteral("driving");
    options.mapType = 0;
    options.showsTraffic = true;
    platform::SystemMaps::openMapsWithItems({start, end}, options);
}

bool MapService::canOpenAMAPScheme() const { return canOpen(QStringLiteral("iosamap://")); }

QString MapService::getApplicationName() const
{
    auto* app = platform::Application::instance();
    return app ? app->infoValue(QStringLiteral("CFBundleDisplayName")) : QString();
}

QString MapService::getApplicationScheme() const
{
    auto* app = platform::Application::instance();
    if (!app) return {};
    const QString bundleId = app->bundleIdentifier();
    // The first entry whose name equals the bundle identifier decides, even if it has no usable
    // scheme. With schemes ["abc", "def"] the result is "abc"; a missing or empty list gives an
    // undefined value at index 0 and so an empty string.
    for (const QJsonValue& entry : app->config().values().value(QStringLiteral("CFBundleURLTypes")).toArray()) {
        const QJsonObject o = entry.toObject();
        if (o.value(QStringLiteral("CFBundleURLName")).toString() != bundleId) continue;
        const QJsonValue first = o.value(QStringLiteral("CFBundleURLSchemes")).toArray().at(0);
        return first.isString() ? first.toString() : QString();
    }
    return {};
}

QUrl MapService::amapUrl(const QString& applicationName, const QString& scheme, const platform::Coordinate& gcj02)
{
    const QString text = QStringLiteral("iosamap://navi?sourceApplication=") + pct(applicationName) +
                         QStringLiteral("&backScheme=") + pct(scheme) + QStringLiteral("&poiname=&poiid=&lat=") +
                         fixed6(gcj02.latitude) + QStringLiteral("&lon=") + fixed6(gcj02.longitude) +
                         QStringLiteral("&dev=1&style=2");
    return QUrl(text, QUrl::StrictMode);
}

}  // namespace property
