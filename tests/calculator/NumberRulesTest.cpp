// Numbers as a broker types, pastes (Ctrl+V and the menu's 粘贴) or composes them into the app's
// number fields (the loan amount, the tax page's unit price and area, a bank card, the phones of a
// new client, of the profile and of the password recovery), under the desktop's own locale: what
// the field shows at the end, the number the screen then works with, and the message of a refusal.
// The table holds both readings, a desktop with a decimal point (zh_CN, en_US, C) and one with a
// decimal comma (de_DE); ctest runs it once more under each (LC_ALL=zh_CN.UTF-8, de_DE.UTF-8).
#include "ListingCorpus.h"
#include "account/FindbackPwdViewController.h"
#include "account/InfoDetailViewController.h"
#include "calculator/FangDaiViewController.h"
#include "calculator/FangResultViewController.h"
#include "calculator/LoanCalculation.h"
#include "calculator/CalculatorOptions.h"
#include "clients/form/NowRecommendViewController.h"
#include "earnings/UpdateAccountsViewController.h"
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/core/TypedNumber.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/AlertView.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/TextField.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonObject>
#include <QLocale>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <set>

using namespace calculator;
using namespace qorvtest;
using platform::TypedNumber;

namespace {

enum class Target { LoanAmount, UnitPrice, Area, CardNumber, ClientPhone, ProfilePhone, RecoveryPhone };
// How the text is offered; a pasted one is pasted once with Ctrl+V and once with the menu's 粘贴.
enum Way { Typed = 1, Pasted = 2, Committed = 4, AllWays = 7 };
enum class Entry { Typed, CtrlV, MenuPaste, Committed };

// What becomes of the offered text under one desktop.
struct Outcome {
    const char* shown;    // the field's text at the end; kKept: the text it held before stays
    const char* used;     // the loan amount the figures are worked out with, the tax page's total
                          // price (for 1 m², or at 1 元 per m²), or the alert "开始计算" gives
                          // instead; a card's or a phone's number is sent as it is shown
    const char* message;  // what the indicator says as the text enters; nullptr: nothing
};

struct Row {
    Target target;
    int ways;
    const char* offered;
    Outcome point;  // under a decimal point
    Outcome comma;  // under a decimal comma
};

const char* const kKept = nullptr;
const char* const kUnclear = "数字格式无法识别!";
const char* const kTwoNumbers = "有两个数字,请只填一个!";
const char* const kNotWan = "单位不符,此处填写万元!";
const char* const kNotPrice = "单位不符,此处填写元/㎡!";
const char* const kNotArea = "单位不符,此处填写㎡!";
const char* const kPercentWan = "这是百分比,此处填写万元!";
const char* const kPercentPrice = "这是百分比,此处填写元/㎡!";
const char* const kPercentArea = "这是百分比,此处填写㎡!";
const char* const kNoDigits = "没有数字,请填写阿拉伯数字!";
const char* const kInWords = "数字中有文字,请填写阿拉伯数字!";
const char* const kNotAMobile = "请输入正确的手机号";
const char* const kNotACard = "请填写正确的银行卡号!";
const char* const kPriceLength = "请输入正确的单价(5位数以下)!";
const char* const kPriceDigits = "请输入数字!";
// What a field holds, all of it selected, when a paste or an input method's commit comes.
const char* const kBefore = "20";

constexpr Outcome refused(const char* message = kUnclear) { return {kKept, nullptr, message}; }
constexpr Outcome shownAs(const char* shown) { return {shown, shown, nullptr}; }

const Row kRows[] = {
    // A comma before three digits groups thousands under a decimal point and is the point under a
    // decimal comma; typed, it stays a comma until its digits decide.
    {Target::LoanAmount, AllWays, "1,500", {"1,500", "1500", nullptr}, {"1,500", "1.5", nullptr}},
    {Target::LoanAmount, Pasted | Committed, "1,234.50", {"1,234.50", "1234.50", nullptr}, refused()},
    {Target::LoanAmount, Pasted | Committed, "1,234,567", {"1,234,567", "1234567", nullptr}, refused()},
    {Target::LoanAmount, Pasted | Committed, "1.234,5", refused(), {"1.234,5", "1234.5", nullptr}},
    // One or two digits after a lone comma are the point under either locale.
    {Target::LoanAmount, AllWays, "12,5", {"12,5", "12.5", nullptr}, {"12,5", "12.5", nullptr}},
    {Target::LoanAmount, AllWays, "0,5", {"0,5", "0.5", nullptr}, {"0,5", "0.5", nullptr}},
    {Target::LoanAmount, AllWays, "12,50", {"12,50", "12.50", nullptr}, {"12,50", "12.50", nullptr}},
    // Three after a 0, or after digits that cannot head a group: the point, or no reading.
    {Target::LoanAmount, AllWays, "0,500", {"0,500", "0.500", nullptr}, {"0,500", "0.500", nullptr}},
    {Target::LoanAmount, Typed, "1234,567", {"1234,567", kUnclear, nullptr}, {"1234,567", "1234.567", nullptr}},
    {Target::LoanAmount, Pasted | Committed, "1234,567", refused(), {"1234,567", "1234.567", nullptr}},
    // Four or more after a lone comma could group by 万 ("1,5000" is 15000 to a Chinese writer):
    // typed, the field keeps them and the screen refuses the amount; pasted, the field refuses them.
    {Target::LoanAmount, Typed, "1,5000", {"1,5000", kUnclear, nullptr}, {"1,5000", kUnclear, nullptr}},
    {Target::LoanAmount, Pasted | Committed, "1,5000", refused(), refused()},
    {Target::LoanAmount, Pasted | Committed, "15,0000", refused(), refused()},
    // Under a decimal comma a point that could group could as well be the point: typed, it stays
    // (more digits or a comma may follow), and the screen refuses the amount it was left as.
    {Target::LoanAmount, Typed, "1.500", {"1.500", "1.500", nullptr}, {"1.500", kUnclear, nullptr}},
    {Target::LoanAmount, Pasted | Committed, "1.500", {"1.500", "1.500", nullptr}, refused()},
    // Two point groups and no comma have one reading under a decimal comma, as two comma groups
    // have under a decimal point. Typed under a decimal point, the second point is kept as typed
    // and the screen refuses the amount rather than reading it as 1.5.
    {Target::LoanAmount, Typed, "1.500.000", {"1.500.000", kUnclear, nullptr}, {"1.500.000", "1500000", nullptr}},
    {Target::LoanAmount, Pasted | Committed, "1.500.000", refused(), {"1.500.000", "1500000", nullptr}},
    {Target::LoanAmount, Pasted, "1,000,000", {"1,000,000", "1000000", nullptr}, refused()},
    // A number typed halfway: the field lets it be, the screen does not guess.
    {Target::LoanAmount, Typed, "1,234,5", {"1,234,5", kUnclear, nullptr}, {"1,234,5", kUnclear, nullptr}},
    {Target::LoanAmount, Pasted | Committed, "1,234,5", refused(), refused()},
    // Full-width digits and the ideographic full stop between digits, as a chat or a Chinese input
    // method writes them; typed, "。" comes alone and is the point.
    {Target::LoanAmount, AllWays, "１２。５", {"12.5", "12.5", nullptr}, {"12.5", "12.5", nullptr}},
    {Target::LoanAmount, AllWays, "150。5", {"150.5", "150.5", nullptr}, {"150.5", "150.5", nullptr}},
    // Pasted from a sentence: "。" after a word or at the end ends it, a dash is punctuation, and a
    // comma after a word or before a blank is the sentence's.
    {Target::LoanAmount, Pasted | Committed, "总价150万。", shownAs("150"), shownAs("150")},
    {Target::LoanAmount, Pasted, "150。", shownAs("150"), shownAs("150")},
    {Target::LoanAmount, Pasted | Committed, "总价——150万", shownAs("150"), shownAs("150")},
    {Target::LoanAmount, Pasted | Committed, "首付，45", shownAs("45"), shownAs("45")},
    {Target::LoanAmount, Pasted, "贷款, 150", shownAs("150"), shownAs("150")},
    {Target::LoanAmount, Pasted, "贷款-商贷 150", shownAs("150"), shownAs("150")},
    {Target::LoanAmount, Pasted, "150, 200", refused(kTwoNumbers), refused(kTwoNumbers)},
    // A comma of either width that no digit follows is the sentence's, at the end too.
    {Target::LoanAmount, Pasted | Committed, "总价150，可谈", shownAs("150"), shownAs("150")},
    {Target::LoanAmount, Pasted, "总价150,", shownAs("150"), shownAs("150")},
    // Two cells of a spreadsheet, or two lines, are two numbers; a blank joins only a group of three.
    {Target::LoanAmount, Pasted, "150\t30", refused(kTwoNumbers), refused(kTwoNumbers)},
    {Target::LoanAmount, Pasted, "150\n30", refused(kTwoNumbers), refused(kTwoNumbers)},
    {Target::LoanAmount, Pasted, "150 30", refused(kTwoNumbers), refused(kTwoNumbers)},
    {Target::LoanAmount, Pasted | Committed, "1 500", {"1500", "1500", nullptr}, {"1500", "1500", nullptr}},
    // A blank typed between digits stays as typed and is read as the same text pasted: it groups
    // a thousand, or the amount is refused rather than its digits run together.
    {Target::LoanAmount, Typed, "1 500", shownAs("1 500"), shownAs("1 500")},
    {Target::LoanAmount, Typed, "150 30", {"150 30", kUnclear, nullptr}, {"150 30", kUnclear, nullptr}},
    {Target::UnitPrice, Typed, "25 000", {"25 000", "25000.00 元", nullptr}, {"25 000", "25000.00 元", nullptr}},
    // The amounts are counted in 万: a number pasted with 万 is taken as it is, one with another
    // scale word would be thousands of times off.
    {Target::LoanAmount, Pasted | Committed, "150 万元", shownAs("150"), shownAs("150")},
    {Target::LoanAmount, Pasted | Committed, "总价1.5亿", refused(kNotWan), refused(kNotWan)},
    {Target::LoanAmount, Pasted, "3千万", refused(kNotWan), refused(kNotWan)},
    // An amount in 元 (a bank's approval letter, a price with ¥ before it) is no amount in 万元.
    {Target::LoanAmount, Pasted | Committed, "贷款金额：人民币1,050,000.00元", refused(kNotWan), refused(kNotWan)},
    {Target::LoanAmount, Pasted, "¥1,050,000", refused(kNotWan), refused(kNotWan)},
    {Target::LoanAmount, Pasted, "¥150万", shownAs("150"), shownAs("150")},
    {Target::LoanAmount, Pasted, "150w", shownAs("150"), shownAs("150")},
    // The unit counts wherever the paste names it: in a label before the number, or on the line
    // after it. A bank letter's table in 元 is no amount in 万元.
    {Target::LoanAmount, Pasted | Committed, "贷款金额（元）：1,050,000", refused(kNotWan), refused(kNotWan)},
    {Target::LoanAmount, Pasted | Committed, "贷款金额（万元）：105", shownAs("105"), shownAs("105")},
    {Target::LoanAmount, Pasted, "150\n元", refused(kNotWan), refused(kNotWan)},
    {Target::LoanAmount, Pasted, "150\n万元", shownAs("150"), shownAs("150")},
    // An amount of another currency than 人民币, however it is written.
    {Target::LoanAmount, Pasted | Committed, "150万美元", refused(kNotWan), refused(kNotWan)},
    {Target::LoanAmount, Pasted, "150 USD", refused(kNotWan), refused(kNotWan)},
    {Target::LoanAmount, Pasted, "HK$150万", refused(kNotWan), refused(kNotWan)},
    {Target::LoanAmount, Pasted | Committed, "150万港币", refused(kNotWan), refused(kNotWan)},
    {Target::LoanAmount, Pasted | Committed, "人民币150万元", shownAs("150"), shownAs("150")},
    // Letters before the dollar's sign, a code of capitals on the number, a character before 币:
    // another currency, whichever country it names.
    {Target::LoanAmount, Pasted | Committed, "S$150万", refused(kNotWan), refused(kNotWan)},
    {Target::LoanAmount, Pasted, "A$150万", refused(kNotWan), refused(kNotWan)},
    {Target::LoanAmount, Pasted, "C$150万", refused(kNotWan), refused(kNotWan)},
    {Target::LoanAmount, Pasted | Committed, "RM150万", refused(kNotWan), refused(kNotWan)},
    {Target::LoanAmount, Pasted, "150万 SGD", refused(kNotWan), refused(kNotWan)},
    {Target::LoanAmount, Pasted, "泰币150万", refused(kNotWan), refused(kNotWan)},
    {Target::LoanAmount, Pasted, "CN¥150万", shownAs("150"), shownAs("150")},
    {Target::LoanAmount, Pasted, "CBD 150万", shownAs("150"), shownAs("150")},
    // A currency named in a label word or in brackets counts as much, and an amount in 元 is
    // refused in the unit the field counts in, not as an unclear number.
    {Target::LoanAmount, Pasted | Committed, "港币报价：150万", refused(kNotWan), refused(kNotWan)},
    {Target::LoanAmount, Pasted, "美金总价150万", refused(kNotWan), refused(kNotWan)},
    {Target::LoanAmount, Pasted, "日元价格：1500万", refused(kNotWan), refused(kNotWan)},
    {Target::LoanAmount, Pasted | Committed, "150万（以美元计）", refused(kNotWan), refused(kNotWan)},
    {Target::LoanAmount, Pasted, "150万日币", refused(kNotWan), refused(kNotWan)},
    {Target::LoanAmount, Pasted, "总价1,050,000元", refused(kNotWan), refused(kNotWan)},
    // A percent is a rate or a share, never an amount, and is told as such.
    {Target::LoanAmount, Pasted | Committed, "首付30%", refused(kPercentWan), refused(kPercentWan)},
    {Target::LoanAmount, Pasted, "30％", refused(kPercentWan), refused(kPercentWan)},
    {Target::LoanAmount, Pasted, "利率4.9%", refused(kPercentWan), refused(kPercentWan)},
    // A place's name or a description holds a unit's character as any word does: it names no unit
    // ("平" of 平谷, "坪" of 大坪, "十" of 十分, "千万" of 千万豪宅).
    {Target::LoanAmount, Pasted | Committed, "[平谷区]某某家园 总价: 300万", shownAs("300"), shownAs("300")},
    {Target::LoanAmount, Pasted | Committed, "大坪 总价150万", shownAs("150"), shownAs("150")},
    {Target::LoanAmount, Pasted | Committed, "150万（十分划算）", shownAs("150"), shownAs("150")},
    // A second number beside the amount is told as such, a percent with it or not.
    {Target::LoanAmount, Pasted | Committed, "150万（首付30%）", refused(kTwoNumbers), refused(kTwoNumbers)},
    {Target::LoanAmount, Pasted | Committed, "单价25000，总价150万", refused(kTwoNumbers), refused(kTwoNumbers)},
    // Words without a digit are told so rather than only rung at; a typed letter stays silent.
    {Target::LoanAmount, Pasted | Committed, "一百五十万", refused(kNoDigits), refused(kNoDigits)},
    {Target::UnitPrice, Pasted | Committed, "首付三成", refused(kNoDigits), refused(kNoDigits)},
    {Target::Area, Pasted | Committed, "八十九平", refused(kNoDigits), refused(kNoDigits)},
    {Target::LoanAmount, Typed, "万", {"", "请输入贷款总额", nullptr}, {"", "请输入贷款总额", nullptr}},
    // A sentence's comma joins no digits: the full-width one never, the ASCII one among words only
    // before a group of three.
    {Target::LoanAmount, Pasted | Committed, "贷款100，30年", refused(kTwoNumbers), refused(kTwoNumbers)},
    {Target::LoanAmount, Pasted, "预算150，200万", refused(kTwoNumbers), refused(kTwoNumbers)},
    {Target::LoanAmount, Pasted | Committed, "150,30年", refused(kTwoNumbers), refused(kTwoNumbers)},
    {Target::LoanAmount, Pasted, "总价1,500万", shownAs("1,500"), {"1,500", "1.5", nullptr}},
    // A minus sign directly before the number, blanks allowed between, makes it unclear, whatever
    // stands before it; the pad has no minus key, so a typed one is not taken.
    {Target::LoanAmount, Pasted | Committed, "-3", refused(), refused()},
    {Target::LoanAmount, Pasted, "- 3", refused(), refused()},
    {Target::LoanAmount, Pasted | Committed, "−3.5", refused(), refused()},
    {Target::LoanAmount, Pasted, "差额-1500", refused(), refused()},
    {Target::LoanAmount, Pasted, "价格:-1500", refused(), refused()},
    // A word processor prints the minus as an en dash; the em dash stays the sentence's.
    {Target::LoanAmount, Pasted | Committed, "–3.5", refused(), refused()},
    {Target::LoanAmount, Pasted, "差额 ‐ 3.5", refused(), refused()},
    {Target::LoanAmount, Typed, "-3", {"3", "3", nullptr}, {"3", "3", nullptr}},

    // The unit price takes a whole number of five digits at most, judged on the number.
    {Target::UnitPrice, Pasted | Committed, "25,000", {"25,000", "25000.00 元", nullptr}, {kKept, nullptr, kPriceLength}},
    {Target::UnitPrice, Typed, "25,000", {"25,000", "25000.00 元", nullptr}, {"25000", "25000.00 元", kPriceDigits}},
    {Target::UnitPrice, Pasted | Committed, "1,234.50", {kKept, nullptr, kPriceLength}, refused()},
    {Target::UnitPrice, Pasted, "123,456", {kKept, nullptr, kPriceLength}, {kKept, nullptr, kPriceLength}},
    {Target::UnitPrice, AllWays, "8000", {"8000", "8000.00 元", nullptr}, {"8000", "8000.00 元", nullptr}},
    {Target::UnitPrice, Pasted | Committed, "单价25000元/平米。", {"25000", "25000.00 元", nullptr},
     {"25000", "25000.00 元", nullptr}},
    // Counted in 元: 万 after the number would make it ten thousand times smaller.
    {Target::UnitPrice, Pasted | Committed, "单价2.5万元/平米", refused(kNotPrice), refused(kNotPrice)},
    {Target::UnitPrice, Pasted | Committed, "单价（万元/㎡）：3", refused(kNotPrice), refused(kNotPrice)},
    {Target::UnitPrice, Pasted | Committed, "单价（元/㎡）：25000", {"25000", "25000.00 元", nullptr},
     {"25000", "25000.00 元", nullptr}},
    {Target::UnitPrice, Pasted | Committed, "港币单价：12000", refused(kNotPrice), refused(kNotPrice)},
    {Target::UnitPrice, Pasted, "呎价12000", refused(kNotPrice), refused(kNotPrice)},
    {Target::UnitPrice, Pasted, "平方英尺单价12000", refused(kNotPrice), refused(kNotPrice)},
    // A name's characters are none of the price's unit; a price per flat, month or head is no
    // price per ㎡.
    {Target::UnitPrice, Pasted | Committed, "[昌平区]某某家园 均价: 25000元/㎡", {"25000", "25000.00 元", nullptr},
     {"25000", "25000.00 元", nullptr}},
    {Target::UnitPrice, Pasted | Committed, "太平洋城 25000元/㎡", {"25000", "25000.00 元", nullptr},
     {"25000", "25000.00 元", nullptr}},
    {Target::UnitPrice, Pasted | Committed, "1500000元/套", refused(kNotPrice), refused(kNotPrice)},
    {Target::UnitPrice, Pasted | Committed, "租金3000元/月", refused(kNotPrice), refused(kNotPrice)},
    {Target::UnitPrice, Pasted, "3000元/月", refused(kNotPrice), refused(kNotPrice)},
    {Target::UnitPrice, Pasted | Committed, "25000元/人", refused(kNotPrice), refused(kNotPrice)},
    // Whatever follows the "/" but an area, the price is one thing's: a parking space's, a room's.
    {Target::UnitPrice, Pasted | Committed, "15000元/个", refused(kNotPrice), refused(kNotPrice)},
    {Target::UnitPrice, Pasted, "车位15000元/个", refused(kNotPrice), refused(kNotPrice)},
    {Target::UnitPrice, Pasted, "25000元/建筑平米", {"25000", "25000.00 元", nullptr}, {"25000", "25000.00 元", nullptr}},
    // A rent of any time, a payment or an income is no price per ㎡.
    {Target::UnitPrice, Pasted | Committed, "年租金36000元", refused(kNotPrice), refused(kNotPrice)},
    {Target::UnitPrice, Pasted, "月收入20000", refused(kNotPrice), refused(kNotPrice)},
    // One number written partly in words is told so, not as two numbers; a telephone's number is
    // no price.
    {Target::UnitPrice, Pasted | Committed, "约2万5", refused(kInWords), refused(kInWords)},
    {Target::UnitPrice, Pasted, "0755-88886666", refused(), refused()},
    // The sentence's comma after the number goes, and with it the message that was untrue of it.
    {Target::UnitPrice, Pasted | Committed, "单价：25000，可谈", {"25000", "25000.00 元", nullptr},
     {"25000", "25000.00 元", nullptr}},
    // The area: pasted from a listing; a second point typed is refused without a word, as always.
    {Target::Area, Pasted | Committed, "建面89.5，南北通透", {"89.5", "89.50 元", nullptr}, {"89.5", "89.50 元", nullptr}},
    {Target::Area, Pasted | Committed, "面积89.5平米。", {"89.5", "89.50 元", nullptr}, {"89.5", "89.50 元", nullptr}},
    {Target::Area, Typed, "89.5.5", {"89.55", "89.55 元", nullptr}, {"89.55", "89.55 元", nullptr}},
    // Areas other than ㎡ are refused; m2 and M2, as listings write ㎡, read as it.
    {Target::Area, Pasted | Committed, "89.5坪", refused(kNotArea), refused(kNotArea)},
    {Target::Area, Pasted | Committed, "89.5亩", refused(kNotArea), refused(kNotArea)},
    {Target::Area, Pasted, "89.5 ft²", refused(kNotArea), refused(kNotArea)},
    {Target::Area, Pasted | Committed, "89.5m2", {"89.5", "89.50 元", nullptr}, {"89.5", "89.50 元", nullptr}},
    {Target::Area, Pasted, "89.5M2", {"89.5", "89.50 元", nullptr}, {"89.5", "89.50 元", nullptr}},
    {Target::Area, Pasted | Committed, "89.5 sq.m.", {"89.5", "89.50 元", nullptr}, {"89.5", "89.50 元", nullptr}},
    {Target::Area, Pasted, "89.5m^2", {"89.5", "89.50 元", nullptr}, {"89.5", "89.50 元", nullptr}},
    {Target::Area, Pasted | Committed, "89 sq. m", {"89", "89.00 元", nullptr}, {"89", "89.00 元", nullptr}},
    {Target::Area, Pasted, "89 Square Meters", {"89", "89.00 元", nullptr}, {"89", "89.00 元", nullptr}},
    {Target::Area, Pasted, "963 sq. ft", refused(kNotArea), refused(kNotArea)},
    {Target::Area, Pasted | Committed, "89.5英亩", refused(kNotArea), refused(kNotArea)},
    {Target::Area, Pasted, "963平方英呎", refused(kNotArea), refused(kNotArea)},
    {Target::Area, Pasted | Committed, "坪数：30", refused(kNotArea), refused(kNotArea)},
    {Target::Area, Pasted, "得房率80%", refused(kPercentArea), refused(kPercentArea)},
    // A district's or an estate's name before the area, a description after it.
    {Target::Area, Pasted | Committed, "坪山区 89㎡", {"89", "89.00 元", nullptr}, {"89", "89.00 元", nullptr}},
    {Target::Area, Pasted | Committed, "米兰花园 89㎡", {"89", "89.00 元", nullptr}, {"89", "89.00 元", nullptr}},
    {Target::Area, Pasted | Committed, "89㎡【千万豪宅】", {"89", "89.00 元", nullptr}, {"89", "89.00 元", nullptr}},
    {Target::Area, Pasted | Committed, "89㎡（南北通透，十分方正）", {"89", "89.00 元", nullptr},
     {"89", "89.00 元", nullptr}},
    // The 万 or 千 of a place's name after the area names no scale.
    {Target::Area, Pasted | Committed, "89.5平 万科城", {"89.5", "89.50 元", nullptr}, {"89.5", "89.50 元", nullptr}},
    {Target::Area, Pasted, "89.5㎡ 千岛湖", {"89.5", "89.50 元", nullptr}, {"89.5", "89.50 元", nullptr}},
    {Target::Area, Pasted, "万科城 89.5平", {"89.5", "89.50 元", nullptr}, {"89.5", "89.50 元", nullptr}},
    // Two numbers are refused as such before the page's own length rule could misname them.
    {Target::Area, Pasted | Committed, "面积89，3室", refused(kTwoNumbers), refused(kTwoNumbers)},
    {Target::Area, Pasted, "89，110㎡", refused(kTwoNumbers), refused(kTwoNumbers)},

    // A card number keeps every digit: only a phone loses a country code. A dash of any kind before
    // or inside it only separates digits, and a hyphen that joins it to a word is no minus.
    {Target::CardNumber, AllWays, "0086 6222 0202 0011 223", shownAs("0086622202020011223"),
     shownAs("0086622202020011223")},
    {Target::CardNumber, Pasted | Committed, "工行-6222 0202 0011 2233 445", shownAs("6222020200112233445"),
     shownAs("6222020200112233445")},
    {Target::CardNumber, Pasted | Committed, "工行 - 6222 0202 0011 2233 445", shownAs("6222020200112233445"),
     shownAs("6222020200112233445")},
    {Target::CardNumber, Pasted, "-6222", shownAs("6222"), shownAs("6222")},
    // A card and a phone run together by a dash are two numbers: no card is that long.
    {Target::CardNumber, Pasted | Committed, "6222020200112233445—13812340003", refused(kTwoNumbers), refused(kTwoNumbers)},

    // A phone: a dash of any kind only separates digits, and a country code goes, also in the
    // profile's and the recovery's fields, typed on the full keyboard.
    {Target::ClientPhone, Pasted | Committed, "王先生 - 138 1234 0003", shownAs("13812340003"), shownAs("13812340003")},
    {Target::ClientPhone, Pasted | Committed, "王先生——13812340003", shownAs("13812340003"), shownAs("13812340003")},
    {Target::ClientPhone, Pasted, "138－1234－0003", shownAs("13812340003"), shownAs("13812340003")},
    {Target::ClientPhone, AllWays, "138-1234-0003", shownAs("13812340003"), shownAs("13812340003")},
    {Target::ProfilePhone, Pasted | Committed, "+86 138 1234 0003", shownAs("13812340003"), shownAs("13812340003")},
    {Target::ProfilePhone, Pasted, "王先生 - 138 1234 0003", shownAs("13812340003"), shownAs("13812340003")},
    {Target::RecoveryPhone, Pasted | Committed, "+86 138 1234 0003", shownAs("13812340003"), shownAs("13812340003")},
    {Target::RecoveryPhone, Pasted, "0086-138-1234-0003", shownAs("13812340003"), shownAs("13812340003")},
    // A number longer than a mobile's with no mobile's first is one that is not a mobile's: a
    // landline, a mistyped number. Likewise a card's.
    {Target::ClientPhone, Pasted | Committed, "138001380001", refused(kNotAMobile), refused(kNotAMobile)},
    {Target::ClientPhone, Pasted, "0755-88886666", refused(kNotAMobile), refused(kNotAMobile)},
    {Target::ProfilePhone, Pasted, "0755-88886666", refused(kNotAMobile), refused(kNotAMobile)},
    {Target::ClientPhone, Pasted, "13812340003 13812340004", refused(kTwoNumbers), refused(kTwoNumbers)},
    {Target::CardNumber, Pasted, "62220202001122334455", refused(kNotACard), refused(kNotACard)},
};

// Whether two texts are the same; a failure prints both as text, where a comparison of byte
// strings would print a Chinese message as escaped bytes.
::testing::AssertionResult sameText(const char* what, const QString& actual, const QString& expected)
{
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << " is «" << actual.toStdString() << "», not «"
                                         << expected.toStdString() << "»";
}
::testing::AssertionResult sameText(const char* what, const QString& actual, const char* expected)
{
    return sameText(what, actual, QString::fromUtf8(expected ? expected : ""));
}

const char* entryName(Entry entry)
{
    switch (entry) {
    case Entry::Typed: return "typed";
    case Entry::CtrlV: return "pasted with Ctrl+V";
    case Entry::MenuPaste: return "pasted from the menu";
    case Entry::Committed: return "committed";
    }
    return "";
}

bool offeredAs(const Row& row, Entry entry)
{
    switch (entry) {
    case Entry::Typed: return row.ways & Typed;
    case Entry::CtrlV:
    case Entry::MenuPaste: return row.ways & Pasted;
    case Entry::Committed: return row.ways & Committed;
    }
    return false;
}

bool onCalculator(Target target)
{
    return target == Target::LoanAmount || target == Target::UnitPrice || target == Target::Area;
}

bool onTaxPage(Target target) { return target == Target::UnitPrice || target == Target::Area; }

// How the indicator says a refusal: the tax page's fields show all theirs with the error mark, as
// their own rules always did; every other field as text.
QString refusalKind(Target target) { return onTaxPage(target) ? QStringLiteral("error") : QStringLiteral("text"); }

class NumberRules : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        nav = platform::NavigationController::create(std::make_shared<platform::ViewController>());
        app().setRootViewController(nav);
        calc = FangDaiViewController::init();
        nav->pushViewController(calc, false);
        processEvents();
    }
    void TearDown() override
    {
        platform::AlertView::dismissAll();
        platform::ProgressHUD::reset();
        calc.reset();
        nav.reset();
        AppFixture::TearDown();
    }

    // The field on its screen, on top: the calculator's on its page (the tax form made afresh,
    // its other field given 1), any other on its screen pushed afresh.
    platform::TextField* open(Target target)
    {
        if (nav->topViewController() != calc) {
            nav->popToViewController(calc, false);
            processEvents();
        }
        switch (target) {
        case Target::LoanAmount:
            if (calc->isTaxPageShown()) tap(calc->LButton());
            return calc->shangZong();
        case Target::UnitPrice:
        case Target::Area: {
            if (!tap(calc->RButton())) return nullptr;
            platform::TextField* other = target == Target::Area ? calc->shuiFei_DanJia() : calc->shuiFei_MianJi();
            typeInto(other, QStringLiteral("1"));
            return target == Target::Area ? calc->shuiFei_MianJi() : calc->shuiFei_DanJia();
        }
        case Target::CardNumber: {
            auto card = earnings::UpdateAccountsViewController::initForChanging(
                QJsonObject{{"bank", "中国银行"}, {"name", "王晓明"}, {"bankcard", "6217850800012346677"}});
            push(card);
            return card->lbankNumField();
        }
        case Target::ClientPhone: {
            auto form = std::make_shared<clients::NowRecommendViewController>();
            push(form);
            return form->lphoneNumField();
        }
        case Target::ProfilePhone: {
            auto form = account::InfoDetailViewController::initWithInformationDictionary(
                QJsonObject{{"nickname", "小王"}, {"phone", "13800138000"}});
            push(form);
            return form->telField();
        }
        case Target::RecoveryPhone: {
            auto step = std::make_shared<account::FindbackPwdViewController>();
            push(step);
            return step->nameField();
        }
        }
        return nullptr;
    }
    void push(const std::shared_ptr<platform::ViewController>& screen)
    {
        nav->pushViewController(screen, false);
        processEvents();
    }
    // Empties the field; for anything but typing it then holds kBefore, all of it selected.
    void prepare(platform::TextField* field, Entry entry)
    {
        ASSERT_TRUE(tap(field));
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_Backspace);
        ASSERT_EQ(field->text(), QString());
        if (entry == Entry::Typed) return;
        typeKeys(QString::fromLatin1(kBefore));
        key(Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(field->selectedText(), QString::fromLatin1(kBefore));
        platform::ProgressHUD::reset();
    }
    void offer(platform::TextField* field, Entry entry, const QString& text)
    {
        switch (entry) {
        case Entry::Typed: typeKeys(text); break;
        case Entry::CtrlV:
            QGuiApplication::clipboard()->setText(text);
            key(Qt::Key_V, Qt::ControlModifier);
            break;
        case Entry::MenuPaste:
            QGuiApplication::clipboard()->setText(text);
            ASSERT_TRUE(clickAt(field, QPoint(field->width() / 2, field->height() / 2), Qt::RightButton));
            ASSERT_TRUE(clickMenuItem(QStringLiteral("粘贴")));
            break;
        case Entry::Committed: ASSERT_TRUE(commitComposition(text)); break;
        }
    }
    std::shared_ptr<FangResultViewController> result() const
    {
        return std::dynamic_pointer_cast<FangResultViewController>(nav->topViewController());
    }
    // Taps "开始计算" and reads the result screen's rows, or the alert the tap gave instead.
    QStringList start(QString& alert)
    {
        QStringList values;
        alert.clear();
        if (!tapButton(QStringLiteral("开始计算"))) return values;
        processEvents();
        if (alertShown()) {
            alert = alertMessage();
            tapAlertButton(QStringLiteral("确定"));
            return values;
        }
        auto r = result();
        for (int i = 0; r && i < r->numberOfRows(); ++i) values << r->detailLabelAt(i)->text();
        if (r) {
            tap(nav->navigationBar()->findChild<platform::Button*>(QStringLiteral("back")));
            processEvents();
        }
        return values;
    }

    std::shared_ptr<platform::NavigationController> nav;
    std::shared_ptr<FangDaiViewController> calc;
};

TEST_F(NumberRules, TypedPastedAndComposedNumbersReadAsTheDesktopsLocaleWritesThem)
{
    // Under ctest's runs for each locale, the locale must have reached Qt.
    const QString desktop = qEnvironmentVariable("QORV_TEST_DESKTOP_LOCALE");
    if (!desktop.isEmpty()) {
        ASSERT_EQ(QLocale::system().name(), desktop);
    }
    const bool comma = TypedNumber::desktopDecimal() == TypedNumber::Decimal::Comma;
    SCOPED_TRACE(comma ? "decimal comma" : "decimal point");
    for (const Row& row : kRows) {
        const Outcome& expected = comma ? row.comma : row.point;
        for (const Entry entry : {Entry::Typed, Entry::CtrlV, Entry::MenuPaste, Entry::Committed}) {
            if (!offeredAs(row, entry)) continue;
            SCOPED_TRACE(std::string(entryName(entry)) + " " + row.offered);
            platform::ProgressHUD::reset();
            platform::TextField* field = open(row.target);
            ASSERT_TRUE(field);
            prepare(field, entry);
            offer(field, entry, QString::fromUtf8(row.offered));
            if (expected.shown == kKept) {
                // Refused whole: the field keeps its text and the indicator says why.
                EXPECT_TRUE(sameText("the field's text", field->text(), kBefore));
                EXPECT_TRUE(hudVisible());
                EXPECT_TRUE(sameText("the indicator's message", hudStatus(), expected.message));
                EXPECT_TRUE(sameText("the indicator's kind", hudKind(), refusalKind(row.target)));
                continue;
            }
            const QString shown = field->text();
            EXPECT_TRUE(sameText("the field's text", shown, expected.shown));
            EXPECT_TRUE(sameText("the indicator's message", hudStatus(), expected.message));
            if (expected.message) {
                EXPECT_TRUE(sameText("the indicator's kind", hudKind(), refusalKind(row.target)));
            }
            if (!onCalculator(row.target)) continue;

            QString alert;
            const QStringList values = start(alert);
            const QString used = QString::fromUtf8(expected.used);
            if (row.target != Target::LoanAmount) {
                EXPECT_TRUE(sameText("the first result or the alert", alert.isEmpty() ? values.value(0) : alert, used));
                continue;
            }
            if (used.isEmpty() || !used.front().isDigit()) {
                EXPECT_TRUE(sameText("the alert", alert, used));
                continue;
            }
            // The figures are those of the amount as read (1500 万元, not 1.5), beside the amount as typed.
            ASSERT_TRUE(sameText("the alert", alert, ""));
            LoanInputs asRead = calc->loanInputs();
            asRead.shangZong = used;
            QStringList figures = computeLoan(asRead, CalculatorOptions::shared(), TypedNumber::Decimal::Point).values;
            ASSERT_EQ(figures.size(), values.size());
            figures[1] = shown + QStringLiteral(" 万元");
            EXPECT_TRUE(sameText("the result", values.join(u" | "), figures.join(u" | ")));
        }
    }
}

// The same rules, generated rather than listed: every kind of number field, every separator that
// can stand between two runs of digits and every unit word, each pasted with Ctrl+V as the broker
// pastes. What the field should make of each paste comes from the model below, written apart from
// the app's reader: the one number the field's kind joins the runs into, or nothing but the message
// with the field as it was; never the digits of two runs run together across a separator the field
// does not join, nor a number in another unit than its field's. Where the calculator takes the
// number, the figure its result screen shows is the one that number gives.

enum class Kind { Phone, KeyboardPhone, Card, LoanAmount, UnitPrice, Area };

struct KindOf {
    Kind kind;
    Target target;
    const char* name;
};

const KindOf kKinds[] = {
    {Kind::Phone, Target::ClientPhone, "phone"},
    {Kind::KeyboardPhone, Target::RecoveryPhone, "phone on the full keyboard"},
    {Kind::Card, Target::CardNumber, "card"},
    {Kind::LoanAmount, Target::LoanAmount, "loan amount"},
    {Kind::UnitPrice, Target::UnitPrice, "unit price"},
    {Kind::Area, Target::Area, "area"},
};

bool isDial(Kind kind) { return kind == Kind::Phone || kind == Kind::KeyboardPhone || kind == Kind::Card; }

// What stands between two runs of digits: blanks of every kind (the thin and the narrow no-break
// ones too), line ends, brackets and the sentence's punctuation, every dash, both commas, the
// points, and a word.
const char* const kSeparators[] = {
    "\t", "\n", " ",  "  ", "\u00a0", "\u3000", "\u2009", "\u202f", "(", ")", "【", "/", "、", ";",
    "—",  "–",  "-",  "‐",  "－",     "，",     ",",      "。",     ".", "和", "万",
};

// The blanks within a line, and the dashes, the model joins a phone's or a card's digits across.
const QString kBlanks = QStringLiteral(" \u00a0\u3000\u2009\u202f");
const QString kDashes = QStringLiteral("—–-‐－");

// Two runs of digits: short ones, a head and a group of three, a mobile number cut in two, a card
// number with its last group apart, two whole mobile numbers, and a landline with its area code.
const std::pair<const char*, const char*> kRuns[] = {
    {"150", "30"}, {"1", "500"}, {"138", "12340003"}, {"6222020200112233", "445"}, {"13812340003", "13812340004"},
    {"0755", "88886666"},
};

// Words around the number: none, or a listing's words before and the sentence after.
const std::pair<const char*, const char*> kWords[] = {{"", ""}, {"总价：", "，可谈"}};

// What the field shows and the number the screen computes on (a decimal's, with "." as the point).
struct Read {
    QString shown;
    QString number;
};

// What the model says of a paste: a number, or the message of its refusal.
struct Reading {
    std::optional<Read> read;
    QString refusal;
};

Reading twoNumbers() { return {std::nullopt, QString::fromUtf8(kTwoNumbers)}; }
Reading unclear() { return {std::nullopt, QString::fromUtf8(kUnclear)}; }

// Digits that could begin a number grouped by thousands: one to three, not beginning with 0.
bool headsAGroup(const QString& digits) { return !digits.isEmpty() && digits.size() <= 3 && digits[0] != u'0'; }

// The field's reading of `a`, `gap`, `b` in the model, pasted alone or with words around it
// (`amongWords`): one number, or two numbers, or one the desktop's separators leave unclear.
Reading joined(Kind kind, const QString& a, const QString& gap, const QString& b, bool amongWords, bool commaDesktop)
{
    if (isDial(kind)) {
        // Blanks and dashes within one line; a mobile number has 11 digits, a card 16 to 19. A
        // longer one is two where a whole one comes first, else one of another kind (a card or a
        // landline in a mobile's field).
        for (const QChar c : gap)
            if (!kBlanks.contains(c) && !kDashes.contains(c)) return twoNumbers();
        const QString digits = a + b;
        const bool card = kind == Kind::Card;
        if (digits.size() > (card ? 19 : 11)) {
            const bool wholeFirst = card ? a.size() >= 16 && a.size() <= 19 : a.size() == 11;
            return wholeFirst ? twoNumbers() : Reading{std::nullopt, QString::fromUtf8(card ? kNotACard : kNotAMobile)};
        }
        return {Read{digits, digits}, {}};
    }
    // A scale glued between the runs writes one number partly in words ("150万30" for 1500030)
    // where the digits after it are fewer than its noughts.
    if (gap == u"万") {
        if (b.size() <= 4) return {std::nullopt, QString::fromUtf8(kInWords)};
        return twoNumbers();
    }
    // A hyphen alone between them: a range of two numbers, or, where a run begins with 0, a
    // telephone's number, which is no amount.
    if (gap == u"-" || gap == u"‐" || gap == u"–" || gap == u"－") {
        if (a.startsWith(u'0') || b.startsWith(u'0')) return unclear();
        return twoNumbers();
    }
    // A point, the ideographic full stop between digits too, is the point, unless a desktop that
    // writes decimals with a comma could take it for a thousands group.
    if (gap == u"." || gap == u"。") {
        if (commaDesktop && headsAGroup(a) && b.size() == 3) return unclear();
        return {Read{a + u'.' + b, a + u'.' + b}, {}};
    }
    // The full-width comma is a sentence's, always.
    if (gap == u"，") return twoNumbers();
    // The ASCII comma: among words a sentence's unless a group of exactly three follows. Else the
    // point before one or two digits; before three, a thousands group under a decimal point (where
    // the digits before can head one) and the point under a decimal comma; before four or more it
    // could group by 万. After a 0, which heads no group, it is the point.
    if (gap == u",") {
        if (amongWords && b.size() != 3) return twoNumbers();
        const QString shown = a + u',' + b;
        if (b.size() <= 2 || (b.size() == 3 && commaDesktop) || a.startsWith(u'0'))
            return {Read{shown, a + u'.' + b}, {}};
        if (b.size() == 3 && headsAGroup(a)) return {Read{shown, a + b}, {}};
        return unclear();
    }
    // A single blank groups thousands: one to three digits before it, three after.
    if (gap.size() == 1 && kBlanks.contains(gap[0]) && b.size() == 3 && headsAGroup(a)) return {Read{a + b, a + b}, {}};
    return twoNumbers();
}

// What the tax page's own rules say of a number as the whole of its field; nothing when they take
// it. Its unit price is a whole number of five characters at most, its area has at most four
// digits before the point and two after it.
std::optional<QString> taxPageRefusal(Kind kind, const QString& number)
{
    const qsizetype point = number.indexOf(u'.');
    if (kind == Kind::UnitPrice) {
        if (number.size() > 5) return QString::fromUtf8(kPriceLength);
        if (point >= 0) return QString::fromUtf8(kPriceDigits);
    } else if (kind == Kind::Area) {
        if ((point < 0 ? number.size() : point) > 4) return QStringLiteral("请输入正确的面积(4位数以下)!");
        if (point >= 0 && number.size() - point - 1 > 2) return QStringLiteral("小数位数不能超过2位!");
    }
    return std::nullopt;
}

double valueOf(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    double value = 0;
    std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    return value;
}

// The figure a result row shows, "7485.1831 元" read as 7485.1831.
double figureOf(const QString& row) { return valueOf(row.section(u' ', 0, 0)); }

// The monthly payment in 元 of a loan of `amount` 万元 repaid in equal instalments over 20 years at
// 6.55 % a year, as the calculator opens.
double monthlyPayment(double amount)
{
    const double monthlyRate = 6.55 / 1200;
    const double growth = std::pow(1 + monthlyRate, 240);
    return amount * monthlyRate * growth / (growth - 1) * 10000;
}

class GeneratedPastes : public NumberRules {
protected:
    // Opens the field once and gives it the keys; each paste then goes over its whole text.
    platform::TextField* openKind(const KindOf& kind)
    {
        platform::TextField* field = open(kind.target);
        if (field) tap(field);
        m_workedOut.clear();
        return field;
    }
    // Pastes `text` with Ctrl+V over the field's whole text, kBefore, and checks what the person
    // sees against the model's reading: the number (and on the calculator the figure it gives), or
    // the field as it was and the refusal's message on the indicator. A difference is told as both
    // readings in words.
    void paste(const KindOf& kind, platform::TextField* field, const QString& text, const Reading& model)
    {
        if (!field->hasFocus()) tap(field);
        field->setText(QString::fromLatin1(kBefore));
        field->selectAll();
        platform::ProgressHUD::reset();
        QGuiApplication::clipboard()->setText(text);
        key(Qt::Key_V, Qt::ControlModifier);
        const QString shown = field->text();
        const QString said = hudStatus();
        const QString app = shown == QString::fromLatin1(kBefore) && !said.isEmpty()
                                ? QStringLiteral("refused: ") + said
                                : shown + (said.isEmpty() ? QString() : QStringLiteral(" (saying ") + said + u')');
        const QString expected = model.read ? model.read->shown : QStringLiteral("refused: ") + model.refusal;
        EXPECT_TRUE(app == expected)
            << "the " << kind.name << " pasted «" << text.toStdString() << "»: the field read it as «"
            << app.toStdString() << "», the model as «" << expected.toStdString() << "»";
        if (!model.read || app != expected) {
            if (!model.read && !said.isEmpty()) {
                EXPECT_EQ(hudKind(), refusalKind(kind.target)) << text.toStdString();
            }
            return;
        }
        // The screen computes on the field's text: a text already worked out gives the same figure.
        if (isDial(kind.kind) || !m_workedOut.insert(field->text()).second) return;
        SCOPED_TRACE(std::string(kind.name) + " «" + text.toStdString() + "»");
        QString alert;
        const QStringList figures = start(alert);
        ASSERT_EQ(alert.toStdString(), "");
        const double number = valueOf(model.read->number);
        if (kind.kind == Kind::LoanAmount) {
            // 月均还款, to its four decimals.
            ASSERT_EQ(figures.size(), 7);
            const double monthly = monthlyPayment(number);
            EXPECT_NEAR(figureOf(figures[6]), monthly, 1e-4 + monthly * 1e-9) << figures[6].toStdString();
        } else {
            // 房款总价 with 1 in the other field: the number itself, as the page multiplies it (in
            // single precision), to two decimals.
            ASSERT_FALSE(figures.isEmpty());
            const double total = double(float(number));
            EXPECT_NEAR(figureOf(figures[0]), total, 0.005 + total * 1e-9) << figures[0].toStdString();
        }
    }
    static bool commaDesktop() { return TypedNumber::desktopDecimal() == TypedNumber::Decimal::Comma; }

private:
    std::set<QString> m_workedOut;
};

TEST_F(GeneratedPastes, TwoRunsOfDigitsBecomeOneNumberOnlyAcrossWhatTheFieldsKindJoins)
{
    for (const KindOf& kind : kKinds) {
        platform::TextField* field = openKind(kind);
        ASSERT_TRUE(field) << kind.name;
        for (const auto& [before, after] : kWords) {
            const bool amongWords = *before || *after;
            for (const auto& [a, b] : kRuns) {
                for (const char* separator : kSeparators) {
                    const QString gap = QString::fromUtf8(separator);
                    const QString first = QString::fromLatin1(a);
                    const QString second = QString::fromLatin1(b);
                    Reading model = joined(kind.kind, first, gap, second, amongWords, commaDesktop());
                    if (model.read) {
                        if (const auto message = taxPageRefusal(kind.kind, model.read->number)) model = {std::nullopt, *message};
                    }
                    const QString text = QString::fromUtf8(before) + first + gap + second + QString::fromUtf8(after);
                    paste(kind, field, text, model);
                }
            }
        }
    }
}

TEST_F(GeneratedPastes, ANumberIsReadOnlyInTheUnitItsFieldCountsWhereverThePasteNamesIt)
{
    // What a word says of the number it names the unit of. The words are those listings, chats and
    // bank letters write, listed here apart from the app's own.
    enum class Unit {
        Wan,            // 万 with 元: counts wherever it is named
        Yuan,           // 元
        Renminbi,       // the currency alone
        PerSquareMetre, // 元 per ㎡
        SquareMetre,
        OtherArea,
        OtherCurrency,
        Percent,
        WanAlone,       // the scale alone: only on the number itself or as a label of its own
        OtherScale,     // likewise
        Code,           // a currency's code of capitals: another currency only on the number, glued
                        // before it or after it ("RM150", "150 PHP"), a name's elsewhere
        None,           // a word that names no unit
    };
    const std::pair<const char*, Unit> units[] = {
        {"万", Unit::WanAlone},      {"萬", Unit::WanAlone},      {"w", Unit::WanAlone},
        {"W", Unit::WanAlone},       {"万元", Unit::Wan},         {"萬元", Unit::Wan},
        {"元", Unit::Yuan},          {"块", Unit::Yuan},          {"人民币", Unit::Renminbi},
        {"RMB", Unit::Renminbi},     {"¥", Unit::Renminbi},       {"￥", Unit::Renminbi},
        {"元/㎡", Unit::PerSquareMetre}, {"元/平米", Unit::PerSquareMetre}, {"元/m2", Unit::PerSquareMetre},
        {"㎡", Unit::SquareMetre},   {"平米", Unit::SquareMetre}, {"平方米", Unit::SquareMetre},
        {"平", Unit::SquareMetre},   {"m2", Unit::SquareMetre},   {"M2", Unit::SquareMetre},
        {"m²", Unit::SquareMetre},   {"sq.m.", Unit::SquareMetre}, {"sqm", Unit::SquareMetre},
        {"m^2", Unit::SquareMetre},  {"坪", Unit::OtherArea},     {"亩", Unit::OtherArea},
        {"ft²", Unit::OtherArea},    {"平方英尺", Unit::OtherArea}, {"平方英呎", Unit::OtherArea},
        {"呎", Unit::OtherArea},     {"英亩", Unit::OtherArea},   {"平方码", Unit::OtherArea},
        {"平方英里", Unit::OtherArea}, {"square feet", Unit::OtherArea}, {"acres", Unit::OtherArea},
        {"美元", Unit::OtherCurrency}, {"美金", Unit::OtherCurrency}, {"万美元", Unit::OtherCurrency},
        {"USD", Unit::OtherCurrency}, {"$", Unit::OtherCurrency},  {"HK$", Unit::OtherCurrency},
        {"港币", Unit::OtherCurrency}, {"欧元", Unit::OtherCurrency}, {"€", Unit::OtherCurrency},
        {"日元", Unit::OtherCurrency}, {"日币", Unit::OtherCurrency}, {"英镑", Unit::OtherCurrency},
        {"韩币", Unit::OtherCurrency}, {"澳币", Unit::OtherCurrency}, {"加币", Unit::OtherCurrency},
        {"泰铢", Unit::OtherCurrency}, {"马币", Unit::OtherCurrency}, {"卢比", Unit::OtherCurrency},
        {"新加坡元", Unit::OtherCurrency}, {"澳门元", Unit::OtherCurrency}, {"刀", Unit::OtherCurrency},
        {"美刀", Unit::OtherCurrency}, {"dollars", Unit::OtherCurrency}, {"euros", Unit::OtherCurrency},
        {"S$", Unit::OtherCurrency}, {"NZ$", Unit::OtherCurrency}, {"JP¥", Unit::OtherCurrency},
        {"泰币", Unit::OtherCurrency}, {"越幣", Unit::OtherCurrency}, {"CN¥", Unit::Renminbi},
        {"RM", Unit::Code},          {"PHP", Unit::Code},
        {"sq. m", Unit::SquareMetre}, {"Square Meters", Unit::SquareMetre}, {"SQ FT", Unit::OtherArea},
        {"%", Unit::Percent},        {"％", Unit::Percent},       {"百分之", Unit::Percent},
        {"亿", Unit::OtherScale},    {"个亿", Unit::OtherScale},  {"千万", Unit::OtherScale},
        {"千", Unit::OtherScale},    {"k", Unit::OtherScale},     {"左右", Unit::None},
    };
    // Whether a field of `kind` takes a number named in `unit`: a loan amount counts in 万元 of
    // 人民币, a unit price in 元 of 人民币 per ㎡, an area in ㎡. A phone or a card loses the words.
    const auto takes = [](Kind kind, Unit unit) {
        if (isDial(kind) || unit == Unit::None) return true;
        switch (kind) {
        case Kind::LoanAmount: return unit == Unit::Wan || unit == Unit::WanAlone;
        case Kind::UnitPrice: return unit == Unit::Yuan || unit == Unit::Renminbi || unit == Unit::PerSquareMetre;
        case Kind::Area: return unit == Unit::SquareMetre;
        default: return false;
        }
    };
    // The message a refusal for the unit gives: the unit the field counts in, and for a percent
    // that it is one.
    const auto notIn = [](Kind kind, Unit unit = Unit::None) {
        const bool percent = unit == Unit::Percent;
        switch (kind) {
        case Kind::LoanAmount: return QString::fromUtf8(percent ? kPercentWan : kNotWan);
        case Kind::UnitPrice: return QString::fromUtf8(percent ? kPercentPrice : kNotPrice);
        default: return QString::fromUtf8(percent ? kPercentArea : kNotArea);
        }
    };
    const QString number = QStringLiteral("150");
    const Read read{number, number};
    for (const KindOf& kind : kKinds) {
        platform::TextField* field = openKind(kind);
        ASSERT_TRUE(field) << kind.name;
        const Reading refusedHere{std::nullopt, notIn(kind.kind)};
        for (const auto& [word, unit] : units) {
            const QString named = QString::fromUtf8(word);
            const bool scale = unit == Unit::WanAlone || unit == Unit::OtherScale;
            if (unit == Unit::Code) {
                // On the number, before it or after it, and apart from it in a label's word, in
                // a label of its own or in brackets after it.
                const Reading refusedAsCurrency = isDial(kind.kind) ? Reading{read, {}} : refusedHere;
                for (const QString& text : {number + named, number + u' ' + named, number + u'\n' + named, named + number})
                    paste(kind, field, text, refusedAsCurrency);
                for (const QString& text : {u'（' + named + QStringLiteral("）：") + number,
                                            named + QStringLiteral("报价：") + number,
                                            QStringLiteral("总价") + number + QStringLiteral("（以") + named + QStringLiteral("计）")})
                    paste(kind, field, text, Reading{read, {}});
                continue;
            }
            // A phone's or a card's digits and a word's ("m2") are two runs: two numbers.
            const bool digitInWord = std::any_of(named.cbegin(), named.cend(), [](QChar c) { return c.isDigit(); });
            const Reading model = isDial(kind.kind) && digitInWord ? twoNumbers()
                                  : takes(kind.kind, unit)         ? Reading{read, {}}
                                                                   : Reading{std::nullopt, notIn(kind.kind, unit)};
            // Where the paste names it: right after the number, after a blank, on the next line, in a
            // label before the number and, for a currency, as its sign.
            QStringList pastes = {number + named, number + u' ' + named, number + u'\n' + named,
                                  u'（' + named + QStringLiteral("）：") + number};
            if (unit == Unit::Renminbi || unit == Unit::OtherCurrency) pastes << named + number;
            for (const QString& text : pastes) paste(kind, field, text, model);
            // Inside a label's word or among a bracket's words a currency, a measure or a percent
            // counts too. A scale in a label's word names nothing (the 万 of a place's name); one in
            // brackets, where no place is named, names the unit of the number before them.
            const bool dialWord = isDial(kind.kind) && digitInWord;
            paste(kind, field, named + QStringLiteral("报价：") + number,
                  dialWord ? twoNumbers() : scale ? Reading{read, {}} : model);
            paste(kind, field, QStringLiteral("总价") + number + QStringLiteral("（以") + named + QStringLiteral("计）"),
                  dialWord ? twoNumbers() : model);
        }
        // 人民币 with 万: an amount in 万元, in any field counted in 万 and in none counted in 元.
        for (const char* text : {"¥150万", "人民币：150万元", "（人民币）：150万"}) {
            const bool fits = isDial(kind.kind) || kind.kind == Kind::LoanAmount;
            paste(kind, field, QString::fromUtf8(text), fits ? Reading{read, {}} : refusedHere);
        }
        // A place's name after the number's unit: its 万 or 千 is no scale.
        for (const char* text : {"150平 万科城", "150㎡ 千岛湖"}) {
            const bool fits = isDial(kind.kind) || kind.kind == Kind::Area;
            paste(kind, field, QString::fromUtf8(text), fits ? Reading{read, {}} : refusedHere);
        }
        for (const char* text : {"150万 万科城", "150万 千岛湖"}) {
            const bool fits = isDial(kind.kind) || kind.kind == Kind::LoanAmount;
            paste(kind, field, QString::fromUtf8(text), fits ? Reading{read, {}} : refusedHere);
        }
    }
}

// The listing corpus pasted into the calculator's three fields under the desktop's locale: what a
// person reads in each line is what the field shows and the screen works out, or the field as it
// was with the message that says why nothing was taken.
TEST_F(GeneratedPastes, ListingLinesPastedReadAsAPersonReadsThem)
{
    const std::pair<listingcorpus::Field, Kind> fields[] = {
        {listingcorpus::Field::LoanAmount, Kind::LoanAmount},
        {listingcorpus::Field::UnitPrice, Kind::UnitPrice},
        {listingcorpus::Field::Area, Kind::Area},
    };
    const std::vector<listingcorpus::Line> lines = listingcorpus::corpus();
    for (const auto& [corpusField, fieldKind] : fields) {
        const KindOf& kind = *std::find_if(std::begin(kKinds), std::end(kKinds),
                                           [fieldKind = fieldKind](const KindOf& k) { return k.kind == fieldKind; });
        platform::TextField* field = openKind(kind);
        ASSERT_TRUE(field) << kind.name;
        for (const listingcorpus::Line& line : lines) {
            const listingcorpus::Expected& expected =
                (commaDesktop() ? line.comma : line.point)[listingcorpus::indexOf(corpusField)];
            const bool price = fieldKind == Kind::UnitPrice;
            const bool area = fieldKind == Kind::Area;
            QString message;
            switch (expected.cause) {
            case listingcorpus::Cause::None: break;
            case listingcorpus::Cause::TwoNumbers: message = QString::fromUtf8(kTwoNumbers); break;
            case listingcorpus::Cause::Unit:
                message = QString::fromUtf8(price ? kNotPrice : area ? kNotArea : kNotWan);
                break;
            case listingcorpus::Cause::Percent:
                message = QString::fromUtf8(price ? kPercentPrice : area ? kPercentArea : kPercentWan);
                break;
            case listingcorpus::Cause::NoDigits: message = QString::fromUtf8(kNoDigits); break;
            case listingcorpus::Cause::InWords: message = QString::fromUtf8(kInWords); break;
            case listingcorpus::Cause::Unclear: message = QString::fromUtf8(kUnclear); break;
            }
            Reading model{std::nullopt, message};
            if (expected.cause == listingcorpus::Cause::None) {
                model = {Read{expected.shown, expected.plain}, {}};
                if (const auto refusal = taxPageRefusal(fieldKind, expected.plain)) model = {std::nullopt, *refusal};
            }
            paste(kind, field, line.text, model);
        }
    }
}

}  // namespace
