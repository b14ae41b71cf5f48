/*
 * Shows the settings table and carries out what its rows ask for: opening further screens,
 * clearing the image cache, checking for an update, dialling customer service and logging out. Row
 * taps end in didSelectRow(). The cache and update rows raise alerts, and each alert's tag tells
 * alertViewClickedButtonAtIndex() what was being confirmed. Between the update answer and the
 * button press, the download address waits in m_httpUpdateUrl.
 */
#include "account/SystemSettingsMainViewController.h"

#include "account/AccountKit.h"

#include "account/AccountTexts.h"
#include "account/AccountsOrSecurityMainViewController.h"
#include "account/UpdateCheck.h"
#include "ui/HtmlViewController.h"
#include "platform/core/Application.h"
#include "platform/kits/Dialer.h"
#include "platform/views/Button.h"
#include "support/Dial.h"
#include "support/Values.h"
#include "platform/core/Config.h"
#include "platform/views/Label.h"
#include "platform/screens/NavigationController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/views/ProgressHUD.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/View.h"
#include "support/ZephImageCache.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QUrl>

Q_DECLARE_LOGGING_CATEGORY(lcLogin)

namespace account {

using platform::ProgressHUD;

namespace {
// These tags are the only link between an alert and its handling, so they must differ from one
// another.
constexpr int kClearCacheTag = 11;
constexpr int kForcedTag = 12;
constexpr int kOptionalTag = 13;
}  // namespace

SystemSettingsMainViewController::SystemSettingsMainViewController() = default;

api::HttpClient& SystemSettingsMainViewController::client()
{
    // The client is made on first use and then kept. It gets a weak link back, because the screen
    // owns the client and a strong one would keep both alive.
    if (!m_httpClient) {
        m_httpClient = api::HttpClient::create();
        m_httpClient->setDelegate(weakAs<SystemSettingsMainViewController>());
    }
    return *m_httpClient;
}

QString SystemSettingsMainViewController::cacheSizeText(qint64 bytes)
{
    // Megabytes are counted in steps of 1024: 1572864 bytes are 1.5 MB, shown with two decimals. A
    // cache of a few kilobytes therefore reads as zero.
    return support::Values::formatFixed(double(bytes) / 1024.0 / 1024.0, 2) + QStringLiteral(" MB");
}

void SystemSettingsMainViewController::loadView()
{
    auto* root = screenRoot();
    m_mainTable = groupedTableFilling(root);
    m_mainTable->setDataSource(this);
    m_mainTable->setDelegate(this);
    setView(root);
}

void SystemSettingsMainViewController::viewDidLoad()
{
    setTitle(QStringLiteral("设置"));
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), QString());
    m_tempBundleid = platform::Application::instance()->infoValue(QStringLiteral("CFBundleIdentifier"));
    // The number of rows depends on the bundle identifier, so the table is loaded again once that
    // is known.
    m_mainTable->reloadData();
}

int SystemSettingsMainViewController::numberOfRowsInSection(platform::TableView&, int section)
{
    // A sibling bundle loses the last row, "检查更新". Because it is the last, the other rows keep
    // their numbers and didSelectRow() needs no adjustment.
    if (section == 0) return isSiblingBundle(m_tempBundleid) ? 3 : 4;
    return 2;
}

platform::TableViewCell* SystemSettingsMainViewController::cellForRowAtIndexPath(platform::TableView& table,
                                                                                  const platform::IndexPath& path)
{
    // The positions here must match the row numbers in didSelectRow() and the counts in
    // numberOfRowsInSection(). The null entries lie beyond the second section's two rows and must
    // not be reached.
    static const char* const titles[2][4] = {{"账号与安全", "为汀岚打分", "清理缓存", "检查更新"},
                                             {"关于我们", "联系经纪人客服", nullptr, nullptr}};
    // A new cell is made on each call, so the size label added below cannot pile up on a reused
    // one.
    auto* cell = new platform::TableViewCell(platform::TableViewCellStyle::Value1, QStringLiteral("CellIdentifier"));
    cell->textLabel()->setText(QString::fromUtf8(titles[path.section][path.row]));
    cell->textLabel()->setFontSize(15);
    cell->textLabel()->setTextColor(platform::rgb(50, 50, 50));
    cell->setAccessoryType(platform::TableViewCellAccessory::DisclosureIndicator);
    if (path.section == 0 && path.row == 2) {
        // Read afresh each time the row is made, so a cleared cache shows at once.
        m_cacheSize = new platform::Label(QRectF(table.width() - 130, 0, 100, 44), cell);
        // The label ends 30 short of the table's right edge, leaving room for the disclosure
        // indicator: in a table 375 wide it runs from 245 to 345.
        m_cacheSize->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_cacheSize->setFontSize(15);
        m_cacheSize->setTextColor(Qt::gray);
        // Taps on the size text pass through to the row, which would otherwise not react there.
        m_cacheSize->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_cacheSize->setText(cacheSizeText(support::ZephImageCache::sharedImageCache().getSize()));
        m_cacheSize->show();
    }
    return cell;
}

qreal SystemSettingsMainViewController::heightForFooterInSection(platform::TableView&, int section)
{
    // 118 is also the height of the footer view built below, where the button takes 30 to 74. The
    // first section's footer gets practically no height.
    return section == 1 ? 118 : 0.00001;
}

QWidget* SystemSettingsMainViewController::viewForFooterInSection(platform::TableView& table, int section)
{
    if (section != 1) return nullptr;
    auto* footer = new platform::View(QRectF(0, 0, table.width(), 118));
    // The button sits inside this screen's own view, so a strong capture would let the screen keep
    // itself alive.
    std::weak_ptr<SystemSettingsMainViewController> weak = weakAs<SystemSettingsMainViewController>();
    auto* logout = redButton(footer, QRectF(20, 30, table.width() - 40, 44), QStringLiteral("退出账号"),
                             [weak] { if (auto s = weak.lock()) s->loginOutAction(); });
    logout->setBackgroundImageNamed(QStringLiteral("btn_red_n.png"));
    logout->setBackgroundImageNamed(QStringLiteral("btn_red_p.png"), platform::Button::Highlighted);
    logout->setBackgroundImageNamed(QStringLiteral("btn_red_p.png"), platform::Button::Selected);
    return footer;
}

void SystemSettingsMainViewController::didSelectRowAtIndexPath(platform::TableView& table,
                                                               const platform::IndexPath& path)
{
    table.deselectRow(path, true);
    didSelectRow(path.section, path.row);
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
            // The store page is a setting; when it is empty or malformed, the tap does nothing.
            const QUrl store(platform::Config::current().value(QStringLiteral("appStoreUrl")));
            if (store.isValid() && !store.isEmpty()) app->openURL(store);
        } else if (row == 2) {
            // Nothing is cleared yet: that happens in alertViewClickedButtonAtIndex(), once the
            // confirming button is pressed.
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
        // The number shows first, with "取消" and "呼叫"; only dial characters reach the dialler, and
        // without a stored number nothing shows, as at the client's hot-line.
        platform::Dialer::dial(QUrl(support::Dial::urlFor(storedText(QStringLiteral("servicetel")))));
    }
}

void SystemSettingsMainViewController::loginOutAction()
{
    // The screen neither ends the session nor leaves by itself; it only announces the logout, and
    // whoever observes the notification has to act on it.
    platform::NotificationCenter::defaultCenter().post(texts::kLogoutNotification);
}

void SystemSettingsMainViewController::shouldUpdata()
{
    // The address of an earlier check is dropped first, so a check that fails or brings an error
    // mark leaves no old one behind.
    m_httpUpdateUrl.clear();
    // The callback holds the screen strongly, so it can still store the address and act as the
    // alert's delegate if the screen was popped while the request was out.
    auto self = sharedAs<SystemSettingsMainViewController>();
    client().postURLRequestWithValuesDictionary(
        updateRequestFields(), QStringLiteral("common/updateapp"),
        [self](const api::Answer& answer) {
            qCInfo(lcLogin).noquote() << "appVersion =" << appVersionText() << "result ="
                                     << (answer ? QString::fromUtf8(QJsonDocument(*answer).toJson(QJsonDocument::Compact))
                                                : QStringLiteral("(null)"));
            const UpdateDecision d = decideUpdate(answer);
            // An error mark shows its message and stops before an address is stored or an alert is
            // raised.
            if (d.kind == UpdateDecision::Kind::ErrorMark) {
                ProgressHUD::showErrorWithStatus(d.message);
                return;
            }
            // Stored before the alert appears, because the button handler reads the address from
            // here.
            self->m_httpUpdateUrl = d.url;
            qCInfo(lcLogin).noquote() << appVersionText() << "- server" << d.serverVersion;
            if (d.kind == UpdateDecision::Kind::Current) {
                ProgressHUD::showSuccessWithStatus(QStringLiteral("当前已为最新版本.无需更新!"));
                return;
            }
            // A forced update has an empty cancel title and a single button, which the handler
            // expects at index 0. An optional one has cancel at 0 and the confirming button at 1.
            // Changing the buttons here means changing the indexes there.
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
        // Index 0 is cancel, which leaves the cache as it is.
        if (index != 1) return;
        auto& cache = support::ZephImageCache::sharedImageCache();
        cache.clearDisk();
        cache.clearMemory();
        // Reloading the table reads the cache size again, so the disk work has to be finished by
        // then, or the row could still show the old size.
        cache.waitForDiskWork();
        ProgressHUD::showSuccessWithStatus(QStringLiteral("缓存清理成功!"));
        m_mainTable->reloadData();
        return;
    }
    // The confirming button is 0 for a forced update and 1 for an optional one. An empty or
    // malformed address opens nothing.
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
    // This alert has no delegate, so its buttons do not lead to the handler above, and its tag
    // matches none of the three handled there.
    alert->setTag(30);
    alert->show();
}

}  // namespace account
