/*
 * Turns one building record into plain rows of kind and height, grouped into seven sections. The
 * first four sections are the same for every record, while news, house types and location each
 * shrink to a single 44-point row when the record lacks them. The lookups then read the stored
 * sections by index, and the two category helpers work on a category list of their own, apart from
 * the sections.
 */
#include "property/detail/DetailLayout.h"

#include <algorithm>

namespace property {

DetailLayout DetailLayout::forRecord(const BuildingDetailRecord& r)
{
    DetailLayout l;
    l.sections.resize(kSections);
    l.sections[0] = {{DetailRow::Carousel, 200}};
    l.sections[1] = {{DetailRow::Commission, 80}, {DetailRow::MyRecommended, 44}};
    l.sections[2] = {{DetailRow::Facts, 140}, {DetailRow::Phone, 44}};
    l.sections[3] = {{DetailRow::Rules, 285}};
    if (r.hasNews())
        l.sections[4] = {{DetailRow::NewsHeader, 44}, {DetailRow::News, 91}, {DetailRow::MoreNews, 44}};
    else
        l.sections[4] = {{DetailRow::NoNews, 44}};
    if (r.hasHouseTypes())
        l.sections[5] = {{DetailRow::CategoryButtons, 44}, {DetailRow::HouseTypeStrip, 150}};
    else
        l.sections[5] = {{DetailRow::NoHouseTypes, 44}};
    if (r.hasLocation())
        l.sections[6] = {{DetailRow::Map, 170}, {DetailRow::DriveRoute, 44}};
    else
        l.sections[6] = {{DetailRow::NoLocation, 44}};
    return l;
}

const DetailRowSpec* DetailLayout::row(int section, int row) const
{
    // The test for a negative index has to come before the cast to size_t, which would turn -1
    // into a huge index. The pointer returned points into `sections`, so it holds only while this
    // layout lives unchanged.
    if (section < 0 || section >= int(sections.size())) return nullptr;
    const auto& rows = sections[size_t(section)];
    if (row < 0 || row >= int(rows.size())) return nullptr;
    return &rows[size_t(row)];
}

int DetailLayout::rowCount(int section) const
{
    if (section < 0 || section >= int(sections.size())) return 0;
    return int(sections[size_t(section)].size());
}

std::vector<DetailLayout::CategoryButton> DetailLayout::categoryButtons(const std::vector<HouseCategory>& categories,
                                                                        qreal width)
{
    std::vector<CategoryButton> out;
    const qreal quarter = width / 4;
    // The index and the position come from the unfiltered list: at width 320, captions "A", "",
    // "C" give buttons 0 at x 0 and 2 at x 160.
    for (size_t i = 0; i < categories.size(); ++i)
        if (!categories[i].cname.isEmpty()) out.push_back(CategoryButton{int(i), qreal(i) * quarter, quarter});
    return out;
}

int DetailLayout::clampCategory(int current, const std::vector<HouseCategory>& categories)
{
    // An empty list must be answered first, because std::clamp is undefined with an upper bound of
    // -1 below 0. With three categories, 5 becomes 2.
    if (categories.empty()) return 0;
    return std::clamp(current, 0, int(categories.size()) - 1);
}

}  // namespace property
