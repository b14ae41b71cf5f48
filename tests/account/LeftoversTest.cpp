// The one-field text screen, the store-based version check, the text-entry overlay and the
// profile form's lift when a field would sit under the keyboard.
#include "AccountTestSupport.h"
#include "platform/core/Keyboard.h"

#include "account/InfoDetailViewController.h"
#include "account/ShutterView.h"
#include "account/StoreVersionCheck.h"
#include "account/TextViewController.h"
#include "platform/views/AlertView.h"
#include "platform/views/ProgressHUD.h"
#include "platform/lists/TableView.h"

#include <QJsonArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QUrlQuery>

namespace accounttest {
namespace {

using namespace qorvtest;

// Keeps what a text screen or an overlay hands back.
struct TextRecorder : account::textViewDelegate, account::shutterViewDelegate {
    QStringList texts;
    void resultString(const QString& text) override { texts << text; }
    void returnResultString(const QString& text) override { texts << text; }
};

// ---- One-field text screen ----

class TextScreenTest : public AccountFixture {};

TEST_F(TextScreenTest, ShowsTheBarWhileUpAndHandsItsTextToTheFieldEditedLast)
{
    startLogin();
    ASSERT_FALSE(inTabs());
    // The broker was last in the password field.
    ASSERT_TRUE(tap(login->userPasswrod()));
    ASSERT_TRUE(nav->isNavigationBarHidden());

    auto screen = std::make_shared<account::TextViewController>();
    screen->setTitle("昵称");
    // The text screen does not keep the login screen alive.
    const long owners = login.use_count();
    screen->setDele(login);
    EXPECT_EQ(login.use_count(), owners);
    nav->pushViewController(screen, false);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(nav->isNavigationBarHidden());
    ASSERT_TRUE(screen->textFeild());
    EXPECT_EQ(screen->textFeild()->placeholderText(), "昵称");

    // A screen pushed over it keeps the bar; coming back, the bar is still there.
    nav->pushViewController(std::make_shared<platform::ViewController>(), false);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(nav->isNavigationBarHidden());
    nav->popViewController(false);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(nav->isNavigationBarHidden());

    typeInto(screen->textFeild(), "abc123");
    nav->popViewController(false);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(nav->isNavigationBarHidden());
    // Still held here: nothing handed back yet.
    EXPECT_EQ(login->userPasswrod()->text(), "");
    screen.reset();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(login->userPasswrod()->text(), "abc123");
    EXPECT_EQ(login->userName()->text(), "");
}

TEST_F(TextScreenTest, ADelegateThatIsGoneGetsNothing)
{
    auto recorder = std::make_shared<TextRecorder>();
    auto screen = std::make_shared<account::TextViewController>();
    screen->setDele(recorder);
    screen->view();
    screen->textFeild()->setText("kept");
    std::weak_ptr<TextRecorder> watch = recorder;
    recorder.reset();
    EXPECT_TRUE(watch.expired());  // the screen did not keep it
    screen.reset();                // and releasing the screen calls nobody

    recorder = std::make_shared<TextRecorder>();
    screen = std::make_shared<account::TextViewController>();
    screen->setDele(recorder);
    screen->view();
    screen->textFeild()->setText("kept");
    // The view taken down before the screen: the last text still arrives.
    delete screen->view();
    screen.reset();
    EXPECT_EQ(recorder->texts, QStringList{"kept"});
}

// ---- Store-based version check ----

// A one-shot HTTP server on loopback that answers every request with the status and body it is
// given, and keeps the requests it saw.
class LoopbackStore : public QObject {
public:
    LoopbackStore()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    *buffer += socket->readAll();
                    const int headerEnd = buffer->indexOf("\r\n\r\n");
                    if (headerEnd < 0) return;
                    const QByteArray head = buffer->left(headerEnd);
                    qsizetype length = 0;
                    for (const QByteArray& line : head.split('\n'))
                        if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toInt();
                    if (buffer->size() < headerEnd + 4 + length) return;
                    requests << *buffer;
                    const QByteArray answer = "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: "
                                              "application/json; charset=utf-8\r\nContent-Length: " +
                                              QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
                    socket->write(answer);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString address() const
    {
        return "http://127.0.0.1:" + QString::fromLatin1(QByteArray::number(m_server.serverPort())) + "/lookup";
    }

    int status = 200;
    QByteArray body;
    QList<QByteArray> requests;

private:
    QTcpServer m_server;
};

QByteArray lookupAnswer(const char* version)
{
    QJsonObject record{{"version", version}, {"trackViewUrl", "https://store.example/app/other"}};
    return QJsonDocument(QJsonObject{{"resultCount", 1}, {"results", QJsonArray{record}}}).toJson();
}

class StoreCheckTest : public AccountFixture {
protected:
    void adjustOptions(platform::Application::Options& o) override
    {
        AccountFixture::adjustOptions(o);
        o.config.set("storeLookupUrl", lookupUrl.isNull() ? store.address() : lookupUrl);
        o.config.set("appStoreId", "1012345678&x=1");
        o.config.set("appStoreUrl", "https://apps.example/app/id1012345678");
    }
    // Runs the check with the broker's name and password typed in.
    void check()
    {
        typeLogin(kDemoPhone, kDemoPassword);
        login->onCheckVersion();
        // The answer comes later: the window keeps running while the store is asked.
        if (lookupUrl.isNull()) {
            EXPECT_FALSE(login->isStoreCheckDone());
        }
        ASSERT_TRUE(waitFor([&] { return login->isStoreCheckDone(); }));
        processEvents();
    }

    // An alert of the check itself: the Home tab's feed asks for its first page with whatever
    // session is stored, and the server's refusal of a cleared one is the feed's own alert.
    static bool checkAlertShown() { return alertShown() && alertMessage() != QStringLiteral("登录已失效,请重新登录"); }

    LoopbackStore store;
    QString lookupUrl;  // null: the loopback store
};

TEST_F(StoreCheckTest, TheSameVersionLogsInAndTheRequestCarriesOnlyTheStoreId)
{
    store.body = lookupAnswer("1.0.15.2");
    startLogin();
    ASSERT_FALSE(inTabs());
    check();
    EXPECT_FALSE(checkAlertShown());
    EXPECT_TRUE(inTabs());
    ASSERT_EQ(store.requests.size(), 1);
    const QByteArray request = store.requests.first();
    const QByteArray line = request.left(request.indexOf("\r\n"));
    EXPECT_TRUE(line.startsWith("POST /lookup?")) << line.constData();
    const QUrlQuery query(QUrl::fromEncoded(line.split(' ').at(1)).query());
    EXPECT_EQ(query.allQueryItemValues("id", QUrl::FullyDecoded), QStringList{"1012345678&x=1"});
    EXPECT_FALSE(query.hasQueryItem("x"));
    // The broker's name, hash and session are not the store's business.
    EXPECT_FALSE(request.toLower().contains("cookie")) << request.constData();
    EXPECT_FALSE(request.contains(kDemoPhone));
}

TEST_F(StoreCheckTest, ADifferentVersionOffersTheStorePage)
{
    store.body = lookupAnswer("1.0.16");
    startLogin();
    check();
    EXPECT_FALSE(inTabs());
    ASSERT_TRUE(alertShown());
    EXPECT_EQ(alertTitle(), "更新");
    EXPECT_EQ(alertMessage(), "有新的版本更新，是否前往更新？");
    EXPECT_EQ(present(platform::AlertView::topAlert(), "alert").tag(), 10000);
    EXPECT_EQ(stored("lversionUrl"), "https://apps.example/app/id1012345678");
    ASSERT_TRUE(tapAlertButton("关闭"));
    EXPECT_TRUE(app().urlOpener().requests().isEmpty());

    login->onCheckVersion();
    ASSERT_TRUE(waitFor([&] { return login->isStoreCheckDone() && alertShown(); }));
    ASSERT_TRUE(tapAlertButton("更新"));
    ASSERT_EQ(app().urlOpener().requests().size(), 1);
    EXPECT_EQ(app().urlOpener().requests().last().toString(), "https://apps.example/app/id1012345678");
}

TEST_F(StoreCheckTest, AnswersWithoutARecordAreNoUpdate)
{
    startLogin();
    const QString storedUrl = stored("lversionUrl");
    struct Case {
        int status;
        QByteArray body;
    } cases[] = {
        {200, R"({"resultCount":0,"results":[]})"},
        {200, R"({"results":[{"trackName":"x"}]})"},
        {200, "not json"},
        {500, lookupAnswer("9.9")},
    };
    for (const Case& c : cases) {
        store.status = c.status;
        store.body = c.body;
        login->loginOut("LOGINOUT");
        check();
        EXPECT_FALSE(checkAlertShown()) << c.body.constData();
        EXPECT_TRUE(inTabs()) << c.body.constData();
        EXPECT_EQ(stored("lversionUrl"), storedUrl) << c.body.constData();
    }
}

class UnconfiguredStoreCheckTest : public StoreCheckTest {
protected:
    void SetUp() override
    {
        lookupUrl = "";
        StoreCheckTest::SetUp();
    }
};

TEST_F(UnconfiguredStoreCheckTest, NoLookupAddressMeansNoCheck)
{
    EXPECT_TRUE(account::storeLookupAddress().isEmpty());
    startLogin();
    check();
    EXPECT_FALSE(checkAlertShown());
    EXPECT_TRUE(inTabs());
}

TEST(StoreVersionDecisionTest, ReadsTheFirstRecordsVersion)
{
    using K = account::StoreVersionDecision::Kind;
    struct Case {
        const char* json;
        K kind;
    } cases[] = {
        {R"({"results":[{"version":"1.2"},{"version":"1.3"}]})", K::Current},
        {R"({"results":[{"version":"1.3"},{"version":"1.2"}]})", K::Different},
        {R"({"results":[{"version":"1.1"}]})", K::Different},
        {R"({"results":[{"version":12}]})", K::NoAnswer},
        {R"({"results":[{"version":""}]})", K::NoAnswer},
        {R"({"results":{"version":"1.3"}})", K::NoAnswer},
        {R"([{"version":"1.3"}])", K::NoAnswer},
    };
    for (const Case& c : cases) {
        const QJsonValue answer = QJsonDocument::fromJson(c.json).isArray()
                                      ? QJsonValue(QJsonDocument::fromJson(c.json).array())
                                      : QJsonValue(QJsonDocument::fromJson(c.json).object());
        EXPECT_EQ(account::decideStoreVersion(answer, "1.2").kind, c.kind) << c.json;
    }
}

// ---- Text-entry overlay ----

class ShutterViewTest : public qorvtest::AppFixture {};

TEST_F(ShutterViewTest, FieldKeyboardAndTheTapThatEndsEditing)
{
    auto* phone = account::ShutterView::initWithTitle("联系方式(手机号)");
    std::unique_ptr<account::ShutterView> plain(account::ShutterView::initWithTitle("昵称"));
    std::unique_ptr<account::ShutterView> owned(phone);
    EXPECT_EQ(phone->textField()->keyboardType(), platform::TextField::Keyboard::NumberPad);
    EXPECT_EQ(plain->textField()->keyboardType(), platform::TextField::Keyboard::Default);
    EXPECT_EQ(plain->textField()->placeholderText(), "昵称");
    EXPECT_EQ(plain->textField()->geometry(), QRect(0, 64, 320, 50));
    EXPECT_EQ(plain->textField()->textMargins().left(), 20);
    EXPECT_NEAR(plain->backgroundColor().alphaF(), 0.6, 0.01);

    // Shown over the window, the way a screen would lay it out.
    phone->setParent(window());
    phone->setFrame(0, 0, 320, 568);
    phone->show();
    phone->raise();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(phone->isListeningForTap());
    typeInto(phone->textField(), "138");
    ASSERT_TRUE(phone->textField()->hasFocus());
    EXPECT_TRUE(phone->isListeningForTap());
    // A tap on the field itself keeps editing; a tap on the dimmed part ends it.
    QTest::mouseClick(phone->textField(), Qt::LeftButton, {}, QPoint(40, 25));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(phone->textField()->hasFocus());
    QTest::mouseClick(phone, Qt::LeftButton, {}, QPoint(160, 400));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(phone->textField()->hasFocus());
    EXPECT_FALSE(phone->isListeningForTap());
    // The return key ends editing too.
    phone->textField()->end(false);
    typeInto(phone->textField(), "0");
    EXPECT_TRUE(phone->isListeningForTap());
    QTest::keyClick(phone->textField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(phone->textField()->hasFocus());
    EXPECT_FALSE(phone->isListeningForTap());
    EXPECT_EQ(phone->textField()->text(), "1380");

    // The contact number is a phone's: one pasted with its country code loses it.
    ASSERT_TRUE(tap(phone->textField()));
    key(Qt::Key_A, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(QStringLiteral("+86 138 0013 8000"));
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(phone->textField()->text(), "13800138000");
}

TEST_F(ShutterViewTest, HandsItsTextToALivingDelegateWhenDestroyed)
{
    auto recorder = std::make_shared<TextRecorder>();
    auto* overlay = account::ShutterView::initWithTitle("昵称");
    overlay->setDelegate(recorder);
    EXPECT_EQ(recorder.use_count(), 1);  // not kept by the overlay
    overlay->textField()->setText("小王");
    overlay->textField()->becomeFirstResponder();
    delete overlay;
    EXPECT_EQ(recorder->texts, QStringList{"小王"});

    overlay = account::ShutterView::initWithTitle("昵称");
    overlay->setDelegate(recorder);
    recorder.reset();
    delete overlay;  // its delegate is gone: nobody is called
}

// ---- Profile form: the overlay on saving, and the lift above the keyboard ----

class ProfileFormTest : public qorvtest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        form = account::InfoDetailViewController::initWithInformationDictionary(
            QJsonObject{{"phone", "13800138000"}, {"nickname", "n"}, {"declaration", "d"}});
        auto root = std::make_shared<platform::ViewController>();
        stack = platform::NavigationController::create(root);
        app().setRootViewController(stack);
        stack->pushViewController(form, false);
        processEvents();
    }
    void TearDown() override
    {
        platform::ProgressHUD::dismiss();
        stack.reset();
        form.reset();
        AppFixture::TearDown();
    }
    int fieldBottomOnScreen(platform::TextField* field)
    {
        return field->mapTo(field->window(), QPoint(0, field->height())).y();
    }
    int tableY() { return form->settingTable()->y(); }

    std::shared_ptr<platform::NavigationController> stack;
    std::shared_ptr<account::InfoDetailViewController> form;
};

TEST_F(ProfileFormTest, SavingFirstTakesAnOverlayOffTheFormAndDoesNothingElse)
{
    auto recorder = std::make_shared<TextRecorder>();
    auto* first = account::ShutterView::initWithTitle("昵称");
    auto* second = account::ShutterView::initWithTitle("服务宣言");
    for (account::ShutterView* overlay : {first, second}) {
        overlay->setDelegate(recorder);
        static_cast<platform::View*>(form->view())->addSubview(overlay);
    }
    first->textField()->setText("one");
    second->textField()->setText("two");
    form->telField()->setText("12345");  // would be refused by a real save

    form->barButtonClicked(true);
    processEvents();
    auto left = form->view()->findChildren<account::ShutterView*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first(), second);
    EXPECT_EQ(recorder->texts, QStringList{"one"});
    EXPECT_FALSE(hudVisible());
    EXPECT_EQ(stack->topViewController(), form);

    form->barButtonClicked(true);
    EXPECT_TRUE(form->view()->findChildren<account::ShutterView*>().isEmpty());
    EXPECT_FALSE(hudVisible());
    // With no overlay left the save goes on to its checks.
    form->barButtonClicked(true);
    EXPECT_EQ(hudKind(), "error");
    EXPECT_EQ(hudStatus(), "请输入正确的手机号");
}

TEST_F(ProfileFormTest, AFieldUnderTheKeyboardLiftsTheFormUntilEditingEnds)
{
    platform::TextField* low = form->announceField();
    platform::TextField* high = form->telField();
    ASSERT_EQ(tableY(), 0);
    const int keyboardTop = 568 - account::InfoDetailViewController::kKeyboardHeight;
    ASSERT_GT(fieldBottomOnScreen(low), keyboardTop);
    ASSERT_LT(fieldBottomOnScreen(high), keyboardTop);

    // No on-screen keyboard (a desktop): nothing covers the field and nothing moves.
    typeInto(low, "");
    ASSERT_TRUE(low->hasFocus());
    EXPECT_EQ(tableY(), 0);
    low->clearFocus();
    processEvents();

    platform::Keyboard::simulate(account::InfoDetailViewController::kKeyboardHeight);

    // A field above the keyboard moves nothing.
    typeInto(high, "");
    EXPECT_EQ(tableY(), 0);
    // The declaration lifts the form just enough to show above the keyboard, and stays visible.
    typeInto(low, "");
    ASSERT_TRUE(low->hasFocus());
    EXPECT_LT(tableY(), 0);
    EXPECT_EQ(fieldBottomOnScreen(low), keyboardTop);
    EXPECT_GE(low->mapTo(low->window(), QPoint(0, 0)).y(), 64);
    // Already up: another field beginning moves nothing more.
    const int up = tableY();
    form->textFieldDidBeginEditing(*high);
    EXPECT_EQ(tableY(), up);
    // The end of editing puts the form back.
    low->clearFocus();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(tableY(), 0);
    // The return key is "完成": refused for the phone above the keyboard, it sends the keys there,
    // and the form settles back.
    high->setText("12345");
    typeInto(low, "");
    EXPECT_LT(tableY(), 0);
    QTest::keyClick(low, Qt::Key_Return);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(hudStatus(), "请输入正确的手机号");
    EXPECT_TRUE(high->hasFocus());
    EXPECT_EQ(tableY(), 0);
}

TEST(KeyboardLiftTest, BringsTheFieldsBottomToTheKeyboardsTop)
{
    struct Case {
        int bottom, screenHeight, lift;
        int keyboard = account::InfoDetailViewController::kKeyboardHeight;
    } cases[] = {
        {379, 568, 57},  // low on the tall screen
        {322, 568, 0},   // exactly at the keyboard's top
        {323, 568, 1},
        {100, 568, 0},
        {450, 667, 29},  // taller screens like the tall one
        {300, 480, 46},  // the short screen keeps 20 points for the status bar
        {240, 480, 0},   // ... and never moves the form down
        {400, 500, 0},   // other short screens do not move
        {379, 568, 0, 0},   // no on-screen keyboard: nothing to make room for
        {379, 568, 111, 300},  // a taller keyboard lifts more
    };
    for (const Case& c : cases)
        EXPECT_EQ(account::InfoDetailViewController::keyboardLift(c.bottom, c.screenHeight, c.keyboard), c.lift)
            << c.bottom << " on " << c.screenHeight;
}

}  // namespace
}  // namespace accounttest
