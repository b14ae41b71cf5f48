// The generic request's debug line keeps its shape but never carries a secret.

#include "ApiTestSupport.h"

#include <QLoggingCategory>
#include <QStringList>

namespace apitest {
namespace {

QStringList* g_messages = nullptr;

void capture(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (g_messages)
        g_messages->append(message);
}

class DebugLineTest : public ApiFixture {};

TEST_F(DebugLineTest, SecretsAreShownAsStars)
{
    QLoggingCategory::setFilterRules("qorv.api.debug=true");
    store("lusername", "13800138000");
    store("lpassword", "hash-of-the-broker");
    QStringList messages;
    g_messages = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    bool done = false;
    client->postURLRequestWithValuesDictionary({{"oldpassword", "old-hash"},
                                                {"newpassword", "new-hash"},
                                                {"vericode", "246810"},
                                                {"filedata", "aGVsbG8="},
                                                {"receiver", "138 0013\n8000"}},
                                               "user/changepassword", [&](const api::Answer&) { done = true; },
                                               [&](const api::HttpError&) { done = true; });
    qInstallMessageHandler(previous);
    g_messages = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 30000));

    const QString expected = "http 请求链接 ＝ " + server.apiBaseUrl()
                             + "user/changepassword?filedata=***&k=***&newpassword=***&oldpassword=***"
                               "&password=***&receiver=138 0013\\n8000&username=13800138000&vericode=***&";
    ASSERT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
    EXPECT_EQ(messages.first(), expected);
    for (const char* secret : {"hash-of-the-broker", "old-hash", "new-hash", "246810", "aGVsbG8", "TEST-KEY"})
        EXPECT_FALSE(messages.first().contains(QString::fromLatin1(secret))) << secret;
}

}  // namespace
}  // namespace apitest
