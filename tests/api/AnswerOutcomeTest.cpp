// How each kind of answer reaches a delegate callback and the generic request's blocks.

#include "ApiTestSupport.h"
#include "harness/Ui.h"

#include <QJsonDocument>

namespace apitest {
namespace {

struct OutcomeRow {
    const char* label;
    CaptureServer::Reply reply;
    bool status;                 // status yes / success block
    std::optional<QJsonObject> answer;
};

QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

QList<OutcomeRow> outcomes()
{
    using M = CaptureServer::Mode;
    const char* ok = R"({"result":1,"errcode":0,"message":"ok","data":{"item":[{"sid":1}]},"usercod":"u1"})";
    const char* nested = R"({"result":1,"errcode":0,"message":"收藏成功","data":{"sid":"7","extra":{"a":"}"}}})";
    return {
        {"200 with an object", {200, ok, M::Answer}, true, object(ok)},
        {"201 counts as success", {201, ok, M::Answer}, true, object(ok)},
        // Parsed whole: a nested object, or a "}" in a text, does not cut the answer short.
        {"object nesting an object", {200, nested, M::Answer}, true, object(nested)},
        {"data null is kept", {200, R"({"result":"1","data":null})", M::Answer}, true,
         object(R"({"result":"1","data":null})")},
        {"empty body", {200, "", M::Answer}, true, std::nullopt},
        {"an HTML page", {200, "<html><body>busy</body></html>", M::Answer}, true, std::nullopt},
        {"a JSON list", {200, R"([{"result":1}])", M::Answer}, true, std::nullopt},
        {"an object followed by other text", {200, R"({"result":1} trailing)", M::Answer}, true, std::nullopt},
        {"bytes that are not UTF-8", {200, "{\"result\":1,\"message\":\"\xff\xfe\"}", M::Answer}, true, std::nullopt},
        {"status 500 with an object", {500, ok, M::Answer}, false, std::nullopt},
        {"status 404", {404, "not found", M::Answer}, false, std::nullopt},
        {"connection dropped", {200, "", M::Drop}, false, std::nullopt},
        {"no answer before the timeout", {200, "", M::Hang}, false, std::nullopt},
        {"the body stops halfway until the timeout", {200, ok, M::StallBody}, false, std::nullopt},
    };
}

class AnswerOutcomeTest : public ApiFixture {
protected:
    void SetUp() override
    {
        ApiFixture::SetUp();
    }
    // The request reached the server once, also when its connection closed before any answer:
    // the network layer never sends it again. (A row without an answer in time is left out: its
    // client may give up before the server has read the request.)
    // A short timeout stands in for the app's 10 s, only where the answer stops coming: a loaded
    // machine must not turn the answered rows into timeouts.
    static int timeoutFor(const OutcomeRow& row)
    {
        const bool stops = row.reply.mode == CaptureServer::Mode::Hang || row.reply.mode == CaptureServer::Mode::StallBody;
        return stops ? 400 : api::HttpClient::kTimeoutMs;
    }
    // Once; where the answer stops coming, at most once: the client's short timeout runs from the
    // moment the request is made, and on a busy machine it may give up before the server has read
    // the request.
    void expectSentOnce(const OutcomeRow& row, qsizetype before) const
    {
        if (timeoutFor(row) != api::HttpClient::kTimeoutMs) {
            EXPECT_LE(server.requests().size(), before + 1);
            return;
        }
        EXPECT_EQ(server.requests().size(), before + 1);
    }
};

TEST_F(AnswerOutcomeTest, RequestMethodReportsStatusAndAnswer)
{
    int n = 0;
    for (const OutcomeRow& row : outcomes()) {
        SCOPED_TRACE(row.label);
        server.setReply(row.reply);
        client->setTransferTimeoutMs(timeoutFor(row));
        const qsizetype sent = server.requests().size();
        client->postHomeHouselistWithareaid("", "0", "0", "1", "10", "", "1");
        ASSERT_TRUE(waitForCalls(++n));
        const Call& call = delegate->calls->last();
        EXPECT_EQ(call.status, row.status);
        EXPECT_EQ(call.answer, row.answer);
        expectSentOnce(row, sent);
    }
}

TEST_F(AnswerOutcomeTest, GenericRequestRunsExactlyOneBlock)
{
    for (const OutcomeRow& row : outcomes()) {
        SCOPED_TRACE(row.label);
        server.setReply(row.reply);
        client->setTransferTimeoutMs(timeoutFor(row));
        int successes = 0;
        int failures = 0;
        api::Answer answer;
        api::HttpError error;
        const qsizetype sent = server.requests().size();
        client->postURLRequestWithValuesDictionary(
            {{"sid", "7"}, {"addorrm", "True"}}, "user/addcollectedhouse",
            [&](const api::Answer& a) { ++successes; answer = a; },
            [&](const api::HttpError& e) { ++failures; error = e; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return successes + failures > 0; }, 30000));
        // The exchange has ended and what it posted has run: a second block would have come.
        ASSERT_TRUE(QTest::qWaitFor([] { return qorvtest::networkIdle(); }, 30000));
        ASSERT_TRUE(qorvtest::waitForPostedEvents());
        EXPECT_EQ(successes + failures, 1);
        EXPECT_EQ(successes == 1, row.status);
        EXPECT_EQ(answer, row.answer);
        expectSentOnce(row, sent);
        if (failures == 1 && row.reply.mode == CaptureServer::Mode::Answer) {
            EXPECT_EQ(error.kind, api::HttpError::Kind::HttpStatus);
            EXPECT_EQ(error.httpStatus, row.reply.status);
        } else if (failures == 1) {
            // Cut short, whatever status line came first: the network failed.
            EXPECT_EQ(error.kind, api::HttpError::Kind::Network);
        }
    }
}

TEST_F(AnswerOutcomeTest, NoServerListeningIsAFailure)
{
    platform::Config::setCurrent(platform::Config(QJsonObject{
        {"apiBaseUrl", "http://127.0.0.1:1/app/v1/"}, {"requestKey", kTestRequestKey}}));
    client->postuserGetwallet();
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_FALSE(delegate->calls->last().status);
    EXPECT_FALSE(delegate->calls->last().answer.has_value());

    // A base URL that is no web address sends nothing and fails one turn later.
    platform::Config::setCurrent(platform::Config(QJsonObject{{"apiBaseUrl", "file:///etc/"}}));
    bool failed = false;
    client->postURLRequestWithValuesDictionary({}, "passwd", [](const api::Answer&) { ADD_FAILURE(); },
                                               [&](const api::HttpError& e) {
                                                   failed = true;
                                                   EXPECT_EQ(e.kind, api::HttpError::Kind::NotBuilt);
                                               });
    EXPECT_FALSE(failed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed; }, 30000));
}

// The collect toggle echoes its request on success; a failed exchange gives the tag, an empty
// house id and yes.
TEST_F(AnswerOutcomeTest, CollectToggleEchoesItsRequest)
{
    client->postuserAddcollectedhouseWithhouseId("s42", 7, false);
    ASSERT_TRUE(waitForCalls(1));
    {
        const Call& call = delegate->calls->last();
        EXPECT_TRUE(call.status);
        EXPECT_EQ(call.ltag, 7);
        EXPECT_EQ(call.houseId, "s42");
        EXPECT_FALSE(call.addorrm);
    }
    server.setReply({503, "", CaptureServer::Mode::Answer});
    client->postuserAddcollectedhouseWithhouseId("s42", 9, false);
    ASSERT_TRUE(waitForCalls(2));
    const Call& call = delegate->calls->last();
    EXPECT_FALSE(call.status);
    EXPECT_FALSE(call.answer.has_value());
    EXPECT_EQ(call.ltag, 9);
    EXPECT_EQ(call.houseId, "");
    EXPECT_TRUE(call.addorrm);
}

}  // namespace
}  // namespace apitest
