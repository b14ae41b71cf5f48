/*
 * Pins down how loosely typed JSON values from a server become integers, decimals, truth values
 * and display text. The Values tests cover the basic conversions. The Normaliser tests cover
 * judgeisNSStringNull, whose second argument selects the rules for text or for amounts, and the
 * JsonText tests cover the step from raw text to a JSON value and back. Values of the wrong kind
 * are expected to give a fallback rather than an error, so the tables hold such rows beside the
 * ordinary ones.
 */
#include "support/DataTypeManipulation.h"
#include "support/ValidateHelper.h"
#include "support/Values.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

using support::DataTypeManipulation;
using support::ValidateHelper;
using support::Values;

namespace {

// A default QJsonValue is Null, so Undefined, which Qt returns for a missing key, has to be asked
// for by type. Several tests expect different results for the two.
QJsonValue undefinedValue()
{
    return QJsonValue(QJsonValue::Undefined);
}

// A value as it arrives in an answer: parsed from JSON text.
QJsonValue parsed(const char* json)
{
    // QJsonDocument takes a list or an object at the top, so the value is wrapped in brackets and
    // taken out again. Broken JSON gives an empty list, whose element 0 is Undefined.
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0);
}

}  // namespace

// Texts are read from the front: blanks, an optional sign, then digits up to the first other
// character. So "  \t-42abc" gives -42 and "12.9" gives 12, while "- 5" gives 0 because no digit
// follows the sign. Decimals are cut towards zero, and values beyond the range stop at its ends.
TEST(Values, IntegerOfNumbersTextsAndOtherKinds)
{
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so that row fails if integers take
    // a detour through double. The 1e30 row needs a range check before the cast, since converting
    // an oversized double to an integer is undefined in C++.
    struct Case {
        QJsonValue value;
        qint64 expected;
    } cases[] = {
        {QJsonValue(7), 7},
        {QJsonValue(7.9), 7},
        {QJsonValue(-7.9), -7},
        {QJsonValue(true), 1},
        {QJsonValue(false), 0},
        {QJsonValue("42"), 42},
        {QJsonValue("  \t-42abc"), -42},
        {QJsonValue("+5"), 5},
        {QJsonValue("12.9"), 12},
        {QJsonValue("abc"), 0},
        {QJsonValue(""), 0},
        {QJsonValue("- 5"), 0},
        {QJsonValue("99999999999999999999"), std::numeric_limits<qint64>::max()},
        {QJsonValue("-99999999999999999999"), std::numeric_limits<qint64>::min()},
        {QJsonValue(1e30), std::numeric_limits<qint64>::max()},
        {parsed("9007199254740993"), 9007199254740993LL},
        {QJsonValue(QJsonValue::Null), 0},
        {undefinedValue(), 0},
        {QJsonArray{1, 2}, 0},
        {QJsonObject{{"a", 1}}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Values::intValue(c.value), c.expected) << qPrintable(Values::describe(c.value));
}

// The longest start of the text that forms a number counts. In "1e3x" the exponent is complete and
// gives 1000, whereas in "1e" it has no digits and is left out, giving 1. A text with no number at
// its start gives 0.
TEST(Values, FloatOfNumbersAndTexts)
{
    struct Case {
        QJsonValue value;
        double expected;
    } cases[] = {
        {QJsonValue(12.5), 12.5},
        {QJsonValue("12.5"), 12.5},
        {QJsonValue(" 12.5元"), 12.5},
        {QJsonValue("-.5"), -0.5},
        {QJsonValue("3."), 3.0},
        {QJsonValue("1e3x"), 1000.0},
        {QJsonValue("1e"), 1.0},
        {QJsonValue("."), 0.0},
        {QJsonValue("元12"), 0.0},
        {QJsonValue(true), 1.0},
        {QJsonValue(QJsonValue::Null), 0.0},
        {QJsonArray{3}, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Values::doubleValue(c.value), c.expected)
            << qPrintable(Values::describe(c.value));
}

// A text is judged by how it starts, after blanks, a sign and leading zeros: "007" is true because
// of the 7, "000" has nothing left and is false, and "True" and " y" pass on their first letter.
// The number 0.5 is true, so truth cannot be worked out from intValue(), which would cut it to 0.
TEST(Values, TruthOfTextsAndNumbers)
{
    struct Case {
        QJsonValue value;
        bool expected;
    } cases[] = {
        {QJsonValue("1"), true},   {QJsonValue("0"), false},  {QJsonValue("YES"), true},
        {QJsonValue("true"), true}, {QJsonValue("True"), true}, {QJsonValue("no"), false},
        {QJsonValue(" y"), true},  {QJsonValue("007"), true}, {QJsonValue("-3"), true},
        {QJsonValue("+0"), false}, {QJsonValue("000"), false}, {QJsonValue(""), false},
        {QJsonValue("false"), false}, {QJsonValue(2), true}, {QJsonValue(0), false},
        {QJsonValue(0.5), true},   {QJsonValue(true), true}, {QJsonValue(QJsonValue::Null), false},
        {QJsonObject{}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Values::boolValue(c.value), c.expected) << qPrintable(Values::describe(c.value));
}

// Lists and objects are laid out over several lines with four spaces per level, and the closing
// bracket of a nested list is indented with its key. A text containing a space is quoted inside a
// list but printed bare at the top. Changing the spacing or the quotes breaks these exact
// comparisons.
TEST(Values, DescribeWritesEveryKindAsTheFormatDoes)
{
    struct Case {
        QJsonValue value;
        const char* expected;
    } cases[] = {
        {undefinedValue(), "(null)"},
        {QJsonValue(QJsonValue::Null), "<null>"},
        {QJsonValue(true), "1"},
        {QJsonValue(false), "0"},
        {QJsonValue(7), "7"},
        {QJsonValue(12.0), "12"},
        {QJsonValue(0.1), "0.1"},
        {QJsonValue(12.5), "12.5"},
        {QJsonValue(-3.25), "-3.25"},
        {parsed("12345678901234567"), "12345678901234567"},
        {QJsonValue(1e20), "1e+20"},
        {QJsonValue("text as is"), "text as is"},
        {QJsonArray{}, "(\n)"},
        {QJsonArray{1, "a b"}, "(\n    1,\n    \"a b\"\n)"},
        {QJsonObject{{"b", 2}, {"a", QJsonValue::Null}}, "{\n    a = <null>;\n    b = 2;\n}"},
        {QJsonObject{{"k", QJsonArray{true}}}, "{\n    k = (\n        1\n    );\n}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Values::describe(c.value).toStdString(), c.expected);
}

// Unlike describe(), this gives an empty text for null, missing values, lists and objects, so
// printed forms such as "<null>" do not reach the user. The service number is larger than a signed
// 32-bit integer can hold.
TEST(Values, TextReadsOnlyTextsAndNumbers)
{
    struct Case {
        QJsonValue value;
        const char* expected;
    } cases[] = {
        {QJsonValue("4008 123"), "4008 123"},
        {QJsonValue(4008123456LL), "4008123456"},  // a service number stored as received
        {QJsonValue(12.5), "12.5"},
        {QJsonValue(true), "1"},
        {undefinedValue(), ""},
        {QJsonValue(QJsonValue::Null), ""},
        {QJsonArray{1}, ""},
        {QJsonObject{{"a", 1}}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Values::text(c.value).toStdString(), c.expected) << qPrintable(Values::describe(c.value));
}

TEST(Values, FixedDecimalsIgnoreTheProcessLocale)
{
    EXPECT_EQ(Values::formatFixed(12.5, 2), "12.50");
    // 2.675 has no exact binary form and is stored slightly below, so two decimals give 2.67 and
    // not 2.68.
    EXPECT_EQ(Values::formatFixed(2.675, 2), "2.67");  // as %.2f rounds the binary value
    // The sign survives even when all the printed digits are zero.
    EXPECT_EQ(Values::formatFixed(-0.001, 2), "-0.00");
    EXPECT_EQ(Values::formatFixed(1e20, 2), "100000000000000000000.00");
}

// Code 1 turns missing values, blank texts and the printed placeholders "(null)" and "<null>" into
// an empty text. Other texts pass unchanged: " a " keeps its spaces, and a lone line break is not
// treated as blank.
TEST(Normaliser, TextCode)
{
    struct Case {
        QJsonValue value;
        const char* expected;
    } cases[] = {
        {undefinedValue(), ""},
        {QJsonValue(QJsonValue::Null), ""},
        {QJsonValue("(null)"), ""},
        {QJsonValue("<null>"), ""},
        {QJsonValue(""), ""},
        {QJsonValue("   "), ""},
        {QJsonValue(" \t "), ""},
        {QJsonValue("\n"), "\n"},
        {QJsonValue(7), "7"},
        {QJsonValue(true), "1"},
        {QJsonValue(" a "), " a "},
        {QJsonValue("成都市"), "成都市"},
        // The phone's blanks include the ideographic and no-break spaces, not line breaks.
        {QJsonValue(QString::fromUtf8("\u3000 \u00a0\t")), ""},
        {QJsonValue(QString::fromUtf8("\u3000x")), "\u3000x"},
        // A list or an object where a text belongs is empty, never its printed description.
        {QJsonArray{"成都市", QJsonValue::Null}, ""},
        {QJsonObject{{"result", 1}, {"data", QJsonValue::Null}}, ""},
        {QJsonArray{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidateHelper::judgeisNSStringNull(c.value, 1).toStdString(), c.expected)
            << qPrintable(Values::describe(c.value));
}

TEST(Normaliser, AmountCode)
{
    struct Case {
        QJsonValue value;
        const char* expected;
    } cases[] = {
        {undefinedValue(), "0"},
        {QJsonValue(QJsonValue::Null), "0"},
        {QJsonValue("   "), "0"},
        {QJsonValue("<null>"), "0"},
        {QJsonValue("3"), "3.00"},
        {QJsonValue(3), "3.00"},
        {QJsonValue("12.5"), "12.50"},
        {QJsonValue("abc"), "0.00"},
        {QJsonValue("12.5元"), "12.50"},
        {QJsonValue(1234.567), "1234.57"},
        {QJsonValue(true), "1.00"},
        // A server value of the wrong kind reads as 0, never fails.
        {QJsonArray{1, 2}, "0.00"},
        {QJsonObject{{"a", 1}}, "0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidateHelper::judgeisNSStringNull(c.value, 2).toStdString(), c.expected)
            << qPrintable(Values::describe(c.value));
}

TEST(Normaliser, OtherCodesGiveEmptyText)
{
    // 0 and 3 lie just outside the two known codes. Even a usable value such as "x" is dropped for
    // them without an error, so a caller with a wrong code sees only an empty text.
    for (int code : {0, 3, -1, 100}) {
        for (const QJsonValue& v : {QJsonValue("x"), QJsonValue(5), undefinedValue(),
                                    QJsonValue(QJsonValue::Null)})
            EXPECT_TRUE(ValidateHelper::judgeisNSStringNull(v, code).isEmpty()) << code;
    }
}

// Despite its name the function returns a value, not a truth value: null becomes Undefined, and
// anything else tested here passes through. The 0 row makes sure a real zero is not taken for a
// missing value.
TEST(Normaliser, IsValueNull)
{
    EXPECT_TRUE(ValidateHelper::isValueNull(undefinedValue()).isUndefined());
    EXPECT_TRUE(ValidateHelper::isValueNull(QJsonValue(QJsonValue::Null)).isUndefined());
    EXPECT_EQ(ValidateHelper::isValueNull(QJsonValue("a")), QJsonValue("a"));
    EXPECT_EQ(ValidateHelper::isValueNull(QJsonValue(0)), QJsonValue(0));
}

TEST(JsonText, ParsesWhatTheTextHolds)
{
    const QJsonValue object = DataTypeManipulation::jsonStringToDictionary(
        R"({"result":1,"data":{"item":[{"sid":12}]},"message":"成功"})");
    ASSERT_TRUE(object.isObject());
    EXPECT_EQ(object.toObject().value("message").toString(), QString("成功"));
    EXPECT_EQ(Values::intValue(object.toObject().value("data").toObject().value("item")
                                   .toArray().at(0).toObject().value("sid")),
              12);

    // A list at the top comes back as a list, so callers have to check the kind before they treat
    // the result as an object.
    const QJsonValue list = DataTypeManipulation::jsonStringToDictionary("[1,2]");
    ASSERT_TRUE(list.isArray());
    // Among the refused texts below, "1,2" would parse if it were wrapped in brackets as parsed()
    // does, so the text has to be parsed as it stands.
    EXPECT_EQ(list.toArray().size(), 2);

    // Only a list or an object at the top is an answer; a bare scalar is valid JSON but none.
    for (const char* bad : {"", "{", "{\"a\":1", "1,2", "1] , [2", "<html>", "[1]]", "\"hi\"", "42",
                            "null", "true", " 7 "})
        EXPECT_TRUE(DataTypeManipulation::jsonStringToDictionary(bad).isUndefined()) << bad;
}

TEST(JsonText, WritesCompactObjects)
{
    const QJsonObject o{{"name", "张三"}, {"n", 2}};
    const QString text = DataTypeManipulation::dictionaryToJsonString(o);
    // The text is parsed again and compared as an object, which leaves the order of the keys in it
    // open.
    EXPECT_EQ(DataTypeManipulation::jsonStringToDictionary(text).toObject(), o);
    EXPECT_FALSE(text.contains('\n'));
}
