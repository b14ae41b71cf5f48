/*
 * Asks the server directly through the app's HTTP client, and turns such an answer into a fault
 * body with one key's values rewritten.
 */
#include "EarningsFixture.h"

#include "api/HttpClient.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace earningstest {

QJsonObject EarningsFixture::ask(const QString& path, const QJsonObject& fields)
{
    auto client = api::HttpClient::create();
    QJsonObject out;
    // Both callbacks set this, so a failed request also ends the wait and yields the empty object.
    bool done = false;
    client->postURLRequestWithValuesDictionary(
        fields, path,
        [&](const api::Answer& a) {
            out = a.value_or(QJsonObject());
            done = true;
        },
        [&](const api::HttpError&) { done = true; });
    qorvtest::waitFor([&] { return done; });
    return out;
}

devserver::Fault EarningsFixture::answerAltered(const QString& path, const QString& key, const QString& raw,
                                                const QJsonObject& fields)
{
    // Compact output puts no space after the colon, which the pattern relies on.
    QString body = QString::fromUtf8(QJsonDocument(ask(path, fields)).toJson(QJsonDocument::Compact));
    // The key's value as written (a number, or a text without quotes inside).
    const QRegularExpression value(QStringLiteral("(\"%1\":)(\"[^\"]*\"|[^,}\\]]*)").arg(QRegularExpression::escape(key)));
    EXPECT_TRUE(value.match(body).hasMatch()) << path.toStdString() << " answers no " << key.toStdString();
    // Group 1 keeps the key and colon, so raw brings its own quotes: with key sum and raw "9",
    // "sum":100 becomes "sum":"9".
    body.replace(value, QStringLiteral("\\1") + raw);
    devserver::Fault f;
    f.rawBody = body.toStdString();
    return f;
}

}  // namespace earningstest
