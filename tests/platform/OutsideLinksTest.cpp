// Links a desktop cannot follow (a telephone number, a map app, a store page that is no web
// address) are recorded, and the console says each as the broker follows it, so that whoever runs
// the app sees what would have been dialled or opened; a number never reaches the console.
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/kits/Dialer.h"
#include "platform/kits/MapApps.h"

#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace {

QStringList g_lines;
void captureLine(QtMsgType, const QMessageLogContext&, const QString& message) { g_lines << message; }

class OutsideLinksTest : public qorvtest::AppFixture {};

}  // namespace

TEST_F(OutsideLinksTest, EachLinkFollowedIsSaidOnTheConsoleAndANumberNeverIs)
{
    app().urlOpener().setAppInstalled("baidumap", true);
    const struct Row {
        const char* name;
        std::function<void()> follow;
        QString line;  // none: nothing is said (the browser opens it)
    } rows[] = {
        {"a telephone number, called from its alert",
         [] {
             ASSERT_TRUE(platform::Dialer::dial(QUrl("tel:13800138000")));
             ASSERT_TRUE(qorvtest::tapAlertButton("呼叫"));
         },
         "open URL (recorded only): tel:"},
        {"the map provider's app",
         [] {
             platform::MapNavigation::NaviPara route;
             route.endPoint = {30.66, 104.07};
             route.endName = "Tower";
             route.appScheme = "qorvagent";
             platform::MapNavigation::openBaiduMapNavigation(route);
         },
         "open URL (recorded only): baidumap://map/navi?location=30.660000%2C104.070000&name=Tower&coord_type=bd09ll"
         "&mode=driving&src=qorvagent"},
        {"the system map app",
         [] {
             platform::SystemMaps::openMapsWithItems(
                 {platform::SystemMaps::MapItem::forCurrentLocation(), {"世茂城", {30.653894, 104.063524}, false}},
                 {"driving", 0, true});
         },
         "open the system map app (recorded only): driving directions to 世茂城 30.653894,104.063524"},
        {"a store page that is no web address",
         [this] { app().openURL(QUrl("itms-apps://apps.apple.com/cn/app/id1012345678")); },
         "open URL (recorded only): itms-apps://apps.apple.com/cn/app/id1012345678"},
        {"a web page", [this] { app().openURL(QUrl("https://apps.apple.com/cn/app/id1012345678")); }, QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        g_lines.clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureLine);
        row.follow();
        qorvtest::processEvents();
        qInstallMessageHandler(previous);
        const QStringList said = g_lines.filter("recorded only");
        EXPECT_EQ(said.join('\n').toStdString(), row.line.toStdString());
        EXPECT_TRUE(g_lines.filter("13800138000").isEmpty()) << g_lines.join('\n').toStdString();
    }
    EXPECT_EQ(app().urlOpener().requests().size(), 4);
}
