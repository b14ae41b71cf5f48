#include "calculator/TaxCalculation.h"

#include "calculator/CalculatorNumbers.h"
#include "calculator/CalculatorTexts.h"

#include <cmath>

namespace calculator {

namespace {

// The operator's rates, as fractions of the total price.
constexpr double kStampDutyRate = 0.0005;
constexpr double kNotaryRate = 0.003;
constexpr double kDeedTaxRate = 0.03;
constexpr double kTitleFeeRate = 0.003;

QString twoDecimalYuan(double value)
{
    return fixed(value, 2) + QString::fromUtf8(texts::kUnitYuan);
}

}  // namespace

double tradingFee(double area)
{
    if (area > 5000)
        return 5000;
    if (area > 120)
        return 1500;
    return 500;
}

CalculationOutcome computeTax(const QString& danJia, const QString& mianJi, platform::TypedNumber::Decimal decimal)
{
    const QString emptyAlert = QString::fromUtf8(texts::kAlertTaxEmpty);
    if (danJia.isEmpty() || mianJi.isEmpty())
        return CalculationOutcome::makeAlert(emptyAlert);
    const std::optional<double> price = typedNumber(danJia, decimal);
    const std::optional<double> size = typedNumber(mianJi, decimal);
    if (!price || !size)
        return CalculationOutcome::makeAlert(platform::TypedNumber::unclearMessage());
    const double unitPrice = *price;
    const double area = *size;
    const double total = unitPrice * area;
    // The input filter keeps both fields short; a text that got past it anyway and gives no
    // finite price is treated like a missing one rather than showing "inf".
    if (!std::isfinite(total))
        return CalculationOutcome::makeAlert(emptyAlert);

    CalculationOutcome outcome;
    for (const char* title : {texts::kRowTaxTotal, texts::kRowStampDuty, texts::kRowNotaryFee, texts::kRowDeedTax,
                              texts::kRowTitleFee, texts::kRowTradingFee})
        outcome.titles << QString::fromUtf8(title);
    outcome.values << twoDecimalYuan(total) << twoDecimalYuan(total * kStampDutyRate)
                   << twoDecimalYuan(total * kNotaryRate) << twoDecimalYuan(total * kDeedTaxRate)
                   << twoDecimalYuan(total * kTitleFeeRate) << twoDecimalYuan(tradingFee(area));
    return outcome;
}

}  // namespace calculator
