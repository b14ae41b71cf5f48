#include "account/MyMainViewController.h"

#include "account/InfoDetailViewController.h"
#include "account/RemoteImageView.h"
#include "account/SystemSettingsMainViewController.h"
#include "calculator/FangDaiViewController.h"
#include "earnings/LeaderboardViewController.h"
#include "earnings/ShopMainVC.h"
#include "earnings/WealthMainVC.h"
#include "platform/Analytics.h"
#include "platform/Application.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/View.h"
#include "support/ValidateHelper.h"
#include "ui/CustomTabBarController.h"
#include "ui/HtmlViewController.h"

namespace account {

using support::ValidateHelper;

namespace {
constexpr qreal kProfileHeight = 158;

std::shared_ptr<ui::HtmlViewController> webPage(const QString& title, const QString& url)
{
    auto page = std::make_shared<ui::HtmlViewController>();
    page->setUrlString(url);
    page->setTitle(title);
    return page;
}
}

MyMainCell::MyMainCell(QWidget* parent) : Row(QString(), kProfileHeight, parent)
{
    const int w = width();
    m_userImage = new RemoteImageView(QRectF(15, 20, 60, 60), this);
    m_userImage->setCornerRadius(30);
    m_userImage->setImageNamed(QStringLiteral("default_user"));
    m_userImage->setBackgroundColor(platform::rgb(220, 220, 220));
    m_userImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto label = [this](const QRectF& frame, qreal size, const QColor& color) {
        auto* l = new platform::Label(frame, this);
        l->setFontSize(size);
        l->setTextColor(color);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        return l;
    };
    m_userName = label(QRectF(90, 18, w - 120, 22), 17, platform::rgb(50, 50, 50));
    m_telLabel = label(QRectF(90, 42, w - 120, 20), 13, Qt::gray);
    m_announceLable = label(QRectF(90, 64, w - 120, 20), 13, Qt::gray);

    auto* divider = new platform::View(QRectF(0, 104, w, 1), this);
    divider->setBackgroundColor(platform::rgb(230, 230, 230));
    divider->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_commissionButton = new platform::Button(QRectF(0, 105, w / 2, 53), this);
    m_propertyButton = new platform::Button(QRectF(w / 2, 105, w - w / 2, 53), this);
    m_commissionlabel = label(QRectF(0, 0, w / 2, 53), 15, platform::rgb(50, 50, 50));
    m_commissionlabel->setParent(m_commissionButton);
    m_propertyLabel = label(QRectF(0, 0, w - w / 2, 53), 15, platform::rgb(50, 50, 50));
    m_propertyLabel->setParent(m_propertyButton);
    for (platform::Label* l : {m_commissionlabel, m_propertyLabel}) {
        l->setTextAlignment(Qt::AlignCenter);
        l->show();
    }
    m_commissionButton->addTarget([this] { commissionAction(); });
    m_propertyButton->addTarget([this] { propertyAction(); });
    setHighlightsOnTap(false);
}

void MyMainCell::commissionAction()
{
    if (m_delegate) m_delegate->myMainActionTag(1);
}

void MyMainCell::propertyAction()
{
    if (m_delegate) m_delegate->myMainActionTag(2);
}

// ---------------------------------------------------------------------------------------------

MyMainViewController::MyMainViewController() = default;

void MyMainViewController::loadView()
{
    auto* root = new platform::View(QRectF(0, 0, platform::Application::screenWidth(),
                                           platform::Application::screenHeight()));
    root->setBackgroundColor(platform::rgb(240, 240, 240));
    m_mainTable = new RowList(root);
    m_mainTable->setGeometry(0, 0, root->width(), root->height());
    setView(root);
}

void MyMainViewController::viewDidLoad()
{
    setTitle(QStringLiteral("我的"));
    initCustomNavationBarWithLeftBool(false, QString(), QString(), false, QString(), QString(), QString());
    m_userInfoDic = QJsonObject();

    m_cell = new MyMainCell(m_mainTable);
    m_cell->setDelegate(this);
    m_mainTable->addFooter(m_cell, kProfileHeight);
    m_cell->addTarget([this] { didSelectProfile(); });
    m_mainTable->addSection(10);
    const struct {
        const char* title;
        const char* image;
    } rows[] = {{"排行榜", "shape"}, {"邀请好友", "invite"}, {"使用帮助", "help"}, {"计算器", "calculator"}, {"设置", "settings"}};
    int index = 0;
    for (const auto& r : rows) {
        Row* row = m_mainTable->addRow(QString::fromUtf8(r.title), 44, [this, index] { didSelectRow(index); });
        row->setIconNamed(QString::fromLatin1(r.image));
        row->setDisclosure(true);
        ++index;
    }
    reloadData();
}

void MyMainViewController::viewWillAppear(bool)
{
    platform::Analytics::beginLogPageView(title());
}

void MyMainViewController::viewDidAppear(bool)
{
    if (auto tabs = ui::customTabBarController(this); tabs && tabs->tabBarHidden()) tabs->hidesTabBar(false, true);
    getDataWithUserInfo();
}

void MyMainViewController::viewWillDisappear(bool)
{
    platform::Analytics::endLogPageView(title());
}

void MyMainViewController::getDataWithUserInfo()
{
    if (!m_httpClient) {
        m_httpClient = api::HttpClient::create();
        m_httpClient->setDelegate(weakAs<MyMainViewController>());
    }
    m_httpClient->postGetShopInformation();
}

void MyMainViewController::getShopInformationWithStatus(bool status, const api::Answer& result)
{
    if (status && answerInt(result, QStringLiteral("result")) == 1) {
        const QJsonValue data = answerValue(result, QStringLiteral("data"));
        // Anything but an object leaves the page as it was.
        if (data.isObject()) m_userInfoDic = data.toObject();
    }
    reloadData();
}

void MyMainViewController::reloadData()
{
    if (!m_cell) return;
    const QJsonObject& p = m_userInfoDic;
    auto text = [&p](const char* key) { return ValidateHelper::judgeisNSStringNull(p.value(QLatin1String(key)), 1); };

    m_cell->userImage()->setImageWithURL(text("headimg"), QStringLiteral("default_user"));
    const QJsonValue nick = p.value(QStringLiteral("nickname"));
    QString name = text("nickname");
    if (nick.isString() && nick.toString().isEmpty()) name = storedText(QStringLiteral("lnickname"));
    m_cell->userName()->setText(name);

    const QJsonValue city = p.value(QStringLiteral("city"));
    if (p.isEmpty() || (city.isString() && city.toString().isEmpty()))
        m_cell->telLabel()->setText(text("phone"));
    else
        m_cell->telLabel()->setText(QStringLiteral("[") + text("city") + QStringLiteral("]") + text("phone"));
    m_cell->announceLable()->setText(text("declaration"));
    m_cell->commissionlabel()->setAttributedRuns(ValidateHelper::Label2ColorCombinationsWithValues1(
        QStringLiteral("佣金 "), ValidateHelper::judgeisNSStringNull(p.value(QStringLiteral("gross")), 2),
        QStringLiteral("元")));
    m_cell->propertyLabel()->setAttributedRuns(ValidateHelper::Label2ColorCombinationsWithValues1(
        QStringLiteral("楼盘 "), text("collectednum"), QStringLiteral("个")));
}

void MyMainViewController::push(const std::shared_ptr<platform::ViewController>& screen)
{
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
    if (auto tabs = ui::customTabBarController(this)) tabs->hidesTabBar(true, true);
}

void MyMainViewController::didSelectRow(int row)
{
    switch (row) {
    case 0: push(earnings::LeaderboardViewController::init()); break;
    case 1:
        push(webPage(QStringLiteral("邀请好友"), apiHostPage(QStringLiteral("/qorvagent/html/yaoqing_friend.html"))));
        break;
    case 2: push(webPage(QStringLiteral("使用帮助"), apiHostPage(QStringLiteral("/qorvagent/html/Help.html")))); break;
    case 3: push(calculator::FangDaiViewController::init()); break;
    case 4: push(std::make_shared<SystemSettingsMainViewController>()); break;
    default: break;
    }
}

void MyMainViewController::didSelectProfile()
{
    push(InfoDetailViewController::initWithInformationDictionary(m_userInfoDic));
}

void MyMainViewController::myMainActionTag(int tag)
{
    if (tag == 1) push(earnings::WealthMainVC::init());
    else if (tag == 2) push(earnings::ShopMainVC::init());
}

}  // namespace account
