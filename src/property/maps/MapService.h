#pragma once

#include "platform/kits/GeoTypes.h"

#include <QString>
#include <QUrl>
#include <optional>

namespace property {

// BD-09 (the map kit's and the server's coordinates) to GCJ-02 (what AMap and the system map app
// expect), by the published conversion, in double precision throughout.
platform::Coordinate bd09ToGcj02(const platform::Coordinate& bd09);

// Hands navigation to a building over to an outside map app: the map provider's own app (given
// BD-09), AMap or the system map app (both given GCJ-02). Made for one hand-off; a missing app is
// told to the broker in an alert.
class MapService {
public:
    // The way back from the provider's app.
    static QString returnScheme() { return QStringLiteral("Tandrel://com.velmo.Wendrix"); }

    void openBaiduMap(const platform::Coordinate& coordinate, const QString& title);
    void openGaodeMap(const platform::Coordinate& coordinate);
    // The coordinate is already GCJ-02.
    void openAMAPURL(const platform::Coordinate& gcj02);
    // The route starts at `from` (the last device fix, BD-09) or, before any fix, at the map
    // app's own current location, never at 0,0.
    void openSystemMap(const std::optional<platform::Coordinate>& from, const platform::Coordinate& to,
                       const QString& title);

    bool canOpenAMAPScheme() const;
    // The app's display name.
    QString getApplicationName() const;
    // The first URL scheme of the URL type named after the bundle identifier; empty when none.
    QString getApplicationScheme() const;

    // The AMap navigation address; every value percent-encoded, coordinates with six decimals.
    static QUrl amapUrl(const QString& applicationName, const QString& scheme, const platform::Coordinate& gcj02);
};

}  // namespace property
