// A screen left while its request is in flight still gets its answer; nothing outlives it for long.

#include "ApiTestSupport.h"

#include <QCoreApplication>
#include <QEvent>

namespace apitest {
namespace {

class LifetimeTest : public ApiFixture {};

TEST_F(LifetimeTest, DelegateAndClientReleasedInFlightStillGetTheCallback)
{
    server.setReply({200, R"({"result":1,"errcode":0,"data":{"item":[]}})", CaptureServer::Mode::Answer});
    auto calls = std::make_shared<QList<Call>>();
    auto screen = std::make_shared<RecordingDelegate>(calls);
    std::weak_ptr<RecordingDelegate> watch = screen;
    std::weak_ptr<api::HttpClient> watchClient = client;
    client->setDelegate(screen);
    client->postHomeHouselistWithareaid("", "0", "0", "1", "10", "", "1");
    client->postuserAddcollectedhouseWithhouseId("s1", 2, true);
    // The screen goes, and with it its client.
    screen.reset();
    client.reset();
    EXPECT_FALSE(watch.expired()) << "the requests in flight hold the delegate";
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls->size() == 2; }, 30000));
    for (const Call& call : *calls)
        EXPECT_TRUE(call.status) << call.name.toStdString();
    // Once both answers are delivered nothing holds the screen or the client any more.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return watch.expired() && watchClient.expired();
    }, 30000));
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(watchClient.expired());
}

TEST_F(LifetimeTest, GenericRequestKeepsItsClientUntilTheBlockHasRun)
{
    bool ran = false;
    std::weak_ptr<api::HttpClient> watchClient = client;
    client->postURLRequestWithValuesDictionary({{"mtype", "1"}}, "home/msglist",
                                               [&](const api::Answer& answer) {
                                                   ran = true;
                                                   EXPECT_FALSE(watchClient.expired());
                                                   EXPECT_TRUE(answer.has_value());
                                               },
                                               [](const api::HttpError&) { ADD_FAILURE(); });
    client.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, 30000));
}

// A delegate that implements no callback: the request still goes out and its answer is dropped,
// reaching neither that delegate nor the one the client had before.
TEST_F(LifetimeTest, DelegateWithoutTheCallbackDropsTheAnswer)
{
    auto plain = std::make_shared<api::HttpClientDlegate>();
    std::weak_ptr<api::HttpClientDlegate> watch = plain;
    client->setDelegate(plain);
    client->postwealthgetdebitcardinfo();
    plain.reset();
    EXPECT_TRUE(server.waitForRequests(1));
    // The request in flight holds the delegate and lets it go once the answer has been handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.expired(); }, 30000)) << "the answer was never handled";
    EXPECT_TRUE(delegate->calls->isEmpty()) << "the replaced delegate got the answer";
}

}  // namespace
}  // namespace apitest
