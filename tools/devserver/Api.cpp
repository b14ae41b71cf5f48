#include "devserver/Api.h"

#include "devserver/Crypto.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <set>
#include <sstream>
#include <stdexcept>

namespace devserver {

// Error codes of the answers. 1000, 1001, 1002 and 1007 are the ones the app tests for by value.
namespace err {
constexpr int Refused = 1;          // generic refusal (bad input, wrong password)
constexpr int NoCard = 1000;
constexpr int UpdateRefused = 1001;
constexpr int AlreadyRecommended = 1002;
constexpr int RecommendLimit = 1003;
constexpr int NotFound = 1004;
constexpr int BadCode = 1005;
constexpr int PhoneState = 1006;    // registered already / not registered
constexpr int DuplicateClient = 1007;
constexpr int BadKey = 1008;
constexpr int NoSession = 1009;
constexpr int TooOften = 1010;      // SMS codes asked for too often
constexpr int LoginLocked = 1011;   // too many failed logins for a number
constexpr int AlreadyDone = 1012;   // the same act taken already (a car booked, incomes applied for)
} // namespace err

namespace {

constexpr int kSmsValidSeconds = 600;
constexpr int kSmsMaxAttempts = 5;
// How long a car booked for now is on its way: the same booking sent again meanwhile is refused.
constexpr long long kInstantCarSeconds = 3600;
// One SMS code a minute and five an hour for a number; wrong guesses count across resends for the
// hour, so resending never buys more guesses.
constexpr int kSmsMinGapSeconds = 60;
constexpr int kSmsPerHour = 5;
constexpr int kSmsGuessWindowSeconds = 3600;
// Ten failed logins for a number within 15 minutes close its logins for 15 minutes.
constexpr int kLoginMaxFailures = 10;
constexpr int kLoginWindowSeconds = 15 * 60;
constexpr int kLoginLockSeconds = 15 * 60;
constexpr int kMaxRecommendations = 5;
constexpr long long kSessionSeconds = 30LL * 86400;

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& q) { return q.toStdString(); }

QJsonObject answer(int result, int errcode, const QString& message, const QJsonValue& data)
{
    QJsonObject o;
    o["result"] = result;
    o["errcode"] = errcode;
    o["message"] = message;
    o["data"] = data;
    return o;
}
QJsonObject ok(const QJsonValue& data = QJsonValue::Null, const QString& message = QStringLiteral("成功"))
{
    return answer(1, 0, message, data);
}
QJsonObject refuse(int errcode, const QString& message, const QJsonValue& data = QJsonValue::Null)
{
    return answer(0, errcode, message, data);
}

std::optional<long long> toInt(const std::string& t)
{
    long long v = 0;
    const char* b = t.data();
    const char* e = b + t.size();
    auto r = std::from_chars(b, e, v);
    if (t.empty() || r.ec != std::errc() || r.ptr != e)
        return std::nullopt;
    return v;
}

// Money arrives as "%.2f" text and is compared in integer cents. Only a plain decimal is an amount:
// digits, then at most two decimals after a point ("300", "300.5", "300.00"); a sign, a space, an
// exponent, a bare point or a third decimal is not.
std::optional<long long> toCents(const std::string& t)
{
    const size_t point = t.find('.');
    const std::string whole = t.substr(0, point);
    const std::string part = point == std::string::npos ? std::string() : t.substr(point + 1);
    auto digits = [](const std::string& d) {
        return std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (whole.empty() || whole.size() > 10 || !digits(whole))
        return std::nullopt;
    if (point != std::string::npos && (part.empty() || part.size() > 2 || !digits(part)))
        return std::nullopt;
    long long cents = std::stoll(whole) * 100;
    if (!part.empty())
        cents += std::stoll(part) * (part.size() == 1 ? 10 : 1);
    return cents;
}

double yuan(long long cents) { return static_cast<double>(cents) / 100.0; }

bool isMobile(const std::string& p)
{
    return p.size() == 11 && p[0] == '1' && std::all_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; });
}
bool allDigits(const std::string& p)
{
    return !p.empty() && std::all_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string likePattern(const std::string& text)
{
    std::string out = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\')
            out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('%');
    return out;
}

// A time written as text, in this machine's time zone. The app shows the times that come as
// seconds (a recommendation's change, an income) in the device's zone, and a text as it comes;
// the stand-in server runs on the desktop the app runs on, so its texts are written in that same
// zone, and a client added after a recommendation never reads as hours apart from it.
std::string deviceTime(long long secs, const char* fmt)
{
    std::time_t t = static_cast<std::time_t>(secs);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, fmt, &tm);
    return buf;
}

// "yyyy-MM-ddTHH:mm:ss" or with a space: the first 19 characters with "T" between.
std::string normaliseMsgTime(std::string t)
{
    if (t.size() > 10 && t[10] == ' ')
        t[10] = 'T';
    return t.substr(0, 19);
}

struct Paging {
    long long index = 1;
    long long size = 10;
    long long offset() const { return (index - 1) * size; }
};

// The page asked for, or nothing when "pageindex" or "pagesize" is missing or not a positive whole
// number written in plain digits: such a request is refused, as the operator's server does, rather
// than read as page 1. A page far past the data is empty; a size over 100 gives 100 rows.
std::optional<Paging> paging(const Fields& f)
{
    auto positive = [&f](const char* key) -> std::optional<long long> {
        auto it = f.find(key);
        if (it == f.end() || !allDigits(it->second))
            return std::nullopt;
        auto v = toInt(it->second);
        if (!v || *v < 1)
            return std::nullopt;
        return v;
    };
    const auto index = positive("pageindex");
    const auto size = positive("pagesize");
    if (!index || !size)
        return std::nullopt;
    Paging p;
    p.index = std::min<long long>(*index, 1000000);
    p.size = std::min<long long>(*size, 100);
    return p;
}

QJsonObject badPaging() { return refuse(err::Refused, QStringLiteral("分页参数错误")); }

// A seed picture address that begins with this stands for the server's own base URL
// ("http://127.0.0.1:PORT"), known only once it listens: a full http address that still loads.
constexpr const char* kOwnServer = "{server}";

bool isOwnServerAddress(const std::string& v) { return v.rfind(kOwnServer, 0) == 0; }

// The address as a client gets it: the server's own base URL (or, for its own web pages, nothing)
// in place of the token.
QJsonValue ownServerAddress(const QJsonValue& v, const std::string& baseUrl)
{
    const std::string text = v.toString().toStdString();
    if (!v.isString() || !isOwnServerAddress(text))
        return v;
    return QString::fromStdString(baseUrl + text.substr(std::string(kOwnServer).size()));
}

QJsonObject parseObject(const std::string& text)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

std::string compact(const QJsonValue& v)
{
    if (v.isObject())
        return QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact).toStdString();
    return QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

struct Api::Ctx {
    const Fields& f;
    const std::string& cookie;
    const std::string& baseUrl;
    long long broker = 0;
    std::string get(const char* key) const
    {
        auto it = f.find(key);
        return it == f.end() ? std::string() : it->second;
    }
    bool has(const char* key) const { return f.count(key) != 0; }
};

Api::Api(const std::string& dbPath, const std::string& seedPath, std::string requestKey, int extraBuildings)
    : sql_(dbPath), requestKey_(std::move(requestKey))
{
    createSchema();
    if (sqlInt(sql_.scalar("SELECT COUNT(*) FROM brokers")) == 0) {
        loadSeed(seedPath);
        if (extraBuildings > 0)
            addGeneratedBuildings(extraBuildings);
    }
}

void Api::addGeneratedBuildings(int count)
{
    // Copies of the first building under new ids and names, after the seed's own.
    auto first = sql_.query("SELECT json, districtid, category FROM buildings ORDER BY sid LIMIT 1");
    if (first.empty())
        return;
    const QJsonObject templ = parseObject(sqlText(first[0][0]));
    long long sid = sqlInt(sql_.scalar("SELECT COALESCE(MAX(sid), 0) FROM buildings"));
    sql_.exec("BEGIN");
    for (int i = 0; i < count; ++i) {
        ++sid;
        QJsonObject b = templ;
        b["sid"] = sid;
        b["houseid"] = q("g" + std::to_string(sid));
        b["housename"] = QStringLiteral("生成楼盘%1").arg(sid);
        b.remove("housecategory");
        sql_.query("INSERT INTO buildings VALUES (?, ?, ?, ?, ?, ?, ?)",
                   {sid, "g" + std::to_string(sid), s(b["housename"].toString()), sqlText(first[0][1]),
                    sqlInt(first[0][2]), 1LL, compact(b)});
    }
    sql_.exec("COMMIT");
}

void Api::setSmsSink(std::function<void(const std::string&, const std::string&)> sink)
{
    std::lock_guard lock(mutex_);
    smsSink_ = std::move(sink);
}

void Api::createSchema()
{
    sql_.exec(R"(
PRAGMA journal_mode = WAL;
CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS cities (cityid TEXT PRIMARY KEY, cityname TEXT NOT NULL, letter TEXT NOT NULL, pos INTEGER);
CREATE TABLE IF NOT EXISTS districts (districtid TEXT PRIMARY KEY, cityid TEXT NOT NULL, name TEXT NOT NULL, pos INTEGER);
CREATE TABLE IF NOT EXISTS brokers (
  id INTEGER PRIMARY KEY, phone TEXT NOT NULL UNIQUE, salt TEXT NOT NULL, pwhash TEXT NOT NULL,
  name TEXT, nickname TEXT, headimg TEXT, city TEXT, cityid TEXT, declaration TEXT, sex INTEGER,
  servicetel TEXT, markcode TEXT UNIQUE, guidenum INTEGER NOT NULL DEFAULT 0, email TEXT);
CREATE TABLE IF NOT EXISTS sessions (tokenhash TEXT PRIMARY KEY, broker INTEGER, created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS smscodes (phone TEXT NOT NULL, action TEXT NOT NULL, code TEXT NOT NULL,
  created INTEGER NOT NULL, attempts INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (phone, action));
CREATE TABLE IF NOT EXISTS smssends (phone TEXT NOT NULL, sent INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS loginfailures (phone TEXT NOT NULL, at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS loginlocks (phone TEXT PRIMARY KEY, until INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS buildings (sid INTEGER PRIMARY KEY, houseid TEXT NOT NULL UNIQUE, name TEXT NOT NULL,
  districtid TEXT NOT NULL, category INTEGER NOT NULL, distribution INTEGER NOT NULL, json TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS housetypes (tid TEXT PRIMARY KEY, sid INTEGER NOT NULL, cname TEXT, json TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS news (nid TEXT PRIMARY KEY, sid INTEGER NOT NULL, published TEXT, json TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS images (path TEXT PRIMARY KEY);
CREATE TABLE IF NOT EXISTS uploads (id INTEGER PRIMARY KEY, broker INTEGER NOT NULL, data TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS collections (broker INTEGER NOT NULL, sid INTEGER NOT NULL, PRIMARY KEY (broker, sid));
CREATE TABLE IF NOT EXISTS clients (id INTEGER PRIMARY KEY, broker INTEGER NOT NULL, name TEXT NOT NULL,
  phone TEXT NOT NULL, sex INTEGER NOT NULL, housetype INTEGER NOT NULL, budgetmin INTEGER NOT NULL,
  budgetmax INTEGER NOT NULL, area TEXT NOT NULL, created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS recommendations (id INTEGER PRIMARY KEY, client INTEGER NOT NULL, sid INTEGER NOT NULL,
  curstatus INTEGER NOT NULL, iscommission INTEGER NOT NULL DEFAULT 0, expiredhouse INTEGER NOT NULL DEFAULT 0,
  expiredrecmd INTEGER NOT NULL DEFAULT 0, unavabrecmd INTEGER NOT NULL DEFAULT 0, isverify INTEGER NOT NULL DEFAULT 0,
  changed INTEGER NOT NULL, UNIQUE (client, sid));
CREATE TABLE IF NOT EXISTS updates (id INTEGER PRIMARY KEY, rec INTEGER NOT NULL, detail TEXT NOT NULL, time INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS carbookings (id INTEGER PRIMARY KEY, broker INTEGER NOT NULL, sid INTEGER NOT NULL,
  client INTEGER NOT NULL, instant INTEGER NOT NULL, departure TEXT NOT NULL, position TEXT NOT NULL, created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS incomes (id INTEGER PRIMARY KEY, broker INTEGER NOT NULL, cname TEXT, hname TEXT,
  incometype INTEGER NOT NULL, incomedate INTEGER NOT NULL, cents INTEGER NOT NULL, transferstate INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS transfers (id INTEGER PRIMARY KEY, broker INTEGER NOT NULL, bankname TEXT, tailnum TEXT,
  cents INTEGER NOT NULL, transferdate INTEGER NOT NULL, transferstate INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS banks (bankid TEXT PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS cards (broker INTEGER PRIMARY KEY, bankid TEXT NOT NULL, bankcard TEXT NOT NULL, holder TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS activities (aid INTEGER PRIMARY KEY, sid INTEGER NOT NULL, hid TEXT, hname TEXT, reward TEXT,
  img TEXT, open INTEGER NOT NULL, title TEXT, rule TEXT);
CREATE TABLE IF NOT EXISTS shares (broker INTEGER NOT NULL, aid INTEGER NOT NULL, sharingtype INTEGER NOT NULL,
  pageviews INTEGER NOT NULL DEFAULT 0, claimed INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (broker, aid));
CREATE TABLE IF NOT EXISTS rankings (type INTEGER NOT NULL, nickname TEXT, headimg TEXT, num INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS messages (id INTEGER PRIMARY KEY, mtype INTEGER NOT NULL, title TEXT, content TEXT, createtime TEXT NOT NULL);
)");
}

void Api::loadSeed(const std::string& seedPath)
{
    QFile file(q(seedPath));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the seed file " + seedPath);
    QJsonParseError perr{};
    const QJsonObject seed = QJsonDocument::fromJson(file.readAll(), &perr).object();
    if (perr.error != QJsonParseError::NoError || seed.isEmpty())
        throw std::runtime_error("the seed file is not a JSON object");

    sql_.exec("BEGIN");
    try {
        std::set<std::string> images;
        auto img = [&](const QJsonValue& v) {
            std::string p = s(v.toString());
            if (isOwnServerAddress(p))
                p = p.substr(std::string(kOwnServer).size());
            if (!p.empty() && p.rfind("http", 0) != 0)
                images.insert(p);
        };
        sql_.query("INSERT INTO settings VALUES ('updateapp', ?)", {compact(seed["updateapp"].toObject())});
        int pos = 0;
        for (const auto& cv : seed["cities"].toArray()) {
            const QJsonObject c = cv.toObject();
            sql_.query("INSERT INTO cities VALUES (?, ?, ?, ?)",
                       {s(c["cityid"].toString()), s(c["cityname"].toString()), s(c["LetterOrder"].toString()), (long long)pos++});
            int dpos = 0;
            for (const auto& dv : c["districts"].toArray()) {
                const QJsonObject d = dv.toObject();
                sql_.query("INSERT INTO districts VALUES (?, ?, ?, ?)",
                           {s(d["cityid"].toString()), s(c["cityid"].toString()), s(d["cityname"].toString()), (long long)dpos++});
            }
        }
        for (const auto& bv : seed["buildings"].toArray()) {
            QJsonObject b = bv.toObject();
            const long long sid = b["sid"].toInteger();
            img(b["imgurl"]);
            for (const auto& p : b["pictures"].toArray())
                img(p);
            for (const auto& catv : b["housecategory"].toArray()) {
                const QJsonObject cat = catv.toObject();
                for (const auto& tv : cat["housetypes"].toArray()) {
                    const QJsonObject t = tv.toObject();
                    img(t["timg"]);
                    QJsonObject rec = t;
                    rec["hname"] = b["housename"];
                    sql_.query("INSERT INTO housetypes VALUES (?, ?, ?, ?)",
                               {s(t["tid"].toString()), sid, s(cat["cname"].toString()), compact(rec)});
                }
            }
            for (const auto& nv : b["news"].toArray()) {
                const QJsonObject n = nv.toObject();
                img(n["nimg"]);
                sql_.query("INSERT INTO news VALUES (?, ?, ?, ?)",
                           {s(n["nid"].toString()), sid, s(n["npublishedtime"].toString()), compact(n)});
            }
            b.remove("news");
            sql_.query("INSERT INTO buildings VALUES (?, ?, ?, ?, ?, ?, ?)",
                       {sid, s(b["houseid"].toString()), s(b["housename"].toString()), s(b["districtid"].toString()),
                        b["category"].toInteger(), (long long)(b["distribution"].toBool() ? 1 : 0), compact(b)});
        }
        for (const auto& bv : seed["brokers"].toArray()) {
            const QJsonObject b = bv.toObject();
            const std::string salt = randomHex(16);
            // The seed holds the typed password; only the salted hash of what the app sends is kept.
            const std::string hash = passwordHash(salt, tripleMd5(s(b["password"].toString())));
            auto opt = [&](const char* k) -> SqlValue {
                return b.contains(k) ? SqlValue(s(b[k].toString())) : SqlValue(nullptr);
            };
            img(b["headimg"]);
            sql_.query("INSERT INTO brokers (id, phone, salt, pwhash, name, nickname, headimg, city, cityid, declaration, sex,"
                       " servicetel, markcode, guidenum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       {b["id"].toInteger(), s(b["phone"].toString()), salt, hash, opt("name"), opt("nickname"),
                        opt("headimg"), opt("city"), opt("cityid"), opt("declaration"),
                        b.contains("sex") ? SqlValue(b["sex"].toInteger()) : SqlValue(nullptr), opt("servicetel"),
                        opt("markCode"), b["guidenum"].toInteger()});
        }
        for (const auto& cv : seed["clients"].toArray()) {
            const QJsonObject c = cv.toObject();
            sql_.query("INSERT INTO clients VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       {c["id"].toInteger(), c["broker"].toInteger(), s(c["name"].toString()), s(c["phone"].toString()),
                        c["sex"].toInteger(), c["housetype"].toInteger(), c["budgetmin"].toInteger(),
                        c["budgetmax"].toInteger(), s(c["area"].toString()), c["created"].toInteger()});
            for (const auto& rv : c["recommendations"].toArray()) {
                const QJsonObject r = rv.toObject();
                const QJsonArray ups = r["updates"].toArray();
                const long long changed = ups.isEmpty() ? c["created"].toInteger() : ups.last().toObject()["updatetime"].toInteger();
                sql_.query("INSERT INTO recommendations (client, sid, curstatus, iscommission, expiredhouse, expiredrecmd,"
                           " unavabrecmd, isverify, changed) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           {c["id"].toInteger(), r["sid"].toInteger(), r["curstatus"].toInteger(), r["iscommission"].toInteger(),
                            r["expiredhouse"].toInteger(), r["expiredrecmd"].toInteger(), r["unavabrecmd"].toInteger(),
                            r["isverify"].toInteger(), changed});
                const long long rec = sql_.lastInsertId();
                for (const auto& uv : ups) {
                    const QJsonObject u = uv.toObject();
                    sql_.query("INSERT INTO updates (rec, detail, time) VALUES (?, ?, ?)",
                               {rec, s(u["updatedetail"].toString()), u["updatetime"].toInteger()});
                }
            }
        }
        for (const auto& iv : seed["incomes"].toArray()) {
            const QJsonObject i = iv.toObject();
            sql_.query("INSERT INTO incomes VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                       {i["id"].toInteger(), i["broker"].toInteger(), s(i["cname"].toString()), s(i["hname"].toString()),
                        i["incometype"].toInteger(), i["incomedate"].toInteger(),
                        (long long)std::llround(i["commission"].toDouble() * 100.0), i["transferstate"].toInteger()});
        }
        for (const auto& tv : seed["transfers"].toArray()) {
            const QJsonObject t = tv.toObject();
            sql_.query("INSERT INTO transfers (broker, bankname, tailnum, cents, transferdate, transferstate) VALUES (?, ?, ?, ?, ?, ?)",
                       {t["broker"].toInteger(), s(t["bankname"].toString()), s(t["tailnum"].toString()),
                        (long long)std::llround(t["sum"].toDouble() * 100.0), t["transferdate"].toInteger(),
                        t["transferstate"].toInteger()});
        }
        const QJsonObject banks = seed["banks"].toObject();
        for (auto it = banks.begin(); it != banks.end(); ++it)
            sql_.query("INSERT INTO banks VALUES (?, ?)", {s(it.key()), s(it.value().toString())});
        for (const auto& cv : seed["cards"].toArray()) {
            const QJsonObject c = cv.toObject();
            sql_.query("INSERT INTO cards VALUES (?, ?, ?, ?)", {c["broker"].toInteger(), s(c["bank"].toString()),
                                                                 s(c["bankcard"].toString()), s(c["name"].toString())});
        }
        for (const auto& av : seed["activities"].toArray()) {
            const QJsonObject a = av.toObject();
            img(a["img"]);
            sql_.query("INSERT INTO activities VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       {a["aid"].toInteger(), a["sid"].toInteger(), s(a["hid"].toString()), s(a["hname"].toString()),
                        s(a["reward"].toString()), s(a["img"].toString()), (long long)(a["open"].toBool() ? 1 : 0),
                        s(a["title"].toString()), s(a["rule"].toString())});
        }
        for (const auto& sv : seed["shares"].toArray()) {
            const QJsonObject x = sv.toObject();
            sql_.query("INSERT INTO shares VALUES (?, ?, ?, ?, ?)",
                       {x["broker"].toInteger(), x["aid"].toInteger(), x["sharingtype"].toInteger(),
                        x["pageviews"].toInteger(), (long long)(x["claimed"].toBool() ? 1 : 0)});
        }
        for (const auto& rv : seed["rankings"].toArray()) {
            const QJsonObject r = rv.toObject();
            img(r["headimg"]);
            sql_.query("INSERT INTO rankings VALUES (?, ?, ?, ?)",
                       {r["type"].toInteger(), s(r["nickname"].toString()), s(r["headimg"].toString()), r["num"].toInteger()});
        }
        for (const auto& mv : seed["messages"].toArray()) {
            const QJsonObject m = mv.toObject();
            sql_.query("INSERT INTO messages (mtype, title, content, createtime) VALUES (?, ?, ?, ?)",
                       {m["mtype"].toInteger(), s(m["Title"].toString()), s(m["Content"].toString()),
                        s(m["CreateTime"].toString())});
        }
        for (const auto& cv : seed["collections"].toArray()) {
            const QJsonObject c = cv.toObject();
            sql_.query("INSERT INTO collections VALUES (?, ?)", {c["broker"].toInteger(), c["sid"].toInteger()});
        }
        for (const auto& p : images)
            sql_.query("INSERT INTO images VALUES (?)", {p});
        sql_.exec("COMMIT");
    } catch (...) {
        sql_.exec("ROLLBACK");
        throw;
    }
}

// ---------------------------------------------------------------------------------------------
// Sessions and checks

std::string Api::newSession(long long broker)
{
    const long long now = std::time(nullptr);
    sql_.query("DELETE FROM sessions WHERE created < ?", {now - kSessionSeconds});
    const std::string token = randomHex(16);
    // Only a digest of the session value is kept.
    sql_.query("INSERT INTO sessions VALUES (?, ?, ?)",
               {sha256Hex(token), broker > 0 ? SqlValue(broker) : SqlValue(nullptr), now});
    return token;
}

long long Api::brokerFor(const Fields& f, const std::string& cookie)
{
    if (!cookie.empty()) {
        auto v = sql_.scalar("SELECT broker FROM sessions WHERE tokenhash = ? AND created >= ?",
                             {sha256Hex(cookie), (long long)std::time(nullptr) - kSessionSeconds});
        if (!sqlIsNull(v))
            return sqlInt(v);
    }
    auto u = f.find("username");
    auto p = f.find("password");
    // The name and password every request carries are a login too: a locked number is not
    // identified by them, and a wrong password counts as a failed login.
    if (u != f.end() && p != f.end() && !u->second.empty() && !p->second.empty() && !loginLocked(u->second)) {
        auto rows = sql_.query("SELECT id, salt, pwhash FROM brokers WHERE phone = ?", {u->second});
        if (!rows.empty() && constantTimeEqual(passwordHash(sqlText(rows[0][1]), p->second), sqlText(rows[0][2])))
            return sqlInt(rows[0][0]);
        loginFailed(u->second);
    }
    return 0;
}

bool Api::checkSms(const std::string& phone, const std::string& action, const std::string& code, bool consume)
{
    auto rows = sql_.query("SELECT code, created, attempts FROM smscodes WHERE phone = ? AND action = ?", {phone, action});
    if (rows.empty())
        return false;
    // An expired or guessed-out code stays dead, with its count of wrong guesses, until the next
    // one is sent.
    if (sqlInt(rows[0][1]) + kSmsValidSeconds < now() || sqlInt(rows[0][2]) >= kSmsMaxAttempts)
        return false;
    if (!constantTimeEqual(code, sqlText(rows[0][0]))) {
        sql_.query("UPDATE smscodes SET attempts = attempts + 1 WHERE phone = ? AND action = ?", {phone, action});
        return false;
    }
    if (consume)
        sql_.query("DELETE FROM smscodes WHERE phone = ? AND action = ?", {phone, action});
    return true;
}

long long Api::now() const { return clock_ ? clock_() : (long long)std::time(nullptr); }

void Api::setClock(std::function<long long()> secondsNow)
{
    std::lock_guard lock(mutex_);
    clock_ = std::move(secondsNow);
}

std::optional<QJsonObject> Api::smsRefusal(const std::string& phone)
{
    const long long t = now();
    sql_.query("DELETE FROM smssends WHERE sent <= ?", {t - 3600});
    const long long last = sqlInt(sql_.scalar("SELECT COALESCE(MAX(sent), 0) FROM smssends WHERE phone = ?", {phone}));
    if (last > 0 && t - last < kSmsMinGapSeconds)
        return refuse(err::TooOften, QStringLiteral("验证码发送太频繁,请一分钟后再试"));
    if (sqlInt(sql_.scalar("SELECT COUNT(*) FROM smssends WHERE phone = ?", {phone})) >= kSmsPerHour)
        return refuse(err::TooOften, QStringLiteral("该手机号获取验证码次数过多,请一小时后再试"));
    return std::nullopt;
}

bool Api::loginLocked(const std::string& phone)
{
    return sqlInt(sql_.scalar("SELECT COUNT(*) FROM loginlocks WHERE phone = ? AND until > ?", {phone, now()})) > 0;
}

void Api::loginFailed(const std::string& phone)
{
    const long long t = now();
    ++failedLoginTotals_[phone];
    sql_.query("DELETE FROM loginfailures WHERE at <= ?", {t - kLoginWindowSeconds});
    sql_.query("INSERT INTO loginfailures VALUES (?, ?)", {phone, t});
    if (sqlInt(sql_.scalar("SELECT COUNT(*) FROM loginfailures WHERE phone = ?", {phone})) >= kLoginMaxFailures) {
        sql_.query("INSERT OR REPLACE INTO loginlocks VALUES (?, ?)", {phone, t + kLoginLockSeconds});
        sql_.query("DELETE FROM loginfailures WHERE phone = ?", {phone});
    }
}

void Api::clearLoginLock(const std::string& phone)
{
    std::lock_guard lock(mutex_);
    sql_.query("DELETE FROM loginlocks WHERE phone = ?", {phone});
    sql_.query("DELETE FROM loginfailures WHERE phone = ?", {phone});
}

void Api::setPassword(const std::string& phone, const std::string& password)
{
    std::lock_guard lock(mutex_);
    const std::string salt = randomHex(16);
    sql_.query("UPDATE brokers SET salt = ?, pwhash = ? WHERE phone = ?", {salt, passwordHash(salt, tripleMd5(password)), phone});
    // As a change of the password from the app: the sessions of the old one end.
    sql_.query("DELETE FROM sessions WHERE broker IN (SELECT id FROM brokers WHERE phone = ?)", {phone});
}

int Api::failedLoginCount(const std::string& phone) const
{
    std::lock_guard lock(mutex_);
    const auto it = failedLoginTotals_.find(phone);
    return it == failedLoginTotals_.end() ? 0 : it->second;
}

int Api::carBookingCount() const
{
    std::lock_guard lock(mutex_);
    return int(sqlInt(sql_.scalar("SELECT COUNT(*) FROM carbookings")));
}

void Api::payTransfers()
{
    std::lock_guard lock(mutex_);
    sql_.query("UPDATE incomes SET transferstate = 1 WHERE transferstate = 2");
    sql_.query("UPDATE transfers SET transferstate = 1 WHERE transferstate = 2");
}

std::map<std::string, int> Api::actRowCounts() const
{
    std::lock_guard lock(mutex_);
    std::map<std::string, int> out;
    for (const char* table : {"brokers", "uploads", "collections", "clients", "recommendations", "updates",
                              "carbookings", "transfers", "cards", "shares"})
        out[table] = int(sqlInt(sql_.scalar(std::string("SELECT COUNT(*) FROM ") + table)));
    return out;
}

std::string Api::lastSmsCode(const std::string& phone) const
{
    std::lock_guard lock(mutex_);
    return sqlText(sql_.scalar("SELECT code FROM smscodes WHERE phone = ? ORDER BY created DESC, rowid DESC LIMIT 1", {phone}));
}

struct Api::Route {
    const char* path;
    QJsonObject (Api::*fn)(Ctx&);
    bool needsBroker;
    bool changesData = false;  // an act: what it takes changes what the server holds for the broker
};

const std::vector<Api::Route>& Api::routes()
{
    static const std::vector<Route> all = {
        {"home/citylist", &Api::cityList, false},
        {"user/login", &Api::login, false},
        {"identify/getvericode", &Api::getVericode, false},
        {"identify/checkvericode", &Api::checkVericode, false},
        {"identify/email", &Api::email, false},
        {"user/register", &Api::registerBroker, false, true},
        {"user/changepassword", &Api::changePassword, true, true},
        {"user/resetpassword", &Api::resetPassword, false, true},
        {"home/houselist", &Api::houseList, true},
        {"home/newslist", &Api::newsList, false},
        {"home/arealist", &Api::areaList, false},
        {"home/housedetail", &Api::houseDetail, true},
        {"home/activityrule", &Api::activityRule, false},
        {"home/msglist", &Api::msgList, true},
        {"home/getnewmsgno", &Api::newMsgNo, true},
        {"user/addcollectedhouse", &Api::collect, true, true},
        {"customer/contactcar", &Api::contactCar, true, true},
        {"customer/getcustomerlist", &Api::customerList, true},
        {"customer/addcustomer", &Api::addCustomer, true, true},
        {"customer/getcustomerdetail", &Api::customerDetail, true},
        {"customer/recommendcustomer", &Api::recommend, true, true},
        {"wealth/getwallet", &Api::wallet, true},
        {"wealth/accounttransfer", &Api::transfer, true, true},
        {"wealth/getincomelist", &Api::incomeList, true},
        {"wealth/gettransferlist", &Api::transferList, true},
        {"wealth/getdebitcardinfo", &Api::cardInfo, true},
        {"wealth/adddebitcard", &Api::addCard, true, true},
        {"wealth/getsharinglist", &Api::sharingList, true},
        {"wealth/shareactivity", &Api::shareActivity, true, true},
        {"wealth/getrankinglist", &Api::rankingList, true},
        {"user/getuserinfo", &Api::userInfo, true},
        {"user/updateuserinfo", &Api::updateUserInfo, true, true},
        {"user/updatefile", &Api::updateFile, true, true},
        {"common/updateapp", &Api::updateApp, false},
    };
    return all;
}

const Api::Route* Api::findRoute(const std::string& path)
{
    for (const auto& r : routes())
        if (path == r.path)
            return &r;
    return nullptr;
}

std::vector<std::string> Api::paths()
{
    std::vector<std::string> all;
    for (const auto& r : routes())
        all.emplace_back(r.path);
    return all;
}

std::vector<std::string> Api::changingPaths()
{
    std::vector<std::string> out;
    for (const auto& r : routes())
        if (r.changesData)
            out.emplace_back(r.path);
    return out;
}

bool Api::knows(const std::string& path) { return findRoute(path) != nullptr; }

std::optional<QJsonObject> Api::handle(const std::string& path, const Fields& fields, const std::string& cookie,
                                       const std::string& baseUrl)
{
    const Route* route = findRoute(path);
    if (!route)
        return std::nullopt;

    std::lock_guard lock(mutex_);
    Ctx c{fields, cookie, baseUrl};
    auto k = fields.find("k");
    if (k == fields.end() || !constantTimeEqual(k->second, requestKey_))
        return refuse(err::BadKey, QStringLiteral("非法请求"));
    if (route->needsBroker) {
        c.broker = brokerFor(fields, cookie);
        if (c.broker == 0)
            return refuse(err::NoSession, QStringLiteral("登录已失效,请重新登录"));
    }
    try {
        return (this->*route->fn)(c);
    } catch (const std::exception&) {
        return refuse(err::Refused, QStringLiteral("服务器繁忙,请稍后重试"));
    }
}

// ---------------------------------------------------------------------------------------------
// Account

QJsonObject Api::login(Ctx& c)
{
    const std::string user = c.get("username");
    const std::string pass = c.get("password");
    if (!user.empty() && loginLocked(user)) {
        QJsonObject o = refuse(err::LoginLocked, QStringLiteral("登录失败次数过多,请15分钟后再试"));
        o["usercod"] = QString();
        return o;
    }
    auto rows = sql_.query("SELECT id, salt, pwhash, servicetel, name, phone, nickname, markcode FROM brokers WHERE phone = ?",
                           {user});
    if (user.empty() || pass.empty() || rows.empty()
        || !constantTimeEqual(passwordHash(sqlText(rows[0][1]), pass), sqlText(rows[0][2]))) {
        if (!user.empty())
            loginFailed(user);
        QJsonObject o = refuse(err::Refused, QStringLiteral("用户名或密码错误"));
        o["usercod"] = QString();
        return o;
    }
    const SqlRow& r = rows[0];
    QJsonObject d;
    d["userid"] = q(sqlText(r[0]));
    d["servicetel"] = q(sqlText(r[3]));
    d["name"] = q(sqlText(r[4]));
    d["phone"] = q(sqlText(r[5]));
    d["nickname"] = q(sqlText(r[6]));
    d["markCode"] = q(sqlText(r[7]));
    QJsonObject o = ok(d, QStringLiteral("登录成功"));
    o["usercod"] = q(newSession(sqlInt(r[0])));
    return o;
}

namespace {
// The session value given back by the identification steps: the caller's own when it names one.
} // namespace

QJsonObject Api::getVericode(Ctx& c)
{
    const std::string phone = c.get("receiver");
    const std::string action = c.get("actiontype");
    QJsonObject o;
    if (!isMobile(phone) || c.get("receivertype") != "1" || (action != "1" && action != "2")) {
        o = refuse(err::Refused, QStringLiteral("请输入正确的手机号"));
    } else {
        const bool registered = sqlInt(sql_.scalar("SELECT COUNT(*) FROM brokers WHERE phone = ?", {phone})) > 0;
        if (action == "1" && registered)
            o = refuse(err::PhoneState, QStringLiteral("该手机号已注册"));
        else if (action == "2" && !registered)
            o = refuse(err::PhoneState, QStringLiteral("该手机号未注册"));
        else if (auto refusal = smsRefusal(phone))
            o = *refusal;
        else {
            char code[8];
            std::snprintf(code, sizeof code, "%06d", randomBelow(1000000));
            const long long t = now();
            sql_.query("INSERT INTO smssends VALUES (?, ?)", {phone, t});
            // A new code keeps the wrong guesses made within the hour.
            sql_.query("INSERT INTO smscodes VALUES (?, ?, ?, ?, 0) ON CONFLICT (phone, action) DO UPDATE SET"
                       " code = excluded.code, attempts = CASE WHEN created > ? THEN attempts ELSE 0 END,"
                       " created = excluded.created",
                       {phone, action, std::string(code), t, t - kSmsGuessWindowSeconds});
            if (smsSink_)
                smsSink_(phone, code);
            o = ok(QJsonValue::Null, QStringLiteral("验证码已发送"));
        }
    }
    o["usercod"] = q(newSession(brokerFor(c.f, c.cookie)));
    return o;
}

QJsonObject Api::checkVericode(Ctx& c)
{
    const std::string phone = c.get("receiver");
    QJsonObject o = checkSms(phone, c.get("actiontype"), c.get("vericode"), false)
        ? ok(QJsonValue::Null, QStringLiteral("验证成功"))
        : refuse(err::BadCode, QStringLiteral("验证码错误或已过期"));
    o["usercod"] = q(newSession(brokerFor(c.f, c.cookie)));
    return o;
}

QJsonObject Api::email(Ctx& c)
{
    const std::string email = c.get("email");
    QJsonObject o;
    const bool known = sqlInt(sql_.scalar("SELECT COUNT(*) FROM brokers WHERE phone = ?", {c.get("username")})) > 0;
    if (!known || email.find('@') == std::string::npos)
        o = refuse(err::Refused, QStringLiteral("用户名或邮箱不正确"));
    else
        o = ok(QJsonValue::Null, QStringLiteral("邮件已发送,请查收"));
    o["usercod"] = q(newSession(0));
    return o;
}

QJsonObject Api::registerBroker(Ctx& c)
{
    const std::string phone = c.get("phone");
    const std::string pass = c.get("newpassword");
    QJsonObject o;
    if (!isMobile(phone) || pass.size() != 32) {
        o = refuse(err::Refused, QStringLiteral("注册信息不完整"));
    } else if (sqlInt(sql_.scalar("SELECT COUNT(*) FROM brokers WHERE phone = ?", {phone})) > 0) {
        o = refuse(err::PhoneState, QStringLiteral("该手机号已注册"));
    } else if (!checkSms(phone, "1", c.get("vericode"), true)) {
        o = refuse(err::BadCode, QStringLiteral("验证码错误或已过期"));
    } else {
        const std::string salt = randomHex(16);
        const std::string mark = "QV" + phone.substr(5);
        sql_.query("INSERT INTO brokers (phone, salt, pwhash, name, nickname, headimg, city, cityid, sex, servicetel, markcode)"
                   " VALUES (?, ?, ?, ?, ?, '', '成都市', ?, 1, '400-820-8820', ?)",
                   {phone, salt, passwordHash(salt, pass), c.get("realname"), c.get("realname"),
                    c.has("cityid") ? c.get("cityid") : std::string("273"), mark});
        o = ok(QJsonValue::Null, QStringLiteral("注册成功"));
        o["usercod"] = q(newSession(0));
        return o;
    }
    o["usercod"] = q(newSession(0));
    return o;
}

QJsonObject Api::changePassword(Ctx& c)
{
    const std::string oldp = c.get("oldpassword");
    const std::string newp = c.get("newpassword");
    auto rows = sql_.query("SELECT salt, pwhash FROM brokers WHERE id = ?", {c.broker});
    if (rows.empty() || !constantTimeEqual(passwordHash(sqlText(rows[0][0]), oldp), sqlText(rows[0][1])))
        return refuse(err::Refused, QStringLiteral("原密码错误"));
    if (newp.size() != 32)
        return refuse(err::Refused, QStringLiteral("新密码格式错误"));
    const std::string salt = randomHex(16);
    sql_.query("UPDATE brokers SET salt = ?, pwhash = ? WHERE id = ?", {salt, passwordHash(salt, newp), c.broker});
    // Other sessions of this broker end with the old password.
    sql_.query("DELETE FROM sessions WHERE broker = ?", {c.broker});
    return ok(QJsonValue::Null, QStringLiteral("密码修改成功"));
}

QJsonObject Api::resetPassword(Ctx& c)
{
    const std::string phone = c.get("receiver");
    const std::string newp = c.get("newpassword");
    QJsonObject o;
    auto id = sql_.scalar("SELECT id FROM brokers WHERE phone = ?", {phone});
    if (sqlIsNull(id) || newp.size() != 32) {
        o = refuse(err::PhoneState, QStringLiteral("该手机号未注册"));
    } else if (!checkSms(phone, "2", c.get("vericode"), true)) {
        o = refuse(err::BadCode, QStringLiteral("验证码错误或已过期"));
    } else {
        const std::string salt = randomHex(16);
        sql_.query("UPDATE brokers SET salt = ?, pwhash = ? WHERE id = ?", {salt, passwordHash(salt, newp), sqlInt(id)});
        sql_.query("DELETE FROM sessions WHERE broker = ?", {sqlInt(id)});
        o = ok(QJsonValue::Null, QStringLiteral("密码重置成功"));
    }
    o["usercod"] = q(newSession(0));
    return o;
}

QJsonObject Api::userInfo(Ctx& c)
{
    auto rows = sql_.query("SELECT headimg, nickname, city, phone, declaration, sex, guidenum FROM brokers WHERE id = ?",
                           {c.broker});
    if (rows.empty())
        return refuse(err::NotFound, QStringLiteral("用户不存在"));
    const SqlRow& r = rows[0];
    QJsonObject d;
    // Missing fields stay missing, as the operator's server leaves them out.
    if (!sqlIsNull(r[0])) {
        const std::string h = sqlText(r[0]);
        d["headimg"] = h.empty() || h.rfind("http", 0) == 0 ? q(h) : q(c.baseUrl + h);
    }
    if (!sqlIsNull(r[1]))
        d["nickname"] = q(sqlText(r[1]));
    if (!sqlIsNull(r[2]))
        d["city"] = q(sqlText(r[2]));
    d["phone"] = q(sqlText(r[3]));
    if (!sqlIsNull(r[4]))
        d["declaration"] = q(sqlText(r[4]));
    if (!sqlIsNull(r[5]))
        d["sex"] = sqlInt(r[5]);
    d["gross"] = yuan(sqlInt(sql_.scalar("SELECT COALESCE(SUM(cents), 0) FROM incomes WHERE broker = ?", {c.broker})));
    // What the shop page lists: the collected buildings that are on distribution.
    d["collectednum"] = sqlInt(sql_.scalar("SELECT COUNT(*) FROM collections c JOIN buildings b ON b.sid = c.sid"
                                           " WHERE c.broker = ? AND b.distribution = 1",
                                           {c.broker}));
    d["customernum"] = sqlInt(sql_.scalar("SELECT COUNT(*) FROM clients WHERE broker = ?", {c.broker}));
    d["guidenum"] = sqlInt(r[6]);
    return ok(d);
}

QJsonObject Api::updateUserInfo(Ctx& c)
{
    const std::string phone = c.get("phone");
    const std::string sex = c.get("sex");
    std::string head = c.get("headimg");
    if (!isMobile(phone) || (sex != "1" && sex != "2"))
        return refuse(err::Refused, QStringLiteral("保存失败,信息格式不正确"));
    // The picture is one this server stored or handed out; an absolute address is cut to its path.
    if (head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0) {
        const auto slash = head.find('/', head.find("//") + 2);
        head = slash == std::string::npos ? std::string() : head.substr(slash);
    }
    if (!head.empty() && head.rfind("/upload/", 0) != 0)
        return refuse(err::Refused, QStringLiteral("头像地址无效"));
    if (sqlInt(sql_.scalar("SELECT COUNT(*) FROM brokers WHERE phone = ? AND id <> ?", {phone, c.broker})) > 0)
        return refuse(err::PhoneState, QStringLiteral("该手机号已被使用"));
    std::string city;
    if (c.has("cityid"))
        city = sqlText(sql_.scalar("SELECT cityname FROM cities WHERE cityid = ?", {c.get("cityid")}));
    sql_.query("UPDATE brokers SET headimg = CASE WHEN ? = '' THEN headimg ELSE ? END, phone = ?, sex = ?, nickname = ?,"
               " cityid = COALESCE(NULLIF(?, ''), cityid), city = COALESCE(NULLIF(?, ''), city), declaration = ? WHERE id = ?",
               {head, head, phone, (long long)(sex == "1" ? 1 : 2), c.get("nickname"), c.get("cityid"), city,
                c.get("declaration"), c.broker});
    return ok(QJsonValue::Null, QStringLiteral("保存成功"));
}

QJsonObject Api::updateFile(Ctx& c)
{
    const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(c.get("filedata")));
    QImage img;
    if (bytes.isEmpty() || bytes.size() > 4 * 1024 * 1024 || !img.loadFromData(bytes) || img.width() > 4096
        || img.height() > 4096) {
        QJsonObject o = refuse(err::Refused, QStringLiteral("图片格式不正确"));
        o["fileurl"] = QString();
        return o;
    }
    // Keep it as JPEG whatever came in.
    QByteArray jpeg;
    QBuffer buf(&jpeg);
    buf.open(QIODevice::WriteOnly);
    if (!img.save(&buf, "JPG", 85))
        jpeg = bytes;
    // The same picture sent again (an upload whose answer was lost) is the one stored already.
    const std::string data = jpeg.toBase64().toStdString();
    auto same = sql_.scalar("SELECT id FROM uploads WHERE broker = ? AND data = ?", {c.broker, data});
    long long id = 0;
    if (sqlIsNull(same)) {
        sql_.query("INSERT INTO uploads (broker, data) VALUES (?, ?)", {c.broker, data});
        id = sql_.lastInsertId();
    } else {
        id = sqlInt(same);
    }
    const std::string url = "/upload/avatar/u" + std::to_string(id) + ".jpg";
    QJsonObject o = ok(QJsonValue::Null, QStringLiteral("上传成功"));
    o["fileurl"] = q(url);
    return o;
}

QJsonObject Api::updateApp(Ctx& c)
{
    if (c.get("apptype") != "2")
        return refuse(err::UpdateRefused, QStringLiteral("不支持的应用类型"));
    const QJsonObject cfg = parseObject(sqlText(sql_.scalar("SELECT value FROM settings WHERE key = 'updateapp'")));
    QJsonObject d;
    d["version"] = cfg["version"].toString();
    d["url"] = cfg["url"].toString();
    d["constraint"] = cfg["constraint"].toInt();
    return ok(d);
}

// ---------------------------------------------------------------------------------------------
// Properties

QJsonObject Api::cityList(Ctx&)
{
    QJsonArray list;
    for (const auto& r : sql_.query("SELECT cityid, cityname, letter FROM cities ORDER BY pos")) {
        QJsonObject o;
        o["cityid"] = q(sqlText(r[0]));
        o["cityname"] = q(sqlText(r[1]));
        o["LetterOrder"] = q(sqlText(r[2]));
        list.append(o);
    }
    return ok(list);
}

QJsonObject Api::areaList(Ctx& c)
{
    const std::string city = c.get("cityid");
    if (sqlIsNull(sql_.scalar("SELECT cityid FROM cities WHERE cityid = ?", {city})))
        return answer(1, err::NotFound, QStringLiteral("暂无该城市的区域信息"), QJsonArray());
    QJsonArray list;
    QJsonObject all;
    all["cityname"] = QStringLiteral("全部");
    all["cityid"] = QString();
    list.append(all);
    for (const auto& r : sql_.query("SELECT districtid, name FROM districts WHERE cityid = ? ORDER BY pos", {city})) {
        QJsonObject o;
        o["cityname"] = q(sqlText(r[1]));
        o["cityid"] = q(sqlText(r[0]));
        list.append(o);
    }
    return ok(list);
}

QJsonObject Api::houseItem(const SqlRow& r, long long broker, const std::string& baseUrl)
{
    // r: sid, houseid, json, districtname
    const long long sid = sqlInt(r[0]);
    const QJsonObject b = parseObject(sqlText(r[2]));
    QJsonObject o;
    o["sid"] = sid;
    o["houseid"] = q(sqlText(r[1]));
    o["housename"] = b["housename"];
    o["area"] = q(sqlText(r[3]));
    o["price"] = b["price"];
    o["pricenew"] = b["pricenew"];
    o["imgurl"] = ownServerAddress(b["imgurl"], baseUrl);
    o["isnew"] = b["isnew"];
    o["iscollected"] =
        sqlInt(sql_.scalar("SELECT COUNT(*) FROM collections WHERE broker = ? AND sid = ?", {broker, sid})) > 0 ? 1 : 0;
    o["recommendnum"] = sqlInt(sql_.scalar(
        "SELECT COUNT(*) FROM recommendations r JOIN clients c ON c.id = r.client WHERE c.broker = ? AND r.sid = ?",
        {broker, sid}));
    const long long exp = b["expdate"].toInteger();
    o["expdate"] = exp;
    o["expdatetime"] = exp < 0 ? QString() : q(deviceTime(exp, "%Y-%m-%d %H:%M:%S"));
    return o;
}

QJsonObject Api::houseList(Ctx& c)
{
    const std::string listtype = c.get("listtype");
    const std::string area = c.get("areaid");
    const std::string type = c.get("housetype");
    const std::string cid = c.get("cid");
    const bool shop = c.get("iscollected") == "1";
    const auto paged = paging(c.f);
    if (!paged)
        return badPaging();
    const Paging p = *paged;

    std::string where = " WHERE 1 = 1";
    std::vector<SqlValue> params;
    if (shop) {
        where += " AND b.sid IN (SELECT sid FROM collections WHERE broker = ?)";
        params.push_back(c.broker);
    }
    if (listtype == "2") {
        // Properties the given client has not been recommended to yet.
        auto owner = sql_.scalar("SELECT broker FROM clients WHERE id = ?", {toInt(cid).value_or(-1)});
        if (sqlInt(owner) != c.broker)
            return refuse(err::NotFound, QStringLiteral("客户不存在"));
        where += " AND b.sid NOT IN (SELECT sid FROM recommendations WHERE client = ?)";
        params.push_back(toInt(cid).value_or(-1));
    } else if (listtype == "3") {
        where += " AND b.distribution = 1";
    } else if (listtype != "1") {
        return refuse(err::Refused, QStringLiteral("参数错误"));
    }
    if (!area.empty() && area != "0") {
        where += " AND b.districtid = ?";
        params.push_back(area);
    }
    if (!type.empty() && type != "0") {
        where += " AND b.category = ?";
        params.push_back(toInt(type).value_or(-1));
    }
    params.push_back(p.size);
    params.push_back(p.offset());
    QJsonArray items;
    for (const auto& r : sql_.query("SELECT b.sid, b.houseid, b.json, COALESCE(d.name, '') FROM buildings b"
                                    " LEFT JOIN districts d ON d.districtid = b.districtid" + where
                                        + " ORDER BY b.sid LIMIT ? OFFSET ?",
                                    params))
        items.append(houseItem(r, c.broker, c.baseUrl));
    QJsonObject d;
    d["item"] = items;
    return ok(d);
}

QJsonObject Api::newsList(Ctx& c)
{
    const auto paged = paging(c.f);
    if (!paged)
        return badPaging();
    const Paging p = *paged;
    QJsonArray list;
    for (const auto& r : sql_.query("SELECT n.json FROM news n JOIN buildings b ON b.sid = n.sid WHERE b.houseid = ?"
                                    " ORDER BY n.published DESC, n.nid LIMIT ? OFFSET ?",
                                    {c.get("hid"), p.size, p.offset()}))
        list.append(parseObject(sqlText(r[0])));
    return ok(list);
}

QJsonObject Api::houseDetail(Ctx& c)
{
    const auto sid = toInt(c.get("sid"));
    auto rows = sql_.query("SELECT json, houseid FROM buildings WHERE sid = ?", {sid.value_or(-1)});
    if (rows.empty())
        return refuse(err::NotFound, QStringLiteral("楼盘不存在"));
    const QJsonObject b = parseObject(sqlText(rows[0][0]));
    QJsonObject d;
    d["hid"] = b["houseid"];
    d["hname"] = b["housename"];
    // The detail names no client.
    d["cid"] = QString();
    // A building without a rule answers without one (not an empty one).
    const QJsonObject rule = b["activityrule"].toObject();
    d["Activityrule"] = b["activityrule"];
    d["commission"] = rule["commission"];
    d["guidereward"] = rule["guidereward"];
    d["activityrule"] = b["ruletext"];
    d["housecategory"] = b["housecategory"];
    d["coordinate"] = b["coordinate"];
    QJsonArray pictures;
    for (const auto& p : b["pictures"].toArray())
        pictures.append(ownServerAddress(p, c.baseUrl));
    d["pictures"] = b.contains("pictures") ? QJsonValue(pictures) : b["pictures"];
    d["intentioncustomer"] = b["intentioncustomer"];
    d["brokernum"] = b["brokernum"];
    d["customernum"] = sqlInt(sql_.scalar(
        "SELECT COUNT(*) FROM recommendations r JOIN clients c ON c.id = r.client WHERE c.broker = ? AND r.sid = ?",
        {c.broker, *sid}));
    auto news = sql_.query("SELECT json FROM news WHERE sid = ? ORDER BY published DESC, nid LIMIT 1", {*sid});
    d["stnew"] = news.empty() ? QJsonValue(QJsonValue::Null) : QJsonValue(parseObject(sqlText(news[0][0])));
    for (const char* k : {"averageprice", "openingdate", "deliverydate", "address", "telephone", "housesellingpoint"})
        d[k] = b[k];
    d["iscollected"] =
        sqlInt(sql_.scalar("SELECT COUNT(*) FROM collections WHERE broker = ? AND sid = ?", {c.broker, *sid})) > 0 ? 1 : 0;
    return ok(d);
}

QJsonObject Api::activityRule(Ctx& c)
{
    auto v = sql_.scalar("SELECT json FROM buildings WHERE sid = ?", {toInt(c.get("sid")).value_or(-1)});
    if (sqlIsNull(v))
        return refuse(err::NotFound, QStringLiteral("楼盘不存在"));
    return ok(parseObject(sqlText(v))["ruletext"]);
}

QJsonObject Api::msgList(Ctx& c)
{
    const auto mtype = toInt(c.get("mtype"));
    if (!mtype || (*mtype != 1 && *mtype != 2))
        return refuse(err::Refused, QStringLiteral("参数错误"));
    QJsonArray list;
    for (const auto& r : sql_.query("SELECT title, content, createtime FROM messages WHERE mtype = ? ORDER BY createtime DESC",
                                    {*mtype})) {
        QJsonObject o;
        o["Title"] = q(sqlText(r[0]));
        o["Content"] = q(sqlText(r[1]));
        o["CreateTime"] = q(sqlText(r[2]));
        list.append(o);
    }
    return ok(list);
}

QJsonObject Api::newMsgNo(Ctx& c)
{
    const auto mtype = toInt(c.get("mtype"));
    if (!mtype || (*mtype != 1 && *mtype != 2))
        return refuse(err::Refused, QStringLiteral("参数错误"), 0);
    const std::string last = normaliseMsgTime(c.get("lasttime"));
    long long n = 0;
    for (const auto& r : sql_.query("SELECT createtime FROM messages WHERE mtype = ?", {*mtype}))
        if (last.empty() || normaliseMsgTime(sqlText(r[0])) > last)
            ++n;
    return ok(n);
}

QJsonObject Api::collect(Ctx& c)
{
    const auto sid = toInt(c.get("sid"));
    const std::string add = c.get("addorrm");
    if (!sid || sqlIsNull(sql_.scalar("SELECT sid FROM buildings WHERE sid = ?", {*sid})))
        return refuse(err::NotFound, QStringLiteral("楼盘不存在"));
    if (add == "True") {
        sql_.query("INSERT OR IGNORE INTO collections VALUES (?, ?)", {c.broker, *sid});
        return ok(QJsonValue::Null, QStringLiteral("收藏成功"));
    }
    if (add == "False") {
        sql_.query("DELETE FROM collections WHERE broker = ? AND sid = ?", {c.broker, *sid});
        return ok(QJsonValue::Null, QStringLiteral("删除成功"));
    }
    return refuse(err::Refused, QStringLiteral("参数错误"));
}

// ---------------------------------------------------------------------------------------------
// Clients

QJsonObject Api::contactCar(Ctx& c)
{
    const auto sid = toInt(c.get("sid"));
    const auto cid = toInt(c.get("cid"));
    const std::string instant = c.get("isinstant");
    const std::string when = c.get("departuretime");
    const std::string pos = c.get("position");
    if (!sid || sqlIsNull(sql_.scalar("SELECT sid FROM buildings WHERE sid = ?", {*sid})))
        return refuse(err::NotFound, QStringLiteral("楼盘不存在"));
    if (!cid || sqlInt(sql_.scalar("SELECT broker FROM clients WHERE id = ?", {*cid})) != c.broker)
        return refuse(err::NotFound, QStringLiteral("客户不存在"));
    if ((instant != "True" && instant != "False") || pos.empty())
        return refuse(err::Refused, QStringLiteral("请填写完整的看房信息"));
    if (!when.empty()) {
        // "yyyy-MM-dd HH:mm", between 8 and 18 o'clock.
        int y = 0, mo = 0, d = 0, h = -1, mi = -1;
        char tail = 0;
        if (when.size() != 16 || std::sscanf(when.c_str(), "%4d-%2d-%2d %2d:%2d%c", &y, &mo, &d, &h, &mi, &tail) != 5
            || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 8 || h > 18 || mi < 0 || mi > 59)
            return refuse(err::Refused, QStringLiteral("出发时间须在8:00到18:00之间"));
    }
    // The same car for the same client, property, time and place, booked again after its answer
    // was lost, is refused: the car comes once. A car for now is the same one while it may still
    // be on its way.
    const long long now = this->now();
    const bool isNow = instant == "True";
    if (sqlInt(sql_.scalar("SELECT COUNT(*) FROM carbookings WHERE broker = ? AND sid = ? AND client = ? AND instant = ?"
                           " AND departure = ? AND position = ? AND (instant = 0 OR created > ?)",
                           {c.broker, *sid, *cid, (long long)isNow, when, pos, now - kInstantCarSeconds})) > 0)
        return refuse(err::AlreadyDone, QStringLiteral("该看房车已预约,请勿重复预约"));
    sql_.query("INSERT INTO carbookings (broker, sid, client, instant, departure, position, created) VALUES (?, ?, ?, ?, ?, ?, ?)",
               {c.broker, *sid, *cid, (long long)isNow, when, pos, now});
    return ok(QJsonValue::Null, QStringLiteral("预约成功"));
}

namespace {
const char* houseTypeName(long long t)
{
    switch (t) {
    case 1: return "一居";
    case 2: return "二居";
    case 3: return "三居";
    case 4: return "四居";
    case 9: return "其他";
    default: return "不限";
    }
}
} // namespace

void Api::addGeneratedClients(int n)
{
    const long long broker = sqlInt(sql_.scalar("SELECT MIN(id) FROM brokers"));
    const long long buildings = std::max<long long>(1, sqlInt(sql_.scalar("SELECT COUNT(*) FROM buildings")));
    const long long base = 1767225600;  // 2026-01-01 00:00 UTC
    sql_.exec("BEGIN");
    for (int i = 0; i < n; ++i) {
        char name[32], phone[16];
        std::snprintf(name, sizeof name, "客户%05d", i + 1);
        std::snprintf(phone, sizeof phone, "186%08d", 10000000 + i);
        const long long created = base - (long long)i * 3600;
        sql_.query("INSERT INTO clients (broker, name, phone, sex, housetype, budgetmin, budgetmax, area, created)"
                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {broker, std::string(name), std::string(phone), (long long)(1 + i % 2), (long long)(i % 5),
                    (long long)(60 + i % 7 * 10), (long long)(150 + i % 7 * 20), std::string("90"), created});
        if (i % 2)
            continue;
        const long long client = sql_.lastInsertId();
        // About a day apart, so a thousand clients cover several years of months.
        const long long changed = base - (long long)i * 86400 - 7200;
        sql_.query("INSERT OR IGNORE INTO recommendations (client, sid, curstatus, iscommission, isverify, changed)"
                   " VALUES (?, ?, ?, ?, ?, ?)",
                   {client, 1 + (long long)i % buildings, (long long)(1 + i % 5), (long long)(i % 10 == 4), (long long)(i % 3 != 0),
                    changed});
    }
    sql_.exec("COMMIT");
}

QJsonObject Api::customerList(Ctx& c)
{
    const std::string hid = c.get("hid");
    const std::string rec = c.get("recommended");
    const auto status = toInt(c.get("statusfilter").empty() ? std::string("0") : c.get("statusfilter"));
    const std::string comm = c.get("iscommission");
    const std::string like = c.get("cnamelike");
    const auto paged = paging(c.f);
    if (!paged)
        return badPaging();
    const Paging p = *paged;
    if (!status || *status < 0 || *status > 5 || (rec != "0" && rec != "1" && rec != "3"))
        return refuse(err::Refused, QStringLiteral("参数错误"));

    long long sid = 0;
    if (!hid.empty()) {
        auto v = sql_.scalar("SELECT sid FROM buildings WHERE houseid = ?", {hid});
        if (sqlIsNull(v))
            return refuse(err::NotFound, QStringLiteral("楼盘不存在"));
        sid = sqlInt(v);
    }
    // The latest recommendation of each client (for the property when one is named) carries its stage.
    const std::string latest = sid ? "(SELECT r.id FROM recommendations r WHERE r.client = c.id AND r.sid = ? LIMIT 1)"
                                   : "(SELECT r.id FROM recommendations r WHERE r.client = c.id ORDER BY r.changed DESC, r.id DESC LIMIT 1)";
    std::string sql = "SELECT c.id, c.name, c.phone, c.sex, c.housetype, c.budgetmin, c.budgetmax, c.area, c.created,"
                      " r.curstatus, r.changed, r.iscommission, r.isverify, b.name, r.id FROM clients c"
                      " LEFT JOIN recommendations r ON r.id = " + latest +
                      " LEFT JOIN buildings b ON b.sid = r.sid WHERE c.broker = ?";
    std::vector<SqlValue> params;
    if (sid)
        params.push_back(sid);
    params.push_back(c.broker);
    sql += rec == "0" ? " AND r.id IS NULL" : " AND r.id IS NOT NULL";
    if (*status > 0) {
        sql += " AND MIN(MAX(r.curstatus, 1), 5) = ?";
        params.push_back(*status);
    }
    if (comm == "1")
        sql += " AND r.iscommission = 1";
    if (!like.empty()) {
        sql += " AND (c.name LIKE ? ESCAPE '\\' OR c.phone LIKE ? ESCAPE '\\')";
        params.push_back(likePattern(like));
        params.push_back(likePattern(like));
    }
    sql += rec == "0" ? " ORDER BY c.created DESC, c.id DESC" : " ORDER BY r.changed DESC, c.id DESC";
    sql += " LIMIT ? OFFSET ?";
    params.push_back(p.size);
    params.push_back(p.offset());

    QJsonArray list;
    for (const auto& r : sql_.query(sql, params)) {
        QJsonObject o;
        o["cid"] = q(sqlText(r[0]));
        o["id"] = sqlIsNull(r[14]) ? q("c" + sqlText(r[0])) : q(sqlText(r[14]));
        o["name"] = q(sqlText(r[1]));
        o["phone"] = q(sqlText(r[2]));
        o["sex"] = QString::fromUtf8(sqlInt(r[3]) == 1 ? "男" : "女");
        char intention[160];
        // "area" is the wished floor area in square metres.
        const std::string area = sqlText(r[7]);
        std::snprintf(intention, sizeof intention, "%s %lld-%lld万 %s%s", houseTypeName(sqlInt(r[4])), sqlInt(r[5]),
                      sqlInt(r[6]), area.c_str(), area.empty() ? "" : "㎡");
        o["intention"] = QString::fromUtf8(intention);
        o["createdtime"] = q(deviceTime(sqlInt(r[8]), "%Y-%m-%d %H:%M"));
        o["iscommission"] = sqlInt(r[11]);
        o["isverify"] = sqlInt(r[12]);
        if (!sqlIsNull(r[9])) {
            QJsonObject ls;
            ls["status"] = std::clamp<long long>(sqlInt(r[9]), 1, 5);
            ls["changetimeInt"] = sqlInt(r[10]);
            ls["housename"] = q(sqlText(r[13]));
            o["lateststatus"] = ls;
        }
        list.append(o);
    }
    if (list.isEmpty())
        return ok(list, QStringLiteral("暂无客户"));
    return ok(list);
}

QJsonObject Api::addCustomer(Ctx& c)
{
    const std::string cidText = c.get("cid");
    const std::string name = c.get("name");
    const std::string phone = c.get("phone");
    const auto sex = toInt(c.get("sex"));
    const auto type = toInt(c.get("housetype"));
    const auto bmin = toInt(c.get("budgetmin"));
    const auto bmax = toInt(c.get("budgetmax"));
    if (name.empty() || !isMobile(phone) || !sex || (*sex != 1 && *sex != 2) || !type
        || !(*type >= 0 && (*type <= 4 || *type == 9)) || !bmin || !bmax || *bmin < 0 || *bmax > 500 || *bmin > *bmax)
        return refuse(err::Refused, QStringLiteral("客户信息不完整"));
    long long cid = 0;
    if (!cidText.empty()) {
        auto id = toInt(cidText);
        if (!id || sqlInt(sql_.scalar("SELECT broker FROM clients WHERE id = ?", {*id})) != c.broker)
            return refuse(err::NotFound, QStringLiteral("客户不存在"));
        cid = *id;
    }
    if (sqlInt(sql_.scalar("SELECT COUNT(*) FROM clients WHERE broker = ? AND phone = ? AND id <> ?", {c.broker, phone, cid})) > 0)
        return refuse(err::DuplicateClient, QStringLiteral("该电话号已存在"));
    if (cid) {
        sql_.query("UPDATE clients SET name = ?, phone = ?, sex = ?, housetype = ?, budgetmin = ?, budgetmax = ?, area = ?"
                   " WHERE id = ?",
                   {name, phone, *sex, *type, *bmin, *bmax, c.get("area"), cid});
        return ok(QJsonValue::Null, QStringLiteral("修改成功"));
    }
    sql_.query("INSERT INTO clients (broker, name, phone, sex, housetype, budgetmin, budgetmax, area, created)"
               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {c.broker, name, phone, *sex, *type, *bmin, *bmax, c.get("area"), now()});
    QJsonObject d;
    d["cid"] = q(std::to_string(sql_.lastInsertId()));
    return ok(d, QStringLiteral("添加成功"));
}

QJsonObject Api::customerDetail(Ctx& c)
{
    const auto cid = toInt(c.get("cid"));
    auto rows = sql_.query("SELECT id, name, sex, phone, housetype, budgetmin, budgetmax, area FROM clients"
                           " WHERE id = ? AND broker = ?",
                           {cid.value_or(-1), c.broker});
    if (rows.empty())
        return refuse(err::NotFound, QStringLiteral("客户不存在"));
    const SqlRow& r = rows[0];
    QJsonObject d;
    d["cid"] = q(sqlText(r[0]));
    d["name"] = q(sqlText(r[1]));
    d["sex"] = QString::fromUtf8(sqlInt(r[2]) == 1 ? "男" : "女");
    d["phone"] = q(sqlText(r[3]));
    d["housetype"] = sqlInt(r[4]);
    d["budgetmin"] = sqlInt(r[5]);
    d["budgetmax"] = sqlInt(r[6]);
    d["area"] = q(sqlText(r[7]));
    QJsonArray recs;
    QJsonArray all;
    for (const auto& x : sql_.query("SELECT r.id, r.sid, b.name, r.expiredhouse, r.expiredrecmd, r.unavabrecmd, r.iscommission,"
                                    " r.curstatus FROM recommendations r JOIN buildings b ON b.sid = r.sid"
                                    " WHERE r.client = ? ORDER BY r.changed DESC, r.id DESC",
                                    {*cid})) {
        QJsonObject o;
        o["sid"] = q(sqlText(x[1]));
        o["house"] = q(sqlText(x[2]));
        o["expiredhouse"] = sqlInt(x[3]);
        o["expiredrecmd"] = sqlInt(x[4]);
        o["unavabrecmd"] = sqlInt(x[5]);
        o["iscommission"] = sqlInt(x[6]);
        o["curstatus"] = sqlInt(x[7]);
        QJsonArray ups;
        for (const auto& u : sql_.query("SELECT detail, time FROM updates WHERE rec = ? ORDER BY time DESC, id DESC", {x[0]})) {
            QJsonObject uo;
            uo["updatedetail"] = q(sqlText(u[0]));
            uo["updatetime"] = q(deviceTime(sqlInt(u[1]), "%Y-%m-%dT%H:%M:%S"));
            ups.append(uo);
            all.append(uo);
        }
        o["updates"] = ups.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(ups);
        recs.append(o);
    }
    d["recommendleft"] = std::max<long long>(0, kMaxRecommendations - recs.size());
    d["recommendations"] = recs;
    d["updates"] = all;
    return ok(d);
}

QJsonObject Api::recommend(Ctx& c)
{
    const auto sid = toInt(c.get("sid"));
    if (!sid || sqlIsNull(sql_.scalar("SELECT sid FROM buildings WHERE sid = ?", {*sid})))
        return refuse(err::NotFound, QStringLiteral("楼盘不存在"));
    std::vector<long long> ids;
    std::stringstream in(c.get("cid"));
    for (std::string part; std::getline(in, part, ',');) {
        if (part.empty())
            continue;
        auto id = toInt(part);
        if (!id || sqlInt(sql_.scalar("SELECT broker FROM clients WHERE id = ?", {*id})) != c.broker)
            return refuse(err::NotFound, QStringLiteral("客户不存在"));
        ids.push_back(*id);
    }
    if (ids.empty())
        return refuse(err::Refused, QStringLiteral("请选择客户"));
    for (long long id : ids) {
        if (sqlInt(sql_.scalar("SELECT COUNT(*) FROM recommendations WHERE client = ? AND sid = ?", {id, *sid})) > 0)
            return answer(1, err::AlreadyRecommended, QStringLiteral("客户已推荐过该楼盘"), QJsonValue::Null);
        if (sqlInt(sql_.scalar("SELECT COUNT(*) FROM recommendations WHERE client = ?", {id})) >= kMaxRecommendations)
            return answer(1, err::RecommendLimit, QStringLiteral("已达最大推荐次数"), QJsonValue::Null);
    }
    const long long now = this->now();
    sql_.exec("BEGIN");
    try {
        for (long long id : ids) {
            sql_.query("INSERT INTO recommendations (client, sid, curstatus, changed) VALUES (?, ?, 1, ?)", {id, *sid, now});
            sql_.query("INSERT INTO updates (rec, detail, time) VALUES (?, ?, ?)",
                       {sql_.lastInsertId(), std::string("客户已推荐"), now});
        }
        sql_.exec("COMMIT");
    } catch (...) {
        sql_.exec("ROLLBACK");
        throw;
    }
    return ok(QJsonValue::Null, QStringLiteral("推荐成功"));
}

// ---------------------------------------------------------------------------------------------
// Earnings

QJsonObject Api::wallet(Ctx& c)
{
    QJsonObject d;
    d["balance"] = yuan(sqlInt(sql_.scalar("SELECT COALESCE(SUM(cents), 0) FROM incomes WHERE broker = ? AND transferstate IN (0, 3)",
                                           {c.broker})));
    d["gross"] = yuan(sqlInt(sql_.scalar("SELECT COALESCE(SUM(cents), 0) FROM incomes WHERE broker = ?", {c.broker})));
    return ok(d);
}

QJsonObject Api::incomeList(Ctx& c)
{
    const std::string which = c.get("istransferred");
    const auto paged = paging(c.f);
    if (!paged)
        return badPaging();
    const Paging p = *paged;
    std::string sql = "SELECT id, cname, hname, incometype, incomedate, cents, transferstate FROM incomes WHERE broker = ?";
    // A failed transfer (state 3) gives its income back to the withdrawable ones.
    if (which == "0")
        sql += " AND transferstate IN (0, 3)";
    else if (which == "1")
        sql += " AND transferstate = 1";
    else if (which != "2")
        return refuse(err::Refused, QStringLiteral("参数错误"));
    sql += " ORDER BY incomedate DESC, id DESC LIMIT ? OFFSET ?";
    QJsonArray list;
    for (const auto& r : sql_.query(sql, {c.broker, p.size, p.offset()})) {
        QJsonObject o;
        o["incomeid"] = q(sqlText(r[0]));
        o["cname"] = q(sqlText(r[1]));
        o["hname"] = q(sqlText(r[2]));
        o["incometype"] = q(sqlText(r[3]));
        o["incomedate"] = sqlInt(r[4]);
        o["commission"] = yuan(sqlInt(r[5]));
        o["transferstate"] = q(sqlText(r[6]));
        list.append(o);
    }
    return ok(list);
}

QJsonObject Api::transfer(Ctx& c)
{
    auto card = sql_.query("SELECT k.bankcard, b.name FROM cards k LEFT JOIN banks b ON b.bankid = k.bankid WHERE k.broker = ?",
                           {c.broker});
    if (card.empty())
        return refuse(err::NoCard, QStringLiteral("您还没有添加银行卡"));
    const auto sum = toCents(c.get("sum"));
    std::set<long long> ids;
    std::stringstream in(c.get("incomeids"));
    for (std::string part; std::getline(in, part, ',');) {
        if (part.empty())
            continue;
        auto id = toInt(part);
        if (!id)
            return refuse(err::Refused, QStringLiteral("提现参数错误"));
        ids.insert(*id);
    }
    if (!sum)
        return refuse(err::Refused, QStringLiteral("提现金额格式错误"));
    if (ids.empty())
        return refuse(err::Refused, QStringLiteral("请选择要提现的收入"));
    long long total = 0;
    for (long long id : ids) {
        auto rows = sql_.query("SELECT cents, transferstate FROM incomes WHERE id = ? AND broker = ?", {id, c.broker});
        if (rows.empty())
            return refuse(err::Refused, QStringLiteral("所选收入不可提现"));
        // Taken by an earlier application (transferred, or being transferred): an application
        // whose answer was lost and is sent again must not pay out twice.
        const long long state = sqlInt(rows[0][1]);
        if (state == 1 || state == 2)
            return refuse(err::AlreadyDone, QStringLiteral("所选收入已申请转出,请勿重复申请"));
        if (state != 0 && state != 3)
            return refuse(err::Refused, QStringLiteral("所选收入不可提现"));
        total += sqlInt(rows[0][0]);
    }
    if (total != *sum)
        return refuse(err::Refused, QStringLiteral("提现金额与所选收入不符"));
    const std::string number = sqlText(card[0][0]);
    const long long now = this->now();
    // The application is being transferred ("2") until the operator pays it out (payTransfers).
    sql_.exec("BEGIN");
    try {
        for (long long id : ids)
            sql_.query("UPDATE incomes SET transferstate = 2 WHERE id = ?", {id});
        sql_.query("INSERT INTO transfers (broker, bankname, tailnum, cents, transferdate, transferstate) VALUES (?, ?, ?, ?, ?, 2)",
                   {c.broker, sqlText(card[0][1]), number.size() > 4 ? number.substr(number.size() - 4) : number, total, now});
        sql_.exec("COMMIT");
    } catch (...) {
        sql_.exec("ROLLBACK");
        throw;
    }
    return ok(QJsonValue::Null, QStringLiteral("提现申请已提交"));
}

QJsonObject Api::transferList(Ctx& c)
{
    const auto paged = paging(c.f);
    if (!paged)
        return badPaging();
    const Paging p = *paged;
    QJsonArray list;
    for (const auto& r : sql_.query("SELECT bankname, tailnum, cents, transferdate, transferstate FROM transfers WHERE broker = ?"
                                    " ORDER BY transferdate DESC, id DESC LIMIT ? OFFSET ?",
                                    {c.broker, p.size, p.offset()})) {
        QJsonObject o;
        o["bankname"] = q(sqlText(r[0]));
        o["tailnum"] = q(sqlText(r[1]));
        o["sum"] = yuan(sqlInt(r[2]));
        o["transferdate"] = sqlInt(r[3]);
        o["transferstate"] = q(sqlText(r[4]));
        list.append(o);
    }
    return ok(list);
}

QJsonObject Api::cardInfo(Ctx& c)
{
    auto rows = sql_.query("SELECT COALESCE(b.name, ''), k.holder, k.bankcard, k.bankid FROM cards k"
                           " LEFT JOIN banks b ON b.bankid = k.bankid WHERE k.broker = ?",
                           {c.broker});
    if (rows.empty())
        return answer(1, err::NoCard, QStringLiteral("您还没有添加银行卡"), QJsonValue::Null);
    QJsonObject d;
    d["bank"] = q(sqlText(rows[0][0]));
    d["name"] = q(sqlText(rows[0][1]));
    d["bankcard"] = q(sqlText(rows[0][2]));
    d["bankid"] = q(sqlText(rows[0][3]));
    return ok(d);
}

QJsonObject Api::addCard(Ctx& c)
{
    const std::string bank = c.get("bank");
    const std::string number = c.get("bankcard");
    if (sqlIsNull(sql_.scalar("SELECT name FROM banks WHERE bankid = ?", {bank})))
        return refuse(err::Refused, QStringLiteral("请选择开户银行"));
    if (!allDigits(number) || number.size() < 12 || number.size() > 19)
        return refuse(err::Refused, QStringLiteral("请输入正确的银行卡号"));
    const std::string phone = sqlText(sql_.scalar("SELECT phone FROM brokers WHERE id = ?", {c.broker}));
    // The app sends an empty code; a code that is sent must be the one sent to the broker's phone.
    const std::string code = c.get("vericode");
    if (!code.empty() && !checkSms(phone, "2", code, true) && !checkSms(phone, "1", code, true))
        return refuse(err::BadCode, QStringLiteral("验证码错误或已过期"));
    std::string holder = sqlText(sql_.scalar("SELECT COALESCE(name, '') FROM brokers WHERE id = ?", {c.broker}));
    sql_.query("INSERT OR REPLACE INTO cards VALUES (?, ?, ?, ?)", {c.broker, bank, number, holder});
    return ok(QJsonValue::Null, QStringLiteral("银行卡保存成功"));
}

QJsonObject Api::sharingList(Ctx& c)
{
    const std::string status = c.get("status");
    const auto paged = paging(c.f);
    if (!paged)
        return badPaging();
    const Paging p = *paged;
    std::string sql = "SELECT a.aid, a.hid, a.hname, a.reward, a.img, COALESCE(s.pageviews, 0) FROM activities a"
                      " LEFT JOIN shares s ON s.aid = a.aid AND s.broker = ?";
    if (status == "0")
        sql += " WHERE a.open = 1";
    else if (status == "2")
        sql += " WHERE s.aid IS NOT NULL";
    else if (status == "3")
        sql += " WHERE s.claimed = 1";
    else if (status == "4")
        sql += " WHERE s.aid IS NOT NULL AND s.claimed = 0";
    else
        return refuse(err::Refused, QStringLiteral("参数错误"));
    sql += " ORDER BY a.aid LIMIT ? OFFSET ?";
    QJsonArray list;
    for (const auto& r : sql_.query(sql, {c.broker, p.size, p.offset()})) {
        QJsonObject o;
        o["aid"] = q(sqlText(r[0]));
        o["hid"] = q(sqlText(r[1]));
        o["hname"] = q(sqlText(r[2]));
        o["reward"] = q(sqlText(r[3]));
        o["img"] = q(sqlText(r[4]));
        o["sharingurl"] = q(c.baseUrl + "/qorv/html/share-detail.html?id=" + sqlText(r[0]) + "&style=1");
        o["pageviews"] = sqlInt(r[5]);
        list.append(o);
    }
    if (list.isEmpty())
        return ok(list, QStringLiteral("暂无活动"));
    return ok(list);
}

QJsonObject Api::shareActivity(Ctx& c)
{
    const auto aid = toInt(c.get("aid"));
    const auto type = toInt(c.get("sharingtype"));
    if (!aid || sqlIsNull(sql_.scalar("SELECT aid FROM activities WHERE aid = ? AND open = 1", {*aid})))
        return refuse(err::NotFound, QStringLiteral("活动不存在或已结束"));
    if (!type || *type < 1 || *type > 6)
        return refuse(err::Refused, QStringLiteral("参数错误"));
    sql_.query("INSERT OR IGNORE INTO shares (broker, aid, sharingtype) VALUES (?, ?, ?)", {c.broker, *aid, *type});
    return ok(QJsonValue::Null, QStringLiteral("分享成功"));
}

QJsonObject Api::rankingList(Ctx& c)
{
    const auto type = toInt(c.get("rankingtype"));
    const auto top = toInt(c.get("topnum"));
    if (!type || (*type != 1 && *type != 2))
        return refuse(err::Refused, QStringLiteral("参数错误"));
    QJsonArray list;
    for (const auto& r : sql_.query("SELECT nickname, headimg, num FROM rankings WHERE type = ? ORDER BY num DESC LIMIT ?",
                                    {*type, std::clamp<long long>(top.value_or(10), 1, 100)})) {
        QJsonObject o;
        o["nickname"] = q(sqlText(r[0]));
        o["headimg"] = q(sqlText(r[1]));
        o["num"] = sqlInt(r[2]);
        list.append(o);
    }
    return ok(list);
}

// ---------------------------------------------------------------------------------------------
// For the pictures and the pages

bool Api::knownImage(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    return !sqlIsNull(sql_.scalar("SELECT path FROM images WHERE path = ?", {path}));
}

std::optional<std::string> Api::uploadedImage(const std::string& path) const
{
    // "/upload/avatar/u<N>.jpg"
    const std::string prefix = "/upload/avatar/u";
    if (path.rfind(prefix, 0) != 0 || path.size() < prefix.size() + 5 || path.substr(path.size() - 4) != ".jpg")
        return std::nullopt;
    auto id = toInt(path.substr(prefix.size(), path.size() - prefix.size() - 4));
    if (!id)
        return std::nullopt;
    std::lock_guard lock(mutex_);
    auto v = sql_.scalar("SELECT data FROM uploads WHERE id = ?", {*id});
    if (sqlIsNull(v))
        return std::nullopt;
    return QByteArray::fromBase64(QByteArray::fromStdString(sqlText(v))).toStdString();
}

std::optional<QJsonObject> Api::building(long long sid) const
{
    std::lock_guard lock(mutex_);
    auto v = sql_.scalar("SELECT json FROM buildings WHERE sid = ?", {sid});
    if (sqlIsNull(v))
        return std::nullopt;
    QJsonObject b = parseObject(sqlText(v));
    b["imgurl"] = ownServerAddress(b["imgurl"], "");
    return b;
}

std::optional<QJsonObject> Api::houseType(const std::string& tid) const
{
    std::lock_guard lock(mutex_);
    auto v = sql_.scalar("SELECT json FROM housetypes WHERE tid = ?", {tid});
    if (sqlIsNull(v))
        return std::nullopt;
    return parseObject(sqlText(v));
}

std::optional<QJsonObject> Api::news(const std::string& nid) const
{
    std::lock_guard lock(mutex_);
    auto v = sql_.scalar("SELECT json FROM news WHERE nid = ?", {nid});
    if (sqlIsNull(v))
        return std::nullopt;
    return parseObject(sqlText(v));
}

std::optional<QJsonObject> Api::activity(const std::string& aid) const
{
    std::lock_guard lock(mutex_);
    auto rows = sql_.query("SELECT aid, hname, reward, img, title, rule, open, sid FROM activities WHERE aid = ?",
                           {toInt(aid).value_or(-1)});
    if (rows.empty())
        return std::nullopt;
    QJsonObject o;
    o["aid"] = q(sqlText(rows[0][0]));
    o["hname"] = q(sqlText(rows[0][1]));
    o["reward"] = q(sqlText(rows[0][2]));
    o["img"] = q(sqlText(rows[0][3]));
    o["title"] = q(sqlText(rows[0][4]));
    o["rule"] = q(sqlText(rows[0][5]));
    o["open"] = sqlInt(rows[0][6]) == 1;
    o["sid"] = sqlInt(rows[0][7]);
    return o;
}

std::optional<QJsonObject> Api::shop(const std::string& markCode) const
{
    std::lock_guard lock(mutex_);
    auto rows = sql_.query("SELECT id, COALESCE(nickname, name, ''), COALESCE(declaration, ''), phone FROM brokers WHERE markcode = ?",
                           {markCode});
    if (rows.empty())
        return std::nullopt;
    QJsonObject o;
    o["nickname"] = q(sqlText(rows[0][1]));
    o["declaration"] = q(sqlText(rows[0][2]));
    o["phone"] = q(sqlText(rows[0][3]));
    QJsonArray list;
    for (const auto& r : sql_.query("SELECT b.json FROM collections c JOIN buildings b ON b.sid = c.sid WHERE c.broker = ?"
                                    " ORDER BY b.sid",
                                    {rows[0][0]})) {
        QJsonObject b = parseObject(sqlText(r[0]));
        b["imgurl"] = ownServerAddress(b["imgurl"], "");
        list.append(b);
    }
    o["buildings"] = list;
    return o;
}

} // namespace devserver
