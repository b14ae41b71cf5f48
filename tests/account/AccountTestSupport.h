#pragma once

#include "account/LoginViewController.h"
#include "devserver/DevServer.h"
#include "harness/AppFixture.h"
#include "harness/Servers.h"
#include "harness/Ui.h"
#include "platform/screens/NavigationController.h"
#include "platform/core/SecretStore.h"
#include "support/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>
#include <memory>
#include <string>

namespace accounttest {

using qorvtest::kDemoPassword;
using qorvtest::kDemoPhone;

// A fresh app pointed at a devserver, with the settings store in the test's data folder.
class AccountFixture : public qorvtest::AppFixture {
protected:
    QString version = "1.0.15.2";
    int constraint = 0;
    QString bundleId;
    QString serverTag;

    // One devserver per update answer (and tag, for tests that change the demo broker's password),
    // shared by the tests of this program.
    devserver::DevServer& server()
    {
        return qorvtest::SharedServers::withUpdate(version, constraint, serverTag.toStdString());
    }

    void adjustOptions(platform::Application::Options& o) override
    {
        qorvtest::pointAt(o, server());
        if (!bundleId.isEmpty()) o.bundleIdentifier = bundleId;
    }
    void SetUp() override
    {
        AppFixture::SetUp();
        // Each case starts two hours after the last on the server's clock, so the per-number
        // limits on codes and failed logins never carry over between cases sharing a server.
        static long long serverNow = 1'900'000'000;
        serverNow += 7200;
        server().setClock([t = serverNow] { return t; });
        support::SettingsStore::instance().open(dataDir() + "/settings.json",
                                                std::make_shared<platform::MemorySecretStore>());
        if (!bundleId.isEmpty())
            support::SettingsStore::instance().write("lCFBundleIdentifier", bundleId);
    }
    void TearDown() override
    {
        server().clearFaults();
        login.reset();
        nav.reset();
        AppFixture::TearDown();
    }

    // Puts the login screen up as the window's root and waits for its update check.
    void startLogin()
    {
        login = std::make_shared<account::LoginViewController>();
        nav = platform::NavigationController::create(login);
        app().setRootViewController(nav);
        qorvtest::processEvents();
        qorvtest::waitFor([&] { return login->isUpdateCheckDone(); });
        qorvtest::processEvents();
    }
    void typeLogin(const QString& name, const QString& password)
    {
        login->userName()->setText(name);
        login->userPasswrod()->setText(password);
    }
    bool loginAndWait(const QString& name, const QString& password)
    {
        typeLogin(name, password);
        const int before = server().requestCount("user/login");
        const auto* containerBefore = login->customTabBarCtrl().get();
        login->loginAction();
        qorvtest::waitFor([&] { return server().requestCount("user/login") > before; });
        // The answer is handled when the tabs are replaced or the screen says why not. The HUD alone
        // does not tell: tabs an automatic sign-in opened earlier may take the login's spinner down
        // with their own loading before the login answer comes.
        return qorvtest::waitFor([&] {
            const auto* container = login->customTabBarCtrl().get();
            if (container && container != containerBefore) return true;
            if (qorvtest::alertShown()) return true;
            return qorvtest::hudVisible() && qorvtest::hudKind() == "error";
        });
    }
    bool inTabs() const { return login && login->customTabBarCtrl() != nullptr; }
    // Signs the demo broker in and shows the Me tab; returns its navigation controller.
    std::shared_ptr<platform::NavigationController> signInToMeTab()
    {
        startLogin();
        if (!loginAndWait(kDemoPhone, kDemoPassword) || !inTabs()) return nullptr;
        login->customTabBarCtrl()->setSelectedIndex(2);
        qorvtest::processEvents();
        return std::dynamic_pointer_cast<platform::NavigationController>(
            login->customTabBarCtrl()->viewControllers().at(2));
    }
    // Waits until the screen is the top of the stack.
    template <class T>
    std::shared_ptr<T> waitForTop(const std::shared_ptr<platform::NavigationController>& stack, int ms = 30000)
    {
        std::shared_ptr<T> top;
        qorvtest::waitFor([&] { return (top = std::dynamic_pointer_cast<T>(stack->topViewController())) != nullptr; }, ms);
        return top;
    }
    static QString stored(const char* key)
    {
        return support::SettingsStore::instance().read(QString::fromLatin1(key)).toString();
    }

    std::shared_ptr<account::LoginViewController> login;
    std::shared_ptr<platform::NavigationController> nav;
};

}  // namespace accounttest
