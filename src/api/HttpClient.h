#pragma once

#include "api/Answer.h"
#include "api/HttpClientDlegate.h"
#include "api/HttpError.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QNetworkRequest>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace api {

// Whether a field's value names or reaches a person (a name, a number, a card, a picture): the
// debug log shows such values as stars.
bool isPersonalField(const QString& key);

// The one way the app talks to the operator's server. Every screen that needs the server owns one
// client (held by std::shared_ptr; make it with HttpClient::create()) and either sets itself as
// the delegate and calls a request method, or sends a path and its fields through the generic
// request with a success and a failure block.
//
// Every request is a form-encoded POST to the configured API base URL followed by its path. The
// fields are the request's own, plus "k" (the configured request key) and the stored login name
// and password hash as "username" / "password" (which replace own fields of those names; the
// password-reset request carries neither). The header "Cookie" holds the stored session value as
// "ASP.NET_SessionId=<usercod>". Answers arrive on the main thread; nothing is retried or cached,
// and an exchange gives up after 10 seconds without progress. A request goes out once: a
// connection that closes before any answer fails the exchange (a network failure); the network
// layer never sends it again, and a screen that wants another try asks again itself. What would
// have needed a second try is avoided: a request never goes on a connection that stood idle past
// connectionIdleLimitMs(), and the credentials of an HTTP proxy go with the first try.
//
// A request in flight keeps its client and its delegate alive until its callback or block has
// run. All calls are made on the main thread. The one exception to delivery: an answer saying that
// the session the request carried is gone goes to SessionGuard, which ends the session once, and
// to neither the callback nor the block (the screen that asked goes with the session).
class HttpClient : public std::enable_shared_from_this<HttpClient> {
public:
    // Form fields, key to text value. Unique keys; the wire order is decided by formBody().
    using Fields = QMap<QString, QString>;
    using Success = std::function<void(const Answer& answer)>;
    using Failure = std::function<void(const HttpError& error)>;

    static constexpr int kTimeoutMs = 10000;

    HttpClient() = default;
    virtual ~HttpClient() = default;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    static std::shared_ptr<HttpClient> create() { return std::make_shared<HttpClient>(); }

    // The delegate is not owned; requests sent while it is set hold it until they have answered.
    std::shared_ptr<HttpClientDlegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<HttpClientDlegate> delegate) { m_delegate = std::move(delegate); }

    // How long an exchange may go without progress before it fails (10 s; tests shorten it).
    int transferTimeoutMs() const { return m_timeoutMs; }
    void setTransferTimeoutMs(int ms) { m_timeoutMs = ms; }
    // The timeout clients made from now on start with (kTimeoutMs unless a test shortens it, so
    // that a "no answer in time" case needs no 10 s wait).
    // Ends the network for good before the application object goes (at quit, and at the end of a
    // test program): requests still out are dropped unanswered, and Qt's network thread is given
    // the turns it needs to free what it holds for them. A later request starts a new network.
    static void closeNetwork();
    // Exchanges sent whose outcome has not been delivered yet (nor dropped by closeNetwork()).
    static int exchangesInFlight();

    static int defaultTransferTimeoutMs();
    static void setDefaultTransferTimeoutMs(int ms);

    // The longest a kept-open connection may have stood idle for a request to go on it; past
    // that, the request opens a new one, as the old one may have died unseen. Far below the idle
    // timeouts servers use, and long enough for the requests of a burst to share a connection.
    static constexpr int kConnectionIdleLimitMs = 1000;
    static int connectionIdleLimitMs();
    // Tests shorten it, so that a connection a test server lets die needs no long pause.
    static void setConnectionIdleLimitMs(int ms);

    // ---- Request methods. Each answers through the delegate callback of the same words. ----
    void postHomeCitylist();
    void postLoginWithUserName(const QString& userName, const QString& password);
    void postidentifySmsWithWithtel(const QString& tel, const QString& type, const QString& receivertype);
    void postUserCheckvericodeWithWithreceiver(const QString& receiver, const QString& actiontype,
                                               const QString& receivertype, const QString& vericode);
    void postidentifyemailWithusername(const QString& username, const QString& email, const QString& type);
    void postuserRegisterWithtel(const QString& tel, const QString& identifycode, const QString& password,
                                 const QString& realname);
    void postuserChangepasswordWithusername(const QString& username, const QString& oldpassword,
                                            const QString& newpassword);
    // Carries no "username" and "password"; the stored ones are left as they are (the logout
    // that follows a successful reset empties them).
    void postuserResetpasswordWithreceiver(const QString& receiver, const QString& receivertype,
                                           const QString& vericode, const QString& newpassword);
    void postHomeHouselistWithareaid(const QString& areaid, const QString& housetype, const QString& iscollected,
                                     const QString& Pageindex, const QString& Pagesize, const QString& cid,
                                     const QString& listtype);
    void posthomeNewslistWithhid(const QString& hid, const QString& htype, const QString& Pageindex,
                                 const QString& Pagesize);
    void posthomeArealistWithcityid(const QString& cityid);
    // Sends "sid" only; the name and password arguments are accepted and not sent.
    void posthomeHousedetailWithhid(const QString& hid, const QString& username, const QString& password);
    // addorrm yes adds the building to the broker's shop ("True"), no removes it ("False"); ltag
    // is not sent but comes back with the answer.
    void postuserAddcollectedhouseWithhouseId(const QString& houseId, int ltag, bool addorrm);
    void postcustomerContactcarWithhid(const QString& hid, const QString& cid, const QString& isinstant,
                                       const QString& departuretime, const QString& position);
    void postCustomerGetcustomerlistWtihhid(const QString& hid, const QString& recommended,
                                            const QString& cnamelike, const QString& statusfilter,
                                            const QString& sort, const QString& Pageindex,
                                            const QString& Pagesize);
    void postcustomeraddcustomerWtihname(const QString& name, const QString& phone, const QString& sex,
                                         const QString& housetype, const QString& budgetmin,
                                         const QString& budgetmax, const QString& area);
    void postcustomerGetcustomerdetailWithcid(const QString& cid);
    void postcustomerRecommendcustomerWithhid(const QString& hid, const QString& cid);
    void postuserGetwallet();
    void postwealthAccounttransferWithincomeids(const QString& incomeids, const QString& sum);
    void postwealthGettransferlistPageindex(const QString& Pageindex, const QString& Pagesize);
    void postwealthGetincomelistWithistransferred(const QString& istransferred, const QString& Pageindex,
                                                  const QString& Pagesize);
    void postwealthgetdebitcardinfo();
    void postwealthAdddebitcardbankid(const QString& bankid, const QString& bankcard, const QString& vericode);
    void postwealthGetsharinglistWithstatus(const QString& status, const QString& Pageindex,
                                            const QString& Pagesize);
    void postwealthShareactivityWithaid(const QString& aid, const QString& sharingtype);
    void postwealthgetrankinglistrankingtype(const QString& rankingtype, const QString& topnum);
    void postGetShopInformation();
    // values: headimg, phone, sex, nickname, cityid, declaration. Fewer than six values: nothing is
    // sent and the callback reports status no on the next turn of the event loop.
    void postChangUserInfoWithValueArray(const QStringList& values);
    void postUpdataVersionWith(const QString& apptype, const QString& versionNow);
    // values: listtype, cid, areaid, housetype, iscollected, pageindex, pagesize. Fewer than seven
    // values: nothing is sent and the callback reports status no on the next turn of the event loop.
    void postAlreadyBuildingsWithValueArray(const QStringList& values);

    // ---- The generic request. ----
    // Posts the given fields (each value as its text: a number as its decimal digits) to the path.
    // Exactly one block runs, later, on the main thread: success with the answer (nothing when the
    // body was not a JSON object) after an HTTP status of 200-299, else failure.
    void postURLRequestWithValuesDictionary(const QJsonObject& values, const QString& urlHeader,
                                            Success success, Failure failure);

    // ---- The parts of building a request, open for tests and benchmarks. ----
    // The form fields of a request: key i takes value i (extra values are ignored), then "k" and
    // the stored, non-blank login name and hash are set over them. Nothing when there are fewer
    // values than keys. "user/resetpassword" gets no stored name or hash. randomCode is unused.
    static std::optional<Fields> AssemblyRequestedDataWithKeyArray(const QStringList& keys,
                                                                   const QStringList& values,
                                                                   const QString& httpUrlHead,
                                                                   int randomCode = 0);
    // The body: each key and each value percent-encoded on its own as UTF-8 (space as %20), pairs
    // sorted by key without regard to case, joined with "&".
    static QByteArray formBody(const Fields& fields);
    // The debug line of a generic request, with every secret value and every value that names or
    // reaches a person (names, phone numbers, bank cards...) shown as "***".
    static QString debugLine(const Fields& fields, const QString& path);
    // Writes debugLine() to the log (category "qorv.api").
    static void httpgetUrlWithDic(const Fields& fields, const QString& path);
    // The HTTP request for a path: URL, headers, cookie, timeout and cache policy.
    QNetworkRequest networkRequest(const QString& path) const;
    // The answer of a 2xx body: its top-level JSON object when it is UTF-8 text holding one.
    static Answer parseAnswer(const QByteArray& body);

    // ---- Tests only. ----
    // Called on the main thread as each exchange ends, in place of delivering its outcome: the hook
    // delivers it by calling `deliver` once (a fault table looks at the screen just before and after).
    // The app never sets one; none is set by default.
    using ExchangeEndedHook = std::function<void(const QString& path, const std::function<void()>& deliver)>;
    static void setExchangeEndedHook(ExchangeEndedHook hook);

private:
    using Callback = void (HttpClientDlegate::*)(bool, const Answer&);
    struct Outcome {
        bool ok = false;
        Answer answer;
        HttpError error;
    };
    using Delivery = std::function<void(bool ok, const Answer& answer)>;

    // The request methods' common path: assemble, send, deliver to the delegate held at send time.
    void send(const QString& path, const QStringList& keys, const QStringList& values, Callback callback);
    void sendWith(const QString& path, const QStringList& keys, const QStringList& values, Delivery deliver);
    // Posts the fields and calls done with the outcome on the main thread (on the next turn of
    // the event loop at the earliest).
    void exchange(const QString& path, const Fields& fields, std::function<void(const Outcome&)> done);

    std::weak_ptr<HttpClientDlegate> m_delegate;
    int m_timeoutMs = defaultTransferTimeoutMs();
};

}  // namespace api
