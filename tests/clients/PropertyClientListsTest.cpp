// The client lists of one property against the devserver: recommending several clients (and the
// server's refusal), searching and cancelling, paging, the clients recommended to the property,
// and every kind of fault of the list request.
#include "ClientScreensFixture.h"
#include "clients/book/ClientMain2Cell.h"
#include "clients/book/ClientMainCell.h"
#include "clients/form/NowRecommendViewController.h"
#include "clients/picker/SelectClientViewController.h"
#include "clients/lists/MyRecommendViewController.h"
#include "clients/lists/NewTableViewCell.h"
#include "clients/lists/NowClientViewController.h"
#include "clients/picker/SelectClientViewController.h"
#include "harness/ListInput.h"
#include "support/ValidateHelper.h"
#include "harness/HeldAnswer.h"
#include "harness/Services.h"
#include "platform/lists/RefreshFooter.h"
#include "platform/views/AlertView.h"

#include <QAccessible>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <algorithm>
#include <cmath>

using namespace qorvtest;
using clients::MyRecommendViewController;
using clients::NowClientViewController;
using clients::SelectClientViewController;
using clientstest::kClientListPath;
using devserver::Fault;

namespace {

const std::string kRecommend = "customer/recommendcustomer";

TEST(RecommendLogic, SelectionAndAnswers)
{
    QStringList selection;
    for (const char* cid : {"11", "5", "23", "5", "7"}) NowClientViewController::toggle(selection, cid);
    EXPECT_EQ(selection.join(","), "11,23,7");

    using K = clients::RecommendAnswer::Kind;
    struct Case {
        const char* body;
        K kind;
    };
    for (const Case& c : {Case{R"({"result":1,"errcode":0})", K::Recommended},
                          Case{R"({"result":1,"errcode":1005,"message":"m"})", K::NotTaken},
                          Case{R"({"result":0,"errcode":0,"message":"m"})", K::Refused}, Case{nullptr, K::Failed}}) {
        const auto answer = c.body ? std::optional<QJsonObject>(QJsonDocument::fromJson(c.body).object()) : std::nullopt;
        EXPECT_EQ(clients::RecommendAnswer::fromAnswer(true, answer).kind, c.kind) << (c.body ? c.body : "none");
    }
}

class Recording : public MyRecommendViewController {
public:
    std::vector<QString> opened;

protected:
    void openClientDetail(const QString& cid) override { opened.push_back(cid); }
};

// The booking form's side of the client picker: what it was handed.
class PickedClients : public platform::ViewController, public clients::SelectClientViewDelegate {
public:
    std::vector<QStringList> picked;
    void selectClientWithcid(const QString& cid, const QString& cname, const QString& phone, const QString& sex) override
    {
        picked.push_back({cid, cname, phone, sex});
    }
};

class PropertyClientListsTest : public clientstest::ClientScreensFixture {
protected:
    void SetUp() override
    {
        clientstest::ClientScreensFixture::SetUp();
        nav = platform::NavigationController::create(std::make_shared<platform::ViewController>());
        app().setRootViewController(nav);
    }
    template <class Screen>
    void show(const std::shared_ptr<Screen>& screen)
    {
        const int before = server.requestCount(kClientListPath);
        nav->pushViewController(screen, false);
        processEvents();
        settle(screen.get(), before + 1);
    }
    void settle(clients::ClientListScreen* screen, int requests)
    {
        ASSERT_TRUE(waitForRequests(kClientListPath, requests));
        ASSERT_TRUE(waitFor([screen] { return !screen->list()->paging().isRefreshing() && !screen->list()->paging().isLoadingMore(); }));
        ASSERT_TRUE(waitUntilIdle());
    }
    std::shared_ptr<NowClientViewController> openRecommend(const QString& sid = "1")
    {
        auto s = std::make_shared<NowClientViewController>("玉林公馆");
        s->setLhidOrsid("1001");
        s->setLsid(sid);
        show(s);
        return s;
    }
    static QString counter(NowClientViewController& s)
    {
        QString text;
        for (const auto& run : s.counterLabel()->attributedRuns()) text += run.text;
        return text;
    }
    void tick(NowClientViewController& s, int row)
    {
        s.mainTable()->scrollToRow({0, row}, platform::TableViewScrollPosition::Top, false);
        processEvents();
        auto* cell = dynamic_cast<clients::NewTableViewCell*>(s.mainTable()->cellForRowAtIndexPath({0, row}));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(tap(cell->btn()));
    }
    std::shared_ptr<SelectClientViewController> openPicker(const std::shared_ptr<PickedClients>& booking)
    {
        nav->pushViewController(booking, false);
        auto s = std::make_shared<SelectClientViewController>();
        s->setSelectClientViewDelegate(booking);
        s->setLsid("1");
        s->setHid("1001");
        show(s);
        return s;
    }
    // Types into the search bar as a person does and presses the keyboard's search key.
    void typeSearch(clients::ClientListScreen& s, const QString& text)
    {
        auto* bar = s.mySearchBar();
        ASSERT_TRUE(tap(bar->textField()));
        bar->textField()->selectAll();
        bar->textField()->del();
        clientstest::enter(bar->textField(), text);
        key(Qt::Key_Return);
        processEvents();
    }
    // Adds a client through the list's "+" and the form, and waits until the list has loaded again.
    void addClient(clients::ClientListScreen& s, const QString& name, const QString& phone)
    {
        ASSERT_TRUE(tap(s.rightCustomItem()->buttonView()));
        processEvents();
        auto form = std::dynamic_pointer_cast<clients::NowRecommendViewController>(nav->topViewController());
        ASSERT_TRUE(form);
        clientstest::enter(form->lnameField(), name);
        clientstest::enter(form->lphoneNumField(), phone);
        const int lists = server.requestCount(kClientListPath);
        ASSERT_TRUE(wheel(form->mainTablew(), 10));
        ASSERT_TRUE(tapButton("保存"));
        ASSERT_TRUE(waitFor([&] { return nav->topViewController().get() == &s; }));
        settle(&s, lists + 1);
        ASSERT_TRUE(waitFor([&] { return server.activeRequests() == 0; }));
        processEvents();
    }
    // Page 1 shown and more to come: a finger drags the list up until it comes to rest at its very
    // end, never past it, so the load-more footer is not pulled and only the rule that a scroll
    // ending at the end asks for more can answer. Page 2 is asked for.
    void dragToRestAtTheEnd(clients::ClientListScreen& s)
    {
        platform::TableView* table = s.mainTable();
        ASSERT_EQ(s.list()->paging().page(), 1);
        ASSERT_TRUE(s.list()->paging().hasMore());
        const int before = server.requestCount(kClientListPath);
        // Drags short of the end first where the list is longer than a drag; the last one ends there.
        for (int guard = 0; guard < 10; ++guard) {
            const qreal end = table->maximumContentOffset().y();
            const int left = int(std::ceil(end - table->contentOffset().y()));
            ASSERT_GT(left, 0);
            const int step = std::min(left, table->height() - 40);
            ASSERT_TRUE(drag(table, {table->width() / 2, 20 + step}, {table->width() / 2, 20}));
            if (step == left) {
                EXPECT_NEAR(table->contentOffset().y(), end, 0.01);
                break;
            }
            ASSERT_TRUE(waitUntilIdle());
            ASSERT_EQ(server.requestCount(kClientListPath), before) << "a drag short of the end asked for more";
        }
        ASSERT_TRUE(waitFor([&] { return server.requestCount(kClientListPath) > before; }));
        settle(&s, before + 1);
        EXPECT_EQ(lastPageAsked(server, kClientListPath), "2");
        EXPECT_EQ(s.list()->paging().page(), 2);
    }
    void search(clients::ClientListScreen& s, const QString& text)
    {
        auto* bar = s.mySearchBar();
        bar->becomeFirstResponder();
        s.searchBarTextDidBeginEditing(*bar);
        bar->setText(text);
        s.searchBarSearchButtonClicked(*bar);
    }
};

TEST_F(PropertyClientListsTest, RecommendingSeveralClientsSendsThemInTickOrder)
{
    auto s = openRecommend();
    ASSERT_EQ(s->rows().size(), 10u);
    const auto first = lastSent(kClientListPath);
    for (const auto& [key, value] : std::map<std::string, std::string>{{"hid", "1001"}, {"recommended", "0"},
                                                                       {"cnamelike", ""}, {"statusfilter", "0"},
                                                                       {"sort", "2"}, {"pageindex", "1"},
                                                                       {"pagesize", "10"}})
        EXPECT_EQ(first.at(key), value) << key;
    EXPECT_EQ(counter(*s), "已选择推荐客户0个");
    ASSERT_TRUE(tapButton("提交推荐"));
    EXPECT_EQ(alertMessage(), "请选择客户后再提交推荐!");
    platform::AlertView::dismissAll();

    tick(*s, 3);
    tick(*s, 0);
    tick(*s, 5);
    tick(*s, 0);
    tick(*s, 1);
    ASSERT_GE(s->rows().size(), 6u);
    const QStringList expected{s->rows()[3].cid, s->rows()[5].cid, s->rows()[1].cid};
    EXPECT_EQ(s->selection(), expected);
    EXPECT_EQ(counter(*s), "已选择推荐客户3个");
    s->mainTable()->scrollToRow({0, 3}, platform::TableViewScrollPosition::Top, false);
    processEvents();
    auto* cell = dynamic_cast<clients::NewTableViewCell*>(s->mainTable()->cellForRowAtIndexPath({0, 3}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->limageView()->imageName(), "check_p");
    // A screen reader hears the tick as the broker sees it, once: the row names the client and
    // holds the tick, which says it ticks, ticked; an unticked row's tick says it is not.
    QAccessibleInterface* heardTick = QAccessible::queryAccessibleInterface(cell->btn());
    QAccessibleInterface* heardRow = QAccessible::queryAccessibleInterface(cell);
    ASSERT_TRUE(heardTick && heardRow);
    EXPECT_EQ(heardTick->role(), QAccessible::CheckBox);
    EXPECT_TRUE(heardTick->state().checked);
    EXPECT_TRUE(heardRow->text(QAccessible::Name).contains(cell->nameLab()->text())) << heardRow->text(QAccessible::Name).toStdString();
    EXPECT_FALSE(heardTick->text(QAccessible::Name).contains(cell->nameLab()->text())) << heardTick->text(QAccessible::Name).toStdString();
    EXPECT_GE(heardRow->indexOfChild(heardTick), 0);
    auto* unticked = dynamic_cast<clients::NewTableViewCell*>(s->mainTable()->cellForRowAtIndexPath({0, 4}));
    ASSERT_TRUE(unticked);
    EXPECT_EQ(unticked->limageView()->imageName(), "check_n");
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(unticked->btn())->state().checked);

    ASSERT_TRUE(tapButton("提交推荐"));
    ASSERT_TRUE(waitForRequests(kRecommend, 1));
    ASSERT_TRUE(waitFor([] { return hudDone(); }));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(lastSent(kRecommend).at("cid"), expected.join(",").toStdString());
    EXPECT_EQ(lastSent(kRecommend).at("sid"), "1");
    EXPECT_EQ(hudStatus(), "推荐成功!");
    EXPECT_NE(nav->topViewController(), s);

    // Now they are the property's recommended clients.
    auto listed = std::make_shared<Recording>();
    listed->setLhid("1001");
    show(listed);
    QStringList cids;
    for (const auto& r : listed->rows()) cids << r.cid;
    for (const auto& cid : expected) EXPECT_TRUE(cids.contains(cid)) << cid.toStdString();
}

// Space and Return pressed on while the recommendation is out reach nothing under its spinner: it
// goes once, and "推荐成功!" is not followed by a second one's "推荐失败".
TEST_F(PropertyClientListsTest, SpaceAndReturnWhileTheRecommendationIsOutSendItOnce)
{
    auto s = openRecommend();
    tick(*s, 2);
    EXPECT_EQ(pressOnWhileTheAnswerIsHeld(server, kRecommend, findButton("提交推荐")), 1);
    EXPECT_EQ(hudStatus(), "推荐成功!");
    EXPECT_FALSE(alertShown());
    EXPECT_NE(nav->topViewController(), s);
}

TEST_F(PropertyClientListsTest, AClientRecommendedMeanwhileIsTheServersRefusal)
{
    auto s = openRecommend();
    tick(*s, 0);
    // Recommended from elsewhere before this screen sends it.
    auto other = api::HttpClient::create();
    bool done = false;
    other->postURLRequestWithValuesDictionary(QJsonObject{{"sid", "1"}, {"cid", s->selection()[0]}}, "customer/recommendcustomer",
                                              [&](const api::Answer&) { done = true; }, [&](const api::HttpError&) { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    const QString cid = s->selection()[0];
    const int lists = server.requestCount(kClientListPath);
    ASSERT_TRUE(tapButton("提交推荐"));
    ASSERT_TRUE(waitForRequests(kRecommend, 2));
    ASSERT_TRUE(waitFor([] { return alertShown(); }));
    EXPECT_EQ(alertTitle(), "推荐失败");
    EXPECT_EQ(alertMessage(), "客户已推荐过该楼盘");
    platform::AlertView::dismissAll();
    EXPECT_EQ(nav->topViewController(), s);
    EXPECT_EQ(s->selection().size(), 1);
    // The list asks again and no longer offers the client the server holds as recommended.
    settle(s.get(), lists + 1);
    EXPECT_TRUE(std::none_of(s->rows().begin(), s->rows().end(), [&](const auto& r) { return r.cid == cid; }));

    // Without the property's sid nothing is sent.
    auto broken = openRecommend("");
    tick(*broken, 0);
    ASSERT_TRUE(tapButton("提交推荐", broken->view()));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(hudStatus(), "此楼盘数据有误,请稍后重试...");
    EXPECT_EQ(server.requestCount(kRecommend), 2);
}

// A client the server listed without an id cannot be recommended: its tick is refused with a word,
// and nothing with an empty id is ever sent.
TEST_F(PropertyClientListsTest, ARowWithoutAClientIdCannotBeTicked)
{
    server.setFault(kClientListPath, fault([](Fault& f) {
        f.rawBody = R"({"result":1,"errcode":0,"message":"","data":[{"id":"9","name":"无编号","phone":"13800000009","sex":"女"},)"
                    R"({"cid":"5","name":"有编号","phone":"13800000005","sex":"男"}]})";
    }));
    auto s = openRecommend();
    ASSERT_EQ(s->rows().size(), 2u);
    tick(*s, 0);
    EXPECT_EQ(hudKind(), "error");
    EXPECT_EQ(hudStatus(), "客户数据获取失败,请刷新后重试!");
    EXPECT_TRUE(s->selection().isEmpty());
    EXPECT_EQ(counter(*s), "已选择推荐客户0个");
    auto* cell = dynamic_cast<clients::NewTableViewCell*>(s->mainTable()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->limageView()->imageName(), "check_n");
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(cell->btn())->state().checked);

    // The row with an id is ticked and goes out alone.
    tick(*s, 1);
    EXPECT_EQ(s->selection(), QStringList{"5"});
    server.clearFaults();
    server.setFault(kRecommend, fault([](Fault& f) { f.errcode = 1; }));
    ASSERT_TRUE(tapButton("提交推荐"));
    ASSERT_TRUE(waitForRequests(kRecommend, 1));
    EXPECT_EQ(lastSent(kRecommend).at("cid"), "5");
}

TEST_F(PropertyClientListsTest, PagesEndAfterAShortOneAndSearchesNeverMix)
{
    auto s = openRecommend();
    // 39 clients are not recommended to this property: 10, 10, 10 and 9, each page asked for by
    // turning the wheel on to the end.
    for (int page = 2; page <= 4; ++page) {
        ASSERT_TRUE(wheel(s->mainTable(), 100));
        settle(s.get(), page);
        EXPECT_EQ(lastSent(kClientListPath).at("pageindex"), std::to_string(page));
    }
    EXPECT_EQ(s->rows().size(), 39u);
    wheel(s->mainTable(), 100);
    drag(s->mainTable(), {160, 300}, {160, 100});
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(server.requestCount(kClientListPath), 4);
    EXPECT_EQ(s->list()->footer()->statusText(), "没有更多数据了");
    // Back at the top, a new turn pulls page 1 again.
    wheel(s->mainTable(), -200);
    wheel(s->mainTable(), -6);
    settle(s.get(), 5);
    ASSERT_EQ(s->rows().size(), 10u);

    // A search asks for page 1 of what it finds; its cancel for page 1 of everyone again.
    const QString name = s->rows()[7].name;
    search(*s, name);
    settle(s.get(), 6);
    EXPECT_EQ(lastSent(kClientListPath).at("cnamelike"), name.toStdString());
    EXPECT_EQ(lastSent(kClientListPath).at("pageindex"), "1");
    ASSERT_FALSE(s->rows().empty());
    for (const auto& r : s->rows()) EXPECT_TRUE(r.name.contains(name) || r.phone.contains(name));
    auto* bar = s->mySearchBar();
    s->searchBarTextDidBeginEditing(*bar);
    EXPECT_EQ(bar->cancelButton()->title(), "取消");
    s->searchBarCancelButtonClicked(*bar);
    settle(s.get(), 7);
    EXPECT_EQ(lastSent(kClientListPath).at("cnamelike"), "");
    EXPECT_EQ(s->rows().size(), 10u);
    // An empty search after an empty one sends nothing.
    search(*s, "");
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(server.requestCount(kClientListPath), 7);
    // No match: the list says so.
    search(*s, "没有这个人");
    settle(s.get(), 8);
    EXPECT_TRUE(s->rows().empty());
    EXPECT_FALSE(s->list()->emptyView()->isHidden());
}

// The three client lists of a property page by the wheel and the keys alone, and a refused page is
// asked for again at the next turn; a drag that comes to rest at the end asks for the next page
// too. A dozen more clients are recommended to the property first, so that the two lists of its
// recommended clients have a second page.
TEST_F(PropertyClientListsTest, EachListPagesByTheWheelTheKeysAndADragThatComesToRestAtTheEnd)
{
    auto ask = [&](const QJsonObject& fields, const QString& path) {
        auto client = api::HttpClient::create();
        std::optional<QJsonObject> got;
        bool done = false;
        client->postURLRequestWithValuesDictionary(
            fields, path, [&](const api::Answer& a) { got = a; done = true; }, [&](const api::HttpError&) { done = true; });
        EXPECT_TRUE(waitFor([&] { return done; }));
        return got.value_or(QJsonObject());
    };
    const QJsonArray candidates =
        ask({{"hid", "1001"}, {"recommended", "0"}, {"cnamelike", ""}, {"statusfilter", "0"}, {"sort", "2"},
             {"pageindex", "1"}, {"pagesize", "50"}},
            "customer/getcustomerlist")
            .value("data")
            .toArray();
    int added = 0;
    for (const QJsonValue& c : candidates) {
        const QString cid = support::ValidateHelper::judgeisNSStringNull(c.toObject().value("cid"), 1);
        // One at a time: a client at its limit is refused and left out.
        const QJsonObject a = ask({{"sid", "1"}, {"cid", cid}}, "customer/recommendcustomer");
        if (a.value("result").toInt() == 1 && a.value("errcode").toInt() == 0) ++added;
        if (added == 12) break;
    }
    ASSERT_EQ(added, 12);

    const auto refused = fault([](Fault& f) { f.errcode = 1; });
    {
        SCOPED_TRACE("recommend clients");
        auto s = openRecommend();
        checkPagingByInput({s->list(), &server, kClientListPath, refused});
        dragToRestAtTheEnd(*s);
    }
    {
        SCOPED_TRACE("recommended clients");
        auto s = std::make_shared<Recording>();
        s->setLhid("1001");
        s->setCityName("玉林公馆");
        show(s);
        checkPagingByInput({s->list(), &server, kClientListPath, refused});
        dragToRestAtTheEnd(*s);
    }
    {
        SCOPED_TRACE("the car booking's client picker");
        auto s = std::make_shared<clients::SelectClientViewController>();
        s->setHid("1001");
        show(s);
        checkPagingByInput({s->list(), &server, kClientListPath, refused});
        dragToRestAtTheEnd(*s);
    }
}

TEST_F(PropertyClientListsTest, RecommendedClientsShowTheirStageAndOpenTheirDetails)
{
    auto s = std::make_shared<Recording>();
    s->setLhid("1001");
    s->setCityName("玉林公馆");
    show(s);
    EXPECT_EQ(s->title(), "推荐的客户");
    EXPECT_EQ(lastSent(kClientListPath).at("recommended"), "1");
    ASSERT_EQ(s->rows().size(), 3u);
    for (int row = 0; row < 3; ++row) {
        auto* cell = dynamic_cast<clients::ClientMain2Cell*>(s->mainTable()->cellForRowAtIndexPath({0, row}));
        ASSERT_TRUE(cell);
        const auto& item = s->rows()[size_t(row)];
        EXPECT_EQ(cell->clientSautsImage()->imageName(), item.statusIconName());
        EXPECT_EQ(cell->timer()->text(), item.createdtime);
    }
    s->mainTable()->delegate()->didSelectRowAtIndexPath(*s->mainTable(), {0, 1});
    EXPECT_EQ(s->opened, std::vector<QString>{s->rows()[1].cid});

    // A row without a client id opens nothing.
    server.setFault(kClientListPath, [] {
        Fault f;
        f.rawBody = R"({"result":1,"errcode":0,"message":"","data":[{"id":"9","name":"无号","lateststatus":{"status":1}}]})";
        return f;
    }());
    wheel(s->mainTable(), -6);
    settle(s.get(), 2);
    ASSERT_EQ(s->rows().size(), 1u);
    s->mainTable()->delegate()->didSelectRowAtIndexPath(*s->mainTable(), {0, 0});
    EXPECT_EQ(alertMessage(), "数据错误,请刷新后重试");
    EXPECT_EQ(s->opened.size(), 1u);
}

TEST_F(PropertyClientListsTest, ListFaultsAlertAndKeepTheRows)
{
    auto s = openRecommend();
    const auto kept = s->rows().size();
    struct Case {
        const char* label;
        Fault fault;
        const char* message;
        size_t rows;
    };
    const Case cases[] = {
        {"past the timeout", fault([](Fault& f) { f.held = true; }), "网络错误,请稍后重试", kept},
        {"status 500", fault([](Fault& f) { f.httpStatus = 500; }), "网络错误,请稍后重试", kept},
        {"not JSON", fault([](Fault& f) { f.body = Fault::Body::NotJson; }), "网络错误,请稍后重试", kept},
        {"a JSON list", fault([](Fault& f) { f.body = Fault::Body::JsonList; }), "网络错误,请稍后重试", kept},
        {"dropped", fault([](Fault& f) { f.drop = true; }), "网络错误,请稍后重试", kept},
        {"refused", fault([](Fault& f) { f.errcode = 1004; }), devserver::kRefusalMessage, kept},
        // "data" null on page 1 is an empty list.
        {"null data", fault([](Fault& f) { f.body = Fault::Body::NullData; }), nullptr, 0},
    };
    int requests = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        server.setFault(kClientListPath, c.fault);
        // Pulled at the top with the wheel; past the timeout, the app gives up on the answer the
        // server holds.
        wheel(s->mainTable(), -6);
        if (c.fault.held) {
            ASSERT_TRUE(giveUpOnHeld(server, kClientListPath));
        }
        settle(s.get(), ++requests);
        // Asked once, also over a connection closed unanswered.
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(server.requestCount(kClientListPath), requests);
        EXPECT_FALSE(hudVisible() && hudKind() == "spinner");
        if (c.message) {
            EXPECT_EQ(alertTitle(), "提示");
            EXPECT_EQ(alertMessage(), c.message);
        } else {
            EXPECT_FALSE(alertShown());
        }
        platform::AlertView::dismissAll();
        EXPECT_EQ(s->rows().size(), c.rows);
    }
}

TEST_F(PropertyClientListsTest, RecommendingMeetsEveryFault)
{
    // Whether the server holds the client as recommended to the property.
    const auto recommended = [&](const QString& cid) {
        const QJsonObject list = readBack(server, kClientListPath,
                                          {{"hid", "1001"}, {"recommended", "1"}, {"cnamelike", ""}, {"statusfilter", "0"},
                                           {"sort", "2"}, {"pageindex", "1"}, {"pagesize", "100"}});
        for (const auto& row : list["data"].toArray())
            if (row.toObject()["cid"].toString() == cid) return true;
        return false;
    };
    const char* network = "网络错误,请稍后重试";
    struct Case {
        const char* label;
        Fault fault;
        const char* alert;  // null: recommended, the screen leaves with "推荐成功!"
        bool done;          // the server recommended the client
    };
    const Case cases[] = {
        // The server answers after the app gave up: the app says the network failed, and the
        // server did recommend.
        {"past the timeout", fault([](Fault& f) { f.held = true; }), network, true},
        {"status 500", fault([](Fault& f) { f.httpStatus = 500; }), network, false},
        {"not JSON", fault([](Fault& f) { f.body = Fault::Body::NotJson; }), network, false},
        {"a JSON list", fault([](Fault& f) { f.body = Fault::Body::JsonList; }), network, false},
        {"dropped", fault([](Fault& f) { f.drop = true; }), network, false},
        {"refused", fault([](Fault& f) { f.errcode = 1004; }), devserver::kRefusalMessage, false},
        {"data null", fault([](Fault& f) { f.body = Fault::Body::NullData; }), nullptr, true},
    };
    int requests = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        server.clearFaults();
        // A fresh screen each time: its first row is a client not recommended yet.
        auto s = openRecommend();
        tick(*s, 0);
        const QString cid = s->selection().value(0);
        ASSERT_FALSE(recommended(cid));
        server.setFault(kRecommend, c.fault);
        ASSERT_TRUE(tapButton("提交推荐", s->view()));
        // Past the timeout: the app gives up on the answer the server holds.
        if (c.fault.held) {
            ASSERT_TRUE(giveUpOnHeld(server, kRecommend));
        }
        ASSERT_TRUE(waitForRequests(kRecommend, ++requests));
        ASSERT_TRUE(waitFor([] { return hudDone(); }));
        // Sent once, also over a connection closed unanswered.
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(server.requestCount(kRecommend), requests);
        if (c.alert) {
            EXPECT_EQ(alertTitle(), "提示");
            EXPECT_EQ(alertMessage(), c.alert);
            platform::AlertView::dismissAll();
            EXPECT_EQ(nav->topViewController(), s);
            EXPECT_EQ(s->selection(), QStringList{cid});
        } else {
            EXPECT_FALSE(alertShown());
            EXPECT_EQ(hudStatus(), "推荐成功!");
            EXPECT_NE(nav->topViewController(), s);
        }
        // The server goes on with what it held back, too late for the app: it recommended when it
        // was meant to.
        server.clearFaults();
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(recommended(cid), c.done);
        nav->popToRootViewController(false);
        processEvents();
    }
}

TEST_F(PropertyClientListsTest, AClientAddedFromAListReloadsItUnderTheConfirmation)
{
    // The recommend screen lists the newest client first.
    auto s = openRecommend();
    addClient(*s, "列表添加的客户", "13622223333");
    EXPECT_EQ(hudKind(), "success");
    EXPECT_EQ(hudStatus(), "添加成功");
    ASSERT_FALSE(s->rows().empty());
    EXPECT_EQ(s->rows()[0].name, "列表添加的客户");
    EXPECT_EQ(lastSent(kClientListPath).at("pageindex"), "1");

    // The picker loads its page 1 again for the same property; which clients it lists is the
    // server's choice (here: those recommended to the property).
    advance(5);
    auto booking = std::make_shared<PickedClients>();
    auto picker = openPicker(booking);
    const auto before = picker->rows().size();
    addClient(*picker, "选择时添加的客户", "13622224444");
    EXPECT_EQ(hudKind(), "success");
    EXPECT_EQ(hudStatus(), "添加成功");
    const auto asked = lastSent(kClientListPath);
    EXPECT_EQ(asked.at("hid"), "1001");
    EXPECT_EQ(asked.at("recommended"), "3");
    EXPECT_EQ(asked.at("pageindex"), "1");
    EXPECT_EQ(picker->rows().size(), before);
    EXPECT_TRUE(booking->picked.empty());
}

TEST_F(PropertyClientListsTest, ThePickerSearchesCancelsAndRefusesARowWithoutAnId)
{
    auto booking = std::make_shared<PickedClients>();
    auto picker = openPicker(booking);
    ASSERT_GE(picker->rows().size(), 2u);
    const clients::ClientListItem wanted = picker->rows()[1];

    // A search by the client's name asks for page 1 of what matches, for the same property.
    typeSearch(*picker, wanted.name);
    settle(picker.get(), 2);
    auto asked = lastSent(kClientListPath);
    EXPECT_EQ(asked.at("cnamelike"), wanted.name.toStdString());
    EXPECT_EQ(asked.at("hid"), "1001");
    EXPECT_EQ(asked.at("recommended"), "3");
    EXPECT_EQ(asked.at("pageindex"), "1");
    ASSERT_FALSE(picker->rows().empty());
    for (const auto& r : picker->rows()) EXPECT_TRUE(r.name.contains(wanted.name) || r.phone.contains(wanted.name));

    // Cancel empties the search and the whole list comes back.
    ASSERT_TRUE(tap(picker->mySearchBar()->textField()));
    ASSERT_TRUE(tap(picker->mySearchBar()->cancelButton()));
    settle(picker.get(), 3);
    EXPECT_EQ(lastSent(kClientListPath).at("cnamelike"), "");
    EXPECT_EQ(picker->mySearchBar()->text(), "");
    EXPECT_GE(picker->rows().size(), 2u);

    // A row without a client id cannot be picked.
    server.setFault(kClientListPath, fault([](Fault& f) {
        f.rawBody = R"({"result":1,"errcode":0,"message":"","data":[{"id":"9","name":"无编号","phone":"13800000009","sex":"女"}]})";
    }));
    ASSERT_TRUE(wheel(picker->mainTable(), -6));
    settle(picker.get(), 4);
    ASSERT_EQ(picker->rows().size(), 1u);
    ASSERT_TRUE(tap(picker->mainTable()->cellForRowAtIndexPath({0, 0})));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(hudKind(), "error");
    EXPECT_EQ(hudStatus(), "客户数据获取失败,请刷新后重试!");
    EXPECT_EQ(nav->topViewController(), picker);
    EXPECT_TRUE(booking->picked.empty());

    // A row with one goes back to the booking, which the picker then leaves for.
    server.clearFaults();
    ASSERT_TRUE(wheel(picker->mainTable(), -6));
    settle(picker.get(), 5);
    ASSERT_FALSE(picker->rows().empty());
    const clients::ClientListItem first = picker->rows()[0];
    ASSERT_TRUE(tap(picker->mainTable()->cellForRowAtIndexPath({0, 0})));
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_EQ(booking->picked.size(), 1u);
    EXPECT_EQ(booking->picked[0], (QStringList{first.cid, first.name, first.phone, first.sex}));
    EXPECT_EQ(nav->topViewController(), booking);
}

}  // namespace
