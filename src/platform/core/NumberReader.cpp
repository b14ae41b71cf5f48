#include "platform/core/NumberReader.h"

#include <algorithm>
#include <vector>

namespace platform {

// Named rather than anonymous: the library is compiled in batches, where another file's helpers of
// the same names would meet these.
namespace reading {

using Decimal = TypedNumber::Decimal;
using Kind = NumberReader::Kind;
using Unit = NumberReader::Unit;

// ---- The rules, as data ----

// What may stand between two runs of a number's digits.
enum class Gap {
    BlanksAndDashes,       // any blanks and dashes within one line: "138 1234-0003", "6222 — 0202"
    OneBlankBeforeAGroup,  // one blank, before a group of three: "1 500 000"
};

struct KindRule {
    Kind kind;
    const char16_t* signs;  // what the number holds besides its digits
    Gap gap;
    // A whole number of the kind has from minDigits to maxDigits digits (0: no limit). A longer text
    // is two numbers where its first runs make a whole one ("13812340003 13812340004"), and else
    // one that is none of the kind (a landline "0755-88886666" in a mobile's field): `tooLong`.
    int minDigits;
    int maxDigits;
    NumberReader::Refusal tooLong;
    bool countryCode;  // a country code before the number is no part of it
};

constexpr KindRule kKindRules[] = {
    {Kind::Digits, u"", Gap::BlanksAndDashes, 0, 0, NumberReader::Refusal::TwoNumbers, false},
    {Kind::Phone, u"", Gap::BlanksAndDashes, 11, 11, NumberReader::Refusal::NotAMobile, true},
    {Kind::Card, u"", Gap::BlanksAndDashes, 16, 19, NumberReader::Refusal::NotACard, false},
    {Kind::Decimal, u".,", Gap::OneBlankBeforeAGroup, 0, 0, NumberReader::Refusal::TwoNumbers, false},
};

// What a phone pad types besides digits.
constexpr const char16_t* kDialSigns = u"+*#";
// The country code a number copied from a contact card or a message often comes with.
constexpr const char16_t* kCountryCodes[] = {u"+86", u"0086"};

// What a word in a text says of the number beside it.
enum class Names {
    Wan,            // counted in 万
    OtherScale,     // counted in another scale: 亿, 千万, 千, k…
    Yuan,           // 元 of 人民币, counted one by one unless 万 comes with it
    Renminbi,       // the currency alone: counted in 元 unless 万 is named
    OtherCurrency,  // any currency but 人民币
    SquareMetre,    // ㎡
    OtherMeasure,   // another area (坪, 亩, ft²…) or a length
    Percent,        // a share, not an amount: "%", "百分之"
    Per,            // what follows is per that unit, where a price comes before: "元/㎡", "150/套"
    Each,           // what follows is per that, wherever it stands: "每平米", "元每月", "每个"
    Item,           // after a Per: per flat or any other thing but an area or a time, the price or
                    // size of one ("150万元/套", "15000元/个")
    Period,         // after a Per: per month, day, year, person…, a rent or a fee ("3000元/月")
    Rent,           // a rent, a payment or an income, a figure per some time ("租金", "月供", "年收入")
    Code,           // two or three capitals, a currency's code where they stand on the number ("RM150万")
    NoUnit,         // a common word that holds a unit's character and names none: "单元", "平层"
};

struct UnitWord {
    const char16_t* word;  // a Latin word matches whole and in either case
    Names names;
    int power = 0;  // a scale's: the number of noughts it stands for (万: 4)
};

// The longest word that matches at a place is the one read there ("美元" before "元", "平方英尺"
// before "平方", "单元" before "元"); "¥" is 人民币, as Chinese texts write it.
constexpr UnitWord kUnitWords[] = {
    // Scales.
    {u"万", Names::Wan, 4}, {u"萬", Names::Wan, 4}, {u"w", Names::Wan, 4},
    {u"亿", Names::OtherScale, 8}, {u"億", Names::OtherScale, 8}, {u"个亿", Names::OtherScale, 8},
    {u"個億", Names::OtherScale, 8}, {u"万亿", Names::OtherScale, 12}, {u"萬億", Names::OtherScale, 12},
    {u"千万", Names::OtherScale, 7}, {u"千萬", Names::OtherScale, 7}, {u"百万", Names::OtherScale, 6},
    {u"百萬", Names::OtherScale, 6}, {u"十万", Names::OtherScale, 5}, {u"十萬", Names::OtherScale, 5},
    {u"千", Names::OtherScale, 3}, {u"仟", Names::OtherScale, 3}, {u"百", Names::OtherScale, 2},
    {u"佰", Names::OtherScale, 2}, {u"十", Names::OtherScale, 1}, {u"拾", Names::OtherScale, 1},
    {u"k", Names::OtherScale, 3}, {u"m", Names::OtherScale, 6},  // "150m": a million, or metres
    // 人民币.
    {u"元", Names::Yuan}, {u"块", Names::Yuan}, {u"塊", Names::Yuan}, {u"圆", Names::Yuan}, {u"圓", Names::Yuan},
    {u"人民币", Names::Renminbi}, {u"人民幣", Names::Renminbi}, {u"RMB", Names::Renminbi},
    {u"CNY", Names::Renminbi}, {u"¥", Names::Renminbi}, {u"￥", Names::Renminbi},
    // Other currencies. Letters before a currency's sign ("S$", "A$", "JP¥") and a character before
    // 币 ("港币", "马币") are read by rule (ruledWordAt), as a code of capitals on the number is.
    {u"美元", Names::OtherCurrency}, {u"美金", Names::OtherCurrency}, {u"USD", Names::OtherCurrency},
    {u"$", Names::OtherCurrency}, {u"HKD", Names::OtherCurrency}, {u"港元", Names::OtherCurrency},
    {u"欧元", Names::OtherCurrency}, {u"歐元", Names::OtherCurrency}, {u"EUR", Names::OtherCurrency},
    {u"€", Names::OtherCurrency}, {u"日元", Names::OtherCurrency}, {u"日圆", Names::OtherCurrency},
    {u"日圓", Names::OtherCurrency}, {u"円", Names::OtherCurrency}, {u"JPY", Names::OtherCurrency},
    {u"英镑", Names::OtherCurrency}, {u"英鎊", Names::OtherCurrency}, {u"GBP", Names::OtherCurrency},
    {u"£", Names::OtherCurrency}, {u"￡", Names::OtherCurrency}, {u"澳元", Names::OtherCurrency},
    {u"AUD", Names::OtherCurrency}, {u"加元", Names::OtherCurrency}, {u"CAD", Names::OtherCurrency},
    {u"新台币", Names::OtherCurrency}, {u"新台幣", Names::OtherCurrency}, {u"TWD", Names::OtherCurrency},
    {u"澳门币", Names::OtherCurrency}, {u"澳門幣", Names::OtherCurrency}, {u"MOP", Names::OtherCurrency},
    {u"韩元", Names::OtherCurrency}, {u"韓元", Names::OtherCurrency}, {u"KRW", Names::OtherCurrency},
    {u"₩", Names::OtherCurrency}, {u"卢布", Names::OtherCurrency}, {u"RUB", Names::OtherCurrency},
    {u"₽", Names::OtherCurrency}, {u"CHF", Names::OtherCurrency}, {u"SGD", Names::OtherCurrency},
    // As brokers and clients write them in chats.
    {u"泰铢", Names::OtherCurrency}, {u"泰銖", Names::OtherCurrency}, {u"THB", Names::OtherCurrency},
    {u"令吉", Names::OtherCurrency}, {u"MYR", Names::OtherCurrency}, {u"卢比", Names::OtherCurrency},
    {u"盧比", Names::OtherCurrency}, {u"INR", Names::OtherCurrency}, {u"新加坡元", Names::OtherCurrency},
    {u"新加坡币", Names::OtherCurrency}, {u"澳门元", Names::OtherCurrency}, {u"澳門元", Names::OtherCurrency},
    {u"澳大利亚元", Names::OtherCurrency}, {u"加拿大元", Names::OtherCurrency}, {u"新西兰元", Names::OtherCurrency},
    {u"NZD", Names::OtherCurrency}, {u"法郎", Names::OtherCurrency}, {u"刀", Names::OtherCurrency},
    {u"美刀", Names::OtherCurrency}, {u"dollar", Names::OtherCurrency}, {u"dollars", Names::OtherCurrency},
    {u"euro", Names::OtherCurrency}, {u"euros", Names::OtherCurrency}, {u"yen", Names::OtherCurrency},
    {u"pound", Names::OtherCurrency}, {u"pounds", Names::OtherCurrency},
    // Areas, and lengths.
    {u"㎡", Names::SquareMetre}, {u"平方米", Names::SquareMetre}, {u"平方公尺", Names::SquareMetre},
    {u"平米", Names::SquareMetre}, {u"平方", Names::SquareMetre}, {u"平", Names::SquareMetre},
    {u"m²", Names::SquareMetre}, {u"m2", Names::SquareMetre}, {u"m^2", Names::SquareMetre},
    // "sqm", "sq. m", "square metres", "sq ft"…: a square and a length, read by rule (ruledWordAt).
    {u"坪", Names::OtherMeasure}, {u"亩", Names::OtherMeasure}, {u"畝", Names::OtherMeasure},
    {u"公顷", Names::OtherMeasure}, {u"公頃", Names::OtherMeasure}, {u"平方英尺", Names::OtherMeasure},
    {u"平方尺", Names::OtherMeasure}, {u"平方呎", Names::OtherMeasure}, {u"呎", Names::OtherMeasure},
    {u"英尺", Names::OtherMeasure}, {u"尺", Names::OtherMeasure}, {u"ft²", Names::OtherMeasure},
    {u"ft2", Names::OtherMeasure},
    {u"平方公里", Names::OtherMeasure}, {u"平方千米", Names::OtherMeasure}, {u"km²", Names::OtherMeasure},
    {u"km2", Names::OtherMeasure}, {u"km", Names::OtherMeasure}, {u"公里", Names::OtherMeasure},
    {u"米", Names::OtherMeasure}, {u"千米", Names::OtherMeasure},
    // Hong Kong writes the square foot 平方英呎 and 呎 for short.
    {u"平方英呎", Names::OtherMeasure}, {u"英呎", Names::OtherMeasure}, {u"英亩", Names::OtherMeasure},
    {u"英畝", Names::OtherMeasure}, {u"平方码", Names::OtherMeasure}, {u"平方碼", Names::OtherMeasure},
    {u"平方英里", Names::OtherMeasure}, {u"英里", Names::OtherMeasure}, {u"feet", Names::OtherMeasure},
    {u"ft", Names::OtherMeasure}, {u"acre", Names::OtherMeasure}, {u"acres", Names::OtherMeasure},
    // A percent: a rate or a share, never an amount or an area.
    {u"%", Names::Percent}, {u"‰", Names::Percent}, {u"百分之", Names::Percent}, {u"百分比", Names::Percent},
    // Words a listing uses that hold a unit's character.
    {u"单元", Names::NoUnit}, {u"單元", Names::NoUnit}, {u"元旦", Names::NoUnit}, {u"公元", Names::NoUnit},
    {u"平层", Names::NoUnit}, {u"平層", Names::NoUnit}, {u"平台", Names::NoUnit}, {u"平臺", Names::NoUnit},
    {u"平均", Names::NoUnit}, {u"平时", Names::NoUnit}, {u"水平", Names::NoUnit}, {u"公平", Names::NoUnit},
    {u"和平", Names::NoUnit}, {u"平安", Names::NoUnit}, {u"尺寸", Names::NoUnit}, {u"米色", Names::NoUnit},
    {u"平价", Names::NoUnit}, {u"平價", Names::NoUnit},
    // Per.
    {u"/", Names::Per}, {u"每", Names::Each},
};

// What a figure may be per, read only right after a Per word ("元/㎡/月", "元每月"): a time or a
// head. Anything else but an area that follows a Per is one thing ("元/套", "元/个", "元/车位"),
// by rule (unitWords). Anywhere else these characters are a sentence's ("三居室一套").
constexpr UnitWord kPerWords[] = {
    {u"月", Names::Period}, {u"个月", Names::Period}, {u"個月", Names::Period}, {u"天", Names::Period},
    {u"日", Names::Period}, {u"晚", Names::Period}, {u"夜", Names::Period}, {u"周", Names::Period},
    {u"週", Names::Period}, {u"星期", Names::Period}, {u"年", Names::Period}, {u"季", Names::Period},
    {u"季度", Names::Period}, {u"人", Names::Period}, {u"位", Names::Period}, {u"床", Names::Period},
    {u"间", Names::Period}, {u"間", Names::Period}, {u"次", Names::Period}, {u"小时", Names::Period},
    {u"小時", Names::Period}, {u"month", Names::Period}, {u"mo", Names::Period}, {u"day", Names::Period},
    {u"night", Names::Period}, {u"week", Names::Period}, {u"year", Names::Period}, {u"yr", Names::Period},
    {u"person", Names::Period},
};

// A rent, a payment or an income is a figure per some time, whatever its currency: a word that
// names one ("租金", "房租", "收入"), or one that does with a time before it ("月租", "月供", "年付",
// "月入", "年薪"), that time before either ("年租金", "月收入"). "首付" is no time's.
constexpr const char16_t* kTimes[] = {
    u"年", u"月", u"日", u"天", u"周", u"週", u"季", u"季度", u"半年", u"每年", u"每月", u"每季", u"每周",
    u"每天", u"每日", u"按年", u"按月", u"按季",
};
constexpr const char16_t* kTimedFigures[] = {
    u"租金", u"房租", u"租费", u"收入", u"收益", u"工资", u"工資", u"薪水", u"薪资", u"薪資", u"薪金",
    u"rent", u"income", u"salary",
};
constexpr const char16_t* kTimedAfterATime[] = {u"租", u"供", u"付", u"薪", u"收", u"入"};

// The codes of 人民币 a code's rule keeps ("RMB", "CNY" are in kUnitWords), and the letters before ¥
// that keep it 人民币 ("CN¥").
constexpr const char16_t* kRenminbiLetters[] = {u"CN", u"RMB", u"CNY"};

// Latin areas: a square ("sq", "sq.", "square") and a length after it, blanks between or none
// ("sqm", "sq. m", "square metres", "sq ft"): ㎡ where the length is the metre.
constexpr const char16_t* kSquares[] = {u"square", u"sq.", u"sq"};
constexpr UnitWord kSquaredLengths[] = {
    {u"metres", Names::SquareMetre}, {u"metre", Names::SquareMetre}, {u"meters", Names::SquareMetre},
    {u"meter", Names::SquareMetre}, {u"m.", Names::SquareMetre}, {u"m", Names::SquareMetre},
    {u"feet", Names::OtherMeasure}, {u"foot", Names::OtherMeasure}, {u"ft.", Names::OtherMeasure},
    {u"ft", Names::OtherMeasure}, {u"yards", Names::OtherMeasure}, {u"yard", Names::OtherMeasure},
    {u"yd", Names::OtherMeasure}, {u"miles", Names::OtherMeasure}, {u"mile", Names::OtherMeasure},
    {u"mi", Names::OtherMeasure}, {u"km", Names::OtherMeasure},
};

// Words a unit's word stands right before when it names what a label counts ("港币报价", "美金总价",
// "呎价", "坪数", "平方英尺单价"): the unit belongs to that label, not to a name.
constexpr const char16_t* kCountedWords[] = {
    u"价", u"價", u"单价", u"單價", u"总价", u"總價", u"报价", u"報價", u"均价", u"均價", u"售价", u"售價",
    u"价格", u"價格", u"计价", u"計價", u"标价", u"標價", u"开价", u"開價", u"总额", u"總額", u"金额",
    u"金額", u"贷款", u"貸款", u"房款", u"面积", u"面積", u"数", u"數",
};

// What the units a decimal field counts in take.
enum class AreaUse { None, Per, Whole };

struct UnitRule {
    Unit unit;
    bool wan;      // counted in 万
    bool money;    // an amount of 人民币
    AreaUse area;  // ㎡: none, per ㎡ (a price), or the number itself (an area)
    bool perFlat;  // a flat's figure is the field's own: a flat's price is a loan's amount, its size an area
};

// No field counts per month, day or head.
constexpr UnitRule kUnitRules[] = {
    {Unit::TenThousandYuan, true, true, AreaUse::None, true},
    {Unit::YuanPerSquareMetre, false, true, AreaUse::Per, false},
    {Unit::SquareMetre, false, false, AreaUse::Whole, true},
};

// Where a label or a line stops: a line end, a tab, a bracket, a colon, the sentence's punctuation.
constexpr const char16_t* kLabelEnds = u"()[]{}<>【】「」『』〔〕〈〉《》:,，、;。|=";

// ---- Characters ----

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// A dash of any kind ("-", "—", "－") or the minus sign.
bool isDash(QChar c) { return c.category() == QChar::Punctuation_Dash || c.unicode() == 0x2212; }

// A line break or a tab ends one number and begins another (two cells of a spreadsheet, two lines
// of a message); every other blank stays within a line.
bool endsLine(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\t' || u == u'\n' || u == u'\r' || u == 0x0B || u == 0x0C || u == 0x85 || u == 0x2028 || u == 0x2029;
}

bool isBlank(QChar c) { return c.isSpace() && !endsLine(c); }

// A Chinese input method types full-width digits and signs ("１３８", "．", "＋", "－") and the
// ideographic blank: in a number they are the ASCII ones.
QString halfWidth(QStringView text)
{
    QString out = text.toString();
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u == 0xFF0C) continue;  // the sentence's comma: see separateSentencePunctuation
        if (u >= 0xFF01 && u <= 0xFF5E) c = QChar(char16_t(u - 0xFEE0));
        else if (u == 0x3000) c = QLatin1Char(' ');
    }
    return out;
}

// Whether the text holds anything but a decimal's own characters, blanks and line ends: words
// around the number, a sentence's punctuation among them.
bool hasWords(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return !isDigit(c) && u != u'.' && u != u',' && u != 0x3002 && u != 0xFF61 && !c.isSpace();
    });
}

// The sentence's own punctuation around a decimal number, pasted from a chat or a listing, is no
// part of it. The ideographic full stop is the point only between two digits ("１２。５"), or
// where it comes first, as the key an input method types it with does; after a word or at the end
// ("总价150万。") it ends the sentence. The full-width comma is always the sentence's ("贷款100，30年")
// but typed on its own, where it is the key an input method types the comma with. The ASCII comma
// is the number's only with a digit on either side ("1,500", "12,5"), and where words stand around
// the number only before a group of exactly three digits: "150,30年" and "面积89,3室" are a
// sentence's two numbers. One after a word ("首付,45") or before anything but a digit ("总价150,
// 可谈", "150, 200") is the sentence's too. A comma typed on its own waits for the digits typed
// after it. The sentence's comma is left as the full-width one, which the number does not take.
void separateSentencePunctuation(QString& text)
{
    const qsizetype size = text.size();
    const bool words = hasWords(text);
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = text[i].unicode();
        if (u == 0x3002 || u == 0xFF61) {
            const bool between = i > 0 && isDigit(text[i - 1]) && i + 1 < size && isDigit(text[i + 1]);
            const bool typed = i == 0 && (size == 1 || isDigit(text[1]));
            if (between || typed) text[i] = QLatin1Char('.');
        } else if (u == 0xFF0C && size == 1) {
            text[i] = QLatin1Char(',');
        } else if (u == u',' && size > 1) {
            qsizetype before = i - 1;
            while (before >= 0 && text[before].isSpace()) --before;
            const bool afterWord = before >= 0 && !isDigit(text[before]);
            qsizetype group = 0;
            while (i + 1 + group < size && isDigit(text[i + 1 + group])) ++group;
            const bool joins = group > 0 && (!words || group == 3);
            if (afterWord || !joins) text[i] = QChar(0xFF0C);
        }
    }
}

// A minus sign makes a number negative; a number field holds none. A word processor prints the
// minus as an en dash ("–3.5"), a typesetter as a hyphen of its own; signs alike ("±", the heavy
// minus an emoji keyboard types) count too. The em dash ("—", "——") is the sentence's punctuation.
bool isMinusSign(QChar c)
{
    switch (c.unicode()) {
    case u'-':
    case 0x2010:  // hyphen
    case 0x2011:  // non-breaking hyphen
    case 0x2012:  // figure dash
    case 0x2013:  // en dash
    case 0x2212:  // minus sign
    case 0x207B:  // superscript minus
    case 0x208B:  // subscript minus
    case 0xFE63:  // small hyphen-minus
    case 0x2796:  // heavy minus sign
    case 0x00B1:  // plus-minus
    case 0x2213:  // minus-or-plus
        return true;
    default:
        return false;
    }
}

// Whether a minus sign stands directly before what begins at `at`, blanks allowed between ("-3",
// "- 3", "差额-1500", "价格:-1500"), rather than a dash or hyphen that words stand around
// ("总价——150万", "Wi-Fi 150").
bool minusBefore(const QString& text, qsizetype at)
{
    qsizetype i = at - 1;
    while (i >= 0 && text[i].isSpace()) --i;
    return i >= 0 && isMinusSign(text[i]);
}

// ---- Unit words ----

struct Word {
    qsizetype start;
    qsizetype end;  // one past its last character
    Names names;
    int power = 0;  // a scale's noughts
};

bool startsWithAt(const QString& text, qsizetype at, QStringView word)
{
    return QStringView(text).mid(at).startsWith(word, Qt::CaseInsensitive);
}

// Whether a Latin word from `at` to `end` stands whole, not a piece of a longer word or number
// ("w" in "wifi", "m2" in "m25").
bool standsWhole(const QString& text, qsizetype at, qsizetype end)
{
    if (isAsciiLetter(text[at]) && at > 0 && isAsciiLetter(text[at - 1])) return false;
    if (isAsciiLetter(text[end - 1]) && end < text.size() && isAsciiLetter(text[end])) return false;
    if (isDigit(text[end - 1]) && end < text.size() && isDigit(text[end])) return false;
    return true;
}

// The unit word of the table at `at`, the longest that matches, a Latin one whole.
template<size_t N>
std::optional<Word> wordAt(const QString& text, qsizetype at, const UnitWord (&table)[N])
{
    std::optional<Word> found;
    for (const UnitWord& u : table) {
        const QStringView word(u.word);
        if (found && word.size() <= found->end - found->start) continue;
        if (!startsWithAt(text, at, word)) continue;
        const qsizetype end = at + word.size();
        if (!standsWhole(text, at, end)) continue;
        found = Word{at, end, u.names, u.power};
    }
    return found;
}

// The longest of the words in `words` at `at`, its length; 0 when none (a Latin one whole).
template<size_t N>
qsizetype longestAt(const QString& text, qsizetype at, const char16_t* const (&words)[N])
{
    qsizetype longest = 0;
    for (const char16_t* w : words) {
        const QStringView word(w);
        if (word.size() > longest && startsWithAt(text, at, word) && standsWhole(text, at, at + word.size()))
            longest = word.size();
    }
    return longest;
}

// A rent, a payment or an income at `at`: a time, then a word that names such a figure, or one
// that does after a time ("年租金", "月供", "收入").
std::optional<Word> timedFigureAt(const QString& text, qsizetype at)
{
    qsizetype best = 0;
    const auto figureAfter = [&](qsizetype time) {
        const qsizetype from = at + time;
        if (from >= text.size()) return;
        qsizetype figure = longestAt(text, from, kTimedFigures);
        if (time > 0) figure = std::max(figure, longestAt(text, from, kTimedAfterATime));
        if (figure > 0) best = std::max(best, time + figure);
    };
    figureAfter(0);
    for (const char16_t* t : kTimes)
        if (startsWithAt(text, at, QStringView(t))) figureAfter(QStringView(t).size());
    if (best == 0) return std::nullopt;
    return Word{at, at + best, Names::Rent};
}

// A square and a length in Latin letters at `at` ("sqm", "sq. m", "square feet").
std::optional<Word> latinAreaAt(const QString& text, qsizetype at)
{
    if (at > 0 && isAsciiLetter(text[at - 1])) return std::nullopt;
    std::optional<Word> found;
    for (const char16_t* square : kSquares) {
        if (!startsWithAt(text, at, QStringView(square))) continue;
        qsizetype from = at + QStringView(square).size();
        while (from < text.size() && isBlank(text[from])) ++from;
        for (const UnitWord& length : kSquaredLengths) {
            const QStringView word(length.word);
            const qsizetype end = from + word.size();
            if (!startsWithAt(text, from, word) || (found && end <= found->end)) continue;
            if (isAsciiLetter(word.back()) && end < text.size() && isAsciiLetter(text[end])) continue;
            found = Word{at, end, length.names};
        }
    }
    return found;
}

// Letters right before a currency's sign name whose it is ("S$", "A$", "NT$", "JP¥"): another
// currency than 人民币, but for "CN¥".
std::optional<Word> signWithLettersAt(const QString& text, qsizetype at)
{
    if (at > 0 && isAsciiLetter(text[at - 1])) return std::nullopt;
    qsizetype end = at;
    while (end < text.size() && isAsciiLetter(text[end])) ++end;
    if (end == at || end - at > 3 || end >= text.size()) return std::nullopt;
    const char16_t sign = text[end].unicode();
    if (sign == u'$') return Word{at, end + 1, Names::OtherCurrency};
    if (sign != u'¥' && sign != u'￥') return std::nullopt;
    const QStringView letters = QStringView(text).mid(at, end - at);
    const bool renminbi = std::any_of(std::begin(kRenminbiLetters), std::end(kRenminbiLetters),
                                      [&](const char16_t* l) { return letters.compare(QStringView(l), Qt::CaseInsensitive) == 0; });
    return Word{at, end + 1, renminbi ? Names::Renminbi : Names::OtherCurrency};
}

// A character before 币 names another currency than 人民币 ("港币", "马币", "日幣").
std::optional<Word> coinAt(const QString& text, qsizetype at)
{
    if (at + 1 >= text.size() || !text[at].isLetter() || isAsciiLetter(text[at])) return std::nullopt;
    if (text[at + 1] != u'币' && text[at + 1] != u'幣') return std::nullopt;
    if (text[at] == u'民' && at > 0 && text[at - 1] == u'人') return std::nullopt;
    return Word{at, at + 2, Names::OtherCurrency};
}

// Two or three capitals standing apart from other letters: a currency's code ("RM", "SGD") where
// they stand on the number (namedUnits).
std::optional<Word> codeAt(const QString& text, qsizetype at)
{
    if (at > 0 && text[at - 1].isLetter()) return std::nullopt;
    qsizetype end = at;
    while (end < text.size() && text[end] >= u'A' && text[end] <= u'Z') ++end;
    if (end - at < 2 || end - at > 3 || (end < text.size() && text[end].isLetter())) return std::nullopt;
    return Word{at, end, Names::Code};
}

// The word at `at` that a rule over its parts reads, the longest: a rent's, a Latin area, a
// currency's sign with letters, a coin's, a code.
std::optional<Word> ruledWordAt(const QString& text, qsizetype at)
{
    std::optional<Word> found;
    for (const auto& rule : {timedFigureAt, latinAreaAt, signWithLettersAt, coinAt, codeAt}) {
        const std::optional<Word> word = rule(text, at);
        if (word && (!found || word->end > found->end)) found = word;
    }
    return found;
}

// The unit word at `at`: the table's, or a longer one a rule reads.
std::optional<Word> unitWordAt(const QString& text, qsizetype at)
{
    std::optional<Word> word = wordAt(text, at, kUnitWords);
    if (const auto ruled = ruledWordAt(text, at); ruled && (!word || ruled->end > word->end)) word = ruled;
    return word;
}

bool isScale(Names names) { return names == Names::Wan || names == Names::OtherScale; }

bool isArea(Names names) { return names == Names::SquareMetre || names == Names::OtherMeasure; }

bool isPer(Names names) { return names == Names::Per || names == Names::Each; }

// What the figure is per, right after a Per word where no area or time follows it: the letters
// there name one thing ("个", "车位", "unit"), whatever they are. Where an area's word comes among
// them ("元/建筑平米"), those before it only say which area: they name nothing.
Word perThingAt(const QString& text, qsizetype at)
{
    qsizetype end = at;
    while (end < text.size() && text[end].isLetter()) {
        if (end > at) {
            if (const auto word = unitWordAt(text, end); word && isArea(word->names)) return Word{at, end, Names::NoUnit};
        }
        ++end;
    }
    return Word{at, end, Names::Item};
}

// Every unit word of the text, read from its start on. Right after a Per word, blanks allowed
// between, comes what the figure is per: an area, a time or any other thing ("元/㎡", "元 / 月",
// "元/套", "元/个"); a middle dot after an area is a Per too ("元/㎡·月").
std::vector<Word> unitWords(const QString& text)
{
    std::vector<Word> words;
    for (qsizetype i = 0; i < text.size();) {
        std::optional<Word> word = unitWordAt(text, i);
        if (!words.empty()) {
            const Word& last = words.back();
            bool onlyBlanksBetween = true;
            for (qsizetype k = last.end; k < i; ++k)
                if (!isBlank(text[k])) onlyBlanksBetween = false;
            if (onlyBlanksBetween && isPer(last.names)) {
                // A scale, a code or a word of no unit after the Per is what the figure is per too
                // ("元/千克", "元/PCS", "元/单元").
                const bool namesWhat = word && !isScale(word->names) && word->names != Names::Code &&
                                       word->names != Names::NoUnit;
                if (const auto per = wordAt(text, i, kPerWords)) {
                    if (!word || per->end > word->end) word = per;
                } else if (!namesWhat && text[i].isLetter()) {
                    word = perThingAt(text, i);
                }
            }
            const char16_t c = text[i].unicode();
            if (!word && last.end == i && last.names == Names::SquareMetre && (c == 0x00B7 || c == 0x30FB || c == 0xFF65))
                word = Word{i, i + 1, Names::Per};
        }
        if (word) {
            words.push_back(*word);
            i = word->end;
        } else {
            ++i;
        }
    }
    return words;
}

// What one naming of a unit says: the unit words that stand together, blanks between them
// ("万元/㎡", "元 / 平米").
struct Named {
    bool wan = false;
    bool otherScale = false;
    bool yuan = false;
    bool renminbi = false;
    bool otherCurrency = false;
    bool area = false;       // ㎡ as the number's own unit
    bool perArea = false;    // per ㎡
    bool perFlat = false;    // per flat or another thing: the price or size of one
    bool perPeriod = false;  // per month, day or head, or a rent
    bool otherMeasure = false;
    bool percent = false;
    bool any() const
    {
        return wan || otherScale || yuan || renminbi || otherCurrency || area || perArea || perFlat || perPeriod ||
               otherMeasure || percent;
    }
};

// Where a naming stands: whether it is the number's own, whether it begins right after the number,
// whether a rent's word counts in it, and where the number begins.
struct Standing {
    bool own = false;
    bool afterNumber = false;
    bool rent = false;
    qsizetype first = 0;
};

// Adds what words `from` to `to` name. A Per names what a price is per where it follows a currency
// or a scale, or the number itself ("15000元/个", "150/套"); elsewhere a "/" parts a listing's
// words ("太平洋城 / 南北通透 25000元/㎡"), and once an area is named a "/" after it does too
// ("89㎡/南北通透", "25000元/㎡/精装"). A code names a currency only on the number: glued before it
// ("RM150万") or after it ("150 SGD"); apart before it ("CBD 150万") it is a name's.
void add(Named& named, const std::vector<Word>& words, size_t from, size_t to, const Standing& standing)
{
    bool per = false;
    bool perPrice = false;
    bool money = false;
    for (size_t k = from; k < to; ++k) {
        const Word& w = words[k];
        switch (w.names) {
        case Names::Wan: named.wan = money = true; break;
        case Names::OtherScale: named.otherScale = money = true; break;
        case Names::Yuan: named.yuan = money = true; break;
        case Names::Renminbi: named.renminbi = money = true; break;
        case Names::OtherCurrency: named.otherCurrency = money = true; break;
        case Names::SquareMetre: (per ? named.perArea : named.area) = true; break;
        case Names::OtherMeasure: named.otherMeasure = true; break;
        case Names::Percent: named.percent = true; break;
        case Names::Per:
            per = true;
            perPrice = perPrice || money || (k == from && standing.afterNumber);
            break;
        case Names::Each: per = perPrice = true; break;
        case Names::Item: named.perFlat = named.perFlat || (perPrice && !named.area && !named.perArea); break;
        case Names::Period: named.perPeriod = named.perPeriod || per; break;
        case Names::Rent: named.perPeriod = named.perPeriod || standing.rent; break;
        case Names::Code:
            named.otherCurrency =
                named.otherCurrency || (standing.own && (w.end == standing.first || w.start > standing.first));
            break;
        case Names::NoUnit: break;
        }
    }
}

// Whether a word names a currency, a measure, a percent or what a figure is per: what counts
// wherever the text names it, outside a name. A scale, a code or a thing a figure is per counts
// only on the number or as a label of its own.
bool namesAUnit(Names names)
{
    return !isScale(names) && !isPer(names) && names != Names::NoUnit && names != Names::Item &&
           names != Names::Code;
}

bool onlyBlanks(const QString& text, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i)
        if (!isBlank(text[i])) return false;
    return true;
}

// Where the text's unit words stand among its other letters. A unit's character that letters of no
// unit word stand right against is part of a name or a description ("平谷区", "坪山", "米兰花园",
// "太平洋城", "千万豪宅", "十分划算", "近地铁百米"), except before the word a label counts
// ("港币报价", "呎价", "坪数") and between "以" and "计" ("以美元计").
class Places {
public:
    Places(const QString& text, const std::vector<Word>& words) : m_text(text), m_inWord(size_t(text.size()), false)
    {
        for (const Word& w : words)
            std::fill(m_inWord.begin() + w.start, m_inWord.begin() + w.end, true);
    }
    bool gluedBefore(qsizetype start, qsizetype end) const { return nameLetter(start - 1) && !measured(start, end); }
    bool gluedAfter(qsizetype start, qsizetype end) const
    {
        return nameLetter(end) && !countedAt(end) && !measured(start, end);
    }
    // Whether the word from `start` to `end` is part of a name or a description. Before a word a
    // label counts it is that label's, whatever stands before it ("以美元报价：").
    bool inName(qsizetype start, qsizetype end) const
    {
        if (countedAt(end)) return false;
        return gluedBefore(start, end) || gluedAfter(start, end);
    }

private:
    bool nameLetter(qsizetype i) const
    {
        return i >= 0 && i < m_text.size() && m_text[i].isLetter() && !m_inWord[size_t(i)];
    }
    bool countedAt(qsizetype i) const
    {
        return std::any_of(std::begin(kCountedWords), std::end(kCountedWords),
                           [&](const char16_t* word) { return QStringView(m_text).mid(i).startsWith(QStringView(word)); });
    }
    bool measured(qsizetype start, qsizetype end) const
    {
        static const QStringView as(u"以按"), counted(u"计計");
        return start > 0 && as.contains(m_text[start - 1]) && end < m_text.size() && counted.contains(m_text[end]);
    }

    const QString& m_text;
    std::vector<bool> m_inWord;
};

// Whether words `k` and `k + 1` belong to one naming: only blanks between them, and the second no
// scale after a blank or after a currency or measure ("89.5平 万科城", "150万 千岛湖": a scale
// comes before its unit, and the 万 or 千 of a place's name names nothing). A word a name's letters
// follow begins that name after a blank or a whole unit ("89㎡ 米兰花园", "89㎡米兰花园"); after a
// scale or a Per it ends the naming ("150万元可谈", "25000元/平米起").
bool together(const QString& text, const std::vector<Word>& words, const Places& places, size_t k)
{
    const Word& a = words[k];
    const Word& b = words[k + 1];
    if (!onlyBlanks(text, a.end, b.start)) return false;
    const bool joins = a.end == b.start && (isScale(a.names) || isPer(a.names));
    if (places.gluedAfter(b.start, b.end) && !joins) return false;
    if (!isScale(b.names)) return true;
    return a.end == b.start && isScale(a.names);
}

// Whether the text from `start` to `end` stands in brackets that hold no digit ("（以万计）"):
// words about the number before them rather than a place's name in a sentence.
bool inBracketsWithoutDigits(const QString& text, qsizetype start, qsizetype end)
{
    static const QStringView opening(u"([{【「『〔〈《");
    static const QStringView closing(u")]}】」』〕〉》");
    qsizetype open = start - 1;
    while (open >= 0 && !opening.contains(text[open]) && !closing.contains(text[open]) && !isDigit(text[open]) &&
           !endsLine(text[open]))
        --open;
    qsizetype close = end;
    while (close < text.size() && !opening.contains(text[close]) && !closing.contains(text[close]) &&
           !isDigit(text[close]) && !endsLine(text[close]))
        ++close;
    return open >= 0 && opening.contains(text[open]) && close < text.size() && closing.contains(text[close]);
}

// The units a text names around the number that runs from `first` to `last`. The number's own words,
// right after it (a line break allowed between) or right before it, count as one ("¥150万"),
// but for one character of a name that ends right before it ("大坪 89㎡"). Elsewhere a naming that
// is part of a name or a description counts for nothing ("[平谷区]某某家园 总价: 300万", "150万
// （十分划算）"). Any other naming that holds a currency, a measure or a percent counts wherever
// it stands: in a label or a word of one ("港币报价：", "呎价"), in brackets or on a line of its
// own. A naming of scales alone counts where it is a label or a line of its own ("（万）：150") or
// words in brackets ("150（以千计）"). A rent's word counts on the number or in the label just
// before it ("租金：3000"), not in another line's.
std::vector<Named> namedUnits(const QString& text, const std::vector<Word>& words, qsizetype first, qsizetype last)
{
    std::vector<Named> named(1);
    const Places places(text, words);
    qsizetype before = first;
    while (before > 0 && (isBlank(text[before - 1]) || text[before - 1] == u':' || text[before - 1] == u'+')) --before;
    qsizetype after = last + 1;
    while (after < text.size() && text[after].isSpace()) ++after;
    const QStringView ends(kLabelEnds);
    const auto isEnd = [&](QChar c) { return endsLine(c) || ends.contains(c); };
    // Whether only blanks stand between the label's or line's end and `from`, in the direction `step`.
    const auto reachesEnd = [&](qsizetype from, int step) {
        for (qsizetype i = from; i >= 0 && i < text.size(); i += step) {
            if (isEnd(text[i])) return true;
            if (!isBlank(text[i])) return false;
        }
        return true;
    };
    // The label just before the number begins after the line's or the sentence's last stop.
    static const QStringView stops(u",，、;。|");
    qsizetype labelStart = before;
    while (labelStart > 0 && !endsLine(text[labelStart - 1]) && !stops.contains(text[labelStart - 1])) --labelStart;
    for (size_t from = 0; from < words.size();) {
        size_t to = from + 1;
        while (to < words.size() && together(text, words, places, to - 1)) ++to;
        const Word& head = words[from];
        const Word& tail = words[to - 1];
        const bool ownAfter = head.start == after;
        const bool ownBefore = tail.end == before;
        const bool nameEnd = ownBefore && !ownAfter && to - from == 1 && tail.end - head.start == 1 &&
                             places.gluedBefore(head.start, tail.end);
        const bool glued = places.inName(head.start, tail.end);
        const bool inLabel = tail.end <= before && head.start >= labelStart;
        const bool unit = std::any_of(words.begin() + qsizetype(from), words.begin() + qsizetype(to),
                                      [](const Word& w) { return namesAUnit(w.names); });
        const bool label = (reachesEnd(head.start - 1, -1) && reachesEnd(tail.end, 1)) ||
                           inBracketsWithoutDigits(text, head.start, tail.end);
        if ((ownAfter || ownBefore) && !nameEnd) {
            add(named.front(), words, from, to, Standing{true, ownAfter, true, first});
        } else if (!glued && (unit || label)) {
            Named n;
            add(n, words, from, to, Standing{false, false, inLabel, first});
            if (n.any()) named.push_back(n);
        }
        from = to;
    }
    return named;
}

const UnitRule* ruleOf(Unit unit)
{
    for (const UnitRule& rule : kUnitRules)
        if (rule.unit == unit) return &rule;
    return nullptr;
}

// Whether every unit the text names is the one the field counts in: none when they all are, a
// percent wherever one is named, else another unit.
NumberReader::Refusal unitsFit(const UnitRule& rule, const std::vector<Named>& named)
{
    using Refusal = NumberReader::Refusal;
    if (std::any_of(named.begin(), named.end(), [](const Named& n) { return n.percent; })) return Refusal::Percent;
    bool wan = false;
    bool money = false;
    for (const Named& n : named) {
        if (n.otherScale || n.otherCurrency || n.otherMeasure || n.perPeriod) return Refusal::Unit;
        if (n.perFlat && !rule.perFlat) return Refusal::Unit;
        if (n.wan && !rule.wan) return Refusal::Unit;
        if ((n.yuan || n.renminbi) && !rule.money) return Refusal::Unit;
        if (n.area && rule.area != AreaUse::Whole) return Refusal::Unit;
        if (n.perArea && rule.area != AreaUse::Per) return Refusal::Unit;
        // "元" without "万" beside it counts one by one.
        if (rule.wan && n.yuan && !n.wan) return Refusal::Unit;
        wan = wan || n.wan;
        money = money || n.yuan || n.renminbi;
    }
    // 人民币 named with no 万 anywhere is counted in 元 ("¥1,050,000").
    return rule.wan && money && !wan ? Refusal::Unit : Refusal::None;
}

// ---- Digits ----

// Whether the blanks that stand between a decimal number's digit runs group its thousands, as
// "1 500 000" or "1 234,5" write them: one blank each, the digits before the first one to three
// (not beginning with 0), exactly three after each, and none after its point or comma. `blanks`
// holds the places in `digits` (the number without them) where a blank stood.
bool blanksGroup(const QString& digits, const std::vector<qsizetype>& blanks)
{
    if (blanks.empty()) return true;
    const qsizetype head = blanks.front();
    if (head < 1 || head > 3 || digits[0] == u'0') return false;
    for (qsizetype i = 0; i < head; ++i)
        if (!isDigit(digits[i])) return false;
    for (size_t k = 0; k < blanks.size(); ++k) {
        const qsizetype from = blanks[k];
        const qsizetype to = k + 1 < blanks.size() ? blanks[k + 1] : digits.size();
        qsizetype run = 0;
        while (from + run < to && isDigit(digits[from + run])) ++run;
        if (run != 3) return false;
        // Between two blanks only the group; after the last, the rest of the number may follow.
        if (k + 1 < blanks.size() && from + run != to) return false;
    }
    return true;
}

// A decimal's text without its blanks, and where they stood; nothing when a blank does not stand
// alone between a digit and what follows, or a character is no decimal's.
std::optional<std::pair<QString, std::vector<qsizetype>>> splitBlanks(QStringView number)
{
    QString digits;
    std::vector<qsizetype> blanks;
    for (qsizetype i = 0; i < number.size(); ++i) {
        const QChar c = number[i];
        if (c == u' ') {
            if (i == 0 || !isDigit(number[i - 1])) return std::nullopt;
            blanks.push_back(digits.size());
        } else if (isDigit(c) || c == u'.' || c == u',') {
            digits += c;
        } else {
            return std::nullopt;
        }
    }
    return std::pair{digits, blanks};
}

std::optional<QString> decimalOf(QStringView number, Decimal decimal)
{
    const auto split = splitBlanks(number);
    if (!split || !blanksGroup(split->first, split->second)) return std::nullopt;
    const TypedNumber typed = TypedNumber::read(split->first, decimal);
    if (!typed.isNumber()) return std::nullopt;
    return typed.plain();
}

bool mayBecomeNumber(QStringView number, Decimal decimal, const std::function<bool(const QString&)>& takes)
{
    auto split = splitBlanks(number);
    if (!split) return false;
    auto& [digits, blanks] = *split;
    if (blanks.empty()) return TypedNumber::mayBecome(digits, decimal, takes);
    // A group after the last blank still being typed is made whole, as the next digits will make it.
    qsizetype run = 0;
    while (blanks.back() + run < digits.size() && isDigit(digits[blanks.back() + run])) ++run;
    if (run < 3) {
        if (blanks.back() + run != digits.size()) return false;
        digits += QString(3 - run, u'0');
    }
    if (!blanksGroup(digits, blanks)) return false;
    return TypedNumber::mayBecome(digits, decimal, takes);
}

// Whether what stands from `start` to `end` is a scale between two runs of digits, glued to both,
// that writes one number partly in words ("2万5" for 25000, "3千5", "1亿2000万"): the digits after
// it fewer than its noughts, and then no word of the sentence but a smaller scale or a unit. After
// "150万5年" stands a sentence's word: two numbers.
bool scaleBetweenDigits(const QString& text, const std::vector<Word>& words, qsizetype start, qsizetype end)
{
    const auto wordAtPlace = [&](qsizetype at) -> const Word* {
        for (const Word& w : words)
            if (w.start <= at && at < w.end) return &w;
        return nullptr;
    };
    const Word* scale = wordAtPlace(start);
    if (!scale || scale->start != start || scale->end != end || !isScale(scale->names) || scale->power == 0) return false;
    if (start == 0 || !isDigit(text[start - 1]) || end >= text.size() || !isDigit(text[end])) return false;
    qsizetype tail = end;
    while (tail < text.size() && isDigit(text[tail])) ++tail;
    if (tail - end > scale->power) return false;
    if (tail == text.size() || !text[tail].isLetter()) return true;
    const Word* next = wordAtPlace(tail);
    return next && (!isScale(next->names) || next->power < scale->power);
}

// Whether the number that ends at `last` goes on in words: its scale, then a numeral glued to it
// that ends the text or stands before a smaller scale or a unit ("2万五" for 25000, "3千五百元").
// A numeral a word follows begins that word ("150万五证齐全": five certificates).
bool numeralAfterScale(const QString& text, const std::vector<Word>& words, qsizetype last)
{
    static const QStringView numerals(u"一二三四五六七八九两壹贰叁肆伍陆柒捌玖");
    const auto wordFrom = [&](qsizetype at) -> const Word* {
        for (const Word& w : words)
            if (w.start == at) return &w;
        return nullptr;
    };
    const Word* scale = wordFrom(last + 1);
    if (!scale || !isScale(scale->names) || scale->end >= text.size() || !numerals.contains(text[scale->end]))
        return false;
    const qsizetype after = scale->end + 1;
    if (after == text.size() || !text[after].isLetter()) return true;
    const Word* next = wordFrom(after);
    return next && (!isScale(next->names) || next->power < scale->power);
}

NumberReader::Reading readNumber(const NumberReader::Field& field, QStringView offered, Decimal decimal)
{
    using Outcome = NumberReader::Outcome;
    using Refusal = NumberReader::Refusal;
    const NumberReader::Reading unclear{Outcome::Refused, Refusal::Unclear, {}, {}};
    const NumberReader::Reading twoNumbers{Outcome::Refused, Refusal::TwoNumbers, {}, {}};
    const KindRule* rule = &kKindRules[0];
    for (const KindRule& r : kKindRules)
        if (r.kind == field.kind) rule = &r;
    const bool isDecimal = field.kind == Kind::Decimal;
    QString text = halfWidth(offered);
    if (isDecimal) separateSentencePunctuation(text);

    // Unit words are read first: the digits of one ("m2") are no part of the number.
    const std::vector<Word> words = isDecimal ? unitWords(text) : std::vector<Word>();
    std::vector<bool> inWord(size_t(text.size()), false);
    for (const Word& w : words)
        std::fill(inWord.begin() + w.start, inWord.begin() + w.end, true);
    const QStringView signs(rule->signs);
    const auto takes = [&](qsizetype i) {
        const QChar c = text[i];
        if (inWord[size_t(i)]) return false;
        return isDigit(c) || signs.contains(c) || (field.dialSigns && QStringView(kDialSigns).contains(c));
    };

    // The number runs from the first to the last character it takes; words around it go ("电话：138…",
    // "3.25 元"), and so does a plus sign before it, and a phone's country code.
    qsizetype first = 0;
    while (first < text.size() && !takes(first) && text[first] != u'+') ++first;
    // A negative amount is no number such a field holds. In a phone or card number a dash before the
    // digits only sets them apart from the words before them ("工行-6222…").
    if (isDecimal && first < text.size() && minusBefore(text, first)) return unclear;
    if (rule->countryCode) {
        for (const char16_t* code : kCountryCodes) {
            if (QStringView(text).mid(first).startsWith(QStringView(code))) {
                first += QStringView(code).size();
                break;
            }
        }
    }
    while (first < text.size() && !takes(first)) ++first;
    if (isDecimal && first < text.size() && minusBefore(text, first)) return unclear;
    qsizetype last = text.size() - 1;
    while (last >= first && !takes(last)) --last;
    if (first > last) {
        // Words without a digit ("一百五十万", "首付三成") are told as such; a number written in
        // words is not read.
        const bool words = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return !c.isSpace(); });
        const bool digits = std::any_of(text.cbegin(), text.cend(), isDigit);
        return {Outcome::Nothing, words && !digits ? Refusal::NoDigits : Refusal::None, {}, {}};
    }

    // Every digit of the text must belong to the one number. Between two runs of them stands only
    // what the field's kind of number joins its digits with. Anything else means two numbers, or one
    // this field cannot read, and their digits must not run together into another number.
    QString out;
    out.reserve(last - first + 1);
    std::vector<qsizetype> blanks;  // where a decimal's digits were grouped by a blank
    std::vector<qsizetype> runs;    // where each run of a phone's or a card's digits ends in `out`
    std::vector<qsizetype> hyphens; // where a decimal's digits were parted by a hyphen alone
    bool inWords = false;           // a scale between its digits: one number partly in words
    for (qsizetype i = first; i <= last;) {
        if (takes(i)) {
            out += text[i++];
            continue;
        }
        qsizetype end = i;
        while (end <= last && !takes(end)) ++end;
        if (rule->gap == Gap::OneBlankBeforeAGroup) {
            if (scaleBetweenDigits(text, words, i, end)) {
                inWords = true;
            } else if (end - i == 1 && isMinusSign(text[i]) && isDigit(text[i - 1]) && isDigit(text[end])) {
                hyphens.push_back(out.size());
            } else {
                if (end - i != 1 || !isBlank(text[i]) || inWord[size_t(i)]) return twoNumbers;
                blanks.push_back(out.size());
            }
        } else {
            for (qsizetype g = i; g < end; ++g)
                if (!isBlank(text[g]) && !isDash(text[g])) return twoNumbers;
            runs.push_back(out.size());
        }
        i = end;
    }
    runs.push_back(out.size());
    const auto digitsBefore = [&](qsizetype at) { return std::count_if(out.cbegin(), out.cbegin() + at, isDigit); };
    if (rule->maxDigits > 0 && digitsBefore(out.size()) > rule->maxDigits) {
        // Its first runs a whole number of the kind, the rest another: two numbers.
        const bool wholeFirst = std::any_of(runs.begin(), runs.end() - 1, [&](qsizetype end) {
            const auto digits = digitsBefore(end);
            return digits >= rule->minDigits && digits <= rule->maxDigits;
        });
        return wholeFirst ? twoNumbers : NumberReader::Reading{Outcome::Refused, rule->tooLong, {}, {}};
    }
    // Digits parted by hyphens alone: a range of two numbers ("150-200"), or one that is no
    // amount, a telephone's or a date's ("0755-88886666", "2025-11-12").
    if (!hyphens.empty()) {
        const bool zeroLed = out.startsWith(u'0') ||
                             std::any_of(hyphens.begin(), hyphens.end(), [&](qsizetype at) { return out[at] == u'0'; });
        return hyphens.size() > 1 || zeroLed ? unclear : twoNumbers;
    }
    if (inWords || numeralAfterScale(text, words, last)) return {Outcome::Refused, Refusal::InWords, {}, {}};
    if (!isDecimal) return {Outcome::Number, Refusal::None, out, {}};
    // A blank that groups no thousand stands between two numbers ("150 30").
    if (!blanksGroup(out, blanks)) return twoNumbers;
    // Two numbers are told as such before the units around them are judged: a percent or a unit
    // beside the second is no unit of the first ("150万（首付30%）").
    if (field.unit != Unit::None) {
        const UnitRule* units = ruleOf(field.unit);
        const Refusal refusal = units ? unitsFit(*units, namedUnits(text, words, first, last)) : Refusal::None;
        if (refusal != Refusal::None) return {Outcome::Refused, refusal, {}, {}};
    }
    // Whether "1,500" is 1500 or 1.5 depends on the desktop's locale, and some texts are either
    // ("1.234,5" under a decimal point): no guess is made.
    const TypedNumber typed = TypedNumber::read(out, decimal);
    if (!typed.isNumber()) return unclear;
    return {Outcome::Number, Refusal::None, out, typed.plain()};
}

}  // namespace reading

bool NumberReader::isBlank(QChar c) { return reading::isBlank(c); }

QString NumberReader::refusalMessage(Refusal refusal, Unit unit)
{
    if (refusal == Refusal::TwoNumbers) return QStringLiteral("有两个数字,请只填一个!");
    if (refusal == Refusal::NoDigits) return QStringLiteral("没有数字,请填写阿拉伯数字!");
    if (refusal == Refusal::InWords) return QStringLiteral("数字中有文字,请填写阿拉伯数字!");
    // What the account's and the card's own screens say of such a number.
    if (refusal == Refusal::NotAMobile) return QStringLiteral("请输入正确的手机号");
    if (refusal == Refusal::NotACard) return QStringLiteral("请填写正确的银行卡号!");
    if (refusal == Refusal::Unit || refusal == Refusal::Percent) {
        const QString why = refusal == Refusal::Percent ? QStringLiteral("这是百分比") : QStringLiteral("单位不符");
        switch (unit) {
        case Unit::TenThousandYuan: return why + QStringLiteral(",此处填写万元!");
        case Unit::YuanPerSquareMetre: return why + QStringLiteral(",此处填写元/㎡!");
        case Unit::SquareMetre: return why + QStringLiteral(",此处填写㎡!");
        case Unit::None: break;
        }
    }
    return TypedNumber::unclearMessage();
}

NumberReader::Reading NumberReader::read(const Field& field, QStringView text, TypedNumber::Decimal decimal)
{
    return reading::readNumber(field, text, decimal);
}

std::optional<QString> NumberReader::readDecimal(QStringView number, TypedNumber::Decimal decimal)
{
    return reading::decimalOf(number, decimal);
}

bool NumberReader::mayBecome(QStringView number, TypedNumber::Decimal decimal,
                             const std::function<bool(const QString&)>& takes)
{
    return reading::mayBecomeNumber(number, decimal, takes);
}

}  // namespace platform
