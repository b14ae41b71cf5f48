/*
 * Forwards settings access to the shared SettingsStore, turns answer values into display text,
 * checks input against anchored patterns, hashes text and builds form-row widgets. Beside the
 * settings it keeps a small JSON list in the documents folder: every read parses the file afresh
 * and every write replaces it whole. The documents folder and the screen width are shared state
 * that the setters change. Until setDocumentsFolder gives a folder, the list reads as nothing and
 * its writes are dropped; a readable list, such as createList makes, must exist before single keys
 * can be added.
 */
#include "support/ValidateHelper.h"

#include "platform/core/Application.h"
#include "platform/views/TextField.h"
#include "support/AtomicFile.h"
#include "support/SettingsStore.h"
#include "support/Values.h"
#include "support/DataTypeManipulation.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSysInfo>

#include <algorithm>

#if defined(Q_OS_UNIX)
#include <sys/utsname.h>
#endif

namespace support {

namespace {

// Mobile numbers: the operator's prefixes, ASCII digits only (a full-width digit would be sent
// and refused by the server).
const QString kMobilePattern = QStringLiteral("1(?:[3478][0-9]|5[0-35-9])[0-9]{8}");
// The letter and the 5 to 17 characters after it make 6 to 18 in all: "a12345" passes, "a1234" is
// one short.
const QString kPasswordPattern = QStringLiteral("[a-zA-Z]\\w{5,17}");
const QString kEmailPattern = QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}");
const QString kDoublePattern = QStringLiteral("[0-9.]+");

bool wholeMatch(const QString& text, const QRegularExpression& re)
{
    return !text.isEmpty() && re.match(text).hasMatch();
}

// Anchored to the whole text: "$" alone would also accept a trailing line break.
QRegularExpression whole(const QString& pattern,
                         QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption)
{
    // anchoredPattern also groups the pattern, so the anchors hold for every alternative in it and
    // not just the first or last.
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern), options);
}

// Empty until setDocumentsFolder is called, and that emptiness is what turns the house list off.
QString g_documentsFolder;
qreal g_screenWidth = 320;

platform::TextField* makeFormField(qreal width)
{
    // No parent is set here, so the field leaks unless the caller takes it over.
    auto* field = new platform::TextField(QRectF(90, 2, width, 40));
    field->setBorderStyleNone(true);
    field->setFontSize(15);
    field->setClearButtonAlways(true);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setKeyboardType(platform::TextField::Keyboard::Default);
    field->setReturnKeyType(platform::TextField::ReturnKey::Done);
    return field;
}

// Sets ok apart from the result because an empty object is a valid list: ok is false for no
// folder, a file that won't open, broken JSON or a top level that is not an object.
QJsonObject readHouseList(bool* ok)
{
    *ok = false;
    QFile file(ValidateHelper::houseListPath());
    if (g_documentsFolder.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return {};
    *ok = true;
    return doc.object();
}

// False means nothing was replaced: no folder is set, this copy may not write there, or the
// replacement itself failed.
bool writeHouseList(const QJsonObject& list)
{
    if (g_documentsFolder.isEmpty())
        return false;
    // Only the copy that holds the data folder writes in it.
    if (const auto* app = platform::Application::instance(); app && !app->mayWriteDataDir())
        return false;
    // A first run may not have the folder yet, and the replacement needs it to exist.
    QDir().mkpath(g_documentsFolder);
    return AtomicFile::replace(ValidateHelper::houseListPath(), QJsonDocument(list).toJson(QJsonDocument::Indented),
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace

void ValidateHelper::writeUserDefaultObjectValue(const QJsonValue& value, const QString& key)
{
    SettingsStore::instance().write(key, value);
}

QJsonValue ValidateHelper::readUserDefaultObjectValueForKey(const QString& key)
{
    return SettingsStore::instance().read(key);
}

void ValidateHelper::clearUserDefaultWithKey(const QString& key)
{
    SettingsStore::instance().remove(key);
}

QString ValidateHelper::judgeisNSStringNull(const QJsonValue& value, int typeCode)
{
    if (typeCode != 1 && typeCode != 2)
        return QString();
    // A list or an object where a text belongs reads as empty, never as its description.
    if (typeCode == 1 && (value.isArray() || value.isObject()))
        return QString();
    // The checks below work on the described text, so an answer that holds the literal text
    // "<null>" counts as missing too.
    const QString text = Values::describe(value);
    if (text == QLatin1String("<null>") || text == QLatin1String("(null)"))
        return typeCode == 2 ? QStringLiteral("0") : QString();
    // all_of is true for an empty range, so the empty text takes this branch as well.
    const bool blank = std::all_of(text.cbegin(), text.cend(), Values::isWhitespace);
    if (blank)
        return typeCode == 2 ? QStringLiteral("0") : QString();
    // The text goes out as described, with any blanks around it kept; 12.5 under code 2 goes on to
    // become "12.50".
    if (typeCode == 1)
        return text;
    // Lists and objects have no amount; they read as 0.
    return Values::formatFixed(Values::doubleValue(value), 2);
}

QJsonValue ValidateHelper::isValueNull(const QJsonValue& value)
{
    // Folds null into Undefined, so callers can test for one kind of absence; empty texts, zero
    // and false pass through.
    if (value.isUndefined() || value.isNull())
        return QJsonValue(QJsonValue::Undefined);
    return value;
}

bool ValidateHelper::isValidateMobile(const QString& mobile)
{
    // Built at the first call and shared by later ones, which saves compiling the pattern for each
    // check.
    static const QRegularExpression re = whole(kMobilePattern);
    return wholeMatch(mobile, re);
}

bool ValidateHelper::isValidatePassword(const QString& password)
{
    static const QRegularExpression re =
        whole(kPasswordPattern, QRegularExpression::UseUnicodePropertiesOption);
    return wholeMatch(password, re);
}

bool ValidateHelper::isValidateEmail(const QString& email)
{
    static const QRegularExpression re = whole(kEmailPattern);
    return wholeMatch(email, re);
}

bool ValidateHelper::isValidateDoubleStr(const QString& text)
{
    static const QRegularExpression re = whole(kDoublePattern);
    return wholeMatch(text, re);
}

QString ValidateHelper::md5(const QString& text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString ValidateHelper::myThreedMD5(const QString& text)
{
    // Each round hashes the 32 hexadecimal characters of the round before, not its 16 raw bytes;
    // hashing the bytes would give a different result.
    return md5(md5(md5(text)));
}

bool ValidateHelper::isHttpHead(const QString& url)
{
    return url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QString ValidateHelper::deviceString()
{
#if defined(Q_OS_UNIX)
    struct utsname name {};
    // When uname fails, or on a platform without it, Qt's name for the processor architecture
    // stands in.
    if (::uname(&name) == 0)
        return QString::fromUtf8(name.machine);
#endif
    return QSysInfo::currentCpuArchitecture();
}

QString ValidateHelper::dateFromDouble(double seconds)
{
    return DataTypeManipulation::doubleConvertDate(seconds, QStringLiteral("yyyy-MM-dd"));
}

platform::TextField* ValidateHelper::textFieldValue0()
{
    // The fields start at 90, so a width of 320 gives 110 here and a right edge at 200, always 120
    // short of the screen's edge.
    return makeFormField(g_screenWidth - 210);
}

platform::TextField* ValidateHelper::textFieldValue()
{
    // At 320 the field is 212 wide and ends at 302, 18 short of the screen's edge.
    return makeFormField(g_screenWidth - 108);
}

platform::TextField* ValidateHelper::textFieldValue2()
{
    // At 320 the field is 184 wide and ends at 274, 46 short of the screen's edge.
    return makeFormField(g_screenWidth - 136);
}

platform::Label* ValidateHelper::labelFieldValue(const QString& text)
{
    auto* label = new platform::Label(QRectF(270, 2, 40, 40));
    label->setBackgroundColor(Qt::transparent);
    label->setFontSize(14);
    label->setNumberOfLines(0);
    label->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setText(text);
    return label;
}

std::vector<platform::Label::Run> ValidateHelper::LabelColorCombinationsWithValues1(
    const QString& values1, const QString& values2, const QString& values3)
{
    using platform::Label;
    const QColor red(255, 80, 80);
    // An empty third value leaves its run out altogether, and the two that remain get larger type
    // and a darker grey.
    if (values3.isEmpty()) {
        const QColor grey(100, 100, 100);
        return {{values1, Label::systemFont(14, true), grey},
                {values2, Label::systemFont(15, true), red}};
    }
    const QColor grey(171, 171, 171);
    return {{values1, Label::systemFont(12, true), grey},
            {values2, Label::systemFont(13, true), red},
            {values3, Label::systemFont(12, true), grey}};
}

std::vector<platform::Label::Run> ValidateHelper::Label2ColorCombinationsWithValues1(
    const QString& values1, const QString& values2, const QString& values3)
{
    using platform::Label;
    // An invalid colour keeps the label's own colour.
    if (values3.isEmpty()) {
        return {{values1, Label::systemFont(15, true), QColor()},
                {values2, Label::systemFont(15, true), QColor()}};
    }
    // With three values the middle one stands out in red, while the outer two follow the label's
    // colour.
    return {{values1, Label::systemFont(15, false), QColor()},
            {values2, Label::systemFont(15, true), QColor(255, 80, 80)},
            {values3, Label::systemFont(15, true), QColor()}};
}

void ValidateHelper::setDocumentsFolder(const QString& folder)
{
    g_documentsFolder = folder;
}

QString ValidateHelper::houseListPath()
{
    if (g_documentsFolder.isEmpty())
        return QString();
    return QDir(g_documentsFolder).filePath(QStringLiteral("subscriptionHouse.plist"));
}

bool ValidateHelper::createList()
{
    QJsonObject list;
    list.insert(QStringLiteral("house"), QStringLiteral("House"));
    // Replaces a list that is already there, so its earlier entries are lost and "house" is the
    // one key left.
    return writeHouseList(list);
}

void ValidateHelper::writeUserDefaultHouseObjectValue(const QJsonValue& value, const QString& key)
{
    if (key.isEmpty() || value.isUndefined())
        return;
    bool ok = false;
    QJsonObject list = readHouseList(&ok);
    // Stops when the list can't be read, since writing now would replace the file with this single
    // entry.
    if (!ok)
        return;
    // Replaces the value of a key already there; a null is stored as null, unlike Undefined, which
    // was turned away above.
    list.insert(key, value);
    writeHouseList(list);
}

QJsonValue ValidateHelper::readUserDefaultHouseObjectValueForKey(const QString& key)
{
    bool ok = false;
    const QJsonObject list = readHouseList(&ok);
    if (!ok)
        return QJsonValue(QJsonValue::Undefined);
    // A key not in the list gives Undefined too, so callers can't tell it from a list that could
    // not be read.
    return list.value(key);
}

void ValidateHelper::setScreenWidth(qreal width)
{
    // Counts for fields made from now on; those already built keep the width they were given.
    g_screenWidth = width;
}

qreal ValidateHelper::screenWidth()
{
    return g_screenWidth;
}

}  // namespace support
