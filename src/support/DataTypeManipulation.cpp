/*
 * Stateless conversions between JSON, text, UTF-8 bytes and dates, plus a random code. Writing and
 * reading a date pass the format through the same year rewrite and use the C locale, so month and
 * day names do not follow the user's language. Unusable JSON comes back as Undefined; an unusable
 * date gives an empty text or an invalid date.
 */
#include "support/DataTypeManipulation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>
#include <QRandomGenerator>

#include <cmath>

namespace support {

QJsonValue DataTypeManipulation::jsonStringToDictionary(const QString& text)
{
    if (text.isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    const QByteArray bytes = text.toUtf8();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::NoError && !doc.isNull()) {
        if (doc.isObject())
            return doc.object();
        return doc.array();
    }
    // A bare text, number, true, false or null at the top is no answer: only a list or an
    // object counts, as the phone's parser (without fragments) reads it.
    return QJsonValue(QJsonValue::Undefined);
}

QString DataTypeManipulation::dictionaryToJsonString(const QJsonObject& dictionary)
{
    return QString::fromUtf8(QJsonDocument(dictionary).toJson(QJsonDocument::Compact));
}

QString DataTypeManipulation::calendarYearFormat(const QString& format)
{
    QString out = format;
    // A doubled quote flips this twice and so leaves it unchanged. "YYYY 'Y'" becomes "yyyy 'Y'".
    bool quoted = false;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out.at(i) == u'\'')
            quoted = !quoted;
        else if (!quoted && out.at(i) == u'Y')
            out[i] = u'y';
    }
    return out;
}

QString DataTypeManipulation::doubleConvertDate(double seconds, const QString& format)
{
    // This must come before the range test: NaN compares false with everything, so it would pass
    // that test and reach the integer cast.
    if (!std::isfinite(seconds))
        return QString();
    // Rounds down on both sides of 1970: 1.2345 s gives 1234 ms and -0.0005 s gives -1 ms.
    const double ms = std::floor(seconds * 1000.0);
    // Keep to the range QDateTime handles.
    if (std::fabs(ms) > 8.0e15)
        return QString();
    return dateToString(QDateTime::fromMSecsSinceEpoch(qint64(ms)), format);
}

QString DataTypeManipulation::dateToString(const QDateTime& date, const QString& format)
{
    if (!date.isValid())
        return QString();
    return QLocale::c().toString(date.toLocalTime(), calendarYearFormat(format));
}

QDateTime DataTypeManipulation::stringToDate(const QString& text, const QString& format)
{
    return QLocale::c().toDateTime(text, calendarYearFormat(format));
}

QByteArray DataTypeManipulation::stringToData(const QString& text)
{
    return text.toUtf8();
}

QString DataTypeManipulation::dataToString(const QByteArray& data)
{
    return QString::fromUtf8(data);
}

QByteArray DataTypeManipulation::charToData(const char*)
{
    return QByteArray(16, '\0');
}

int DataTypeManipulation::randomCode()
{
    // The upper bound is exclusive, so 999999 is the largest result.
    return int(QRandomGenerator::global()->bounded(100000, 1000000));
}

}  // namespace support
