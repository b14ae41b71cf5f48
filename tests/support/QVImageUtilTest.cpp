/*
 * Checks how image addresses are turned into the addresses of scaled variants, and which URL
 * schemes count as web addresses. A requested size is matched to one of a ratio's widths, the
 * width's position picks a suffix, and the suffix is inserted into the URL text. The cases are
 * tables of inputs and expected strings, with the input printed on failure.
 */
#include "support/QVImageUtil.h"

#include <gtest/gtest.h>

using support::QVImageUtil;

TEST(QVImageUtil, SizeChoosesTheNearestWidthAndTheNarrowerOnATie)
{
    struct Case {
        int size;
        const char* suffix;
    } cases[] = {
        {1, "_tiny"},    {3, "_tiny"},    {4, "_small"},  {6, "_small"},   {7, "_medium"},
        {9, "_medium"},  {10, "_large"},  {12, "_large"}, {13, "_large"},  {0, "_large"},
        {-1, "_tiny"},   {-1000000, "_tiny"}, {2147483647, "_large"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QVImageUtil::getActImageUrl("http://img.example.com/p/house.jpg", c.size),
                  QString("http://img.example.com/p/house") + c.suffix + ".jpg")
            << c.size;
    }
    // Ratio 4 widths; an unknown ratio always takes the first suffix.
    EXPECT_EQ(QVImageUtil::getActImageUrl("a/b.png", 6, 4), "a/b_medium.png");  // 400 is nearest 360
    // Size 12 gives _large in the table above, so _tiny here comes from the unknown ratio, not
    // from the size.
    EXPECT_EQ(QVImageUtil::getActImageUrl("a/b.png", 12, 9), "a/b_tiny.png");
    EXPECT_EQ(QVImageUtil::getActSizes(4), (QList<int>{120, 240, 360, 600}));
    EXPECT_TRUE(QVImageUtil::getActSizes(0).isEmpty());
}

TEST(QVImageUtil, SuffixGoesBeforeTheExtensionOfTheLastSegmentOnly)
{
    // style is an index into the suffix list, 0 to 3; 4 and -1 leave the address unchanged. A dot
    // counts only if it is the last one in the final path segment and does not start it, so v1.2,
    // .hidden and the host's .com are left alone.
    struct Case {
        const char* url;
        int style;
        const char* expected;
    } cases[] = {
        {"http://img.example.com/p/house.jpg", 1, "http://img.example.com/p/house_small.jpg"},
        {"http://img.example.com/p/a.b.png", 0, "http://img.example.com/p/a.b_tiny.png"},
        {"/upload/2015/house.jpg", 2, "/upload/2015/house_medium.jpg"},
        {"house.jpg", 3, "house_large.jpg"},
        // The query, fragment and host stay as they are.
        {"http://img.example.com/p/house.jpg?v=1.2", 1, "http://img.example.com/p/house_small.jpg?v=1.2"},
        {"http://img.example.com/p/house.jpg#x.y", 1, "http://img.example.com/p/house_small.jpg#x.y"},
        {"http://img.example.com/p/house", 1, "http://img.example.com/p/house"},
        {"http://img.example.com", 1, "http://img.example.com"},
        {"http://img.example.com/", 1, "http://img.example.com/"},
        {"http://img.example.com/v1.2/house", 1, "http://img.example.com/v1.2/house"},
        {"http://img.example.com/p/.hidden", 1, "http://img.example.com/p/.hidden"},
        {"", 1, ""},
        {"house.jpg", 4, "house.jpg"},
        {"house.jpg", -1, "house.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QVImageUtil::convertUrl(c.url, c.style), c.expected) << c.url;
    // The order matters, because both styles and widths select a suffix by position.
    EXPECT_EQ(QVImageUtil::getStringSuffix(),
              (QStringList{"_tiny", "_small", "_medium", "_large"}));
}

#include "support/UrlAdditions.h"

TEST(UrlAdditions, WebUrlSchemes)
{
    // Upper case is accepted because QUrl lowers the scheme when parsing. The set is wider than
    // what LumagrabManager loads, which refuses a file URL.
    for (const char* yes : {"http://a", "HTTPS://a", "ftp://a", "ftps://a", "data:image/png;base64,AA",
                            "file:///tmp/a"})
        EXPECT_TRUE(support::UrlAdditions::isWebURL(QUrl(yes))) << yes;
    for (const char* no : {"mailto:a@b.c", "tel:10086", "a/b.png", ""})
        EXPECT_FALSE(support::UrlAdditions::isWebURL(QUrl(no))) << no;
}
