/*
 * Turns the texts of the loan form into titled result rows, an alert, or nothing. The loan kind
 * picks a branch, which checks for empty amounts, looks up the term and any rate by label, reads
 * the typed amounts, runs one of six formula functions and formats the figures. The formulas work
 * on plain numbers, share no state and hand back a small struct whose finite check decides between
 * rows and an alert. The order of the checks matters, because it settles which answer wins when
 * several inputs are bad.
 */
#include "calculator/LoanCalculation.h"

#include "calculator/CalculatorNumbers.h"
#include "calculator/CalculatorOptions.h"
#include "calculator/CalculatorTexts.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace calculator {

namespace {

QString tr8(const char* text)
{
    return QString::fromUtf8(text);
}

// Only formats and adds the unit, without scaling, so the value must already be in 万元.
QString wan(double value, int decimals)
{
    return fixed(value, decimals) + tr8(texts::kUnitWan);
}

QString yuan(double value, int decimals)
{
    return fixed(value, decimals) + tr8(texts::kUnitYuan);
}

// NaN fails here as well as infinity, so a growth factor that overflows and ends as inf / inf is
// caught too.
bool allFinite(std::initializer_list<double> values)
{
    for (double v : values) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

// Equal instalments: the monthly payment of principal p at monthly rate r over n months, with the
// growth factor g = 1 + r given on its own (the fund passes its fixed factor).
double instalment(double p, double r, double growth, int n)
{
    // q is the growth over the whole term. For p = 100, r = 0.01 and n = 12 it is about 1.127, and
    // the payment is 1 * 1.127 / 0.127, about 8.9. The growth must differ from 1, or the divisor q
    // - 1 is zero.
    const double q = std::pow(growth, double(n));
    return ((p * r) * q) / (q - 1);
}

struct Figures {
    double total = 0;     // 还款总额
    double interest = 0;  // 支付利息
    double monthly = 0;   // 月均还款 (equal instalments)
    double first = 0;     // 首月还款 (equal principal)
    double last = 0;      // 末月还款 (equal principal)
    // Figures that a method does not set stay 0 and pass, so one check serves both repayment
    // methods.
    bool finite() const { return allFinite({total, interest, monthly, first, last}); }
};

// C1: commercial, equal instalments; amounts in 万元, monthly in 元.
Figures commercialInstalments(double p, int n, double a)
{
    const double nf = n;
    // The yearly rate comes in percent; 1200 takes out the 100 and the 12 months together, so 6
    // becomes 0.005 a month.
    const double r = a / 1200;
    const double m = instalment(p, r, r + 1, n);
    Figures f;
    f.total = nf * m;
    f.interest = f.total - p;
    // p was in 万元, so the payment is too; only this figure is shown in 元 and needs the factor.
    f.monthly = m * 10000;
    return f;
}

// C2: commercial, equal principal; totals in 万元, months in 元.
Figures commercialPrincipal(double p, int n, double a)
{
    const double nf = n;
    const double r = (a / 100) / 12;
    // The principal repaid is the same b each month, while the interest falls with the balance.
    // For p = 120, n = 240 and a = 6, b is 0.5; the first month is 0.5 + 0.6 = 1.1 万元, or 11000 元,
    // and the last is 0.5 + 0.0025, or 5025 元.
    const double b = p / nf;
    double s = 0;
    Figures f;
    for (int i = 0; i < n; ++i) {
        const double d = b + (r * (p - (b * double(i))));
        s = s + d;
        // Two separate tests rather than an else, so a term of one month would fill both first and
        // last.
        if (i == 0)
            f.first = d * 10000;
        if (i == n - 1)
            f.last = d * 10000;
    }
    f.total = s;
    f.interest = s - p;
    return f;
}

// C3: fund, equal instalments, worked in 元; totals returned in 万元, monthly in 元.
Figures fundInstalments(double amountWan, int n)
{
    const double nf = n;
    // Scaling to 元 comes first here, so the monthly figure needs no factor later and the totals
    // are divided back instead.
    const double y = amountWan * 10000;
    const double m = instalment(y, kFundMonthlyRate, 1 + kFundMonthlyRate, n);
    const double t = m * nf;
    const double i = t - y;
    Figures f;
    f.total = t / 10000;
    f.interest = i / 10000;
    f.monthly = m;
    return f;
}

// C4: fund, equal principal; totals in 万元, months in 元.
Figures fundPrincipal(double p, int n)
{
    const double nf = n;
    // Same scheme as the commercial version, but with the fixed fund rate of 0.00375 a month: 120
    // over 240 months starts at 0.5 + 0.45 = 0.95 万元, or 9500 元.
    const double b = p / nf;
    double s = 0;
    Figures f;
    for (int i = 0; i < n; ++i) {
        const double d = b + ((p - (b * double(i))) * kFundMonthlyRate);
        s = s + d;
        if (i == 0)
            f.first = d * 10000;
        if (i == n - 1)
            f.last = d * 10000;
    }
    f.total = s;
    f.interest = s - p;
    return f;
}

// The inherited finite() covers the base figures only, so lent has to be checked on its own.
struct CombinedFigures : Figures {
    double lent = 0;  // 贷款总额, 万元
};

// C5: combined, equal instalments; pf and pc in 万元.
CombinedFigures combinedInstalments(double pf, double pc, int n, double a)
{
    const double nf = n;
    const double sum = pf + pc;
    const double r = a / 1200;
    // The two parts are separate loans over the same n months, each with its own rate, and are
    // added only after both payments are known. A part of 0 simply contributes 0, which
    // computeLoan uses to test the fund part alone.
    const double mc = instalment(pc, r, r + 1, n);
    const double tc = (nf * mc) * 10000;
    const double mf = instalment(pf, kFundMonthlyRate, 1 + kFundMonthlyRate, n);
    const double tf = (nf * mf) * 10000;
    const double m = (mc * 10000) + (mf * 10000);
    const double t = tc + tf;
    const double i = t - (sum * 10000);
    CombinedFigures f;
    f.lent = sum;
    f.total = t / 10000;
    f.interest = i / 10000;
    f.monthly = m;
    return f;
}

// C6: combined, equal principal, worked in 元.
CombinedFigures combinedPrincipal(double pf, double pc, int n, double a)
{
    const double nf = n;
    const double yf = pf * 10000;
    const double yc = pc * 10000;
    const double sum = yf + yc;
    const double rc = (a / 100) / 12;
    const double bf = yf / nf;
    const double bc = yc / nf;
    double s = 0;
    CombinedFigures f;
    for (int i = 0; i < n; ++i) {
        // For 60 万元 in each part, 240 months and a = 6, the first month is 2500 + 2250 for the
        // fund plus 2500 + 3000 for the commercial part, 10250 元 together.
        const double fundShare = bf + ((yf - (bf * double(i))) * kFundMonthlyRate);
        const double d = (rc * (yc - (bc * double(i)))) + (bc + fundShare);
        s = s + d;
        if (i == 0)
            f.first = d;
        if (i == n - 1)
            f.last = d;
    }
    f.lent = sum / 10000;
    f.total = s / 10000;
    f.interest = (s - sum) / 10000;
    return f;
}

// Titles and values are matched by position, so both lists of a call must have the same length and
// order.
CalculationOutcome rows(std::initializer_list<const char*> titles, QStringList values)
{
    CalculationOutcome outcome;
    for (const char* t : titles)
        outcome.titles << tr8(t);
    outcome.values = std::move(values);
    return outcome;
}

}  // namespace

CalculationOutcome computeLoan(const LoanInputs& in, const CalculatorOptions& options,
                               platform::TypedNumber::Decimal decimal)
{
    const CalculationOutcome unclear = CalculationOutcome::makeAlert(platform::TypedNumber::unclearMessage());
    const QString kind = in.jiSuanType;
    // An unknown method ends the computation before any field is looked at, so below this point a
    // false flag means equal principal.
    const bool instalments = in.huanKuanType == tr8(texts::kEqualInstalments);
    if (!instalments && in.huanKuanType != tr8(texts::kEqualPrincipal))
        return CalculationOutcome::nothing();

    if (kind == tr8(texts::kCommercial)) {
        if (in.shangZong.isEmpty())
            return CalculationOutcome::makeAlert(tr8(texts::kAlertAmount));
        // The labels are looked up before the amount is read, so an unknown label gives nothing
        // even when the amount is unclear too.
        const auto months = options.monthsOfTerm(in.shangZongNian);
        const auto rate = options.annualRateOfLabel(in.label_2);
        const auto rateText = options.rateTextOfLabel(in.label_2);
        if (!months || !rate || !rateText)
            return CalculationOutcome::nothing();
        const std::optional<double> amount = typedNumber(in.shangZong, decimal);
        if (!amount)
            return unclear;
        const double p = *amount;
        if (instalments) {
            const Figures f = commercialInstalments(p, *months, *rate);
            // A readable amount can still overflow in the formula; it is answered with the same
            // alert as an empty one.
            if (!f.finite())
                return CalculationOutcome::makeAlert(tr8(texts::kAlertAmount));
            // The amount row repeats the text as typed, not the number read from it. The decimal
            // places are set per branch and differ between the methods, so they cannot be merged
            // into one setting.
            return rows({texts::kRowMethod, texts::kRowAmount, texts::kRowCommercialRate, texts::kRowTerm,
                         texts::kRowTotal, texts::kRowInterest, texts::kRowMonthly},
                        {in.huanKuanType, in.shangZong + tr8(texts::kUnitWan), *rateText,
                         in.shangZongNian, wan(f.total, 2), wan(f.interest, 2), yuan(f.monthly, 4)});
        }
        const Figures f = commercialPrincipal(p, *months, *rate);
        if (!f.finite())
            return CalculationOutcome::makeAlert(tr8(texts::kAlertAmount));
        return rows({texts::kRowMethod, texts::kRowAmount, texts::kRowCommercialRate, texts::kRowTerm,
                     texts::kRowTotal, texts::kRowInterest, texts::kRowFirstMonth, texts::kRowLastMonth},
                    {in.huanKuanType, in.shangZong + tr8(texts::kUnitWan), *rateText, in.shangZongNian,
                     wan(f.total, 4), wan(f.interest, 4), yuan(f.first, 2), yuan(f.last, 2)});
    }

    if (kind == tr8(texts::kFund)) {
        if (in.gongZong.isEmpty())
            return CalculationOutcome::makeAlert(tr8(texts::kAlertAmount));
        const auto months = options.monthsOfTerm(in.gongZongNian);
        if (!months)
            return CalculationOutcome::nothing();
        const std::optional<double> amount = typedNumber(in.gongZong, decimal);
        if (!amount)
            return unclear;
        const double p = *amount;
        // The fund has no rate label to look up. This text is separate from kFundMonthlyRate,
        // which the formulas use, so the two have to be changed together.
        const QString fundRate = tr8(texts::kFundRateText);
        if (instalments) {
            const Figures f = fundInstalments(p, *months);
            if (!f.finite())
                return CalculationOutcome::makeAlert(tr8(texts::kAlertAmount));
            return rows({texts::kRowMethod, texts::kRowAmount, texts::kRowFundRate, texts::kRowTerm,
                         texts::kRowTotal, texts::kRowInterest, texts::kRowMonthly},
                        {in.huanKuanType, in.gongZong + tr8(texts::kUnitWan), fundRate, in.gongZongNian,
                         wan(f.total, 4), wan(f.interest, 4), yuan(f.monthly, 2)});
        }
        const Figures f = fundPrincipal(p, *months);
        if (!f.finite())
            return CalculationOutcome::makeAlert(tr8(texts::kAlertAmount));
        // The fund's month rows end in one blank.
        return rows({texts::kRowMethod, texts::kRowAmount, texts::kRowFundRate, texts::kRowTerm,
                     texts::kRowTotal, texts::kRowInterest, texts::kRowFirstMonth, texts::kRowLastMonth},
                    {in.huanKuanType, in.gongZong + tr8(texts::kUnitWan), fundRate, in.gongZongNian,
                     wan(f.total, 2), wan(f.interest, 2), yuan(f.first, 4) + u' ', yuan(f.last, 4) + u' '});
    }

    if (kind == tr8(texts::kCombined)) {
        if (in.gongDai.isEmpty())
            return CalculationOutcome::makeAlert(tr8(texts::kAlertFundAmount));
        if (in.shangDai.isEmpty())
            return CalculationOutcome::makeAlert(tr8(texts::kAlertCommercialAmount));
        const auto months = options.monthsOfTerm(in.zuHeNian);
        const auto rate = options.annualRateOfLabel(in.label_6);
        const auto rateText = options.rateTextOfLabel(in.label_6);
        if (!months || !rate || !rateText)
            return CalculationOutcome::nothing();
        const std::optional<double> fundPart = typedNumber(in.gongDai, decimal);
        const std::optional<double> commercialPart = typedNumber(in.shangDai, decimal);
        // Both parts are read before either is judged, so one unclear part is enough for the
        // message, whichever it is.
        if (!fundPart || !commercialPart)
            return unclear;
        const double pf = *fundPart;
        const double pc = *commercialPart;
        // Both functions share one signature, so the trial run and the real one below are sure to
        // use the same formula.
        const auto compute = instalments ? combinedInstalments : combinedPrincipal;
        // A part too large for finite figures gets its own alert; the fund part is judged alone
        // first, the way the empty fields are.
        if (!compute(pf, 0, *months, *rate).finite() || !std::isfinite(pf))
            return CalculationOutcome::makeAlert(tr8(texts::kAlertFundAmount));
        // The fund part has already passed alone, so figures that are not finite here are put down
        // to the commercial part.
        const CombinedFigures f = compute(pf, pc, *months, *rate);
        if (!f.finite() || !std::isfinite(f.lent))
            return CalculationOutcome::makeAlert(tr8(texts::kAlertCommercialAmount));
        const QString fundRate = tr8(texts::kFundRateText);
        if (instalments) {
            // The amount row shows the sum of both parts, formatted from the number, since no
            // single typed text holds it.
            return rows({texts::kRowMethod, texts::kRowAmount, texts::kRowCommercialRate, texts::kRowFundRate,
                         texts::kRowTerm, texts::kRowTotal, texts::kRowInterest, texts::kRowMonthly},
                        {in.huanKuanType, wan(f.lent, 2), *rateText, fundRate, in.zuHeNian, wan(f.total, 4),
                         wan(f.interest, 4), yuan(f.monthly, 2)});
        }
        return rows({texts::kRowMethod, texts::kRowAmount, texts::kRowCommercialRate, texts::kRowFundRate,
                     texts::kRowTerm, texts::kRowTotal, texts::kRowInterest, texts::kRowFirstMonth,
                     texts::kRowLastMonth},
                    {in.huanKuanType, wan(f.lent, 2), *rateText, fundRate, in.zuHeNian, wan(f.total, 4),
                     wan(f.interest, 4), yuan(f.first, 4), yuan(f.last, 4)});
    }

    // Reached only when the kind matches none of the three branches.
    return CalculationOutcome::nothing();
}

}  // namespace calculator
