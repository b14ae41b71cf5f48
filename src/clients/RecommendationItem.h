#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>
#include <vector>

namespace clients {

// One property a client was recommended to, from the "recommendations" of a client's details.
struct RecommendationItem {
    // One progress update.
    struct Update {
        QString updatedetail;
        QString updatetime;  // date-time text as sent ("2015-03-02T10:20:30.123")
        // "2015-03-02 10:20:30": every "T" a space, the fraction cut off.
        QString shortTime() const;
    };

    QString sid;
    QString house;
    qint64 expiredhouse = 0;
    qint64 expiredrecmd = 0;
    qint64 unavabrecmd = 0;
    qint64 iscommission = 0;
    qint64 curstatus = 0;
    // Nothing when "updates" is null or missing (the updates row is 1 high); a list, possibly
    // empty, otherwise.
    std::optional<std::vector<Update>> updates;

    static RecommendationItem fromJson(const QJsonObject& object);

    // Any non-zero expiry flag counts; unavabrecmd 3 means the recommendation is unavailable.
    bool houseExpired() const { return expiredhouse != 0; }
    bool inactive() const { return expiredhouse != 0 || expiredrecmd != 0 || unavabrecmd == 3; }

    // How the progress row shows the item.
    struct Look {
        QString title;        // the house, with "(已过期)" when the property expired
        bool titleGrey = false;
        bool buttonActive = false;   // red title, "bg01_n", enabled; else grey, "bg01_p", disabled
        QString stageImage;   // "jindu1".."jindu4" active, "no_1".."no_4" greyed; empty: none
        int stage = 0;        // the steps the stage picture shows done, 1 to 4; 0: none
        bool stageGreyed = false;
        bool borderRed = false;      // the booking button's border: red, else light grey
        bool bookable = false;       // a tap on the booking button opens the booking form
    };
    Look look() const;
};

}  // namespace clients
