// Secrets on disk, the QR scanner's reading, settings helpers and the code step's countdown.
#include "AccountTestSupport.h"

#include "account/MyMainViewController.h"
#include "support/Dial.h"
#include "account/QrScanningViewController.h"
#include "account/PwdSetViewController.h"
#include "account/RegistViewController.h"
#include "account/SystemSettingsMainViewController.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/kits/QrScanner.h"
#include "support/QRCodeGenerator.h"
#include "support/ValidateHelper.h"

#include <QDirIterator>

namespace accounttest {
namespace {

using namespace qorvtest;

class AccountScreensTest : public AccountFixture {};

// Signs in through the login screen, then searches the raw bytes of the files under the data and
// cache folders, hidden ones and subfolders included, for the password, its hashed form and the
// session value.
TEST_F(AccountScreensTest, NoSecretReachesAnyFileTheAppWrote)
{
    startLogin();
    ASSERT_TRUE(loginAndWait(kDemoPhone, kDemoPassword));
    processEvents();
    // loginAndWait also returns true when the screen reports a failure, so the stored session is
    // what proves the sign-in. It must not be empty for the search either: an empty byte array is
    // found in any content.
    const QString session = stored("usercod");
    ASSERT_FALSE(session.isEmpty());
    const QByteArray secrets[] = {QByteArray(kDemoPassword),
                                  support::ValidateHelper::myThreedMD5(kDemoPassword).toUtf8(), session.toUtf8()};
    int files = 0;
    for (const QString& root : {dataDir(), cacheDir()}) {
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            ++files;
            for (const QByteArray& s : secrets) EXPECT_FALSE(bytes.contains(s)) << f.fileName().toStdString();
        }
    }
    // Without this count the test would pass on empty folders, having searched nothing.
    EXPECT_GT(files, 0);  // the settings file was written
}

// The camera picture shows through the frame's centre, and the mask dims neither the frame nor
// the bottom bar's buttons.
TEST_F(AccountScreensTest, ScannerFrameIsClearAndTheBottomBarSitsAboveTheMask)
{
    auto scanner = std::make_shared<account::QrScanningViewController>();
    nav = platform::NavigationController::create(scanner);
    app().setRootViewController(nav);
    processEvents();
    QWidget* root = scanner->view();
    auto* mask = root->findChild<QWidget*>("scanMask");
    auto* menu = root->findChild<QWidget*>("scanMenu");
    auto* frame = root->findChild<platform::ImageView*>("scanFrame");
    ASSERT_TRUE(mask && menu && frame);
    const QObjectList order = root->children();
    // Qt paints sibling widgets in the order of the child list, later ones on top, so a smaller
    // index means the mask lies beneath.
    EXPECT_LT(order.indexOf(mask), order.indexOf(menu));
    EXPECT_LT(order.indexOf(mask), order.indexOf(frame));
    EXPECT_LT(order.indexOf(mask), order.indexOf(scanner->line()));

    const QImage shown = frame->image();
    ASSERT_FALSE(shown.isNull());
    // Alpha 0 at the centre lets the camera picture through; the pixel near the corner proves that
    // the image isn't simply blank.
    EXPECT_EQ(qAlpha(shown.pixel(shown.rect().center())), 0);
    EXPECT_GT(qAlpha(shown.pixel(3, 3)), 0);  // the outline itself is drawn
}

// Makes a round trip: the app's own generator writes the code to a PNG, the scanner reads it back,
// and the alert must show the very same link. Cancelling must open nothing, and confirming must
// make exactly one open request.
TEST_F(AccountScreensTest, ScannerReadsTheAppsOwnShopQrAndOffersTheLink)
{
    auto scanner = std::make_shared<account::QrScanningViewController>();
    nav = platform::NavigationController::create(scanner);
    app().setRootViewController(nav);
    processEvents();
    const QString link = "http://127.0.0.1:8642/qorvagent/html/SharingShop.html?markcode=A1";
    const QString png = tempPath() + "/shop.png";
    ASSERT_TRUE(support::QRCodeGenerator::qrImageForString(link, 240).save(png));
    scanner->scanner()->scanImage(QImage());  // an empty read changes nothing
    EXPECT_FALSE(alertShown());
    ASSERT_TRUE(scanner->scanner()->scanFile(png));
    ASSERT_TRUE(alertShown());
    EXPECT_EQ(alertTitle(), "打开链接");
    EXPECT_EQ(alertMessage(), link);
    scanner->captureOutput({"plain words"});  // no second alert while one is up
    EXPECT_EQ(alertTitle(), "打开链接");
    ASSERT_TRUE(tapAlertButton("取消"));
    EXPECT_TRUE(app().urlOpener().requests().isEmpty());
    // With the first alert dismissed, a new read may raise another. The upper-case scheme must
    // count as a link too.
    scanner->captureOutput({"HTTPS://example.com/a"});
    EXPECT_EQ(alertTitle(), "打开链接");
    ASSERT_TRUE(tapAlertButton("确定"));
    ASSERT_EQ(app().urlOpener().requests().size(), 1);
}

TEST(QrLinkTest, WholeHttpAndHttpsAddressesOnly)
{
    // The refused cases differ by one flaw: a space inside, a letter before the scheme, another
    // scheme, nothing after the slashes, words in front, and no text at all.
    const std::pair<const char*, bool> cases[] = {
        {"http://a.b/c", true},     {"https://a.b/c", true},    {"HTTPS://A.B", true},
        {"http://a.b/c d", false},  {"xhttp://a.b", false},     {"ftp://a.b", false},
        {"http://", false},         {"see http://a.b", false},  {"", false},
    };
    for (const auto& [text, link] : cases) EXPECT_EQ(account::QrScanningViewController::isWebLink(text), link) << text;
}

TEST(SettingsHelpersTest, CacheSizeAndServiceNumber)
{
    using S = account::SystemSettingsMainViewController;
    // 1572864 is 1.5 times 1048576, the bytes in one MB.
    EXPECT_EQ(S::cacheSizeText(1572864), "1.50 MB");
    EXPECT_EQ(S::cacheSizeText(0), "0.00 MB");
    // The unit stays MB however large the size: 5 times 1024 gives 5120. The cast to qint64 keeps
    // the product from overflowing a 32-bit int.
    EXPECT_EQ(S::cacheSizeText(qint64(5) * 1024 * 1024 * 1024), "5120.00 MB");
    EXPECT_EQ(support::Dial::urlFor("400-820-8820"), "tel:400-820-8820");
    // What follows the number (an extension, a parameter) is not dialled.
    EXPECT_EQ(support::Dial::urlFor("+86 400;x=1"), "tel:+86400");
    // No number gives no address at all, rather than a bare "tel:".
    EXPECT_EQ(support::Dial::urlFor(""), "");
}

// Follows one phone number through the code step: request, countdown, check and hand-over to the
// password form. The form must receive the number and code that were checked, whatever the field
// holds by then.
TEST_F(AccountScreensTest, RegistrationCodeStepCountsDownOnceAndHandsOnWhatWasVerified)
{
    startLogin();
    login->registAction();
    processEvents();
    auto step = std::dynamic_pointer_cast<account::RegistViewController>(nav->topViewController());
    ASSERT_TRUE(step);
    const QString phone = "13912345678";
    // The spaces around the number must be dropped: the server is asked below for the code of the
    // bare number, and the form must hand back the bare number.
    step->reUserNameField()->setText(" " + phone + " ");
    step->sendPhoneCodeAction();
    ASSERT_TRUE(waitFor([&] { return step->isCountingDown(); }));
    EXPECT_EQ(step->limitLab()->text(), "60秒");
    step->sendPhoneCode();  // a second start restarts the one countdown
    advance(1);
    // Two countdowns side by side would already have reached 58 here.
    EXPECT_EQ(step->limitTime(), 59);
    // 1 and 59 make up the full 60 seconds, after which the button offers to send again.
    advance(59);
    EXPECT_FALSE(step->isCountingDown());
    EXPECT_EQ(step->sendEmailBtn()->currentTitle(), "重新获取");

    const QString code = QString::fromStdString(server().lastSmsCode(phone.toStdString()));
    ASSERT_FALSE(code.isEmpty());
    step->reValiCodeField()->setText(code);
    step->rightBarBtnAction();
    step->reUserNameField()->setText("13900000000");  // edited while the check is out
    ASSERT_TRUE(waitFor([&] { return nav->topViewController() != step; }));
    auto form = std::dynamic_pointer_cast<account::PwdSetViewController>(nav->topViewController());
    ASSERT_TRUE(form);
    // Reading the field again after the answer would give the edited number, which was never
    // verified.
    EXPECT_EQ(form->phoneNum(), phone);
    EXPECT_EQ(form->reValiCode(), code);
}

}  // namespace
}  // namespace accounttest
