#pragma once

#include "platform/kits/GeoTypes.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace platform {

// The hand-off of a route to the map provider's own app: the kit turns the parameters into the
// app's URL and opens it through the application's URL opener (recorded, never leaving the
// machine here).
class MapNavigation {
public:
    enum NaviType { NaviTypeNative = 0 };
    struct NaviPara {
        NaviType naviType = NaviTypeNative;
        Coordinate endPoint;
        QString endName;
        QString appScheme;  // where the provider's app returns to
    };

    // The URL the provider's app is opened with; every value percent-encoded.
    static QUrl naviUrl(const NaviPara& para);
    // Opens it. False when no application runs or the URL cannot be opened.
    static bool openBaiduMapNavigation(const NaviPara& para);
};

// The system map app: not a URL but two map items and launch options. The stand-in records the
// last request so it can be read back.
class SystemMaps {
public:
    struct MapItem {
        QString name;
        Coordinate coordinate;            // GCJ-02, as the system map app expects
        bool isCurrentLocation = false;   // the app's own position, not a coordinate
        static MapItem forCurrentLocation();
    };
    struct LaunchOptions {
        QString directionsMode;  // "driving"
        int mapType = 0;         // 0 standard
        bool showsTraffic = false;
    };
    struct Request {
        QList<MapItem> items;
        LaunchOptions options;
    };

    static bool openMapsWithItems(const QList<MapItem>& items, const LaunchOptions& options);
    // The newest requests, oldest first.
    static const QList<Request>& requests();
    static void reset();
};

}  // namespace platform
