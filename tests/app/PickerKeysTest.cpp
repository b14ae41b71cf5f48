// The pickers that open over a screen answer the keys as their buttons and wheels are answered:
// Escape is their "取消" (nothing chosen), Return their "确定", and Up, Down, Page Up, Page Down,
// Home and End move their row a row a press (a page is the rows they show). The contact picker
// also closes on the back keys, as on Escape. Every key goes to the window as the keyboard sends
// it, and the back button as the mouse sends it.
#include "calculator/ChoseTypeViewController.h"
#include "calculator/FangDaiViewController.h"
#include "clients/booking/CarBooking.h"
#include "clients/booking/ContactShowingsCarViewController.h"
#include "clients/form/NowRecommendViewController.h"
#include "harness/Ui.h"
#include "harness/WheelBand.h"
#include "platform/kits/PeoplePicker.h"
#include "platform/lists/DatePicker.h"
#include "platform/views/Animation.h"
#include "platform/views/Label.h"
#include "platform/views/TextField.h"
#include "ui/ServerFixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace qorvtest;

namespace {

// A picker of the table: how a person opens it over its screen, where its row stands, what
// confirming it now would choose, and what the screen shows as chosen.
struct Picker {
    const char* label;
    std::function<void()> open;
    std::function<bool()> isOpen;
    std::function<int()> row;  // the wheel's row, or the highlighted one (-1: none yet)
    std::function<int()> rows;
    int page;  // the rows it shows
    std::function<QString()> choice;
    std::function<QString()> chosen;
    bool closesOnBack;
    // The highlighted row of a list is in sight (the wheels keep theirs under their band).
    std::function<bool()> rowSeen = [] { return true; };
};

class PickerKeysTest : public uitest::DemoStackFixture {};

// The car booking of a client for one property, as the client's details open it.
std::shared_ptr<clients::ContactShowingsCarViewController> bookingForm()
{
    auto booking = std::make_shared<clients::ContactShowingsCarViewController>();
    booking->setIsnews(false);
    booking->setLsid("1");
    booking->setLhname("玉林公馆");
    booking->setCid("2");
    booking->setCname("客户二");
    booking->setCsex("1");
    return booking;
}

TEST_F(PickerKeysTest, EscapeCancelsReturnConfirmsAndTheScrollingKeysMoveTheRow)
{
    // The time panel opens on the current minute, inside working hours.
    clock().set(QDateTime(QDate(2026, 3, 10), QTime(9, 15)).toMSecsSinceEpoch());
    // More people in the address book than its list shows at once.
    {
        QDir().mkpath(dataDir());
        QFile book(QDir(dataDir()).filePath("contacts.vcf"));
        ASSERT_TRUE(book.open(QIODevice::WriteOnly));
        for (int i = 1; i <= 20; ++i)
            book.write(QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:联系人%1\r\nTEL;TYPE=CELL:139000011%1\r\nEND:VCARD\r\n")
                           .arg(i, 2, 10, QLatin1Char('0'))
                           .toUtf8());
    }

    std::shared_ptr<calculator::FangDaiViewController> calc;
    std::shared_ptr<clients::ContactShowingsCarViewController> booking;
    std::shared_ptr<clients::NowRecommendViewController> client;
    const auto people = [&] { return std::dynamic_pointer_cast<platform::PeoplePicker>(client->presentedViewController()); };
    const auto highlighted = [&] {
        const auto path = people()->table()->currentRow();
        return path ? path->row : -1;
    };
    const std::vector<Picker> pickers = {
        {"按揭年限",
         [&] {
             if (!calc) calc = push(calculator::FangDaiViewController::init());
             ASSERT_TRUE(tapButtonWithTag(4));
         },
         [&] { return calc->picker() != nullptr; }, [&] { return calc->picker()->selectedRow(); },
         [&] { return int(calc->picker()->dataSource().size()); }, 5,
         [&] { return calc->picker()->dataSource().value(calc->picker()->selectedRow()); },
         [&] { return calc->shangZongNian()->text(); }, false},
        // The minute column, reached with Right from the year, as the keys pick a column; its row
        // and the time confirming takes are read from the bands as drawn.
        {"预约时间",
         [&] {
             if (!booking) {
                 booking = push(bookingForm());
             }
             ASSERT_TRUE(tap(booking->mainTablew()->cellForRowAtIndexPath({2, 1})));
             for (int i = 0; i < 4; ++i) key(Qt::Key_Right);
         },
         [&] { return !booking->dateView()->isHidden(); }, [&] { return dateInBands(booking->datePicker()).time().minute(); },
         [] { return 60; }, 5, [&] { return dateInBands(booking->datePicker()).toString("yyyy-MM-dd HH:mm"); },
         [&] { return booking->lshuttleTimeField()->text(); }, false},
        {"通讯录",
         [&] {
             if (!client) client = push(std::make_shared<clients::NowRecommendViewController>());
             platform::TableViewCell* nameRow = client->mainTablew()->cellForRowAtIndexPath({0, 0});
             ASSERT_TRUE(nameRow);
             ASSERT_TRUE(tap(nameRow->accessoryView()));
         },
         // Its list has the keys: a page is as many rows as show whole.
         [&] { return people() != nullptr; }, highlighted, [] { return 20; }, 8,
         [&] { return people()->people().at(size_t(std::max(0, highlighted()))).compositeName; },
         [&] { return client->lnameField()->text(); }, true,
         [&] {
             platform::TableView* list = people()->table();
             platform::TableViewCell* cell = list->cellForRowAtIndexPath({0, highlighted()});
             return cell && cell->isCurrent() && list->rect().contains(QRect(cell->mapTo(list, QPoint(0, 0)), cell->size()));
         }},
    };

    for (const Picker& picker : pickers) {
        SCOPED_TRACE(picker.label);
        picker.open();
        ASSERT_TRUE(picker.isOpen());
        const auto top = nav->topViewController();
        const size_t depth = nav->viewControllers().size();
        const QString before = picker.chosen();
        const int start = picker.row();
        const int last = picker.rows() - 1;

        // A row a press, a page, the ends; the screen behind stays as it was.
        int expected = start < 0 ? 1 : start + 2;
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        EXPECT_EQ(picker.row(), expected);
        key(Qt::Key_Up);
        EXPECT_EQ(picker.row(), --expected);
        EXPECT_TRUE(picker.rowSeen());
        key(Qt::Key_PageDown);
        EXPECT_EQ(picker.row(), expected = std::min(last, expected + picker.page));
        key(Qt::Key_PageUp);
        EXPECT_EQ(picker.row(), expected = std::max(0, expected - picker.page));
        key(Qt::Key_End);
        EXPECT_EQ(picker.row(), last);
        EXPECT_TRUE(picker.rowSeen());
        key(Qt::Key_Home);
        EXPECT_EQ(picker.row(), 0);
        EXPECT_TRUE(picker.rowSeen());
        EXPECT_EQ(picker.chosen(), before);

        // Escape: closed, nothing chosen. Again, with nothing open over the screen: nothing.
        key(Qt::Key_Escape);
        EXPECT_FALSE(picker.isOpen());
        EXPECT_EQ(picker.chosen(), before);
        key(Qt::Key_Escape);
        EXPECT_EQ(nav->topViewController(), top);
        EXPECT_EQ(nav->viewControllers().size(), depth);
        EXPECT_FALSE(picker.isOpen());
        EXPECT_EQ(picker.chosen(), before);

        // Return chooses the row the keys moved to.
        picker.open();
        ASSERT_TRUE(picker.isOpen());
        key(Qt::Key_Down);
        const QString choice = picker.choice();
        EXPECT_NE(choice, before);
        key(Qt::Key_Return);
        EXPECT_FALSE(picker.isOpen());
        EXPECT_EQ(picker.chosen(), choice);

        if (picker.closesOnBack) {
            // The back keys close it as Escape does, and go no further back.
            for (const bool mouse : {true, false}) {
                SCOPED_TRACE(mouse ? "back button" : "Alt+Left");
                picker.open();
                ASSERT_TRUE(picker.isOpen());
                key(Qt::Key_Down);
                if (mouse) clickAt(window(), QPoint(160, 300), Qt::BackButton);
                else key(Qt::Key_Left, Qt::AltModifier);
                ASSERT_TRUE(waitUntilIdle());
                EXPECT_FALSE(picker.isOpen());
                EXPECT_EQ(picker.chosen(), choice);
                EXPECT_EQ(nav->topViewController(), top);
                EXPECT_EQ(nav->viewControllers().size(), depth);
            }
        }
        nav->popToRootViewController(false);
        processEvents();
    }
}

// The time panel slides away over half a second after 取消: a Return or a click on 确定 that comes
// meanwhile chooses nothing, and the panel still closes.
TEST_F(PickerKeysTest, TheTimePanelChoosesNothingWhileItSlidesAwayAfterCancel)
{
    clock().set(QDateTime(QDate(2026, 3, 10), QTime(9, 15)).toMSecsSinceEpoch());
    const auto booking = push(bookingForm());
    const QString before = booking->lshuttleTimeField()->text();
    platform::Animation::setInstant(false);
    for (const bool click : {false, true}) {
        SCOPED_TRACE(click ? "确定 clicked" : "Return");
        ASSERT_TRUE(tap(booking->mainTablew()->cellForRowAtIndexPath({2, 1})));
        ASSERT_FALSE(booking->dateView()->isHidden());
        advance(0.6);
        ASSERT_LE(booking->dateShowView()->geometry().bottom(), booking->view()->height());
        key(Qt::Key_Down);
        key(Qt::Key_Escape);
        advance(0.1);
        ASSERT_FALSE(booking->dateView()->isHidden());
        if (click) ASSERT_TRUE(tapButton(QStringLiteral("确定"), booking->dateView()));
        else key(Qt::Key_Return);
        advance(0.6);
        EXPECT_TRUE(booking->dateView()->isHidden());
        EXPECT_EQ(booking->lshuttleTimeField()->text().toStdString(), before.toStdString());
    }
    platform::Animation::setInstant(true);
}

// A column of the time panel held in a drag, or still settling after a fling, is confirmed on the
// minute its band shows at that moment, by Return and by a click on 确定; what the column would
// have done afterwards never reaches the field.
TEST_F(PickerKeysTest, TheTimePanelConfirmsTheMinuteItsBandShowsWhileTheColumnMoves)
{
    clock().set(QDateTime(QDate(2026, 3, 10), QTime(9, 15)).toMSecsSinceEpoch());
    struct Moving {
        const char* name;
        bool fling;
        bool click;
    };
    for (const Moving& m : {Moving{"held in a drag, Return", false, false}, Moving{"settling, Return", true, false},
                            Moving{"settling, 确定 clicked", true, true}}) {
        SCOPED_TRACE(m.name);
        const auto booking = push(bookingForm());
        ASSERT_TRUE(tap(booking->mainTablew()->cellForRowAtIndexPath({2, 1})));
        QPointer<platform::PickerView> picker = booking->datePicker()->pickerView();
        const int column = booking->datePicker()->componentFor(platform::DatePicker::Column::Minute);
        ASSERT_EQ(picker->selectedRowInComponent(column), 15);
        const int x = int(picker->rectForComponent(column).center().x());
        platform::Animation::setInstant(false);
        // Up, toward the later minutes, from near the bottom of the column.
        if (m.fling) {
            drag(picker, {x, picker->height() - 20}, {x, 20}, 8, true);
        } else {
            QTest::mousePress(picker, Qt::LeftButton, Qt::NoModifier, {x, picker->height() - 20}, 16);
            for (int i = 1; i <= 6; ++i) QTest::mouseMove(picker, {x, picker->height() - 20 - 15 * i}, 16);
        }
        advance(0.05);
        ASSERT_TRUE(picker->isTurning());
        const int shown = dateInBands(booking->datePicker()).time().minute();
        EXPECT_GT(shown, 15);
        if (m.click) ASSERT_TRUE(tapButton(QStringLiteral("确定"), booking->dateView()));
        else key(Qt::Key_Return);
        const QString expected = QDateTime(QDate(2026, 3, 10), QTime(9, shown)).toString(clients::CarBooking::kTimeFormat);
        EXPECT_EQ(booking->lshuttleTimeField()->text().toStdString(), expected.toStdString());
        advance(1.0);
        if (picker && !m.fling) QTest::mouseRelease(picker, Qt::LeftButton, Qt::NoModifier, {x, 20}, 16);
        advance(1.0);
        EXPECT_TRUE(booking->dateView()->isHidden());
        EXPECT_EQ(booking->lshuttleTimeField()->text().toStdString(), expected.toStdString());
        platform::Animation::setInstant(true);
        nav->popToRootViewController(false);
        processEvents();
    }
}

}  // namespace
