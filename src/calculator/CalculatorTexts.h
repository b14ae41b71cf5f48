#pragma once

// The calculator's own texts, byte for byte as the broker sees them.
namespace calculator::texts {

// Loan kinds and repayment methods; joined, they choose the computation.
inline constexpr const char* kCommercial = "商业贷款";
inline constexpr const char* kFund = "公积金贷款";
inline constexpr const char* kCombined = "组合型贷款";
inline constexpr const char* kEqualInstalments = "等额本息";
inline constexpr const char* kEqualPrincipal = "等额本金";

// Result row titles.
inline constexpr const char* kRowMethod = "还款方式";
inline constexpr const char* kRowAmount = "贷款总额";
inline constexpr const char* kRowCommercialRate = "商业贷款利率";
inline constexpr const char* kRowFundRate = "公积金贷款利率";
inline constexpr const char* kRowTerm = "按揭年限";
inline constexpr const char* kRowTotal = "还款总额";
inline constexpr const char* kRowInterest = "支付利息";
inline constexpr const char* kRowMonthly = "月均还款";
inline constexpr const char* kRowFirstMonth = "首月还款";
inline constexpr const char* kRowLastMonth = "末月还款";

inline constexpr const char* kRowTaxTotal = "房款总价 ";
inline constexpr const char* kRowStampDuty = "印花税";
inline constexpr const char* kRowNotaryFee = "公证费";
inline constexpr const char* kRowDeedTax = "契税";
inline constexpr const char* kRowTitleFee = "委托办理产权手续费费";
inline constexpr const char* kRowTradingFee = "房屋买卖手续费";

// Units appended to formatted figures.
inline constexpr const char* kUnitWan = " 万元";
inline constexpr const char* kUnitYuan = " 元";

// The fixed provident-fund rate.
inline constexpr const char* kFundRateText = "4.50%";
inline constexpr const char* kFundRateLabel = "公积金贷款利率4.50%";

// Alerts (no title, one button).
inline constexpr const char* kAlertAmount = "请输入贷款总额";
inline constexpr const char* kAlertFundAmount = "请输入公积金贷款总额";
inline constexpr const char* kAlertCommercialAmount = "请输入商业贷款总额";
inline constexpr const char* kAlertTaxEmpty = "输入不能留空";
inline constexpr const char* kAlertButton = "确定";

// Input filter messages of the tax form.
inline constexpr const char* kFilterUnitPriceLength = "请输入正确的单价(5位数以下)!";
inline constexpr const char* kFilterDigitsOnly = "请输入数字!";
inline constexpr const char* kFilterAreaLength = "请输入正确的面积(4位数以下)!";
inline constexpr const char* kFilterAreaDecimals = "小数位数不能超过2位!";

// Picker titles.
inline constexpr const char* kPickerTerm = "按揭年限";
inline constexpr const char* kPickerRate = "贷款利率";

// Screens.
inline constexpr const char* kCalculatorTitle = "房贷计算器";
inline constexpr const char* kLoanPage = "房贷计算";
inline constexpr const char* kTaxPage = "税费计算";
inline constexpr const char* kStart = "开始计算";
inline constexpr const char* kResultTitle = "计算结果";
inline constexpr const char* kResultNote1 = "以上结果仅供参考。";
inline constexpr const char* kResultNote2 = "房产计算结果最终以实际交易金额为准。";

}  // namespace calculator::texts
