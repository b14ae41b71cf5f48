#include "platform/kits/MapApps.h"

#include "platform/core/Application.h"
#include "platform/core/CallLog.h"
#include "platform/core/NumberText.h"
#include "platform/core/RecentRecord.h"

#include <QDebug>
#include <QUrlQuery>

namespace platform {

namespace {
// Six decimals with a "." whatever the desktop's locale.
QString fixed6(double v) { return NumberText::fixed(v, 6); }

RecentRecord<SystemMaps::Request>& recorded()
{
    static RecentRecord<SystemMaps::Request> r;
    return r;
}

QString pct(const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); }
}  // namespace

QUrl MapNavigation::naviUrl(const NaviPara& para)
{
    const QString query = QStringLiteral("location=") + pct(fixed6(para.endPoint.latitude) + "," +
                                                             fixed6(para.endPoint.longitude)) +
                          QStringLiteral("&name=") + pct(para.endName) + QStringLiteral("&coord_type=bd09ll") +
                          QStringLiteral("&mode=driving&src=") + pct(para.appScheme);
    return QUrl(QStringLiteral("baidumap://map/navi?") + query, QUrl::StrictMode);
}

bool MapNavigation::openBaiduMapNavigation(const NaviPara& para)
{
    CallLog::record(QStringLiteral("MapNavigation.open"));
    auto* app = Application::instance();
    return app && app->openURL(naviUrl(para));
}

SystemMaps::MapItem SystemMaps::MapItem::forCurrentLocation()
{
    MapItem item;
    item.isCurrentLocation = true;
    return item;
}

bool SystemMaps::openMapsWithItems(const QList<MapItem>& items, const LaunchOptions& options)
{
    CallLog::record(QStringLiteral("SystemMaps.open"));
    recorded().append({items, options});
    // No map app opens on a desktop: the console says where the route would have gone, as the
    // URL opener says the links it only records. Its end only: its start is the broker's own
    // position.
    if (!items.isEmpty()) {
        const MapItem& end = items.last();
        QStringList to;
        if (!end.name.isEmpty()) to << end.name;
        to << (end.isCurrentLocation ? QStringLiteral("(the current location)")
                                     : fixed6(end.coordinate.latitude) + QLatin1Char(',') + fixed6(end.coordinate.longitude));
        qInfo().noquote() << "open the system map app (recorded only):" << options.directionsMode << "directions to"
                          << to.join(QLatin1Char(' '));
    }
    return true;
}

const QList<SystemMaps::Request>& SystemMaps::requests() { return recorded().entries(); }
void SystemMaps::reset() { recorded().clear(); }

}  // namespace platform
