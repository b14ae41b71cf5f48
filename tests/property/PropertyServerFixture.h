#pragma once

#include "devserver/DevServer.h"
#include "harness/AppFixture.h"
#include "harness/Servers.h"
#include "harness/Ui.h"
#include "platform/core/Config.h"
#include "platform/kits/LocationService.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/AlertView.h"
#include "support/ValidateHelper.h"
#include "ui/ServerFixture.h"

#include <QByteArray>

namespace proptest {

// The property test seed: 14 buildings (a full page and a short one) with the buildings that lack
// news, house types, coordinates, pictures, the rule or the counters.
inline std::string propertySeed()
{
    return qEnvironmentVariable("QORV_SOURCE_DIR").toStdString() + "/tools/devserver/seed/property_test.json";
}

// An app signed in as the demo broker against its own devserver over the property seed.
class PropertyServerFixture : public qorvtest::AppFixture {
protected:
    PropertyServerFixture() : server(qorvtest::memoryServerOptions(propertySeed())) { port = server.start(0); }

    void adjustOptions(platform::Application::Options& options) override { qorvtest::pointAt(options, server); }

    void SetUp() override
    {
        ASSERT_GT(port, 0);
        qorvtest::AppFixture::SetUp();
        support::ValidateHelper::writeUserDefaultObjectValue(QString::fromLatin1(qorvtest::kDemoPhone), "lusername");
        support::ValidateHelper::writeUserDefaultObjectValue(
            support::ValidateHelper::myThreedMD5(QString::fromLatin1(qorvtest::kDemoPassword)), "lpassword");
    }

    void TearDown() override
    {
        nav.reset();
        for (const char* key : {"lusername", "lpassword", "m_1", "m_2", "lcityName", "lcityid"})
            support::ValidateHelper::clearUserDefaultWithKey(key);
        qorvtest::AppFixture::TearDown();
        platform::LocationSource::reset();
        server.stop();
    }

    // Shows the screen on a navigation stack in the window.
    void show(const std::shared_ptr<platform::ViewController>& screen)
    {
        nav = platform::NavigationController::create(screen);
        app().setRootViewController(nav);
        qorvtest::processEvents();
    }

    QString base() const { return QString::fromStdString(server.baseUrl()); }

    devserver::DevServer server;
    int port = 0;
    std::shared_ptr<platform::NavigationController> nav;
};

// Picture addresses are made against this image host while the scope lives.
class ImageHostScope {
public:
    explicit ImageHostScope(const QString& host) : m_saved(platform::Config::current())
    {
        platform::Config c = m_saved;
        c.set("imageHost", host);
        platform::Config::setCurrent(c);
    }
    ~ImageHostScope() { platform::Config::setCurrent(m_saved); }

private:
    platform::Config m_saved;
};

using DemoStackFixture = uitest::DemoStackFixture;

}  // namespace proptest
