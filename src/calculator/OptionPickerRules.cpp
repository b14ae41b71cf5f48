/*
 * Links the loan form's picker rows to their option lists, in both directions. A tapped row's tag
 * becomes a request with list, title and preselected row; the confirmed text then goes back into a
 * label chosen by loan kind and picker title. Nothing is stored here: the caller owns the labels
 * and passes them in each time.
 */
#include "calculator/OptionPickerRules.h"

#include "calculator/CalculatorOptions.h"
#include "calculator/CalculatorTexts.h"

#include <algorithm>

namespace calculator {

LoanFormLabels LoanFormLabels::start(const CalculatorOptions& options)
{
    LoanFormLabels labels;
    labels.shangZongNian = labels.gongZongNian = labels.zuHeNian = options.startTerm();
    labels.label_2 = labels.label_6 = options.startRate();
    return labels;
}

std::optional<PickerRequest> OptionPickerRules::requestForTag(int tag, const LoanFormLabels& labels,
                                                              const CalculatorOptions& options)
{
    PickerRequest request;
    // Points into the caller's labels, so the shown text is not copied and the pointer serves only
    // within this call.
    const QString* shown = nullptr;
    switch (tag) {
    case kTagCommercialTerm: shown = &labels.shangZongNian; break;
    case kTagFundTerm: shown = &labels.gongZongNian; break;
    case kTagCombinedTerm: shown = &labels.zuHeNian; break;
    case kTagCommercialRate: shown = &labels.label_2; break;
    case kTagCombinedRate: shown = &labels.label_6; break;
    default: return std::nullopt;
    }
    // Unknown tags have already returned, so a tag that is not a term is one of the two rates.
    const bool term = tag == kTagCommercialTerm || tag == kTagFundTerm || tag == kTagCombinedTerm;
    request.dataSource = term ? options.array_2() : options.array_4();
    // applyChoice compares against these same two texts, so the title must come back unchanged.
    request.type = QString::fromUtf8(term ? texts::kPickerTerm : texts::kPickerRate);
    // A label always holds an entry of its list; should it not, the wheel starts at the top.
    request.row = int(std::max<qsizetype>(0, request.dataSource.indexOf(*shown)));
    return request;
}

bool OptionPickerRules::applyChoice(LoanFormLabels& labels, const QString& jiSuanType, const QString& text,
                                    const QString& type)
{
    const bool term = type == QString::fromUtf8(texts::kPickerTerm);
    const bool rate = type == QString::fromUtf8(texts::kPickerRate);
    QString* target = nullptr;
    if (jiSuanType == QString::fromUtf8(texts::kCommercial))
        target = term ? &labels.shangZongNian : rate ? &labels.label_2 : nullptr;
    else if (jiSuanType == QString::fromUtf8(texts::kFund))
        target = term ? &labels.gongZongNian : nullptr;  // the fund rate is fixed
    else if (jiSuanType == QString::fromUtf8(texts::kCombined))
        target = term ? &labels.zuHeNian : rate ? &labels.label_6 : nullptr;
    // No target means the form has no such label, as with a rate under the fund kind; an equal
    // text also reports no change.
    if (!target || *target == text)
        return false;
    *target = text;
    return true;
}

}  // namespace calculator
