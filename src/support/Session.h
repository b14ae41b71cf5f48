#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace support {

// The signed-in broker's session, kept in the settings store: the login name and password hash
// that every request carries, the typed password the login form shows again, the session value
// the server issued (sent as a cookie), and the broker's basic data. This class is the only
// place that names those keys: the login stores the session, logout clears it, the API client
// reads it. The password and the session value go to the secret store (the settings store
// routes them there).
class Session {
public:
    // ---- Reading ----
    // As stored (undefined when nothing is), for the API client's own checks.
    static QJsonValue sessionValueStored();
    static QJsonValue loginNameStored();
    static QJsonValue passwordHashStored();
    // As text (empty when nothing, or no text, is stored).
    static QString loginName();
    static QString typedPassword();
    static QString userId();
    static QString nickname();
    // The broker's registered name, read as answer values are ("<null>" and blanks give "").
    static QString registeredName();

    // ---- Writing ----
    // The session value of an answer that carries one (at its top level); an answer without it
    // leaves the stored value. A number is kept as its digits, null as the empty text.
    static void storeSessionValueFrom(const QJsonObject& answer);
    // What the login form holds as it is edited: the name, and the hash of the typed password
    // (nothing for an empty field).
    static void rememberLoginName(const QString& name);
    static void rememberPassword(const QString& typedPassword);
    // A successful login: the name, the password (hash and as typed) and the broker's data from
    // the answer's "data". The service number and shop code are kept as received, and only when
    // the answer has them. A broker other than the one the stored shop picture and declaration
    // belong to finds them cleared, so nothing of another broker's shop is shown or shared.
    static void signIn(const QString& name, const QString& typedPassword, const QJsonObject& profile);
    // The name and password hash every request carries, as stored, and putting them back: a form
    // that tries a sign-in with other ones (to learn whether a password it sent took effect) sets
    // them for that request and puts them back when it fails.
    struct Credentials {
        QJsonValue name;
        QJsonValue hash;
    };
    static Credentials credentials();
    static void restoreCredentials(const Credentials& stored);
    // Logout: the name, password, session value and basic data become empty; the service number,
    // shop code, picture, declaration and city stay.
    static void signOut();
    // The server no longer takes the session (it refused the stored password, or the session it
    // named): the password (hash and as typed), the session value and the basic data become empty,
    // so that no request and no automatic sign-in sends them again. The number stays, for the
    // login form to offer; what logout keeps stays too.
    static void sessionEnded();
    // Which sign-in the stored session belongs to, for this run: a sign-in, a logout and an end
    // each begin a new one. A request notes it as it goes, so that its answer can tell whether the
    // session it was sent under is still the one in use.
    static quint64 generation();

    // The shop picture and declaration, written as the shop page loads the broker's profile:
    // each first emptied, then set to the profile's value when it has one. They are recorded as
    // the signed-in broker's, which is what lets the next login of someone else clear them.
    static void storeShopProfile(const QJsonObject& profile);
};

}  // namespace support
