#pragma once

#include <QString>
#include <QStringView>

#include <functional>

namespace platform {

// A decimal number as a broker types or pastes it: ASCII digits with "." and "," between them,
// each of which is the point or groups thousands. A Chinese or English writer groups with a
// comma ("1,500" is 1500), a German one with a point ("1.234,5" is 1234.5), and a German keyboard
// types the point as a comma ("12,5"); which reading holds depends on the desktop's locale, and
// where none decides, the number is unclear rather than guessed.
//
// A separator groups only where it stands as in a grouped number: digits before the first group
// that do not begin with 0 and number one to three, exactly three digits after each group, every
// group sign the same. Then:
//   - a lone comma before one or two digits is the point under any locale ("12,5", "12,50"); before
//     exactly three it groups under a decimal point where the digits before can head a group
//     ("1,500") and is the point under a decimal comma; before four or more it could as well group
//     by 万, as Chinese writers group ("1,5000" is 15000 to them): unclear. Where nothing or a 0
//     stands before it, it can only be the point ("0,500", ",5");
//   - under a decimal point (zh_CN, en_US, C), "." is the point; a "," that can group groups;
//   - under a decimal comma (de_DE, fr_FR, ru_RU), "," is the point; a "." before it must group
//     ("1.234,5"); two or more points and no comma must all group ("1.500.000"); a lone "." is
//     the point where it cannot group ("1.5"), and where it could ("1.500") the text could be
//     either number: unclear;
//   - two points, a group after the point, or one sign that both groups and is the point
//     ("1,234,5") are unclear.
// No reading is guessed where another would make the number ten or more times bigger or smaller.
class TypedNumber {
public:
    enum class Decimal { Point, Comma };
    enum class State {
        Number,      // reads as one number (the empty text too)
        Unfinished,  // not yet, but more typed after it can make it one ("1,234,5" on its way to "1,234,567")
        Unclear,     // no number, whatever follows
    };

    // The desktop's decimal separator, as its locale (QLocale::system()) writes it.
    static Decimal desktopDecimal();
    // The separator the keypad's decimal key types under that locale: the point in a way no
    // later digits can turn into a thousands group.
    static QChar pointOf(Decimal decimal) { return decimal == Decimal::Comma ? u',' : u'.'; }
    // What a number field and the screens say of a number they cannot read for sure.
    static QString unclearMessage();

    // Reads a text of ASCII digits, "." and ","; any other character makes it unclear.
    static TypedNumber read(QStringView text, Decimal decimal);
    // Whether the text, or the text with more digits and separators typed after it, reads as a
    // number whose plain form `takes` accepts (any number when none is given).
    static bool mayBecome(QStringView text, Decimal decimal,
                          const std::function<bool(const QString& plain)>& takes = {});

    State state() const { return m_state; }
    bool isNumber() const { return m_state == State::Number; }
    // The number in ASCII digits with at most one "." and no grouping ("1234.50"), as typed
    // otherwise (leading zeros and a trailing point stay); empty unless state() is Number.
    const QString& plain() const { return m_plain; }

private:
    State m_state = State::Unclear;
    QString m_plain;
};

}  // namespace platform
