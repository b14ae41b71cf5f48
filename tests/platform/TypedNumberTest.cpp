// How a typed number's points and commas read under a desktop that writes decimals with a point
// and under one that writes them with a comma, and which unfinished texts more typing can still
// make a number; and how the reader of a number field takes a text's unit words and blanks.
#include "platform/core/NumberReader.h"
#include "platform/core/TypedNumber.h"

#include <gtest/gtest.h>

#include <string>

using platform::TypedNumber;
using State = TypedNumber::State;
using Decimal = TypedNumber::Decimal;

namespace {

struct Reading {
    State state;
    const char* plain;  // the number when state is Number
};

struct Case {
    const char* text;
    Reading point;  // under a decimal point
    Reading comma;  // under a decimal comma
};

constexpr Reading number(const char* plain) { return {State::Number, plain}; }
constexpr Reading kUnfinished{State::Unfinished, ""};
constexpr Reading kUnclear{State::Unclear, ""};

const Case kCases[] = {
    {"", number(""), number("")},
    {"1500", number("1500"), number("1500")},
    // A comma before three digits groups under a decimal point; under a decimal comma it is the point.
    {"1,500", number("1500"), number("1.500")},
    {"1,234,567", number("1234567"), kUnclear},
    {"1,234.50", number("1234.50"), kUnclear},
    {"1.234,5", kUnclear, number("1234.5")},
    {"1.234.567,89", kUnclear, number("1234567.89")},
    // One or two digits after a lone comma: the point under either locale.
    {"12,5", number("12.5"), number("12.5")},
    {"12,50", number("12.50"), number("12.50")},
    {"3,25", number("3.25"), number("3.25")},
    {"0,5", number("0.5"), number("0.5")},
    {"12345,67", number("12345.67"), number("12345.67")},
    // Exactly three: a group under a decimal point where the digits before can head one, the
    // point where nothing or a 0 comes before; digits that cannot head a group leave no reading.
    // Under a decimal comma, the point.
    {"0,500", number("0.500"), number("0.500")},
    {",500", number(".500"), number(".500")},
    {"1234,567", kUnclear, number("1234.567")},
    // Four or more could group by 万, as Chinese writers group ("1,5000" is 15000 to them), or
    // follow the point: unclear under either locale, unless only the point can be meant.
    {"1,5000", kUnclear, kUnclear},
    {"15,0000", kUnclear, kUnclear},
    {"1234,5678", kUnclear, kUnclear},
    {"0,5000", number("0.5000"), number("0.5000")},
    {",5000", number(".5000"), number(".5000")},
    // A comma among other separators keeps the rules of groups.
    {"1.234,5678", kUnclear, number("1234.5678")},
    // The locale's own point is the point; under a decimal comma a point that could group could
    // as well be the point, and only a comma after it decides.
    {"1.5", number("1.5"), number("1.5")},
    {"1.500", number("1.500"), kUnfinished},
    {"0.500", number("0.500"), number("0.500")},
    {"1234.567", number("1234.567"), number("1234.567")},
    // Two or more point groups and no comma group thousands under a decimal comma: no other
    // reading, as "1,000,000" has none under a decimal point.
    {"1.500.000", kUnclear, number("1500000")},
    {"1,000,000", number("1000000"), kUnclear},
    {"1.500.", kUnclear, kUnfinished},
    {"1.500.00", kUnclear, kUnfinished},
    {"1.50.000", kUnclear, kUnclear},
    {"1234.500.000", kUnclear, kUnclear},
    // A trailing separator is the point: more may follow.
    {"12,", number("12."), number("12.")},
    {"12.", number("12."), number("12.")},
    // Two points, a group after the point, one sign both grouping and the point: unclear, unless
    // more digits can still make the last comma a group.
    {"1.2.3", kUnclear, kUnclear},
    {"1,2,3", kUnclear, kUnclear},
    {"1.5,000", kUnclear, kUnclear},
    {"12,34,567", kUnclear, kUnclear},
    {"1,234,5", kUnfinished, kUnclear},
    {"1,234,", kUnfinished, kUnclear},
    {"1.234.5", kUnclear, kUnfinished},
    {"1,2.5", kUnclear, kUnclear},
    {"1-5", kUnclear, kUnclear},
    {"１２", kUnclear, kUnclear},
};

TEST(TypedNumber, PointsAndCommasReadAsTheDesktopsLocaleWritesThem)
{
    for (const Case& c : kCases) {
        for (const Decimal decimal : {Decimal::Point, Decimal::Comma}) {
            const Reading& expected = decimal == Decimal::Point ? c.point : c.comma;
            SCOPED_TRACE(std::string(c.text) + (decimal == Decimal::Point ? " under a decimal point" : " under a decimal comma"));
            const TypedNumber read = TypedNumber::read(QString::fromUtf8(c.text), decimal);
            EXPECT_EQ(read.state(), expected.state);
            EXPECT_EQ(read.plain(), QString::fromLatin1(expected.plain));
        }
    }
}

TEST(TypedNumber, MoreTypingIsJudgedByTheNumberItWouldMake)
{
    const auto wholeUpToFive = [](const QString& plain) { return !plain.contains(u'.') && plain.size() <= 5; };
    // "25," may still become 25,000 under a decimal point; under a decimal comma it has a fraction.
    EXPECT_TRUE(TypedNumber::mayBecome(u"25,", Decimal::Point, wholeUpToFive));
    EXPECT_FALSE(TypedNumber::mayBecome(u"25,", Decimal::Comma, wholeUpToFive));
    // Only digits and a comma follow: a group that makes it six digits cannot shrink again.
    EXPECT_FALSE(TypedNumber::mayBecome(u"123,4", Decimal::Point, wholeUpToFive));
    EXPECT_TRUE(TypedNumber::mayBecome(u"1.234.5", Decimal::Comma));
    EXPECT_FALSE(TypedNumber::mayBecome(u"1.5,", Decimal::Point));
}

}  // namespace

// The reader of a text typed or pasted into a number field: the field's kind and unit and a text
// in, one number or a refusal out. A unit the text names anywhere must be the field's own.
namespace {

using platform::NumberReader;
using Unit = NumberReader::Unit;

struct UnitCase {
    Unit unit;
    const char* text;
    const char* plain;  // nullptr: refused whole
};

const UnitCase kUnitCases[] = {
    // A loan amount counts in 万元 of 人民币. A bank letter's table names 元 before the number, and
    // a currency other than 人民币 is no amount of it, wherever it stands; 元 on the next line is
    // as much the number's unit as 元 right after it.
    {Unit::TenThousandYuan, "贷款金额（元）：1,050,000", nullptr},
    {Unit::TenThousandYuan, "贷款金额（万元）：105", "105"},
    {Unit::TenThousandYuan, "贷款金额(万元):105", "105"},
    {Unit::TenThousandYuan, "150万美元", nullptr},
    {Unit::TenThousandYuan, "150 USD", nullptr},
    {Unit::TenThousandYuan, "HK$150万", nullptr},
    {Unit::TenThousandYuan, "150万港币", nullptr},
    {Unit::TenThousandYuan, "€150万", nullptr},
    {Unit::TenThousandYuan, "150万日元", nullptr},
    {Unit::TenThousandYuan, "150万英镑", nullptr},
    {Unit::TenThousandYuan, "币种：美元\n金额：150万", nullptr},
    {Unit::TenThousandYuan, "¥150万", "150"},
    {Unit::TenThousandYuan, "人民币150万元", "150"},
    {Unit::TenThousandYuan, "150万人民币", "150"},
    {Unit::TenThousandYuan, "150萬", "150"},
    {Unit::TenThousandYuan, "150\n元", nullptr},
    {Unit::TenThousandYuan, "元\n150", nullptr},
    {Unit::TenThousandYuan, "150\r\n万元", "150"},
    {Unit::TenThousandYuan, "150万元/套", "150"},
    {Unit::TenThousandYuan, "万科城 150万", "150"},
    {Unit::TenThousandYuan, "150km", nullptr},
    // Wherever a currency is named, in a label's word or in brackets too; a scale only on the
    // number itself, before its unit, or in brackets of its own.
    {Unit::TenThousandYuan, "港币报价：150万", nullptr},
    {Unit::TenThousandYuan, "美金总价150万", nullptr},
    {Unit::TenThousandYuan, "150万（以美元计）", nullptr},
    {Unit::TenThousandYuan, "150（以千计）", nullptr},
    {Unit::TenThousandYuan, "150（以万元计）", "150"},
    {Unit::TenThousandYuan, "150万 千岛湖", "150"},
    // A name's or a description's unit characters name nothing; a currency before a label's
    // word is the label's, whatever stands before it.
    {Unit::TenThousandYuan, "[平谷区]某某家园 总价: 300万", "300"},
    {Unit::TenThousandYuan, "150万（十分划算）", "150"},
    {Unit::TenThousandYuan, "以美元报价：150万", nullptr},
    {Unit::TenThousandYuan, "5号楼2单元 总价150万", nullptr},  // two numbers
    {Unit::TenThousandYuan, "平层 150万", "150"},
    {Unit::TenThousandYuan, "首付30%", nullptr},
    {Unit::TenThousandYuan, "百分之30", nullptr},
    {Unit::TenThousandYuan, "150万日币", nullptr},
    {Unit::TenThousandYuan, "150万韩币", nullptr},
    {Unit::TenThousandYuan, "150万澳币", nullptr},
    {Unit::TenThousandYuan, "150万加币", nullptr},
    {Unit::TenThousandYuan, "150万泰铢", nullptr},
    {Unit::TenThousandYuan, "150万马币", nullptr},
    {Unit::TenThousandYuan, "150万卢比", nullptr},
    {Unit::TenThousandYuan, "150万新加坡元", nullptr},
    {Unit::TenThousandYuan, "150万澳门元", nullptr},
    {Unit::TenThousandYuan, "150万刀", nullptr},
    {Unit::TenThousandYuan, "150万美刀", nullptr},
    {Unit::TenThousandYuan, "1.5 million dollars", nullptr},
    {Unit::TenThousandYuan, "150 euros", nullptr},
    // Another currency however it is written: letters glued before a sign, a character before 币,
    // a code of capitals glued before the number or after it. 人民币's own letters and codes keep
    // it, and capitals standing apart before the number are a name's.
    {Unit::TenThousandYuan, "R$150万", nullptr},
    {Unit::TenThousandYuan, "MX$ 150万", nullptr},
    {Unit::TenThousandYuan, "JP¥1500万", nullptr},
    {Unit::TenThousandYuan, "越币150万", nullptr},
    {Unit::TenThousandYuan, "150万 以卢币计", nullptr},
    {Unit::TenThousandYuan, "RM150万", nullptr},
    {Unit::TenThousandYuan, "150万 PHP", nullptr},
    {Unit::TenThousandYuan, "CN¥150万", "150"},
    {Unit::TenThousandYuan, "RMB 150万", "150"},
    {Unit::TenThousandYuan, "CBD 150万", "150"},
    {Unit::TenThousandYuan, "万达CBD总价150万", "150"},
    // A rent, a payment or an income of any time is no amount; a thing's price is one.
    {Unit::TenThousandYuan, "年薪30万", nullptr},
    {Unit::TenThousandYuan, "季付 3万", nullptr},
    {Unit::TenThousandYuan, "首付 45万", "45"},
    {Unit::TenThousandYuan, "车位15万/个", "15"},
    {Unit::TenThousandYuan, "每个车位15万", "15"},
    // A unit price counts in 元 per ㎡: the same words with 万, another currency or another area
    // are refused; a bare area is no price.
    {Unit::YuanPerSquareMetre, "单价（万元/㎡）：3", nullptr},
    {Unit::YuanPerSquareMetre, "单价（元/㎡）：25000", "25000"},
    {Unit::YuanPerSquareMetre, "25000元/平米", "25000"},
    {Unit::YuanPerSquareMetre, "25000 元 / m2", "25000"},
    {Unit::YuanPerSquareMetre, "25000元每平方米", "25000"},
    {Unit::YuanPerSquareMetre, "¥25000", "25000"},
    {Unit::YuanPerSquareMetre, "25000元/坪", nullptr},
    {Unit::YuanPerSquareMetre, "25000港元/㎡", nullptr},
    {Unit::YuanPerSquareMetre, "25000㎡", nullptr},
    // What follows the "/" or "每" is an area, or the price is no price per ㎡: per a thing, a
    // unit, a time, a head, whatever it is called.
    {Unit::YuanPerSquareMetre, "25000元/车位", nullptr},
    {Unit::YuanPerSquareMetre, "25000 元 / pcs", nullptr},
    {Unit::YuanPerSquareMetre, "25000元每个", nullptr},
    {Unit::YuanPerSquareMetre, "25000元/单元", nullptr},
    {Unit::YuanPerSquareMetre, "25000元/千克", nullptr},
    {Unit::YuanPerSquareMetre, "25000/个", nullptr},
    {Unit::YuanPerSquareMetre, "单价（元/个）：25000", nullptr},
    {Unit::YuanPerSquareMetre, "25000元/季度", nullptr},
    {Unit::YuanPerSquareMetre, "25000元/建筑平米", "25000"},
    {Unit::YuanPerSquareMetre, "25000元/sqm", "25000"},
    {Unit::YuanPerSquareMetre, "25000元/㎡/精装", "25000"},
    {Unit::YuanPerSquareMetre, "太平洋城 / 南北通透 25000元/㎡", "25000"},
    {Unit::YuanPerSquareMetre, "月付3000元", nullptr},
    {Unit::YuanPerSquareMetre, "每月租金3000", nullptr},
    {Unit::YuanPerSquareMetre, "房租：3000", nullptr},
    // An area counts in ㎡, which listings write as 平, m2 and M2 too; 坪, 亩 and square feet
    // are other areas, and an amount of money is none.
    {Unit::SquareMetre, "89.5坪", nullptr},
    {Unit::SquareMetre, "89.5亩", nullptr},
    {Unit::SquareMetre, "89.5 ft²", nullptr},
    {Unit::SquareMetre, "89.5平方英尺", nullptr},
    {Unit::SquareMetre, "89.5元", nullptr},
    {Unit::SquareMetre, "89.5m2", "89.5"},
    {Unit::SquareMetre, "89.5M2", "89.5"},
    {Unit::SquareMetre, "89.5 m²", "89.5"},
    {Unit::SquareMetre, "89.5平", "89.5"},
    {Unit::SquareMetre, "89.5平方", "89.5"},
    {Unit::SquareMetre, "建筑面积（㎡）：89.5", "89.5"},
    {Unit::SquareMetre, "89.5m25", nullptr},
    {Unit::SquareMetre, "89.5英亩", nullptr},
    {Unit::SquareMetre, "89.5平方码", nullptr},
    {Unit::SquareMetre, "89.5平方英里", nullptr},
    {Unit::SquareMetre, "963 square feet", nullptr},
    {Unit::SquareMetre, "2 acres", nullptr},
    {Unit::SquareMetre, "963平方英呎", nullptr},
    {Unit::SquareMetre, "呎数：963", nullptr},
    {Unit::SquareMetre, "得房率80%", nullptr},
    {Unit::SquareMetre, "89.5 sq.m.", "89.5"},
    {Unit::SquareMetre, "89.5sqm", "89.5"},
    {Unit::SquareMetre, "89.5m^2", "89.5"},
    {Unit::SquareMetre, "89.5 square metres", "89.5"},
    // A square and a length in Latin letters, however spaced, dotted or capitalised.
    {Unit::SquareMetre, "89 sq. m", "89"},
    {Unit::SquareMetre, "89 SQ M.", "89"},
    {Unit::SquareMetre, "89 Square Meter", "89"},
    {Unit::SquareMetre, "963 sq. ft", nullptr},
    {Unit::SquareMetre, "963 SQFT", nullptr},
    {Unit::SquareMetre, "2 sq mi", nullptr},
    {Unit::SquareMetre, "89㎡/南北通透", "89"},
    {Unit::SquareMetre, "89㎡/套", "89"},
    {Unit::SquareMetre, "89.5平 万科城", "89.5"},
    {Unit::SquareMetre, "89.5㎡ 千岛湖", "89.5"},
    {Unit::SquareMetre, "万科城 89.5平", "89.5"},
    // A scale's character in a name is none, in brackets too; one standing alone there counts.
    {Unit::SquareMetre, "89.5平（万科城）", "89.5"},
    {Unit::SquareMetre, "89.5平（万）", nullptr},
    // A field that counts in no unit reads the number whatever the words around it say.
    {Unit::None, "150 USD", "150"},
    {Unit::None, "89.5坪", "89.5"},
};

TEST(NumberReader, AUnitNamedAnywhereMustBeTheFieldsOwn)
{
    for (const UnitCase& c : kUnitCases) {
        SCOPED_TRACE(c.text);
        for (const Decimal decimal : {Decimal::Point, Decimal::Comma}) {
            const NumberReader::Reading read =
                NumberReader::read({NumberReader::Kind::Decimal, c.unit}, QString::fromUtf8(c.text), decimal);
            if (!c.plain) {
                EXPECT_EQ(read.outcome, NumberReader::Outcome::Refused);
                EXPECT_NE(read.refusal, NumberReader::Refusal::None);
                continue;
            }
            EXPECT_EQ(read.outcome, NumberReader::Outcome::Number);
            EXPECT_EQ(read.plain.toStdString(), c.plain);
        }
    }
}

// Why a text is refused: a sentence's comma between two numbers, a unit, or an unclear number; and
// the message that says it, naming the field's unit.
TEST(NumberReader, ARefusalSaysWhetherTwoNumbersAUnitOrAnUnclearNumberWasOffered)
{
    using Refusal = NumberReader::Refusal;
    const struct {
        const char* text;
        Unit unit;
        Refusal point;  // under a decimal point
        Refusal comma;  // under a decimal comma
        const char* plain = nullptr;  // where it reads under both
    } cases[] = {
        {"贷款100，30年", Unit::TenThousandYuan, Refusal::TwoNumbers, Refusal::TwoNumbers},
        {"100，30", Unit::TenThousandYuan, Refusal::TwoNumbers, Refusal::TwoNumbers},
        {"１２，５", Unit::None, Refusal::TwoNumbers, Refusal::TwoNumbers},
        {"89、110", Unit::SquareMetre, Refusal::TwoNumbers, Refusal::TwoNumbers},
        {"150,30年", Unit::TenThousandYuan, Refusal::TwoNumbers, Refusal::TwoNumbers},
        {"面积89,3室", Unit::SquareMetre, Refusal::TwoNumbers, Refusal::TwoNumbers},
        {"总价1,5000万", Unit::TenThousandYuan, Refusal::TwoNumbers, Refusal::TwoNumbers},
        {"150 30", Unit::None, Refusal::TwoNumbers, Refusal::TwoNumbers},
        {"首付30%", Unit::TenThousandYuan, Refusal::Percent, Refusal::Percent},
        {"利率4.9％", Unit::YuanPerSquareMetre, Refusal::Percent, Refusal::Percent},
        // Two numbers are told as such before a unit beside one of them.
        {"150万（首付30%）", Unit::TenThousandYuan, Refusal::TwoNumbers, Refusal::TwoNumbers},
        {"150万美元，首付45万", Unit::TenThousandYuan, Refusal::TwoNumbers, Refusal::TwoNumbers},
        // A price per flat or per month is another unit than per ㎡; words without a digit give nothing.
        {"1500000元/套", Unit::YuanPerSquareMetre, Refusal::Unit, Refusal::Unit},
        {"3000元 / 月", Unit::YuanPerSquareMetre, Refusal::Unit, Refusal::Unit},
        {"一百五十万", Unit::TenThousandYuan, Refusal::NoDigits, Refusal::NoDigits},
        {"总价1,050,000元", Unit::TenThousandYuan, Refusal::Unit, Refusal::Unit},
        {"-3", Unit::TenThousandYuan, Refusal::Unclear, Refusal::Unclear},
        {"1,5000", Unit::TenThousandYuan, Refusal::Unclear, Refusal::Unclear},
        {"1.500", Unit::TenThousandYuan, Refusal::None, Refusal::Unclear},
        // A number alone keeps the desktop's comma; among words a group of three still joins.
        {"12,5", Unit::TenThousandYuan, Refusal::None, Refusal::None, "12.5"},
        {"总价1,234,567元", Unit::YuanPerSquareMetre, Refusal::None, Refusal::Unclear},
        {"单价：25,000 元/㎡", Unit::YuanPerSquareMetre, Refusal::None, Refusal::None},
        // One number with a scale between its digits is written partly in words, not two; a
        // sentence's word after its last digits makes them another number.
        {"约2万5", Unit::YuanPerSquareMetre, Refusal::InWords, Refusal::InWords},
        {"1亿2000万", Unit::TenThousandYuan, Refusal::InWords, Refusal::InWords},
        {"3k5", Unit::None, Refusal::InWords, Refusal::InWords},
        {"2万五", Unit::TenThousandYuan, Refusal::InWords, Refusal::InWords},
        {"2万50000", Unit::YuanPerSquareMetre, Refusal::TwoNumbers, Refusal::TwoNumbers},
        {"150万5年", Unit::TenThousandYuan, Refusal::TwoNumbers, Refusal::TwoNumbers},
        {"总价150万五证齐全", Unit::TenThousandYuan, Refusal::None, Refusal::None, "150"},
        // Hyphens alone between digits: a range is two numbers, a telephone's or a date's one
        // that is no amount.
        {"150-200", Unit::TenThousandYuan, Refusal::TwoNumbers, Refusal::TwoNumbers},
        {"0755-88886666", Unit::YuanPerSquareMetre, Refusal::Unclear, Refusal::Unclear},
        {"138-1234-0003", Unit::YuanPerSquareMetre, Refusal::Unclear, Refusal::Unclear},
        {"交房2025-11-12", Unit::SquareMetre, Refusal::Unclear, Refusal::Unclear},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        for (const Decimal decimal : {Decimal::Point, Decimal::Comma}) {
            const NumberReader::Reading read =
                NumberReader::read({NumberReader::Kind::Decimal, c.unit}, QString::fromUtf8(c.text), decimal);
            EXPECT_EQ(int(read.refusal), int(decimal == Decimal::Point ? c.point : c.comma));
            EXPECT_EQ(read.isNumber(), read.refusal == Refusal::None);
            if (c.plain) {
                EXPECT_EQ(read.plain.toStdString(), c.plain);
            }
        }
    }
    const struct {
        Refusal refusal;
        Unit unit;
        const char* message;
    } messages[] = {
        {Refusal::TwoNumbers, Unit::TenThousandYuan, "有两个数字,请只填一个!"},
        {Refusal::Unit, Unit::TenThousandYuan, "单位不符,此处填写万元!"},
        {Refusal::Unit, Unit::YuanPerSquareMetre, "单位不符,此处填写元/㎡!"},
        {Refusal::Unit, Unit::SquareMetre, "单位不符,此处填写㎡!"},
        {Refusal::Percent, Unit::TenThousandYuan, "这是百分比,此处填写万元!"},
        {Refusal::Percent, Unit::SquareMetre, "这是百分比,此处填写㎡!"},
        {Refusal::NoDigits, Unit::TenThousandYuan, "没有数字,请填写阿拉伯数字!"},
        {Refusal::Unclear, Unit::SquareMetre, "数字格式无法识别!"},
        {Refusal::InWords, Unit::YuanPerSquareMetre, "数字中有文字,请填写阿拉伯数字!"},
        {Refusal::NotAMobile, Unit::None, "请输入正确的手机号"},
        {Refusal::NotACard, Unit::None, "请填写正确的银行卡号!"},
    };
    for (const auto& m : messages) EXPECT_EQ(NumberReader::refusalMessage(m.refusal, m.unit).toStdString(), m.message);
}

// A telephone or a card number longer than its kind's is two numbers where a whole one of the kind
// comes first, and else one number that is none of the kind: never "two numbers" for one.
TEST(NumberReader, ANumberTooLongForItsKindIsTwoOnlyWhereAWholeOneComesFirst)
{
    using Kind = NumberReader::Kind;
    using Refusal = NumberReader::Refusal;
    const struct {
        Kind kind;
        const char* text;
        Refusal refusal;
        const char* number = nullptr;  // where it reads
    } cases[] = {
        {Kind::Phone, "138001380001", Refusal::NotAMobile},
        {Kind::Phone, "0755-88886666", Refusal::NotAMobile},
        {Kind::Phone, "电话：0755 8888 6666", Refusal::NotAMobile},
        {Kind::Phone, "13812340003 13812340004", Refusal::TwoNumbers},
        {Kind::Phone, "138 1234 0003-1380", Refusal::TwoNumbers},
        {Kind::Phone, "+86 138 1234 0003", Refusal::None, "13812340003"},
        {Kind::Phone, "0755-8888666", Refusal::None, "07558888666"},
        {Kind::Card, "62220202001122334455", Refusal::NotACard},
        {Kind::Card, "6222 0202 0011 2233 445 138", Refusal::TwoNumbers},
        {Kind::Card, "6222 0202 0011 2233 445", Refusal::None, "6222020200112233445"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const NumberReader::Reading read = NumberReader::read({c.kind}, QString::fromUtf8(c.text), Decimal::Point);
        EXPECT_EQ(int(read.refusal), int(c.refusal));
        EXPECT_EQ(read.text.toStdString(), c.number ? c.number : "");
    }
}

// A blank between digits, as a field holds it typed or as it comes pasted, groups a thousand or
// stands between two numbers.
TEST(NumberReader, ABlankBetweenDigitsGroupsAThousandOrRefusesTheNumber)
{
    const struct {
        const char* text;
        const char* typed;   // the number the field's text reads as; nullptr: none
        bool mayBecome;      // with more typed after it
        const char* pasted;  // the number the same text pasted gives; nullptr: refused
    } cases[] = {
        {"1 500", "1500", true, "1500"},
        {"1 500 000", "1500000", true, "1500000"},
        {"1 234,5", "1234.5", true, "1234.5"},
        {"150 30", nullptr, true, nullptr},  // 150 300 may still come
        {"150 3000", nullptr, false, nullptr},
        {"150 ", nullptr, true, "150"},
        {"1500 000", nullptr, false, nullptr},
        {"1  500", nullptr, false, nullptr},
        {"0 500", nullptr, false, nullptr},
        {"1,5 000", nullptr, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        const std::optional<QString> typed = NumberReader::readDecimal(text, Decimal::Point);
        EXPECT_EQ(typed.value_or(QStringLiteral("none")), QString::fromLatin1(c.typed ? c.typed : "none"));
        EXPECT_EQ(NumberReader::mayBecome(text, Decimal::Point), c.mayBecome);
        const NumberReader::Reading pasted = NumberReader::read({NumberReader::Kind::Decimal}, text, Decimal::Point);
        EXPECT_EQ(pasted.isNumber() ? pasted.plain : QStringLiteral("refused"),
                  QString::fromLatin1(c.pasted ? c.pasted : "refused"));
    }
}

}  // namespace
