// Picture addresses, commission texts and the property list record: the helpers every property
// screen reads server values through.
#include "harness/Json.h"
#include "PropertyServerFixture.h"
#include "platform/core/Config.h"
#include "property/CommissionText.h"
#include "property/HouseListItem.h"
#include "property/PictureAddress.h"
#include "support/Dial.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using property::CommissionText;
using proptest::ImageHostScope;
using qorvtest::jsonObject;

TEST(PictureAddress, PathsGetTheImageHostWithExactlyOneSlashAndFullAddressesStay)
{
    struct Case {
        const char* host;
        const char* fromServer;
        const char* full;
        const char* sized6;
    } cases[] = {
        {"http://img.test", "/upload/type/100.png", "http://img.test/upload/type/100.png",
         "http://img.test/upload/type/100_small.png"},
        {"http://img.test/", "upload/a.jpg", "http://img.test/upload/a.jpg", "http://img.test/upload/a_small.jpg"},
        {"http://img.test//", "//upload/a.jpg", "http://img.test/upload/a.jpg", "http://img.test/upload/a_small.jpg"},
        {"http://img.test", "https://cdn.test/p/b.jpg", "https://cdn.test/p/b.jpg", "https://cdn.test/p/b_small.jpg"},
        {"http://img.test", "  HTTP://cdn.test/c.png ", "HTTP://cdn.test/c.png", "HTTP://cdn.test/c_small.png"},
        // Only a real scheme makes a full address; "http" inside a path is still a path.
        {"http://img.test", "/upload/http/d.png", "http://img.test/upload/http/d.png",
         "http://img.test/upload/http/d_small.png"},
        {"http://img.test", "", "", ""},
        {"http://img.test", "   ", "", ""},
    };
    for (const Case& c : cases) {
        // The scope ends with each pass, so the saved configuration is back before the next host
        // is set.
        ImageHostScope scope(c.host);
        EXPECT_EQ(property::pictureAddress(c.fromServer), c.full) << c.host << " " << c.fromServer;
        // Size 6 puts "_small" before the extension, also on a full address from another host.
        EXPECT_EQ(property::pictureAddress(c.fromServer, 6), c.sized6) << c.host << " " << c.fromServer;
    }
    ImageHostScope scope("http://img.test");
    // Size 9 picks the other suffix, so the size number chooses between the two names.
    EXPECT_EQ(property::pictureAddress("/p/e.jpg", 9), "http://img.test/p/e_medium.jpg");
}

// Rounding has to follow the decimal as sent, since a binary double holds most of these values
// only nearly. 0.0055 is 0.55%, and with one decimal it must give 0.6% even if the stored double
// lies a little below. -0.0055 goes away from zero to -0.6%, while -0.0004 rounds to zero and
// loses its sign. A text is read up to the end of its number, so " 0.015元" is 0.015; values
// without a number count as 0.
TEST(CommissionText, RatesRoundTheSentDecimalHalfAwayFromZero)
{
    struct Case {
        QJsonValue value;
        int decimals;
        const char* expected;
    } cases[] = {
        {0.0055, 1, "0.6%"},   {0.0125, 1, "1.3%"},   {0.025, 1, "2.5%"},    {0.5, 1, "50.0%"},
        {0.015, 2, "1.50%"},   {0.02, 2, "2.00%"},    {0.00005, 2, "0.01%"}, {0.00004, 2, "0.00%"},
        {0.9995, 1, "100.0%"}, {0.0, 1, "0.0%"},      {-0.0055, 1, "-0.6%"}, {-0.0004, 1, "0.0%"},
        {QJsonValue("0.0055"), 1, "0.6%"}, {QJsonValue(" 0.015元"), 2, "1.50%"},
        {QJsonValue("5e-3"), 1, "0.5%"},   {QJsonValue("abc"), 1, "0.0%"},
        {QJsonValue(), 1, "0.0%"},         {QJsonValue(QJsonValue::Undefined), 1, "0.0%"},
        {QJsonValue(QJsonArray{0.5}), 1, "0.0%"},
    };
    // A JSON document takes only an object or a list at its top, so the value is wrapped in a list
    // to be printed with a failure.
    for (const Case& c : cases)
        EXPECT_EQ(CommissionText::percent(c.value, c.decimals), c.expected)
            << QJsonDocument(QJsonArray{c.value}).toJson(QJsonDocument::Compact).toStdString() << " " << c.decimals;
}

// The limit is 1: 0.5 is a rate and gives 50.0%, while 1 and 1.5 are amounts and get 元. A missing,
// null or empty value counts as 0, falls below the limit and so shows as 0.0%, not as 0元. The text
// "8000" is treated like the number.
TEST(CommissionText, FeedLineShowsRatesAsPercentagesAndAmountsAsSent)
{
    struct Case {
        QJsonValue pricenew;
        const char* line;
    } cases[] = {
        {0.025, "最高佣金 2.5%/套"},  {0.5, "最高佣金 50.0%/套"},   {1, "最高佣金 1元/套"},
        {8000, "最高佣金 8000元/套"}, {QJsonValue("8000"), "最高佣金 8000元/套"},
        {QJsonValue(QJsonValue::Undefined), "最高佣金 0.0%/套"}, {QJsonValue(""), "最高佣金 0.0%/套"},
        {QJsonValue(QJsonValue::Null), "最高佣金 0.0%/套"},      {1.5, "最高佣金 1.5元/套"},
    };
    for (const Case& c : cases) EXPECT_EQ(CommissionText::maxCommissionLine(c.pricenew), c.line);
    // The two sides of the limit: 1 itself is already an amount.
    EXPECT_TRUE(CommissionText::isRate(0.99));
    EXPECT_FALSE(CommissionText::isRate(1));
}

TEST(HouseListItem, ReadsEveryKeyAndToleratesMissingOrWrongKindValues)
{
    // The server may send a number or a text for the same key, so the number 88 is read as "88",
    // and the flags are given once as 1 and once as "1".
    const auto full = property::HouseListItem::fromJson(jsonObject(R"({"sid":88,"houseid":"h7","housename":"云庭",
        "area":"高新区","price":12000,"pricenew":0.025,"imgurl":"/upload/a.jpg","isnew":1,"iscollected":"1",
        "recommendnum":12,"expdate":1420041600,"expdatetime":"2015-01-01 00:00:00"})"));
    EXPECT_EQ(full.sid, "88");
    EXPECT_EQ(full.houseid, "h7");
    EXPECT_EQ(full.housename, "云庭");
    EXPECT_EQ(full.area, "高新区");
    EXPECT_EQ(full.price, "12000");
    EXPECT_TRUE(full.hasPrice());
    // This value stays as JSON and is not turned into text, in the form the commission texts take.
    EXPECT_EQ(full.pricenew, QJsonValue(0.025));
    EXPECT_EQ(full.imgurl, "/upload/a.jpg");
    EXPECT_TRUE(full.isnew);
    EXPECT_TRUE(full.iscollected);
    EXPECT_EQ(full.iscollectedText(), "1");
    EXPECT_EQ(full.recommendnum, "12");
    EXPECT_EQ(full.expdate, 1420041600.0);
    EXPECT_EQ(full.expdatetime, "2015-01-01 00:00:00");

    // No "sid", no "iscollected", null and list values: empty texts and "not collected".
    const auto sparse = property::HouseListItem::fromJson(
        jsonObject(R"({"housename":null,"area":["x"],"price":"0","isnew":"2","recommendnum":{"a":1}})"));
    EXPECT_EQ(sparse.sid, "");
    EXPECT_FALSE(sparse.iscollected);
    // The text form of the flag is "0" and not empty when the key is missing.
    EXPECT_EQ(sparse.iscollectedText(), "0");
    EXPECT_EQ(sparse.housename, "");
    EXPECT_EQ(sparse.area, "");
    EXPECT_FALSE(sparse.hasPrice());
    // Only 1 sets the flag; "2" is not taken as true.
    EXPECT_FALSE(sparse.isnew);
    EXPECT_EQ(sparse.recommendnum, "");
    EXPECT_EQ(sparse.expdate, 0.0);

    // Together with the "0" above, these show that only a price above zero counts as one.
    for (const char* price : {R"({"price":-5})", R"({"price":""})", "{}"})
        EXPECT_FALSE(property::HouseListItem::fromJson(jsonObject(price)).hasPrice()) << price;

    // Entries that are no objects are skipped and do not become empty records: of five entries the
    // first and the last remain, in their order.
    const auto list = property::HouseListItem::listFrom(QJsonArray{jsonObject(R"({"sid":"1"})"), 3, QJsonValue(), "x",
                                                                   jsonObject(R"({"sid":"2"})")});
    // This has to stop the test on failure, because the next line reads the second record.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].sid, "2");
}

// Reading starts at the front and stops at the first foreign character. Blanks and round or square
// brackets, also the full-width ones, are left out of the address, while dashes and a leading plus
// stay: "+86 (28) 1234" gives "tel:+86281234". A text that does not begin with a number gives an
// empty address, even when digits follow later, as in "电话:028-8888".
TEST(Dial, TheNumberEndsAtTheFirstCharacterThatIsNoPartOfIt)
{
    struct Case {
        const char* text;
        const char* url;
    } cases[] = {
        // Blanks, dashes and brackets belong to the number; they are written, not dialled.
        {"028-8888 6666", "tel:028-88886666"},
        {"+86 (28) 1234", "tel:+86281234"},
        {"（028）88886666", "tel:02888886666"},
        {"[028] 8888-6666", "tel:0288888-6666"},
        // An extension, a second number or a note after it is never dialled as part of it.
        {"028-80021074转8012", "tel:028-80021074"},
        {"+86 (28) 1234;ext=9", "tel:+86281234"},
        {"028-80021074,8012", "tel:028-80021074"},
        {"028-80021074 / 13800138000", "tel:028-80021074"},
        {"400-800-1234#2", "tel:400-800-1234"},
        {"  13800138000  ", "tel:13800138000"},
        {"暂无", ""},
        {"", ""},
        {"tel://110?x=1", ""},
        {"电话:028-8888", ""},
    };
    // The table holds Chinese text and full-width brackets, so the bytes are decoded as UTF-8
    // explicitly.
    for (const Case& c : cases) EXPECT_EQ(support::Dial::urlFor(QString::fromUtf8(c.text)), c.url) << c.text;
}
