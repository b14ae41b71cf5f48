#include "harness/HeldAnswer.h"

#include "harness/Servers.h"
#include "harness/Ui.h"
#include "platform/views/ProgressHUD.h"

#include <gtest/gtest.h>

namespace qorvtest {

int pressOnWhileTheAnswerIsHeld(devserver::DevServer& server, const std::string& path, QWidget* button)
{
    const int before = server.requestCount(path);
    // Far longer than the keys take: they all come while the answer is still held back.
    server.setFault(path, fault([](devserver::Fault& f) { f.delayMs = 3000; }));
    EXPECT_TRUE(tap(button));
    EXPECT_TRUE(platform::ProgressHUD::isBlocking()) << "the tap's spinner";
    for (Qt::Key k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Space, Qt::Key_Return}) key(k);
    EXPECT_TRUE(waitFor([&] { return server.requestCount(path) > before && server.activeRequests() == 0; }));
    EXPECT_TRUE(waitFor([] { return platform::ProgressHUD::kind() != platform::ProgressHUD::Kind::Spinner; }));
    processEvents();
    server.setFault(path, {});
    return server.requestCount(path) - before;
}

}  // namespace qorvtest
