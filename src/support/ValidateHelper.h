#pragma once

#include "platform/views/Label.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <vector>

namespace platform {
class TextField;
}

namespace support {

// The small helpers every screen shares: the settings store's two accessors, the normaliser of
// answer values, input checks, password hashing and a few ready-made form widgets.
class ValidateHelper {
public:
    // Settings store. An Undefined value or an empty key leaves the stored value; the empty text
    // is stored as such. "pa", "lpassword" and "usercod" go to the secret store.
    static void writeUserDefaultObjectValue(const QJsonValue& value, const QString& key);
    // Undefined for a key never written.
    static QJsonValue readUserDefaultObjectValueForKey(const QString& key);
    static void clearUserDefaultWithKey(const QString& key);

    // The display text of an answer value: code 1 text, code 2 an amount with two decimals. A
    // missing value, "<null>", "(null)" or a text of blanks (tabs and space separators, the
    // ideographic and no-break spaces included) gives "" (code 1) or "0" (code 2); a list or an
    // object gives "" (code 1) or "0.00" (code 2); any other code gives "".
    static QString judgeisNSStringNull(const QJsonValue& value, int typeCode);
    // Undefined for a missing or null value, else the value.
    static QJsonValue isValueNull(const QJsonValue& value);

    // 11 ASCII digits: 13x, 14x, 17x, 18x, or 15 followed by any digit but 4.
    static bool isValidateMobile(const QString& mobile);
    // An ASCII letter then 5 to 17 word characters (letters of any script, digits, underscore).
    static bool isValidatePassword(const QString& password);
    static bool isValidateEmail(const QString& email);
    // Digits and points only, at least one character.
    static bool isValidateDoubleStr(const QString& text);

    // MD5 of the UTF-8 bytes, 32 lowercase hexadecimal digits.
    static QString md5(const QString& text);
    // The password hash sent to the server: md5 applied three times.
    static QString myThreedMD5(const QString& text);

    // True when the address is a full web address ("http://" or "https://", any case); anything
    // else is a path on the image host.
    static bool isHttpHead(const QString& url);

    // The machine's model identifier (the machine field of uname).
    static QString deviceString();
    // The moment as "yyyy-MM-dd" in local time.
    static QString dateFromDouble(double seconds);

    // Text fields for the right-hand side of a form row; the caller owns them.
    static platform::TextField* textFieldValue0();
    static platform::TextField* textFieldValue();
    static platform::TextField* textFieldValue2();
    // A right-aligned label for a form row; the caller owns it.
    static platform::Label* labelFieldValue(const QString& text);

    // Two- and three-coloured label texts; each run covers exactly its value's characters.
    static std::vector<platform::Label::Run> LabelColorCombinationsWithValues1(
        const QString& values1, const QString& values2, const QString& values3);
    static std::vector<platform::Label::Run> Label2ColorCombinationsWithValues1(
        const QString& values1, const QString& values2, const QString& values3);

    // The house list file "subscriptionHouse.plist" in the documents folder that the app gives
    // with setDocumentsFolder. Values keep their kind, as in the settings store.
    static void setDocumentsFolder(const QString& folder);
    static QString houseListPath();
    static bool createList();
    static void writeUserDefaultHouseObjectValue(const QJsonValue& value, const QString& key);
    static QJsonValue readUserDefaultHouseObjectValueForKey(const QString& key);

    // The main screen's width in points, which the form-row widgets are laid out for.
    static void setScreenWidth(qreal width);
    static qreal screenWidth();
};

}  // namespace support
