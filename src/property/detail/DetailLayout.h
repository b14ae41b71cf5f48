#pragma once

#include "property/detail/BuildingDetailRecord.h"

#include <QtGlobal>
#include <vector>

namespace property {

// The rows of the building detail's seven sections (photos, commission, facts, rules, news, house
// types, location) for a record, decided without widgets.
enum class DetailRow {
    Carousel,
    Commission,
    MyRecommended,
    Facts,
    Phone,
    Rules,
    NoNews,
    NewsHeader,
    News,
    MoreNews,
    NoHouseTypes,
    CategoryButtons,
    HouseTypeStrip,
    NoLocation,
    Map,
    DriveRoute,
};

struct DetailRowSpec {
    DetailRow kind;
    qreal height;
};

struct DetailLayout {
    static constexpr int kSections = 7;
    std::vector<std::vector<DetailRowSpec>> sections;

    static DetailLayout forRecord(const BuildingDetailRecord& record);
    const DetailRowSpec* row(int section, int row) const;
    int rowCount(int section) const;

    // The category buttons: one quarter of the width each, at index × quarter; an empty caption
    // leaves its quarter empty. `x` of every button that shows, with its category index.
    struct CategoryButton {
        int index;
        qreal x;
        qreal width;
    };
    static std::vector<CategoryButton> categoryButtons(const std::vector<HouseCategory>& categories, qreal width);
    // The chosen category kept within the list (a reload may bring fewer categories).
    static int clampCategory(int current, const std::vector<HouseCategory>& categories);
};

}  // namespace property
