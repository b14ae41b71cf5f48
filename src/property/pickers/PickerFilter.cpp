/*
 * Turns the districts answer into the rows of two filter columns, and a chosen row's text back
 * into the area id and house type that list requests carry. The constructor gives provisional
 * rows; an answer with "result" 1 replaces both columns and refills the name-to-id map that choose
 * reads. Text is the only link between a row and its value, so the columns must show exactly the
 * strings choose compares.
 */
#include "property/pickers/PickerFilter.h"

#include "property/pickers/PickerTexts.h"
#include "support/ValidateHelper.h"
#include "support/Values.h"

#include <QJsonArray>
#include <QJsonObject>

namespace property {

namespace t = pickers::texts;
using support::ValidateHelper;
using support::Values;

PickerFilter::PickerFilter(PickerKind kind) : m_kind(kind)
{
    if (kind == PickerKind::Recommend) {
        m_districts = {t::kAllDistricts};
        m_types = {t::kPropertyType};
    } else {
        m_districts = {t::kDistrict};
        m_types = {t::kPropertyType, t::kTypeAny, t::kTypeShop, t::kTypeHome, t::kTypeOffice};
    }
}

QStringList PickerFilter::column(int section) const
{
    if (section == 0) return m_districts;
    if (section == 1) return m_types;
    return {};
}

void PickerFilter::typesAfterAnswer()
{
    m_types = {t::kTypeAny, t::kTypeHome, t::kTypeShop, t::kTypeOffice};
}

// Anything but an array, such as the null value passed after a non-zero "errcode", leaves the map
// empty and the column with its single row for every district.
void PickerFilter::takeDistricts(const QJsonValue& data)
{
    const QString first = m_kind == PickerKind::Recommend ? t::kAllDistricts : t::kAll;
    m_areaDict.clear();
    QStringList names;
    if (data.isArray()) {
        for (const QJsonValue& entry : data.toArray()) {
            if (!entry.isObject()) continue;
            const QJsonObject o = entry.toObject();
            const QString name = ValidateHelper::judgeisNSStringNull(o.value(QStringLiteral("cityname")), 1);
            if (name.isEmpty()) continue;
            // A later entry of the same name gives the name its id; the name shows once.
            m_areaDict.insert(name, ValidateHelper::judgeisNSStringNull(o.value(QStringLiteral("cityid")), 1));
            if (!names.contains(name)) names.append(name);
        }
    }
    if (m_kind == PickerKind::Recommend) {
        // Both names for the whole list go before one is put in front, so it shows once: 全部, A, B
        // from the server becomes 全部区域, A, B.
        names.removeAll(t::kAll);
        names.removeAll(t::kAllDistricts);
        names.prepend(t::kAllDistricts);
    } else if (names.isEmpty()) {
        names = {t::kAll};
    }
    m_districts = names.isEmpty() ? QStringList{first} : names;
}

DistrictsOutcome PickerFilter::districtsAnswered(const api::Answer& answer)
{
    DistrictsOutcome out;
    const QJsonObject a = answer.value_or(QJsonObject());
    const QString message = ValidateHelper::judgeisNSStringNull(a.value(QStringLiteral("message")), 1);
    if (Values::intValue(a.value(QStringLiteral("result"))) != 1) {
        // No page is asked for; the retry asks for the districts again, then for page 1.
        out.alert = true;
        out.alertMessage = message;
        out.showNetworkError = true;
        return out;
    }
    typesAfterAnswer();
    // From here on the screen's retry and its district choices ask for the list instead of the
    // districts.
    m_haveDistricts = true;
    out.askFirstPage = true;
    if (Values::intValue(a.value(QStringLiteral("errcode"))) != 0) {
        takeDistricts(QJsonValue());
        out.alert = true;
        out.alertMessage = message;
        return out;
    }
    takeDistricts(a.value(QStringLiteral("data")));
    return out;
}

DistrictsOutcome PickerFilter::districtsFailed() const
{
    DistrictsOutcome out;
    out.alert = true;
    out.alertMessage = t::kNetworkError;
    out.showNetworkError = true;
    return out;
}

// Each call changes one filter and keeps the other: with A mapped to 12, choosing A sets the area
// to 12, and 住宅 afterwards sets the type to 1 while the area stays 12. A name missing from the map
// yields an empty id.
void PickerFilter::choose(const QString& rowText)
{
    if (rowText == t::kTypeAny) m_houseType = QStringLiteral("0");
    else if (rowText == t::kTypeHome) m_houseType = QStringLiteral("1");
    else if (rowText == t::kTypeShop) m_houseType = QStringLiteral("2");
    else if (rowText == t::kTypeOffice) m_houseType = QStringLiteral("3");
    else if (rowText == t::kAllDistricts || rowText == t::kAll) m_areaId.clear();
    else m_areaId = m_areaDict.value(rowText);
}

}  // namespace property
