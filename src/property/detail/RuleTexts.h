#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

namespace property {

// The texts of the cooperation-rules tab, read from a building's "Activityrule" object. A text
// that is absent leaves its label as it was (an empty rule leaves them all); a value the server
// left out or sent as null reads "暂无", never "<null>".
struct RuleTexts {
    std::optional<QString> commission;  // "推荐成交可得佣金1.50%" / "推荐成交可得佣金5000"
    std::optional<QString> guider;      // "是" / "否"
    std::optional<QString> guideWard;   // "200元"
    std::optional<QString> velmo;       // the coupon, or "暂无"
    std::optional<QString> content;     // "2015-06-01至2015-12-31"
    std::optional<QString> last;        // "2015-12-31"
    std::optional<QString> protect;     // one or two lines of protection periods

    static RuleTexts fromRule(const QJsonObject& rule);
    // The date part of a period text: its first 10 characters (fewer when it is shorter).
    static QString datePart(const QString& text);
};

}  // namespace property
