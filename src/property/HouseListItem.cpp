#include "property/HouseListItem.h"

#include "property/RecordValues.h"
#include "support/Values.h"

namespace property {

HouseListItem HouseListItem::fromJson(const QJsonObject& o)
{
    using support::Values;
    HouseListItem item;
    item.sid = textOf(o.value("sid"));
    item.houseid = textOf(o.value("houseid"));
    item.housename = textOf(o.value("housename"));
    item.area = textOf(o.value("area"));
    item.price = textOf(o.value("price"));
    item.pricenew = o.value("pricenew");
    item.imgurl = textOf(o.value("imgurl"));
    item.isnew = Values::intValue(o.value("isnew")) == 1;
    item.iscollected = Values::intValue(o.value("iscollected")) == 1;
    item.recommendnum = textOf(o.value("recommendnum"));
    item.expdate = Values::doubleValue(o.value("expdate"));
    item.expdatetime = textOf(o.value("expdatetime"));
    item.raw = o;
    return item;
}

std::vector<HouseListItem> HouseListItem::listFrom(const QJsonArray& items)
{
    std::vector<HouseListItem> out;
    out.reserve(size_t(items.size()));
    for (const QJsonValue& v : items)
        if (v.isObject()) out.push_back(fromJson(v.toObject()));
    return out;
}

bool HouseListItem::hasPrice() const
{
    return support::Values::doubleValue(QJsonValue(price)) > 0;
}

}  // namespace property
