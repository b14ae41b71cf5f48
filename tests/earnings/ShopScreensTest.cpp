// The shop page against the devserver: profile and buildings, removal by id, faults, the share,
// the QR card (decoded back to the shop's address) and the shop preview's short first try.
#include "EarningsFixture.h"
#include "harness/Services.h"

#include "earnings/CodeView.h"
#include "earnings/ShareRecords.h"
#include "earnings/ShopMainVC.h"
#include "earnings/ShopUserCell.h"
#include "earnings/WebViewController.h"
#include "platform/core/Application.h"
#include "platform/core/ModuleLoader.h"
#include "platform/views/Animation.h"
#include "platform/kits/ShareKit.h"
#include "platform/lists/TableView.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/web/WebView.h"
#include "property/detail/BuldingDetailViewController.h"
#include "property/pickers/SalesEstateViewController.h"
#include "property/pickers/ShopMainCell.h"
#include "ui/wifiView.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <ZXing/ReadBarcode.h>
#include <ZXing/TextUtfEncoding.h>

namespace earningstest {
namespace {

using namespace qorvtest;
using namespace earnings;
using platform::ProgressHUD;

const char* const kShopPage = "/qorvagent/html/SharingShop.html";

QStringList sids(const ShopMainVC& page)
{
    QStringList out;
    for (const QJsonObject& row : page.list()->rows())
        out << support::ValidateHelper::judgeisNSStringNull(row.value("sid"), 1);
    return out;
}

std::string decodeQr(const QImage& image)
{
    QImage onWhite(image.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    QPainter p(&onWhite);
    p.drawImage(0, 0, image);
    p.end();
    const QImage grey = onWhite.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result = ZXing::ReadBarcode(
        ZXing::ImageView(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum, int(grey.bytesPerLine())),
        hints);
    return result.isValid() ? ZXing::TextUtfEncoding::ToUtf8(result.text()) : std::string();
}

CodeView* shownCard()
{
    auto* window = platform::Application::instance()->window();
    for (auto* card : window->findChildren<CodeView*>())
        if (card->isVisible()) return card;
    return nullptr;
}

class ShopPageTest : public EarningsFixture {
protected:
    void SetUp() override
    {
        EarningsFixture::SetUp();
        support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("QV138000"), "markCode");
        support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("晓明看房"), "lnickname");
    }
    void TearDown() override
    {
        for (const char* key : {"lnickname", "headimg", "declaration", "luserid", "lshopuserid"})
            support::ValidateHelper::clearUserDefaultWithKey(key);
        EarningsFixture::TearDown();
    }
    std::function<bool()> settled(const std::shared_ptr<ShopMainVC>& page)
    {
        return [page] {
            const auto& p = page->list()->paging();
            return !p.isRefreshing() && !p.isLoadingMore();
        };
    }
    std::shared_ptr<ShopMainVC> openShop()
    {
        const int lists = count("home/houselist");
        const int profiles = count("user/getuserinfo");
        auto page = push(ShopMainVC::init());
        EXPECT_TRUE(answered("home/houselist", lists, settled(page)));
        EXPECT_TRUE(waitFor([&] { return count("user/getuserinfo") >= profiles + 2 && !page->userInfo().isEmpty(); }));
        EXPECT_TRUE(qorvtest::waitForRest(qorvtest::networkIdle));
        return page;
    }
    void refresh(const std::shared_ptr<ShopMainVC>& page)
    {
        const int before = count("home/houselist");
        page->headerRereshing();
        answered("home/houselist", before, settled(page));
    }
    std::string storedText(const char* key)
    {
        return support::ValidateHelper::judgeisNSStringNull(support::ValidateHelper::readUserDefaultObjectValueForKey(key), 1)
            .toStdString();
    }
};

TEST_F(ShopPageTest, TheFirstLoadShowsTheProfileAndTheShopsBuildingsAndStoresThePictureAndDeclaration)
{
    server->clearRequests();
    auto page = openShop();
    // The profile twice (the refresh and the appearance), the list once.
    int lists = 0;
    int profiles = 0;
    for (const auto& r : server->requests()) {
        if (r.path == "user/getuserinfo") ++profiles;
        if (r.path != "home/houselist") continue;
        ++lists;
        const std::map<std::string, std::string> want = {{"listtype", "3"}, {"cid", ""},       {"areaid", ""},
                                                         {"housetype", "0"}, {"iscollected", "1"}, {"pageindex", "1"},
                                                         {"pagesize", "10"}};
        for (const auto& [k, v] : want) EXPECT_EQ(r.fields.count(k) ? r.fields.at(k) : "<missing>", v) << k;
    }
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(profiles, 2);

    EXPECT_EQ(sids(*page), (QStringList{"1", "2", "3", "6", "8", "11"}));
    auto* cell = dynamic_cast<property::ShopMainCell*>(page->mainTable()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->titleLable()->text().isEmpty());
    ShopUserCell* user = page->userCell();
    EXPECT_EQ(user->nameLable()->text(), "晓明看房");
    EXPECT_EQ(user->telLable()->text(), "[成都市]13800138000");
    EXPECT_EQ(user->announceLable()->text(), "专注成都新房五年，真诚服务每一位客户。");
    EXPECT_EQ(user->buildingNumLable()->text(), "6");
    EXPECT_TRUE(page->list()->networkErrorView()->isHidden());
    for (const QString& t : visibleTexts()) EXPECT_FALSE(t.contains("null")) << t.toStdString();

    EXPECT_EQ(storedText("declaration"), "专注成都新房五年，真诚服务每一位客户。");
    EXPECT_EQ(storedText("headimg"), server->baseUrl() + "/upload/avatar/1.jpg");

    // A collected building that is not on distribution is neither listed nor counted.
    ask("user/addcollectedhouse", {{"sid", "5"}, {"addorrm", "True"}});
    refresh(page);
    ASSERT_TRUE(waitFor([&] { return count("user/getuserinfo") >= 3; }));
    ASSERT_TRUE(qorvtest::waitForRest(qorvtest::networkIdle));
    EXPECT_EQ(page->userCell()->buildingNumLable()->text(), QString::number(page->list()->rows().size()));
}

TEST_F(ShopPageTest, RowsOpenTheirBuildingAndTheAddButtonOpensTheDistributionPicker)
{
    auto page = openShop();
    page->mainTable()->delegate()->didSelectRowAtIndexPath(*page->mainTable(), {0, 1});
    processEvents();
    auto detail = top<property::BuldingDetailViewController>();
    ASSERT_TRUE(detail);
    nav->popToViewController(page, false);
    ASSERT_TRUE(waitUntilIdle());

    // The add button closes the list: turned to its end, the list asks for more first. The
    // building's own load may still block touches.
    ASSERT_TRUE(waitFor([] { return !hudVisible(); }));
    ASSERT_TRUE(wheel(page->mainTable(), 20));
    ASSERT_TRUE(waitFor([] { return !hudVisible(); }));
    ASSERT_TRUE(tap(page->addButton()));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(top<property::SalesEstateViewController>());
    nav->popToViewController(page, false);
    processEvents();

    // A row without an id opens nothing.
    devserver::Fault noSid;
    noSid.rawBody = R"({"result": 1, "errcode": 0, "data": {"item": [{"housename": "无号楼盘"}]}})";
    server->setFault("home/houselist", noSid);
    refresh(page);
    ASSERT_EQ(page->list()->rows().size(), 1u);
    page->mainTable()->delegate()->didSelectRowAtIndexPath(*page->mainTable(), {0, 0});
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(hudStatus(), "数据错误!");
    EXPECT_EQ(top<ShopMainVC>(), page);
}

TEST_F(ShopPageTest, ARemovalTakesOutTheRowWithItsIdEvenWhenARefreshMovedIt)
{
    auto page = openShop();
    ASSERT_EQ(sids(*page), (QStringList{"1", "2", "3", "6", "8", "11"}));
    // Building 1 leaves the shop elsewhere; the page still shows it until its refresh.
    ask("user/addcollectedhouse", {{"sid", "1"}, {"addorrm", "False"}});
    // The swiped row's answer comes after the refresh's, which moves every row up by one: it is
    // held back until the refresh has been answered.
    devserver::Fault slow;
    slow.held = true;
    server->setFault("user/addcollectedhouse", slow);
    const int before = count("user/addcollectedhouse");
    const int pages = count("home/houselist");
    page->mainTable()->dataSource()->commitEditingStyle(*page->mainTable(), platform::TableViewCellEditingStyle::Delete,
                                                         {0, 3});
    page->headerRereshing();
    ASSERT_TRUE(waitFor([&] { return server->heldAnswers("user/addcollectedhouse") == 1; }));
    ASSERT_TRUE(waitFor([&] { return count("home/houselist") > pages && !page->list()->paging().isRefreshing(); }));
    server->clearFaults();
    ASSERT_TRUE(answered("user/addcollectedhouse", before, [] { return hudStatus() == "删除成功"; }));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(sids(*page), (QStringList{"2", "3", "8", "11"}));
    EXPECT_EQ(page->list()->paging().page(), 1);
}

TEST_F(ShopPageTest, ARefusedOrFailedRemovalKeepsTheRow)
{
    auto page = openShop();
    ASSERT_TRUE(qorvtest::shopHolds(*server, "6"));
    for (const FaultCase& c : faultCases()) {
        if (c.nullData()) continue;  // "result" 1: that one is a removal
        SCOPED_TRACE(c.name);
        setFault("user/addcollectedhouse", c);
        const int before = count("user/addcollectedhouse");
        page->removeBuilding("6");
        const int lists = count("home/houselist");
        ASSERT_TRUE(answered("user/addcollectedhouse", before, [] { return hudKind() == "error"; }));
        EXPECT_EQ(hudStatus(), "删除失败，请重试");
        // A lost answer (anything but a refusal) may hide a removal the server made: the list asks
        // again, and shows what the server holds.
        ASSERT_TRUE(waitFor([&] { return networkIdle() && !page->list()->paging().isRefreshing(); }));
        EXPECT_EQ(count("home/houselist") > lists, !c.messageAlert);
        EXPECT_TRUE(sids(*page).contains("6"));
        clearFaults();
        // Only an answer the server sat on past the timeout went on to remove it: it goes back
        // into the shop for the cases that follow.
        if (c.timedOut()) {
            ASSERT_FALSE(qorvtest::shopHolds(*server, "6"));
            ask("user/addcollectedhouse", {{"sid", "6"}, {"addorrm", "True"}});
        }
        EXPECT_TRUE(qorvtest::shopHolds(*server, "6")) << "the server removed it";
        ProgressHUD::dismiss();
    }
}

TEST_F(ShopPageTest, EveryListFaultEndsTheIndicatorsAndKeepsTheRows)
{
    auto page = openShop();
    for (const FaultCase& c : faultCases()) {
        SCOPED_TRACE(c.name);
        setFault("home/houselist", c);
        refresh(page);
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_FALSE(page->list()->paging().isRefreshing());
        EXPECT_NE(hudKind(), "spinner");
        // "data" null is an accepted, empty first page; every other fault keeps the rows.
        EXPECT_EQ(page->list()->rows().size(), c.nullData() ? 0u : 6u);
        // The rows stay in sight: no network placeholder over them.
        EXPECT_TRUE(page->list()->networkErrorView()->isHidden());
        EXPECT_EQ(alertShown(), c.networkAlert || c.messageAlert);
        expectFaultAlertText(c);
        platform::AlertView::dismissAll();
        clearFaults();
        refresh(page);
        EXPECT_EQ(page->list()->rows().size(), 6u);
        EXPECT_TRUE(page->list()->networkErrorView()->isHidden());
    }
    // A failing profile changes nothing on the row; a refused one says why.
    for (const FaultCase& c : faultCases()) {
        SCOPED_TRACE(c.name);
        setFault("user/getuserinfo", c);
        const int before = count("user/getuserinfo");
        page->getDataWithUserInfo();
        answered("user/getuserinfo", before, [&] { return !page->loadingProfile(); });
        clearFaults();
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(page->userCell()->nameLable()->text(), "晓明看房");
        EXPECT_EQ(alertShown(), c.messageAlert);
        if (c.messageAlert) {
            EXPECT_EQ(alertMessage(), devserver::kRefusalMessage);
        }
        platform::AlertView::dismissAll();
        EXPECT_EQ(storedText("declaration"), "专注成都新房五年，真诚服务每一位客户。");
    }
}

// The four counters are figures only the profile gives: a page whose profile fails shows the ones
// last seen for the broker, or "--" before any was, never a caption without its number.
TEST_F(ShopPageTest, CountersAProfileDidNotGiveReadAsNotKnownOrAsLastSeen)
{
    const auto counters = [](ShopMainVC& page) {
        ShopUserCell* cell = page.userCell();
        return cell ? QStringList{cell->buildingNumLable()->text(), cell->cilentNumLable()->text(),
                                  cell->seeNumLable()->text(), cell->totalMoneyLable()->text()}
                    : QStringList{"(no cell)"};
    };
    const auto failedPage = [&] {
        // The page asks for the profile as it appears and with its first page: both fail.
        server->setFault("user/getuserinfo", faultCases()[1].fault);
        const int profiles = count("user/getuserinfo");
        auto page = push(ShopMainVC::init());
        EXPECT_TRUE(waitFor([&] { return count("user/getuserinfo") > profiles && !page->loadingProfile() && networkIdle(); }));
        processEvents();
        server->clearFaults();
        platform::AlertView::dismissAll();
        const QStringList shown = counters(*page);
        nav->popToRootViewController(false);
        return shown;
    };
    EXPECT_EQ(failedPage(), (QStringList{"--", "--", "--", "--"}));
    auto page = openShop();
    const QStringList seen = counters(*page);
    EXPECT_FALSE(seen.contains("--"));
    nav->popToRootViewController(false);
    EXPECT_EQ(failedPage(), seen);
}

// A total that is not a finite number ("gross": "1e400" reads as an infinite number) is no figure:
// "--", as when no profile gave one, and on the next visit whose profile fails too. The other
// counters stand.
TEST_F(ShopPageTest, ATotalThatIsNoFiniteNumberShowsAsNotKnown)
{
    const auto total = [](ShopMainVC& page) {
        ShopUserCell* cell = page.userCell();
        return cell ? cell->totalMoneyLable()->text() : QString("(no cell)");
    };
    server->setFault("user/getuserinfo", answerAltered("user/getuserinfo", "gross", "\"1e400\""));
    auto page = openShop();
    EXPECT_EQ(total(*page), "--");
    ASSERT_TRUE(page->userCell());
    EXPECT_NE(page->userCell()->buildingNumLable()->text(), "--");
    nav->popToRootViewController(false);
    server->setFault("user/getuserinfo", faultCases()[1].fault);
    const int profiles = count("user/getuserinfo");
    page = push(ShopMainVC::init());
    ASSERT_TRUE(waitFor([&] { return count("user/getuserinfo") > profiles && !page->loadingProfile() && networkIdle(); }));
    processEvents();
    platform::AlertView::dismissAll();
    EXPECT_EQ(total(*page), "--");
    server->clearFaults();
}

// The server answered, but said no: a refusal says the server's message once, not a network fault
// to chase. An expired sign-in (the password changed on another phone) is not the page's to tell:
// the session ends, the refused password is dropped, and the page says nothing of its own. A body
// that cannot be read shows the network placeholder; a lost connection adds the network alert. A
// refused profile alone says why too.
TEST_F(ShopPageTest, ARefusalSaysTheServersMessageOnceAndAnUnreadableAnswerShowsTheNetworkPlaceholder)
{
    using devserver::Fault;
    using qorvtest::fault;
    struct Case {
        const char* name;
        std::optional<Fault> list, profile;  // neither: the broker's password changed elsewhere
        std::optional<QString> alert;
        bool network;
        size_t rows;
    };
    const Fault bare = fault([](Fault& f) { f.rawBody = R"({"result":0,"errcode":1,"data":null})"; });
    const Fault notJson = fault([](Fault& f) { f.body = Fault::Body::NotJson; });
    const Fault dropped = fault([](Fault& f) { f.drop = true; });
    const Case cases[] = {
        {"expired sign-in", {}, {}, std::nullopt, false, 0},
        {"refused without a message", bare, bare, QString(), false, 0},
        {"not JSON", notJson, notJson, std::nullopt, true, 0},
        {"dropped", dropped, dropped, QStringLiteral("网络错误,请稍后重试"), true, 0},
        {"profile refused alone", std::nullopt, fault([](Fault& f) { f.errcode = 7; }),
         QString::fromUtf8(devserver::kRefusalMessage), false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool expired = !c.list && !c.profile;
        server->setPassword(kCardBroker, expired ? "changed-on-another-phone" : kDemoPassword);
        signIn(kCardBroker);
        if (c.list) server->setFault("home/houselist", *c.list);
        if (c.profile) server->setFault("user/getuserinfo", *c.profile);
        const int lists = count("home/houselist");
        const int profiles = count("user/getuserinfo");
        auto page = push(ShopMainVC::init());
        // An ended session's answers never reach the page: it waits no more for them.
        const auto sessionEnded = [] {
            return support::ValidateHelper::readUserDefaultObjectValueForKey("lpassword").toString().isEmpty();
        };
        ASSERT_TRUE(answered("home/houselist", lists, expired ? std::function<bool()>(sessionEnded) : settled(page)));
        // The refresh's profile and the appearance's are both answered.
        ASSERT_TRUE(waitFor([&] {
            return count("user/getuserinfo") >= profiles + 2 && (expired || !page->loadingProfile());
        }));
        ASSERT_TRUE(qorvtest::waitForRest(qorvtest::networkIdle));
        EXPECT_EQ(platform::AlertView::visibleAlerts().size(), c.alert ? 1u : 0u);
        if (c.alert && alertShown()) {
            EXPECT_EQ(alertTitle(), "提示");
            EXPECT_EQ(alertMessage(), *c.alert);
        }
        EXPECT_EQ(page->list()->networkErrorView()->isVisible(), c.network);
        EXPECT_EQ(findButton(QStringLiteral("重新加载")) != nullptr, c.network);
        EXPECT_EQ(page->list()->rows().size(), c.rows);
        EXPECT_EQ(sessionEnded(), expired);
        platform::AlertView::dismissAll();
        nav->popToViewController(root, false);
        clearFaults();
    }
}

TEST_F(ShopPageTest, TheFooterAsksForTheNextPageAfterAShortOneAndAgainForAFailedOne)
{
    auto page = openShop();
    ASSERT_EQ(page->list()->rows().size(), 6u);  // a short first page
    auto pagesAsked = [&] {
        QStringList out;
        for (const auto& r : server->requests())
            if (r.path == "home/houselist") out << QString::fromStdString(r.fields.at("pageindex"));
        return out;
    };
    server->clearRequests();
    // Turned to its end, the list asks for page 2 all the same; it fails, and the rows stay.
    server->setFault("home/houselist", [] { devserver::Fault f; f.httpStatus = 500; return f; }());
    ASSERT_TRUE(wheel(page->mainTable(), 20));
    ASSERT_TRUE(waitFor([&] { return alertShown(); }));
    EXPECT_EQ(pagesAsked(), QStringList{"2"});
    EXPECT_EQ(alertMessage(), "网络错误,请稍后重试");
    EXPECT_EQ(sids(*page), (QStringList{"1", "2", "3", "6", "8", "11"}));
    ASSERT_TRUE(tapAlertButton("确定"));
    server->clearFaults();
    EXPECT_TRUE(page->list()->networkErrorView()->isHidden());

    // The next turn to the end asks for page 2 again.
    ASSERT_TRUE(waitFor([&] { return !hudVisible(); }));
    ASSERT_TRUE(wheel(page->mainTable(), -3));
    ASSERT_TRUE(wheel(page->mainTable(), 20));
    ASSERT_TRUE(waitFor([&] { return pagesAsked().size() == 2 && !page->list()->paging().isLoadingMore(); }))
        << pagesAsked().join(',').toStdString();
    EXPECT_EQ(pagesAsked(), (QStringList{"2", "2"}));
    // An empty page 2 leaves the list as it was.
    EXPECT_EQ(sids(*page), (QStringList{"1", "2", "3", "6", "8", "11"}));
    EXPECT_FALSE(alertShown());
}

TEST_F(ShopPageTest, TheProfileLogLineKeepsThePersonOut)
{
    QStringList lines;
    static QStringList* sink = nullptr;
    sink = &lines;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        if (sink) sink->append(m);
    });
    auto page = openShop();
    qInstallMessageHandler(previous);
    sink = nullptr;
    QStringList profile;
    for (const QString& l : lines)
        if (l.startsWith(QStringLiteral("店铺页面个人信息："))) profile << l;
    ASSERT_FALSE(profile.isEmpty());
    for (const QString& l : profile) {
        // The line stays, with what the shop shows of itself; the person's name, number and
        // picture do not.
        EXPECT_TRUE(l.contains(QStringLiteral("专注成都新房五年"))) << l.toStdString();
        EXPECT_TRUE(l.contains(QStringLiteral("***"))) << l.toStdString();
        for (const char* personal : {"13800138000", "晓明看房", "/upload/avatar/1.jpg"})
            EXPECT_FALSE(l.contains(QString::fromUtf8(personal))) << l.toStdString();
    }
    EXPECT_EQ(page->userCell()->telLable()->text(), "[成都市]13800138000");
}

TEST_F(ShopPageTest, AProfileWithoutDeclarationLeavesNoEarlierOne)
{
    support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("前一位经纪人的宣言"), "declaration");
    support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("http://x.test/old.jpg"), "headimg");
    devserver::Fault bare;
    bare.rawBody = R"({"result": 1, "errcode": 0, "data": {"nickname": "", "city": "", "phone": "13700137000",
                       "headimg": null, "collectednum": 0}})";
    server->setFault("user/getuserinfo", bare);
    auto page = openShop();
    EXPECT_EQ(storedText("declaration"), "");
    EXPECT_EQ(storedText("headimg"), "");
    EXPECT_EQ(page->userCell()->nameLable()->text(), "晓明看房");  // the stored nickname
    EXPECT_EQ(page->userCell()->telLable()->text(), "13700137000");
    EXPECT_EQ(page->userCell()->userImage()->imageName(), "default_user");
}

TEST_F(ShopPageTest, TheShareCarriesTheShopLinkAndTheStoredProfile)
{
    auto page = openShop();
    page->rightBarBtnAction(nullptr);
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(platform::ShareKit::isSheetVisible());
    const auto sheet = platform::ShareKit::lastSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->targets, shareTargets());
    const QString link = platform::Config::current().apiHost() + "/qorvagent/html/SharingShop.html?markcode=QV138000&style=1";
    const auto moments = sheet->content.forTarget(platform::ShareTarget::WeChatTimeline);
    EXPECT_EQ(moments.title, "晓明看房-专注成都新房五年，真诚服务每一位客户。");
    EXPECT_EQ(sheet->content.forTarget(platform::ShareTarget::SMS).text, "晓明看房" + link);
    EXPECT_EQ(sheet->content.url.toString(), link);
    // On this machine nothing is posted: the sheet copies the link and completes as cancelled.
    ASSERT_TRUE(platform::ShareKit::chooseTarget(platform::ShareTarget::QQ));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_NE(hudStatus(), "分享失败,请稍后重试!");

    platform::ShareKit::setResponder([](platform::ShareTarget, const platform::ShareContent&) {
        return platform::ShareKit::Outcome{platform::ShareState::Fail, {7, "denied"}};
    });
    page->rightBarBtnAction(nullptr);
    ASSERT_TRUE(platform::ShareKit::chooseTarget(platform::ShareTarget::SMS));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(hudStatus(), "分享失败,请稍后重试!");
}

TEST_F(ShopPageTest, TheQrCardCoversTheAppWithTheShopsCodeAndClosesOnAnyTap)
{
    // Before any profile: the code, the default picture and empty lines.
    {
        CodeView early(QString(), QRectF(0, 0, 320, 568));
        EXPECT_EQ(early.nameLab()->text(), "");
        EXPECT_EQ(early.logoImageView()->imageName(), "default_user");
        EXPECT_FALSE(early.qrImageView()->image().isNull());
    }
    auto page = openShop();
    ASSERT_TRUE(tap(page->userCell()->codeButton()));
    processEvents();
    CodeView* card = shownCard();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->geometry(), QRect(0, 0, 320, 568));
    const QString address = platform::Config::current().apiHost() + "/qorvagent/html/SharingShop.html?markcode=QV138000";
    EXPECT_EQ(card->codeText(), address);
    EXPECT_EQ(decodeQr(card->qrImageView()->image()), address.toStdString());
    EXPECT_EQ(card->nameLab()->text(), "晓明看房[成都市]");
    EXPECT_EQ(card->announceLab()->text(), "专注成都新房五年，真诚服务每一位客户。");
    EXPECT_EQ(card->captionLab()->text(), "扫描上面二维码图案，进入我的店铺");

    // The card's frames on a 320 x 568 screen.
    auto centre = [](QWidget* w) { return QRectF(w->geometry()).center(); };
    EXPECT_EQ(card->card()->size(), QSize(220, 334));
    EXPECT_EQ(centre(card->card()), QPointF(160, 264));
    EXPECT_EQ(card->qrImageView()->size(), QSize(180, 180));
    EXPECT_EQ(centre(card->qrImageView()), QPointF(110, 187));
    EXPECT_EQ(centre(card->captionLab()), QPointF(110, 287));
    EXPECT_EQ(card->logoImageView()->size(), QSize(56, 56));
    EXPECT_EQ(centre(card->logoImageView()), QPointF(36, 36));
    EXPECT_EQ(card->nameLab()->size(), QSize(146, 20));
    EXPECT_EQ(centre(card->nameLab()), QPointF(147, 25));
    EXPECT_EQ(centre(card->announceLab()), QPointF(147, 50));

    // A tap on the card itself closes it, as one on the backdrop does: what lies on top there is
    // the close button.
    QPointer<CodeView> alive = card;
    QWidget* window = platform::Application::instance()->window();
    QWidget* onTop = window->childAt(card->card()->mapTo(window, card->card()->rect().center()));
    ASSERT_TRUE(onTop);
    ASSERT_TRUE(tap(onTop));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(!alive || !alive->isVisible());
    EXPECT_FALSE(shownCard());
}

// Escape closes the card as a tap does, and only the card: the shop page stays, and Escape with
// nothing open leaves it too. Alt+Left under the card: the back button lies under it, untouched.
TEST_F(ShopPageTest, EscapeClosesTheQrCardAndNothingUnderIt)
{
    auto page = openShop();
    const size_t depth = nav->viewControllers().size();
    ASSERT_TRUE(tap(page->userCell()->codeButton()));
    processEvents();
    QPointer<CodeView> card = shownCard();
    ASSERT_TRUE(card);
    key(Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(card && card->isVisible());
    EXPECT_EQ(nav->topViewController(), page);
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(shownCard());
    EXPECT_TRUE(!card || !card->isVisible());
    key(Qt::Key_Escape);
    EXPECT_EQ(nav->viewControllers().size(), depth);
    EXPECT_EQ(nav->topViewController(), page);
}

TEST_F(ShopPageTest, TheQrCardGrowsAsAWholeFromItsCentre)
{
    auto page = openShop();
    platform::Animation::setInstant(false);
    ASSERT_TRUE(tap(page->userCell()->codeButton()));
    processEvents();
    CodeView* card = shownCard();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->cardScale(), 0);
    clock().advance(250);
    ASSERT_TRUE(waitUntilIdle());
    // Halfway the card is drawn smaller, laid out as it will stand: its parts keep their sizes.
    EXPECT_GT(card->cardScale(), 0.1);
    EXPECT_LT(card->cardScale(), 0.9);
    EXPECT_EQ(card->card()->size(), QSize(220, 334));
    EXPECT_EQ(card->qrImageView()->size(), QSize(180, 180));
    EXPECT_EQ(card->nameLab()->size(), QSize(146, 20));
    // What the window shows: white about the card's centre, the dimmed backdrop at its corners.
    const QImage shot = platform::Application::instance()->window()->grab().toImage();
    const QRect full = card->card()->geometry().translated(card->mapTo(card->window(), QPoint(0, 0)));
    const qreal dpr = shot.devicePixelRatio();
    auto at = [&](QPoint p) { return QColor(shot.pixel(QPoint(int(p.x() * dpr), int(p.y() * dpr)))); };
    EXPECT_GT(at(full.center() + QPoint(0, -40)).lightness(), 240);
    EXPECT_LT(at(full.topLeft() + QPoint(6, 6)).lightness(), 240);
    clock().advance(400);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(card->cardScale(), 1);
    EXPECT_TRUE(card->card()->isVisible());
    EXPECT_EQ(card->card()->size(), QSize(220, 334));
}

// ---- The shop preview ----

class ShopPreviewTest : public ShopPageTest {
protected:
    std::shared_ptr<WebViewController> openPreview()
    {
        auto preview = push(WebViewController::initWithUrl(shopLink("QV138000")));
        return preview;
    }
    bool pageAsked(int before)
    {
        return waitFor([&] { return count(kShopPage) > before; });
    }
};

TEST_F(ShopPreviewTest, TheFirstTryGivesUpAfterTwoSecondsAndTheReloadWaitsLonger)
{
    {
        // The web engine starts once, before the clock matters.
        auto warm = openPreview();
        ASSERT_TRUE(waitFor([&] { return !warm->webView()->isLoading() && warm->networkErrorView()->isHidden(); }));
        EXPECT_FALSE(hudVisible());
        nav->popToRootViewController(false);
        processEvents();
    }
    // The page is held back until the test lets it go, however long the fake clock runs on.
    devserver::Fault slow;
    slow.held = true;
    server->setFault(kShopPage, slow);
    int before = count(kShopPage);
    auto preview = openPreview();
    ASSERT_TRUE(pageAsked(before));
    ASSERT_TRUE(waitFor([&] { return preview->webView()->isLoading(); }));
    EXPECT_FALSE(hudVisible());  // the first load shows no indicator
    advance(1.9);
    EXPECT_TRUE(preview->networkErrorView()->isHidden());
    advance(0.2);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(preview->networkErrorView()->isHidden());

    // The reload gives the page as long as any page load: two seconds are not too long.
    before = count(kShopPage);
    ASSERT_TRUE(tapButton(QStringLiteral("重新加载")));
    EXPECT_EQ(hudStatus(), "请稍后...");
    EXPECT_FALSE(ProgressHUD::isBlocking());
    ASSERT_TRUE(pageAsked(before));
    ASSERT_TRUE(waitFor([&] { return preview->webView()->isLoading(); }));
    advance(5);
    processEvents();
    EXPECT_EQ(hudStatus(), "请稍后...");
    server->clearFaults();
    ASSERT_TRUE(waitFor([&] { return preview->networkErrorView()->isHidden(); }));
    EXPECT_FALSE(hudVisible());
}

TEST_F(ShopPreviewTest, TheBarIconsAreBlackAndRed)
{
    auto preview = openPreview();
    const struct {
        platform::Button* button;
        QColor colour;
    } icons[] = {{preview->backButton(), Qt::black}, {preview->shareButton(), Qt::red}};
    for (const auto& icon : icons) {
        SCOPED_TRACE(icon.colour.name().toStdString());
        const QImage image = icon.button->currentImage();
        ASSERT_FALSE(image.isNull());
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() < 128) continue;
                ++drawn;
                EXPECT_EQ(c.rgb(), icon.colour.rgb()) << x << "," << y;
                if (c.rgb() != icon.colour.rgb()) return;
            }
        EXPECT_GT(drawn, 10);
    }
}

TEST_F(ShopPreviewTest, WithoutTheWebModuleThePageFailsAndItsReloadFailsAgain)
{
    // A program folder without the web module: no page can be shown.
    QTemporaryDir empty;
    platform::ModuleLoader::setFolderForTesting(empty.path());
    struct Restore {
        ~Restore() { platform::ModuleLoader::setFolderForTesting(QString()); }
    } restore;
    auto preview = openPreview();
    ASSERT_TRUE(waitUntilIdle());
    // No page view is made: the page and its reload take the way without one.
    EXPECT_FALSE(preview->webView());
    EXPECT_FALSE(preview->networkErrorView()->isHidden());
    EXPECT_FALSE(hudVisible());
    ASSERT_TRUE(tapButton(QStringLiteral("重新加载")));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(preview->networkErrorView()->isHidden());
    EXPECT_FALSE(hudVisible());
    ASSERT_TRUE(tap(preview->backButton()));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(ShopPreviewTest, TheBarButtonsGoBackAndShareThePageShown)
{
    auto preview = openPreview();
    ASSERT_TRUE(tap(preview->shareButton()));
    processEvents();
    const auto sheet = platform::ShareKit::lastSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->targets, shareTargets());
    EXPECT_EQ(sheet->content.url.toString(), shopLink("QV138000"));
    EXPECT_EQ(sheet->content.title, "晓明看房");
    EXPECT_FALSE(sheet->content.defaultText);
    platform::ShareKit::cancelSheet();
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(tap(preview->backButton()));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

}  // namespace
}  // namespace earningstest
