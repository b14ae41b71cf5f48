#pragma once

#include "calculator/CalculationOutcome.h"
#include "platform/core/TypedNumber.h"

#include <QString>

namespace calculator {

class CalculatorOptions;

// The texts of the loan page at the moment of the tap, named like the screen's fields.
struct LoanInputs {
    QString jiSuanType;    // "商业贷款", "公积金贷款" or "组合型贷款"
    QString huanKuanType;  // "等额本息" or "等额本金"
    // Commercial form.
    QString shangZong;      // amount, 万元
    QString shangZongNian;  // term label
    QString label_2;        // rate label
    // Provident-fund form.
    QString gongZong;      // amount, 万元
    QString gongZongNian;  // term label
    // Combined form.
    QString gongDai;   // fund part, 万元
    QString shangDai;  // commercial part, 万元
    QString zuHeNian;  // term label
    QString label_6;   // commercial rate label
};

// The loan computation behind the forms' "开始计算" (jiSuanAction): the kind and method pick one
// of six computations; an empty amount (or one too large to give finite figures) gives its alert,
// an amount whose point or thousands groups are unclear under `decimal` (typedNumber) the unclear
// number's message, otherwise the result rows. Figures are computed in double precision. A kind,
// method, term or rate label outside the option tables gives nothing (the screen never holds one).
CalculationOutcome computeLoan(const LoanInputs& inputs, const CalculatorOptions& options,
                               platform::TypedNumber::Decimal decimal = platform::TypedNumber::desktopDecimal());

// Monthly rate of the provident fund (4.5 % a year).
inline constexpr double kFundMonthlyRate = 0.045 / 12;

}  // namespace calculator
