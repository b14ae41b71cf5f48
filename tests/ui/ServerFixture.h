#pragma once

#include "devserver/DevServer.h"
#include "harness/AppFixture.h"
#include "harness/Servers.h"
#include "harness/Ui.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/AlertView.h"
#include "support/ValidateHelper.h"

#include <QString>
#include <memory>

namespace uitest {

inline devserver::Options memoryOptions() { return qorvtest::memoryServerOptions(); }

// An app pointed at a devserver with demo data, signed in as the demo broker (the stored name and
// password hash that every request carries).
class ServerFixture : public qorvtest::AppFixture {
protected:
    ServerFixture() : server(memoryOptions()) { port = server.start(0); }

    void adjustOptions(platform::Application::Options& options) override { qorvtest::pointAt(options, server); }

    void SetUp() override
    {
        ASSERT_GT(port, 0);
        qorvtest::AppFixture::SetUp();
        support::ValidateHelper::writeUserDefaultObjectValue(QString::fromLatin1(qorvtest::kDemoPhone), "lusername");
        support::ValidateHelper::writeUserDefaultObjectValue(support::ValidateHelper::myThreedMD5(QString::fromLatin1(qorvtest::kDemoPassword)),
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

// The demo devserver, signed in, with a blank screen at the root of a navigation stack in the
// window for the screens under test to be pushed on.
class DemoStackFixture : public ServerFixture {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        nav = platform::NavigationController::create(std::make_shared<platform::ViewController>());
        app().setRootViewController(nav);
    }
    void TearDown() override
    {
        platform::AlertView::dismissAll();
        nav.reset();
        qorvtest::processEvents();
        ServerFixture::TearDown();
    }
    // Pushes the screen on the stack, without animation, and lets it settle.
    template <class T>
    std::shared_ptr<T> push(std::shared_ptr<T> screen)
    {
        nav->pushViewController(screen, false);
        qorvtest::processEvents();
        return screen;
    }

    std::shared_ptr<platform::NavigationController> nav;
};

}  // namespace uitest
