#pragma once

#include "calculator/CalculationOutcome.h"
#include "platform/core/TypedNumber.h"

#include <QString>

namespace calculator {

// The tax page's "开始计算" (shuiFeiJiSuanAction): from the typed unit price (元 per m²) and area
// (m²) either the alert "输入不能留空" or six rows: the total price and the five taxes and fees of
// the purchase, each "%.2f 元". Computed in double precision. A price or area whose point or
// thousands groups are unclear under `decimal` (typedNumber) gives the unclear number's message.
CalculationOutcome computeTax(const QString& danJia, const QString& mianJi,
                              platform::TypedNumber::Decimal decimal = platform::TypedNumber::desktopDecimal());

// The trading fee by area: 500 up to 120 m², 1500 up to 5000 m², 5000 above.
double tradingFee(double area);

}  // namespace calculator
