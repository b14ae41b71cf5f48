/*
 * Checks the validation, hashing, date and conversion helpers against fixed inputs, the form
 * widgets by their geometry, and the stored house list against a real temporary folder. The text
 * checks need no preparation, while the widget test first sets a screen width and the list test
 * first sets a documents folder. The table loops print the failing input beside the expectation,
 * so a broken row can be told from its neighbours.
 */
#include "harness/FileSizeLimit.h"
#include "platform/views/TextField.h"
#include "support/DataTypeManipulation.h"
#include "support/ValidateHelper.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimeZone>

#include <memory>

using support::DataTypeManipulation;
using support::ValidateHelper;

// A number passes on its leading digits as well as its length: 147 and 170 are accepted, while
// 154, 169 and 199 are refused although they have eleven digits.
TEST(ValidateHelper, MobileNumbers)
{
    const char* good[] = {"13812345678", "15912345678", "18612345678", "14712345678",
                          "17012345678", "15012345678"};
    for (const char* m : good)
        EXPECT_TRUE(ValidateHelper::isValidateMobile(m)) << m;
    // The entry ending in a line break matters because $ in a regular expression also matches just
    // before a final one, so a pattern anchored that way would let it through.
    const QString bad[] = {
        "15412345678", "12312345678", "16912345678", "19912345678", "1381234567",
        "138123456789", "138 1234 5678", "+8613812345678", "", QString(),
        "13812345678\n",
        // Full-width digits would be sent to the server and refused.
        QString::fromUtf8("１３８１２３４５６７８"), QString::fromUtf8("15９12345678"),
        QString::fromUtf8("1381234567８"),
    };
    for (const QString& m : bad)
        EXPECT_FALSE(ValidateHelper::isValidateMobile(m)) << qPrintable(m);
}

// The accepted texts are 6 to 18 characters long and start with a Latin letter. Both edges are
// covered: "a12345" has 6 and "a1234567890123456z" has 18, while "a1234" with 5 and
// "a12345678901234567z" with 19 are refused. Chinese characters may follow the first letter but
// not take its place.
TEST(ValidateHelper, Passwords)
{
    const QString good[] = {"a12345", "a1234567890123456z", "a_____", "Abc_12",
                            QString::fromUtf8("a密码密码密")};
    for (const QString& p : good)
        EXPECT_TRUE(ValidateHelper::isValidatePassword(p)) << qPrintable(p);
    const QString bad[] = {"a1234", "1abcdef", "a12345678901234567z", "", QString(), "a1234 5",
                           "a12345\n", QString::fromUtf8("密码12345")};
    for (const QString& p : bad)
        EXPECT_FALSE(ValidateHelper::isValidatePassword(p)) << qPrintable(p);
}

TEST(ValidateHelper, EmailsAndDecimalTexts)
{
    EXPECT_TRUE(ValidateHelper::isValidateEmail("broker.one+x@example.com"));
    EXPECT_FALSE(ValidateHelper::isValidateEmail("broker@example"));
    // The ending "company" has seven letters and is refused, so the check limits the length of the
    // last part of the domain.
    EXPECT_FALSE(ValidateHelper::isValidateEmail("broker@example.company"));
    EXPECT_FALSE(ValidateHelper::isValidateEmail(" broker@example.com"));
    EXPECT_TRUE(ValidateHelper::isValidateDoubleStr("12.5"));
    // The decimal check accepts digits and points without asking for a single number, yet refuses
    // a sign or an exponent. Code that converts an accepted text must still cope with one like
    // this.
    EXPECT_TRUE(ValidateHelper::isValidateDoubleStr("1.2.3"));
    EXPECT_FALSE(ValidateHelper::isValidateDoubleStr(""));
    EXPECT_FALSE(ValidateHelper::isValidateDoubleStr("-1"));
    EXPECT_FALSE(ValidateHelper::isValidateDoubleStr("1e5"));
}

TEST(ValidateHelper, Hashes)
{
    EXPECT_EQ(ValidateHelper::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(ValidateHelper::md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // Hashed from the UTF-8 bytes.
    EXPECT_EQ(ValidateHelper::md5(QString::fromUtf8("密码")),
              QString::fromLatin1(QCryptographicHash::hash(QByteArray("密码"),
                                                           QCryptographicHash::Md5)
                                      .toHex()));
    // Each round hashes the 32-character hex text of the round before, not its 16 raw bytes. The
    // letter case of the digits therefore matters: upper-case hex in an early round would change
    // the final hash.
    const QString once = ValidateHelper::md5("");
    const QString twice = ValidateHelper::md5(once);
    EXPECT_EQ(ValidateHelper::myThreedMD5(""), ValidateHelper::md5(twice));
    const QString hash = ValidateHelper::myThreedMD5("a12345");
    EXPECT_EQ(hash.size(), 32);
    EXPECT_EQ(hash, hash.toLower());
}

TEST(ValidateHelper, FullAddressesAndServerPaths)
{
    struct Case {
        const char* text;
        bool full;
    } cases[] = {
        {"http://img.example.com/a.jpg", true},
        {"https://img.example.com/a.jpg", true},
        {"HTTP://img.example.com/a.jpg", true},
        {"HtTpS://img.example.com/a.jpg", true},
        {"/upload/http/a.jpg", false},
        {"upload/a.jpg", false},
        {"file:///etc/passwd", false},
        {"httpx://a", false},
        {"http:/a", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidateHelper::isHttpHead(c.text), c.full) << c.text;
}

TEST(ValidateHelper, DatesUseTheCalendarYear)
{
    // 2020-12-31 12:00 local: the week-based year would already be 2021.
    const QDateTime noon(QDate(2020, 12, 31), QTime(12, 0));
    // The helpers take seconds since the epoch as a double, while Qt counts milliseconds. Both the
    // moment and the expected texts are in local time, so the test does not depend on the
    // machine's time zone.
    const double seconds = double(noon.toMSecsSinceEpoch()) / 1000.0;
    EXPECT_EQ(ValidateHelper::dateFromDouble(seconds), "2020-12-31");
    EXPECT_EQ(DataTypeManipulation::doubleConvertDate(seconds, "YYYY-MM-dd HH:mm"),
              "2020-12-31 12:00");
    // The fraction is cut off, not rounded: 0.9 seconds past noon still prints 12:00:00.
    EXPECT_EQ(DataTypeManipulation::doubleConvertDate(seconds + 0.9, "yyyy-MM-dd HH:mm:ss"),
              "2020-12-31 12:00:00");
    // Text in single quotes is literal in a Qt date format, so the quoted Y must survive while the
    // free YYYY becomes yyyy.
    EXPECT_EQ(DataTypeManipulation::calendarYearFormat("'Y' YYYY"), "'Y' yyyy");
    const QDateTime back = DataTypeManipulation::stringToDate("2020-12-31 12:00", "yyyy-MM-dd HH:mm");
    EXPECT_EQ(back, noon);
    EXPECT_FALSE(DataTypeManipulation::stringToDate("31/12", "yyyy-MM-dd").isValid());
    // Infinity cannot be converted to an integer time without undefined behaviour in C++, so the
    // expected result is an empty text.
    EXPECT_TRUE(DataTypeManipulation::doubleConvertDate(std::numeric_limits<double>::infinity(),
                                                        "yyyy")
                    .isEmpty());
}

TEST(ValidateHelper, SmallConversions)
{
    EXPECT_EQ(DataTypeManipulation::stringToData(QString::fromUtf8("元")), QByteArray("元"));
    EXPECT_EQ(DataTypeManipulation::dataToString(QByteArray("元")), QString::fromUtf8("元"));
    EXPECT_EQ(DataTypeManipulation::charToData(), QByteArray(16, '\0'));
    // The codes are random, so repeated draws test the range: six digits, with no leading zero.
    for (int i = 0; i < 50; ++i) {
        const int code = DataTypeManipulation::randomCode();
        EXPECT_GE(code, 100000);
        EXPECT_LE(code, 999999);
    }
    EXPECT_FALSE(ValidateHelper::deviceString().isEmpty());
}

TEST(ValidateHelper, ColouredLabelRunsCoverEachValue)
{
    // An empty third value adds no run of its own, so two runs come back here and three below.
    const auto two = ValidateHelper::LabelColorCombinationsWithValues1("佣金:", "3000", "");
    // ASSERT stops the test on a wrong count, before the indexing below could read past the end.
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].text, QString::fromUtf8("佣金:"));
    EXPECT_EQ(two[0].color, QColor(100, 100, 100));
    EXPECT_EQ(two[1].color, QColor(255, 80, 80));
    EXPECT_TRUE(two[1].font.bold());

    const auto three = ValidateHelper::LabelColorCombinationsWithValues1("a", "b", "c");
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[2].color, QColor(171, 171, 171));

    const auto plain = ValidateHelper::Label2ColorCombinationsWithValues1("a", "b", "c");
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_FALSE(plain[0].font.bold());
    EXPECT_FALSE(plain[0].color.isValid());  // the label's own colour
    EXPECT_EQ(plain[1].color, QColor(255, 80, 80));
}

TEST(ValidateHelper, FormRowWidgets)
{
    // The rectangles below are those for a width of 320, so this has to come before the widgets
    // are made. The second field, for example, starts at 90, is 212 wide and so leaves 18 at the
    // right.
    ValidateHelper::setScreenWidth(320);
    // The helpers return bare pointers to widgets, which the test owns and deletes.
    std::unique_ptr<platform::TextField> f0(ValidateHelper::textFieldValue0());
    std::unique_ptr<platform::TextField> f1(ValidateHelper::textFieldValue());
    std::unique_ptr<platform::TextField> f2(ValidateHelper::textFieldValue2());
    EXPECT_EQ(f0->geometry(), QRect(90, 2, 110, 40));
    EXPECT_EQ(f1->geometry(), QRect(90, 2, 212, 40));
    EXPECT_EQ(f2->geometry(), QRect(90, 2, 184, 40));
    EXPECT_TRUE(f1->alignment() & Qt::AlignRight);
    std::unique_ptr<platform::Label> label(ValidateHelper::labelFieldValue("<b>x</b>"));
    EXPECT_EQ(label->geometry(), QRect(270, 2, 40, 40));
    EXPECT_EQ(label->text(), "<b>x</b>");
}

TEST(ValidateHelper, HouseListFile)
{
    QTemporaryDir dir;
    ValidateHelper::setDocumentsFolder(dir.path());
    // Without the file nothing is written or read.
    ValidateHelper::writeUserDefaultHouseObjectValue(QJsonValue("x"), "k");
    EXPECT_TRUE(ValidateHelper::readUserDefaultHouseObjectValueForKey("k").isUndefined());

    ASSERT_TRUE(ValidateHelper::createList());
    EXPECT_TRUE(ValidateHelper::houseListPath().endsWith("/subscriptionHouse.plist"));
    EXPECT_EQ(ValidateHelper::readUserDefaultHouseObjectValueForKey("house"), QJsonValue("House"));
    ValidateHelper::writeUserDefaultHouseObjectValue(QJsonValue(12), "k");
    EXPECT_EQ(ValidateHelper::readUserDefaultHouseObjectValueForKey("k"), QJsonValue(12));

    // Written as the disk fills up, the list keeps what it held, whole.
    {
        // The new text alone takes 18 bytes in UTF-8, more than the 16 given here, so the write
        // cannot succeed. The inner block ends the limit before the reads that follow.
        const qorvtest::FileSizeLimit full(16);
        ValidateHelper::writeUserDefaultHouseObjectValue(QJsonValue("成都市高新区"), "k");
    }
    // The fallback of -1 tells a lost entry apart from a stored number.
    EXPECT_EQ(ValidateHelper::readUserDefaultHouseObjectValueForKey("k").toInt(-1), 12);
    EXPECT_EQ(ValidateHelper::readUserDefaultHouseObjectValueForKey("house").toString().toStdString(), "House");
    // Hidden files are listed too, so a temporary file left behind by the failed write would show
    // up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(" ").toStdString(), "subscriptionHouse.plist");
    // QTemporaryDir deletes its folder at the end of the test, so the helper must not keep the
    // path.
    ValidateHelper::setDocumentsFolder(QString());
}
