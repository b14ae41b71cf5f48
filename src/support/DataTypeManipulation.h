#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace support {

// Small conversions between texts, bytes, JSON and dates that every screen shares.
class DataTypeManipulation {
public:
    // The object or list the JSON text holds; Undefined when the text is empty, not valid JSON or
    // a bare text, number, true, false or null. Callers that expect an answer test for an object.
    static QJsonValue jsonStringToDictionary(const QString& text);
    // The object as compact JSON text.
    static QString dictionaryToJsonString(const QJsonObject& dictionary);

    // The moment `seconds` after 1970-01-01 00:00 UTC, in local time, written with `format`.
    // Formats use the calendar year: "YYYY" is read as "yyyy".
    static QString doubleConvertDate(double seconds, const QString& format);
    static QString dateToString(const QDateTime& date, const QString& format);
    // The date read from the text with the format; an invalid date when it does not match.
    static QDateTime stringToDate(const QString& text, const QString& format);

    static QByteArray stringToData(const QString& text);
    static QString dataToString(const QByteArray& data);
    // Sixteen zero bytes; the argument is not used.
    static QByteArray charToData(const char* unused = nullptr);
    // A six-digit number from 100000 to 999999.
    static int randomCode();

    // The format with every unquoted week-year letter "Y" turned into the calendar year "y".
    static QString calendarYearFormat(const QString& format);
};

}  // namespace support
