/*
 * Shows the sheet of three map apps and, on a click, passes the parsed destination to a
 * short-lived `MapService`.
 */
#include "property/maps/RouteSheet.h"

#include "platform/views/ActionSheet.h"
#include "property/PropertyTexts.h"
#include "property/maps/MapService.h"
#include "support/Values.h"

#include <QJsonValue>

namespace property {

namespace {
constexpr int kSheetTag = 2;
QString t(const char* text) { return QString::fromUtf8(text); }
}  // namespace

double RouteSheet::coordinateOf(const QString& text)
{
    return double(float(support::Values::doubleValue(QJsonValue(text))));
}

void RouteSheet::show(const QString& latitude, const QString& longitude, std::optional<platform::Coordinate> from)
{
    auto sheet = platform::ActionSheet::create(t(texts::kChooseMap), nullptr, t(texts::kCancel), QString(),
                                               {t(texts::kBaiduMap), t(texts::kGaodeMap), t(texts::kSystemMap)});
    sheet->setTag(kSheetTag);
    const platform::Coordinate to{coordinateOf(latitude), coordinateOf(longitude)};
    // Both coordinates are captured by value because the click comes after `show` has returned.
    // The indexes follow the order of the titles above; any other index does nothing.
    sheet->onClick = [to, from](int index) {
        MapService service;
        if (index == 0) service.openBaiduMap(to, QString());
        else if (index == 1) service.openGaodeMap(to);
        else if (index == 2) service.openSystemMap(from, to, QString());
    };
    sheet->show();
}

}  // namespace property
