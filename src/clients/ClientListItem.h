#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>
#include <vector>

namespace clients {

// One client of a "customer/getcustomerlist" answer, as the client lists read it. Every text is
// read for display (missing, null, blank, a list or an object: empty text); the stage numbers
// are read as integers whatever kind the server sends them as.
struct ClientListItem {
    // The client's latest stage; zero values when the record has none.
    struct LatestStatus {
        qint64 status = 0;          // 1 recommended ... 5 signed
        double changetimeInt = 0;   // seconds since 1970 (UTC)
        QString housename;          // the property the stage belongs to
    };

    QString cid;          // the client's id: the key of every later request about the client
    QString id;           // the list entry's own id, kept with the row, sent nowhere
    QString name;
    QString phone;
    QString sex;          // as the server gives it ("男" / "女"), handed on unchanged
    QString intention;    // ready-made text of the client's wishes
    QString createdtime;  // ready-made text
    qint64 iscommission = 0;
    qint64 isverify = 0;
    bool hasLatestStatus = false;
    LatestStatus lateststatus;
    QJsonObject raw;      // the record as it came

    static ClientListItem fromJson(const QJsonObject& object);

    // The moment of the latest change in local time, "yyyy-MM-dd HH:mm:ss"; empty when there is
    // no change time (1 second or less after 1970).
    QString changeTimeText() const;
    // The month group of the record: its latest change in local time, "yyyy-MM". A record without
    // a change time falls into the month that holds second 0 of 1970.
    QString monthKey() const;
    // The status icon's image name: "client_8" once the commission is settled; for a client
    // recommended (status 1) "client_9" while unverified (isverify 0), else "she_<isverify>"; at
    // any later stage "client_<status>".
    QString statusIconName() const;
};

// What one page of a client list brought.
struct ClientListPage {
    enum class Kind {
        Rows,     // "result" 1 and "errcode" 0: the rows (none when "data" is null or empty)
        Refused,  // the server refused: show its message
        Failed,   // no answer object, or a "data" that is neither a list nor null
    };
    Kind kind = Kind::Failed;
    std::vector<ClientListItem> rows;
    QString message;

    // Reads the answer to a client-list request (nothing: the exchange failed or the body was
    // not a JSON object). Elements of "data" that are not objects are skipped.
    static ClientListPage fromAnswer(const std::optional<QJsonObject>& answer);
};

}  // namespace clients
