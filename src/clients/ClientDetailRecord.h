#pragma once

#include "clients/RecommendationItem.h"

#include <QJsonObject>
#include <QString>
#include <optional>
#include <vector>

namespace clients {

// A client's details: the "data" of a "customer/getcustomerdetail" answer. The client form reads
// the same record (raw) when it edits the client.
struct ClientDetailRecord {
    QString cid;
    QString name;
    QString sex;          // "男" or "女"
    QString phone;
    qint64 housetype = 0; // rooms; 0 any, 9 other
    QString budgetmin;    // in 10,000 yuan
    QString budgetmax;
    QString area;         // square metres
    QString recommendleftText;
    qint64 recommendleft = 0;
    // The properties the client was recommended to, in the answer's order; an entry without a
    // property id ("sid") is not among them.
    std::vector<RecommendationItem> recommendations;
    QJsonObject raw;

    static ClientDetailRecord fromJson(const QJsonObject& data);

    // "其他" for 9, "不限" for 0, else the number.
    QString houseTypeText() const;
    // "<min>-<max>万；<rooms>居室；<area>㎡"
    QString wishesText() const;
    // "剩余可推次数<n>次"
    QString recommendLeftText() const;
    bool canRecommendFurther() const { return recommendleft != 0; }
    // "男" gives "1", anything else "0", as the booking form takes it.
    QString sexFlag() const;
};

// What a "customer/getcustomerdetail" answer means for the screen.
struct ClientDetailAnswer {
    enum class Kind {
        Record,   // the record arrived
        Refused,  // "result" not 1 or "errcode" not 0: the server's message
        NoData,   // "data" null or missing: the screen leaves with "数据错误,请稍后重试"
        Failed,   // no answer object, or a "data" that is not an object: the network alert
    };
    Kind kind = Kind::Failed;
    ClientDetailRecord record;
    QString message;

    static ClientDetailAnswer fromAnswer(const std::optional<QJsonObject>& answer);
};

}  // namespace clients
