/*
 * Names the client stages and translates a row of the filter pop-up into request values.
 * filterCaptions() and filterForRow() share one row order and must be changed together.
 */
#include "clients/ClientStatus.h"

#include "clients/ClientTexts.h"
#include "clients/ClientValues.h"

namespace clients {

QString ClientStatus::nameOfStatus(int code)
{
    switch (code) {
    case 1: return QStringLiteral("已推荐");
    case 2: return QStringLiteral("已到访");
    case 3: return QStringLiteral("已排号");
    case 4: return QStringLiteral("已认购");
    case 5: return QStringLiteral("已签约");
    default: return QString();
    }
}

QStringList ClientStatus::filterCaptions()
{
    QStringList captions{texts::filterAll()};
    // The loop puts each stage at the row equal to its code, which lets filterForRow use the row
    // number as "statusfilter": row 3 is "已排号" and gives "3".
    for (int code = 1; code <= 5; ++code) captions << nameOfStatus(code);
    captions << texts::statusSettled() << texts::filterCancel();
    return captions;
}

std::optional<ClientStatus::Filter> ClientStatus::filterForRow(int row)
{
    if (row >= 0 && row <= 5) return Filter{ClientValues::integerText(row), QStringLiteral("2")};
    // Settled commission is not a stage: every stage, commission settled only.
    if (row == 6) return Filter{QStringLiteral("0"), QStringLiteral("1")};
    return std::nullopt;
}

}  // namespace clients
