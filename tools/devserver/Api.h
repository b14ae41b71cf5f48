#pragma once

#include "devserver/Sql.h"

#include <QJsonObject>

#include <functional>
#include <map>
#include <mutex>
#include <vector>
#include <optional>
#include <string>

namespace devserver {

using Fields = std::map<std::string, std::string>;

// The operator's business rules behind the 34 API paths, over an SQLite database that it creates
// and fills from the seed file on first use. Thread-safe: one lock around every call.
class Api {
public:
    // extraBuildings: generated buildings added after the seed's (for long lists in benchmarks).
    Api(const std::string& dbPath, const std::string& seedPath, std::string requestKey, int extraBuildings = 0);

    // The answer object for one request, or nothing when the path is unknown.
    // cookieSession is the value of ASP.NET_SessionId ("" when absent).
    std::optional<QJsonObject> handle(const std::string& path, const Fields& fields,
                                      const std::string& cookieSession, const std::string& baseUrl);
    // Whether handle() answers this path at all.
    static bool knows(const std::string& path);
    // Every path it answers, in the order of its catalogue.
    static std::vector<std::string> paths();
    // The paths of the acts: those whose request changes what the server holds for the broker.
    static std::vector<std::string> changingPaths();

    std::string lastSmsCode(const std::string& phone) const;
    // Forgets a number's failed logins and lifts its lock (tests that keep signing in).
    void clearLoginLock(const std::string& phone);
    // Sets a broker's password (the password as typed, before the client hashes it). As any
    // change of the password, it ends the broker's sessions.
    void setPassword(const std::string& phone, const std::string& password);
    // Every failed login counted against the number since the server started: wrong passwords
    // given to "user/login" and wrong name-and-password pairs carried by other requests. Neither a
    // lock nor clearLoginLock takes any back.
    int failedLoginCount(const std::string& phone) const;
    // Adds n made-up clients to the first broker: every other one recommended to a property,
    // their latest changes spread over many months.
    void addGeneratedClients(int n);
    void setSmsSink(std::function<void(const std::string& phone, const std::string& code)> sink);
    // The clock of the time limits, in seconds (default: the system's); tests move it by hand.
    void setClock(std::function<long long()> secondsNow);

    // Car bookings made so far (no API path reads them back; tests check what was booked).
    int carBookingCount() const;
    // The operator pays out every withdrawal being transferred: its incomes and its transfer
    // record go from "2" (转账中) to "1" (已转账).
    void payTransfers();
    // The rows of each table the broker's acts add to, by table name.
    std::map<std::string, int> actRowCounts() const;

    // Pictures and pages need to know what exists.
    bool knownImage(const std::string& path) const;
    std::optional<std::string> uploadedImage(const std::string& path) const;   // JPEG bytes
    // A building's record; a picture address of the server itself is a path here (for its own pages).
    std::optional<QJsonObject> building(long long sid) const;
    std::optional<QJsonObject> houseType(const std::string& tid) const;
    std::optional<QJsonObject> news(const std::string& nid) const;
    std::optional<QJsonObject> activity(const std::string& aid) const;
    std::optional<QJsonObject> shop(const std::string& markCode) const;   // {nickname, buildings:[...]}

private:
    struct Ctx;
    struct Route;
    static const Route* findRoute(const std::string& path);
    static const std::vector<Route>& routes();
    void createSchema();
    void loadSeed(const std::string& seedPath);
    void addGeneratedBuildings(int count);
    long long brokerFor(const Fields& f, const std::string& cookie);
    std::string newSession(long long broker);
    bool checkSms(const std::string& phone, const std::string& action, const std::string& code, bool consume);
    long long now() const;
    // The refusal of an SMS code for a number asked for too often, if it is.
    std::optional<QJsonObject> smsRefusal(const std::string& phone);
    bool loginLocked(const std::string& phone);
    void loginFailed(const std::string& phone);
    QJsonObject houseItem(const SqlRow& row, long long broker, const std::string& baseUrl);

    QJsonObject login(Ctx& c);
    QJsonObject getVericode(Ctx& c);
    QJsonObject checkVericode(Ctx& c);
    QJsonObject email(Ctx& c);
    QJsonObject registerBroker(Ctx& c);
    QJsonObject changePassword(Ctx& c);
    QJsonObject resetPassword(Ctx& c);
    QJsonObject cityList(Ctx& c);
    QJsonObject areaList(Ctx& c);
    QJsonObject houseList(Ctx& c);
    QJsonObject newsList(Ctx& c);
    QJsonObject houseDetail(Ctx& c);
    QJsonObject activityRule(Ctx& c);
    QJsonObject msgList(Ctx& c);
    QJsonObject newMsgNo(Ctx& c);
    QJsonObject collect(Ctx& c);
    QJsonObject contactCar(Ctx& c);
    QJsonObject customerList(Ctx& c);
    QJsonObject addCustomer(Ctx& c);
    QJsonObject customerDetail(Ctx& c);
    QJsonObject recommend(Ctx& c);
    QJsonObject wallet(Ctx& c);
    QJsonObject transfer(Ctx& c);
    QJsonObject incomeList(Ctx& c);
    QJsonObject transferList(Ctx& c);
    QJsonObject cardInfo(Ctx& c);
    QJsonObject addCard(Ctx& c);
    QJsonObject sharingList(Ctx& c);
    QJsonObject shareActivity(Ctx& c);
    QJsonObject rankingList(Ctx& c);
    QJsonObject userInfo(Ctx& c);
    QJsonObject updateUserInfo(Ctx& c);
    QJsonObject updateFile(Ctx& c);
    QJsonObject updateApp(Ctx& c);

    mutable std::mutex mutex_;
    mutable Sql sql_;
    std::string requestKey_;
    std::function<void(const std::string&, const std::string&)> smsSink_;
    std::function<long long()> clock_;
    std::map<std::string, int> failedLoginTotals_;
};

} // namespace devserver
