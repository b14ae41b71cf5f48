#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace calculator {

class CalculatorOptions;

// The term and rate labels of the three loan forms, named like the screen's fields.
struct LoanFormLabels {
    QString shangZongNian;  // commercial term
    QString label_2;        // commercial rate
    QString gongZongNian;   // fund term
    QString zuHeNian;       // combined term
    QString label_6;        // combined commercial rate

    // Every term at "20年(240期)", every rate at "基准利率(6.55%)".
    static LoanFormLabels start(const CalculatorOptions& options);
    bool operator==(const LoanFormLabels&) const = default;
};

// Tags of the transparent buttons over the picker rows.
enum PickerTag {
    kTagCommercialTerm = 4,
    kTagCommercialRate = 5,
    kTagFundTerm = 9,
    kTagCombinedTerm = 11,
    kTagCombinedRate = 12,
};

// What the option picker opens with: its rows, the preselected row and its title.
struct PickerRequest {
    QStringList dataSource;
    int row = 0;
    QString type;  // "按揭年限" or "贷款利率"
};

// Which list a picker row opens and where the choice goes.
class OptionPickerRules {
public:
    // The picker for the row with this tag, preselecting the text that row shows, so confirming
    // an untouched picker keeps that row's choice. Nothing for any other tag.
    static std::optional<PickerRequest> requestForTag(int tag, const LoanFormLabels& labels,
                                                      const CalculatorOptions& options);

    // Writes a confirmed choice into the label of the form shown (by the loan kind) that the
    // picker's title names. Returns whether a label changed its text.
    static bool applyChoice(LoanFormLabels& labels, const QString& jiSuanType, const QString& text,
                            const QString& type);
};

}  // namespace calculator
