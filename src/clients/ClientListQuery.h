#pragma once

#include "clients/ClientStatus.h"

#include <QJsonObject>
#include <QMap>
#include <QString>

namespace clients {

// The fields of one "customer/getcustomerlist" request, without its page: what each client list
// asks the server for. All values are texts, as the server expects them.
struct ClientListQuery {
    static inline const QString kPath = QStringLiteral("customer/getcustomerlist");
    static constexpr int kPageSize = 10;

    QString hid;          // "" for all the broker's clients, else a property's id
    QString recommended;  // "1" recommended, "0" not recommended, "3" the car booking's set
    QString cnamelike;    // search text
    QString statusfilter = QStringLiteral("0");
    QString sort = QStringLiteral("2");
    // Sent by the client book only (empty: not sent).
    QString iscommission;
    QString isguide;

    // The client book: "已推荐" (recommended true) with the stored filter, or "未推荐", which
    // always lists every status.
    static ClientListQuery book(bool recommended, const ClientStatus::Filter& filter);
    // Clients not yet recommended to a property, for recommending them.
    static ClientListQuery toRecommend(const QString& hid, const QString& search);
    // Clients recommended to a property.
    static ClientListQuery recommendedTo(const QString& hid);
    // The car booking's client picker.
    static ClientListQuery carPicker(const QString& hid, const QString& search);

    // The request's fields for a page (from 1), "pageindex" and "pagesize" included.
    QJsonObject fields(int page) const;
    // The request's fields without its page (a paged list adds "pageindex" and "pagesize").
    QMap<QString, QString> filterFields() const;
    // One text that tells two queries apart, for matching answers to the list they were made for.
    QString key() const;

    friend bool operator==(const ClientListQuery&, const ClientListQuery&) = default;
};

}  // namespace clients
