#include "property/pickers/PropertyRowText.h"

#include "property/CommissionText.h"
#include "property/PictureAddress.h"
#include "property/RecordValues.h"
#include "property/pickers/PickerTexts.h"
#include "support/DataTypeManipulation.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace property {

namespace t = pickers::texts;

namespace {

// A number, or a text that is a number and nothing else (blanks around it allowed).
std::optional<double> strictNumber(const QJsonValue& v)
{
    if (v.isDouble()) return v.toDouble();
    if (!v.isString()) return std::nullopt;
    const std::string s = v.toString().trimmed().toStdString();
    if (s.empty()) return std::nullopt;
    double d = 0;
    const char* first = s.data();
    if (*first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, s.data() + s.size(), d);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return d;
}

}  // namespace

QString deadlineText(const QJsonValue& expdate)
{
    const std::optional<double> seconds = strictNumber(expdate);
    if (!seconds || !std::isfinite(*seconds) || *seconds < 0) return t::kNone;
    const QString date = support::DataTypeManipulation::doubleConvertDate(*seconds, QStringLiteral("yyyy-MM-dd HH:mm"));
    return date.isEmpty() ? t::kNone : date;
}

QString deadlineDateText(const QJsonValue& expdatetime)
{
    const QString s = textOf(expdatetime);
    if (s.size() < 10) return t::kNone;
    return s.left(10);
}

PropertyRowText propertyRowText(const HouseListItem& item, PropertyRowStyle style)
{
    PropertyRowText row;
    row.sid = item.sid;
    row.title = item.housename;
    // Zero or less means the price is not fixed yet, as the feed shows it.
    row.detail = item.hasPrice() ? t::kPriceLine.arg(item.area, item.price) : t::kPriceUnfixed.arg(item.area);
    // Without its district the line starts at the price, not after empty brackets.
    if (item.area.isEmpty()) row.detail.remove(0, 2);
    row.money = CommissionText::rateOrAmount(item.pricenew, 1, t::kYuan);
    row.deadline = style == PropertyRowStyle::Plain
                       ? t::kDeadline.arg(deadlineText(item.raw.value(QStringLiteral("expdate"))))
                       : t::kDeadlineTime.arg(deadlineDateText(item.raw.value(QStringLiteral("expdatetime"))));
    row.pictureUrl = pictureAddress(item.imgurl, 6);
    row.collected = item.iscollected;
    return row;
}

}  // namespace property
