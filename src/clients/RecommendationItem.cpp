/*
 * Reads one recommendation from JSON and works out how its progress row looks. fromJson fills the
 * raw flags and the updates; look then derives title, stage picture and button state from those
 * fields alone, storing nothing back. The expiry flags decide the greying, while commission and
 * status choose the stage.
 */
#include "clients/RecommendationItem.h"

#include "clients/ClientTexts.h"
#include "clients/ClientValues.h"

#include <QJsonArray>

namespace clients {

QString RecommendationItem::Update::shortTime() const
{
    QString t = updatetime;
    t.replace(QLatin1Char('T'), QLatin1Char(' '));
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    // Without a dot indexOf gives -1 and the text stays whole.
    if (dot >= 0) t.truncate(dot);
    return t;
}

RecommendationItem RecommendationItem::fromJson(const QJsonObject& o)
{
    RecommendationItem r;
    r.sid = ClientValues::text(o, "sid");
    r.house = ClientValues::text(o, "house");
    r.expiredhouse = ClientValues::integer(o, "expiredhouse");
    r.expiredrecmd = ClientValues::integer(o, "expiredrecmd");
    r.unavabrecmd = ClientValues::integer(o, "unavabrecmd");
    r.iscommission = ClientValues::integer(o, "iscommission");
    r.curstatus = ClientValues::integer(o, "curstatus");
    const QJsonValue ups = o.value(QLatin1String("updates"));
    if (ups.isArray()) {
        std::vector<Update> list;
        for (const QJsonValue& v : ups.toArray()) {
            // An entry that is not an object reads as an empty one and still adds an update.
            const QJsonObject u = v.toObject();
            list.push_back(Update{ClientValues::text(u, "updatedetail"), ClientValues::text(u, "updatetime")});
        }
        r.updates = std::move(list);
    }
    return r;
}

RecommendationItem::Look RecommendationItem::look() const
{
    Look look;
    const bool active = !inactive();
    look.title = house;
    if (houseExpired() && !house.isEmpty()) look.title = house + texts::expiredSuffix();
    look.titleGrey = houseExpired();
    look.buttonActive = active;

    int stage = 0;
    // Commission overrides the status: iscommission 1 with curstatus 2 gives stage 4, not 2. A
    // status outside 0 to 7 leaves stage 0 and no picture.
    if (iscommission == 1) stage = 4;
    else if (curstatus == 0 || curstatus == 1) stage = 1;
    else if (curstatus >= 2 && curstatus <= 4) stage = 2;
    else if (curstatus == 5 || curstatus == 6) stage = 3;
    else if (curstatus == 7) stage = 4;
    bool colour = active;
    // A subscribed client can still be driven to the property while the recommendation is only
    // expired, not unavailable.
    if (!active && iscommission != 1 && curstatus == 4 && unavabrecmd != 3) {
        // For example, expiredrecmd 1, curstatus 4 and unavabrecmd 0 give "jindu2" and a bookable
        // row.
        colour = true;
        look.buttonActive = true;
    }
    if (stage > 0)
        look.stageImage = (colour ? QStringLiteral("jindu") : QStringLiteral("no_")) + ClientValues::integerText(stage);
    look.stage = stage;
    look.stageGreyed = !colour;

    look.borderRed = active || curstatus == 4;
    // Both are needed: with curstatus 4 and unavabrecmd 3 the border is red but the button
    // inactive, so a tap opens nothing.
    look.bookable = look.buttonActive && look.borderRed;
    return look;
}

}  // namespace clients
