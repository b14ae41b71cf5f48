/*
 * Keeps the rules of a car booking as plain data; the current time is always passed in, so no
 * method reads a clock. A booking is checked by submitError and then fixed by markSent, whose
 * stored fields serve both as the request and as the measure of whether a later press repeats it.
 * resume loads such fields back, and fromAnswer sorts the reply into booked, refused or failed.
 */
#include "clients/booking/CarBooking.h"

#include "clients/ClientTexts.h"
#include "clients/ClientValues.h"

namespace clients {

namespace {
// The refusal of a booking the same as one the server holds.
constexpr qint64 kAlreadyBookedCode = 1012;

// The minute a time falls in, seconds and milliseconds dropped.
QDateTime minuteOf(const QDateTime& t)
{
    QDateTime m = t;
    m.setTime(QTime(t.time().hour(), t.time().minute()));
    return m;
}
}  // namespace

void CarBooking::pickClient(const QString& id, const QString& name, const QString& phone, const QString& sex)
{
    cid = id;
    cname = name;
    cphone = phone;
    csex = sex == texts::male() ? QStringLiteral("1") : QStringLiteral("2");
}

QString CarBooking::appointmentText(const QDateTime& current) const
{
    return appointment.isEmpty() ? current.toString(kTimeFormat) : appointment;
}

QString CarBooking::timeError(const QDateTime& time, const QDateTime& current)
{
    if (!time.isValid()) return texts::bookingHoursError();
    const int hour = time.time().hour();
    // Only the hour counts: 18:59 passes, while 07:59 and 19:00 do not.
    if (hour < kFirstHour || hour > kLastHour) return texts::bookingHoursError();
    // A picked 10:15 reads back as 10:15:00, which is before a current 10:15:40; cut to the minute
    // the two are equal and the time passes.
    if (minuteOf(time) < minuteOf(current)) return texts::bookingPastError();
    return {};
}

QString CarBooking::submitError(const QDateTime& current) const
{
    if (cname.isEmpty()) return texts::formNameMissing();
    if (position.isEmpty()) return texts::bookingPlaceMissing();
    if (!now) {
        QDateTime when = QDateTime::fromString(appointmentText(current), kTimeFormat);
        const QString error = timeError(when, current);
        // Sent for 10:15 and pressed again at 10:17, the unchanged booking passes here. With
        // another place the fields differ and the error stands; an hours error is never excused.
        if (error == texts::bookingPastError() && !sent.isEmpty() && fields(current) == sent) return {};
        return error;
    }
    return {};
}

void CarBooking::markSent(const QDateTime& current)
{
    sent = fields(current);
    // Storing the minute keeps later calls to fields equal to what was sent, even as the clock
    // moves on.
    if (!now) appointment = sent.value(QStringLiteral("departuretime")).toString();
}

QJsonObject CarBooking::fields(const QDateTime& current) const
{
    QString departure;
    if (!now) {
        // Read and written again, so what goes out is always in the one format.
        departure = QDateTime::fromString(appointmentText(current), kTimeFormat).toString(kTimeFormat);
    }
    return QJsonObject{{QStringLiteral("sid"), lsid},
                       {QStringLiteral("cid"), cid},
                       {QStringLiteral("isinstant"), now ? QStringLiteral("True") : QStringLiteral("False")},
                       {QStringLiteral("departuretime"), departure},
                       {QStringLiteral("position"), position}};
}

bool CarBooking::resume(const QJsonObject& sentBefore)
{
    const auto text = [&sentBefore](const char* key) { return sentBefore.value(QLatin1String(key)).toString(); };
    // Both ids are compared before anything is written, so a mismatch leaves the booking as it
    // was.
    if (text("sid") != lsid || text("cid") != cid) return false;
    now = text("isinstant") == QLatin1String("True");
    appointment = now ? QString() : text("departuretime");
    position = text("position");
    sent = sentBefore;
    return true;
}

CarBookingAnswer CarBookingAnswer::fromAnswer(bool ok, const std::optional<QJsonObject>& answer)
{
    CarBookingAnswer a;
    // No usable answer leaves the default Failed, meaning the outcome is unknown; any result other
    // than 1 counts as a refusal.
    if (!ok || !answer) return a;
    if (ClientValues::integer(*answer, "result") == 1) {
        a.kind = Kind::Booked;
    } else {
        a.kind = Kind::Refused;
        a.message = ClientValues::text(*answer, "message");
        a.alreadyBooked = ClientValues::integer(*answer, "errcode") == kAlreadyBookedCode;
    }
    return a;
}

}  // namespace clients
