#pragma once

#include "platform/kits/MapView.h"

#include <QJsonObject>

namespace property {

// A pin of the surroundings map: tag -1 is the building itself, 1 a place nearby.
class CustomPointAnnotation : public platform::PointAnnotation {
public:
    static constexpr int kBuildingTag = -1;
    static constexpr int kPlaceTag = 1;

    int pinType = 0;
    QJsonObject objectDic;
    int tag = kPlaceTag;
};

}  // namespace property
