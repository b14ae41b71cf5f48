#pragma once

// Lines as brokers copy them from listings, chats and spreadsheets into the calculator's three
// number fields, each with what a person reads in it for each field. Written from the listings'
// side, apart from the reader's word tables: district and estate names, titles, descriptions in
// brackets, selling words, prices per month, per flat and per head. A name's or a description's
// characters never change what a field takes; what the number itself is counted in does.
//
// The lines are generated: every price, amount and area is written after each name and before a
// description (the descriptions taking turns), once more with a second number beside it, and
// the prices per something else than ㎡ and the amounts in other currencies with and without words
// around them; the lines that fit no pattern are listed as they are.

#include <QString>

#include <array>
#include <vector>

namespace listingcorpus {

enum class Field { LoanAmount, UnitPrice, Area };
inline constexpr Field kFields[] = {Field::LoanAmount, Field::UnitPrice, Field::Area};

inline const char* fieldName(Field field)
{
    switch (field) {
    case Field::LoanAmount: return "贷款总额";
    case Field::UnitPrice: return "单价";
    case Field::Area: return "面积";
    }
    return "";
}

// Why a person would take nothing from a line.
enum class Cause {
    None,        // the number is taken
    TwoNumbers,  // a second number stands beside it
    Unit,        // counted in something else than the field counts in
    Percent,     // a rate or a share
    NoDigits,    // words without a digit
    InWords,     // one number written partly in words ("2万5")
    Unclear,     // one number, but no amount: a telephone's, a date
};

inline const char* causeName(Cause cause)
{
    switch (cause) {
    case Cause::None: return "a number";
    case Cause::TwoNumbers: return "two numbers";
    case Cause::Unit: return "another unit";
    case Cause::Percent: return "a percent";
    case Cause::NoDigits: return "no digits";
    case Cause::InWords: return "one number in words";
    case Cause::Unclear: return "unclear";
    }
    return "";
}

// What a field takes from a line under one desktop: the number as the field shows it and its
// plain form, or the cause of nothing.
struct Expected {
    Cause cause = Cause::None;
    QString shown;
    QString plain;
};

struct Line {
    QString text;
    // Per field (in kFields' order): under a decimal point, and under a decimal comma.
    std::array<Expected, 3> point;
    std::array<Expected, 3> comma;
};

namespace detail {

enum Fits { Loan = 1, Price = 2, Area = 4, Any = 7, None = 0 };

// A number with what it is counted in: the fields it belongs to, and how it reads under each
// desktop ("1,280" is 1280 under a decimal point, 1.28 under a comma).
struct Figure {
    const char* text;
    int fits;
    const char* shown;
    const char* pointPlain;
    const char* commaPlain = nullptr;  // nullptr: as under a decimal point
};

// Amounts in 万元, prices in 元 per ㎡, areas in ㎡, and numbers with no unit.
inline const Figure kFigures[] = {
    {"总价: 300万", Loan, "300", "300"},
    {"总价150万", Loan, "150", "150"},
    {"300万", Loan, "300", "300"},
    {"售价 1,280万", Loan, "1,280", "1280", "1.280"},
    {"150万元/套", Loan, "150", "150"},
    {"报价：¥520万", Loan, "520", "520"},
    {"总价 95.5 万", Loan, "95.5", "95.5"},
    {"均价: 25000元/㎡", Price, "25000", "25000"},
    {"25000元/㎡", Price, "25000", "25000"},
    {"单价 38000 元/平米", Price, "38000", "38000"},
    {"参考均价25,000元/㎡", Price, "25,000", "25000", "25.000"},
    {"均价¥42000/㎡", Price, "42000", "42000"},
    {"单价：18000元/m²", Price, "18000", "18000"},
    {"89㎡", Area, "89", "89"},
    {"建面89.5㎡", Area, "89.5", "89.5"},
    {"建筑面积：120平", Area, "120", "120"},
    {"建面 89 sq. m", Area, "89", "89"},
    {"套内 76.3 m²", Area, "76.3", "76.3"},
    {"面积89平米", Area, "89", "89"},
    {"150", Any, "150", "150"},
    {"报价 86", Any, "86", "86"},
};

// Prices and payments per flat, per month, per day and per head: no field's figure.
inline const Figure kPerOther[] = {
    {"1500000元/套", None, "", ""},
    {"租金3000元/月", None, "", ""},
    {"3000元/月", None, "", ""},
    {"25000元/人", None, "", ""},
    {"日租 300元/天", None, "", ""},
    {"80元/㎡/月", None, "", ""},
    {"物业费 3.5元/㎡·月", None, "", ""},
    {"月租：4500", None, "", ""},
    {"月供 8000元", None, "", ""},
    {"12万元/年", None, "", ""},
    {"15000元/个", None, "", ""},
    {"车位15000元/个", None, "", ""},
    {"年租金36000元", None, "", ""},
    {"季租 9000元", None, "", ""},
    {"月收入 20000", None, "", ""},
};

// Amounts in other currencies than 人民币, however written: letters before a sign, a code of
// capitals on the number, a character before 币.
inline const Figure kOtherCurrencies[] = {
    {"S$150万", None, "", ""},  {"A$150万", None, "", ""},  {"C$150万", None, "", ""},
    {"NZ$150万", None, "", ""}, {"RM150万", None, "", ""},  {"150万 SGD", None, "", ""},
    {"泰币150万", None, "", ""}, {"JP¥1500万", None, "", ""},
};

// Names of districts, estates and streets before the figure, with what parts them from it.
inline const char* const kNames[] = {
    "",           "[平谷区]某某家园 ", "大坪 ",   "坪山区 ",     "米兰花园 ",   "太平洋城 ", "[昌平区]某某家园 ",
    "万科城 ",    "千岛湖畔 ",         "百米商业街 ", "元大都 ", "【尺八苑】", "米市大街，", "M Tower ",
};

// Descriptions and selling words after it.
inline const char* const kDescriptions[] = {
    "",           "（十分划算）", "【千万豪宅】", "（南北通透，十分方正）", "（近地铁百米）", " 满五唯一", "，可谈",
    " 急售！",    "（送百平花园）", "（平层大三居）", "【万达商圈】", "（米色精装）", " 业主直售",
};

// A second number beside the figure.
inline const char* const kSecondNumbers[] = {"（首付30%）", "，3室2厅", "（2019年建）"};

struct Listed {
    const char* text;
    Cause loan, price, area;
    const char* plain = nullptr;  // the number where one is taken, the same under both desktops
};

// Lines that fit no pattern.
inline const Listed kListed[] = {
    {"一百五十万", Cause::NoDigits, Cause::NoDigits, Cause::NoDigits},
    {"首付三成", Cause::NoDigits, Cause::NoDigits, Cause::NoDigits},
    {"八十九平", Cause::NoDigits, Cause::NoDigits, Cause::NoDigits},
    {"价格面议", Cause::NoDigits, Cause::NoDigits, Cause::NoDigits},
    {"单价25000，总价150万", Cause::TwoNumbers, Cause::TwoNumbers, Cause::TwoNumbers},
    {"150，30", Cause::TwoNumbers, Cause::TwoNumbers, Cause::TwoNumbers},
    {"首付30%", Cause::Percent, Cause::Percent, Cause::Percent},
    {"得房率80%", Cause::Percent, Cause::Percent, Cause::Percent},
    {"港币报价：150万", Cause::Unit, Cause::Unit, Cause::Unit},
    {"呎价12000", Cause::Unit, Cause::Unit, Cause::Unit},
    {"坪数：30", Cause::Unit, Cause::Unit, Cause::Unit},
    {"150万（以美元计）", Cause::Unit, Cause::Unit, Cause::Unit},
    {"总价 150万，可谈", Cause::None, Cause::Unit, Cause::Unit, "150"},
    {"150万 千岛湖", Cause::None, Cause::Unit, Cause::Unit, "150"},
    {"89平 万科城", Cause::Unit, Cause::Unit, Cause::None, "89"},
    {"89㎡ 米兰花园", Cause::Unit, Cause::Unit, Cause::None, "89"},
    {"大坪 89㎡", Cause::Unit, Cause::Unit, Cause::None, "89"},
    {"港币 150万", Cause::Unit, Cause::Unit, Cause::Unit},
    {"单价（万元/㎡）：3", Cause::Unit, Cause::Unit, Cause::Unit},
    {"单价（元/㎡）：25000", Cause::Unit, Cause::None, Cause::Unit, "25000"},
    // A thing's price is its whole price: a loan amount, never a price per ㎡.
    {"车位15万/个", Cause::None, Cause::Unit, Cause::Unit, "15"},
    {"25000元/建筑平米", Cause::Unit, Cause::None, Cause::Unit, "25000"},
    {"89㎡/南北通透", Cause::Unit, Cause::Unit, Cause::None, "89"},
    {"CN¥150万", Cause::None, Cause::Unit, Cause::Unit, "150"},
    {"CBD 150万", Cause::None, Cause::Unit, Cause::Unit, "150"},
    {"963 sq. ft", Cause::Unit, Cause::Unit, Cause::Unit},
    // One number, not two: written partly in words, a telephone's, a date.
    {"约2万5", Cause::InWords, Cause::InWords, Cause::InWords},
    {"3千5百元", Cause::InWords, Cause::InWords, Cause::InWords},
    {"0755-88886666", Cause::Unclear, Cause::Unclear, Cause::Unclear},
    {"交房 2025-11-12", Cause::Unclear, Cause::Unclear, Cause::Unclear},
    {"150万5年", Cause::TwoNumbers, Cause::TwoNumbers, Cause::TwoNumbers},
    {"预算150-200万", Cause::TwoNumbers, Cause::TwoNumbers, Cause::TwoNumbers},
    {"138001380001", Cause::None, Cause::None, Cause::None, "138001380001"},
};

inline Expected expectedOf(const Figure& figure, Fits field, bool comma)
{
    if (!(figure.fits & field)) return {Cause::Unit, {}, {}};
    const char* plain = comma && figure.commaPlain ? figure.commaPlain : figure.pointPlain;
    return {Cause::None, QString::fromUtf8(figure.shown), QString::fromUtf8(plain)};
}

inline Line lineOf(const QString& text, const Figure& figure, bool second)
{
    Line line{text, {}, {}};
    const Fits fields[] = {Loan, Price, Area};
    for (size_t f = 0; f < 3; ++f) {
        line.point[f] = second ? Expected{Cause::TwoNumbers, {}, {}} : expectedOf(figure, fields[f], false);
        line.comma[f] = second ? Expected{Cause::TwoNumbers, {}, {}} : expectedOf(figure, fields[f], true);
    }
    return line;
}

}  // namespace detail

inline std::vector<Line> corpus()
{
    using namespace detail;
    std::vector<Line> lines;
    const size_t names = std::size(kNames);
    const size_t descriptions = std::size(kDescriptions);
    for (size_t b = 0; b < std::size(kFigures); ++b) {
        const Figure& figure = kFigures[b];
        for (size_t n = 0; n < names; ++n) {
            const char* description = kDescriptions[(b * 5 + n) % descriptions];
            lines.push_back(lineOf(QString::fromUtf8(kNames[n]) + QString::fromUtf8(figure.text) +
                                       QString::fromUtf8(description),
                                   figure, false));
        }
        lines.push_back(lineOf(QString::fromUtf8(kNames[b % names]) + QString::fromUtf8(figure.text) +
                                   QString::fromUtf8(kSecondNumbers[b % std::size(kSecondNumbers)]),
                               figure, true));
    }
    std::vector<Figure> elsewise(std::begin(kPerOther), std::end(kPerOther));
    elsewise.insert(elsewise.end(), std::begin(kOtherCurrencies), std::end(kOtherCurrencies));
    for (const Figure& figure : elsewise) {
        lines.push_back(lineOf(QString::fromUtf8(figure.text), figure, false));
        lines.push_back(lineOf(QStringLiteral("太平洋城 ") + QString::fromUtf8(figure.text) + QStringLiteral("，可谈"),
                               figure, false));
    }
    for (const Listed& listed : kListed) {
        Line line{QString::fromUtf8(listed.text), {}, {}};
        const Cause causes[] = {listed.loan, listed.price, listed.area};
        for (size_t f = 0; f < 3; ++f) {
            const QString plain = causes[f] == Cause::None ? QString::fromUtf8(listed.plain) : QString();
            line.point[f] = line.comma[f] = {causes[f], plain, plain};
        }
        lines.push_back(line);
    }
    return lines;
}

inline size_t indexOf(Field field) { return size_t(field); }

}  // namespace listingcorpus
