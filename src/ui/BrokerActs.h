#pragma once

#include "platform/core/NotificationCenter.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace ui::acts {

// What the broker's own acts post on the default notification centre once the server has taken
// them, or may have (their answer was lost), so that every screen still open that shows what an
// act changed asks again with the request it opens with. A screen observes with itself as the owner, so a screen that is gone is never
// called, and asks again only when the act touched what it shows. Screens that an act's own form
// already reports to (the client form's delegate, the withdrawal's) keep that way and do not
// observe the same act twice.

// Clients recommended to a building: the building's id ("sid"), its house id ("hid", empty where
// the act did not know it) and the clients' ids ("cids").
inline const QString kClientsRecommended = QStringLiteral("qorv.clientsRecommended");
// A client's record saved by the client form: the client's id ("cid"; the new id of an added one,
// empty when the server gave none).
inline const QString kClientSaved = QStringLiteral("qorv.clientSaved");

// The request of a recommendation, and what one client's recommendation to a building is known by
// while its outcome is unknown (support::UnsettledActs), whichever screen made it.
inline const QString kRecommendPath = QStringLiteral("customer/recommendcustomer");
inline QString recommendationKey(const QString& sid, const QString& cid) { return sid + QLatin1Char('|') + cid; }

struct Recommended {
    QString sid;
    QString hid;
    QStringList cids;

    static Recommended from(const platform::Notification& note)
    {
        return {note.userInfo.value(QStringLiteral("sid")).toString(),
                note.userInfo.value(QStringLiteral("hid")).toString(),
                note.userInfo.value(QStringLiteral("cids")).toStringList()};
    }
};

inline void postClientsRecommended(const QString& sid, const QString& hid, const QStringList& cids)
{
    platform::NotificationCenter::defaultCenter().post(
        kClientsRecommended, nullptr,
        {{QStringLiteral("sid"), sid}, {QStringLiteral("hid"), hid}, {QStringLiteral("cids"), cids}});
}

// A building put into the broker's shop or taken out of it ("sid"), or a change of it whose
// answer was lost, which the server may have made: the feed's hearts, the distribution picker's
// stars and the shop page's buildings ask again. The poster ("object") shows its own outcome.
inline const QString kShopChanged = QStringLiteral("qorv.shopChanged");

inline void postShopChanged(const void* poster, const QString& sid)
{
    platform::NotificationCenter::defaultCenter().post(kShopChanged, poster, {{QStringLiteral("sid"), sid}});
}

inline QString changedShopBuilding(const platform::Notification& note)
{
    return note.userInfo.value(QStringLiteral("sid")).toString();
}

// An activity shared, its report sent ("aid"), whatever its answer: the lists of the broker's shares
// and page views ask again.
inline const QString kActivityShared = QStringLiteral("qorv.activityShared");

inline void postActivityShared(const QString& aid)
{
    platform::NotificationCenter::defaultCenter().post(kActivityShared, nullptr, {{QStringLiteral("aid"), aid}});
}

inline QString savedClient(const platform::Notification& note)
{
    return note.userInfo.value(QStringLiteral("cid")).toString();
}

inline void postClientSaved(const QString& cid)
{
    platform::NotificationCenter::defaultCenter().post(kClientSaved, nullptr, {{QStringLiteral("cid"), cid}});
}

}  // namespace ui::acts
