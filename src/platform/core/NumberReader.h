#pragma once

#include "platform/core/TypedNumber.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

namespace platform {

// The one number in what a person types or pastes into a number field, or a refusal: the field's
// kind and a text in, a number or none out. Pure: no widget, and no locale of its own (the caller
// says how the desktop writes decimals). Its rules are data, in NumberReader.cpp: what each kind of
// number holds and what may stand between two runs of its digits, the words that name a unit, and
// the units each field counts in.
//
// Words and the sentence's punctuation around the number go ("总价：150万，可谈", "电话：138…"; a
// comma no digit follows, a "。" after a word). Every digit of the text must belong to the one
// number: two runs of digits join only across what the field's kind groups its digits with (in a
// phone or card number, blanks and dashes within one line, up to its longest length; in a decimal,
// its "." and "," as TypedNumber reads them and a single blank before a group of three). A comma
// a sentence could be using joins nothing: "，" and "、" never, and where words stand around the
// number ("贷款100,30年") "," joins only a group of exactly three digits; a number alone keeps the
// desktop's reading of its comma ("12,5"). A minus directly before a decimal refuses it. A scale
// between digits writes one number partly in words ("2万5"), and hyphens alone between a decimal's
// digits a telephone's or a date's ("0755-88886666"): each is refused as what it is, not as two
// numbers; so is a phone or a card longer than its kind's where no whole one comes first.
//
// A decimal field counts in a unit, and a currency, a measure or a percent the text names must be
// that unit where it names it of the number: after the number ("150万", "89.5 ㎡", "150" with "元"
// on the next line), before it ("¥150万", "HK$150"), in a label or a word of one ("贷款金额（元）：",
// "港币报价：", "呎价", "坪数："), in brackets ("（以美元计）") or on a line of its own. A unit's
// character in a name or a description is none: letters of no unit word stand right against it
// ("[平谷区]", "坪山区", "米兰花园", "太平洋城", "【千万豪宅】", "（十分划算）", "大坪 89㎡"). A
// scale (万, 千, 亿) names the number's unit only on the number itself ("150万", "150 万元"), before
// a currency or a measure ("万元/㎡") or as a label of its own ("（万）："): the 万 of "万科城" after
// "89.5平 " is a place's name. What a figure is per counts with it: a unit price is per ㎡, and a
// price per anything else that follows the "/" or "每" (a flat, a month, a head, "元/个", "元/车位",
// "元/㎡/月") is none; a figure per a time or a head, and a rent's, a payment's or an income's of
// any time ("租金", "月供", "年租金", "月收入"), is no field's figure; a price per flat or other
// thing is one's whole price, a loan amount ("150万元/套"), and a flat's size an area. Any other
// (元 or ¥ without 万 where 万元 are counted, 万 or 千 where 元 are, a currency other than 人民币
// however written: a word, a sign, letters before the sign ("S$", "NT$"), a character before 币
// ("马币"), a code of capitals on the number ("RM150万", "150 SGD"); an area other than ㎡, a
// percent, any other scale or measure) refuses the text whole: a number is never converted. "平",
// "m2", "m^2" and a Latin square of metres ("sqm", "sq. m", "square metres") are ㎡ as listings
// write them. Two numbers are refused as such before their units are judged ("150万（首付30%）").
class NumberReader {
public:
    enum class Kind {
        Digits,   // a number pad's digits
        Phone,    // a telephone number: a country code before it goes; 11 digits at most
        Card,     // a bank card's number: 19 digits at most
        Decimal,  // an amount or a size: digits with "." and ","
    };
    // What a decimal field counts in.
    enum class Unit {
        None,                // nothing: the words around its number are not read
        TenThousandYuan,     // 万元 of 人民币: a loan amount
        YuanPerSquareMetre,  // 元 of 人民币 per ㎡: a unit price
        SquareMetre,         // ㎡: an area
    };
    struct Field {
        Kind kind = Kind::Digits;
        Unit unit = Unit::None;
        bool dialSigns = false;  // a phone pad's "+", "*" and "#" belong to its number
    };
    enum class Outcome {
        Number,   // one number
        Nothing,  // no digit the field could take (letters offered to a number; see Refusal::NoDigits)
        Refused,  // two numbers, a negative one, one the desktop's separators leave unclear, or another unit
    };
    // Why a text was refused.
    enum class Refusal {
        None,
        Unclear,     // a negative number, or one the desktop's separators leave unclear
        TwoNumbers,  // runs of digits that do not join into one number
        Unit,        // another unit than the field's
        Percent,     // a percent: a rate or a share, never an amount or a size
        NoDigits,    // with Outcome::Nothing: words without a digit ("一百五十万", "首付三成")
        InWords,     // one number written partly in words, a scale between its digits ("2万5")
        NotAMobile,  // one number too long for a mobile's, and no mobile's before another ("0755-88886666")
        NotACard,    // one number too long for a card's, and no card's before another
    };
    struct Reading {
        Outcome outcome = Outcome::Nothing;
        Refusal refusal = Refusal::None;
        // The number as the field keeps it: its digits (and a phone pad's signs), a decimal's "."
        // and "," as written ("1,500"); empty unless it is a number.
        QString text;
        // A decimal's number in TypedNumber's plain form ("1500"); empty for the other kinds.
        QString plain;
        bool isNumber() const { return outcome == Outcome::Number; }
    };

    static Reading read(const Field& field, QStringView text, TypedNumber::Decimal decimal);
    // What the person is told of a refusal: two numbers, the unit a field counts in
    // ("单位不符,此处填写万元!", "这是百分比,此处填写万元!"), words without a digit or among the
    // digits, no mobile's or card's number, or that the number is unclear.
    static QString refusalMessage(Refusal refusal, Unit unit);

    // A decimal as its field holds it (digits, "." and "," and, where the person typed them, single
    // blanks before groups of three: "1 500"): its plain form, or nothing where TypedNumber's rules
    // find it unclear or unfinished, or a blank groups nothing ("150 30").
    static std::optional<QString> readDecimal(QStringView number, TypedNumber::Decimal decimal);
    // Whether such a text, or it with more typed after it, reads as a number whose plain form
    // `takes` accepts (any number when none is given).
    static bool mayBecome(QStringView number, TypedNumber::Decimal decimal,
                          const std::function<bool(const QString& plain)>& takes = {});

    // A blank within a line: the ASCII one, the no-break, thin, narrow and ideographic ones. A tab
    // or a line break is none: it stands between two cells or lines.
    static bool isBlank(QChar c);
};

}  // namespace platform
