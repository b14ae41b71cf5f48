#include "earnings/WealthMainVC.h"

#include "platform/views/Label.h"
#include "support/ValidateHelper.h"

namespace earnings {

WealthMainVC::WealthMainVC() : EarningsPlaceholder(QStringLiteral("我的钱包")) {}

void WealthMainVC::viewDidLoad()
{
    EarningsPlaceholder::viewDidLoad();
    refresh();
}

void WealthMainVC::refresh()
{
    client().postuserGetwallet();
}

void WealthMainVC::getuserGetwalletWithStatus(bool status, const api::Answer& result)
{
    if (!status || !result || !m_info) return;
    const QJsonObject data = result->value(QStringLiteral("data")).toObject();
    m_info->setText(QStringLiteral("余额 ") +
                    support::ValidateHelper::judgeisNSStringNull(data.value(QStringLiteral("balance")), 2) +
                    QStringLiteral("元"));
}

}  // namespace earnings
