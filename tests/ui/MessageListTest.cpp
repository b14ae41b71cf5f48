// The message list against the devserver: both kinds, the stored times, the placeholders and a
// tapped message.
#include "ServerFixture.h"
#include "harness/Ui.h"
#include "platform/kits/Analytics.h"
#include "platform/views/AlertView.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/ProgressHUD.h"
#include "ui/InfoViewController.h"
#include "ui/TableViewCell.h"

#include <QJsonArray>
#include <optional>
#include <QTest>
#include <QJsonDocument>

using namespace qorvtest;
using support::ValidateHelper;
using ui::InfoViewController;

namespace {

class MessageListTest : public uitest::ServerFixture {
protected:
    std::shared_ptr<InfoViewController> open(const QString& mtype)
    {
        auto root = std::make_shared<platform::ViewController>();
        nav = platform::NavigationController::create(root);
        app().setRootViewController(nav);
        auto list = std::make_shared<InfoViewController>();
        list->setMtype(mtype);
        nav->pushViewController(list, false);
        return list;
    }
    bool answered() { return !platform::ProgressHUD::isVisible(); }

    std::shared_ptr<platform::NavigationController> nav;
};

TEST_F(MessageListTest, EachKindListsItsMessagesAndStoresTheNewestTime)
{
    for (const QString& mtype : {QStringLiteral("1"), QStringLiteral("2")}) {
        SCOPED_TRACE(mtype.toStdString());
        ValidateHelper::clearUserDefaultWithKey("m_1");
        ValidateHelper::clearUserDefaultWithKey("m_2");
        auto list = open(mtype);
        EXPECT_EQ(hudStatus(), QStringLiteral("请稍候..."));
        ASSERT_TRUE(waitFor([&] { return answered(); }));
        ASSERT_FALSE(list->rows().empty());
        EXPECT_TRUE(list->emptyView()->isHidden());
        EXPECT_TRUE(list->networkErrorView()->isHidden());
        const QString newest = list->rows().front().value("CreateTime").toString();
        const QString key = mtype == "1" ? "m_1" : "m_2";
        const QString other = mtype == "1" ? "m_2" : "m_1";
        EXPECT_EQ(ValidateHelper::readUserDefaultObjectValueForKey(key).toString(), newest);
        EXPECT_TRUE(ValidateHelper::readUserDefaultObjectValueForKey(other).isUndefined());
        // The rows are the server's, newest first, and each shows its own title.
        EXPECT_EQ(list->mainTable()->numberOfRowsInSection(0), int(list->rows().size()));
        processEvents();
        auto* cell = dynamic_cast<ui::TableViewCell*>(list->mainTable()->cellForRowAtIndexPath({0, 0}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->titleLab()->text(), list->rows().front().value("Title").toString());
        EXPECT_EQ(cell->timeLab()->text(), QString(newest).replace('T', ' ').left(19));
        EXPECT_EQ(list->mainTable()->rectForRow({0, 0}).height(), 90);
    }
}

TEST_F(MessageListTest, KindsOtherThanOneStoreUnderTheSecondKey)
{
    EXPECT_EQ(InfoViewController::timeKeyForType("1"), "m_1");
    EXPECT_EQ(InfoViewController::timeKeyForType("01"), "m_1");
    EXPECT_EQ(InfoViewController::timeKeyForType("2"), "m_2");
    EXPECT_EQ(InfoViewController::timeKeyForType("7"), "m_2");
    EXPECT_EQ(InfoViewController::timeKeyForType(""), "m_2");
    EXPECT_EQ(ui::TableViewCell::displayTime("2015-03-02T10:20:30.5"), "2015-03-02 10:20:30");
    EXPECT_EQ(ui::TableViewCell::displayTime("2015-03-02T10:20"), "2015-03-02 10:20");
}

TEST_F(MessageListTest, AnswersWithoutAListOrWithOddElementsNeverBreakTheList)
{
    const auto parse = [](const char* json) {
        return api::Answer(QJsonDocument::fromJson(json).object());
    };
    EXPECT_TRUE(InfoViewController::rowsFromAnswer(std::nullopt).empty());
    EXPECT_TRUE(InfoViewController::rowsFromAnswer(parse(R"({"data":null})")).empty());
    EXPECT_TRUE(InfoViewController::rowsFromAnswer(parse(R"({"data":{"Title":"a"}})")).empty());
    const auto rows = InfoViewController::rowsFromAnswer(parse(R"({"data":[1,"x",null,{"Title":"a"},[],{"Title":"b"}]})"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].value("Title").toString(), "b");

    // A first message whose time is missing or not text leaves the stored time alone.
    devserver::Fault fault;
    fault.body = devserver::Fault::Body::NullData;
    server.setFault("home/msglist", fault);
    ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("2025-01-01T00:00:00"), "m_1");
    auto list = open("1");
    ASSERT_TRUE(waitFor([&] { return answered(); }));
    EXPECT_FALSE(list->emptyView()->isHidden());
    EXPECT_EQ(findLabel(QStringLiteral("暂无消息")) != nullptr, true);
    EXPECT_EQ(ValidateHelper::readUserDefaultObjectValueForKey("m_1").toString(), "2025-01-01T00:00:00");
}

TEST_F(MessageListTest, AFailedLoadShowsTheNetworkPlaceholderAndReloadRecovers)
{
    devserver::Fault fault;
    fault.httpStatus = 503;
    server.setFault("home/msglist", fault);
    auto list = open("2");
    ASSERT_TRUE(waitFor([&] { return answered(); }));
    EXPECT_FALSE(list->networkErrorView()->isHidden());
    EXPECT_FALSE(alertShown());
    EXPECT_TRUE(list->rows().empty());

    server.clearFaults();
    // Pressed without running the event loop after it, so the answer cannot have come and gone
    // before the indicator is looked at.
    QWidget* reload = findButton(QStringLiteral("重新加载"));
    ASSERT_TRUE(reload && reload->isVisible());
    const QPoint centre = reload->rect().center();
    QTest::mousePress(reload, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(reload, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(hudStatus(), QStringLiteral("请稍候..."));
    ASSERT_TRUE(waitFor([&] { return answered(); }));
    EXPECT_TRUE(list->networkErrorView()->isHidden());
    EXPECT_FALSE(list->rows().empty());
}

// The server answered, but said no: any refusal says the server's message, as every list does,
// and is neither "暂无消息" nor a network fault. An expired sign-in (the password changed on another
// phone) is not the list's to tell: the session ends, the refused password is dropped, and the
// list says nothing of its own. A body that cannot be read and a lost connection show the network
// placeholder. None of them touches the stored time of the newest message.
TEST_F(MessageListTest, ARefusalSaysTheServersMessageAndAnUnreadableAnswerShowsTheNetworkPlaceholder)
{
    using devserver::Fault;
    struct Case {
        const char* name;
        std::optional<Fault> fault;  // none: the broker's password changed elsewhere
        std::optional<QString> alert;
        bool network;
    };
    const Case cases[] = {
        {"expired sign-in", std::nullopt, std::nullopt, false},
        {"refused without a message", fault([](Fault& f) { f.rawBody = R"({"result":0,"errcode":1,"data":null})"; }),
         QString(), false},
        {"not JSON", fault([](Fault& f) { f.body = Fault::Body::NotJson; }), std::nullopt, true},
        {"dropped", fault([](Fault& f) { f.drop = true; }), std::nullopt, true},
    };
    const QString hash = ValidateHelper::myThreedMD5(QString::fromLatin1(qorvtest::kDemoPassword));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearFaults();
        server.setPassword(kDemoPhone, c.fault ? kDemoPassword : "changed-on-another-phone");
        ValidateHelper::writeUserDefaultObjectValue(hash, "lpassword");
        if (c.fault) server.setFault("home/msglist", *c.fault);
        platform::AlertView::dismissAll();
        ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("2025-01-01T00:00:00"), "m_1");
        auto list = open("1");
        ASSERT_TRUE(waitFor([&] { return answered(); }));
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(alertShown(), c.alert.has_value());
        if (c.alert && alertShown()) {
            EXPECT_EQ(platform::AlertView::visibleAlerts().size(), 1u);
            EXPECT_EQ(alertTitle(), QStringLiteral("提示"));
            EXPECT_EQ(alertMessage(), *c.alert);
        }
        EXPECT_FALSE(findLabel(QStringLiteral("暂无消息")));
        EXPECT_EQ(findButton(QStringLiteral("重新加载")) != nullptr, c.network);
        EXPECT_TRUE(list->rows().empty());
        EXPECT_EQ(ValidateHelper::readUserDefaultObjectValueForKey("m_1").toString(), "2025-01-01T00:00:00");
        EXPECT_EQ(ValidateHelper::readUserDefaultObjectValueForKey("lpassword").toString(), c.fault ? hash : QString());
    }
}

// An empty answer after a full one shows "暂无消息" over the list, which stays as it was; the
// stored time stays the newest shown.
TEST_F(MessageListTest, AnEmptyAnswerCoversTheListWithoutEmptyingIt)
{
    auto list = open("1");
    ASSERT_TRUE(waitFor([&] { return answered(); }));
    const size_t shown = list->rows().size();
    ASSERT_GT(shown, 0u);
    const QJsonValue newest = ValidateHelper::readUserDefaultObjectValueForKey("m_1");
    for (const char* body : {R"({"result":1,"errcode":0,"data":[]})", R"({"result":1,"errcode":0,"data":null})"}) {
        SCOPED_TRACE(body);
        devserver::Fault fault;
        fault.rawBody = body;
        server.setFault("home/msglist", fault);
        list->gethttpData();
        ASSERT_TRUE(waitFor([&] { return answered(); }));
        EXPECT_FALSE(list->emptyView()->isHidden());
        EXPECT_EQ(list->rows().size(), shown);
        EXPECT_EQ(list->mainTable()->numberOfRowsInSection(0), int(shown));
        EXPECT_EQ(ValidateHelper::readUserDefaultObjectValueForKey("m_1"), newest);
    }
    // A full answer again takes the list back.
    server.clearFaults();
    list->gethttpData();
    ASSERT_TRUE(waitFor([&] { return answered(); }));
    EXPECT_TRUE(list->emptyView()->isHidden());
    EXPECT_EQ(list->rows().size(), shown);
}

// A message with nothing to read opens nothing; one with a title opens as usual.
TEST_F(MessageListTest, ARowWithoutTitleOrContentOpensNoAlert)
{
    devserver::Fault fault;
    fault.rawBody = R"({"result":1,"errcode":0,"data":[{},{"Title":" ","Content":""},{"Title":"t"}]})";
    server.setFault("home/msglist", fault);
    auto list = open("2");
    ASSERT_TRUE(waitFor([&] { return answered(); }));
    ASSERT_EQ(list->rows().size(), 3u);
    processEvents();
    for (int row : {0, 1, 2}) {
        SCOPED_TRACE(row);
        platform::AlertView::dismissAll();
        auto* cell = list->mainTable()->cellForRowAtIndexPath({0, row});
        ASSERT_TRUE(cell);
        ASSERT_TRUE(tap(cell));
        EXPECT_EQ(alertShown(), row == 2);
    }
}

TEST_F(MessageListTest, TappingARowShowsTheWholeMessageAndBackLeaves)
{
    platform::Analytics::reset();
    auto list = open("1");
    ASSERT_TRUE(waitFor([&] { return answered(); }));
    processEvents();
    auto* cell = list->mainTable()->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    ASSERT_TRUE(tap(cell));
    ASSERT_TRUE(alertShown());
    EXPECT_EQ(alertTitle(), list->rows().front().value("Title").toString());
    EXPECT_EQ(alertMessage(), list->rows().front().value("Content").toString());
    ASSERT_TRUE(tapAlertButton(QStringLiteral("确定")));
    EXPECT_FALSE(list->mainTable()->indexPathForSelectedRow());

    ASSERT_TRUE(tap(list->leftCustomItem()->buttonView()));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    const QStringList events = platform::Analytics::events();
    EXPECT_TRUE(events.contains(QStringLiteral("begin 消息列表")));
    EXPECT_TRUE(events.contains(QStringLiteral("end 消息列表")));
}

}  // namespace
