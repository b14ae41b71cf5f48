#include "harness/HeldAnswer.h"

#include "harness/Servers.h"
#include "harness/Services.h"
#include "harness/Ui.h"
#include "platform/views/ProgressHUD.h"

#include <gtest/gtest.h>

namespace qorvtest {

int pressOnWhileTheAnswerIsHeld(devserver::DevServer& server, const std::string& path, QWidget* button)
{
    const int before = server.requestCount(path);
    // The answer waits until the keys are all pressed, however slow the machine.
    server.setFault(path, fault([](devserver::Fault& f) { f.held = true; }));
    EXPECT_TRUE(tap(button));
    EXPECT_TRUE(platform::ProgressHUD::isBlocking()) << "the tap's spinner";
    for (Qt::Key k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Space, Qt::Key_Return}) key(k);
    EXPECT_TRUE(waitFor([&] { return server.heldAnswers(path) > 0; })) << "the tap sent nothing";
    server.setFault(path, {});
    server.releaseHeld(path);
    // Every request the tap or a key sent is out until the server has answered it, and so counted.
    EXPECT_TRUE(waitFor([&] { return networkIdle() && server.activeRequests() == 0; }));
    EXPECT_TRUE(waitFor([] { return platform::ProgressHUD::kind() != platform::ProgressHUD::Kind::Spinner; }));
    processEvents();
    return server.requestCount(path) - before;
}

}  // namespace qorvtest
