#include "earnings/ShopMainVC.h"

#include "ui/BrokerActs.h"
#include "ui/UiTexts.h"

#include "earnings/CodeView.h"
#include "earnings/EarningsKit.h"
#include "earnings/EarningsTexts.h"
#include "earnings/ShareRecords.h"
#include "earnings/ShopUserCell.h"
#include "platform/core/Application.h"
#include "platform/kits/ShareKit.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "property/detail/BuldingDetailViewController.h"
#include "property/pickers/SalesEstateViewController.h"
#include "property/pickers/ShopMainCell.h"
#include "property/RecordValues.h"
#include "support/SeenFigures.h"
#include "support/ValidateHelper.h"
#include "support/Values.h"

#include <QJsonArray>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcShare)

namespace earnings {

using platform::ProgressHUD;

namespace {
constexpr qreal kRowHeight = 113;
constexpr qreal kAddHeight = 80;
constexpr int kAddTag = 100;

bool resultIsOne(const api::Answer& answer)
{
    return answer && support::Values::intValue(answer->value(QStringLiteral("result"))) == 1;
}
}  // namespace

ShopMainVC::ShopMainVC()
{
    setTitle(texts::shopTitle());
}

void ShopMainVC::loadView()
{
    auto* root = pageRoot();
    m_mainTable = pageTable(root);
    m_mainTable->setBackgroundColor(Qt::white);
    setView(root);
}

QWidget* ShopMainVC::addButtonView(qreal w)
{
    auto* footer = new platform::View(QRectF(0, 0, w, kAddHeight));
    footer->setBackgroundColor(Qt::white);
    m_addButton = new platform::Button(QRectF(0, 0, w, kAddHeight), footer);
    m_addButton->setBackgroundColor(platform::rgb(239, 239, 244));
    m_addButton->setTag(kAddTag);
    std::weak_ptr<ShopMainVC> weak = weakAs<ShopMainVC>();
    m_addButton->addTarget([weak] {
        if (auto s = weak.lock()) s->buttonClick();
    });
    auto* label = new platform::Label(QRectF(w / 2 + 20 - 50, kAddHeight / 2 - 15, 100, 30), m_addButton);
    label->setText(texts::addSalesBuilding());
    label->setTextAlignment(Qt::AlignCenter);
    label->setTextColor(platform::rgb(152, 152, 152));
    const QSize fit = label->sizeHint();
    label->setFrame(QRectF(w / 2 + 20 - fit.width() / 2.0, kAddHeight / 2 - fit.height() / 2.0, fit.width(), fit.height()));
    auto* plus = new platform::ImageView(
        QRectF(label->geometry().left() - 37.5 - 17.5, kAddHeight / 2 - 17.5, 35, 35), m_addButton);
    plus->setImageNamed(QStringLiteral("add_01_n"));
    plus->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return footer;
}

void ShopMainVC::viewDidLoad()
{
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QStringLiteral("share_n.png"),
                                      QStringLiteral("share_p.png"), QString());
    nameBarButtons(QString(), ui::texts::shareName());
    const qreal w = platform::Application::screenWidth();
    m_userCell = new ShopUserCell(w);
    std::weak_ptr<ShopMainVC> weak = weakAs<ShopMainVC>();
    m_userCell->codeButton()->addTarget([weak] {
        if (auto s = weak.lock()) s->btnClick();
    });
    m_mainTable->setTableHeaderView(m_userCell);
    m_mainTable->setTableFooterView(addButtonView(w));

    ui::PagedListOptions o;
    o.pageSize = 10;
    o.idKey = QStringLiteral("sid");
    o.check = ui::PagedListOptions::Check::Result;
    // The server answered: a refusal says its message (an expired sign-in, say) and keeps the rows.
    // The network placeholder is for an exchange that failed or a body that cannot be read; only
    // the failed exchange adds its alert.
    o.unreadableShowsNetworkError = true;
    o.alertWhenFailed = true;
    o.rowsOf = [](const QJsonObject& answer) -> std::optional<QJsonArray> {
        const QJsonValue items = answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("item"));
        if (items.isArray()) return items.toArray();
        return std::nullopt;
    };
    o.refreshDateKey = QStringLiteral("table");
    o.headerTexts = {QStringLiteral("下拉可以刷新了"), QStringLiteral("松开马上刷新了"), QStringLiteral("正在努力加载中...")};
    o.footerTexts = {QStringLiteral("上拉可以刷新了"), QStringLiteral("松开马上刷新了"), QStringLiteral("正在努力加载中...")};
    o.rowHeight = kRowHeight;
    m_list = ui::PagedListBinder<>::create(weakAs<ShopMainVC>(), m_mainTable, o);
    m_list->send = [](const ui::PageRequest& r, api::HttpClient& c) {
        c.postAlreadyBuildingsWithValueArray({QStringLiteral("3"), QString(), QString(), QStringLiteral("0"),
                                              QStringLiteral("1"), r.pageIndex(), r.pageSizeText()});
    };
    m_list->setCell<property::ShopMainCell>(
        QString::fromLatin1(property::ShopMainCell::kReuseIdentifier),
        [](property::ShopMainCell& cell, const QJsonObject& item, const platform::IndexPath&) {
            cell.addInformationWithDictionary(item);
        });
    m_list->onSelect = [this](const QJsonObject& item, const platform::IndexPath&) { openBuilding(item); };
    m_list->onDelete = [this](const QJsonObject& item, const platform::IndexPath&) {
        removeBuilding(property::textOf(item.value(QStringLiteral("sid"))));
    };
    m_list->onOutcome = [this](const ui::PageRequest&, const ui::PageOutcome& out) {
        // Every page 1 (the header, the placeholder's reload) brings the profile with it.
        if (out.send && !out.send->loadMore) getDataWithUserInfo();
    };
    // A building put into the shop or taken out elsewhere (the distribution picker opened from
    // here, the feed's heart), or a change whose answer was lost: the buildings loaded come again
    // where the broker has them.
    platform::NotificationCenter::defaultCenter().addObserver(
        weak, ui::acts::kShopChanged, [weak](const platform::Notification& note) {
            auto self = weak.lock();
            if (!self || note.object == self.get() || !self->m_list) return;
            self->m_list->reloadLoaded(self->m_list->paging().filter(), QString());
        });
    headerRereshing();
}

void ShopMainVC::viewWillAppear(bool)
{
    // Back from the building or the picker: the counters may have moved.
    getDataWithUserInfo();
}

void ShopMainVC::leftBarBtnAction(platform::Button*)
{
    popScreen(*this);
}

void ShopMainVC::headerRereshing()
{
    m_list->refresh();
}

void ShopMainVC::footerRereshing()
{
    m_list->loadMore();
}

void ShopMainVC::getDataWithUserInfo()
{
    ++m_profilesOut;
    sendRequest([](api::HttpClient& c) { c.postGetShopInformation(); },
                [self = sharedAs<ShopMainVC>()](bool status, const api::Answer& result) {
                    --self->m_profilesOut;
                    self->getShopInformationWithStatus(status, result);
                });
}

void ShopMainVC::getShopInformationWithStatus(bool status, const api::Answer& result)
{
    // A lost or unreadable profile stays quiet: the list's placeholder speaks for the page. A
    // refusal says why the row did not change; refused with the list for the same reason (an
    // expired sign-in), the broker reads it once.
    if (status && result && !resultIsOne(result))
        ui::showRefusal(support::ValidateHelper::judgeisNSStringNull(result->value(QStringLiteral("message")), 1));
    if (status && resultIsOne(result)) {
        const QJsonValue data = result->value(QStringLiteral("data"));
        if (data.isObject()) {
            QJsonObject profile = data.toObject();
            // Nulls become empty texts once, here: the row and the QR card read the same values.
            for (auto it = profile.begin(); it != profile.end(); ++it)
                if (it.value().isNull()) it.value() = QString();
            m_userInfoDic = profile;
            storeShopProfile(profile);
            // The broker's name, number and picture stay out of the log.
            qCInfo(lcShare).noquote() << QStringLiteral("店铺页面个人信息：%1").arg(maskedForLog(profile));
        }
    }
    userInformationWithCell();
}

void ShopMainVC::userInformationWithCell()
{
    if (!m_userCell) return;
    ShopProfile p = shopProfile(m_userInfoDic, property::textOfStored(QStringLiteral("lnickname")));
    // The counters are the ones an answer last gave this broker, "--" where none did: a profile
    // that failed to load leaves no caption standing without its number.
    const std::pair<QString*, QString> counters[] = {{&p.collected, QStringLiteral("shop.collectednum")},
                                                     {&p.gross, QStringLiteral("shop.gross")},
                                                     {&p.customers, QStringLiteral("shop.customernum")},
                                                     {&p.guides, QStringLiteral("shop.guidenum")}};
    for (const auto& [value, name] : counters) {
        if (!m_userInfoDic.isEmpty()) {
            if (value->isEmpty()) support::SeenFigures::forget(name);
            else support::SeenFigures::remember(name, *value);
        }
        *value = support::SeenFigures::shown(name);
    }
    m_userCell->fill(p);
}

void ShopMainVC::openBuilding(const QJsonObject& item)
{
    const QString sid = property::textOf(item.value(QStringLiteral("sid")));
    if (sid.isEmpty()) {
        ProgressHUD::showErrorWithStatus(texts::buildingDataError());
        return;
    }
    pushFrom(*this, std::make_shared<property::BuldingDetailViewController>(sid), true);
}

void ShopMainVC::buttonClick()
{
    pushFrom(*this, property::SalesEstateViewController::create(), true);
}

void ShopMainVC::btnClick()
{
    auto* window = platform::Application::instance() ? platform::Application::instance()->window() : nullptr;
    if (!window) return;
    auto* card = new CodeView(QString(), QRectF(0, 0, window->width(), window->height()), window);
    card->userInfomationWith(m_userInfoDic);
    card->show();
    card->raise();
}

void ShopMainVC::removeBuilding(const QString& sid)
{
    if (sid.isEmpty()) {
        ProgressHUD::showErrorWithStatus(texts::removeFailed());
        return;
    }
    const ProgressHUD::Ticket ticket = ProgressHUD::show();
    // The answer removes the row with this sid wherever it stands by then (a refresh may have
    // moved it), never the row at the index that was swiped.
    api::HttpClient::create()->postURLRequestWithValuesDictionary(
        QJsonObject{{QStringLiteral("sid"), sid}, {QStringLiteral("addorrm"), QStringLiteral("False")}},
        QStringLiteral("user/addcollectedhouse"),
        [self = sharedAs<ShopMainVC>(), sid, ticket](const api::Answer& answer) {
            ProgressHUD::dismiss(ticket);
            if (!resultIsOne(answer)) {
                ProgressHUD::showErrorWithStatus(texts::removeFailed());
                // An answer that cannot be read leaves it unknown, as a failed exchange does.
                if (!answer) self->buildingChangeLost(sid);
                return;
            }
            ProgressHUD::showSuccessWithStatus(texts::removed());
            self->m_list->removeRow(sid);
            ui::acts::postShopChanged(self.get(), sid);
        },
        [self = sharedAs<ShopMainVC>(), sid, ticket](const api::HttpError&) {
            ProgressHUD::dismiss(ticket);
            ProgressHUD::showErrorWithStatus(texts::removeFailed());
            self->buildingChangeLost(sid);
        });
}

void ShopMainVC::buildingChangeLost(const QString& sid)
{
    // Whether the server took it out is unknown: this list, and every screen that shows the shop,
    // ask again, as after a removal that went through.
    if (m_list) m_list->reloadLoaded(m_list->paging().filter(), QString());
    ui::acts::postShopChanged(this, sid);
}

void ShopMainVC::rightBarBtnAction(platform::Button*)
{
    platform::ShareKit::showShareSheet(shareTargets(), shopShare(Sharer::stored()),
                                       [](platform::ShareTarget, platform::ShareState state,
                                          const platform::ShareError& error) { handleShareResult(state, error); });
}

}  // namespace earnings
