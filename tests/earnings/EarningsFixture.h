#pragma once

#include "devserver/DevServer.h"
#include "harness/AppFixture.h"
#include "harness/Servers.h"
#include "harness/Services.h"
#include "harness/Ui.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/AlertView.h"
#include "platform/views/ProgressHUD.h"
#include "support/ValidateHelper.h"

#include <QJsonArray>
#include <gtest/gtest.h>
#include <QJsonObject>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace earningstest {

inline const char* const kCardBroker = qorvtest::kDemoPhone;  // the demo broker, with a card
inline const char* const kNoCardBroker = "13900139000"; // no card bound
inline const char* const kEmptyBroker = "13700137000";  // no incomes, no transfers

// The faults every request of these screens is tried against, with what the screen shows.
struct FaultCase {
    const char* name;
    devserver::Fault fault;
    bool networkAlert;  // "网络错误,请稍后重试"
    bool messageAlert;  // the server's message
    // An answer came that is not a JSON object: a list shows its network-error placeholder and
    // no alert.
    bool unreadable = false;
    bool timedOut() const { return fault.held; }
    bool nullData() const { return fault.body == devserver::Fault::Body::NullData; }
};
// The alert shown says what a fault row expects: the network error, or the server's own message.
// A failed page over rows already shown is told once: the list's alert for a failed exchange or a
// refusal, a brief mark for an answer that cannot be read, nothing for an accepted one.
inline void expectKeptRowsSaidOnce(const FaultCase& c)
{
    const bool mark = platform::ProgressHUD::isVisible() && platform::ProgressHUD::kind() == platform::ProgressHUD::Kind::Error;
    EXPECT_EQ(mark, c.unreadable && !c.messageAlert);
    if (mark) {
        EXPECT_EQ(platform::ProgressHUD::status(), "网络异常，请检查网络");
    }
    platform::ProgressHUD::dismiss();
}

inline void expectFaultAlertText(const FaultCase& c)
{
    if (c.networkAlert) {
        EXPECT_EQ(qorvtest::alertMessage(), "网络错误,请稍后重试");
    }
    if (c.messageAlert) {
        EXPECT_EQ(qorvtest::alertMessage(), devserver::kRefusalMessage);
    }
}
// The case "past the timeout": the server holds the answer back until clearFaults(), and then goes
// on to act on it; the app gives up on the exchange as its timeout would, once the server has the
// request (qorvtest::GiveUpWhenHeld). No short timeout is needed, which on a loaded machine could
// give up before the request reached the server, or turn another request into a timeout.
inline std::vector<FaultCase> faultCases()
{
    auto make = [](auto set) {
        devserver::Fault f;
        set(f);
        return f;
    };
    using B = devserver::Fault::Body;
    return {
        {"past the timeout", make([](auto& f) { f.held = true; }), true, false},
        {"status 500", make([](auto& f) { f.httpStatus = 500; }), true, false},
        {"not json", make([](auto& f) { f.body = B::NotJson; }), false, false, true},
        {"json list", make([](auto& f) { f.body = B::JsonList; }), false, false, true},
        {"null data", make([](auto& f) { f.body = B::NullData; }), false, false},
        {"refused", make([](auto& f) { f.errcode = 7; }), false, true},
        {"dropped", make([](auto& f) { f.drop = true; }), true, false},
    };
}

// An app against a devserver of its own (demo data in memory), signed in as one broker, with a
// navigation stack whose root is a plain screen.
class EarningsFixture : public qorvtest::AppFixture {
protected:
    void adjustOptions(platform::Application::Options& options) override
    {
        server = std::make_unique<devserver::DevServer>(qorvtest::memoryServerOptions());
        server->start(0);
        qorvtest::pointAt(options, *server);
    }
    void SetUp() override
    {
        qorvtest::AppFixture::SetUp();
        signIn(kCardBroker);
        root = std::make_shared<platform::ViewController>();
        nav = platform::NavigationController::create(root);
        app().setRootViewController(nav);
    }
    void TearDown() override
    {
        m_givingUp.reset();
        // Whatever is still out fails now, inside this test, not in the next one.
        server->stop();
        qorvtest::processEvents();
        platform::AlertView::dismissAll();
        for (const char* key : {"lusername", "lpassword", "lname", "markCode"})
            support::ValidateHelper::clearUserDefaultWithKey(key);
        nav.reset();
        root.reset();
        qorvtest::AppFixture::TearDown();
        server.reset();
    }
    void signIn(const char* phone)
    {
        support::ValidateHelper::writeUserDefaultObjectValue(QString::fromLatin1(phone), "lusername");
        support::ValidateHelper::writeUserDefaultObjectValue(
            support::ValidateHelper::myThreedMD5(QString::fromLatin1(qorvtest::kDemoPassword)), "lpassword");
    }

    // Sets the case's fault on the path; when the case waits past the timeout, the app gives up on
    // the path's exchanges once the server holds them, until clearFaults().
    void setFault(const char* path, const FaultCase& c)
    {
        server->setFault(path, c.fault);
        m_givingUp.reset();
        if (c.timedOut()) m_givingUp = std::make_unique<qorvtest::GiveUpWhenHeld>(*server, path);
        m_faulted.reset();
        if (c.networkAlert) m_faulted = Faulted{path, count(path)};
    }
    // Clears every fault and the short timeout, and waits until the server has answered what it held
    // back.
    // A failed exchange set with setFault() (no answer in time, a 500, a connection closed before
    // any answer) asked the server exactly once meanwhile: neither the screen nor the network layer
    // sends a request again by itself. (Other rows may lead on to a screen that asks again.)
    void clearFaults()
    {
        m_givingUp.reset();
        server->clearFaults();
        qorvtest::waitFor([&] { return server->activeRequests() == 0; });
        if (m_faulted) {
            EXPECT_EQ(count(m_faulted->path.c_str()), m_faulted->before + 1)
                << "requests to " << m_faulted->path << " while its fault was set";
            m_faulted.reset();
        }
    }

    int count(const char* path) const { return server->requestCount(path); }
    // Waits until the path was asked more often than `before`, then until `done` holds (by
    // default: the progress indicator is no longer spinning) and the app is at rest.
    bool answered(const char* path, int before, const std::function<bool()>& done = {})
    {
        const bool asked = qorvtest::waitFor([&] { return count(path) > before; });
        const bool finished = qorvtest::waitFor(done ? done : [] {
            return !platform::ProgressHUD::isVisible() || platform::ProgressHUD::kind() != platform::ProgressHUD::Kind::Spinner;
        });
        return asked && finished && qorvtest::waitUntilIdle();
    }
    template <class T>
    std::shared_ptr<T> push(std::shared_ptr<T> screen)
    {
        nav->pushViewController(screen, false);
        qorvtest::processEvents();
        return screen;
    }
    template <class T>
    std::shared_ptr<T> top() const
    {
        return std::dynamic_pointer_cast<T>(nav->topViewController());
    }

    // The server's own answer to a request, asked directly.
    QJsonObject ask(const QString& path, const QJsonObject& fields = {});
    // A fault that answers `path` as the server does now, but with every value of `key` written
    // as `raw` (say "\"1e400\"", a text that reads as an infinite number).
    devserver::Fault answerAltered(const QString& path, const QString& key, const QString& raw,
                                   const QJsonObject& fields = {});

    std::unique_ptr<devserver::DevServer> server;
    std::shared_ptr<platform::ViewController> root;
    std::shared_ptr<platform::NavigationController> nav;

private:
    // The path of a failed exchange's fault and its request count when the fault was set.
    struct Faulted {
        std::string path;
        int before = 0;
    };
    std::optional<Faulted> m_faulted;
    std::unique_ptr<qorvtest::GiveUpWhenHeld> m_givingUp;
};

}  // namespace earningstest
