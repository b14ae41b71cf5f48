#include "platform/core/TypedNumber.h"

#include <QLocale>

#include <vector>

namespace platform {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

struct Separator {
    qsizetype at;
    QChar sign;
    int after = 0;  // digits up to the next separator or the end
};

// The reading of the text as it stands, without looking at what could follow: a number or unclear.
bool readWhole(QStringView text, TypedNumber::Decimal decimal, QString& plain)
{
    std::vector<Separator> separators;
    qsizetype head = -1;  // digits before the first separator
    int run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            ++run;
            continue;
        }
        if (c != u'.' && c != u',') return false;
        if (separators.empty()) head = run;
        else separators.back().after = run;
        separators.push_back({i, c});
        run = 0;
    }
    plain.clear();
    if (separators.empty()) {
        plain = text.toString();
        return true;
    }
    separators.back().after = run;

    // A lone comma: one or two digits after it make it the point under any locale. Exactly three
    // group thousands under a decimal point where the digits before can head a group, and are the
    // point under a decimal comma. Four or more could as well group by 万 as Chinese writers do
    // ("1,5000" is 15000 to them): unclear. Before a lone comma a head no grouped number has (none,
    // or one that begins with 0) leaves only the point; digits that cannot head a group ("1234,567")
    // leave no reading where the digits after the comma would group.
    const bool headCanGroup = head >= 1 && head <= 3 && text[0] != u'0';
    if (separators.size() == 1 && separators.front().sign == u',') {
        const int after = separators.front().after;
        const bool onlyPoint = head == 0 || text[0] == u'0';
        bool group = false;
        if (after == 3 && decimal == TypedNumber::Decimal::Point) {
            if (!headCanGroup && !onlyPoint) return false;
            group = headCanGroup;
        } else if (after >= 4 && !onlyPoint) {
            return false;
        }
        plain = text.toString();
        if (group) plain.remove(separators.front().at, 1);
        else plain[separators.front().at] = u'.';
        return true;
    }

    // Groups go from the head on, each of the same sign and followed by three digits, before any point.
    // Under a decimal comma, two or more points and no comma can only group ("1.500.000").
    bool grouping = headCanGroup;
    bool anyComma = false;
    for (const Separator& s : separators) anyComma = anyComma || s.sign == u',';
    const bool pointsGroup = decimal == TypedNumber::Decimal::Comma && !anyComma && separators.size() >= 2;
    QChar groupSign;
    QChar pointSign;
    int points = 0;
    std::vector<bool> groups(separators.size(), false);
    for (size_t k = 0; k < separators.size(); ++k) {
        const Separator& s = separators[k];
        const bool canGroup = grouping && s.after == 3 && (groupSign.isNull() || groupSign == s.sign);
        bool group = false;
        if (decimal == TypedNumber::Decimal::Point || s.sign == u',') {
            // The locale's own point is always the point; a comma under a decimal point groups
            // where it can.
            group = decimal == TypedNumber::Decimal::Point && s.sign == u',' && canGroup;
        } else if (pointsGroup) {
            if (!canGroup) return false;
            group = true;
        } else {
            // A point under a decimal comma.
            bool commaAfter = false;
            for (size_t j = k + 1; j < separators.size() && !commaAfter; ++j) commaAfter = separators[j].sign == u',';
            // Before the comma it can only group; without one, where it could group it could as
            // well be the point.
            if (commaAfter && !canGroup) return false;
            if (!commaAfter && canGroup) return false;
            group = commaAfter;
        }
        if (group) {
            groupSign = s.sign;
            groups[k] = true;
        } else {
            grouping = false;
            pointSign = s.sign;
            ++points;
        }
    }
    if (points > 1 || (points == 1 && pointSign == groupSign)) return false;
    plain.reserve(text.size());
    size_t k = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (k < separators.size() && separators[k].at == i) {
            if (!groups[k]) plain += u'.';
            ++k;
            continue;
        }
        plain += text[i];
    }
    return true;
}

// What may still be typed after a text: digits that make the last separator's group whole (or
// one too many, to make it the point), and a decimal comma after them.
constexpr const char16_t* kContinuations[] = {u"0", u"00", u"000", u"0000", u",0", u"0,0", u"00,0", u"000,0"};

}  // namespace

TypedNumber::Decimal TypedNumber::desktopDecimal()
{
    return QLocale::system().decimalPoint() == QStringLiteral(",") ? Decimal::Comma : Decimal::Point;
}

QString TypedNumber::unclearMessage() { return QStringLiteral("数字格式无法识别!"); }

TypedNumber TypedNumber::read(QStringView text, Decimal decimal)
{
    TypedNumber number;
    if (readWhole(text, decimal, number.m_plain)) {
        number.m_state = State::Number;
        return number;
    }
    number.m_plain.clear();
    number.m_state = mayBecome(text, decimal) ? State::Unfinished : State::Unclear;
    return number;
}

bool TypedNumber::mayBecome(QStringView text, Decimal decimal, const std::function<bool(const QString&)>& takes)
{
    QString plain;
    if (readWhole(text, decimal, plain) && (!takes || takes(plain))) return true;
    for (const char16_t* more : kContinuations) {
        const QString longer = text.toString() + QString::fromUtf16(more);
        if (readWhole(longer, decimal, plain) && (!takes || takes(plain))) return true;
    }
    return false;
}

}  // namespace platform
