#include "account/SystemSettingsMainViewController.h"

#include "account/AccountTexts.h"
#include "account/AccountsOrSecurityMainViewController.h"
#include "account/UpdateCheck.h"
#include "ui/HtmlViewController.h"
#include "platform/Analytics.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Config.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/ProgressHUD.h"
#include "platform/View.h"
#include "support/ZephImageCache.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QUrl>

Q_DECLARE_LOGGING_CATEGORY(lcLogin)

namespace account {

using platform::ProgressHUD;

namespace {
constexpr int kClearCacheTag = 11;
constexpr int kForcedTag = 12;
constexpr int kOptionalTag = 13;
}  // namespace

SystemSettingsMainViewController::SystemSettingsMainViewController() = default;

api::HttpClient& SystemSettingsMainViewController::client()
{
    if (!m_httpClient) {
        m_httpClient = api::HttpClient::create();
        m_httpClient->setDelegate(weakAs<SystemSettingsMainViewController>());
    }
    return *m_httpClient;
}

QString SystemSettingsMainViewController::cacheSizeText(qint64 bytes)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f MB", double(bytes) / 1024.0 / 1024.0);
    return QString::fromLatin1(buf);
}

QString SystemSettingsMainViewController::dialUrlFor(const QString& serviceTel)
{
    QString digits;
    for (QChar c : serviceTel)
        if ((c >= '0' && c <= '9') || c == '+' || c == '-') digits.append(c);
    return digits.isEmpty() ? QString() : QStringLiteral("tel:") + digits;
}

void SystemSettingsMainViewController::loadView()
{
    auto* root = new platform::View(QRectF(0, 0, platform::Application::screenWidth(),
                                           platform::Application::screenHeight()));
    root->setBackgroundColor(platform::rgb(240, 240, 240));
    m_mainTable = new RowList(root);
    m_mainTable->setGeometry(0, 0, root->width(), root->height());
    setView(root);
}

void SystemSettingsMainViewController::viewDidLoad()
{
    setTitle(QStringLiteral("设置"));
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), QString());
    m_tempBundleid = platform::Application::instance()->infoValue(QStringLiteral("CFBundleIdentifier"));
    reloadData();
}

void SystemSettingsMainViewController::viewWillAppear(bool)
{
    platform::Analytics::beginLogPageView(title());
}

void SystemSettingsMainViewController::viewWillDisappear(bool)
{
    platform::Analytics::endLogPageView(title());
}

void SystemSettingsMainViewController::reloadData()
{
    m_mainTable->clear();
    m_mainTable->addSection(10);
    QStringList first{QStringLiteral("账号与安全"), QStringLiteral("为汀岚打分"), QStringLiteral("清理缓存")};
    if (!isSiblingBundle(m_tempBundleid)) first << QStringLiteral("检查更新");
    for (int i = 0; i < first.size(); ++i) {
        Row* row = m_mainTable->addRow(first[i], 44, [this, i] { didSelectRow(0, i); });
        row->setDisclosure(true);
        if (i == 2) {
            const int w = m_mainTable->width();
            m_cacheSize = new platform::Label(QRectF(w - 130, 0, 100, 44), row);
            m_cacheSize->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_cacheSize->setFontSize(15);
            m_cacheSize->setTextColor(Qt::gray);
            m_cacheSize->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_cacheSize->setText(cacheSizeText(support::ZephImageCache::sharedImageCache().getSize()));
            m_cacheSize->show();
        }
    }
    m_mainTable->addSection(10);
    const QStringList second{QStringLiteral("关于我们"), QStringLiteral("联系经纪人客服")};
    for (int i = 0; i < second.size(); ++i)
        m_mainTable->addRow(second[i], 44, [this, i] { didSelectRow(1, i); })->setDisclosure(true);

    auto* footer = new platform::View(QRectF(0, 0, m_mainTable->width(), 118));
    auto* logout = new platform::Button(QRectF(20, 30, m_mainTable->width() - 40, 44), footer);
    logout->setBackgroundImageNamed(QStringLiteral("btn_red_n.png"));
    logout->setBackgroundImageNamed(QStringLiteral("btn_red_p.png"), platform::Button::Highlighted);
    logout->setBackgroundImageNamed(QStringLiteral("btn_red_p.png"), platform::Button::Selected);
    logout->setBackgroundColor(platform::rgb(233, 87, 87));
    logout->setCornerRadius(5);
    logout->setTitle(QStringLiteral("退出账号"));
    logout->setTitleColor(Qt::white);
    logout->addTarget([this] { loginOutAction(); });
    m_mainTable->addFooter(footer, 118);
}

void SystemSettingsMainViewController::leftBarBtnAction(platform::Button*)
{
    if (auto nav = navigationController()) nav->popViewController(true);
}

void SystemSettingsMainViewController::didSelectRow(int section, int row)
{
    auto* app = platform::Application::instance();
    if (section == 0) {
        if (row == 0) {
            if (auto nav = navigationController())
                nav->pushViewController(std::make_shared<AccountsOrSecurityMainViewController>(), true);
        } else if (row == 1) {
            const QUrl store(platform::Config::current().value(QStringLiteral("appStoreUrl")));
            if (store.isValid() && !store.isEmpty()) app->openURL(store);
        } else if (row == 2) {
            auto alert = platform::AlertView::create(QStringLiteral("清理缓存"), QStringLiteral("是否确认清理缓存"),
                                                     sharedAs<SystemSettingsMainViewController>(), texts::kCancel,
                                                     {texts::kOk});
            alert->setTag(kClearCacheTag);
            alert->show();
        } else if (row == 3) {
            shouldUpdata();
        }
        return;
    }
    if (row == 0) {
        if (auto nav = navigationController()) {
            auto page = std::make_shared<ui::HtmlViewController>();
            page->setUrlString(apiHostPage(QStringLiteral("/qorvagent/html/aboutus.html")));
            page->setTitle(QStringLiteral("关于我们"));
            nav->pushViewController(page, true);
        }
    } else {
        // Only dial characters reach the dialler, and only when a number is stored.
        const QString url = dialUrlFor(storedText(QStringLiteral("servicetel")));
        if (!url.isEmpty()) app->openURL(QUrl(url));
    }
}

void SystemSettingsMainViewController::loginOutAction()
{
    platform::NotificationCenter::defaultCenter().post(texts::kLogoutNotification);
}

void SystemSettingsMainViewController::shouldUpdata()
{
    m_httpUpdateUrl.clear();
    auto self = sharedAs<SystemSettingsMainViewController>();
    client().postURLRequestWithValuesDictionary(
        updateRequestFields(), QStringLiteral("common/updateapp"),
        [self](const api::Answer& answer) {
            qCInfo(lcLogin).noquote() << "appVersion =" << appVersionText() << "result ="
                                     << (answer ? QString::fromUtf8(QJsonDocument(*answer).toJson(QJsonDocument::Compact))
                                                : QStringLiteral("(null)"));
            const UpdateDecision d = decideUpdate(answer);
            if (d.kind == UpdateDecision::Kind::ErrorMark) {
                ProgressHUD::showErrorWithStatus(d.message);
                return;
            }
            self->m_httpUpdateUrl = d.url;
            qCInfo(lcLogin).noquote() << appVersionText() << "- server" << d.serverVersion;
            if (d.kind == UpdateDecision::Kind::Current) {
                ProgressHUD::showSuccessWithStatus(QStringLiteral("当前已为最新版本.无需更新!"));
                return;
            }
            const bool forced = d.kind == UpdateDecision::Kind::Forced;
            auto alert = platform::AlertView::create(
                texts::kUpdateTitle, QStringLiteral("当前有新版本,是否更新？"), self, forced ? QString() : texts::kCancel,
                {forced ? texts::kUpdateNow : texts::kOk});
            alert->setTag(forced ? kForcedTag : kOptionalTag);
            alert->show();
        },
        [](const api::HttpError&) {});
}

void SystemSettingsMainViewController::alertViewClickedButtonAtIndex(platform::AlertView& alert, int index)
{
    if (alert.tag() == kClearCacheTag) {
        if (index != 1) return;
        auto& cache = support::ZephImageCache::sharedImageCache();
        cache.clearDisk();
        cache.clearMemory();
        cache.waitForDiskWork();
        ProgressHUD::showSuccessWithStatus(QStringLiteral("缓存清理成功!"));
        reloadData();
        return;
    }
    if ((alert.tag() == kForcedTag && index == 0) || (alert.tag() == kOptionalTag && index == 1)) {
        const QUrl url(m_httpUpdateUrl);
        if (url.isValid() && !url.isEmpty()) platform::Application::instance()->openURL(url);
    }
}

void SystemSettingsMainViewController::getUpdataVersionWithStatus(bool status, const api::Answer& result)
{
    if (!status || answerInt(result, QStringLiteral("result")) != 1) return;
    auto alert = platform::AlertView::create(QStringLiteral("更新信息"), QStringLiteral("当前版本v1.0，暂时没有更新！"),
                                             nullptr, texts::kCancel, {texts::kOk});
    alert->setTag(30);
    alert->show();
}

}  // namespace account
