// The generic request's debug line keeps its shape but never carries a secret or a personal value.

#include "ApiTestSupport.h"

#include <QLoggingCategory>
#include <QStringList>

namespace apitest {
namespace {

// Points at the running test's local list; null makes capture() discard messages.
QStringList* g_messages = nullptr;

void capture(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (g_messages)
        g_messages->append(message);
}

class DebugLineTest : public ApiFixture {};

// The stored name and hash are set as well, because the request adds them to the caller's values
// and they must be masked like the rest.
TEST_F(DebugLineTest, SecretsAndPersonalValuesAreShownAsStars)
{
    QLoggingCategory::setFilterRules("qorv.api.debug=true");
    store("lusername", "13800138000");
    store("lpassword", "hash-of-the-broker");
    QStringList messages;
    g_messages = &messages;
    // Capture covers only the call itself, so the line has to be logged before the call returns.
    // Messages from the event loop run later are not counted.
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    bool done = false;
    client->postURLRequestWithValuesDictionary({{"oldpassword", "old-hash"},
                                                {"newpassword", "new-hash"},
                                                {"vericode", "246810"},
                                                {"filedata", "aGVsbG8="},
                                                {"receiver", "138 0013 8000"},
                                                {"name", "张三"},
                                                {"declaration", "第一行\r\n第二行"}},
                                               "user/changepassword", [&](const api::Answer&) { done = true; },
                                               [&](const api::HttpError&) { done = true; });
    qInstallMessageHandler(previous);
    // Cleared before the wait, since the list is a local that an early return from the assertion
    // would destroy.
    g_messages = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 30000));

    // The keys come out sorted, with k, username and password among them though the caller never
    // passed them. The declaration stays readable, but its line break appears as the four
    // characters \r\n, which keeps the log entry on one line.
    const QString expected = "http 请求链接 ＝ " + server.apiBaseUrl()
                             + "user/changepassword?declaration=第一行\\r\\n第二行&filedata=***&k=***&name=***"
                               "&newpassword=***&oldpassword=***&password=***&receiver=***&username=***&vericode=***&";
    ASSERT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
    EXPECT_EQ(messages.first(), expected);
    // Repeats the check value by value, so that a failure names the text that leaked.
    for (const char* secret : {"hash-of-the-broker", "old-hash", "new-hash", "246810", "aGVsbG8", "TEST-KEY",
                               "13800138000", "138 0013", "张三"})
        EXPECT_FALSE(messages.first().contains(QString::fromUtf8(secret))) << secret;
}

}  // namespace
}  // namespace apitest
