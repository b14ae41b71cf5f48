#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace clients {

// What the car-viewing booking decides, without widgets: the client and property it books, the
// pickup place, now or an appointment, the checks before it is sent, the request's fields and
// what the answer means.
struct CarBooking {
    static inline const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm");
    // The car runs from 8 o'clock to the end of the 18 o'clock hour.
    static constexpr int kFirstHour = 8;
    static constexpr int kLastHour = 18;

    // Set by the opener.
    bool isnews = false;  // yes: the client is picked on the form (from a property); no: fixed
    QString lsid;         // the property's sid, sent as "sid"
    QString lhname;       // the property's name, shown
    QString cid;
    QString hid;          // the property's house id, for the client picker
    QString cname;
    QString cphone;
    QString csex;         // "1" male, else "0" or "2"; kept, never sent

    // The form's own state.
    QString position;     // the pickup place
    bool now = false;     // "现在接送"; an appointment otherwise
    QString appointment;  // the picked time ("yyyy-MM-dd HH:mm"), empty until one is picked or sent
    // The fields of the booking last sent. Sent again unchanged it is the same booking, which the
    // server may already hold though its answer was lost: it goes out as it did the first time.
    QJsonObject sent;

    // The client picker's choice: id, name and phone replace the current ones; "男" keeps "1",
    // anything else "2".
    void pickClient(const QString& id, const QString& name, const QString& phone, const QString& sex);

    // The time an appointment is for: the picked one, else the current minute.
    QString appointmentText(const QDateTime& current) const;
    // Why a time cannot be booked ("" when it can): outside working hours, or before the current
    // minute (the current minute itself is fine).
    static QString timeError(const QDateTime& time, const QDateTime& current);

    // The first thing that stops the booking ("" when none), in order: no client, no pickup
    // place, an appointment time that cannot be booked. The client's phone is not sent and cannot
    // be edited here, so it is not checked. A time that has passed only since the same booking
    // was sent does not stop it: sent again, the server recognises it and says so.
    QString submitError(const QDateTime& current) const;
    // The booking goes out now: a time not picked becomes the minute it goes out with, so that a
    // press after a lost answer sends that minute again, and not another booking a minute later.
    void markSent(const QDateTime& current);
    // "sid", "cid", "isinstant" ("True"/"False"), "departuretime" (empty when now), "position".
    QJsonObject fields(const QDateTime& current) const;

    // What the booking is known by while its outcome is unknown: its property and client.
    QString actKey() const { return lsid + QLatin1Char('|') + cid; }
    // A booking of this property and client whose answer was lost is still the broker's booking:
    // the form takes it up as it went out (now or its time, its place), so that sent again it is
    // the same booking. False (nothing changes) when the fields are of another property or client.
    bool resume(const QJsonObject& sentBefore);
};

// What the answer to "customer/contactcar" means.
struct CarBookingAnswer {
    enum class Kind { Booked, Refused, Failed };
    Kind kind = Kind::Failed;
    QString message;
    // Refused as the same booking the server holds already (errcode 1012): after a booking whose
    // answer was lost, the news that it went through.
    bool alreadyBooked = false;
    static CarBookingAnswer fromAnswer(bool ok, const std::optional<QJsonObject>& answer);
};

}  // namespace clients
