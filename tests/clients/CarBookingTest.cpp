// The car-viewing booking: what it checks and sends, and the form against the devserver — booked
// from a client's recommendation and from a property with the client picker, now and by
// appointment, inside and outside working hours, and every kind of fault.
#include "ClientScreensFixture.h"
#include "clients/booking/CarBooking.h"
#include "clients/booking/ContactShowingsCarViewController.h"
#include "clients/book/ClientMainCell.h"
#include "clients/detail/ClientDetailViewController.h"
#include "clients/picker/SelectClientViewController.h"
#include "harness/Fades.h"
#include "harness/HeldAnswer.h"
#include "harness/Services.h"
#include "harness/WheelBand.h"
#include "platform/lists/DatePicker.h"
#include "platform/views/AlertView.h"
#include "support/UnsettledActs.h"

#include <QImage>
#include <QPointer>
#include <QTest>
#include <algorithm>

using namespace qorvtest;
using clients::CarBooking;
using clients::ContactShowingsCarViewController;
using clients::SelectClientViewController;
using clientstest::enter;
using clientstest::kClientListPath;
using devserver::Fault;

namespace {

const std::string kBook = "customer/contactcar";

QDateTime local(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), "yyyy-MM-dd HH:mm:ss"); }

TEST(CarBookingLogic, WorkingHoursAndThePastAreRefusedAtTheMinute)
{
    const QDateTime current = local("2026-03-10 10:30:20");
    struct Case {
        const char* time;
        const char* error;
    };
    for (const Case& c : {Case{"2026-03-10 18:59:00", ""}, Case{"2026-03-10 19:00:00", "请选择上班时段(早8点－晚18点)进行接送"},
                          Case{"2026-03-11 07:59:00", "请选择上班时段(早8点－晚18点)进行接送"},
                          Case{"2026-03-11 08:00:00", ""}, Case{"2026-03-10 10:30:00", ""},
                          Case{"2026-03-10 10:29:59", "预约时间不能早于当前时间"},
                          Case{"2026-03-09 12:00:00", "预约时间不能早于当前时间"}}) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(CarBooking::timeError(local(c.time), current), c.error);
    }
}

TEST(CarBookingLogic, ChecksInOrderAndSendsTheTimeItMeans)
{
    const QDateTime morning = local("2026-12-31 10:05:41");
    CarBooking b;
    b.lsid = "7";
    b.cid = "12";
    EXPECT_EQ(b.submitError(morning), "请填写或选择客户姓名");
    b.cname = "张三";
    EXPECT_EQ(b.submitError(morning), "请填写起始地址");
    b.position = "天府广场";
    // Neither an empty nor an odd phone stops a booking: it is not sent and cannot be edited here.
    b.cphone = "12";
    EXPECT_EQ(b.submitError(morning), "");
    // The default appointment is the current minute, with the calendar year of its date.
    EXPECT_EQ(b.fields(morning), (QJsonObject{{"sid", "7"}, {"cid", "12"}, {"isinstant", "False"},
                                              {"departuretime", "2026-12-31 10:05"}, {"position", "天府广场"}}));
    // The default is checked too: at eight in the evening nothing can be booked for now.
    EXPECT_EQ(b.submitError(local("2026-12-31 20:00:00")), "请选择上班时段(早8点－晚18点)进行接送");
    b.appointment = "2026-12-30 09:00";
    EXPECT_EQ(b.submitError(morning), "预约时间不能早于当前时间");
    b.now = true;
    EXPECT_EQ(b.submitError(local("2026-12-31 20:00:00")), "");
    EXPECT_EQ(b.fields(morning)["isinstant"], "True");
    EXPECT_EQ(b.fields(morning)["departuretime"], "");

    b.pickClient("30", "李四", "13900000000", "女");
    EXPECT_EQ(b.cid, "30");
    EXPECT_EQ(b.csex, "2");
    b.pickClient("31", "王五", "13900000001", "男");
    EXPECT_EQ(b.csex, "1");
}

class BookingOpener : public platform::ViewController {};

class CarBookingTest : public clientstest::ClientScreensFixture {
protected:
    void SetUp() override
    {
        clientstest::ClientScreensFixture::SetUp();
        // A Tuesday morning, Beijing time.
        clock().set(local("2026-03-10 09:15:30").toMSecsSinceEpoch());
        nav = platform::NavigationController::create(std::make_shared<BookingOpener>());
        app().setRootViewController(nav);
    }
    void TearDown() override
    {
        form.reset();
        clientstest::ClientScreensFixture::TearDown();
    }
    // As the client details open it: client and property fixed.
    void openForClient()
    {
        form = std::make_shared<ContactShowingsCarViewController>();
        form->setIsnews(false);
        form->setLsid("1");
        form->setLhname("玉林公馆");
        form->setCid("2");
        form->setCname("客户二");
        form->setCphone("");
        form->setCsex("1");
        nav->pushViewController(form, false);
        processEvents();
    }
    // As a building opens it: the client is picked here.
    void openForProperty()
    {
        form = std::make_shared<ContactShowingsCarViewController>();
        form->setIsnews(true);
        form->setLsid("1");
        form->setLhname("玉林公馆");
        form->setHid("1001");
        nav->pushViewController(form, false);
        processEvents();
    }
    void tapRow(int section, int row)
    {
        form->didSelectRowAtIndexPath(*form->mainTablew(), {section, row});
        processEvents();
    }
    // Taps 提交 and waits until the booking's answer has been taken; past the timeout (the server
    // holds the answer back), until the app has given up on it.
    void submit(int requests, bool pastTheTimeout = false)
    {
        ASSERT_TRUE(tapButton("提交"));
        if (pastTheTimeout) {
            ASSERT_TRUE(giveUpOnHeld(server, kBook));
        }
        ASSERT_TRUE(waitForRequests(kBook, requests));
        ASSERT_TRUE(waitFor([] { return hudDone(); }));
        ASSERT_TRUE(waitUntilIdle());
    }

    std::shared_ptr<ContactShowingsCarViewController> form;
};

TEST_F(CarBookingTest, BookingNowFromAClientsRecommendation)
{
    openForClient();
    EXPECT_EQ(form->title(), "联系看房车");
    EXPECT_EQ(form->lnameField()->text(), "客户二");
    EXPECT_EQ(form->lroomField()->text(), "玉林公馆");
    // The client cannot be changed here.
    tapRow(0, 0);
    EXPECT_EQ(nav->topViewController(), form);
    enter(form->laddressField(), "春熙路地铁站");
    tapRow(2, 0);
    EXPECT_TRUE(form->booking().now);
    EXPECT_TRUE(findLabel("现在接送"));
    submit(1);
    const auto sent = this->lastSent(kBook);
    for (const auto& [key, value] : std::map<std::string, std::string>{
             {"sid", "1"}, {"cid", "2"}, {"isinstant", "True"}, {"departuretime", ""}, {"position", "春熙路地铁站"}})
        EXPECT_EQ(sent.at(key), value) << key;
    // The client's name, phone and sex are not part of a booking.
    EXPECT_FALSE(sent.count("cname") || sent.count("phone") || sent.count("sex"));
    EXPECT_EQ(hudStatus(), "维墨看房车已收到您的看房申请,稍后将联系您！");
    EXPECT_NE(nav->topViewController(), form);
}

// Choosing when the car comes (a click on 现在接送 or on 预约 and the time panel's 确定) leaves the
// pick-up place as it was being typed: the same field, and the next keys land where its caret stood.
TEST_F(CarBookingTest, ThePickUpPlaceBeingTypedKeepsTheKeysWhileTheTimeIsChosen)
{
    openForClient();
    ASSERT_TRUE(tap(form->laddressField()));
    typeKeys("Chunxi");
    const QPointer<platform::TextField> place = form->laddressField();
    QString typed = place->text();
    for (const auto& [row, key] : {std::pair{0, "1"}, std::pair{1, "2"}, std::pair{0, "3"}}) {
        SCOPED_TRACE(row == 0 ? "现在接送" : "预约");
        ASSERT_TRUE(tap(form->mainTablew()->cellForRowAtIndexPath({2, row})));
        if (row == 1) {
            ASSERT_TRUE(tapButton("确定", form->dateShowView()));
        }
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(form->booking().now, row == 0);
        ASSERT_EQ(form->laddressField(), place.data());
        typed += QLatin1String(key);
        typeKeys(QLatin1String(key));
        EXPECT_EQ(place->text(), typed);
    }
}

TEST_F(CarBookingTest, AppointmentsInsideTheWindowGoOutAndOthersAreRefused)
{
    openForClient();
    enter(form->laddressField(), "天府广场");
    tapRow(2, 1);
    ASSERT_FALSE(form->dateView()->isHidden());
    // The panel opens on the time the field shows: now, to the minute, in its bands.
    EXPECT_EQ(form->lshuttleTimeField()->text(), "2026-03-10 09:15");
    EXPECT_EQ(dateInBands(form->datePicker()).toString("yyyy-MM-dd HH:mm"), "2026-03-10 09:15");
    form->datePicker()->setDate(local("2026-03-10 19:00:00"));
    EXPECT_EQ(dateInBands(form->datePicker()).toString("yyyy-MM-dd HH:mm"), "2026-03-10 19:00");
    ASSERT_TRUE(tapButton("确定", form->dateShowView()));
    EXPECT_EQ(hudStatus(), "请选择上班时段(早8点－晚18点)进行接送");
    EXPECT_FALSE(form->dateView()->isHidden());
    form->datePicker()->setDate(local("2026-03-10 18:59:00"));
    EXPECT_EQ(dateInBands(form->datePicker()).toString("yyyy-MM-dd HH:mm"), "2026-03-10 18:59");
    ASSERT_TRUE(tapButton("确定", form->dateShowView()));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(form->dateView()->isHidden());
    EXPECT_EQ(form->lshuttleTimeField()->text(), "2026-03-10 18:59");
    // "现在接送" and back keeps the picked time.
    tapRow(2, 0);
    tapRow(2, 1);
    ASSERT_TRUE(tapButton("取消", form->dateShowView()));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(form->lshuttleTimeField()->text(), "2026-03-10 18:59");
    submit(1);
    EXPECT_EQ(lastSent(kBook).at("isinstant"), "False");
    EXPECT_EQ(lastSent(kBook).at("departuretime"), "2026-03-10 18:59");
    EXPECT_NE(nav->topViewController(), form);

    // Kept the default time after hours: refused at submit, nothing sent.
    clock().set(local("2026-03-10 19:30:00").toMSecsSinceEpoch());
    openForClient();
    enter(form->laddressField(), "天府广场");
    ASSERT_TRUE(tapButton("提交"));
    EXPECT_EQ(alertMessage(), "请选择上班时段(早8点－晚18点)进行接送");
    platform::AlertView::dismissAll();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(server.requestCount(kBook), 1);
}

// The time panel's minute wheel turns under the mouse wheel, a touchpad, the keys and a click, and
// shows the minute it turned to in its band; 确定 takes that minute.
TEST_F(CarBookingTest, TheTimePickerTurnsARowPerNotchAndTakesUpAndDownButNotOtherButtons)
{
    openForClient();
    enter(form->laddressField(), "天府广场");
    ASSERT_TRUE(tap(form->mainTablew()->cellForRowAtIndexPath({2, 1})));
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_FALSE(form->dateView()->isHidden());
    platform::DatePicker* dates = form->datePicker();
    platform::PickerView* picker = dates->pickerView();
    const int minutes = dates->componentFor(platform::DatePicker::Column::Minute);
    const QPoint column = picker->rectForComponent(minutes).center().toPoint();
    // The minute the band shows, as drawn.
    const auto minute = [&] { return dateInBands(dates).time().minute(); };
    ASSERT_EQ(minute(), 15);

    // One event of three notches turns three rows; a touchpad's ten small steps make one row; a
    // sideways swipe turns nothing.
    ASSERT_TRUE(wheelAt(picker, column, QPoint(0, -360)));
    EXPECT_EQ(minute(), 18);
    ASSERT_TRUE(wheelAt(picker, column, QPoint(0, -12), 10));
    EXPECT_EQ(minute(), 19);
    ASSERT_TRUE(wheelAt(picker, column, QPoint(-120, 0), 3));
    ASSERT_TRUE(wheelAt(picker, column, QPoint(-120, 10), 3));
    endWheelTurn();
    EXPECT_EQ(minute(), 19);

    // The open panel's picker has the keys: Down and Up turn the column the wheel turned, and the
    // form behind stays where it was.
    const QPointF formAt = form->mainTablew()->contentOffset();
    key(Qt::Key_Down);
    EXPECT_EQ(minute(), 20);
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(minute(), 18);
    EXPECT_EQ(form->mainTablew()->contentOffset(), formAt);

    // The row under the band: the right and middle buttons leave it, the left one turns to it.
    const QPoint below = picker->rectForRow(minute() + 1, minutes).center().toPoint();
    ASSERT_TRUE(clickAt(picker, below, Qt::RightButton));
    ASSERT_TRUE(clickAt(picker, below, Qt::MiddleButton));
    EXPECT_EQ(minute(), 18);
    ASSERT_TRUE(clickAt(picker, below, Qt::LeftButton));
    EXPECT_EQ(minute(), 19);
    ASSERT_TRUE(tapButton("确定", form->dateShowView()));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(form->lshuttleTimeField()->text(), "2026-03-10 09:19");
}

// The time picker opened by a click shows no mark of the keys: no light-blue band over a column,
// also once a click turned it; the first key that turns it shows the band on its column.
TEST_F(CarBookingTest, TheTimePickerOpenedByAClickShowsNoKeysBand)
{
    openForClient();
    enter(form->laddressField(), "天府广场");
    ASSERT_TRUE(tap(form->mainTablew()->cellForRowAtIndexPath({2, 1})));
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_FALSE(form->dateView()->isHidden());
    platform::PickerView* picker = form->datePicker()->pickerView();
    // The band's tint: light pixels plainly bluer than they are red.
    const auto tinted = [&] {
        processEvents();
        const QImage shot = picker->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb c = shot.pixel(x, y);
                n += qBlue(c) > 200 && qBlue(c) - qRed(c) >= 16;
            }
        return n;
    };
    EXPECT_TRUE(picker->hasFocus()) << "the open panel's picker has the keys";
    EXPECT_EQ(tinted(), 0) << "opened by a click";
    const int minutes = form->datePicker()->componentFor(platform::DatePicker::Column::Minute);
    const int shown = picker->selectedRowInComponent(minutes);
    ASSERT_TRUE(clickAt(picker, picker->rectForRow(shown + 1, minutes).center().toPoint(), Qt::LeftButton));
    EXPECT_EQ(tinted(), 0) << "turned by a click";
    key(Qt::Key_Down);
    EXPECT_GT(tinted(), 100) << "a key that turns it shows the band";
}

TEST_F(CarBookingTest, FromAPropertyTheClientIsPickedFromItsRecommendedClients)
{
    openForProperty();
    {
        // The row's accessory is a drawn glyph, not an empty outline: ink inside, away from its edges.
        auto* row = form->mainTablew()->cellForRowAtIndexPath({0, 0});
        ASSERT_TRUE(row && row->accessoryView());
        const QImage icon = row->accessoryView()->grab().toImage();
        int inkInside = 0;
        for (int y = 4; y < icon.height() - 4; ++y)
            for (int x = 4; x < icon.width() - 4; ++x)
                if (icon.pixelColor(x, y).hsvSaturation() > 100) ++inkInside;
        EXPECT_GT(inkInside, 10);
    }
    enter(form->laddressField(), "高新区");
    ASSERT_TRUE(tapButton("提交"));
    EXPECT_EQ(alertMessage(), "请填写或选择客户姓名");
    platform::AlertView::dismissAll();

    const int lists = server.requestCount(kClientListPath);
    tapRow(0, 0);
    auto picker = std::dynamic_pointer_cast<SelectClientViewController>(nav->topViewController());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->title(), "选择客户");
    ASSERT_TRUE(waitForRequests(kClientListPath, lists + 1));
    ASSERT_TRUE(waitFor([&] { return !picker->rows().empty(); }));
    const auto asked = lastSent(kClientListPath);
    EXPECT_EQ(asked.at("hid"), "1001");
    EXPECT_EQ(asked.at("recommended"), "3");
    EXPECT_EQ(asked.at("cnamelike"), "");
    auto* cell = dynamic_cast<clients::ClientMainCell*>(picker->mainTable()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->nowButton()->isHidden());
    const auto chosen = picker->rows()[0];
    picker->mainTable()->delegate()->didSelectRowAtIndexPath(*picker->mainTable(), {0, 0});
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(nav->topViewController(), form);
    EXPECT_EQ(form->booking().cid, chosen.cid);
    EXPECT_EQ(form->lnameField()->text(), chosen.name);
    EXPECT_EQ(form->booking().csex, chosen.sex == "男" ? "1" : "2");
    submit(1);
    EXPECT_EQ(lastSent(kBook).at("cid"), chosen.cid.toStdString());
}

// From a property, the client picked: a booking whose answer was lost is that client's booking
// when the broker opens the form again and picks the same client (its place and kind come back,
// and sent again it is told booked, one car); another client picked offers a booking of its own.
TEST_F(CarBookingTest, FromAPropertyALostBookingComesBackWithItsClient)
{
    const auto pick = [&](int row) {
        const int lists = server.requestCount(kClientListPath);
        tapRow(0, 0);
        auto picker = std::dynamic_pointer_cast<SelectClientViewController>(nav->topViewController());
        EXPECT_TRUE(picker);
        if (!picker) return clients::ClientListItem{};
        EXPECT_TRUE(waitForRequests(kClientListPath, lists + 1));
        if (!waitFor([&] { return int(picker->rows().size()) > row; })) {
            ADD_FAILURE() << "the client picker never listed row " << row;
            return clients::ClientListItem{};
        }
        const auto chosen = picker->rows()[size_t(row)];
        picker->mainTable()->delegate()->didSelectRowAtIndexPath(*picker->mainTable(), {0, row});
        processEvents();
        return chosen;
    };
    openForProperty();
    const clients::ClientListItem chosen = pick(0);
    ASSERT_EQ(nav->topViewController(), form);
    enter(form->laddressField(), "高新区南站");
    tapRow(2, 0);
    const int booked = server.carBookingCount();
    server.setFault(kBook, fault([](Fault& f) { f.dropAnswer = true; }));
    submit(1);
    EXPECT_EQ(alertMessage(), "网络错误,请稍后重试");
    platform::AlertView::dismissAll();
    ASSERT_TRUE(waitUntilIdle());
    server.clearFaults();
    nav->popViewController(false);

    // Another client: a booking of its own, nothing taken up.
    openForProperty();
    const clients::ClientListItem other = pick(1);
    ASSERT_NE(other.cid, chosen.cid);
    EXPECT_EQ(form->laddressField()->text(), "");
    EXPECT_FALSE(form->booking().now);
    // The first client again: its booking, as it went out.
    nav->popViewController(false);
    openForProperty();
    pick(0);
    EXPECT_EQ(form->booking().cid, chosen.cid);
    EXPECT_EQ(form->laddressField()->text(), "高新区南站");
    EXPECT_TRUE(form->booking().now);
    submit(2);
    ASSERT_FALSE(sent(kBook).empty());
    EXPECT_EQ(sent(kBook).back(), sent(kBook).front());
    EXPECT_FALSE(alertShown()) << alertMessage().toStdString();
    EXPECT_EQ(hudStatus(), "维墨看房车已收到您的看房申请,稍后将联系您！");
    EXPECT_NE(nav->topViewController(), form);
    EXPECT_EQ(server.carBookingCount(), booked + 1);
}

TEST_F(CarBookingTest, AClientsDetailsBookTheCarForTheRecommendationsProperty)
{
    auto detail = std::make_shared<clients::ClientDetailViewController>("2");
    nav->pushViewController(detail, false);
    ASSERT_TRUE(waitFor([&] { return detail->hasRecord(); }));
    const auto& record = detail->record();
    int bookable = -1;
    for (size_t i = 0; i < record.recommendations.size(); ++i)
        if (record.recommendations[i].look().bookable) bookable = int(i);
    ASSERT_GE(bookable, 0);
    detail->contBtnClick(bookable);
    processEvents();
    form = std::dynamic_pointer_cast<ContactShowingsCarViewController>(nav->topViewController());
    ASSERT_TRUE(form);
    const auto& b = form->booking();
    EXPECT_FALSE(b.isnews);
    EXPECT_EQ(b.lsid, record.recommendations[size_t(bookable)].sid);
    EXPECT_EQ(b.cid, record.cid);
    EXPECT_EQ(form->lnameField()->text(), record.name);
    EXPECT_EQ(form->lroomField()->text(), record.recommendations[size_t(bookable)].house);
}

TEST_F(CarBookingTest, FaultsKeepTheFormAndSaySo)
{
    openForClient();
    enter(form->laddressField(), "天府广场");
    tapRow(2, 0);
    const auto cases = clientstest::alertingFaults();
    int requests = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const int booked = server.carBookingCount();
        server.setFault(kBook, c.fault);
        submit(++requests, c.fault.held);
        // Sent once, also over a connection closed unanswered.
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(server.requestCount(kBook), requests);
        EXPECT_EQ(alertTitle(), "提示");
        EXPECT_EQ(alertMessage(), c.message);
        platform::AlertView::dismissAll();
        EXPECT_EQ(nav->topViewController(), form);
        EXPECT_EQ(form->laddressField()->text(), "天府广场");
        // The server goes on with what it held back, too late for the app. Only the late answer's
        // booking went through; no other fault booked.
        server.clearFaults();
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(server.carBookingCount(), booked + (c.fault.held ? 1 : 0));
    }
    // The slow answer's car was booked: the last try goes to another place, so it is a booking of
    // its own and not the same one again.
    enter(form->laddressField(), "春熙路");
    server.setFault(kBook, fault([](Fault& f) { f.body = Fault::Body::NullData; }));
    submit(++requests);
    EXPECT_NE(nav->topViewController(), form);
}

// Space and Return pressed on while the booking is out reach nothing under its spinner: one booking.
TEST_F(CarBookingTest, SpaceAndReturnWhileTheBookingIsOutBookOnce)
{
    openForClient();
    enter(form->laddressField(), "天府广场");
    tapRow(2, 0);
    const int booked = server.carBookingCount();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(pressOnWhileTheAnswerIsHeld(server, kBook, findButton("提交")), 1);
    EXPECT_EQ(server.carBookingCount(), booked + 1);
    EXPECT_EQ(hudStatus(), "维墨看房车已收到您的看房申请,稍后将联系您！");
}

// The answer lost on its way back (the connection closed after the server booked, or the server
// answering only after the app gave up): the broker sees 网络错误 and presses 提交 again, on the
// same form or on the form opened anew for the same client and property. The server refuses the
// same booking as held already, and that is the news that the first went through: the broker is
// told the car is booked, as after an answer that came, and the form closes. One car is booked.
TEST_F(CarBookingTest, SubmittedAgainAfterALostAnswerBooksOnceAndIsToldBooked)
{
    const struct {
        const char* label;
        devserver::Fault fault;
        bool reopened;  // sent again from the form opened anew, rather than the same one
    } cases[] = {
        // Held back, and given up on by the app once the server has it.
        {"answer after the timeout", fault([](Fault& f) { f.held = true; }), false},
        {"answer dropped after the booking", fault([](Fault& f) { f.dropAnswer = true; }), false},
        {"answer dropped, the form left and opened again", fault([](Fault& f) { f.dropAnswer = true; }), true},
    };
    int requests = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        openForClient();
        // A place of its own for each case: each is a first booking.
        enter(form->laddressField(), QString::fromUtf8(c.label));
        tapRow(2, 0);
        const int booked = server.carBookingCount();
        server.setFault(kBook, c.fault);
        submit(++requests, c.fault.held);
        EXPECT_EQ(alertMessage(), "网络错误,请稍后重试");
        platform::AlertView::dismissAll();
        // The server goes on with what it held back, too late for the app.
        server.clearFaults();
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(server.carBookingCount(), booked + 1);
        if (c.reopened) {
            nav->popViewController(false);
            openForClient();
            // The booking whose outcome is unknown is the form's booking: its place and kind.
            EXPECT_EQ(form->laddressField()->text(), QString::fromUtf8(c.label));
            EXPECT_TRUE(form->booking().now);
        }
        submit(++requests);
        ASSERT_GE(sent(kBook).size(), size_t(requests));
        EXPECT_EQ(sent(kBook).back(), sent(kBook)[size_t(requests) - 2]);
        EXPECT_FALSE(alertShown()) << alertMessage().toStdString();
        EXPECT_EQ(hudKind(), "success");
        EXPECT_EQ(hudStatus(), "维墨看房车已收到您的看房申请,稍后将联系您！");
        EXPECT_NE(nav->topViewController(), form);
        EXPECT_EQ(server.carBookingCount(), booked + 1);
        platform::ProgressHUD::reset();
    }
}

// An appointment left at the time the form offers (the current minute) whose answer was lost, sent
// again a minute later from the same form or from the form opened anew for that client and
// property (which offers the minute it is then): it goes out with the minute the first press sent,
// which the form shows from then on, so the server knows it for the same booking. The broker is
// told it is booked; one car is booked. The converse: changed (another place), it is a booking of
// its own, and that minute has passed; another client's form offers its own minute.
TEST_F(CarBookingTest, AnAppointmentSentAgainAfterALostAnswerKeepsItsMinuteAndBooksOnce)
{
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "the form opened again" : "the same form");
        support::UnsettledActs::forgetAll();
        clock().set(local("2026-03-10 09:15:30").toMSecsSinceEpoch());
        openForClient();
        const QString place = reopened ? QStringLiteral("天府广场东") : QStringLiteral("天府广场");
        enter(form->laddressField(), place);
        ASSERT_FALSE(form->booking().now);
        ASSERT_TRUE(form->lshuttleTimeField());
        EXPECT_EQ(form->lshuttleTimeField()->text(), "2026-03-10 09:15");
        const int booked = server.carBookingCount();
        const int requests = server.requestCount(kBook);
        server.setFault(kBook, fault([](Fault& f) { f.dropAnswer = true; }));
        submit(requests + 1);
        EXPECT_EQ(alertMessage(), "网络错误,请稍后重试");
        platform::AlertView::dismissAll();
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(server.carBookingCount(), booked + 1);
        EXPECT_EQ(lastSent(kBook).at("departuretime"), "2026-03-10 09:15");
        server.clearFaults();

        // A minute on, the form still shows the time that went out, and sends it.
        clock().set(local("2026-03-10 09:16:40").toMSecsSinceEpoch());
        if (reopened) {
            nav->popViewController(false);
            openForClient();
            EXPECT_EQ(form->laddressField()->text(), place);
        } else {
            form->mainTablew()->reloadData();
            processEvents();
        }
        EXPECT_EQ(form->lshuttleTimeField()->text(), "2026-03-10 09:15");
        if (!reopened) {
            // Another place is another booking, for a time that has gone by: refused here, nothing
            // sent; the place put back, it is the same booking again.
            enter(form->laddressField(), "春熙路");
            ASSERT_TRUE(tapButton("提交"));
            EXPECT_EQ(alertMessage(), "预约时间不能早于当前时间");
            platform::AlertView::dismissAll();
            EXPECT_EQ(server.requestCount(kBook), requests + 1);
            form->laddressField()->setText(QString());
            enter(form->laddressField(), place);
        }
        submit(requests + 2);
        EXPECT_EQ(lastSent(kBook).at("departuretime"), "2026-03-10 09:15");
        EXPECT_FALSE(alertShown()) << alertMessage().toStdString();
        EXPECT_EQ(hudStatus(), "维墨看房车已收到您的看房申请,稍后将联系您！");
        EXPECT_NE(nav->topViewController(), form);
        EXPECT_EQ(server.carBookingCount(), booked + 1);
        platform::ProgressHUD::reset();
    }
    // Another client's form, and a booking whose answer came, offer the minute it is.
    form = std::make_shared<ContactShowingsCarViewController>();
    form->setLsid("1");
    form->setCid("3");
    form->setCname("客户三");
    nav->pushViewController(form, false);
    processEvents();
    EXPECT_EQ(form->laddressField()->text(), "");
    EXPECT_EQ(form->lshuttleTimeField()->text(), "2026-03-10 09:16");
    nav->popViewController(false);
    openForClient();
    EXPECT_EQ(form->laddressField()->text(), "");
    EXPECT_EQ(form->lshuttleTimeField()->text(), "2026-03-10 09:16");
}

TEST_F(CarBookingTest, FixedValuesAreDrawnAsValuesAndTakeNoTyping)
{
    // How dark the darkest ink of a field is (0 black .. 255 white): typed-looking values are dark,
    // hints and greyed text light.
    const auto ink = [](QWidget* w) {
        const QImage image = w->grab().toImage();
        int darkest = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 200) darkest = std::min(darkest, qGray(image.pixel(x, y)));
        return darkest;
    };
    openForProperty();
    enter(form->laddressField(), "天府广场");
    form->laddressField()->clearFocus();
    ASSERT_TRUE(tap(form->mainTablew()->cellForRowAtIndexPath({2, 1})));
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_FALSE(form->dateView()->isHidden());
    ASSERT_TRUE(tapButton("取消", form->dateShowView()));
    processEvents();
    auto* place = form->laddressField();
    auto* property = form->lroomField();
    auto* time = form->lshuttleTimeField();
    ASSERT_TRUE(place && property && time);
    EXPECT_EQ(property->text(), "玉林公馆");
    EXPECT_EQ(time->text(), "2026-03-10 09:15");
    const int typed = ink(place);
    ASSERT_LT(typed, 128);
    EXPECT_LE(ink(property), typed + 40);
    EXPECT_LE(ink(time), typed + 40);

    // None of them takes the keyboard, and none shows a clear button, as the typed place does.
    EXPECT_TRUE(drawsClearButton(place));
    for (platform::TextField* field : {property, time, form->lnameField()}) {
        const QString before = field->text();
        EXPECT_FALSE(field->becomeFirstResponder());
        QTest::keyClicks(field, "x");
        EXPECT_EQ(field->text(), before);
        EXPECT_FALSE(drawsClearButton(field));
    }
    // A click where the property's clear button would stand clears nothing.
    ASSERT_TRUE(tapAt(property, clearButtonPoint(property)));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(property->text(), "玉林公馆");
    // A tap on the client's name goes through to its row, which opens the picker: where the clear
    // button would stand too.
    ASSERT_TRUE(tapAt(form->lnameField(), clearButtonPoint(form->lnameField())));
    processEvents();
    auto picker = std::dynamic_pointer_cast<SelectClientViewController>(nav->topViewController());
    ASSERT_TRUE(picker);
    ASSERT_TRUE(waitForRequests(kClientListPath, 1));
    ASSERT_TRUE(waitFor([&] { return !picker->rows().empty() && hudDone(); }));
    const auto chosen = picker->rows()[0];
    ASSERT_TRUE(tap(picker->mainTable()->cellForRowAtIndexPath({0, 0})));
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_EQ(nav->topViewController(), form);
    EXPECT_EQ(form->lnameField()->text(), chosen.name);
    EXPECT_LE(ink(form->lnameField()), typed + 40);
}

}  // namespace
