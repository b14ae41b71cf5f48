#include "earnings/ShopMainVC.h"

#include "platform/kits/Analytics.h"
#include "platform/views/Label.h"
#include "support/ValidateHelper.h"

namespace earnings {

ShopMainVC::ShopMainVC() : EarningsPlaceholder(QStringLiteral("我的店铺")) {}

void ShopMainVC::viewDidLoad()
{
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QStringLiteral("share_n.png"),
                                      QStringLiteral("share_p.png"), QString());
}

void ShopMainVC::viewWillAppear(bool)
{
    platform::Analytics::beginLogPageView(title());
    client().postGetShopInformation();
}

void ShopMainVC::viewWillDisappear(bool)
{
    platform::Analytics::endLogPageView(title());
}

void ShopMainVC::rightBarBtnAction(platform::Button*)
{
    // Sharing the shop comes with the full shop page.
}

void ShopMainVC::getShopInformationWithStatus(bool status, const api::Answer& result)
{
    if (!status || !result || !m_info) return;
    const QJsonObject data = result->value(QStringLiteral("data")).toObject();
    m_info->setText(QStringLiteral("楼盘 ") +
                    support::ValidateHelper::judgeisNSStringNull(data.value(QStringLiteral("collectednum")), 1) +
                    QStringLiteral("个"));
}

}  // namespace earnings
