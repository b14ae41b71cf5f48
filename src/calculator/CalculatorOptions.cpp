/*
 * Fills the parallel lists of terms and rates once and turns a chosen label back into a number. A
 * lookup finds the label's index in one list and reads the same index in its partner, so paired
 * lists must keep equal length and order.
 */
#include "calculator/CalculatorOptions.h"

#include "calculator/CalculatorNumbers.h"

#include <string>

namespace calculator {

CalculatorOptions::CalculatorOptions()
{
    for (int k = 1; k <= 30; ++k) {
        const std::string years = std::to_string(k);
        const std::string months = std::to_string(12 * k);
        m_array2 << QString::fromStdString(years + "年(" + months + "期)");
        m_array6 << QString::fromStdString(years);
    }
    // The operator's rates as published, not derived from the base rate.
    m_array4 << QStringLiteral("首套房优惠(15%)利率") << QStringLiteral("基准利率(6.55%)")
             << QStringLiteral("第二套房上浮(10%)利率");
    m_array3 << QStringLiteral("5.56%") << QStringLiteral("6.55%") << QStringLiteral("7.20%");
}

std::optional<int> CalculatorOptions::monthsOfTerm(const QString& termLabel) const
{
    const qsizetype index = m_array2.indexOf(termLabel);
    if (index < 0)
        return std::nullopt;
    // Label and year number are appended in the same loop pass, so they share an index:
    // "20年(240期)" sits at 19, where m_array6 holds "20", giving 12 * 20 = 240.
    return 12 * leadingInteger(m_array6.at(index));
}

std::optional<QString> CalculatorOptions::rateTextOfLabel(const QString& rateLabel) const
{
    const qsizetype index = m_array4.indexOf(rateLabel);
    if (index < 0)
        return std::nullopt;
    return m_array3.at(index);
}

std::optional<double> CalculatorOptions::annualRateOfLabel(const QString& rateLabel) const
{
    const auto text = rateTextOfLabel(rateLabel);
    if (!text)
        return std::nullopt;
    return leadingNumber(*text);
}

const CalculatorOptions& CalculatorOptions::shared()
{
    static const CalculatorOptions options;
    return options;
}

}  // namespace calculator
