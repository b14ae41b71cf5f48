#include "earnings/ShopMainVC.h"

#include "platform/core/Application.h"
#include "platform/kits/Analytics.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/Label.h"
#include "platform/views/View.h"
#include "support/ValidateHelper.h"

namespace earnings {

ShopMainVC::ShopMainVC()
{
    setTitle(QStringLiteral("我的店铺"));
}

api::HttpClient& ShopMainVC::client()
{
    if (!m_httpClient) {
        m_httpClient = api::HttpClient::create();
        m_httpClient->setDelegate(weakAs<ShopMainVC>());
    }
    return *m_httpClient;
}

void ShopMainVC::loadView()
{
    const int w = platform::Application::screenWidth();
    auto* root = new platform::View(QRectF(0, 0, w, platform::Application::screenHeight()));
    root->setBackgroundColor(platform::rgb(240, 240, 240));
    m_info = new platform::Label(QRectF(20, 40, w - 40, 60), root);
    m_info->setNumberOfLines(0);
    m_info->setTextAlignment(Qt::AlignCenter);
    m_info->setTextColor(platform::rgb(50, 50, 50));
    m_info->setFontSize(15);
    setView(root);
}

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

void ShopMainVC::leftBarBtnAction(platform::Button*)
{
    if (auto nav = navigationController()) nav->popViewController(true);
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
