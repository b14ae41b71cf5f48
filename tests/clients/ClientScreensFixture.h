#pragma once

#include "TimeZone.h"
#include "harness/Servers.h"
#include "harness/Ui.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/TextField.h"
#include "ui/ServerFixture.h"

#include <gtest/gtest.h>

#include <QString>
#include <map>
#include <string>
#include <vector>

namespace clientstest {

// The client list's request path, which several screens ask.
inline const std::string kClientListPath = "customer/getcustomerlist";

// Types as the keyboard would, Chinese included.
inline void enter(platform::TextField* field, const QString& text)
{
    ASSERT_TRUE(field);
    field->setFocus();
    field->becomeFirstResponder();
    field->typeText(text);
}

struct AlertCase {
    const char* label;
    devserver::Fault fault;
    const char* message;
};

// The answers a screen that sends one request must meet with the "提示" alert: each way the
// exchange can fail says the network failed, and a refusal (errcode 1004) shows the server's message.
inline std::vector<AlertCase> alertingFaults()
{
    using devserver::Fault;
    using qorvtest::fault;
    const char* network = "网络错误,请稍后重试";
    return {
        // Held back, and given up on by the app once the server has it (qorvtest::giveUpOnHeld).
        {"past the timeout", fault([](Fault& f) { f.held = true; }), network},
        {"status 500", fault([](Fault& f) { f.httpStatus = 500; }), network},
        {"not JSON", fault([](Fault& f) { f.body = Fault::Body::NotJson; }), network},
        {"a JSON list", fault([](Fault& f) { f.body = Fault::Body::JsonList; }), network},
        {"dropped", fault([](Fault& f) { f.drop = true; }), network},
        {"refused", fault([](Fault& f) { f.errcode = 1004; }), devserver::kRefusalMessage},
    };
}

// A devserver with the demo data, the demo broker signed in, Beijing time, and a helper to read
// back what the client screens asked the server for.
class ClientScreensFixture : public uitest::ServerFixture {
protected:
    ClientScreensFixture() : tz("Asia/Shanghai") {}

    void TearDown() override
    {
        nav.reset();
        uitest::ServerFixture::TearDown();
    }

    // The API requests of one path so far, oldest first.
    std::vector<std::map<std::string, std::string>> sent(const std::string& path) const
    {
        std::vector<std::map<std::string, std::string>> out;
        for (const auto& r : server.requests())
            if (r.path == path) out.push_back(r.fields);
        return out;
    }
    // The fields of the last (first) request of one path; none fails the case (see
    // lastRequestFields).
    std::map<std::string, std::string> lastSent(const std::string& path) const { return qorvtest::lastRequestFields(server, path); }
    std::map<std::string, std::string> firstSent(const std::string& path) const { return qorvtest::firstRequestFields(server, path); }
    std::vector<std::string> sentPaths() const
    {
        std::vector<std::string> out;
        for (const auto& r : server.requests()) out.push_back(r.path);
        return out;
    }
    static bool hudDone() { return !platform::ProgressHUD::isVisible() || qorvtest::hudKind() != "spinner"; }
    bool waitForRequests(const std::string& path, int count)
    {
        return qorvtest::waitFor([&] { return server.requestCount(path) >= count; });
    }

    ScopedTimeZone tz;
    std::shared_ptr<platform::NavigationController> nav;
};

}  // namespace clientstest
