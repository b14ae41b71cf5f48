// The Me page against the devserver, the screens it opens, profile editing with its avatar
// decisions, and About.
#include "AccountTestSupport.h"

#include "account/InfoDetailViewController.h"
#include "account/MyMainViewController.h"
#include "account/RecAppsViewController.h"
#include "account/RemoteImageView.h"
#include "account/SystemSettingsMainViewController.h"
#include "harness/DarkDesktop.h"
#include "harness/Services.h"
#include "calculator/FangDaiViewController.h"
#include "earnings/LeaderboardViewController.h"
#include "earnings/ShopMainVC.h"
#include "earnings/WealthMainVC.h"
#include "platform/views/ActionSheet.h"
#include "platform/views/Button.h"
#include "platform/kits/ImagePicker.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "platform/lists/TableView.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/TextField.h"
#include "ui/CustomTabBarController.h"
#include "ui/HtmlViewController.h"
#include "ui/RemoteImage.h"

#include "support/Session.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QPainter>

namespace accounttest {
namespace {

using namespace qorvtest;

QString runsText(const platform::Label* label)
{
    QString text;
    for (const auto& run : label->attributedRuns()) text += run.text;
    return text.isEmpty() ? label->text() : text;
}

devserver::Fault refused()
{
    devserver::Fault f;
    f.errcode = 1;
    return f;
}

devserver::Fault dropped()
{
    devserver::Fault f;
    f.drop = true;
    return f;
}

class MePageTest : public AccountFixture {
protected:
    void SetUp() override
    {
        // Profile saving changes the demo broker: each case has a server of its own, so that
        // none sees what another saved, whatever order they run in (or what it saved itself on an
        // earlier repeat).
        static int runs = 0;
        serverTag = QStringLiteral("profile-") + QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                    QStringLiteral("-") + QString::fromStdString(std::to_string(++runs));
        AccountFixture::SetUp();
    }
    void TearDown() override
    {
        platform::ImagePicker::setTestImage(std::nullopt);
        platform::ImagePicker::setCameraAvailableForTesting(std::nullopt);
        me.reset();
        meNav.reset();
        AccountFixture::TearDown();
    }
    // Signs in, shows the Me tab and waits for its profile.
    void openMePage()
    {
        meNav = signInToMeTab();
        ASSERT_TRUE(meNav);
        me = std::dynamic_pointer_cast<account::MyMainViewController>(meNav->viewControllers().front());
        ASSERT_TRUE(me);
        ASSERT_TRUE(waitFor([&] { return !me->userInfoDic().isEmpty(); }, 30000));
        processEvents();
    }
    std::shared_ptr<ui::CustomTabBarController> tabs() { return login->customTabBarCtrl(); }
    // Opens profile editing from the profile cell.
    std::shared_ptr<account::InfoDetailViewController> openProfile()
    {
        me->didSelectProfile();
        processEvents();
        return std::dynamic_pointer_cast<account::InfoDetailViewController>(meNav->topViewController());
    }
    // Saves and waits for the outcome: the form popped (true) or an error shown (false).
    bool save(const std::shared_ptr<account::InfoDetailViewController>& form)
    {
        form->barButtonClicked(true);
        waitFor([&] { return meNav->topViewController() != form || hudKind() == "error"; }, 30000);
        EXPECT_TRUE(waitUntilIdle());
        return meNav->topViewController() != form;
    }

    std::shared_ptr<platform::NavigationController> meNav;
    std::shared_ptr<account::MyMainViewController> me;
};

TEST_F(MePageTest, ProfileCellShowsTheDevserverProfileAndARefusedAnswerKeepsIt)
{
    openMePage();
    account::MyMainCell* cell = me->profileCell();
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->userName()->text(), "晓明看房");
    EXPECT_EQ(cell->telLabel()->text(), "[成都市]13800138000");
    EXPECT_EQ(cell->announceLable()->text(), "专注成都新房五年，真诚服务每一位客户。");
    EXPECT_TRUE(runsText(cell->commissionlabel()).startsWith("佣金 "));
    EXPECT_TRUE(runsText(cell->commissionlabel()).endsWith("元"));
    EXPECT_TRUE(runsText(cell->propertyLabel()).startsWith("楼盘 "));
    EXPECT_FALSE(runsText(cell->propertyLabel()).contains("<null>"));

    // A refused or failed answer on the next appearance leaves the profile on screen.
    for (const devserver::Fault& f : {refused(), dropped()}) {
        server().setFault("user/getuserinfo", f);
        const int before = server().requestCount("user/getuserinfo");
        me->getDataWithUserInfo();
        ASSERT_TRUE(waitFor([&] { return server().requestCount("user/getuserinfo") > before; }));
        ASSERT_TRUE(waitFor(networkIdle));
        ASSERT_TRUE(waitUntilIdle());
        // Asked once, also over a connection closed unanswered.
        EXPECT_EQ(server().requestCount("user/getuserinfo"), before + 1);
        EXPECT_EQ(me->profileCell()->userName()->text(), "晓明看房");
        EXPECT_FALSE(alertShown());
    }
}

// The commission and the property count are figures only an answer gives: before one has, or from
// an answer without them, they read "--"; a failed load keeps the ones last seen.
TEST_F(MePageTest, FiguresNoAnswerGaveReadAsNotKnown)
{
    devserver::Fault gone;
    gone.httpStatus = 500;
    server().setFault("user/getuserinfo", gone);
    meNav = signInToMeTab();
    ASSERT_TRUE(meNav);
    me = std::dynamic_pointer_cast<account::MyMainViewController>(meNav->viewControllers().front());
    ASSERT_TRUE(me);
    ASSERT_TRUE(waitFor([&] { return server().requestCount("user/getuserinfo") > 0 && networkIdle(); }));
    processEvents();
    const auto figures = [&] {
        return QStringList{runsText(me->profileCell()->commissionlabel()), runsText(me->profileCell()->propertyLabel())};
    };
    ASSERT_TRUE(me->profileCell());
    EXPECT_EQ(figures(), (QStringList{"佣金 --元", "楼盘 --个"}));

    server().clearFaults();
    me->getDataWithUserInfo();
    ASSERT_TRUE(waitFor([&] { return !me->userInfoDic().isEmpty(); }));
    processEvents();
    const QStringList seen = figures();
    EXPECT_NE(seen, (QStringList{"佣金 --元", "楼盘 --个"}));
    EXPECT_TRUE(seen.at(1).contains(QRegularExpression("^楼盘 \\d+个$"))) << seen.at(1).toStdString();

    server().setFault("user/getuserinfo", gone);
    const int before = server().requestCount("user/getuserinfo");
    me->getDataWithUserInfo();
    ASSERT_TRUE(waitFor([&] { return server().requestCount("user/getuserinfo") > before && networkIdle(); }));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(figures(), seen);

    const QJsonObject without{{"result", 1}, {"errcode", 0}, {"data", QJsonObject{{"nickname", "小王"}}}};
    me->getShopInformationWithStatus(true, api::Answer(without));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(figures(), (QStringList{"佣金 --元", "楼盘 --个"}));
}

TEST_F(MePageTest, ProfileValuesOfTheWrongKindShowAsNoValue)
{
    openMePage();
    const QString stored = support::Session::nickname();
    ASSERT_FALSE(stored.isEmpty());
    struct Case {
        const char* profile;
        QString name, tel, declaration;
    } cases[] = {
        {R"({"nickname":"小王","city":["成都市"],"phone":"13800138000","declaration":"你好"})", "小王", "13800138000", "你好"},
        {R"({"nickname":["x"],"city":{"name":"成都"},"phone":"13800138000","declaration":{"a":1}})", stored, "13800138000", ""},
        {R"({"nickname":null,"city":null,"phone":"13800138000"})", stored, "13800138000", ""},
        {R"({"nickname":"小王","phone":"13800138000"})", "小王", "13800138000", ""},
        {R"({"nickname":"小王","city":"  ","phone":["1"]})", "小王", "", ""},
        {R"({"nickname":"小王","city":510100,"phone":13800138000})", "小王", "[510100]13800138000", ""},
        {R"({"nickname":"小王","city":"成都市","phone":null})", "小王", "[成都市]", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        const QJsonObject answer{{"result", 1}, {"errcode", 0}, {"data", QJsonDocument::fromJson(c.profile).object()}};
        me->getShopInformationWithStatus(true, api::Answer(answer));
        processEvents();
        account::MyMainCell* cell = me->profileCell();
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->userName()->text(), c.name);
        EXPECT_EQ(cell->telLabel()->text(), c.tel);
        EXPECT_EQ(cell->announceLable()->text(), c.declaration);
        // No count in the answer: the count is not known.
        EXPECT_EQ(runsText(cell->propertyLabel()), "楼盘 --个");
    }
}

TEST_F(MePageTest, MenuAndProfileButtonsOpenTheirScreensHidingTheTabBarUntilTheMePageReturns)
{
    openMePage();
    struct Case {
        const char* what;
        std::function<void()> open;
        std::function<bool(const std::shared_ptr<platform::ViewController>&)> isExpected;
        QString title;
    } cases[] = {
        {"leaderboard", [&] { me->didSelectRow(0); },
         [](auto s) { return std::dynamic_pointer_cast<earnings::LeaderboardViewController>(s) != nullptr; }, "排行榜"},
        {"invite", [&] { me->didSelectRow(1); },
         [](auto s) { return std::dynamic_pointer_cast<ui::HtmlViewController>(s) != nullptr; }, "邀请好友"},
        {"help", [&] { me->didSelectRow(2); },
         [](auto s) { return std::dynamic_pointer_cast<ui::HtmlViewController>(s) != nullptr; }, "使用帮助"},
        {"calculator", [&] { me->didSelectRow(3); },
         [](auto s) { return std::dynamic_pointer_cast<calculator::FangDaiViewController>(s) != nullptr; }, "房贷计算器"},
        {"settings", [&] { me->didSelectRow(4); },
         [](auto s) { return std::dynamic_pointer_cast<account::SystemSettingsMainViewController>(s) != nullptr; }, "设置"},
        {"wallet", [&] { ASSERT_TRUE(tap(me->profileCell()->commissionButton())); },
         [](auto s) { return std::dynamic_pointer_cast<earnings::WealthMainVC>(s) != nullptr; }, "我的钱包"},
        {"shop", [&] { ASSERT_TRUE(tap(me->profileCell()->propertyButton())); },
         [](auto s) { return std::dynamic_pointer_cast<earnings::ShopMainVC>(s) != nullptr; }, "我的店铺"},
        {"profile", [&] { me->didSelectProfile(); },
         [](auto s) { return std::dynamic_pointer_cast<account::InfoDetailViewController>(s) != nullptr; }, "我的资料"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        processEvents();
        auto top = meNav->topViewController();
        ASSERT_TRUE(c.isExpected(top));
        top->view();
        EXPECT_EQ(top->title(), c.title);
        EXPECT_TRUE(tabs()->tabBarHidden());
        const int fetches = server().requestCount("user/getuserinfo");
        meNav->popViewController(false);
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_FALSE(tabs()->tabBarHidden());
        // Back on the Me page: the profile is fetched again.
        EXPECT_TRUE(waitFor([&] { return server().requestCount("user/getuserinfo") > fetches; }));
    }
}

// The edit menu of the profile's fields, opened with the mouse's right button, is drawn as every
// field's is under a dark desktop: opaque in the app's light colours, each action readable, with
// its access key and its shortcut beside it.
TEST_F(MePageTest, TheProfileFieldsEditMenusCanBeRead)
{
    DarkDesktop dark;
    openMePage();
    auto form = openProfile();
    ASSERT_TRUE(form);
    QGuiApplication::clipboard()->setText(QStringLiteral("13800138000"));
    for (platform::TextField* field : {form->telField(), form->nameField()}) {
        SCOPED_TRACE(field->placeholderText().toStdString());
        ASSERT_TRUE(tap(field));
        key(Qt::Key_End);
        key(Qt::Key_Left, Qt::ShiftModifier);
        EXPECT_TRUE(fieldMenuIsReadable(field));
    }
}

TEST_F(MePageTest, TapsOnTheTablesReachTheirRows)
{
    openMePage();
    platform::TableView* table = me->mainTable();
    // The profile's load blocks touches until it is answered.
    ASSERT_TRUE(waitFor([] { return !hudVisible(); }));
    ASSERT_TRUE(tap(table->cellForRowAtIndexPath(platform::IndexPath::forRow(4, 1))));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(std::dynamic_pointer_cast<account::SystemSettingsMainViewController>(meNav->topViewController()));
    meNav->popViewController(false);
    ASSERT_TRUE(waitUntilIdle());
    // The profile cell away from its two buttons opens profile editing.
    ASSERT_TRUE(tap(me->profileCell()->userName()));
    processEvents();
    auto form = std::dynamic_pointer_cast<account::InfoDetailViewController>(meNav->topViewController());
    ASSERT_TRUE(form);
    // The photo row offers the camera and the album; the other rows keep their controls.
    ASSERT_TRUE(tap(form->settingTable()->cellForRowAtIndexPath(platform::IndexPath::forRow(0, 0))));
    ASSERT_TRUE(platform::ActionSheet::topSheet());
    platform::ActionSheet::dismissAll();
    ASSERT_TRUE(tap(form->sexSwitch()));
    EXPECT_FALSE(form->isMale());
    EXPECT_TRUE(form->telField()->isVisible());
    EXPECT_TRUE(form->announceField()->isVisible());
}

// 我的 by the keys alone: End and Up reach 计算器 and Return opens the calculator; back on the
// page the keys are on that row again; the profile row's 佣金 button is Right of it and keeps
// the keys while the page's rows load again under it, and Space opens the wallet as its tap does.
TEST_F(MePageTest, TheKeysReachTheCalculatorAndTheWallet)
{
    openMePage();
    platform::TableView* table = me->mainTable();
    ASSERT_TRUE(waitFor([] { return !hudVisible(); }));
    // The page asks for the profile again each time it shows; those answers wait until let go.
    const std::string profile = "user/getuserinfo";
    server().setFault(profile, [] { devserver::Fault f; f.held = true; return f; }());
    const auto top = [&] { return meNav->topViewController(); };
    key(Qt::Key_End);
    key(Qt::Key_Up);
    key(Qt::Key_Return);
    ASSERT_TRUE(std::dynamic_pointer_cast<calculator::FangDaiViewController>(top()));
    meNav->popViewController(false);
    processEvents();
    EXPECT_EQ(table->currentRow(), platform::IndexPath::forRow(3, 1));
    key(Qt::Key_Return);
    ASSERT_TRUE(std::dynamic_pointer_cast<calculator::FangDaiViewController>(top()));
    meNav->popViewController(false);
    ASSERT_TRUE(waitFor([&] { return server().heldAnswers(profile) == 2; }));

    key(Qt::Key_Home);
    key(Qt::Key_Right);
    ASSERT_EQ(QApplication::focusWidget(), me->profileCell()->commissionButton());
    for (int answer = 0; answer < 2; ++answer) {
        // Each answer builds the page's rows again (a new cell for each row below the profile).
        QPointer<platform::TableViewCell> before = table->cellForRowAtIndexPath(platform::IndexPath::forRow(0, 1));
        server().releaseHeld(profile, 1);
        ASSERT_TRUE(waitFor([&] { return table->cellForRowAtIndexPath(platform::IndexPath::forRow(0, 1)) != before; }));
        EXPECT_EQ(QApplication::focusWidget(), me->profileCell()->commissionButton());
    }
    key(Qt::Key_Space);
    EXPECT_TRUE(waitFor([&] { return std::dynamic_pointer_cast<earnings::WealthMainVC>(top()) != nullptr; }));
}

TEST_F(MePageTest, SavingWithoutANewPictureSendsTheCurrentAvatarWithoutUploading)
{
    openMePage();
    const QString headimg = me->userInfoDic().value("headimg").toString();
    ASSERT_FALSE(headimg.isEmpty());
    auto form = openProfile();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->telField()->text(), kDemoPhone);
    EXPECT_EQ(form->cityLab()->text(), "成都市");
    EXPECT_TRUE(form->isMale());
    const int uploads = server().requestCount("user/updatefile");
    form->nameField()->setText("新昵称");
    form->setMale(false);
    ASSERT_TRUE(save(form));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(hudKind(), "success");
    EXPECT_EQ(server().requestCount("user/updatefile"), uploads);
    // The Me page fetches the saved profile when it shows again.
    ASSERT_TRUE(waitFor([&] { return me->userInfoDic().value("nickname").toString() == "新昵称"; }, 30000));
    EXPECT_EQ(me->userInfoDic().value("headimg").toString(), headimg);
    EXPECT_EQ(me->userInfoDic().value("sex").toInt(), 2);
}

// Saved again after the answer was lost when the server had saved it: the same profile twice, so
// the repeat is a plain success and the Me page shows what the server holds.
TEST_F(MePageTest, AProfileSavedAgainAfterALostAnswerShowsWhatTheServerHolds)
{
    openMePage();
    auto form = openProfile();
    ASSERT_TRUE(form);
    form->nameField()->setText("重存昵称");
    form->setMale(false);
    devserver::Fault lost;
    lost.dropAnswer = true;
    server().setFault("user/updateuserinfo", lost);
    EXPECT_FALSE(save(form));
    EXPECT_EQ(hudStatus(), "保存失败");
    ASSERT_TRUE(waitFor([&] { return server().activeRequests() == 0; }));
    EXPECT_EQ(qorvtest::readBack(server(), "user/getuserinfo").value("data").toObject().value("nickname").toString(),
              "重存昵称");
    server().clearFaults();
    platform::ProgressHUD::reset();
    ASSERT_TRUE(save(form));
    EXPECT_EQ(hudKind(), "success");
    const QJsonObject held = qorvtest::readBack(server(), "user/getuserinfo").value("data").toObject();
    EXPECT_EQ(held.value("nickname").toString(), "重存昵称");
    EXPECT_EQ(held.value("sex").toInt(), 2);
    ASSERT_TRUE(waitFor([&] { return me->userInfoDic().value("nickname").toString() == "重存昵称"; }, 30000));
    EXPECT_EQ(me->userInfoDic().value("sex").toInt(), 2);
}

TEST_F(MePageTest, APictureChosenHereIsUploadedAndItsAddressSaved)
{
    openMePage();
    const QString before = me->userInfoDic().value("headimg").toString();
    auto form = openProfile();
    ASSERT_TRUE(form);
    QImage picture(120, 120, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    platform::ImagePicker::setTestImage(picture);
    form->choosePhoto();
    ASSERT_TRUE(platform::ActionSheet::topSheet());
    form->actionSheetClickedButtonAtIndex(*platform::ActionSheet::topSheet(), 1);  // the album
    ASSERT_TRUE(waitFor([&] { return form->logoView()->image().pixelColor(60, 60) == QColor(Qt::blue); }));
    const int uploads = server().requestCount("user/updatefile");
    ASSERT_TRUE(save(form));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(server().requestCount("user/updatefile"), uploads + 1);
    ASSERT_TRUE(waitFor([&] { return me->userInfoDic().value("headimg").toString() != before; }, 30000));
    EXPECT_TRUE(me->userInfoDic().value("headimg").toString().contains("/upload/avatar/u"));
}

// A photo as a phone takes it: the form hands on its centred square at 640 × 640, the server
// takes it, the Me page shows it, and so does the next sign-in.
TEST_F(MePageTest, APhotoSizedPictureIsSavedAndShownAgainAfterTheNextSignIn)
{
    openMePage();
    auto form = openProfile();
    ASSERT_TRUE(form);
    QImage photo(3000, 2000, QImage::Format_RGB32);
    photo.fill(Qt::green);
    {
        QPainter p(&photo);
        p.fillRect(0, 0, 500, 2000, Qt::red);      // outside the centred square
        p.fillRect(2500, 0, 500, 2000, Qt::blue);  // likewise
        // Noise, so that the picture is as heavy as a real photo.
        for (int y = 0; y < 2000; y += 2)
            for (int x = 500; x < 2500; x += 2) photo.setPixel(x, y, qRgb((x * 7 + y) % 256, 200, (y * 13) % 256));
    }
    // The form's own avatar download may still be out; on a slow build it could land after the
    // pick and be mistaken for it, since the demo avatar is 640 wide too.
    ASSERT_TRUE(waitFor([&] { return !ui::RemoteImage::hasCurrentRequest(form->logoView()); }, 30000));
    const qint64 shownBefore = form->logoView()->image().cacheKey();
    platform::ImagePicker::setTestImage(photo);
    form->choosePhoto();
    ASSERT_TRUE(platform::ActionSheet::topSheet());
    form->actionSheetClickedButtonAtIndex(*platform::ActionSheet::topSheet(), 1);
    ASSERT_TRUE(waitFor([&] {
        const QImage shown = form->logoView()->image();
        return shown.cacheKey() != shownBefore && shown.width() == 640;
    }));
    const QImage edited = form->logoView()->image();
    EXPECT_EQ(edited.size(), QSize(640, 640));
    for (QPoint corner : {QPoint(1, 320), QPoint(638, 320)}) {
        const QColor c = edited.pixelColor(corner);
        EXPECT_LT(c.red(), 200) << corner.x();
        EXPECT_LT(c.blue(), 200) << corner.x();
    }

    // An earlier case on the shared server may have left an uploaded avatar already.
    const QString avatarBefore = me->userInfoDic().value("headimg").toString();
    ASSERT_TRUE(save(form));
    ASSERT_TRUE(waitFor([&] {
        const QString now = me->userInfoDic().value("headimg").toString();
        return now.contains("/upload/avatar/u") && now != avatarBefore;
    }, 30000));
    const QString saved = me->userInfoDic().value("headimg").toString();
    ASSERT_TRUE(waitFor([&] { return me->profileCell() && me->profileCell()->userImage()->image().width() >= 100; }, 30000));

    // The next start signs in again and finds the same picture.
    login.reset();
    nav.reset();
    me.reset();
    meNav.reset();
    openMePage();
    // The page may first show what it kept from the last profile; the fresh answer must carry it.
    EXPECT_TRUE(waitFor([&] { return me->userInfoDic().value("headimg").toString() == saved; }, 30000))
        << me->userInfoDic().value("headimg").toString().toStdString() << " != " << saved.toStdString();
    EXPECT_TRUE(waitFor([&] { return me->profileCell() && me->profileCell()->userImage()->image().width() >= 100; }, 30000));
}

// The profile form opened before the Me page had the profile (its request still out, or failed)
// loads the stored profile itself under its indicator, and saves nothing until it has it: blank
// fields sent would write an empty nickname and declaration and the sex 女 over the stored ones.
TEST_F(MePageTest, TheProfileFormOpenedWithoutTheProfileLoadsItAndSavesNothingUntilThen)
{
    struct Row {
        const char* name;
        devserver::Fault profileFault;  // on the Me page's request and the form's own
        bool loads;
    } rows[] = {
        {"the Me page's request still out", [] { devserver::Fault f; f.held = true; return f; }(), true},
        {"the Me page's request failed", dropped(), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        platform::ProgressHUD::reset();
        platform::AlertView::dismissAll();
        login.reset();
        nav.reset();
        me.reset();
        meNav.reset();
        server().setFault("user/getuserinfo", row.profileFault);
        const QJsonObject held = qorvtest::readBack(server(), "user/getuserinfo");
        ASSERT_EQ(held.value("data").toObject().value("nickname").toString(), "晓明看房");
        const int fetches = server().requestCount("user/getuserinfo");
        meNav = signInToMeTab();
        ASSERT_TRUE(meNav);
        me = std::dynamic_pointer_cast<account::MyMainViewController>(meNav->viewControllers().front());
        ASSERT_TRUE(me);
        ASSERT_TRUE(waitFor([&] { return server().requestCount("user/getuserinfo") > fetches; }));
        // The answer is in and what it posted has run.
        ASSERT_TRUE(qorvtest::waitForRest(qorvtest::networkIdle));
        ASSERT_TRUE(tap(me->profileCell()->userName()));
        processEvents();
        auto form = std::dynamic_pointer_cast<account::InfoDetailViewController>(meNav->topViewController());
        ASSERT_TRUE(form);
        ASSERT_TRUE(me->userInfoDic().isEmpty()) << "the Me page had the profile before the form opened";
        const int saves = server().requestCount("user/updateuserinfo");

        if (row.loads) {
            // The form loads the profile under its indicator, which takes the tap meant for "完成".
            EXPECT_EQ(hudKind(), "spinner");
            EXPECT_EQ(hudStatus(), "加载中...");
            {
                qorvtest::TouchWithoutWaiting now;
                EXPECT_FALSE(tapButton("完成"));
            }
            server().clearFaults();  // the held answers come now
            ASSERT_TRUE(waitFor([&] { return form->nameField()->text() == "晓明看房"; }));
            ASSERT_TRUE(waitUntilIdle());
            EXPECT_EQ(form->announceField()->text(), "专注成都新房五年，真诚服务每一位客户。");
            EXPECT_EQ(form->telField()->text(), kDemoPhone);
            EXPECT_TRUE(form->isMale());
            EXPECT_EQ(server().requestCount("user/updateuserinfo"), saves);
            // Saved now, the stored values go back unchanged.
            server().clearFaults();
            ASSERT_TRUE(tapButton("完成"));
            ASSERT_TRUE(waitFor([&] { return meNav->topViewController() != form; }));
            ASSERT_TRUE(waitUntilIdle());
            EXPECT_EQ(server().requestCount("user/updateuserinfo"), saves + 1);
        } else {
            // The form's own request fails too: it says so, and a save says it again and sends nothing.
            EXPECT_TRUE(waitFor([] { return hudKind() == "error"; }));
            EXPECT_EQ(hudStatus(), "资料加载失败,请返回后重试");
            typeInto(form->telField(), kDemoPhone);
            platform::ProgressHUD::reset();
            ASSERT_TRUE(tapButton("完成"));
            ASSERT_TRUE(waitUntilIdle());
            EXPECT_EQ(hudKind(), "error");
            EXPECT_EQ(hudStatus(), "资料加载失败,请返回后重试");
            EXPECT_EQ(server().requestCount("user/updateuserinfo"), saves);
            EXPECT_EQ(meNav->topViewController(), form);
        }
        server().clearFaults();
        const QJsonObject after = qorvtest::readBack(server(), "user/getuserinfo");
        for (const char* key : {"nickname", "declaration", "sex"})
            EXPECT_EQ(after.value("data").toObject().value(key).toVariant().toString().toStdString(),
                      held.value("data").toObject().value(key).toVariant().toString().toStdString())
                << key;
    }
}

TEST(ProfilePicture, TheEditedPictureIsTheCentredSquareAtMost640)
{
    struct Case {
        QSize picked, edited;
    } cases[] = {{{3000, 2000}, {640, 640}}, {{2000, 3000}, {640, 640}}, {{500, 300}, {300, 300}}, {{640, 640}, {640, 640}}};
    for (const Case& c : cases) {
        QImage picked(c.picked, QImage::Format_RGB32);
        picked.fill(Qt::white);
        EXPECT_EQ(account::InfoDetailViewController::editedPicture(picked).size(), c.edited) << c.picked.width();
    }
}

TEST_F(MePageTest, FailedSavesShowSaveFailedAndKeepTheFormAndTheEarlierPicture)
{
    openMePage();
    auto form = openProfile();
    ASSERT_TRUE(form);
    struct Case {
        const char* what;
        const char* path;
        devserver::Fault fault;
        bool profileSent;
    } cases[] = {
        {"upload refused", "user/updatefile", refused(), false},
        {"upload lost", "user/updatefile", dropped(), false},
        {"profile refused", "user/updateuserinfo", refused(), true},
        {"profile lost", "user/updateuserinfo", dropped(), true},
    };
    // The profile as the server holds it: no failed save changes it.
    const QJsonObject held = qorvtest::readBack(server(), "user/getuserinfo");
    ASSERT_FALSE(held.isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server().clearFaults();
        server().setFault(c.path, c.fault);
        platform::ProgressHUD::reset();
        // Two picks: a failure takes the avatar back to the first one, not to the profile's.
        for (const QColor colour : {QColor(Qt::green), QColor(Qt::red)}) {
            QImage picture(80, 80, QImage::Format_RGB32);
            picture.fill(colour);
            form->didFinishPickingImage(picture);
        }
        form->nameField()->setText("typed");
        const int uploads = server().requestCount("user/updatefile");
        const int profiles = server().requestCount("user/updateuserinfo");
        EXPECT_FALSE(save(form));
        EXPECT_EQ(hudStatus(), "保存失败");
        // Each sent once, also over a connection closed unanswered.
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(server().requestCount("user/updatefile"), uploads + 1);
        EXPECT_EQ(server().requestCount("user/updateuserinfo"), profiles + (c.profileSent ? 1 : 0));
        EXPECT_EQ(form->nameField()->text(), "typed");
        EXPECT_EQ(form->logoView()->image().pixelColor(40, 40), QColor(Qt::green));
        EXPECT_EQ(qorvtest::readBack(server(), "user/getuserinfo"), held);
    }
    server().clearFaults();
}

TEST_F(MePageTest, RefusalsBeforeAnyRequest)
{
    openMePage();
    auto form = openProfile();
    ASSERT_TRUE(form);
    const int uploads = server().requestCount("user/updatefile");
    const int profiles = server().requestCount("user/updateuserinfo");
    form->telField()->setText("12345");
    form->barButtonClicked(true);
    EXPECT_EQ(hudKind(), "error");
    EXPECT_EQ(hudStatus(), "请输入正确的手机号");
    // The camera missing: an alert, and nothing picked.
    platform::ImagePicker::setCameraAvailableForTesting(false);
    form->choosePhoto();
    form->actionSheetClickedButtonAtIndex(*platform::ActionSheet::topSheet(), 0);
    ASSERT_TRUE(alertShown());
    EXPECT_EQ(alertMessage(), "照相机不可用");
    // Back pops without a request.
    form->barButtonClicked(false);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_NE(meNav->topViewController(), form);
    EXPECT_EQ(server().requestCount("user/updatefile"), uploads);
    EXPECT_EQ(server().requestCount("user/updateuserinfo"), profiles);
}

class DeclarationLimitTest : public qorvtest::AppFixture {};

TEST_F(DeclarationLimitTest, TheResultingTextMayNotPassFifteenCharacters)
{
    auto form = account::InfoDetailViewController::initWithInformationDictionary({});
    form->view();
    platform::TextField* field = form->announceField();
    const QString fourteen(14, QChar(0x5b57));
    struct Case {
        QString text;
        int start, length;
        QString replacement;
        bool allowed;
    } cases[] = {
        {QString(15, 'a'), 15, 0, "b", false},       // typing into a full declaration
        {QString(15, 'a'), 14, 1, "", true},         // deleting from it
        {fourteen, 14, 0, "0123456789", false},      // a paste that would run past the limit
        {fourteen, 14, 0, "x", true},                // the fifteenth character
        {QString(10, 'a'), 0, 10, QString(15, 'b'), true},  // replacing all of it
    };
    for (const Case& c : cases) {
        field->setText(c.text);
        EXPECT_EQ(form->textFieldShouldChangeCharacters(*field, c.start, c.length, c.replacement), c.allowed)
            << c.text.size() << "+" << c.replacement.size();
    }
    // The nickname has no limit.
    EXPECT_TRUE(form->textFieldShouldChangeCharacters(*form->nameField(), 0, 0, QString(40, 'n')));
}

// The profile form as a person uses it with a desktop's mouse.
class ProfileFormInputTest : public qorvtest::AppFixture {
protected:
    void SetUp() override
    {
        qorvtest::AppFixture::SetUp();
        form = account::InfoDetailViewController::initWithInformationDictionary({});
        nav = platform::NavigationController::create(form);
        app().setRootViewController(nav);
        processEvents();
    }
    void TearDown() override
    {
        form.reset();
        nav.reset();
        qorvtest::AppFixture::TearDown();
    }
    std::shared_ptr<account::InfoDetailViewController> form;
    std::shared_ptr<platform::NavigationController> nav;
};

TEST_F(ProfileFormInputTest, AServiceLineDroppedOrMiddleClickedInKeepsItsFifteenCharacters)
{
    platform::TextField* line = form->announceField();
    ASSERT_TRUE(line);
    const QString long28(28, QChar(0x5b57));
    ASSERT_FALSE(dropText(line, QPoint(20, line->height() / 2), long28));
    EXPECT_EQ(line->text(), QString());
    EXPECT_EQ(hudStatus(), QStringLiteral("请将服务宣言控制在十五字以内!"));
    platform::ProgressHUD::reset();
    platform::TextField::simulateSelectionClipboard(long28);
    ASSERT_TRUE(clickAt(line, QPoint(20, line->height() / 2), Qt::MiddleButton));
    EXPECT_EQ(line->text(), QString());
    EXPECT_EQ(hudStatus(), QStringLiteral("请将服务宣言控制在十五字以内!"));
    ASSERT_TRUE(dropText(line, QPoint(20, line->height() / 2), QString(15, QChar(0x5b57))));
    EXPECT_EQ(line->text().size(), 15);
}

TEST_F(ProfileFormInputTest, ThePhotoLibraryOpensInThePicturesFolderInChinese)
{
    // The desktop's pictures folder, as its user-dirs file names it.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString pictures = home.filePath("我的图片");
    ASSERT_TRUE(QDir().mkpath(pictures));
    ASSERT_TRUE(QDir().mkpath(home.filePath("config")));
    QFile dirs(home.filePath("config/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_PICTURES_DIR=\"" + pictures.toUtf8() + "\"\n");
    dirs.close();
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    const bool hadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    const auto restore = qScopeGuard([&] {
        if (hadConfigHome) qputenv("XDG_CONFIG_HOME", configHome);
        else qunsetenv("XDG_CONFIG_HOME");
    });

    // What the file dialog shows, read when it opens; then Escape closes it, as a person would.
    QString folder;
    QStringList words;
    bool seen = false;
    QTimer reader;
    reader.setInterval(10);
    QObject::connect(&reader, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || seen) return;
        seen = true;
        folder = dialog->directory().absolutePath();
        words << dialog->windowTitle();
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
            if (!b->text().isEmpty()) words << b->text();
        for (QLabel* l : dialog->findChildren<QLabel*>())
            if (!l->text().isEmpty()) words << l->text();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    reader.start();
    const QImage before = form->logoView()->image();
    ASSERT_TRUE(tap(form->settingTable()->cellForRowAtIndexPath({0, 0})));
    ASSERT_TRUE(tapButton(QStringLiteral("从本地相册选取")));
    ASSERT_TRUE(waitFor([&] { return seen && !QApplication::activeModalWidget(); }));
    reader.stop();
    EXPECT_EQ(folder, QDir(pictures).absolutePath());
    const QString all = words.join(" | ");
    EXPECT_TRUE(all.contains(QStringLiteral("取消"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("打开"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Cancel"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Open"))) << all.toStdString();
    // Closed without a choice: the picture stays.
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(form->logoView()->image(), before);
}

class AboutTest : public AccountFixture {};

TEST_F(AboutTest, ShowsThePackagedPageInOneWebViewHoweverOftenItAppears)
{
    EXPECT_TRUE(account::About::packagedPage().contains("<html"));
    auto about = std::make_shared<account::About>();
    auto other = std::make_shared<account::RecAppsViewController>();
    nav = platform::NavigationController::create(about);
    app().setRootViewController(nav);
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(about->webView());
    platform::WebView* first = about->webView();
    nav->pushViewController(other, false);
    processEvents();
    nav->popViewController(false);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(about->pageLoads(), 1);
    EXPECT_EQ(about->webView(), first);
    // Recommended apps: two fixed rows that never scroll.
    other->view();
    ASSERT_TRUE(other->table());
    EXPECT_EQ(other->table()->numberOfRowsInSection(0), 2);
    EXPECT_FALSE(other->table()->isScrollEnabled());
}

}  // namespace
}  // namespace accounttest
