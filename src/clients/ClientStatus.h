#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace clients {

// The client stages and the status filter of the client book.
struct ClientStatus {
    // The stage codes 1 to 5 and their names ("已推荐" ... "已签约"); any other code: empty.
    static QString nameOfStatus(int code);

    // What the status filter selects: the request's "statusfilter" and "iscommission".
    struct Filter {
        QString statusfilter = QStringLiteral("0");
        QString iscommission = QStringLiteral("2");
        friend bool operator==(const Filter&, const Filter&) = default;
    };
    // The filter pop-up's rows, in order: "全部", the five stages, "已结佣", "取消".
    static QStringList filterCaptions();
    static constexpr int kFilterRowCount = 8;
    static constexpr int kCancelRow = 7;
    // The filter a row selects. "取消" and rows outside the table select nothing: the caller keeps
    // the filter it had.
    static std::optional<Filter> filterForRow(int row);
};

}  // namespace clients
