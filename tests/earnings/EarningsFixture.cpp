#include "EarningsFixture.h"

#include "api/HttpClient.h"

namespace earningstest {

QJsonObject EarningsFixture::ask(const QString& path, const QJsonObject& fields)
{
    auto client = api::HttpClient::create();
    QJsonObject out;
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

}  // namespace earningstest
