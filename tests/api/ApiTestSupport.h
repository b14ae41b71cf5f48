/*
 * Gives API tests a client whose traffic stays on the local machine and whose callbacks can be
 * read back afterwards. The fixture points the process-wide configuration at its own
 * CaptureServer, empties the stored login values and gives a new HttpClient a recording delegate.
 * A test then makes a request, lets waitForCalls run the event loop, and reads the last Call from
 * the shared list. Configuration and settings are shared by the whole process, so teardown clears
 * the store and puts the old configuration back.
 */
#pragma once

#include "CaptureServer.h"
#include "harness/QtPrinters.h"
#include "harness/Services.h"

#include "api/HttpClient.h"
#include "platform/core/Config.h"
#include "support/SettingsStore.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QList>
#include <QTest>

#include <memory>
#include <ostream>

namespace apitest {

// One delivered callback, as the delegate saw it.
struct Call {
    QString name;
    bool status = false;
    api::Answer answer;
    int ltag = 0;
    QString houseId;
    bool addorrm = false;
};

// Records every callback into a list that outlives the delegate itself.
class RecordingDelegate : public api::HttpClientDlegate {
public:
    // Inside the initializer the name refers to the parameter, not the member. Passing in a list
    // lets a test keep hold of it and read the calls after the delegate is gone.
    explicit RecordingDelegate(std::shared_ptr<QList<Call>> calls = std::make_shared<QList<Call>>())
        : calls(std::move(calls)) {}
    std::shared_ptr<QList<Call>> calls;

// The stringized name becomes Call::name, so it always matches the overridden method. These
// callbacks carry no echoed values, which leaves ltag 0, houseId empty and addorrm false.
#define QORV_RECORD(name) \
    void name(bool status, const api::Answer& result) override { record(#name, status, result); }
    QORV_RECORD(getHomeCitylistWithStatus)
    QORV_RECORD(getLoginWithStatus)
    QORV_RECORD(getidentifySmsWithStatus)
    QORV_RECORD(getUserCheckvericodeWithStatus)
    QORV_RECORD(getidentifyEmailWithStatus)
    QORV_RECORD(getuserRegisterWithStatus)
    QORV_RECORD(getuserChangepasswordWithStatus)
    QORV_RECORD(getuserResetpasswordWithStatus)
    QORV_RECORD(getHomeHouselistWithStatus)
    QORV_RECORD(gethomeNewslistWithStatus)
    QORV_RECORD(gethomeArealistWithStatus)
    QORV_RECORD(gethomeHousedetailWithStatus)
    QORV_RECORD(getcustomerContactcarWithStatus)
    QORV_RECORD(getCustomerGetcustomerlistWithStatus)
    QORV_RECORD(getcustomeraddcustomerWithStatus)
    QORV_RECORD(getcustomerGetcustomerdetailWithStatus)
    QORV_RECORD(getcustomerRecommendcustomerWithStatus)
    QORV_RECORD(getuserGetwalletWithStatus)
    QORV_RECORD(getwealthAccounttransferWithStatus)
    QORV_RECORD(getwealthGetincomelistWithStatus)
    QORV_RECORD(getwealthGettransferlistWithStatus)
    QORV_RECORD(getwealthgetdebitcardinfoWithStatus)
    QORV_RECORD(getwealthAdddebitcardWithStatus)
    QORV_RECORD(getwealthGetsharinglistWithStatus)
    QORV_RECORD(getwealthShareactivityWithStatus)
    QORV_RECORD(getwealthgetrankinglistWithStatus)
    QORV_RECORD(getShopInformationWithStatus)
    QORV_RECORD(getChangeUserInfoWithStatus)
    QORV_RECORD(getUpdataVersionWithStatus)
    QORV_RECORD(getAlreadyBuildingsWithStatus)
#undef QORV_RECORD

    void getuserAddcollectedhouseWithStatus(bool status, const api::Answer& result, int ltag,
                                            const QString& houseId, bool addorrm) override
    {
        // Written out because its signature has three more arguments than the macro's, all of them
        // needed to check what was echoed.
        record("getuserAddcollectedhouseWithStatus", status, result, ltag, houseId, addorrm);
    }

private:
    void record(const char* name, bool status, const api::Answer& result, int ltag = 0,
                const QString& houseId = QString(), bool addorrm = false)
    {
        Call call;
        call.name = QString::fromLatin1(name);
        call.status = status;
        call.answer = result;
        call.ltag = ltag;
        call.houseId = houseId;
        call.addorrm = addorrm;
        // Appending may move the list's storage, so a reference taken from calls->last() holds
        // only until the next callback arrives.
        calls->append(call);
    }
};

inline const QString kTestRequestKey = QStringLiteral("TEST-KEY-0001");

// A client with a recording delegate, pointed at a capturing server, over an empty settings store.
class ApiFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        qorvtest::resetProcessServices();
        // Must be read before setCurrent below replaces it, or TearDown would restore the test's
        // own address and key.
        m_savedConfig = platform::Config::current();
        platform::Config::setCurrent(platform::Config(QJsonObject{
            {"apiBaseUrl", server.apiBaseUrl()}, {"requestKey", kTestRequestKey},
            // A city setting changes nothing: registration sends the app's one city, "273".
            {"cityId", "999"}}));
        clearStore();
        client = api::HttpClient::create();
        delegate = std::make_shared<RecordingDelegate>();
        client->setDelegate(delegate);
    }
    void TearDown() override
    {
        clearStore();
        platform::Config::setCurrent(m_savedConfig);
        qorvtest::resetProcessServices();
    }
    static void clearStore()
    {
        for (const char* key : {"lusername", "lpassword", "usercod"})
            support::SettingsStore::instance().remove(QString::fromLatin1(key));
    }
    static void store(const QString& key, const QJsonValue& value) { support::SettingsStore::instance().write(key, value); }
    // Here n is the total since the test began, not a number of further calls: a second request
    // waits for 2. The wait runs the event loop, which the server on this same thread needs in
    // order to answer. Returns false on timeout.
    bool waitForCalls(int n, int timeoutMs = 30000)
    {
        return QTest::qWaitFor([&] { return delegate->calls->size() >= n; }, timeoutMs);
    }

    // Declared before the client, so it is destroyed after the client.
    CaptureServer server;
    std::shared_ptr<api::HttpClient> client;
    std::shared_ptr<RecordingDelegate> delegate;

private:
    platform::Config m_savedConfig;
};

}  // namespace apitest
