// The settings screen: its rows, the image cache's size and clearing, its own update check, the
// store page and the service number.
#include "AccountTestSupport.h"

#include <QJsonArray>

#include "account/AccountsOrSecurityMainViewController.h"
#include "account/SystemSettingsMainViewController.h"
#include "harness/DecimalComma.h"
#include "harness/Services.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "support/ZephImageCache.h"
#include "ui/HtmlViewController.h"

namespace accounttest {
namespace {

using namespace qorvtest;

// Fixture for the tests that start on the settings screen itself. The screen becomes the root of a
// new navigation controller kept in the fixture's nav, so a test can read whatever a row pushed
// from nav->topViewController().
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
    // The image cache is one shared object for the whole process, so it is pointed at this test's
    // directory before anything is stored or measured.
    auto& cache = support::ZephImageCache::sharedImageCache();
    cache.setCacheRoot(cacheDir());
    cache.setBundleIdentifier("com.qorv.agent");
    // A failed ASSERT returns from the test body at once, so the root is put back in a destructor,
    // which runs on that path too. Otherwise later tests would inherit this directory.
    struct Reset {
        ~Reset() { support::ZephImageCache::sharedImageCache().setCacheRoot(QString()); }
    } reset;
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    cache.storeImage(picture, QStringLiteral("http://127.0.0.1/cache-test.png"));
    // The write to disk may still be pending when storeImage returns. Waiting makes the size below
    // settled, and the check that it is above zero keeps the clearing further down from passing on
    // a cache that was empty all along.
    cache.waitForDiskWork();
    ASSERT_GT(cache.getSize(), 0);

    auto settings = openSettings();
    platform::TableView* table = settings->mainTable();
    EXPECT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);
    EXPECT_EQ(table->numberOfRowsInSection(1), 2);
    ASSERT_TRUE(settings->cacheSizeLabel());
    // The expected text comes from the screen's own formatter, so this checks that the label shows
    // the cache's size. The format itself is pinned by the literal "0.00 MB" after clearing.
    EXPECT_EQ(settings->cacheSizeLabel()->text(),
              account::SystemSettingsMainViewController::cacheSizeText(cache.getSize()));

    // Row 2 is selected twice: cancelling must leave the stored picture, and only confirming may
    // bring the size to 0.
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
    ASSERT_TRUE(waitUntilIdle());
    // The label is asked for again once the screen is idle, so the check reads the one in the
    // table now, not one held from before the clearing.
    ASSERT_TRUE(settings->cacheSizeLabel());
    EXPECT_EQ(settings->cacheSizeLabel()->text(), "0.00 MB");
}

// A desktop whose numbers take a decimal comma still reads the size with a point.
TEST_F(SettingsTest, TheCacheSizeReadsWithAPointOnADecimalCommaDesktop)
{
    // Made before the screen opens, so the label is formatted while the comma locale applies.
    // Where the locale can't be had the test is skipped, since passing there would prove nothing.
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

TEST_F(SettingsTest, StorePageAboutAndSecurity)
{
    auto settings = openSettings();
    settings->didSelectRow(0, 1);
    const auto& opened = app().urlOpener().requests();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toString(), platform::Config::current().value("appStoreUrl"));

    settings->didSelectRow(1, 0);
    processEvents();
    // The cast is also the type check: it gives null if the row pushed another kind of screen.
    auto about = std::dynamic_pointer_cast<ui::HtmlViewController>(nav->topViewController());
    ASSERT_TRUE(about);
    EXPECT_EQ(about->title(), "关于我们");
    EXPECT_TRUE(about->urlString().endsWith("/qorvagent/html/aboutus.html"));
    // Popped without animation, so the settings screen is back on top before the next row is
    // selected.
    nav->popViewController(false);
    settings->didSelectRow(0, 0);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(std::dynamic_pointer_cast<account::AccountsOrSecurityMainViewController>(nav->topViewController()));
}

// "联系经纪人客服" shows the stored service number with "取消" and "呼叫", as every call of the app
// does; only "呼叫" hands the number on, and only its dial characters. Without a number to dial
// nothing shows.
TEST_F(SettingsTest, TheServiceRowShowsTheNumberAndCallsOnlyOnCall)
{
    auto settings = openSettings();
    // Goes through the real cell and not didSelectRow, and compares the title first, so a row that
    // moved or was renamed gives false instead of a tap on the wrong one.
    auto tapServiceRow = [&] {
        platform::TableViewCell* row = settings->mainTable()->cellForRowAtIndexPath({1, 1});
        return row && row->textLabel()->text() == QStringLiteral("联系经纪人客服") && tap(row);
    };
    // The stored value is a QJsonValue so that one table can hold text, a number and an array.
    struct Case {
        const char* what;
        QJsonValue stored;
        QString shown;  // empty: nothing to dial
    } cases[] = {
        {"a text", QStringLiteral("400-820-8820"), "400-820-8820"},
        {"a number, as the login may store it", QJsonValue(4008208820LL), "4008208820"},
        {"an extension after it", QStringLiteral("400-820-8820转8012"), "400-820-8820"},
        {"empty", QStringLiteral(""), ""},
        {"a list where the number belongs", QJsonArray{"400"}, ""},
    };
    // The opener's list is not emptied between cases, so this is a running total. In the second
    // case it is 1 after "取消" and 2 after "呼叫".
    int calls = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        support::SettingsStore::instance().write("servicetel", c.stored);
        ASSERT_TRUE(tapServiceRow());
        ASSERT_TRUE(waitUntilIdle());
        // Checks both directions: an alert must appear for a number that can be dialled and must
        // not for the empty text or the list.
        ASSERT_EQ(alertShown(), !c.shown.isEmpty());
        if (c.shown.isEmpty()) continue;
        EXPECT_EQ(alertMessage(), c.shown);
        ASSERT_TRUE(tapAlertButton("取消"));
        EXPECT_FALSE(alertShown());
        EXPECT_EQ(app().urlOpener().requests().size(), calls);

        ASSERT_TRUE(tapServiceRow());
        ASSERT_TRUE(tapAlertButton("呼叫"));
        ASSERT_EQ(app().urlOpener().requests().size(), ++calls);
        // For "400-820-8820转8012" both the alert and the address stop before "转", giving
        // "tel:400-820-8820" with the hyphens kept.
        EXPECT_EQ(app().urlOpener().requests().back().toString(), "tel:" + c.shown);
    }
    // The cases with nothing to dial leave the loop before any look at the opener. This last
    // count, still 3, shows that they opened nothing.
    EXPECT_EQ(app().urlOpener().requests().size(), calls);
}

TEST_F(SettingsTest, UpdateCheckWithTheCurrentVersionRefusalAndFailure)
{
    auto settings = openSettings();
    // A case without a fault gets the server's ordinary answer. An empty hudStatus means that the
    // text is not compared.
    struct Case {
        const char* what;
        std::optional<devserver::Fault> fault;
        QString hudKind, hudStatus;
    } cases[] = {
        {"current", {}, "success", "当前已为最新版本.无需更新!"},
        {"refused", [] { devserver::Fault f; f.errcode = 1001; return f; }(), "error", devserver::kRefusalMessage},
        // A captive portal's page: the exchange went wrong, and the mark says so.
        {"not JSON", [] { devserver::Fault f; f.body = devserver::Fault::Body::NotJson; return f; }(), "error",
         "网络错误,请稍后重试"},
        {"lost", [] { devserver::Fault f; f.drop = true; return f; }(), "hidden", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server().clearFaults();
        if (c.fault) server().setFault("common/updateapp", *c.fault);
        // Clears the mark of the case before, so that an error left by "not JSON" can't be taken
        // for the result of "lost", which expects "hidden".
        platform::ProgressHUD::reset();
        const int before = server().requestCount("common/updateapp");
        settings->didSelectRow(0, 3);
        // Waits for the request to arrive before waiting for rest: right after the tap the network
        // may still look idle, and the checks would run too early.
        ASSERT_TRUE(waitFor([&] { return server().requestCount("common/updateapp") > before; }));
        // The answer, or the closed connection, has reached the app and what it posted has run.
        ASSERT_TRUE(waitForRest([] { return networkIdle(); }));
        // Asked once, also over a connection closed unanswered.
        ASSERT_TRUE(waitUntilIdle());
        // Compared with the count taken before the tap, so a silent retry after the dropped
        // connection would show as before + 2.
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
        // Both values are set before the base SetUp runs, so they are in place for whatever it
        // prepares. Parameter 1 is the forced update, 0 the optional one.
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
    // The button's title differs between forced and optional, but both must open the same address,
    // and just once.
    ASSERT_TRUE(tapAlertButton(constraint == 1 ? "立刻更新" : "确定"));
    ASSERT_EQ(app().urlOpener().requests().size(), 1);
    EXPECT_EQ(app().urlOpener().requests().first().toString(), "http://127.0.0.1/download/qorvagent");
}

INSTANTIATE_TEST_SUITE_P(ForcedAndOptional, SettingsUpdateTest, ::testing::Values(1, 0),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Gives the instances readable names ending in /Forced and /Optional
                             // in place of the default /0 and /1.
                             return std::string(info.param == 1 ? "Forced" : "Optional");
                         });

class SiblingSettingsTest : public AccountFixture {
protected:
    void SetUp() override
    {
        // Set ahead of the base SetUp, so the fixture starts under this identifier.
        bundleId = "com.velmo.Wendrix";
        AccountFixture::SetUp();
    }
};

TEST_F(SiblingSettingsTest, HasNoUpdateRow)
{
    auto settings = std::make_shared<account::SystemSettingsMainViewController>();
    nav = platform::NavigationController::create(settings);
    app().setRootViewController(nav);
    ASSERT_TRUE(waitUntilIdle());
    // The first section has four rows in the test above and three here, so index 3, which the
    // update tests select, does not exist.
    EXPECT_EQ(settings->mainTable()->numberOfRowsInSection(0), 3);
}

}  // namespace
}  // namespace accounttest
