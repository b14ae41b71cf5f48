#include "support/Session.h"

#include "support/SettingsStore.h"
#include "support/ValidateHelper.h"

#include <initializer_list>
#include <utility>

namespace support {

namespace {

const QString kSessionValue = QStringLiteral("usercod");
const QString kLoginName = QStringLiteral("lusername");
const QString kPasswordHash = QStringLiteral("lpassword");
const QString kTypedPassword = QStringLiteral("pa");
const QString kUserId = QStringLiteral("luserid");
const QString kName = QStringLiteral("lname");
const QString kNickname = QStringLiteral("lnickname");
const QString kPhone = QStringLiteral("lphone");
const QString kServiceTel = QStringLiteral("servicetel");
const QString kMarkCode = QStringLiteral("markCode");
const QString kShopPicture = QStringLiteral("headimg");
const QString kShopDeclaration = QStringLiteral("declaration");
// The user id of the broker whose profile wrote the shop picture and declaration. It outlives
// logout (as they do), so the next login can tell whether they are its own.
const QString kShopProfileOwner = QStringLiteral("lshopuserid");

// Begins at 1 and only grows: a request that noted it belongs to exactly one sign-in.
quint64 g_generation = 1;

QJsonValue read(const QString& key) { return ValidateHelper::readUserDefaultObjectValueForKey(key); }

QString readText(const QString& key)
{
    const QJsonValue v = read(key);
    return v.isString() ? v.toString() : QString();
}

void write(const QString& key, const QString& text) { ValidateHelper::writeUserDefaultObjectValue(QJsonValue(text), key); }

QString normalised(const QJsonObject& profile, const char* key)
{
    return ValidateHelper::judgeisNSStringNull(profile.value(QLatin1String(key)), 1);
}

}  // namespace

QJsonValue Session::sessionValueStored() { return read(kSessionValue); }
QJsonValue Session::loginNameStored() { return read(kLoginName); }
QJsonValue Session::passwordHashStored() { return read(kPasswordHash); }
QString Session::loginName() { return readText(kLoginName); }
QString Session::typedPassword() { return readText(kTypedPassword); }
QString Session::userId() { return readText(kUserId); }
QString Session::nickname() { return readText(kNickname); }
QString Session::registeredName() { return ValidateHelper::judgeisNSStringNull(read(kName), 1); }

void Session::storeSessionValueFrom(const QJsonObject& answer)
{
    const QJsonValue v = answer.value(kSessionValue);
    if (v.isUndefined()) return;
    write(kSessionValue, v.isString() ? v.toString() : ValidateHelper::judgeisNSStringNull(v, 1));
}

void Session::rememberLoginName(const QString& name) { write(kLoginName, name); }

void Session::rememberPassword(const QString& typedPassword)
{
    // An empty field is no password: the hash of nothing would go with every request, and a
    // server counts a wrong one as a failed login.
    write(kPasswordHash, typedPassword.isEmpty() ? QString() : ValidateHelper::myThreedMD5(typedPassword));
}

void Session::signIn(const QString& name, const QString& typedPassword, const QJsonObject& profile)
{
    const QString userId = normalised(profile, "userid");
    if (readText(kShopProfileOwner) != userId) {
        for (const QString& key : {kShopPicture, kShopDeclaration, kShopProfileOwner})
            ValidateHelper::clearUserDefaultWithKey(key);
    }
    ++g_generation;
    write(kLoginName, name);
    write(kPasswordHash, ValidateHelper::myThreedMD5(typedPassword));
    write(kTypedPassword, typedPassword);
    write(kUserId, userId);
    // Kept as received; the store writes nothing for an absent value, so an earlier one stays.
    ValidateHelper::writeUserDefaultObjectValue(profile.value(kServiceTel), kServiceTel);
    write(kName, normalised(profile, "name"));
    write(kPhone, normalised(profile, "phone"));
    write(kNickname, normalised(profile, "nickname"));
    ValidateHelper::writeUserDefaultObjectValue(profile.value(kMarkCode), kMarkCode);
    // The broker's own act: a keyring they refused earlier may ask for its password once more.
    SettingsStore::instance().retrySecretStorage();
}

Session::Credentials Session::credentials() { return {read(kLoginName), read(kPasswordHash)}; }

void Session::restoreCredentials(const Credentials& stored)
{
    // Nothing stored is put back as nothing: the store writes nothing for an absent value.
    for (const auto& [key, value] : {std::pair{kLoginName, stored.name}, std::pair{kPasswordHash, stored.hash}}) {
        if (value.isUndefined() || value.isNull()) ValidateHelper::clearUserDefaultWithKey(key);
        else ValidateHelper::writeUserDefaultObjectValue(value, key);
    }
}

void Session::signOut()
{
    ++g_generation;
    for (const QString& key :
         {kLoginName, kPasswordHash, kUserId, kName, kNickname, kPhone, kSessionValue, kTypedPassword})
        write(key, QString());
}

void Session::sessionEnded()
{
    ++g_generation;
    for (const QString& key : {kPasswordHash, kUserId, kName, kNickname, kPhone, kSessionValue, kTypedPassword})
        write(key, QString());
}

quint64 Session::generation() { return g_generation; }

void Session::storeShopProfile(const QJsonObject& profile)
{
    write(kShopDeclaration, QString());
    write(kShopPicture, QString());
    ValidateHelper::writeUserDefaultObjectValue(profile.value(kShopPicture), kShopPicture);
    ValidateHelper::writeUserDefaultObjectValue(profile.value(kShopDeclaration), kShopDeclaration);
    write(kShopProfileOwner, userId());
}

}  // namespace support
