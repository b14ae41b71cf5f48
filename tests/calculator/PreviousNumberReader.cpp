#include "PreviousNumberReader.h"

#include <algorithm>
#include <vector>

namespace previousreader {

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
    int maxDigits;     // a longer text is two numbers run together; 0: no limit
    bool countryCode;  // a country code before the number is no part of it
};

constexpr KindRule kKindRules[] = {
    {Kind::Digits, u"", Gap::BlanksAndDashes, 0, false},
    {Kind::Phone, u"", Gap::BlanksAndDashes, 11, true},
    {Kind::Card, u"", Gap::BlanksAndDashes, 19, false},
    {Kind::Decimal, u".,", Gap::OneBlankBeforeAGroup, 0, false},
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
    Per,            // what follows is per that unit: "元/㎡", "元每平米"
    NoUnit,         // a common word that holds a unit's character and names none: "单元", "平层"
};

struct UnitWord {
    const char16_t* word;  // a Latin word matches whole and in either case
    Names names;
};

// The longest word that matches at a place is the one read there ("美元" before "元", "平方英尺"
// before "平方", "单元" before "元"); "¥" is 人民币, as Chinese texts write it.
constexpr UnitWord kUnitWords[] = {
    // Scales.
    {u"万", Names::Wan}, {u"萬", Names::Wan}, {u"w", Names::Wan},
    {u"亿", Names::OtherScale}, {u"億", Names::OtherScale}, {u"个亿", Names::OtherScale},
    {u"個億", Names::OtherScale}, {u"万亿", Names::OtherScale}, {u"萬億", Names::OtherScale},
    {u"千万", Names::OtherScale}, {u"千萬", Names::OtherScale}, {u"百万", Names::OtherScale},
    {u"百萬", Names::OtherScale}, {u"十万", Names::OtherScale}, {u"十萬", Names::OtherScale},
    {u"千", Names::OtherScale}, {u"仟", Names::OtherScale}, {u"百", Names::OtherScale},
    {u"佰", Names::OtherScale}, {u"十", Names::OtherScale}, {u"拾", Names::OtherScale},
    {u"k", Names::OtherScale}, {u"m", Names::OtherScale},  // "150m": a million, or metres
    // 人民币.
    {u"元", Names::Yuan}, {u"块", Names::Yuan}, {u"塊", Names::Yuan}, {u"圆", Names::Yuan}, {u"圓", Names::Yuan},
    {u"人民币", Names::Renminbi}, {u"人民幣", Names::Renminbi}, {u"RMB", Names::Renminbi},
    {u"CNY", Names::Renminbi}, {u"¥", Names::Renminbi}, {u"￥", Names::Renminbi},
    // Other currencies.
    {u"美元", Names::OtherCurrency}, {u"美金", Names::OtherCurrency}, {u"USD", Names::OtherCurrency},
    {u"US$", Names::OtherCurrency}, {u"$", Names::OtherCurrency}, {u"HK$", Names::OtherCurrency},
    {u"HKD", Names::OtherCurrency}, {u"港币", Names::OtherCurrency}, {u"港幣", Names::OtherCurrency},
    {u"港元", Names::OtherCurrency}, {u"欧元", Names::OtherCurrency}, {u"歐元", Names::OtherCurrency},
    {u"EUR", Names::OtherCurrency}, {u"€", Names::OtherCurrency}, {u"日元", Names::OtherCurrency},
    {u"日圆", Names::OtherCurrency}, {u"日圓", Names::OtherCurrency}, {u"円", Names::OtherCurrency},
    {u"JPY", Names::OtherCurrency}, {u"英镑", Names::OtherCurrency}, {u"英鎊", Names::OtherCurrency},
    {u"GBP", Names::OtherCurrency}, {u"£", Names::OtherCurrency}, {u"￡", Names::OtherCurrency},
    {u"澳元", Names::OtherCurrency}, {u"AUD", Names::OtherCurrency}, {u"加元", Names::OtherCurrency},
    {u"CAD", Names::OtherCurrency}, {u"新台币", Names::OtherCurrency}, {u"新台幣", Names::OtherCurrency},
    {u"台币", Names::OtherCurrency}, {u"台幣", Names::OtherCurrency}, {u"NT$", Names::OtherCurrency},
    {u"TWD", Names::OtherCurrency}, {u"澳门币", Names::OtherCurrency}, {u"澳門幣", Names::OtherCurrency},
    {u"MOP", Names::OtherCurrency}, {u"韩元", Names::OtherCurrency}, {u"韓元", Names::OtherCurrency},
    {u"KRW", Names::OtherCurrency}, {u"₩", Names::OtherCurrency}, {u"卢布", Names::OtherCurrency},
    {u"RUB", Names::OtherCurrency}, {u"₽", Names::OtherCurrency}, {u"CHF", Names::OtherCurrency},
    {u"新币", Names::OtherCurrency}, {u"SGD", Names::OtherCurrency},
    // As brokers and clients write them in chats.
    {u"日币", Names::OtherCurrency}, {u"日幣", Names::OtherCurrency}, {u"韩币", Names::OtherCurrency},
    {u"韓幣", Names::OtherCurrency}, {u"澳币", Names::OtherCurrency}, {u"澳幣", Names::OtherCurrency},
    {u"加币", Names::OtherCurrency}, {u"加幣", Names::OtherCurrency}, {u"泰铢", Names::OtherCurrency},
    {u"泰銖", Names::OtherCurrency}, {u"THB", Names::OtherCurrency}, {u"马币", Names::OtherCurrency},
    {u"馬幣", Names::OtherCurrency}, {u"令吉", Names::OtherCurrency}, {u"MYR", Names::OtherCurrency},
    {u"卢比", Names::OtherCurrency}, {u"盧比", Names::OtherCurrency}, {u"INR", Names::OtherCurrency},
    {u"新加坡元", Names::OtherCurrency}, {u"新加坡币", Names::OtherCurrency}, {u"澳门元", Names::OtherCurrency},
    {u"澳門元", Names::OtherCurrency}, {u"澳大利亚元", Names::OtherCurrency}, {u"加拿大元", Names::OtherCurrency},
    {u"新西兰元", Names::OtherCurrency}, {u"NZD", Names::OtherCurrency}, {u"法郎", Names::OtherCurrency},
    {u"刀", Names::OtherCurrency}, {u"美刀", Names::OtherCurrency}, {u"dollar", Names::OtherCurrency},
    {u"dollars", Names::OtherCurrency}, {u"euro", Names::OtherCurrency}, {u"euros", Names::OtherCurrency},
    {u"yen", Names::OtherCurrency}, {u"pound", Names::OtherCurrency}, {u"pounds", Names::OtherCurrency},
    // Areas, and lengths.
    {u"㎡", Names::SquareMetre}, {u"平方米", Names::SquareMetre}, {u"平方公尺", Names::SquareMetre},
    {u"平米", Names::SquareMetre}, {u"平方", Names::SquareMetre}, {u"平", Names::SquareMetre},
    {u"m²", Names::SquareMetre}, {u"m2", Names::SquareMetre}, {u"m^2", Names::SquareMetre},
    {u"sqm", Names::SquareMetre}, {u"sq.m.", Names::SquareMetre}, {u"sq.m", Names::SquareMetre},
    {u"sq. m.", Names::SquareMetre}, {u"sq m", Names::SquareMetre}, {u"square metre", Names::SquareMetre},
    {u"square metres", Names::SquareMetre}, {u"square meter", Names::SquareMetre},
    {u"square meters", Names::SquareMetre},
    {u"坪", Names::OtherMeasure}, {u"亩", Names::OtherMeasure}, {u"畝", Names::OtherMeasure},
    {u"公顷", Names::OtherMeasure}, {u"公頃", Names::OtherMeasure}, {u"平方英尺", Names::OtherMeasure},
    {u"平方尺", Names::OtherMeasure}, {u"平方呎", Names::OtherMeasure}, {u"呎", Names::OtherMeasure},
    {u"英尺", Names::OtherMeasure}, {u"尺", Names::OtherMeasure}, {u"ft²", Names::OtherMeasure},
    {u"ft2", Names::OtherMeasure}, {u"sqft", Names::OtherMeasure}, {u"sq ft", Names::OtherMeasure},
    {u"平方公里", Names::OtherMeasure}, {u"平方千米", Names::OtherMeasure}, {u"km²", Names::OtherMeasure},
    {u"km2", Names::OtherMeasure}, {u"km", Names::OtherMeasure}, {u"公里", Names::OtherMeasure},
    {u"米", Names::OtherMeasure}, {u"千米", Names::OtherMeasure},
    // Hong Kong writes the square foot 平方英呎 and 呎 for short.
    {u"平方英呎", Names::OtherMeasure}, {u"英呎", Names::OtherMeasure}, {u"英亩", Names::OtherMeasure},
    {u"英畝", Names::OtherMeasure}, {u"平方码", Names::OtherMeasure}, {u"平方碼", Names::OtherMeasure},
    {u"平方英里", Names::OtherMeasure}, {u"英里", Names::OtherMeasure}, {u"square feet", Names::OtherMeasure},
    {u"square foot", Names::OtherMeasure}, {u"sq. ft.", Names::OtherMeasure}, {u"sq.ft.", Names::OtherMeasure},
    {u"sq.ft", Names::OtherMeasure}, {u"feet", Names::OtherMeasure}, {u"ft", Names::OtherMeasure},
    {u"acre", Names::OtherMeasure}, {u"acres", Names::OtherMeasure}, {u"square yards", Names::OtherMeasure},
    {u"square miles", Names::OtherMeasure},
    // A percent: a rate or a share, never an amount or an area.
    {u"%", Names::Percent}, {u"‰", Names::Percent}, {u"百分之", Names::Percent}, {u"百分比", Names::Percent},
    // Words a listing uses that hold a unit's character.
    {u"单元", Names::NoUnit}, {u"單元", Names::NoUnit}, {u"元旦", Names::NoUnit}, {u"公元", Names::NoUnit},
    {u"平层", Names::NoUnit}, {u"平層", Names::NoUnit}, {u"平台", Names::NoUnit}, {u"平臺", Names::NoUnit},
    {u"平均", Names::NoUnit}, {u"平时", Names::NoUnit}, {u"水平", Names::NoUnit}, {u"公平", Names::NoUnit},
    {u"和平", Names::NoUnit}, {u"平安", Names::NoUnit}, {u"尺寸", Names::NoUnit}, {u"米色", Names::NoUnit},
    // Per.
    {u"/", Names::Per}, {u"每", Names::Per},
};

// What the units a decimal field counts in take.
enum class AreaUse { None, Per, Whole };

struct UnitRule {
    Unit unit;
    bool wan;      // counted in 万
    bool money;    // an amount of 人民币
    AreaUse area;  // ㎡: none, per ㎡ (a price), or the number itself (an area)
};

constexpr UnitRule kUnitRules[] = {
    {Unit::TenThousandYuan, true, true, AreaUse::None},
    {Unit::YuanPerSquareMetre, false, true, AreaUse::Per},
    {Unit::SquareMetre, false, false, AreaUse::Whole},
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
};

// The unit word at `at`, the longest that matches: a Latin one whole, not a piece of a longer word
// or number ("w" in "wifi", "m2" in "m25").
std::optional<Word> unitWordAt(const QString& text, qsizetype at)
{
    std::optional<Word> found;
    for (const UnitWord& u : kUnitWords) {
        const QStringView word(u.word);
        if (found && word.size() <= found->end - found->start) continue;
        if (!QStringView(text).mid(at).startsWith(word, Qt::CaseInsensitive)) continue;
        const qsizetype end = at + word.size();
        if (isAsciiLetter(word.front()) && at > 0 && isAsciiLetter(text[at - 1])) continue;
        if (isAsciiLetter(word.back()) && end < text.size() && isAsciiLetter(text[end])) continue;
        if (isDigit(word.back()) && end < text.size() && isDigit(text[end])) continue;
        found = Word{at, end, u.names};
    }
    return found;
}

// Every unit word of the text, read from its start on.
std::vector<Word> unitWords(const QString& text)
{
    std::vector<Word> words;
    for (qsizetype i = 0; i < text.size();) {
        if (const auto word = unitWordAt(text, i)) {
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
    bool area = false;     // ㎡ as the number's own unit
    bool perArea = false;  // per ㎡
    bool otherMeasure = false;
    bool percent = false;
    bool any() const
    {
        return wan || otherScale || yuan || renminbi || otherCurrency || area || perArea || otherMeasure || percent;
    }
};

void add(Named& named, const std::vector<Word>& words, size_t from, size_t to)
{
    bool per = false;
    for (size_t k = from; k < to; ++k) {
        switch (words[k].names) {
        case Names::Wan: named.wan = true; break;
        case Names::OtherScale: named.otherScale = true; break;
        case Names::Yuan: named.yuan = true; break;
        case Names::Renminbi: named.renminbi = true; break;
        case Names::OtherCurrency: named.otherCurrency = true; break;
        case Names::SquareMetre: (per ? named.perArea : named.area) = true; break;
        case Names::OtherMeasure: named.otherMeasure = true; break;
        case Names::Percent: named.percent = true; break;
        case Names::Per: per = true; break;
        case Names::NoUnit: break;
        }
    }
}

bool isScale(Names names) { return names == Names::Wan || names == Names::OtherScale; }

// Whether a word names a currency, a measure or a percent: what counts wherever the text names it.
bool namesAUnit(Names names) { return !isScale(names) && names != Names::Per && names != Names::NoUnit; }

bool onlyBlanks(const QString& text, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i)
        if (!isBlank(text[i])) return false;
    return true;
}

// Whether words `k` and `k + 1` belong to one naming: only blanks between them, and the second no
// scale after a blank or after a currency or measure ("89.5平 万科城", "150万 千岛湖": a scale
// comes before its unit, and the 万 or 千 of a place's name names nothing).
bool together(const QString& text, const std::vector<Word>& words, size_t k)
{
    if (!onlyBlanks(text, words[k].end, words[k + 1].start)) return false;
    if (!isScale(words[k + 1].names)) return true;
    return words[k].end == words[k + 1].start && isScale(words[k].names);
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

// The units a text names around the number that runs from `first` to `last`. A naming that holds
// a currency, a measure or a percent counts wherever it stands: after the number or before it, in
// a label or a word of one ("港币报价：", "呎价"), in brackets or on a line of its own. A naming of
// scales alone counts where it is the number's own (right after it, a line break allowed between,
// or right before it), a label or a line of its own ("（万）：150") or words in brackets
// ("150（以千计）"). The number's own words,
// before and after it, count as one ("¥150万").
std::vector<Named> namedUnits(const QString& text, const std::vector<Word>& words, qsizetype first, qsizetype last)
{
    std::vector<Named> named(1);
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
    for (size_t from = 0; from < words.size();) {
        size_t to = from + 1;
        while (to < words.size() && together(text, words, to - 1)) ++to;
        const bool own = words[from].start == after || words[to - 1].end == before;
        const bool unit = std::any_of(words.begin() + qsizetype(from), words.begin() + qsizetype(to),
                                      [](const Word& w) { return namesAUnit(w.names); });
        const bool label = (reachesEnd(words[from].start - 1, -1) && reachesEnd(words[to - 1].end, 1)) ||
                           inBracketsWithoutDigits(text, words[from].start, words[to - 1].end);
        if (own) {
            add(named.front(), words, from, to);
        } else if (unit || label) {
            Named n;
            add(n, words, from, to);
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

// Whether every unit the text names is the one the field counts in.
bool unitsFit(const UnitRule& rule, const std::vector<Named>& named)
{
    bool wan = false;
    bool money = false;
    for (const Named& n : named) {
        if (n.otherScale || n.otherCurrency || n.otherMeasure || n.percent) return false;
        if (n.wan && !rule.wan) return false;
        if ((n.yuan || n.renminbi) && !rule.money) return false;
        if (n.area && rule.area != AreaUse::Whole) return false;
        if (n.perArea && rule.area != AreaUse::Per) return false;
        // "元" without "万" beside it counts one by one.
        if (rule.wan && n.yuan && !n.wan) return false;
        wan = wan || n.wan;
        money = money || n.yuan || n.renminbi;
    }
    // 人民币 named with no 万 anywhere is counted in 元 ("¥1,050,000").
    return !(rule.wan && money && !wan);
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

NumberReader::Reading readNumber(const NumberReader::Field& field, QStringView offered, Decimal decimal)
{
    using Outcome = NumberReader::Outcome;
    using Refusal = NumberReader::Refusal;
    const NumberReader::Reading unclear{Outcome::Refused, Refusal::Unclear, {}, {}};
    const NumberReader::Reading twoNumbers{Outcome::Refused, Refusal::TwoNumbers, {}, {}};
    const NumberReader::Reading otherUnit{Outcome::Refused, Refusal::Unit, {}, {}};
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
    if (first > last) return {};
    if (isDecimal && field.unit != Unit::None) {
        const UnitRule* units = ruleOf(field.unit);
        if (units && !unitsFit(*units, namedUnits(text, words, first, last))) return otherUnit;
    }

    // Every digit of the text must belong to the one number. Between two runs of them stands only
    // what the field's kind of number joins its digits with. Anything else means two numbers, or one
    // this field cannot read, and their digits must not run together into another number.
    QString out;
    out.reserve(last - first + 1);
    std::vector<qsizetype> blanks;  // where a decimal's digits were grouped by a blank
    for (qsizetype i = first; i <= last;) {
        if (takes(i)) {
            out += text[i++];
            continue;
        }
        qsizetype end = i;
        while (end <= last && !takes(end)) ++end;
        if (rule->gap == Gap::OneBlankBeforeAGroup) {
            if (end - i != 1 || !isBlank(text[i]) || inWord[size_t(i)]) return twoNumbers;
            blanks.push_back(out.size());
        } else {
            for (qsizetype g = i; g < end; ++g)
                if (!isBlank(text[g]) && !isDash(text[g])) return twoNumbers;
        }
        i = end;
    }
    if (rule->maxDigits > 0 && std::count_if(out.cbegin(), out.cend(), isDigit) > rule->maxDigits) return twoNumbers;
    if (!isDecimal) return {Outcome::Number, Refusal::None, out, {}};
    // Whether "1,500" is 1500 or 1.5 depends on the desktop's locale, and some texts are either
    // ("1.234,5" under a decimal point): no guess is made.
    // A blank that groups no thousand stands between two numbers ("150 30").
    if (!blanksGroup(out, blanks)) return twoNumbers;
    const TypedNumber typed = TypedNumber::read(out, decimal);
    if (!typed.isNumber()) return unclear;
    return {Outcome::Number, Refusal::None, out, typed.plain()};
}

}  // namespace reading

bool NumberReader::isBlank(QChar c) { return reading::isBlank(c); }

QString NumberReader::refusalMessage(Refusal refusal, Unit unit)
{
    if (refusal == Refusal::TwoNumbers) return QStringLiteral("有两个数字,请只填一个!");
    if (refusal == Refusal::Unit) {
        switch (unit) {
        case Unit::TenThousandYuan: return QStringLiteral("单位不符,此处填写万元!");
        case Unit::YuanPerSquareMetre: return QStringLiteral("单位不符,此处填写元/㎡!");
        case Unit::SquareMetre: return QStringLiteral("单位不符,此处填写㎡!");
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

}  // namespace previousreader
