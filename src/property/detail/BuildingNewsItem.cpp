/*
 * Reads one news article from JSON into plain texts and builds the address of its picture.
 */
#include "property/detail/BuildingNewsItem.h"

#include "property/PictureAddress.h"
#include "support/Values.h"


namespace property {

namespace {
QString text(const QJsonValue& v)
{
    // A string of spaces counts as empty, but other strings keep their outer spaces.
    if (v.isString()) return v.toString().trimmed().isEmpty() ? QString() : v.toString();
    if (v.isDouble() || v.isBool()) return support::Values::describe(v);
    return {};
}
}  // namespace

BuildingNewsItem BuildingNewsItem::fromJson(const QJsonObject& r)
{
    BuildingNewsItem item;
    // The id and the picture path become parts of addresses, so they are trimmed, unlike the
    // displayed texts.
    item.nid = text(r.value("nid")).trimmed();
    item.ntitle = text(r.value("ntitle"));
    item.ncontent = text(r.value("ncontent"));
    item.npublishedtime = text(r.value("npublishedtime"));
    item.nimg = text(r.value("nimg")).trimmed();
    return item;
}

QString BuildingNewsItem::pictureUrl() const { return nimg.isEmpty() ? QString() : pictureAddress(nimg); }

}  // namespace property
