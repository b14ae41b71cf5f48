#include "property/HouseListItem.h"

#include "property/RecordValues.h"
#include "support/Values.h"

namespace property {

HouseListItem HouseListItem::fromJson(const QJsonObject& o)
{
    using support::Values;
    // Latin-1 keys: a page reads a dozen fields of every row, and a key written as plain text
    // would be decoded into a new string for each of them.
    HouseListItem item;
    item.sid = textOf(o.value(QLatin1String("sid")));
    item.houseid = textOf(o.value(QLatin1String("houseid")));
    item.housename = textOf(o.value(QLatin1String("housename")));
    item.area = textOf(o.value(QLatin1String("area")));
    item.price = textOf(o.value(QLatin1String("price")));
    item.pricenew = o.value(QLatin1String("pricenew"));
    item.imgurl = textOf(o.value(QLatin1String("imgurl")));
    item.isnew = Values::intValue(o.value(QLatin1String("isnew"))) == 1;
    item.iscollected = Values::intValue(o.value(QLatin1String("iscollected"))) == 1;
    item.recommendnum = textOf(o.value(QLatin1String("recommendnum")));
    item.expdate = Values::doubleValue(o.value(QLatin1String("expdate")));
    item.expdatetime = textOf(o.value(QLatin1String("expdatetime")));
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
