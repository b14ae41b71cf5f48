#pragma once

#include "platform/kits/GeoTypes.h"

#include <QString>
#include <optional>

namespace property {

// The choice of an outside map app that plans the drive to a building: "请选择导航地图" with
// "百度地图", "高德地图", "系统自带地图" and "取消". The building's coordinate texts are read as
// 32-bit floats, as the detail screens carry coordinates; MapService converts them for the apps
// that expect GCJ-02. The system map app's route starts at the device's last fix (its own
// position when there is none).
class RouteSheet {
public:
    static void show(const QString& latitude, const QString& longitude, std::optional<platform::Coordinate> from);

    // A coordinate text as the screens carry it: a 32-bit float.
    static double coordinateOf(const QString& text);
};

}  // namespace property
