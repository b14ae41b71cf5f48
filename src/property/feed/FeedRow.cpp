/*
 * Builds a feed row's display values from one HouseListItem in a single pass, leaving the cell
 * only to copy them into its views.
 */
#include "property/feed/FeedRow.h"

#include "property/CommissionText.h"
#include "property/PictureAddress.h"
#include "property/PropertyTexts.h"
#include "support/ValidateHelper.h"

namespace property {

namespace {
constexpr int kListPictureSize = 6;
}

FeedRow FeedRow::from(const HouseListItem& item, bool collected)
{
    FeedRow row;
    row.lid = item.sid;
    row.pictureUrl = pictureAddress(item.imgurl, kListPictureSize);
    row.showNewBadge = item.isnew;
    // HomeMainCell::fill() compares this name with "collect_p" to select the heart, so a new name
    // must be changed in both places.
    row.collectImage = collected ? QStringLiteral("collect_p") : QStringLiteral("collect_n");
    // A building without its district shows its name alone, not after empty brackets.
    row.nameLine = (item.area.isEmpty() ? QString() : u'[' + item.area + u']') + item.housename;
    row.priceLine = item.hasPrice() ? QStringLiteral("均价: ") + item.price + QStringLiteral("元/㎡")
                                    : QString::fromUtf8(texts::kPriceUnfixed);
    row.commissionLine = CommissionText::maxCommissionLine(item.pricenew);
    // An empty count is shown as 0, or the line would lose its number.
    row.recommendRuns = support::ValidateHelper::LabelColorCombinationsWithValues1(
        QStringLiteral("已有"), item.recommendnum.isEmpty() ? QStringLiteral("0") : item.recommendnum,
        QStringLiteral("人推荐"));
    return row;
}

}  // namespace property
