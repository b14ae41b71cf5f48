/*
 * Draws the broker's own page: a profile cell in section 0 of a table and a fixed menu in the rows
 * below it. Each appearance of the page asks the server for the profile; the answer replaces the
 * shared profile dictionary and reloads the table, and the reload is what copies the new values
 * into the cell. The two money and property figures travel separately, through a store keyed by
 * name, so they can still be shown when a load brings nothing. Taps on the profile, its two
 * buttons and the menu all end in one push helper, which also hides the tab bar until the page
 * appears again.
 */
#include "account/MyMainViewController.h"

#include "account/AccountKit.h"
#include "account/InfoDetailViewController.h"
#include "account/RemoteImageView.h"
#include "account/SystemSettingsMainViewController.h"
#include "calculator/FangDaiViewController.h"
#include "earnings/LeaderboardViewController.h"
#include "earnings/ShopMainVC.h"
#include "earnings/WealthMainVC.h"
#include "platform/core/Application.h"
#include "platform/views/Label.h"
#include "platform/screens/NavigationController.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/View.h"
#include "support/SeenFigures.h"
#include "support/Session.h"
#include "support/ValidateHelper.h"
#include "ui/CustomTabBarController.h"
#include "ui/HtmlViewController.h"

#include <algorithm>

namespace account {

using support::ValidateHelper;

namespace {
// Matches the layout built in the cell's constructor: the buttons start at 105 and are 53 high, so
// they end at 158. Moving or resizing them means changing this too, because the table takes its
// row height from here.
constexpr qreal kProfileHeight = 158;
// The answer handler writes under these keys and the profile cell reads under them, so both sides
// must go on using the same constants.
const QString kGrossFigure = QStringLiteral("me.gross");
const QString kPropertiesFigure = QStringLiteral("me.collectednum");

std::shared_ptr<ui::HtmlViewController> webPage(const QString& title, const QString& url)
{
    auto page = std::make_shared<ui::HtmlViewController>();
    page->setUrlString(url);
    page->setTitle(title);
    return page;
}
}

MyMainCell::MyMainCell(QWidget* parent)
    : platform::TableViewCell(platform::TableViewCellStyle::Default, QStringLiteral("MyMainCell"), parent)
{
    const int w = platform::Application::screenWidth();
    resize(w, int(kProfileHeight));
    m_userImage = new RemoteImageView(QRectF(15, 20, 60, 60), this);
    m_userImage->setCornerRadius(30);
    m_userImage->setImageNamed(QStringLiteral("default_user"));
    m_userImage->setBackgroundColor(platform::rgb(220, 220, 220));
    // The picture and the labels let mouse events through, so a tap on them reaches the cell or
    // button beneath and still counts as a tap on it.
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
    // The right half takes what integer division leaves over: at a width of 375 the left button
    // gets 187 and the right one 188, leaving no gap at the edge.
    m_propertyButton = new platform::Button(QRectF(w / 2, 105, w - w / 2, 53), this);
    m_commissionlabel = label(QRectF(0, 0, w / 2, 53), 15, platform::rgb(50, 50, 50));
    // The label's frame starts at 0,0 because it is relative to the button from here on, not to
    // the cell.
    m_commissionlabel->setParent(m_commissionButton);
    m_propertyLabel = label(QRectF(0, 0, w - w / 2, 53), 15, platform::rgb(50, 50, 50));
    m_propertyLabel->setParent(m_propertyButton);
    for (platform::Label* l : {m_commissionlabel, m_propertyLabel}) {
        l->setTextAlignment(Qt::AlignCenter);
        // Changing a widget's parent hides it in Qt, so without this call both captions would stay
        // invisible.
        l->show();
    }
    m_commissionButton->addTarget([this] { commissionAction(); });
    m_propertyButton->addTarget([this] { propertyAction(); });
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

// Tags 1 and 2 are the whole agreement between the cell and its delegate; they must match the
// branches in myMainActionTag. With no delegate set the tap does nothing.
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
    auto* root = screenRoot();
    m_mainTable = groupedTableFilling(root);
    setView(root);
}

void MyMainViewController::viewDidLoad()
{
    setTitle(QStringLiteral("我的"));
    initCustomNavationBarWithLeftBool(false, QString(), QString(), false, QString(), QString(), QString());
    m_mainTable->setBackgroundColor(Qt::transparent);
    m_mainTable->setTableFooterView(new platform::View(QRectF(0, 0, 0, 0)));
    // Starting from an empty object lets the first reload draw before any answer: the name falls
    // back to the session's nickname and the figures to those last seen.
    m_userInfoDic = QJsonObject();
    // Registered before the reload below, since the profile row is dequeued by this identifier and
    // cast to MyMainCell without a check. The factory must therefore go on producing that type.
    m_mainTable->registerCell(QStringLiteral("MyMainCell"), [] { return new MyMainCell; });
    m_mainTable->setDataSource(this);
    m_mainTable->setDelegate(this);
    m_mainTable->reloadData();
}

qreal MyMainViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& path)
{
    return path.section == 0 ? kProfileHeight : 44;
}

platform::TableViewCell* MyMainViewController::cellForRowAtIndexPath(platform::TableView& table,
                                                                     const platform::IndexPath& path)
{
    if (path.section == 0) {
        auto* cell = static_cast<MyMainCell*>(table.dequeueReusableCell(QStringLiteral("MyMainCell")));
        cell->setDelegate(this);
        // Refilled on every request for the row, because a dequeued cell may still hold the values
        // of an earlier load.
        fillProfileCell(*cell);
        m_cell = cell;
        return cell;
    }
    // The order here is tied to the switch in didSelectRow: row 3 shows the calculator's title and
    // must open the calculator. Adding or moving an entry means changing both, and the upper bound
    // of the clamp below.
    static const struct {
        const char* title;
        const char* image;
    } rows[] = {{"排行榜", "shape"}, {"邀请好友", "invite"}, {"使用帮助", "help"}, {"计算器", "calculator"}, {"设置", "settings"}};
    // A row outside 0 to 4 is drawn as the nearest entry, so 5 would show the settings row instead
    // of reading past the array.
    const auto& r = rows[std::clamp(path.row, 0, 4)];
    auto* cell = new platform::TableViewCell(platform::TableViewCellStyle::Value1, QStringLiteral("CellIdentifier"));
    cell->textLabel()->setText(QString::fromUtf8(r.title));
    cell->textLabel()->setFontSize(15);
    cell->imageView()->setImageNamed(QString::fromLatin1(r.image));
    cell->setAccessoryType(platform::TableViewCellAccessory::DisclosureIndicator);
    return cell;
}

void MyMainViewController::didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path)
{
    table.deselectRow(path, true);
    if (path.section == 0)
        didSelectProfile();
    else
        didSelectRow(path.row);
}

void MyMainViewController::viewDidAppear(bool)
{
    // Undoes the hiding done by push once the broker comes back. The check on tabBarHidden skips
    // the call when the bar is already showing.
    if (auto tabs = ui::customTabBarController(this); tabs && tabs->tabBarHidden()) tabs->hidesTabBar(false, true);
    // Loading here and not in viewDidLoad means that returning from a pushed screen, such as the
    // profile details, fetches fresh values.
    getDataWithUserInfo();
}

void MyMainViewController::getDataWithUserInfo()
{
    // The client is made on the first load and reused by later ones, with this screen as its
    // delegate, so answers arrive in getShopInformationWithStatus.
    if (!m_httpClient) {
        m_httpClient = api::HttpClient::create();
        m_httpClient->setDelegate(weakAs<MyMainViewController>());
    }
    m_httpClient->postGetShopInformation();
}

void MyMainViewController::getShopInformationWithStatus(bool status, const api::Answer& result)
{
    // Both must hold: the request itself succeeded and the server's own result code is 1.
    // Otherwise the dictionary and the remembered figures stay as they were.
    if (status && answerInt(result, QStringLiteral("result")) == 1) {
        const QJsonValue data = answerValue(result, QStringLiteral("data"));
        // Anything but an object leaves the page as it was.
        if (data.isObject()) {
            m_userInfoDic = data.toObject();
            // The two figures are tested differently. The gross figure is forgotten only when its
            // key is absent, so a null still goes through the helper and is remembered as the text
            // that returns; the count is forgotten whenever its text comes out empty.
            const QJsonValue gross = m_userInfoDic.value(QStringLiteral("gross"));
            // An answer without the figure gave none.
            if (gross.isUndefined()) support::SeenFigures::forget(kGrossFigure);
            else support::SeenFigures::remember(kGrossFigure, ValidateHelper::judgeisNSStringNull(gross, 2));
            const QString count = ValidateHelper::judgeisNSStringNull(m_userInfoDic.value(QStringLiteral("collectednum")), 1);
            if (count.isEmpty()) support::SeenFigures::forget(kPropertiesFigure);
            else support::SeenFigures::remember(kPropertiesFigure, count);
        }
    }
    // Runs after a failure as well, which simply redraws the values already held. The table is
    // tested first because an answer may find none.
    if (m_mainTable) m_mainTable->reloadData();
}

void MyMainViewController::fillProfileCell(MyMainCell& cell)
{
    const QJsonObject& p = m_userInfoDic;
    // The lambda refers to the dictionary without copying it and serves only within this call. A
    // missing key gives an undefined value, which the helper turns into text like any other.
    auto text = [&p](const char* key) { return ValidateHelper::judgeisNSStringNull(p.value(QLatin1String(key)), 1); };

    cell.userImage()->setImageWithURL(text("headimg"), QStringLiteral("default_user"));
    // Each value is read as a text first, so a list, an object or null from the server counts as
    // no value: the stored nickname stands in, and a city in brackets shows only when there is one.
    QString name = text("nickname");
    if (name.isEmpty()) name = support::Session::nickname();
    cell.userName()->setText(name);

    // With city "A" and phone "123" the line reads "[A]123"; without a city it is just "123".
    const QString city = text("city");
    if (city.isEmpty())
        cell.telLabel()->setText(text("phone"));
    else
        cell.telLabel()->setText(QStringLiteral("[") + city + QStringLiteral("]") + text("phone"));
    // Set even when the text is empty, so that a reused cell drops an earlier declaration.
    cell.announceLable()->setText(text("declaration"));
    // The two figures are the ones the broker's profile last gave ("--" before any did): a load
    // that failed shows no 0 of its own and no caption without its number.
    cell.commissionlabel()->setAttributedRuns(ValidateHelper::Label2ColorCombinationsWithValues1(
        QStringLiteral("佣金 "), support::SeenFigures::shown(kGrossFigure), QStringLiteral("元")));
    // Before any count has been seen the three parts read "楼盘 ", "--" and "个".
    cell.propertyLabel()->setAttributedRuns(ValidateHelper::Label2ColorCombinationsWithValues1(
        QStringLiteral("楼盘 "), support::SeenFigures::shown(kPropertiesFigure), QStringLiteral("个")));
}

// Either container may be absent, and each is looked up and tested separately. The bar hidden here
// is brought back by viewDidAppear, so screens opened from this page should go through this
// method.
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
    // Passes the dictionary as last loaded, which is an empty object when no load has succeeded
    // yet.
    push(InfoDetailViewController::initWithInformationDictionary(m_userInfoDic));
}

void MyMainViewController::myMainActionTag(int tag)
{
    // Tag 1 comes from the commission button and 2 from the property button; other tags are
    // ignored.
    if (tag == 1) push(earnings::WealthMainVC::init());
    else if (tag == 2) push(earnings::ShopMainVC::init());
}

}  // namespace account
