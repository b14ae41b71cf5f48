// The client form: what it starts from, what it checks and sends, and the screen against the
// devserver — adding, the duplicate phone, editing with the locked phone, the address book and
// every kind of fault.
#include "harness/Json.h"
#include "ClientScreensFixture.h"
#include "clients/AddClientDelegate.h"
#include "clients/book/ClientMainVC.h"
#include "clients/detail/ClientDetailViewController.h"
#include "clients/form/ClientForm.h"
#include "clients/form/NowRecommendViewController.h"
#include "harness/Fades.h"
#include "harness/HeldAnswer.h"
#include "harness/Services.h"
#include "platform/kits/PeoplePicker.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/AlertView.h"

#include <QAccessible>
#include <functional>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLoggingCategory>
#include <QTest>

using namespace qorvtest;
using clients::ClientForm;
using clients::ClientSaveAnswer;
using clients::NowRecommendViewController;
using clientstest::enter;
using devserver::Fault;
using qorvtest::jsonObject;

namespace {

const std::string kSave = "customer/addcustomer";

TEST(ClientFormLogic, StartsFromTheRecordOrTheDefaults)
{
    const ClientForm add = ClientForm::forAdding();
    EXPECT_TRUE(add.adding);
    EXPECT_EQ(add.housetypeButton(), 0);
    EXPECT_EQ(add.areaFieldText(), "");
    EXPECT_FALSE(add.male);

    const ClientForm edit = ClientForm::forEditing(jsonObject(
        R"({"cid":7,"name":"李雷","phone":"13912345678","area":"90","housetype":9,"sex":"男","budgetmin":50,"budgetmax":"120"})"));
    EXPECT_FALSE(edit.adding);
    EXPECT_EQ(edit.cid, "7");
    EXPECT_EQ(edit.housetypeButton(), 9);
    EXPECT_EQ(edit.areaFieldText(), "90");
    EXPECT_TRUE(edit.male);
    EXPECT_EQ(edit.budgetmin, 50);
    EXPECT_EQ(edit.budgetmax, 120);

    // Odd values never show as "<null>"; a code without a button selects none.
    const ClientForm odd = ClientForm::forEditing(jsonObject(R"({"name":null,"area":"0","housetype":7,"sex":"女"})"));
    EXPECT_EQ(odd.name, "");
    EXPECT_EQ(odd.areaFieldText(), "");
    EXPECT_EQ(odd.housetypeButton(), -1);
    EXPECT_FALSE(odd.male);

    // The house type is the record's code read as an integer: a record without one wants any
    // ("不限", sent as "0"), never "" (which the server refuses).
    struct House {
        const char* record;
        int button;
        const char* sent;
    };
    for (const House& h : {House{R"({"cid":"1"})", 0, "0"}, House{R"({"cid":"1","housetype":null})", 0, "0"},
                           House{R"({"cid":"1","housetype":""})", 0, "0"}, House{R"({"cid":"1","housetype":"3"})", 3, "3"},
                           House{R"({"cid":"1","housetype":9})", 9, "9"}, House{R"({"cid":"1","housetype":7})", -1, "7"}}) {
        SCOPED_TRACE(h.record);
        ClientForm f = ClientForm::forEditing(jsonObject(h.record));
        EXPECT_EQ(f.housetypeButton(), h.button);
        ClientForm::Entry e;
        e.name = "李雷";
        e.phone = "13812345678";
        e.housetype = f.housetype;
        EXPECT_EQ(f.saveFields(e)["housetype"], h.sent);
        f.chooseHousetype(4);
        EXPECT_EQ(f.housetypeButton(), 4);
        EXPECT_EQ(f.housetype, "4");
    }
}

TEST(ClientFormLogic, ChecksInOrderAndSendsTheBudgetTheBrokerMeant)
{
    // A new client's phone must be a mobile number; an existing client's locked phone goes back as
    // stored, whatever rule it was stored under.
    struct Check {
        const char *name, *phone, *adding, *editing;
    };
    const ClientForm add = ClientForm::forAdding();
    const ClientForm edit = ClientForm::forEditing(jsonObject(R"({"cid":"7","name":"李雷","phone":"19912345678"})"));
    for (const Check& c : {Check{"", "", "请填写或选择客户姓名", "请填写或选择客户姓名"},
                           Check{"", "13812345678", "请填写或选择客户姓名", "请填写或选择客户姓名"},
                           Check{"张三", "", "请填写客户联系手机", ""},
                           Check{"张三", "1541234567", "请填写正确的手机号码", ""},
                           Check{"张三", "15412345678", "请填写正确的手机号码", ""},
                           Check{"张三", "19912345678", "请填写正确的手机号码", ""},
                           Check{"张三", "16612345678", "请填写正确的手机号码", ""},
                           Check{"张三", "028-88886666", "请填写正确的手机号码", ""},
                           Check{"张三", "138 1234 5678", "请填写正确的手机号码", ""},
                           Check{"张三", "+8613812345678", "请填写正确的手机号码", ""},
                           Check{"张三", "15512345678", "", ""}}) {
        SCOPED_TRACE(c.phone);
        EXPECT_EQ(add.submitError(c.name, c.phone), c.adding);
        EXPECT_EQ(edit.submitError(c.name, c.phone), c.editing);
    }
    EXPECT_EQ(ClientForm::phoneFieldError("123"), "请输入正确地手机号");
    // An edit of a record without the client's id would be saved as a new client: nothing typed
    // makes it savable.
    const ClientForm noId = ClientForm::forEditing(jsonObject(R"({"name":"李雷","phone":"19912345678"})"));
    EXPECT_EQ(noId.submitError("李雷", "19912345678"), "客户资料有误,无法修改");
    EXPECT_EQ(noId.submitError("", ""), "客户资料有误,无法修改");

    // Adding untouched: empty cid, "女", any house type, the whole budget range, no area.
    ClientForm::Entry e;
    e.name = "张三";
    e.phone = "13812345678";
    e.housetype = "0";
    const QJsonObject added = ClientForm::forAdding().saveFields(e);
    EXPECT_EQ(added, jsonObject(R"({"cid":"","name":"张三","phone":"13812345678","sex":"2","housetype":"0",
                             "budgetmin":"0","budgetmax":"500","area":""})"));

    // Editing keeps a budget the slider's steps cannot show, until a handle moves.
    const ClientForm budgeted =
        ClientForm::forEditing(jsonObject(R"({"cid":"7","budgetmin":55,"budgetmax":125,"housetype":2})"));
    e.lower = 50;
    e.upper = 130;
    e.male = true;
    QJsonObject kept = budgeted.saveFields(e);
    EXPECT_EQ(kept["cid"], "7");
    EXPECT_EQ(kept["sex"], "1");
    EXPECT_EQ(kept["budgetmin"], "55");
    EXPECT_EQ(kept["budgetmax"], "125");
    e.budgetMoved = true;
    e.lower = 60.9;
    QJsonObject moved = budgeted.saveFields(e);
    EXPECT_EQ(moved["budgetmin"], "60");
    EXPECT_EQ(moved["budgetmax"], "130");
}

TEST(ClientFormLogic, APickedPersonFillsTheNameAndWhenAddingThePhone)
{
    using P = platform::Person;
    const P twoNumbers{"韩梅梅", {{"CELL", "139-1234-5678"}, {"HOME", "028 8888 6666"}}};
    // The first number fills the phone as the phone field reads a pasted one: a card's country
    // code, blanks, dashes and brackets go; one that is no single number leaves the field empty.
    const std::vector<std::pair<P, QString>> cases = {
        {twoNumbers, "13912345678"},
        {{"Lily", {{"", "138 1234 5678"}}}, "13812345678"},
        {{"李雷", {{"CELL", "+86 138-1234-0003"}}}, "13812340003"},
        {{"Jim", {{"", "0086 (138) 1234 0003"}}}, "13812340003"},
        {{"两个号码", {{"", "138 1234 5678 / 139 0000 1111"}}}, ""},
        {{"无号码", {}}, ""},
    };
    for (const auto& [person, phone] : cases) {
        ClientForm add = ClientForm::forAdding();
        add.phone = "13800000000";
        add.takePerson(person);
        EXPECT_EQ(add.name, person.compositeName);
        EXPECT_EQ(add.phone, phone) << person.compositeName.toStdString();
    }

    ClientForm edit = ClientForm::forEditing(jsonObject(R"({"cid":"3","name":"旧名","phone":"13711112222"})"));
    edit.takePerson(twoNumbers);
    EXPECT_EQ(edit.name, "韩梅梅");
    EXPECT_EQ(edit.phone, "13711112222");
}

TEST(ClientFormLogic, SaveAnswers)
{
    using K = ClientSaveAnswer::Kind;
    struct Case {
        bool ok;
        const char* body;
        K kind;
        const char* message;
    };
    for (const Case& c : {Case{true, R"({"result":1,"errcode":0})", K::Saved, ""},
                          Case{true, R"({"result":"1","errcode":3})", K::Saved, ""},
                          Case{true, R"({"result":0,"errcode":1007,"message":"x"})", K::Duplicate, ""},
                          Case{true, R"({"result":0,"errcode":1004,"message":"客户信息不完整"})", K::Refused,
                               "客户信息不完整"},
                          Case{true, R"({"result":0,"message":null})", K::Refused, ""},
                          Case{true, nullptr, K::Failed, ""}, Case{false, nullptr, K::Failed, ""}}) {
        SCOPED_TRACE(c.body ? c.body : "none");
        const auto answer = c.body ? std::optional<QJsonObject>(jsonObject(c.body)) : std::nullopt;
        const ClientSaveAnswer a = ClientSaveAnswer::fromAnswer(c.ok, answer);
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.message, c.message);
    }
}

class AddClientOpener : public platform::ViewController, public clients::AddClientDelegate {
public:
    std::vector<bool> told;
    void addClientDelegateWithRefresh(bool refresh) override { told.push_back(refresh); }
};

class ClientFormTest : public clientstest::ClientScreensFixture {
protected:
    void SetUp() override
    {
        clientstest::ClientScreensFixture::SetUp();
        opener = std::make_shared<AddClientOpener>();
        nav = platform::NavigationController::create(opener);
        app().setRootViewController(nav);
    }
    void TearDown() override
    {
        platform::PeoplePicker::setFileChooser({});
        form.reset();
        clientstest::ClientScreensFixture::TearDown();
    }
    void push(std::shared_ptr<NowRecommendViewController> f)
    {
        form = std::move(f);
        form->setAddClientDelegate(opener);
        nav->pushViewController(form, false);
        processEvents();
    }
    void openAdding() { push(std::make_shared<NowRecommendViewController>()); }
    // The demo client's record as the details screen has it.
    QJsonObject record(const std::string& cid)
    {
        auto client = api::HttpClient::create();
        std::optional<QJsonObject> got;
        bool done = false;
        client->postURLRequestWithValuesDictionary(
            QJsonObject{{"cid", QString::fromStdString(cid)}}, "customer/getcustomerdetail",
            [&](const api::Answer& a) { got = a; done = true; }, [&](const api::HttpError&) { done = true; });
        EXPECT_TRUE(waitFor([&] { return done; }));
        return got ? got->value("data").toObject() : QJsonObject();
    }
    // Adds a client as another device of the broker would, straight through the API; its id.
    QString addDirectly(const QString& name, const QString& phone)
    {
        auto client = api::HttpClient::create();
        std::optional<QJsonObject> got;
        bool done = false;
        client->postURLRequestWithValuesDictionary(
            QJsonObject{{"cid", ""}, {"name", name}, {"phone", phone}, {"sex", "1"}, {"housetype", "2"},
                        {"budgetmin", "50"}, {"budgetmax", "100"}, {"area", "80"}},
            "customer/addcustomer", [&](const api::Answer& a) { got = a; done = true; },
            [&](const api::HttpError&) { done = true; });
        EXPECT_TRUE(waitFor([&] { return done; }));
        return got ? got->value("data").toObject().value("cid").toString() : QString();
    }
    // The save button lies below the first screenful: the list is turned to its end first.
    void tapSave()
    {
        ASSERT_TRUE(wheel(form->mainTablew(), 10));
        ASSERT_TRUE(tapButton("保存"));
    }
    void save(int requests)
    {
        tapSave();
        ASSERT_TRUE(waitForRequests(kSave, requests));
        ASSERT_TRUE(waitFor([] { return hudDone(); }));
        ASSERT_TRUE(waitUntilIdle());
    }
    void writeContacts(const QByteArray& vcf)
    {
        QFile f(QDir(dataDir()).filePath("contacts.vcf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(vcf);
    }
    void pickFirstPerson()
    {
        form->didSelectRowAtIndexPath(*form->mainTablew(), {0, 0});
        processEvents();
        auto picker = std::dynamic_pointer_cast<platform::PeoplePicker>(form->presentedViewController());
        ASSERT_TRUE(picker);
        ASSERT_FALSE(picker->people().empty());
        picker->didSelectRowAtIndexPath(*picker->table(), {0, 0});
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_FALSE(form->presentedViewController());
    }

    std::shared_ptr<AddClientOpener> opener;
    std::shared_ptr<NowRecommendViewController> form;
};

TEST_F(ClientFormTest, AddingSavesTheEntriesTellsTheOpenerAndCloses)
{
    openAdding();
    EXPECT_EQ(form->title(), "添加客户");
    EXPECT_TRUE(form->housetypeButton(0)->isSelected());
    EXPECT_EQ(form->countLab()->text(), "预算金额  0-500 (万元)");
    enter(form->lnameField(), "测试新客");
    enter(form->lphoneNumField(), "13698765432");
    enter(form->lareaField(), "88");
    form->lareaField()->clearFocus();
    // A screen reader hears the word the switch shows, and the form top to bottom: the name's
    // row before 保存.
    QAccessibleInterface* sex = QAccessible::queryAccessibleInterface(form->lsexSwitch());
    EXPECT_EQ(sex->text(QAccessible::Value), form->lsexSwitch()->isOn() ? "男" : "女");
    tap(form->lsexSwitch());
    EXPECT_EQ(sex->text(QAccessible::Value), form->lsexSwitch()->isOn() ? "男" : "女");
    {
        QStringList heard;
        std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* i) {
            if (!i) return;
            if (!i->text(QAccessible::Name).isEmpty()) heard << i->text(QAccessible::Name);
            for (int c = 0; c < i->childCount(); ++c) walk(i->child(c));
        };
        walk(QAccessible::queryAccessibleInterface(form->view()));
        qsizetype name = -1;
        for (qsizetype k = 0; k < heard.size() && name < 0; ++k)
            if (heard[k].startsWith(QStringLiteral("客户姓名"))) name = k;
        const qsizetype save = heard.indexOf(QStringLiteral("保存"));
        EXPECT_TRUE(name >= 0 && save > name) << heard.join('|').toStdString();
    }
    ASSERT_TRUE(tap(form->housetypeButton(3)));
    EXPECT_FALSE(form->housetypeButton(0)->isSelected());
    save(1);
    const auto sent = this->lastSent(kSave);
    EXPECT_EQ(sent.at("cid"), "");
    EXPECT_EQ(sent.at("name"), "测试新客");
    EXPECT_EQ(sent.at("phone"), "13698765432");
    EXPECT_EQ(sent.at("sex"), "1");
    EXPECT_EQ(sent.at("housetype"), "3");
    EXPECT_EQ(sent.at("budgetmin"), "0");
    EXPECT_EQ(sent.at("budgetmax"), "500");
    EXPECT_EQ(sent.at("area"), "88");
    EXPECT_EQ(hudStatus(), "添加成功");
    EXPECT_EQ(opener->told, std::vector<bool>{true});
    EXPECT_EQ(nav->topViewController(), opener);

    // The same phone again is the server's 1007: the form stays with what was typed.
    openAdding();
    enter(form->lnameField(), "重复");
    enter(form->lphoneNumField(), "13698765432");
    save(2);
    EXPECT_EQ(hudKind(), "error");
    EXPECT_EQ(hudStatus(), "该电话号已存在");
    EXPECT_EQ(nav->topViewController(), form);
    EXPECT_EQ(form->lphoneNumField()->text(), "13698765432");
    EXPECT_EQ(opener->told.size(), 1u);
}

// Space and Return pressed on while the save is out reach nothing under its spinner: the client is
// added once, and "添加成功" stays rather than a second save's "该电话号已存在".
TEST_F(ClientFormTest, SpaceAndReturnWhileTheSaveIsOutSaveOnce)
{
    openAdding();
    enter(form->lnameField(), "按键新客");
    enter(form->lphoneNumField(), "13698760001");
    ASSERT_TRUE(wheel(form->mainTablew(), 10));
    EXPECT_EQ(pressOnWhileTheAnswerIsHeld(server, kSave, findButton("保存")), 1);
    EXPECT_EQ(hudStatus(), "添加成功");
    EXPECT_EQ(nav->topViewController(), opener);
}

TEST_F(ClientFormTest, LocalChecksStopTheSave)
{
    openAdding();
    save(0);
    EXPECT_EQ(alertMessage(), "请填写或选择客户姓名");
    platform::AlertView::dismissAll();
    enter(form->lnameField(), "张");
    // Leaving the phone field with a wrong number empties it and says so.
    enter(form->lphoneNumField(), "12345");
    form->lphoneNumField()->clearFocus();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(hudStatus(), "请输入正确地手机号");
    EXPECT_EQ(form->lphoneNumField()->text(), "");
    tapSave();
    EXPECT_EQ(alertMessage(), "请填写客户联系手机");
    platform::AlertView::dismissAll();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(server.requestCount(kSave), 0);
}

// The broker types the first digits of a phone, looks up the rest in another program's window and
// comes back: the digits stay with the caret after them, nothing is said, and the edit goes on
// (typing, undo) as if the broker had never left.
TEST_F(ClientFormTest, AHalfTypedPhoneSurvivesASwitchToAnotherWindow)
{
    openAdding();
    platform::TextField* phone = form->lphoneNumField();
    ASSERT_TRUE(tap(phone));
    QTest::keyClicks(phone, "13800");
    ASSERT_TRUE(visitAnotherWindow());
    EXPECT_EQ(phone->text(), "13800");
    EXPECT_FALSE(hudVisible()) << hudStatus().toStdString();
    EXPECT_EQ(focusedField(), phone->placeholderText());
    QTest::keyClicks(phone, "138000");
    EXPECT_EQ(phone->text(), "13800138000");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(phone->text(), "");
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(phone->text(), "13800138000");
    // Leaving the field is what checks it.
    ASSERT_TRUE(tap(form->lnameField()));
    EXPECT_FALSE(hudVisible()) << hudStatus().toStdString();
    EXPECT_EQ(phone->text(), "13800138000");
}

// A number copied from elsewhere and dropped or middle-clicked in keeps the digits of the phone:
// left as it came, it would fail the mobile rule and be emptied when the field is left.
TEST_F(ClientFormTest, APhoneDroppedOrMiddleClickedInKeepsItsDigits)
{
    openAdding();
    platform::TextField* phone = form->lphoneNumField();
    const QString copied = QStringLiteral("+86 138-0013-8000 abc");
    const QPoint inside(10, phone->height() / 2);
    ASSERT_TRUE(dropText(phone, inside, copied));
    EXPECT_EQ(phone->text(), "13800138000");
    ASSERT_TRUE(tap(phone));
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Delete);
    ASSERT_EQ(phone->text(), "");
    platform::TextField::simulateSelectionClipboard(copied);
    ASSERT_TRUE(clickAt(phone, inside, Qt::MiddleButton));
    EXPECT_EQ(phone->text(), "13800138000");
    phone->clearFocus();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(phone->text(), "13800138000");
}

TEST_F(ClientFormTest, EditingLocksThePhoneKeepsTheBudgetAndTheDetailsShowTheChange)
{
    auto detail = std::make_shared<clients::ClientDetailViewController>("5");
    nav->pushViewController(detail, false);
    ASSERT_TRUE(waitFor([&] { return detail->hasRecord(); }));
    const QJsonObject before = detail->record().raw;
    detail->rightBarBtnAction(nullptr);
    processEvents();
    form = std::dynamic_pointer_cast<NowRecommendViewController>(nav->topViewController());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->title(), "修改客户资料");
    EXPECT_EQ(form->lnameField()->text(), before["name"].toString());
    EXPECT_EQ(form->lsexSwitch()->isOn(), before["sex"].toString() == "男");

    // The locked phone takes neither a tap, nor the focus, nor typing (Tab cannot reach it).
    auto* phone = form->lphoneNumField();
    const QString number = phone->text();
    EXPECT_FALSE(phone->becomeFirstResponder());
    QTest::keyClicks(phone, "999");
    form->lnameField()->setFocus();
    QTest::keyClick(form->lnameField(), Qt::Key_Tab);
    EXPECT_FALSE(phone->hasFocus());
    EXPECT_EQ(phone->text(), number);
    // Nor does it show a clear button, as the name beside it does, and a click where one would
    // stand clears nothing.
    EXPECT_TRUE(drawsClearButton(form->lnameField()));
    EXPECT_FALSE(drawsClearButton(phone));
    ASSERT_TRUE(tapAt(phone, clearButtonPoint(phone)));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(phone->text(), number);

    enter(form->lnameField(), "改");
    const QString newName = before["name"].toString() + "改";
    const int details = server.requestCount("customer/getcustomerdetail");
    save(1);
    auto sent = this->lastSent(kSave);
    EXPECT_EQ(sent.at("cid"), "5");
    EXPECT_EQ(sent.at("phone"), number.toStdString());
    EXPECT_EQ(sent.at("budgetmin"), std::to_string(before["budgetmin"].toInt()));
    EXPECT_EQ(sent.at("budgetmax"), std::to_string(before["budgetmax"].toInt()));
    EXPECT_EQ(hudStatus(), "保存成功");
    EXPECT_EQ(nav->topViewController(), detail);
    ASSERT_TRUE(waitForRequests("customer/getcustomerdetail", details + 1));
    ASSERT_TRUE(waitFor([&] { return detail->record().name == newName; }));
}

TEST_F(ClientFormTest, AnEditWhoseBudgetTheSliderCannotShowIsSentAsItWasUntilAHandleMoves)
{
    QJsonObject r = record("4");
    r["budgetmin"] = 55;
    r["budgetmax"] = 125;
    push(std::make_shared<NowRecommendViewController>(r));
    form->setLIsadd(false);
    save(1);
    EXPECT_EQ(lastSent(kSave).at("budgetmin"), "55");
    EXPECT_EQ(lastSent(kSave).at("budgetmax"), "125");

    r = record("4");
    push(std::make_shared<NowRecommendViewController>(r));
    auto* slider = form->labelSlider();
    ASSERT_TRUE(slider);
    // Drag the upper handle to the far right.
    const QPoint from = slider->upperCenter().toPoint();
    QTest::mousePress(slider, Qt::LeftButton, {}, from);
    QTest::mouseMove(slider, QPoint(slider->width() - 1, from.y()));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() - 1, from.y()));
    EXPECT_TRUE(form->budgetMoved());
    EXPECT_EQ(form->countLab()->text(), QString("预算金额  %1-500 (万元)").arg(int(slider->lowerValue())));
    save(2);
    EXPECT_EQ(lastSent(kSave).at("budgetmax"), "500");
}

// The form is built as a list whose rows the keys go down; Tab still goes through its switch as
// through its fields, in reading order, and Space flips it there.
TEST_F(ClientFormTest, TabGoesThroughTheSexSwitchBetweenTheFieldsAndSpaceFlipsIt)
{
    openAdding();
    app().window()->activateWindow();
    form->lnameField()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(form->lnameField()->hasFocus());
    key(Qt::Key_Tab);
    EXPECT_TRUE(form->lphoneNumField()->hasFocus()) << focusedField().toStdString();
    key(Qt::Key_Tab);
    EXPECT_TRUE(form->lsexSwitch()->hasFocus()) << focusedField().toStdString();
    const bool was = form->lsexSwitch()->isOn();
    key(Qt::Key_Space);
    EXPECT_NE(form->lsexSwitch()->isOn(), was);
    key(Qt::Key_Tab);
    EXPECT_TRUE(form->lareaField()->hasFocus()) << focusedField().toStdString();
    // And exactly back.
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(form->lsexSwitch()->hasFocus()) << focusedField().toStdString();
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(form->lphoneNumField()->hasFocus()) << focusedField().toStdString();
}

// The budget's handles brought together by the keys: over each handle, its own value shows, the
// one taken last over the other's; and a handle at either end has room for its whole ring.
TEST_F(ClientFormTest, HandlesTogetherEachShowTheirOwnValueAndAtTheEndsTheirWholeRing)
{
    openAdding();
    auto* slider = form->labelSlider();
    ASSERT_TRUE(slider);
    QWidget* lower = slider->handleStop(0);
    QWidget* upper = slider->handleStop(1);
    ASSERT_TRUE(lower && upper);
    // Where a person reads a handle's value: just over its middle.
    auto shownOver = [&](QWidget* handle) {
        const QPoint over = handle->mapTo(app().window(), QPoint(handle->width() / 2, -handle->height() / 2));
        auto* label = qobject_cast<QLabel*>(app().window()->childAt(over));
        return label ? label->text().toStdString() : std::string("nothing");
    };
    // Whole: the handle's stop, which draws the ring, lies within the slider that holds it.
    auto ringWhole = [&](QWidget* handle) { return slider->rect().contains(handle->geometry()); };
    EXPECT_TRUE(ringWhole(lower)) << slider->lowerValue();
    EXPECT_TRUE(ringWhole(upper)) << slider->upperValue();

    app().window()->activateWindow();
    processEvents();
    lower->setFocus(Qt::TabFocusReason);
    key(Qt::Key_End);
    ASSERT_EQ(slider->lowerValue(), 490);
    ASSERT_EQ(slider->upperValue(), 500);
    EXPECT_EQ(shownOver(lower), "490");
    key(Qt::Key_Tab);
    ASSERT_TRUE(upper->hasFocus());
    EXPECT_EQ(shownOver(upper), "500");
    // Back to the ends: the rings whole there too.
    key(Qt::Key_Tab, Qt::ShiftModifier);
    key(Qt::Key_Home);
    EXPECT_EQ(slider->lowerValue(), 0);
    EXPECT_TRUE(ringWhole(lower));
}

TEST_F(ClientFormTest, TheAddressBookFillsNameAndPhoneAndKeepsTheSexSwitch)
{
    writeContacts("BEGIN:VCARD\r\nVERSION:3.0\r\nN:韩;梅梅;;;\r\nFN:韩梅梅\r\n"
                  "TEL;TYPE=CELL:139-0000-\r\n 1111\r\nTEL;TYPE=HOME:028-88886666\r\nEND:VCARD\r\n");
    openAdding();
    tap(form->lsexSwitch());
    ASSERT_TRUE(form->lsexSwitch()->isOn());
    pickFirstPerson();
    EXPECT_EQ(form->lnameField()->text(), "韩梅梅");
    EXPECT_EQ(form->lphoneNumField()->text(), "13900001111");
    EXPECT_TRUE(form->lsexSwitch()->isOn());

    // Editing: the name only; the client's phone stays.
    push(std::make_shared<NowRecommendViewController>(record("6")));
    form->setLIsadd(false);
    const QString phone = form->lphoneNumField()->text();
    pickFirstPerson();
    EXPECT_EQ(form->lnameField()->text(), "韩梅梅");
    EXPECT_EQ(form->lphoneNumField()->text(), phone);
}

// A contact saved with its country code and dashes, picked by taps as a person picks it: the
// phone field holds the mobile number and the form saves it.
TEST_F(ClientFormTest, APickedContactsNumberWithItsCountryCodeFillsTheMobileAndSaves)
{
    writeContacts("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:李雷\r\nTEL;TYPE=CELL:+86 138-1234-0003\r\nEND:VCARD\r\n");
    openAdding();
    platform::TableViewCell* nameRow = form->mainTablew()->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(nameRow);
    ASSERT_TRUE(tap(nameRow->accessoryView()));
    processEvents();
    auto picker = std::dynamic_pointer_cast<platform::PeoplePicker>(form->presentedViewController());
    ASSERT_TRUE(picker);
    platform::TableViewCell* person = picker->table()->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(person);
    ASSERT_TRUE(tap(person));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(form->presentedViewController());
    EXPECT_EQ(form->lnameField()->text(), "李雷");
    EXPECT_EQ(form->lphoneNumField()->text(), "13812340003");
    save(1);
    EXPECT_FALSE(alertShown()) << alertMessage().toStdString();
    EXPECT_EQ(this->lastSent(kSave).at("phone"), "13812340003");
    EXPECT_EQ(hudStatus(), "添加成功");
}

TEST_F(ClientFormTest, AnEmptyAddressBookOffersAnotherFile)
{
    const QString other = QDir(dataDir()).filePath("other.vcf");
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("BEGIN:VCARD\nVERSION:2.1\nN:Green;Lily\nTEL;CELL:13811112222\nEND:VCARD\n");
    }
    platform::PeoplePicker::setFileChooser([other] { return other; });
    openAdding();
    form->openPeoplePicker();
    processEvents();
    auto picker = std::dynamic_pointer_cast<platform::PeoplePicker>(form->presentedViewController());
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->people().empty());
    ASSERT_TRUE(tap(picker->openFileButton()));
    ASSERT_EQ(picker->people().size(), 1u);
    picker->selectPerson(0);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(form->lnameField()->text(), "GreenLily");
    EXPECT_EQ(form->lphoneNumField()->text(), "13811112222");
}

TEST_F(ClientFormTest, FaultsKeepTheFormAndSaySo)
{
    openAdding();
    enter(form->lnameField(), "故障");
    enter(form->lphoneNumField(), "13512340000");
    const auto cases = clientstest::alertingFaults();
    // The phone numbers of the clients named "故障" that the server holds.
    auto saved = [&] {
        QStringList phones;
        const QJsonObject list = qorvtest::readBack(server, "customer/getcustomerlist",
                                                    {{"hid", ""}, {"recommended", "0"}, {"cnamelike", "故障"}, {"statusfilter", "0"},
                                                     {"sort", "2"}, {"pageindex", "1"}, {"pagesize", "100"}});
        for (const auto& row : list["data"].toArray()) phones << row.toObject()["phone"].toString();
        return phones;
    };
    int requests = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh number each time: a server that answers too late still saves the client.
        const QString phone = QString("135123400%1").arg(10 + requests);
        form->lphoneNumField()->setText(phone);
        server.setFault(kSave, c.fault);
        tapSave();
        // Past the timeout: the app gives up on the answer the server holds.
        if (c.fault.held) {
            ASSERT_TRUE(giveUpOnHeld(server, kSave));
        }
        ASSERT_TRUE(waitForRequests(kSave, ++requests));
        ASSERT_TRUE(waitFor([] { return hudDone(); }));
        // Sent once, also over a connection closed unanswered.
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(server.requestCount(kSave), requests);
        EXPECT_EQ(alertTitle(), "提示");
        EXPECT_EQ(alertMessage(), c.message);
        platform::AlertView::dismissAll();
        EXPECT_EQ(nav->topViewController(), form);
        // A save whose outcome is unknown may have gone through: the opener asks again, as after
        // one that did; a refusal is known not to have.
        const bool refused = c.fault.errcode.has_value();
        EXPECT_EQ(opener->told, refused ? std::vector<bool>{} : std::vector<bool>{true});
        opener->told.clear();
        // The server goes on with what it held back, too late for the app. Only the late answer's
        // save went through; no other fault saved half a client.
        server.clearFaults();
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(saved().contains(phone), c.fault.held);
    }
    // "data" null with "result" 1 is still a save.
    form->lphoneNumField()->setText("13512349999");
    server.setFault(kSave, fault([](Fault& f) { f.body = Fault::Body::NullData; }));
    save(++requests);
    EXPECT_EQ(hudStatus(), "添加成功");
    EXPECT_EQ(nav->topViewController(), opener);
}

// Saved again after the answer was lost. An added client the server took is refused on the same
// number the second time: that refusal is the news of the first, and the form ends as after a
// success ("添加成功", the opener told, the form gone), the server holding the client once. A save the
// server never got is made by the repeat. Changed before the repeat, it is another save, and the
// refusal keeps its words.
TEST_F(ClientFormTest, AClientAddedAgainAfterALostAnswerIsAddedOnceAndSaysSo)
{
    const struct {
        const char* label;
        const char* phone;
        Fault fault;
        const char* changedName;  // typed over the name before the repeat; null: the same save
        bool reopened = false;    // the repeat from the form opened anew and filled in alike
    } cases[] = {
        {"answer dropped after the server added it", "13512341001", fault([](Fault& f) { f.dropAnswer = true; }), nullptr},
        {"dropped before the server got it", "13512341002", fault([](Fault& f) { f.drop = true; }), nullptr},
        {"answer dropped, the name changed before the repeat", "13512341003", fault([](Fault& f) { f.dropAnswer = true; }),
         "又改"},
        {"answer dropped, the form left and filled in again", "13512341004", fault([](Fault& f) { f.dropAnswer = true; }),
         nullptr, true},
    };
    const auto held = [&](const QString& phone) {
        int n = 0;
        const QJsonObject list = qorvtest::readBack(server, "customer/getcustomerlist",
                                                    {{"hid", ""}, {"recommended", "0"}, {"cnamelike", phone.toStdString()},
                                                     {"statusfilter", "0"}, {"sort", "2"}, {"pageindex", "1"}, {"pagesize", "100"}});
        for (const auto& row : list["data"].toArray()) n += row.toObject()["phone"].toString() == phone;
        return n;
    };
    int requests = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        opener->told.clear();
        const QString phone = QString::fromLatin1(c.phone);
        openAdding();
        enter(form->lnameField(), "重发");
        enter(form->lphoneNumField(), phone);
        server.setFault(kSave, c.fault);
        save(++requests);
        EXPECT_EQ(alertMessage(), "网络错误,请稍后重试");
        platform::AlertView::dismissAll();
        ASSERT_TRUE(waitFor([&] { return server.activeRequests() == 0; }));
        // Whether it went through is unknown: the opener asks again, as after a save.
        EXPECT_EQ(opener->told, std::vector<bool>{true});
        opener->told.clear();
        server.clearFaults();
        if (c.changedName) enter(form->lnameField(), c.changedName);
        if (c.reopened) {
            nav->popToRootViewController(false);
            openAdding();
            enter(form->lnameField(), "重发");
            enter(form->lphoneNumField(), phone);
        }
        save(++requests);
        EXPECT_FALSE(alertShown());
        EXPECT_EQ(held(phone), 1);
        if (c.changedName) {
            EXPECT_EQ(hudKind(), "error");
            EXPECT_EQ(hudStatus(), "该电话号已存在");
            EXPECT_EQ(nav->topViewController(), form);
            EXPECT_TRUE(opener->told.empty());
            nav->popToRootViewController(false);
            processEvents();
            continue;
        }
        EXPECT_EQ(hudKind(), "success");
        EXPECT_EQ(hudStatus(), "添加成功");
        EXPECT_EQ(opener->told, std::vector<bool>{true});
        EXPECT_EQ(nav->topViewController(), opener);
    }
}

// An edit saved again after its answer was lost is the same change twice: "保存成功", and the
// details show what the server holds.
TEST_F(ClientFormTest, AnEditSavedAgainAfterALostAnswerShowsWhatTheServerHolds)
{
    auto detail = std::make_shared<clients::ClientDetailViewController>("5");
    nav->pushViewController(detail, false);
    ASSERT_TRUE(waitFor([&] { return detail->hasRecord(); }));
    const QString newName = detail->record().name + "重";
    detail->rightBarBtnAction(nullptr);
    processEvents();
    form = std::dynamic_pointer_cast<NowRecommendViewController>(nav->topViewController());
    ASSERT_TRUE(form);
    enter(form->lnameField(), "重");
    server.setFault(kSave, fault([](Fault& f) { f.dropAnswer = true; }));
    save(1);
    EXPECT_EQ(alertMessage(), "网络错误,请稍后重试");
    platform::AlertView::dismissAll();
    ASSERT_TRUE(waitFor([&] { return server.activeRequests() == 0; }));
    server.clearFaults();
    const int details = server.requestCount("customer/getcustomerdetail");
    save(2);
    EXPECT_FALSE(alertShown());
    EXPECT_EQ(hudStatus(), "保存成功");
    EXPECT_EQ(nav->topViewController(), detail);
    EXPECT_EQ(record("5").value("name").toString(), newName);
    ASSERT_TRUE(waitForRequests("customer/getcustomerdetail", details + 1));
    ASSERT_TRUE(waitFor([&] { return detail->record().name == newName; }));
}

TEST_F(ClientFormTest, AClientWhoseStoredPhoneFailsTheMobileRuleCanStillBeEdited)
{
    // Numbers the server took that the app's mobile rule does not know (newer prefixes).
    for (const char* phone : {"19912345678", "16612345678"}) {
        SCOPED_TRACE(phone);
        const QString cid = addDirectly(QString("新号段") + phone, phone);
        ASSERT_FALSE(cid.isEmpty());
        auto detail = std::make_shared<clients::ClientDetailViewController>(cid);
        nav->pushViewController(detail, false);
        ASSERT_TRUE(waitFor([&] { return detail->hasRecord(); }));
        ASSERT_TRUE(waitFor([] { return hudDone(); }));
        ASSERT_TRUE(tap(detail->rightCustomItem()->buttonView()));
        processEvents();
        form = std::dynamic_pointer_cast<NowRecommendViewController>(nav->topViewController());
        ASSERT_TRUE(form);
        EXPECT_EQ(form->lphoneNumField()->text(), phone);
        enter(form->lnameField(), "改");
        const int saves = server.requestCount(kSave);
        save(saves + 1);
        EXPECT_FALSE(alertShown()) << alertMessage().toStdString();
        EXPECT_EQ(lastSent(kSave).at("phone"), phone);
        EXPECT_EQ(lastSent(kSave).at("cid"), cid.toStdString());
        EXPECT_EQ(hudStatus(), "保存成功");
        EXPECT_EQ(nav->topViewController(), detail);
        ASSERT_TRUE(waitFor([&] { return detail->record().name == QString("新号段") + phone + "改"; }));
        nav->popToRootViewController(false);
        advance(5);
    }
}

TEST_F(ClientFormTest, AnEditRecordWithoutAHouseTypeSelectsAnyAndSaves)
{
    QJsonObject r = record("4");
    r.remove("housetype");
    push(std::make_shared<NowRecommendViewController>(r));
    form->setLIsadd(false);
    EXPECT_TRUE(form->housetypeButton(0)->isSelected());
    for (int code : {1, 2, 3, 4, 9}) EXPECT_FALSE(form->housetypeButton(code)->isSelected()) << code;
    save(1);
    EXPECT_EQ(lastSent(kSave).at("housetype"), "0");
    EXPECT_FALSE(alertShown()) << alertMessage().toStdString();
    EXPECT_EQ(hudStatus(), "保存成功");
    EXPECT_EQ(nav->topViewController(), opener);

    // The form's house type is the one the buttons show: a tap moves both.
    r["housetype"] = 3;
    push(std::make_shared<NowRecommendViewController>(r));
    form->setLIsadd(false);
    EXPECT_TRUE(form->housetypeButton(3)->isSelected());
    ASSERT_TRUE(tap(form->housetypeButton(9)));
    EXPECT_FALSE(form->housetypeButton(3)->isSelected());
    EXPECT_TRUE(form->housetypeButton(9)->isSelected());
    save(2);
    EXPECT_EQ(lastSent(kSave).at("housetype"), "9");
}

TEST_F(ClientFormTest, AnEditOfARecordWithoutTheClientsIdSaysItCannotBeEditedAndSendsNothing)
{
    QJsonObject r = record("4");
    ASSERT_FALSE(r.value("cid").toVariant().toString().isEmpty());
    r.remove("cid");
    push(std::make_shared<NowRecommendViewController>(r));
    form->setLIsadd(false);
    enter(form->lnameField(), "改名");
    tapSave();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(alertTitle(), "提示");
    EXPECT_EQ(alertMessage(), "客户资料有误,无法修改");
    platform::AlertView::dismissAll();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(server.requestCount(kSave), 0);
    EXPECT_EQ(nav->topViewController(), form);
    EXPECT_TRUE(opener->told.empty());
}

namespace {
QStringList* g_debugLines = nullptr;
void keepDebugLine(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (g_debugLines) g_debugLines->append(message);
}
}  // namespace

TEST_F(ClientFormTest, NoPersonalValueReachesTheDebugLog)
{
    QStringList lines;
    g_debugLines = &lines;
    QLoggingCategory::setFilterRules("qorv.api.debug=true");
    const QtMessageHandler previous = qInstallMessageHandler(keepDebugLine);

    // A save, then the client book's list and badge requests.
    openAdding();
    enter(form->lnameField(), "隐私客户");
    enter(form->lphoneNumField(), "13677778888");
    save(1);
    auto book = std::make_shared<clients::ClientMainVC>();
    nav->pushViewController(book, false);
    ASSERT_TRUE(waitForRequests("customer/getcustomerlist", 1));
    ASSERT_TRUE(waitForRequests("home/getnewmsgno", 1));
    ASSERT_TRUE(waitFor([&] { return !book->isLoading(); }));

    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    g_debugLines = nullptr;

    const auto lineOf = [&](const char* path) {
        for (const QString& l : lines)
            if (l.contains(QLatin1String(path) + QLatin1Char('?'))) return l;
        return QString();
    };
    const QString saveLine = lineOf("customer/addcustomer");
    const QString listLine = lineOf("customer/getcustomerlist");
    ASSERT_FALSE(saveLine.isEmpty()) << lines.join('\n').toStdString();
    ASSERT_FALSE(listLine.isEmpty()) << lines.join('\n').toStdString();
    EXPECT_TRUE(saveLine.contains("name=***&")) << saveLine.toStdString();
    EXPECT_TRUE(saveLine.contains("phone=***&")) << saveLine.toStdString();
    EXPECT_TRUE(listLine.contains("username=***&")) << listLine.toStdString();
    // The rest of each line is still there to read.
    EXPECT_TRUE(listLine.contains("recommended=1&")) << listLine.toStdString();
    for (const QString& l : lines)
        for (const char* personal : {"隐私客户", "13677778888", qorvtest::kDemoPhone})
            EXPECT_FALSE(l.contains(QString::fromUtf8(personal))) << l.toStdString();
}

TEST(VCardReading, NamesNumbersAndFoldedLines)
{
    const auto people = platform::parseVCards(
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:张\\,三\r\nTEL;TYPE=CELL,VOICE:138-1234-\r\n 5678\r\nitem1.TEL:tel:+86 28 1234\r\n"
        "END:VCARD\r\n"
        "BEGIN:VCARD\nVERSION:2.1\nN:王;小明;;;\nTEL;HOME:02812345678\nEND:VCARD\n"
        "BEGIN:VCARD\nVERSION:4.0\nNOTE:nobody\nEND:VCARD\n"
        "garbage line\nTEL:999\n");
    ASSERT_EQ(people.size(), 2u);
    EXPECT_EQ(people[0].compositeName, "张,三");
    ASSERT_EQ(people[0].phones.size(), 2u);
    EXPECT_EQ(people[0].phones[0].label, "CELL");
    EXPECT_EQ(people[0].phones[0].number, "138-1234-5678");
    EXPECT_EQ(people[0].phones[1].label, "");
    EXPECT_EQ(people[0].phones[1].number, "+86 28 1234");
    EXPECT_EQ(people[1].compositeName, "王小明");
    EXPECT_EQ(people[1].phones[0].label, "HOME");
    EXPECT_TRUE(platform::readVCardFile("/nonexistent/contacts.vcf").empty());
}

}  // namespace
