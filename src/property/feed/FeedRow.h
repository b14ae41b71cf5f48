#pragma once

#include "platform/views/Label.h"
#include "property/HouseListItem.h"

#include <QString>
#include <vector>

namespace property {

// What one row of the home feed shows, decided without widgets.
struct FeedRow {
    QString lid;            // the building id the row's buttons report
    QString pictureUrl;     // sized list picture; empty: the placeholder only, nothing loads
    bool showNewBadge = false;
    QString collectImage;   // "collect_p" when in the broker's shop, else "collect_n"
    QString nameLine;       // "[district]name"
    QString priceLine;      // "均价: 12000元/㎡" or "均价: 待定"
    QString commissionLine; // "最高佣金 2.5%/套"
    std::vector<platform::Label::Run> recommendRuns;  // "已有" count "人推荐", the count in red

    static FeedRow from(const HouseListItem& item, bool collected);
};

}  // namespace property
