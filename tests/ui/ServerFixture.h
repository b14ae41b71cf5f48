#pragma once

#include "devserver/DevServer.h"
#include "harness/AppFixture.h"
#include "support/ValidateHelper.h"

#include <QString>

namespace uitest {

inline devserver::Options memoryOptions()
{
    devserver::Options o;
    o.dbPath = ":memory:";
    return o;
}

// An app pointed at a devserver with demo data, signed in as the demo broker (the stored name and
// password hash that every request carries).
class ServerFixture : public qorvtest::AppFixture {
protected:
    ServerFixture() : server(memoryOptions()) { port = server.start(0); }

    void adjustOptions(platform::Application::Options& options) override
    {
        const QString base = QString::fromStdString(server.baseUrl());
        for (const char* key : {"apiHost", "webHost", "imageHost"}) options.config.set(key, base);
        options.config.set("apiBaseUrl", base + "/app/v1/");
        options.config.set("requestKey", "qv-dev-7f3a91c2");
    }

    void SetUp() override
    {
        ASSERT_GT(port, 0);
        qorvtest::AppFixture::SetUp();
        support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("13800138000"), "lusername");
        support::ValidateHelper::writeUserDefaultObjectValue(support::ValidateHelper::myThreedMD5("qorv2026"),
                                                             "lpassword");
    }

    void TearDown() override
    {
        for (const char* key : {"lusername", "lpassword", "m_1", "m_2"})
            support::ValidateHelper::clearUserDefaultWithKey(key);
        qorvtest::AppFixture::TearDown();
    }

    QString base() const { return QString::fromStdString(server.baseUrl()); }

    devserver::DevServer server;
    int port = 0;
};

}  // namespace uitest
