#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace calculator {

// The fixed lists the broker picks a loan term and a commercial rate from. Built once by the
// calculator screen; the forms start from them, the picker offers them, and the computations turn
// a chosen label back into months or an annual rate through them.
class CalculatorOptions {
public:
    // Builds the four lists (creatDataArray).
    CalculatorOptions();

    // Term labels "1年(12期)" … "30年(360期)".
    const QStringList& array_2() const { return m_array2; }
    // Rate texts "5.56%", "6.55%", "7.20%", parallel to array_4.
    const QStringList& array_3() const { return m_array3; }
    // Rate labels, parallel to array_3.
    const QStringList& array_4() const { return m_array4; }
    // Year numbers "1" … "30", parallel to array_2.
    const QStringList& array_6() const { return m_array6; }

    static constexpr int kStartTermIndex = 19;  // "20年(240期)"
    static constexpr int kStartRateIndex = 1;   // "基准利率(6.55%)"
    QString startTerm() const { return m_array2.at(kStartTermIndex); }
    QString startRate() const { return m_array4.at(kStartRateIndex); }

    // Months of a term label (12 × its years); nothing for a text that is not in array_2.
    std::optional<int> monthsOfTerm(const QString& termLabel) const;
    // The rate text ("6.55%") of a rate label; nothing for a text that is not in array_4.
    std::optional<QString> rateTextOfLabel(const QString& rateLabel) const;
    // The annual rate in percent (6.55) of a rate label; nothing for a text not in array_4.
    std::optional<double> annualRateOfLabel(const QString& rateLabel) const;

    // The process-wide tables; they never change.
    static const CalculatorOptions& shared();

private:
    QStringList m_array2;
    QStringList m_array3;
    QStringList m_array4;
    QStringList m_array6;
};

}  // namespace calculator
