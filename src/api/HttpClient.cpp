#include "api/HttpClient.h"

#include "api/SessionGuard.h"

#include "platform/core/Clock.h"
#include "platform/core/Config.h"
#include "support/Session.h"
#include "support/ValidateHelper.h"
#include "support/Values.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIODevice>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QScreen>
#include <QSysInfo>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <vector>

Q_LOGGING_CATEGORY(lcApi, "qorv.api")

namespace api {

namespace {
std::atomic<int> g_defaultTimeoutMs{HttpClient::kTimeoutMs};
std::atomic<int> g_connectionIdleLimitMs{HttpClient::kConnectionIdleLimitMs};
}  // namespace

int HttpClient::defaultTransferTimeoutMs() { return g_defaultTimeoutMs.load(); }

void HttpClient::setDefaultTransferTimeoutMs(int ms) { g_defaultTimeoutMs = ms > 0 ? ms : kTimeoutMs; }

int HttpClient::connectionIdleLimitMs() { return g_connectionIdleLimitMs.load(); }

void HttpClient::setConnectionIdleLimitMs(int ms) { g_connectionIdleLimitMs = ms > 0 ? ms : kConnectionIdleLimitMs; }

namespace {

const QString kRequestKeyField = QStringLiteral("k");
const QString kUserNameField = QStringLiteral("username");
const QString kPasswordField = QStringLiteral("password");
const QString kResetPasswordPath = QStringLiteral("user/resetpassword");

// A stored or sent value as text, read the way the server's values are read everywhere else
// (a number as its shortest decimal digits, JSON null as "<null>", a list or an object as
// nothing, so its description is never sent).
QString textOf(const QJsonValue& value)
{
    if (value.isArray() || value.isObject())
        return QString();
    return support::Values::describe(value);
}

// A stored login name or hash as sent, or the empty text when nothing usable is stored: missing,
// null, "(null)", "<null>" and text of nothing but spaces and tabs all count as nothing.
QString usableCredential(const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull())
        return QString();
    const QString text = textOf(value);
    if (text == QLatin1String("(null)") || text == QLatin1String("<null>"))
        return QString();
    const bool blank = std::all_of(text.begin(), text.end(), support::Values::isWhitespace);
    return blank ? QString() : text;
}

// Keeps no cookie and offers none: the request's own "Cookie" header is all that is sent.
class NoCookieJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

// The stored session value, or the empty text (which names no session) when none is stored.
// Control characters are dropped so that a stored value can never add a header line.
QByteArray sessionCookieValue()
{
    const QJsonValue value = support::Session::sessionValueStored();
    if (value.isUndefined() || value.isNull())
        return QByteArray();
    QByteArray bytes = textOf(value).toUtf8();
    bytes.removeIf([](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
    return bytes;
}

bool isSecretField(const QString& key)
{
    static const QStringList secrets = {QStringLiteral("password"), QStringLiteral("k"),
                                        QStringLiteral("vericode"), QStringLiteral("newpassword"),
                                        QStringLiteral("oldpassword"), QStringLiteral("filedata")};
    return secrets.contains(key);
}

QByteArray acceptLanguage()
{
    // The preferred languages in order, weighted 1, 0.9, 0.8 ... down to the first at 0.5.
    static const QByteArray header = [] {
        static const char* const weights[] = {"1", "0.9", "0.8", "0.7", "0.6", "0.5"};
        const QStringList languages = QLocale::system().uiLanguages();
        QByteArray text;
        for (int i = 0; i < languages.size() && i < 6; ++i) {
            if (!text.isEmpty())
                text += ", ";
            text += languages.at(i).toUtf8() + ";q=" + weights[i];
        }
        return text.isEmpty() ? QByteArray("en;q=1") : text;
    }();
    return header;
}

QByteArray userAgent()
{
    QString name = QCoreApplication::applicationName();
    if (name.isEmpty())
        name = platform::Config::current().value(QStringLiteral("bundleId"), QStringLiteral("qorvagent"));
    double scale = 1.0;
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* screen = gui->primaryScreen())
            scale = screen->devicePixelRatio();
    }
    char scaleText[32] = {};
    auto [end, ec] = std::to_chars(scaleText, scaleText + sizeof scaleText - 1, scale,
                                   std::chars_format::fixed, 2);
    if (ec != std::errc())
        std::copy_n("1.00", 4, scaleText);
    else
        *end = '\0';
    // The system's description reads files; it does not change while the app runs.
    static const QString device = QSysInfo::currentCpuArchitecture() + QLatin1String("; ")
                                  + QSysInfo::productType() + QLatin1Char(' ') + QSysInfo::productVersion();
    const QString text = name + QLatin1Char('/') + platform::Config::current().version() + QLatin1String(" (")
                         + device + QLatin1String("; Scale/");
    return text.toUtf8() + scaleText + ")";
}

// Counts an exchange in flight from when it is sent until the last copy of its token goes: after
// its outcome was delivered, or with the reply closeNetwork() dropped.
int& exchangesOut()
{
    static int count = 0;
    return count;
}

std::shared_ptr<void> exchangeOut()
{
    ++exchangesOut();
    return std::shared_ptr<void>(nullptr, [](void*) { --exchangesOut(); });
}

void onNextTurn(std::function<void()> fn)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

// A form body that can be read once, front to back, and never rewound. Qt's HTTP layer sends a
// request again by itself when its connection closes before any answer; with a body it cannot
// read a second time that resend fails instead (ContentReSendError), so the request reaches the
// server at most once and the exchange fails as the network failure it is. Every request of this
// API is a POST, and many change something: a second withdrawal or booking must never follow
// from a flaky line. The two cases where a resend would have been harmless are kept from
// happening instead: a request never goes on a connection that may have died while idle (see
// ApiNetwork), and a proxy that wants a password gets it with the first try (see
// proxyAuthorization()).
class OnceReadBody final : public QIODevice {
public:
    explicit OnceReadBody(QByteArray bytes) : m_bytes(std::move(bytes)) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    // Asked by the HTTP layer before it sends the request again: there is no going back.
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return m_bytes.size() - m_read + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = std::min<qint64>(maxSize, m_bytes.size() - m_read);
        std::copy_n(m_bytes.constData() + m_read, n, data);
        m_read += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray m_bytes;
    qint64 m_read = 0;
};

// A moment as two clocks see it: the app's clock, which runs on while the machine sleeps, and a
// monotonic one, which no change of the system time moves.
class Moment {
public:
    Moment() : m_wallMs(platform::Clock::current().nowMs()) { m_monotonic.start(); }
    // How long ago it was by whichever clock says longer.
    qint64 elapsedMs() const
    {
        return std::max(m_monotonic.elapsed(), platform::Clock::current().nowMs() - m_wallMs);
    }

private:
    qint64 m_wallMs;
    QElapsedTimer m_monotonic;
};

// A network manager and what its requests tell of its connections. Qt keeps a connection open
// after an exchange and sends a later request on it. One that stood idle may have died unseen
// (the machine slept, a NAT mapping or a firewall forgot it, the server's idle close crosses the
// request); a request sent on it never reaches the server, and the read-once body keeps Qt from
// sending it again. So no request goes on a connection that may have stood idle longer than
// HttpClient::connectionIdleLimitMs(): its manager is retired instead (it goes, and its
// connections close, once its last request is done) and a fresh one opens a new connection.
// Requests in a burst still share one.
class ApiNetwork final : public QNetworkAccessManager {
public:
    explicit ApiNetwork(QObject* parent) : QNetworkAccessManager(parent)
    {
        // A 3xx answer is a failed exchange: following it would post the form, name and password
        // hash included, again to whatever address the answer names.
        setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        // The stored session value is the only session sent: a cookie the server sets must never
        // replace it on later requests nor outlive a logout that empties it.
        setCookieJar(new NoCookieJar(this));
    }

    // Whether a connection kept open by this manager may have stood idle for too long.
    bool mayHoldDeadConnection() const
    {
        return m_idleSince && m_idleSince->elapsedMs() > HttpClient::connectionIdleLimitMs();
    }
    void requestSent()
    {
        ++m_inFlight;
        m_peak = std::max(m_peak, m_inFlight);
        // Qt opens a connection only for a request that finds none free, so there are never more
        // than the most requests ever in flight at once. With that many in flight every
        // connection is busy, and none stands idle.
        if (m_inFlight == m_peak)
            m_idleSince.reset();
    }
    void requestDone()
    {
        --m_inFlight;
        if (m_retired && m_inFlight == 0)
            deleteLater();
        else if (!m_idleSince)
            m_idleSince.emplace();  // the connection it used is free from now on
    }
    void retire()
    {
        m_retired = true;
        if (m_inFlight == 0)
            deleteLater();
    }

private:
    int m_inFlight = 0;
    int m_peak = 0;
    bool m_retired = false;
    // The earliest a connection that is free now was last used; none while every one is busy.
    std::optional<Moment> m_idleSince;
};

// The managers still alive, the one new requests go to last; retired ones stay until their last
// request is done.
std::vector<QPointer<ApiNetwork>>& networks()
{
    static std::vector<QPointer<ApiNetwork>> all;
    return all;
}

ApiNetwork& networkForNextRequest()
{
    std::vector<QPointer<ApiNetwork>>& all = networks();
    std::erase_if(all, [](const QPointer<ApiNetwork>& n) { return n.isNull(); });
    ApiNetwork* current = all.empty() ? nullptr : all.back().data();
    if (current && current->mayHoldDeadConnection()) {
        current->retire();
        current = nullptr;
    }
    if (!current) {
        current = new ApiNetwork(QCoreApplication::instance());
        all.emplace_back(current);
    }
    return *current;
}

// The "Proxy-Authorization" a request to the URL carries with its first try, or nothing. Qt sends
// a proxy's password only after the proxy has asked for it (407), and then needs the body again,
// which it cannot have: so the credentials of a proxy that has them (http_proxy=http://user:pass@
// host:port) go with the first try, as Basic, the way command-line clients send them. Only for a
// plain-http request that the proxy forwards: through an https tunnel the header would reach the
// server itself, and Qt answers the proxy's questions there before any body goes.
QByteArray proxyAuthorization(const QUrl& url)
{
    if (url.scheme() != QLatin1String("http"))
        return QByteArray();
    // The proxy the network manager picks: the first one that can forward plain HTTP, unless a
    // transparent one comes first.
    for (const QNetworkProxy& proxy : QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(url))) {
        const bool forwards = (proxy.type() == QNetworkProxy::HttpProxy || proxy.type() == QNetworkProxy::HttpCachingProxy)
                              && (proxy.capabilities() & QNetworkProxy::CachingCapability);
        if (forwards) {
            if (proxy.user().isEmpty())
                return QByteArray();
            return "Basic " + (proxy.user() + QLatin1Char(':') + proxy.password()).toUtf8().toBase64();
        }
        if (proxy.isTransparentProxy())
            return QByteArray();
    }
    return QByteArray();
}

}  // namespace

// Fields whose value names a person or reaches one: names, the broker's sign-in number, phone
// numbers and addresses messages go to, a search by a client's name or number, bank cards, ID
// numbers and a person's picture. The log is no place for them.
bool isPersonalField(const QString& key)
{
    static const QStringList personal = {
        QStringLiteral("name"),      QStringLiteral("cname"),     QStringLiteral("lname"),
        QStringLiteral("realname"),  QStringLiteral("nickname"),  QStringLiteral("lnickname"),
        QStringLiteral("username"),  QStringLiteral("phone"),     QStringLiteral("tel"),
        QStringLiteral("telephone"), QStringLiteral("mobile"),    QStringLiteral("receiver"),
        QStringLiteral("email"),     QStringLiteral("cnamelike"), QStringLiteral("bankcard"),
        QStringLiteral("idcard"),    QStringLiteral("idnumber"),  QStringLiteral("headimg")};
    return personal.contains(key, Qt::CaseInsensitive);
}

// ---------------------------------------------------------------------------------------------
// Building a request

std::optional<HttpClient::Fields> HttpClient::AssemblyRequestedDataWithKeyArray(const QStringList& keys,
                                                                                const QStringList& values,
                                                                                const QString& httpUrlHead,
                                                                                int /*randomCode*/)
{
    if (values.size() < keys.size())
        return std::nullopt;
    Fields fields;
    for (qsizetype i = 0; i < keys.size(); ++i)
        fields.insert(keys.at(i), values.at(i));
    fields.insert(kRequestKeyField, platform::Config::current().requestKey());
    // The password reset names its broker by the verified phone and code alone.
    if (httpUrlHead != kResetPasswordPath) {
        const QString userName = usableCredential(support::Session::loginNameStored());
        if (!userName.isEmpty())
            fields.insert(kUserNameField, userName);
        const QString password = usableCredential(support::Session::passwordHashStored());
        if (!password.isEmpty())
            fields.insert(kPasswordField, password);
    }
    return fields;
}

QByteArray HttpClient::formBody(const Fields& fields)
{
    QList<QString> keys = fields.keys();
    std::stable_sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    QByteArray body;
    body.reserve(64 * keys.size());
    for (const QString& key : keys) {
        if (!body.isEmpty())
            body += '&';
        // Unreserved characters (and the brackets) stay; everything else, "&", "=", "+" and the
        // space included, is escaped, so a value can never end its field or start another.
        body += QUrl::toPercentEncoding(key, "[]");
        body += '=';
        body += QUrl::toPercentEncoding(fields.value(key), "[]");
    }
    return body;
}

QString HttpClient::debugLine(const Fields& fields, const QString& path)
{
    QString line = QStringLiteral("http 请求链接 ＝ ") + platform::Config::current().apiBaseUrl() + path + u'?';
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        QString value = isSecretField(it.key()) || isPersonalField(it.key()) ? QStringLiteral("***") : it.value();
        value.replace(u'\r', QLatin1String("\\r")).replace(u'\n', QLatin1String("\\n"));
        line += it.key() + u'=' + value + u'&';
    }
    return line;
}

void HttpClient::httpgetUrlWithDic(const Fields& fields, const QString& path)
{
    qCDebug(lcApi).noquote() << debugLine(fields, path);
}

QNetworkRequest HttpClient::networkRequest(const QString& path) const
{
    QNetworkRequest request(QUrl(platform::Config::current().apiBaseUrl() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8"));
    request.setRawHeader("Cookie", "ASP.NET_SessionId=" + sessionCookieValue());
    request.setRawHeader("Accept-Language", acceptLanguage());
    request.setRawHeader("User-Agent", userAgent());
    request.setTransferTimeout(m_timeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    return request;
}

Answer HttpClient::parseAnswer(const QByteArray& body)
{
    // An answer that is not UTF-8 throughout is refused whole; a byte-order mark in front is
    // skipped. The bytes are checked and read in place: decoding a list page to text and encoding
    // it back cost as much as reading it.
    const bool bom = body.startsWith("\xEF\xBB\xBF");
    const QByteArray bytes = bom ? body.sliced(3) : body;
    if (!QByteArrayView(bytes).isValidUtf8())
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// ---------------------------------------------------------------------------------------------
// Sending

void HttpClient::closeNetwork()
{
    std::vector<QPointer<ApiNetwork>> all = std::exchange(networks(), {});
    std::erase_if(all, [](const QPointer<ApiNetwork>& n) { return n.isNull(); });
    if (all.empty()) return;
    for (const QPointer<ApiNetwork>& manager : all) {
        for (QNetworkReply* reply : manager->findChildren<QNetworkReply*>()) {
            // Nobody is told: the screens are going too.
            QObject::disconnect(reply, &QNetworkReply::finished, reply, nullptr);
            reply->abort();
        }
    }
    // The aborts reach the network threads as queued calls; let them run (and the replies go)
    // before the managers take their threads down, or what the threads hold for them is lost.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    for (const QPointer<ApiNetwork>& manager : all)
        delete manager.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

HttpClient::ExchangeEndedHook& exchangeEndedHook()
{
    static HttpClient::ExchangeEndedHook hook;
    return hook;
}

}  // namespace

int HttpClient::exchangesInFlight() { return exchangesOut(); }

void HttpClient::setExchangeEndedHook(ExchangeEndedHook hook) { exchangeEndedHook() = std::move(hook); }

void HttpClient::exchange(const QString& path, const Fields& fields, std::function<void(const Outcome&)> done)
{
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    QNetworkRequest request = networkRequest(path);
    const QUrl url = request.url();
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        Outcome outcome;
        outcome.error = HttpError{HttpError::Kind::NotBuilt, 0,
                                  QStringLiteral("no usable API base URL: ") + url.toString()};
        onNextTurn([done = std::move(done), outcome, out = exchangeOut()] { done(outcome); });
        return;
    }
    const QByteArray body = formBody(fields);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    if (const QByteArray credentials = proxyAuthorization(url); !credentials.isEmpty())
        request.setRawHeader("Proxy-Authorization", credentials);
    // The session this request goes out under: an answer that says it is gone is the guard's.
    const SessionGuard::Ticket ticket = SessionGuard::ticketFor(path, fields);
    auto* device = new OnceReadBody(body);
    ApiNetwork& network = networkForNextRequest();
    QNetworkReply* reply = network.post(request, device);
    network.requestSent();
    device->setParent(reply);  // read while the exchange lasts, gone with its reply
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, network = QPointer<ApiNetwork>(&network), path, ticket, done = std::move(done),
                      out = exchangeOut()]() mutable {
        reply->deleteLater();
        // Before the outcome is delivered: a request its block sends goes over this connection.
        if (network)
            network->requestDone();
        Outcome outcome;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QNetworkReply::NetworkError error = reply->error();
        if (error == QNetworkReply::NoError && status >= 200 && status <= 299) {
            outcome.ok = true;
            outcome.answer = parseAnswer(reply->readAll());
        } else {
            // A status line decides only when the answer ended on it: an exchange cut short by
            // the connection, a proxy or the timeout (also while a 200's body was arriving) is a
            // network failure.
            const bool cutShort = error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
            outcome.error.kind = status != 0 && !cutShort ? HttpError::Kind::HttpStatus : HttpError::Kind::Network;
            outcome.error.httpStatus = status;
            outcome.error.text = reply->errorString();
        }
        const auto deliver = [&done, &outcome, &ticket] {
            if (outcome.ok && SessionGuard::takes(ticket, outcome.answer))
                return;
            done(outcome);
        };
        if (const ExchangeEndedHook hook = exchangeEndedHook())
            hook(path, deliver);
        else
            deliver();
        out.reset();
    });
}

void HttpClient::sendWith(const QString& path, const QStringList& keys, const QStringList& values, Delivery deliver)
{
    const std::optional<Fields> fields = AssemblyRequestedDataWithKeyArray(keys, values, path, 0);
    if (!fields) {
        // Nothing is sent. The answer still comes, one turn later, so that a caller that showed a
        // progress indicator before calling gets the callback that dismisses it.
        onNextTurn([deliver = std::move(deliver), out = exchangeOut()] { deliver(false, std::nullopt); });
        return;
    }
    exchange(path, *fields, [deliver = std::move(deliver)](const Outcome& outcome) {
        deliver(outcome.ok, outcome.ok ? outcome.answer : std::nullopt);
    });
}

void HttpClient::send(const QString& path, const QStringList& keys, const QStringList& values, Callback callback)
{
    // The request holds its client and its delegate until the callback has run.
    sendWith(path, keys, values,
             [self = weak_from_this().lock(), delegate = m_delegate.lock(), callback](bool ok, const Answer& answer) {
                 if (delegate)
                     ((*delegate).*callback)(ok, answer);
             });
}

void HttpClient::postURLRequestWithValuesDictionary(const QJsonObject& values, const QString& urlHeader,
                                                    Success success, Failure failure)
{
    QStringList keys;
    QStringList texts;
    for (auto it = values.begin(); it != values.end(); ++it) {
        keys << it.key();
        texts << textOf(it.value());
    }
    const Fields fields = *AssemblyRequestedDataWithKeyArray(keys, texts, urlHeader, 0);
    httpgetUrlWithDic(fields, urlHeader);
    exchange(urlHeader, fields,
             [self = weak_from_this().lock(), success = std::move(success),
              failure = std::move(failure)](const Outcome& outcome) {
                 if (outcome.ok) {
                     if (success)
                         success(outcome.answer);
                 } else if (failure) {
                     failure(outcome.error);
                 }
             });
}

// ---------------------------------------------------------------------------------------------
// The request methods

void HttpClient::postHomeCitylist()
{
    send(QStringLiteral("home/citylist"), {}, {}, &HttpClientDlegate::getHomeCitylistWithStatus);
}

void HttpClient::postLoginWithUserName(const QString& userName, const QString& password)
{
    send(QStringLiteral("user/login"), {"username", "password"}, {userName, password},
         &HttpClientDlegate::getLoginWithStatus);
}

void HttpClient::postidentifySmsWithWithtel(const QString& tel, const QString& type, const QString& receivertype)
{
    send(QStringLiteral("identify/getvericode"), {"receiver", "receivertype", "actiontype"},
         {tel, receivertype, type}, &HttpClientDlegate::getidentifySmsWithStatus);
}

void HttpClient::postUserCheckvericodeWithWithreceiver(const QString& receiver, const QString& actiontype,
                                                       const QString& receivertype, const QString& vericode)
{
    send(QStringLiteral("identify/checkvericode"), {"receiver", "actiontype", "receivertype", "vericode"},
         {receiver, actiontype, receivertype, vericode}, &HttpClientDlegate::getUserCheckvericodeWithStatus);
}

void HttpClient::postidentifyemailWithusername(const QString& username, const QString& email, const QString& type)
{
    send(QStringLiteral("identify/email"), {"username", "email", "type"}, {username, email, type},
         &HttpClientDlegate::getidentifyEmailWithStatus);
}

void HttpClient::postuserRegisterWithtel(const QString& tel, const QString& identifycode, const QString& password,
                                         const QString& realname)
{
    // The one city the app serves, the same that profile saving sends: no setting may make the
    // two differ.
    const QString cityId = QStringLiteral("273");
    send(QStringLiteral("user/register"), {"phone", "vericode", "newpassword", "realname", "cityid"},
         {tel, identifycode, password, realname, cityId}, &HttpClientDlegate::getuserRegisterWithStatus);
}

void HttpClient::postuserChangepasswordWithusername(const QString& username, const QString& oldpassword,
                                                    const QString& newpassword)
{
    send(QStringLiteral("user/changepassword"), {"username", "oldpassword", "newpassword"},
         {username, oldpassword, newpassword}, &HttpClientDlegate::getuserChangepasswordWithStatus);
}

void HttpClient::postuserResetpasswordWithreceiver(const QString& receiver, const QString& receivertype,
                                                   const QString& vericode, const QString& newpassword)
{
    send(kResetPasswordPath, {"receiver", "receivertype", "vericode", "newpassword"},
         {receiver, receivertype, vericode, newpassword}, &HttpClientDlegate::getuserResetpasswordWithStatus);
}

void HttpClient::postHomeHouselistWithareaid(const QString& areaid, const QString& housetype,
                                             const QString& iscollected, const QString& Pageindex,
                                             const QString& Pagesize, const QString& cid, const QString& listtype)
{
    send(QStringLiteral("home/houselist"),
         {"listtype", "areaid", "housetype", "cid", "iscollected", "pageindex", "pagesize"},
         {listtype, areaid, housetype, cid, iscollected, Pageindex, Pagesize},
         &HttpClientDlegate::getHomeHouselistWithStatus);
}

void HttpClient::posthomeNewslistWithhid(const QString& hid, const QString& htype, const QString& Pageindex,
                                         const QString& Pagesize)
{
    send(QStringLiteral("home/newslist"), {"hid", "htype", "pageindex", "pagesize"}, {hid, htype, Pageindex, Pagesize},
         &HttpClientDlegate::gethomeNewslistWithStatus);
}

void HttpClient::posthomeArealistWithcityid(const QString& cityid)
{
    send(QStringLiteral("home/arealist"), {"cityid"}, {cityid}, &HttpClientDlegate::gethomeArealistWithStatus);
}

void HttpClient::posthomeHousedetailWithhid(const QString& hid, const QString& /*username*/,
                                            const QString& /*password*/)
{
    send(QStringLiteral("home/housedetail"), {"sid"}, {hid}, &HttpClientDlegate::gethomeHousedetailWithStatus);
}

void HttpClient::postuserAddcollectedhouseWithhouseId(const QString& houseId, int ltag, bool addorrm)
{
    sendWith(QStringLiteral("user/addcollectedhouse"), {"sid", "addorrm"},
             {houseId, addorrm ? QStringLiteral("True") : QStringLiteral("False")},
             [self = weak_from_this().lock(), delegate = m_delegate.lock(), houseId, ltag,
              addorrm](bool ok, const Answer& answer) {
                 if (!delegate)
                     return;
                 if (ok)
                     delegate->getuserAddcollectedhouseWithStatus(true, answer, ltag, houseId, addorrm);
                 else
                     delegate->getuserAddcollectedhouseWithStatus(false, std::nullopt, ltag, QString(), true);
             });
}

void HttpClient::postcustomerContactcarWithhid(const QString& hid, const QString& cid, const QString& isinstant,
                                               const QString& departuretime, const QString& position)
{
    send(QStringLiteral("customer/contactcar"), {"sid", "cid", "isinstant", "departuretime", "position"},
         {hid, cid, isinstant, departuretime, position}, &HttpClientDlegate::getcustomerContactcarWithStatus);
}

void HttpClient::postCustomerGetcustomerlistWtihhid(const QString& hid, const QString& recommended,
                                                    const QString& cnamelike, const QString& statusfilter,
                                                    const QString& sort, const QString& Pageindex,
                                                    const QString& Pagesize)
{
    send(QStringLiteral("customer/getcustomerlist"),
         {"hid", "recommended", "cnamelike", "statusfilter", "sort", "pageindex", "pagesize"},
         {hid, recommended, cnamelike, statusfilter, sort, Pageindex, Pagesize},
         &HttpClientDlegate::getCustomerGetcustomerlistWithStatus);
}

void HttpClient::postcustomeraddcustomerWtihname(const QString& name, const QString& phone, const QString& sex,
                                                 const QString& housetype, const QString& budgetmin,
                                                 const QString& budgetmax, const QString& area)
{
    send(QStringLiteral("customer/addcustomer"),
         {"name", "phone", "sex", "housetype", "budgetmin", "budgetmax", "area"},
         {name, phone, sex, housetype, budgetmin, budgetmax, area}, &HttpClientDlegate::getcustomeraddcustomerWithStatus);
}

void HttpClient::postcustomerGetcustomerdetailWithcid(const QString& cid)
{
    send(QStringLiteral("customer/getcustomerdetail"), {"cid"}, {cid},
         &HttpClientDlegate::getcustomerGetcustomerdetailWithStatus);
}

void HttpClient::postcustomerRecommendcustomerWithhid(const QString& hid, const QString& cid)
{
    send(QStringLiteral("customer/recommendcustomer"), {"sid", "cid"}, {hid, cid},
         &HttpClientDlegate::getcustomerRecommendcustomerWithStatus);
}

void HttpClient::postuserGetwallet()
{
    send(QStringLiteral("wealth/getwallet"), {}, {}, &HttpClientDlegate::getuserGetwalletWithStatus);
}

void HttpClient::postwealthAccounttransferWithincomeids(const QString& incomeids, const QString& sum)
{
    send(QStringLiteral("wealth/accounttransfer"), {"incomeids", "sum"}, {incomeids, sum},
         &HttpClientDlegate::getwealthAccounttransferWithStatus);
}

void HttpClient::postwealthGettransferlistPageindex(const QString& Pageindex, const QString& Pagesize)
{
    send(QStringLiteral("wealth/gettransferlist"), {"pageindex", "pagesize"}, {Pageindex, Pagesize},
         &HttpClientDlegate::getwealthGettransferlistWithStatus);
}

void HttpClient::postwealthGetincomelistWithistransferred(const QString& istransferred, const QString& Pageindex,
                                                          const QString& Pagesize)
{
    send(QStringLiteral("wealth/getincomelist"), {"istransferred", "pageindex", "pagesize"},
         {istransferred, Pageindex, Pagesize}, &HttpClientDlegate::getwealthGetincomelistWithStatus);
}

void HttpClient::postwealthgetdebitcardinfo()
{
    send(QStringLiteral("wealth/getdebitcardinfo"), {}, {}, &HttpClientDlegate::getwealthgetdebitcardinfoWithStatus);
}

void HttpClient::postwealthAdddebitcardbankid(const QString& bankid, const QString& bankcard, const QString& vericode)
{
    send(QStringLiteral("wealth/adddebitcard"), {"bank", "bankcard", "vericode"}, {bankid, bankcard, vericode},
         &HttpClientDlegate::getwealthAdddebitcardWithStatus);
}

void HttpClient::postwealthGetsharinglistWithstatus(const QString& status, const QString& Pageindex,
                                                    const QString& Pagesize)
{
    send(QStringLiteral("wealth/getsharinglist"), {"status", "pageindex", "pagesize"}, {status, Pageindex, Pagesize},
         &HttpClientDlegate::getwealthGetsharinglistWithStatus);
}

void HttpClient::postwealthShareactivityWithaid(const QString& aid, const QString& sharingtype)
{
    send(QStringLiteral("wealth/shareactivity"), {"aid", "sharingtype"}, {aid, sharingtype},
         &HttpClientDlegate::getwealthShareactivityWithStatus);
}

void HttpClient::postwealthgetrankinglistrankingtype(const QString& rankingtype, const QString& topnum)
{
    send(QStringLiteral("wealth/getrankinglist"), {"rankingtype", "topnum"}, {rankingtype, topnum},
         &HttpClientDlegate::getwealthgetrankinglistWithStatus);
}

void HttpClient::postGetShopInformation()
{
    send(QStringLiteral("user/getuserinfo"), {}, {}, &HttpClientDlegate::getShopInformationWithStatus);
}

void HttpClient::postChangUserInfoWithValueArray(const QStringList& values)
{
    send(QStringLiteral("user/updateuserinfo"), {"headimg", "phone", "sex", "nickname", "cityid", "declaration"},
         values, &HttpClientDlegate::getChangeUserInfoWithStatus);
}

void HttpClient::postUpdataVersionWith(const QString& apptype, const QString& versionNow)
{
    send(QStringLiteral("common/updateapp"), {"apptype", "curversion"}, {apptype, versionNow},
         &HttpClientDlegate::getUpdataVersionWithStatus);
}

void HttpClient::postAlreadyBuildingsWithValueArray(const QStringList& values)
{
    send(QStringLiteral("home/houselist"),
         {"listtype", "cid", "areaid", "housetype", "iscollected", "pageindex", "pagesize"}, values,
         &HttpClientDlegate::getAlreadyBuildingsWithStatus);
}

}  // namespace api
