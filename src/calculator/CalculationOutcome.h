#pragma once

#include <QString>
#include <QStringList>

namespace calculator {

// What a tap on "开始计算" leads to: an alert text, or the rows of a result screen (titles and
// values of the same length). Neither means the tap does nothing.
struct CalculationOutcome {
    QString alert;
    QStringList titles;
    QStringList values;

    bool isAlert() const { return !alert.isEmpty(); }
    bool hasRows() const { return alert.isEmpty() && !titles.isEmpty(); }

    static CalculationOutcome makeAlert(const QString& text) { return {text, {}, {}}; }
    static CalculationOutcome nothing() { return {}; }
};

}  // namespace calculator
