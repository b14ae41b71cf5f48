// The settings screen: its rows, the image cache's size and clearing, its own update check, the
// store page and the service number.
#include "AccountTestSupport.h"

#include <QJsonArray>

#include "account/AccountsOrSecurityMainViewController.h"
#include "account/SystemSettingsMainViewController.h"
#include "harness/DecimalComma.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "platform/lists/TableView.h"
#include "support/ZephImageCache.h"
#include "ui/HtmlViewController.h"

namespace accounttest {
namespace {

using namespace qorvtest;

class SettingsTest : public AccountFixture {
protected:
    std::shared_ptr<account::SystemSettingsMainViewController> openSettings()
    {
        auto settings = std::make_shared<account::SystemSettingsMainViewController>();
        nav = platform::NavigationController::create(settings);
        app().setRootViewController(nav);
        processEvents();
        return settings;
    }
};

TEST_F(SettingsTest, RowsCacheSizeAndClearing)
{
    auto& cache = support::ZephImageCache::sharedImageCache();
    cache.setCacheRoot(cacheDir());
    cache.setBundleIdentifier("com.qorv.agent");
    struct Reset {
        ~Reset() { support::ZephImageCache::sharedImageCache().setCacheRoot(QString()); }
    } reset;
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    cache.storeImage(picture, QStringLiteral("http://127.0.0.1/cache-test.png"));
    cache.waitForDiskWork();
    ASSERT_GT(cache.getSize(), 0);

    auto settings = openSettings();
    platform::TableView* table = settings->mainTable();
    EXPECT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);
    EXPECT_EQ(table->numberOfRowsInSection(1), 2);
    ASSERT_TRUE(settings->cacheSizeLabel());
    EXPECT_EQ(settings->cacheSizeLabel()->text(),
              account::SystemSettingsMainViewController::cacheSizeText(cache.getSize()));

    settings->didSelectRow(0, 2);
    ASSERT_TRUE(alertShown());
    EXPECT_EQ(alertTitle(), "清理缓存");
    ASSERT_TRUE(tapAlertButton("取消"));
    EXPECT_GT(cache.getSize(), 0);
    settings->didSelectRow(0, 2);
    ASSERT_TRUE(tapAlertButton("确定"));
    EXPECT_EQ(hudKind(), "success");
    EXPECT_EQ(hudStatus(), "缓存清理成功!");
    EXPECT_EQ(cache.getSize(), 0);
    processEvents();
    ASSERT_TRUE(settings->cacheSizeLabel());
    EXPECT_EQ(settings->cacheSizeLabel()->text(), "0.00 MB");
}

// A desktop whose numbers take a decimal comma still reads the size with a point.
TEST_F(SettingsTest, TheCacheSizeReadsWithAPointOnADecimalCommaDesktop)
{
    qorvtest::DecimalComma locale;
    if (!locale.available()) GTEST_SKIP() << locale.why();
    auto& cache = support::ZephImageCache::sharedImageCache();
    cache.setCacheRoot(cacheDir());
    struct Reset {
        ~Reset() { support::ZephImageCache::sharedImageCache().setCacheRoot(QString()); }
    } reset;
    ASSERT_EQ(cache.getSize(), 0);
    auto settings = openSettings();
    ASSERT_TRUE(settings->cacheSizeLabel());
    EXPECT_EQ(settings->cacheSizeLabel()->text(), "0.00 MB");
}

TEST_F(SettingsTest, StorePageServiceNumberAboutAndSecurity)
{
    support::SettingsStore::instance().write("servicetel", "400-820-8820");
    auto settings = openSettings();
    settings->didSelectRow(0, 1);
    settings->didSelectRow(1, 1);
    const auto& opened = app().urlOpener().requests();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].toString(), platform::Config::current().value("appStoreUrl"));
    EXPECT_EQ(opened[1].toString(), "tel:400-820-8820");

    // The login stores the number as the server sent it; a number reads back as its digits.
    support::SettingsStore::instance().write("servicetel", QJsonValue(4008208820LL));
    settings->didSelectRow(1, 1);
    ASSERT_EQ(app().urlOpener().requests().size(), 3);
    EXPECT_EQ(app().urlOpener().requests()[2].toString(), "tel:4008208820");

    // No stored number, or a list where the number belongs: nothing is dialled.
    for (const QJsonValue& none : {QJsonValue(""), QJsonValue(QJsonArray{"400"})}) {
        support::SettingsStore::instance().write("servicetel", none);
        settings->didSelectRow(1, 1);
        EXPECT_EQ(app().urlOpener().requests().size(), 3);
    }

    settings->didSelectRow(1, 0);
    processEvents();
    auto about = std::dynamic_pointer_cast<ui::HtmlViewController>(nav->topViewController());
    ASSERT_TRUE(about);
    EXPECT_EQ(about->title(), "关于我们");
    EXPECT_TRUE(about->urlString().endsWith("/qorvagent/html/aboutus.html"));
    nav->popViewController(false);
    settings->didSelectRow(0, 0);
    processEvents();
    EXPECT_TRUE(std::dynamic_pointer_cast<account::AccountsOrSecurityMainViewController>(nav->topViewController()));
}

TEST_F(SettingsTest, UpdateCheckWithTheCurrentVersionRefusalAndFailure)
{
    auto settings = openSettings();
    struct Case {
        const char* what;
        std::optional<devserver::Fault> fault;
        QString hudKind, hudStatus;
    } cases[] = {
        {"current", {}, "success", "当前已为最新版本.无需更新!"},
        {"refused", [] { devserver::Fault f; f.errcode = 1001; return f; }(), "error", devserver::kRefusalMessage},
        {"lost", [] { devserver::Fault f; f.drop = true; return f; }(), "hidden", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server().clearFaults();
        if (c.fault) server().setFault("common/updateapp", *c.fault);
        platform::ProgressHUD::reset();
        const int before = server().requestCount("common/updateapp");
        settings->didSelectRow(0, 3);
        ASSERT_TRUE(waitFor([&] { return server().requestCount("common/updateapp") > before; }));
        waitFor([] { return hudKind() != "hidden"; }, c.hudKind == "hidden" ? 500 : 8000);
        // Asked once, also over a connection closed unanswered.
        EXPECT_EQ(server().requestCount("common/updateapp"), before + 1);
        EXPECT_EQ(hudKind(), c.hudKind);
        if (!c.hudStatus.isEmpty()) {
            EXPECT_EQ(hudStatus(), c.hudStatus);
        }
        EXPECT_FALSE(alertShown());
    }
}

// The screen against servers offering an update: the alerts, their address, and no effect on the
// login screen's forced-update flag.
class SettingsUpdateTest : public AccountFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        constraint = GetParam();
        version = constraint == 1 ? "1.0.16.0" : "1.0.14.0";
        AccountFixture::SetUp();
    }
};

TEST_P(SettingsUpdateTest, OffersTheUpdateWithoutBlockingLogins)
{
    auto settings = std::make_shared<account::SystemSettingsMainViewController>();
    nav = platform::NavigationController::create(settings);
    app().setRootViewController(nav);
    processEvents();
    settings->didSelectRow(0, 3);
    ASSERT_TRUE(waitFor([] { return alertShown(); }));
    EXPECT_EQ(alertTitle(), "更新提示");
    EXPECT_EQ(alertMessage(), "当前有新版本,是否更新？");
    EXPECT_FALSE(support::SettingsStore::instance().flag("lconstraint"));
    EXPECT_EQ(settings->httpUpdateUrl(), "http://127.0.0.1/download/qorvagent");
    ASSERT_TRUE(tapAlertButton(constraint == 1 ? "立刻更新" : "确定"));
    ASSERT_EQ(app().urlOpener().requests().size(), 1);
    EXPECT_EQ(app().urlOpener().requests().first().toString(), "http://127.0.0.1/download/qorvagent");
}

INSTANTIATE_TEST_SUITE_P(ForcedAndOptional, SettingsUpdateTest, ::testing::Values(1, 0),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 1 ? "Forced" : "Optional");
                         });

class SiblingSettingsTest : public AccountFixture {
protected:
    void SetUp() override
    {
        bundleId = "com.velmo.Wendrix";
        AccountFixture::SetUp();
    }
};

TEST_F(SiblingSettingsTest, HasNoUpdateRow)
{
    auto settings = std::make_shared<account::SystemSettingsMainViewController>();
    nav = platform::NavigationController::create(settings);
    app().setRootViewController(nav);
    processEvents();
    EXPECT_EQ(settings->mainTable()->numberOfRowsInSection(0), 3);
}

}  // namespace
}  // namespace accounttest
