#pragma once

#include "api/Answer.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace property {

// The two property pickers differ in their district column: the recommending picker starts it
// with "全部区域" and leaves out the server's "全部"; the shop's distribution picker shows the
// server's names as they come, "全部" included, and starts with "区域".
enum class PickerKind { Recommend, Distribution };

// What a picker does after its districts request.
struct DistrictsOutcome {
    bool askFirstPage = false;
    // The network-error placeholder with its retry, which asks for the districts again.
    bool showNetworkError = false;
    bool alert = false;
    QString alertMessage;
};

// The district and property-type filters of a picker and the two columns of its filter bar. No
// widgets: the screen shows the columns and sends the fields.
class PickerFilter {
public:
    explicit PickerFilter(PickerKind kind);

    PickerKind kind() const { return m_kind; }
    static constexpr int kColumns = 2;
    // The rows of a column (0 districts, 1 property types); empty for any other.
    QStringList column(int section) const;

    // The districts answer ("home/arealist"), or its failed exchange.
    DistrictsOutcome districtsAnswered(const api::Answer& answer);
    DistrictsOutcome districtsFailed() const;
    // True once an answer gave the columns their final rows.
    bool hasDistricts() const { return m_haveDistricts; }

    // A chosen row's text sets the filter it names: the type texts the type, anything else the
    // district (an unknown name, "全部", "全部区域", "区域" or "房源类型" mean every district).
    void choose(const QString& rowText);
    QString areaId() const { return m_areaId; }
    QString houseType() const { return m_houseType; }

    // The district id a name maps to (empty when it maps to none).
    QString areaIdForName(const QString& name) const { return m_areaDict.value(name); }

private:
    void takeDistricts(const QJsonValue& data);
    void typesAfterAnswer();

    PickerKind m_kind;
    QStringList m_districts;
    QStringList m_types;
    QMap<QString, QString> m_areaDict;
    QString m_areaId;
    QString m_houseType = QStringLiteral("0");
    bool m_haveDistricts = false;
};

}  // namespace property
