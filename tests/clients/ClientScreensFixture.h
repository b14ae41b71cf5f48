#pragma once

#include "TimeZone.h"
#include "harness/Ui.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/ProgressHUD.h"
#include "ui/ServerFixture.h"

#include <QString>
#include <map>
#include <string>
#include <vector>

namespace clientstest {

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
