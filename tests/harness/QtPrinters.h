#pragma once

// How GoogleTest shows Qt's values in a failed check: as the text they hold ("楼盘 3个", a list
// of such texts, a JSON object as JSON), never as the bytes of the object (`2-byte object
// <32-00>`). GoogleTest finds these by argument-dependent lookup, so they live in the global
// namespace as Qt's classes do. Part of the test programs' precompiled header, and included by
// the harness's headers besides, so that every test file sees them.

#include <QByteArray>
#include <QChar>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <ostream>
#include <sstream>

#include <gtest/gtest-printers.h>

namespace qorvtest::printing {

// The text in double quotes, control characters, quotes and backslashes escaped.
inline void quoted(QByteArrayView utf8, std::ostream* os)
{
    *os << '"';
    for (const char c : utf8) {
        switch (c) {
        case '"': *os << "\\\""; break;
        case '\\': *os << "\\\\"; break;
        case '\n': *os << "\\n"; break;
        case '\r': *os << "\\r"; break;
        case '\t': *os << "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                static constexpr char kHex[] = "0123456789abcdef";
                *os << "\\x" << kHex[(c >> 4) & 0xf] << kHex[c & 0xf];
            } else {
                *os << c;
            }
        }
    }
    *os << '"';
}

}  // namespace qorvtest::printing

inline void PrintTo(const QString& text, std::ostream* os)
{
    if (text.isNull()) {
        *os << "null QString";
        return;
    }
    qorvtest::printing::quoted(text.toUtf8(), os);
}

inline void PrintTo(QChar c, std::ostream* os)
{
    *os << "QChar ";
    qorvtest::printing::quoted(QString(c).toUtf8(), os);
    *os << " (U+" << QString::number(c.unicode(), 16).rightJustified(4, u'0').toUpper().toStdString() << ')';
}

// Bytes that are text show as text; any byte that is not shows escaped.
inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    if (bytes.isNull()) {
        *os << "null QByteArray";
        return;
    }
    if (QByteArrayView(bytes).isValidUtf8()) {
        qorvtest::printing::quoted(bytes, os);
        return;
    }
    *os << "bytes \"";
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7f && c != '"' && c != '\\') {
            *os << c;
        } else {
            static constexpr char kHex[] = "0123456789abcdef";
            *os << "\\x" << kHex[u >> 4] << kHex[u & 0xf];
        }
    }
    *os << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i) *os << ", ";
        PrintTo(list.at(i), os);
    }
    *os << '}';
}

inline void PrintTo(const QUrl& url, std::ostream* os)
{
    *os << "QUrl ";
    qorvtest::printing::quoted(url.toString().toUtf8(), os);
}

inline void PrintTo(const QJsonObject& object, std::ostream* os)
{
    *os << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

inline void PrintTo(const QJsonArray& array, std::ostream* os)
{
    *os << QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString();
}

inline void PrintTo(const QJsonValue& value, std::ostream* os)
{
    switch (value.type()) {
    case QJsonValue::Null: *os << "null"; break;
    case QJsonValue::Undefined: *os << "undefined"; break;
    case QJsonValue::Bool: *os << (value.toBool() ? "true" : "false"); break;
    case QJsonValue::Double: *os << value.toDouble(); break;
    case QJsonValue::String: PrintTo(value.toString(), os); break;
    case QJsonValue::Array: PrintTo(value.toArray(), os); break;
    case QJsonValue::Object: PrintTo(value.toObject(), os); break;
    }
}

// Its type, and its value as text where it has one.
inline void PrintTo(const QVariant& value, std::ostream* os)
{
    if (!value.isValid()) {
        *os << "invalid QVariant";
        return;
    }
    *os << "QVariant(" << value.metaType().name() << ", ";
    if (value.canConvert<QStringList>() && value.metaType().id() == QMetaType::QStringList)
        PrintTo(value.toStringList(), os);
    else if (value.canConvert<QString>())
        PrintTo(value.toString(), os);
    else
        PrintTo(QJsonValue::fromVariant(value), os);
    *os << ')';
}

inline void PrintTo(const QPoint& p, std::ostream* os) { *os << "QPoint(" << p.x() << ", " << p.y() << ')'; }
inline void PrintTo(const QPointF& p, std::ostream* os) { *os << "QPointF(" << p.x() << ", " << p.y() << ')'; }
inline void PrintTo(const QSize& s, std::ostream* os) { *os << "QSize(" << s.width() << " x " << s.height() << ')'; }
inline void PrintTo(const QSizeF& s, std::ostream* os) { *os << "QSizeF(" << s.width() << " x " << s.height() << ')'; }
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ')';
}
inline void PrintTo(const QRectF& r, std::ostream* os)
{
    *os << "QRectF(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ')';
}

// A literal compared with a Qt string shows as its text too, not as its address (GoogleTest does
// that for a literal compared with a std::string only).
namespace testing::internal {
#define QORV_FORMAT_LITERAL_AS_TEXT(CharType, OtherType)                          \
    template <>                                                                   \
    class FormatForComparison<CharType*, OtherType> {                             \
    public:                                                                       \
        static ::std::string Format(CharType* value)                             \
        {                                                                         \
            ::std::ostringstream out;                                             \
            if (value)                                                            \
                ::PrintTo(QString::fromUtf8(value), &out);                        \
            else                                                                  \
                out << "NULL";                                                    \
            return out.str();                                                     \
        }                                                                         \
    }
QORV_FORMAT_LITERAL_AS_TEXT(char, QString);
QORV_FORMAT_LITERAL_AS_TEXT(const char, QString);
QORV_FORMAT_LITERAL_AS_TEXT(char, QByteArray);
QORV_FORMAT_LITERAL_AS_TEXT(const char, QByteArray);
QORV_FORMAT_LITERAL_AS_TEXT(char, QVariant);
QORV_FORMAT_LITERAL_AS_TEXT(const char, QVariant);
#undef QORV_FORMAT_LITERAL_AS_TEXT
}  // namespace testing::internal
