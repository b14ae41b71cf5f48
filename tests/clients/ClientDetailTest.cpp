// A client's details against the devserver: every client of the demo broker with its progress
// rows, the rows before the answer, expanding, SMS, calls, booking and every kind of fault.
#include "ClientScreensFixture.h"
#include "clients/detail/ClientDetailViewController.h"
#include "clients/detail/ClientDetails1Cell.h"
#include "clients/detail/ClientDetails2Cell.h"
#include "clients/detail/ClientDetails3Cell.h"
#include "clients/lists/NewTableViewCell.h"
#include "clients/lists/NowClientViewController.h"
#include "platform/kits/MessageComposeViewController.h"
#include "harness/Servers.h"
#include "harness/Services.h"
#include "platform/views/AlertView.h"
#include "platform/views/Image.h"
#include "platform/views/ImageView.h"
#include "property/pickers/NowPropertyViewController.h"
#include "support/Dial.h"

#include <QAccessible>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <set>

using namespace qorvtest;
using clients::ClientDetailViewController;
using devserver::Fault;

namespace {

// The tests run a client's detail screen against a local server and compare what its widgets show
// with the record it loaded, or with what the server holds when read separately. A test opens the
// screen through the fixture, which pushes it onto a new navigation controller and waits for the
// answer, then scrolls a row into view before reading or tapping it. The fixture's `detail`
// pointer names the screen that the helpers work on. Server faults have to be set before the
// request they should hit, and expected request counts are totals, not increments. The later tests
// put a recommending screen on top of the details and check that the details load again.
const std::string kDetail = "customer/getcustomerdetail";

// Records where the buttons lead instead of opening the screens.
class RecordingDetail : public ClientDetailViewController {
public:
    using ClientDetailViewController::ClientDetailViewController;
    // Entries pile up in tap order for as long as one controller lives, so `back()` is the latest
    // tap, and comparing the whole vector also proves that nothing else was recorded.
    std::vector<QString> booked;
    std::vector<QString> recommended;

protected:
    // Nothing is pushed here, so the details stay the top screen and a test can go on tapping
    // after the button has fired.
    void openPropertyPicker(const QString& cid) override { recommended.push_back(cid); }
    void openCarBooking(const clients::RecommendationItem& item) override { booked.push_back(item.sid); }
};

// The helpers read `detail` and `nav`, not parameters. A test that pushes a detail screen by hand
// has to assign it to `detail` first, or the helpers would go on reading the earlier screen.
class ClientDetailTest : public clientstest::ClientScreensFixture {
protected:
    // Pass `wait` as false when the answer is held back, because the wait needs the refresh
    // control to stop. The returned pointer equals `detail`, but it keeps this screen reachable
    // after another one takes that place. A failed assertion inside `answered` leaves only that
    // helper, so the screen is returned even then and callers check for a record themselves.
    std::shared_ptr<RecordingDetail> open(const QString& cid, bool wait = true)
    {
        // A new root and navigation controller for each call means that a loop over clients does
        // not stack one client's screen on another's.
        auto root = std::make_shared<platform::ViewController>();
        nav = platform::NavigationController::create(root);
        app().setRootViewController(nav);
        detail = std::make_shared<RecordingDetail>(cid);
        // Read before the push: a request sent while pushing would otherwise already be in the
        // count, and the wait for one more would never be met.
        const int before = server.requestCount(kDetail);
        nav->pushViewController(detail, false);
        processEvents();
        if (wait) answered(before + 1);
        return detail;
    }
    // `requests` is the total the server should have seen, so a second load is awaited with 2. The
    // count is waited for first, because before a request goes out the refresh control can be at
    // rest and the later waits would pass too early.
    void answered(int requests)
    {
        ASSERT_TRUE(waitForRequests(kDetail, requests));
        ASSERT_TRUE(waitFor([&] { return !detail->refreshControl()->isRefreshing(); }));
        ASSERT_TRUE(waitUntilIdle());
    }
    // Scrolls the row to the top and lets events run before asking for its cell. The result is
    // null when there is no cell or it is of another type, so callers assert on it before use.
    // Fetch the cell again after a reload instead of keeping the pointer.
    template <class Cell>
    Cell* cellAt(int section, int row)
    {
        auto* table = detail->mainTable();
        table->scrollToRow({section, row}, platform::TableViewScrollPosition::Top, false);
        processEvents();
        return dynamic_cast<Cell*>(table->cellForRowAtIndexPath({section, row}));
    }
    // Taps row 0 of the section, the row that stays when the section is collapsed, so the same
    // call opens and closes it. The click goes to a fixed point in the cell's own coordinates,
    // which needs a row more than 100 high.
    void tapSection(int section)
    {
        auto* table = detail->mainTable();
        table->scrollToRow({section, 0}, platform::TableViewScrollPosition::Top, false);
        processEvents();
        auto* cell = table->cellForRowAtIndexPath({section, 0});
        ASSERT_TRUE(cell);
        // The title side of the row, away from the booking button.
        QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(20, 100));
        processEvents();
    }

    std::shared_ptr<RecordingDetail> detail;
};

TEST_F(ClientDetailTest, EveryClientShowsEachRecommendationsProgress)
{
    // Collected over the whole loop and checked after it. The comparisons inside the loop would
    // also pass on data without a single grey or expired recommendation, so the totals prove that
    // those cases were met.
    std::set<QString> images;
    int expiredTitles = 0, greyButtons = 0;
    for (int cid = 1; cid <= 42; ++cid) {
        SCOPED_TRACE(cid);
        open(QString::number(cid));
        ASSERT_TRUE(detail->hasRecord());
        const auto& record = detail->record();
        EXPECT_EQ(record.cid, QString::number(cid));
        auto* table = detail->mainTable();
        // Section 0 is the client and each recommendation has its own section, so recommendation
        // `i` is found in section `i + 1`.
        ASSERT_EQ(table->numberOfSections(), 1 + int(record.recommendations.size()));
        auto* first = cellAt<clients::ClientDetails1Cell>(0, 0);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->userName()->text(), record.name);
        EXPECT_EQ(first->userPhone()->text(), record.phone);
        auto* wishes = cellAt<clients::ClientDetails2Cell>(0, 1);
        ASSERT_TRUE(wishes);
        EXPECT_EQ(wishes->conutText()->text(), record.wishesText());
        // Shown as soon as the record is here, also for a client recommended nowhere yet.
        EXPECT_EQ(wishes->recommendLeft()->text(), record.recommendLeftText());
        // Only a count of exactly 0 is expected to switch the button off.
        EXPECT_EQ(wishes->nowBtnAcceptsTaps(), record.recommendleft != 0);
        for (size_t i = 0; i < record.recommendations.size(); ++i) {
            const auto& item = record.recommendations[i];
            const auto look = item.look();
            auto* cell = cellAt<clients::ClientDetails3Cell>(int(i) + 1, 0);
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->titleLab()->text(), look.title);
            EXPECT_EQ(cell->statusImage()->imageName(), look.stageImage);
            // A screen reader hears the row with the steps its dots show done, read off the
            // picture drawn ("jindu3", "no_3": three of four).
            if (!look.stageImage.isEmpty()) {
                const QString heardRow = QAccessible::queryAccessibleInterface(cell)->text(QAccessible::Name);
                // The last character of the picture's name is the step: "jindu3" and "no_3" both
                // give "第 3 步，共 4 步". This holds while a stage is a single digit.
                const QString steps = QStringLiteral("第 %1 步，共 4 步").arg(look.stageImage.right(1));
                EXPECT_TRUE(heardRow.contains(look.title) && heardRow.contains(steps))
                    << heardRow.toStdString() << " / " << look.stageImage.toStdString();
            }
            EXPECT_EQ(cell->contBtn()->isEnabled(), look.buttonActive);
            // The tag is the section number plus 9, so the first recommendation, in section 1,
            // carries tag 10.
            EXPECT_EQ(cell->contBtn()->tag(), int(i) + 1 + 9);
            images.insert(look.stageImage);
            expiredTitles += item.houseExpired();
            greyButtons += !look.buttonActive;
        }
        // The hot-line hangs under the last section.
        EXPECT_GT(table->rectForSection(table->numberOfSections() - 1).height(),
                  table->rectForRow({table->numberOfSections() - 1, 0}).height() + 44);
        // A missing JSON value turned into text would show up as "null", so the visible texts are
        // joined and searched in one go.
        EXPECT_FALSE(visibleTexts().join("|").contains("null"));
    }
    // The demo clients cover every stage, greyed stages, expired properties and grey buttons.
    for (const char* image : {"jindu1", "jindu2", "jindu3", "jindu4"}) EXPECT_TRUE(images.count(image)) << image;
    EXPECT_TRUE(std::any_of(images.begin(), images.end(), [](const QString& i) { return i.startsWith("no_"); }));
    EXPECT_GT(expiredTitles, 0);
    EXPECT_GT(greyButtons, 0);
}

TEST_F(ClientDetailTest, BeforeTheAnswerTheClientRowsAreEmptyAndTheButtonGrey)
{
    // The answer is held back until the screen has been looked at.
    server.setFault(kDetail, [] { Fault f; f.held = true; return f; }());
    // Opened without waiting: the held answer keeps the load unfinished, and the rows have to be
    // read in just that state.
    open("3", false);
    auto* wishes = cellAt<clients::ClientDetails2Cell>(0, 1);
    ASSERT_TRUE(wishes);
    // The wishes line of a record with no values: the separators and units stay, the room count
    // reads as unlimited, and no stray zeros appear.
    EXPECT_EQ(wishes->conutText()->text(), "-万；不限居室；㎡");
    EXPECT_EQ(wishes->recommendLeft()->text(), "");
    EXPECT_FALSE(wishes->nowBtnAcceptsTaps());
    EXPECT_EQ(detail->mainTable()->numberOfSections(), 1);
    // Called directly, since the button takes no taps at this point. This checks that the action
    // itself also refuses to open the picker without a record.
    wishes->continueAction();
    EXPECT_TRUE(detail->recommended.empty());
    server.clearFaults();
    // The total is 1, not 2: the request sent on opening is the one now being answered.
    answered(1);
    EXPECT_GT(detail->mainTable()->numberOfSections(), 1);
    wishes = cellAt<clients::ClientDetails2Cell>(0, 1);
    ASSERT_TRUE(wishes);
    EXPECT_EQ(wishes->nowBtn()->title(), "继续推荐");
    ASSERT_TRUE(tap(wishes->nowBtn()));
    // Exactly one entry, so the direct call made before the answer has left no late trace either.
    EXPECT_EQ(detail->recommended, std::vector<QString>{"3"});
}

TEST_F(ClientDetailTest, TappingSectionsExpandsAndCollapsesTheirUpdates)
{
    // Client 2 has two recommendations, both with updates.
    open("2");
    // A reference into the screen's record, usable while nothing reloads it. The taps in this test
    // only expand, collapse and book.
    const auto& recs = detail->record().recommendations;
    // Stops here with fewer than two recommendations, because sections 1 and 2 and entries 0 and 1
    // are used below.
    ASSERT_GE(recs.size(), 2u);
    auto* table = detail->mainTable();
    EXPECT_EQ(table->numberOfRowsInSection(1), 1);
    tapSection(1);
    ASSERT_EQ(table->numberOfRowsInSection(1), 2);
    // The updates share one row that is 30 high per update, so three updates make a row of 90.
    EXPECT_EQ(table->rectForRow({1, 1}).height(), 30.0 * recs[0].updates->size());
    auto* updates = table->cellForRowAtIndexPath({1, 1});
    ASSERT_TRUE(updates);
    const auto& u = recs[0].updates->front();
    // The label's exact text: a leading space, the update's words, a tab, then the short time.
    EXPECT_TRUE(findLabel(" " + u.updatedetail + "\t" + u.shortTime(), updates));
    // A 'T' would mean that the raw date and time form, such as 2020-01-01T10:00, had reached the
    // label.
    EXPECT_FALSE(u.shortTime().contains('T'));
    tapSection(1);
    EXPECT_EQ(table->numberOfRowsInSection(1), 1);
    // Opens section 1 a second time, because the next step needs it open while section 2 is
    // tapped.
    tapSection(1);
    // With section 1 open, a tap on section 2 closes everything; a second one opens section 2.
    tapSection(2);
    EXPECT_EQ(table->numberOfRowsInSection(1), 1);
    EXPECT_EQ(table->numberOfRowsInSection(2), 1);
    tapSection(2);
    EXPECT_EQ(table->numberOfRowsInSection(2), 2);
    // The booking button of each row books its own property, whatever is open.
    for (int section : {1, 2}) {
        auto* cell = cellAt<clients::ClientDetails3Cell>(section, 0);
        ASSERT_TRUE(cell);
        // A recommendation that can't be booked is skipped, so the loop alone could pass without a
        // tap. The check after it demands at least one booking.
        if (!recs[size_t(section - 1)].look().bookable) continue;
        ASSERT_TRUE(tap(cell->contBtn()));
        EXPECT_EQ(detail->booked.back(), recs[size_t(section - 1)].sid);
    }
    EXPECT_FALSE(detail->booked.empty());
}

TEST_F(ClientDetailTest, SmsComposerOutcomesAndADeviceWithoutTexting)
{
    open("5");
    // A copy, so the phone and name compared below stay the same whatever the screen does with its
    // own record meanwhile.
    const auto record = detail->record();
    auto* first = cellAt<clients::ClientDetails1Cell>(0, 0);
    ASSERT_TRUE(first);
    // No send result has been set in this test yet, and without one the tap brings an alert in
    // place of the composer.
    ASSERT_TRUE(tap(first->messageButton()));
    EXPECT_EQ(alertTitle(), "提示");
    EXPECT_EQ(alertMessage(), "设备没有短信功能");
    platform::AlertView::dismissAll();

    using R = platform::MessageComposeViewController::Result;
    // `sendResult` is what the composer reports when its send button is tapped, and `cancel` picks
    // the button. In the last row the result is Sent but the composer is cancelled, so the
    // expected words come from the cancelling and not from the prepared result.
    struct Case {
        std::optional<R> sendResult;
        bool cancel;
        const char* kind;
        const char* text;
    } cases[] = {
        {R::Sent, false, "success", "发送成功"},
        {R::Failed, false, "error", "发送失败"},
        {R::Sent, true, "error", "发送取消"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::MessageComposeViewController::setTestSendResult(c.sendResult);
        // Clears the message of the previous case, so that the kind and words read below can only
        // come from this one.
        platform::ProgressHUD::reset();
        ASSERT_TRUE(tap(first->messageButton()));
        auto composer = std::dynamic_pointer_cast<platform::MessageComposeViewController>(detail->presentedViewController());
        ASSERT_TRUE(composer);
        EXPECT_EQ(composer->recipients(), QStringList{record.phone});
        EXPECT_EQ(composer->body(), "");
        EXPECT_EQ(composer->titleLabel()->text(), record.name);
        ASSERT_TRUE(tapButton(c.cancel ? "取消" : "发送"));
        ASSERT_TRUE(waitUntilIdle());
        // The screen has to take the composer down itself after each outcome, or the next tap on
        // the message button would land under it.
        EXPECT_FALSE(detail->presentedViewController());
        EXPECT_EQ(hudKind(), c.kind);
        EXPECT_EQ(hudStatus(), c.text);
    }
}

TEST_F(ClientDetailTest, SmsGoesToTheNumbersDialCharactersOnly)
{
    // The answer is written out by hand to give the phone a space, a hyphen and text shaped like
    // further message parameters.
    server.setFault(kDetail, fault([](Fault& f) {
        f.rawBody = R"({"result":1,"errcode":0,"message":"","data":{"cid":"2","name":"客户二",
            "phone":"138 1234-5678;body=hi&to=999","recommendations":[]}})";
    }));
    open("2");
    platform::MessageComposeViewController::setTestSendResult(platform::MessageComposeViewController::Result::Sent);
    auto* first = cellAt<clients::ClientDetails1Cell>(0, 0);
    ASSERT_TRUE(first);
    ASSERT_TRUE(tap(first->messageButton()));
    auto composer = std::dynamic_pointer_cast<platform::MessageComposeViewController>(detail->presentedViewController());
    ASSERT_TRUE(composer);
    // As the dialler takes it: nothing but dial characters, so no text can add to the message.
    ASSERT_EQ(composer->recipients().size(), 1);
    const QString to = composer->recipients().front();
    EXPECT_EQ(to, support::Dial::dialCharacters("138 1234-5678;body=hi&to=999"));
    // A fixed value beside the comparison with the helper, which would agree even if both were
    // wrong: the space after 138 goes, the hyphen stays. What follows this start is bound by the
    // character check in the next step.
    EXPECT_TRUE(to.startsWith("1381234-5678"));
    for (QChar ch : to) EXPECT_TRUE(ch.isDigit() || ch == '+' || ch == '-') << to.toStdString();
    ASSERT_TRUE(tapButton("取消"));
    // The result is static and outlives the test, so it is taken back here. Left set, it would
    // give later tests a device that can send texts.
    platform::MessageComposeViewController::setTestSendResult(std::nullopt);
}

TEST_F(ClientDetailTest, CallsAskFirstAndDialOnlyDialCharacters)
{
    // Stored before the screen opens, with a space and a word after the number. Both the alert and
    // the dialled address are expected to hold the number alone.
    support::ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("400-820-8820 转"), "servicetel");
    open("5");
    const QString phone = detail->record().phone;
    auto* first = cellAt<clients::ClientDetails1Cell>(0, 0);
    ASSERT_TRUE(first);
    ASSERT_TRUE(tap(first->phoneButton()));
    EXPECT_EQ(alertMessage(), phone);
    ASSERT_TRUE(tapAlertButton("取消"));
    // Cancelling must not reach the URL opener. It also makes the count of 1 below belong to the
    // confirmed call alone.
    EXPECT_TRUE(app().urlOpener().requests().isEmpty());
    ASSERT_TRUE(tap(first->phoneButton()));
    ASSERT_TRUE(tapAlertButton("呼叫"));
    ASSERT_EQ(app().urlOpener().requests().size(), 1);
    EXPECT_EQ(app().urlOpener().requests().back().toString(), "tel:" + phone);

    const int last = detail->mainTable()->numberOfSections() - 1;
    auto* table = detail->mainTable();
    // Scrolls to the very end, where the last section's footer hangs. The offset is the content
    // height minus the table height, held at 0 when the content is shorter: content of 500 in a
    // table of 600 would otherwise give -100.
    table->setContentOffset(QPointF(0, std::max<qreal>(0, table->contentSize().height() - table->height())), false);
    processEvents();
    QWidget* footer = table->footerViewForSection(last);
    ASSERT_TRUE(footer);
    auto* hotline = footer->findChild<platform::Button*>("hotline");
    ASSERT_TRUE(hotline);
    ASSERT_TRUE(tap(hotline));
    EXPECT_EQ(alertMessage(), "400-820-8820");
    ASSERT_TRUE(tapAlertButton("呼叫"));
    EXPECT_EQ(app().urlOpener().requests().back().toString(), "tel:400-820-8820");
    // Removes the stored number so that it does not carry over into later tests.
    support::ValidateHelper::clearUserDefaultWithKey("servicetel");
}

// The orange bar at the end calls the service line: it says so in white across its middle, also
// while pressed, and its ends stay plain.
TEST_F(ClientDetailTest, TheCallBarSaysWhatItCalls)
{
    open("5");
    auto* table = detail->mainTable();
    table->setContentOffset(QPointF(0, std::max<qreal>(0, table->contentSize().height() - table->height())), false);
    processEvents();
    QWidget* footer = table->footerViewForSection(table->numberOfSections() - 1);
    ASSERT_TRUE(footer);
    auto* hotline = footer->findChild<platform::Button*>("hotline");
    ASSERT_TRUE(hotline);
    // Counts the points lighter than 200 of 255 between two columns, the right one excluded,
    // leaving out 8 rows at the top and bottom. It takes a new picture on each call, so it sees
    // the pressed look too. Positions are in widget units and scaled to the picture: at a pixel
    // ratio of 2, column 10 is read at pixel 20, and the count does not grow with the ratio.
    auto lightPixels = [&](int fromX, int toX) {
        const QImage shot = hotline->grab().toImage();
        const qreal dpr = shot.devicePixelRatio();
        int light = 0;
        for (int y = 8; y < hotline->height() - 8; ++y)
            for (int x = fromX; x < toX; ++x)
                if (QColor(shot.pixel(int(x * dpr), int(y * dpr))).lightness() > 200) ++light;
        return light;
    };
    const int mid = hotline->width() / 2;
    // The middle 112 columns must hold the white words, while the 60 columns at either end may not
    // hold a single light point.
    EXPECT_GT(lightPixels(mid - 56, mid + 56), 60);
    EXPECT_EQ(lightPixels(0, 60) + lightPixels(hotline->width() - 60, hotline->width()), 0);
    // Press and release are sent separately so that the bar can be looked at while it is held
    // down.
    QTest::mousePress(hotline, Qt::LeftButton, Qt::NoModifier, hotline->rect().center());
    EXPECT_TRUE(hotline->isDown());
    EXPECT_GT(lightPixels(mid - 56, mid + 56), 60);
    // Releasing inside the bar completes the tap, so whatever alert that raises is dismissed
    // afterwards.
    QTest::mouseRelease(hotline, Qt::LeftButton, Qt::NoModifier, hotline->rect().center());
    processEvents();
    platform::AlertView::dismissAll();
}

// Whether `greyed` is `coloured` with its colours greyed: the same drawing, pixel for pixel, where
// every coloured pixel is grey (the stages reached a grey darker than the bar's light grey), and
// every other pixel unchanged.
::testing::AssertionResult sameDrawingInGreys(const QImage& coloured, const QImage& greyed)
{
    // Checked first, because the loop reads both pictures at the same coordinates and would leave
    // the smaller one.
    if (coloured.size() != greyed.size()) return ::testing::AssertionFailure() << "sizes differ";
    int reached = 0;
    for (int y = 0; y < coloured.height(); ++y)
        for (int x = 0; x < coloured.width(); ++x) {
            const QColor c = coloured.pixelColor(x, y), g = greyed.pixelColor(x, y);
            // Grey means that red and green, and green and blue, differ by at most 6, which leaves
            // room for rounding: (120, 126, 131) still passes with differences of 6 and 5.
            const bool grey = std::abs(g.red() - g.green()) <= 6 && std::abs(g.green() - g.blue()) <= 6;
            // Kept as a lambda so that the position text is built only for a pixel that fails, not
            // for each pixel compared.
            const auto at = [&] { return "at " + std::to_string(x) + "," + std::to_string(y) + " "; };
            if (c.hsvSaturation() > 20 && !grey)
                return ::testing::AssertionFailure() << at() << c.name().toStdString() << " became " << g.name().toStdString();
            // A saturation above 200 marks a stage that was reached. Its grey may be no lighter
            // than 200, or it could not be told from the bar's light part.
            if (c.hsvSaturation() > 200 && g.lightness() > 200)
                return ::testing::AssertionFailure() << at() << "a stage reached is " << g.name().toStdString();
            // Pixels with hardly any colour, such as background and outlines, may shift in
            // lightness by 6 at most.
            if (c.hsvSaturation() <= 20 && std::abs(c.lightness() - g.lightness()) > 6)
                return ::testing::AssertionFailure() << at() << c.name().toStdString() << " became " << g.name().toStdString();
            reached += c.hsvSaturation() > 200;
        }
    // Two blank pictures would pass the comparisons above, so at least 100 strongly coloured
    // pixels are required as proof that there was a bar to compare.
    if (reached < 100) return ::testing::AssertionFailure() << "hardly any stage drawn";
    return ::testing::AssertionSuccess();
}

// A packaged picture as it shows on a white row.
QImage onWhite(const QString& name)
{
    const QImage picture = platform::Image::named(name);
    // This format has no transparency, so see-through parts of the picture take on the white fill,
    // and both pictures are compared as opaque colours.
    QImage shown(picture.size(), QImage::Format_RGB32);
    shown.fill(Qt::white);
    // The painter is a temporary and ends with this statement, so the drawing is finished before
    // the picture is returned.
    QPainter(&shown).drawImage(QRect(QPoint(0, 0), picture.size()), picture);
    return shown;
}

TEST_F(ClientDetailTest, AnInactiveRecommendationShowsItsStageAsTheSameBarInGreys)
{
    // 张伟 was recommended to a building that has since expired, and to another that is still on
    // sale; both recommendations reached the second stage.
    open("20");
    const auto& recommendations = detail->record().recommendations;
    // These hold section numbers, and 0 stands for not found. Section 0 is the client's own, so no
    // recommendation can have that number and both can be tested as true or false.
    int expired = 0, active = 0;
    for (size_t i = 0; i < recommendations.size(); ++i) {
        const int stage = recommendations[i].curstatus;
        if (stage < 2 || stage > 4) continue;
        (recommendations[i].houseExpired() ? expired : active) = int(i) + 1;
    }
    ASSERT_TRUE(expired && active);
    // Takes the picture's area out of the drawn row, not the picture alone, so the row's
    // background shows through as on screen. Each call returns its own image, so scrolling to the
    // second section does not disturb the first.
    auto stageShown = [&](int section) {
        auto* cell = cellAt<clients::ClientDetails3Cell>(section, 0);
        const QWidget* picture = cell->statusImage();
        return cell->grab(QRect(picture->mapTo(cell, QPoint(0, 0)), picture->size())).toImage();
    };
    EXPECT_TRUE(sameDrawingInGreys(stageShown(active), stageShown(expired)));
    // Every stage's greyed picture is its coloured one in greys.
    for (int stage = 1; stage <= 4; ++stage) {
        SCOPED_TRACE(stage);
        EXPECT_TRUE(sameDrawingInGreys(onWhite(QStringLiteral("jindu%1").arg(stage)),
                                       onWhite(QStringLiteral("no_%1").arg(stage))));
    }
}

TEST_F(ClientDetailTest, FaultsAlertAndKeepTheRecordAndNullDataLeaves)
{
    open("2");
    const QString name = detail->record().name;
    const auto cases = clientstest::alertingFaults();
    // The running total of detail requests, starting at 1 for the opening. Each fault adds one, so
    // the first case waits for 2.
    int requests = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        server.setFault(kDetail, c.fault);
        // Pulled at the top with the wheel; past the timeout, the app gives up on the answer the
        // server holds.
        ASSERT_TRUE(wheel(detail->mainTable(), -6));
        if (c.fault.held) {
            ASSERT_TRUE(giveUpOnHeld(server, kDetail));
        }
        answered(++requests);
        // Asked once, also over a connection closed unanswered.
        ASSERT_TRUE(waitUntilIdle());
        // The wait above is met as soon as the request arrives. This exact comparison, made once
        // things are idle, is what would catch a second, automatic try.
        EXPECT_EQ(server.requestCount(kDetail), requests);
        EXPECT_FALSE(hudVisible());
        EXPECT_EQ(alertTitle(), "提示");
        EXPECT_EQ(alertMessage(), c.message);
        platform::AlertView::dismissAll();
        // The record loaded at the start has to survive a failed reload, so the name is compared
        // with the copy taken before the first fault.
        EXPECT_EQ(detail->record().name, name);
        EXPECT_EQ(nav->topViewController(), detail);
        // The client stays on screen: no placeholder over it.
        EXPECT_TRUE(!detail->networkPlaceholder() || detail->networkPlaceholder()->isHidden());
    }
    // An answer that arrives but carries no data is treated differently from the faults above: an
    // error message in the indicator instead of an alert, and the screen leaves.
    server.setFault(kDetail, fault([](Fault& f) { f.body = Fault::Body::NullData; }));
    detail->getData();
    answered(++requests);
    EXPECT_EQ(hudKind(), "error");
    EXPECT_EQ(hudStatus(), "数据错误,请稍后重试");
    EXPECT_NE(nav->topViewController(), detail);
}

TEST_F(ClientDetailTest, AFailedFirstLoadShowsTheNetworkPlaceholderAndItsReloadBringsTheClient)
{
    server.setFault(kDetail, [] { Fault f; f.drop = true; return f; }());
    open("2");
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(alertMessage(), "网络错误,请稍后重试");
    EXPECT_EQ(server.requestCount(kDetail), 1);
    platform::AlertView::dismissAll();
    EXPECT_FALSE(detail->hasRecord());
    ASSERT_TRUE(detail->networkPlaceholder());
    EXPECT_TRUE(detail->networkPlaceholder()->isVisible());
    // With no record there is nothing to keep showing, so the placeholder covers the whole view
    // and not just the table.
    EXPECT_EQ(detail->networkPlaceholder()->geometry(), detail->view()->rect());

    // A default fault replaces the dropped connection, so the reload gets a normal answer.
    server.setFault(kDetail, Fault{});
    ASSERT_TRUE(tap(detail->networkPlaceholder()->reloadButton()));
    answered(2);
    EXPECT_FALSE(alertShown());
    ASSERT_TRUE(detail->hasRecord());
    // The placeholder still exists after the reload and is merely hidden, which is why it can be
    // asked here without a null check.
    EXPECT_TRUE(detail->networkPlaceholder()->isHidden());
    auto* wishes = cellAt<clients::ClientDetails2Cell>(0, 1);
    ASSERT_TRUE(wishes);
    EXPECT_EQ(wishes->conutText()->text(), detail->record().wishesText());
}

TEST_F(ClientDetailTest, ARecommendationThatNamesNoPropertyIsLeftOut)
{
    // Three recommendations: one without an id key, one with id "1" and one whose id is null. Only
    // the middle one may get a section, which with the client's own makes two.
    server.setFault(kDetail, fault([](Fault& f) {
        f.rawBody = R"({"result":1,"errcode":0,"message":"","data":{"cid":"2","name":"客户二","sex":"男",
            "phone":"13800000002","housetype":2,"budgetmin":50,"budgetmax":80,"area":"90","recommendleft":2,
            "recommendations":[{"house":"无编号楼盘","curstatus":2,"updates":null},
                               {"sid":"1","house":"玉林公馆","curstatus":2,"updates":null},
                               {"sid":null,"house":"空编号","curstatus":4}]}})";
    }));
    open("2");
    ASSERT_TRUE(detail->hasRecord());
    // One property section, the one with an id; its booking button books that property.
    ASSERT_EQ(detail->mainTable()->numberOfSections(), 2);
    auto* cell = cellAt<clients::ClientDetails3Cell>(1, 0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLab()->text(), "玉林公馆");
    ASSERT_TRUE(tap(cell->contBtn()));
    EXPECT_EQ(detail->booked, std::vector<QString>{"1"});
}

TEST_F(ClientDetailTest, AnAnswerEndsOnlyItsOwnIndicator)
{
    // Another screen's page is still loading under its own indicator.
    const auto other = platform::ProgressHUD::show("其他页面加载中", false);
    // The handle returned here stands for this one indicator and is what ends it later,
    // independent of the loads of the details.
    open("2");
    ASSERT_TRUE(detail->hasRecord());
    EXPECT_EQ(hudKind(), "spinner");
    EXPECT_EQ(hudStatus(), "其他页面加载中");
    // A pull loads again under the details' own indicator, which its answer ends.
    const int before = server.requestCount(kDetail);
    ASSERT_TRUE(wheel(detail->mainTable(), -6));
    ASSERT_TRUE(waitForRequests(kDetail, before + 1));
    answered(before + 1);
    EXPECT_EQ(hudStatus(), "其他页面加载中");
    platform::ProgressHUD::dismiss(other);
    // With the other indicator dismissed nothing may remain, which shows that the details ended
    // their own one as well.
    EXPECT_FALSE(hudVisible());
}

// A property recommended from the picker that one client's details opened: those details ask
// again and show the count left and the property the server now has; the details of another client
// open below them are not asked again.
TEST_F(ClientDetailTest, ARecommendationAsksAgainOnlyTheDetailsOfTheClientItNamed)
{
    auto other = open(QStringLiteral("3"));
    // Pushed by hand, because `open` would replace the navigation controller and client 3's screen
    // would no longer lie below.
    auto mine = std::make_shared<RecordingDetail>(QStringLiteral("2"));
    nav->pushViewController(mine, false);
    detail = mine;
    ASSERT_TRUE(waitFor([&] { return mine->hasRecord() && other->hasRecord() && !mine->refreshControl()->isRefreshing(); }));
    const int sections = mine->mainTable()->numberOfSections();
    auto picker = property::NowPropertyViewController::create();
    picker->setLcid(QStringLiteral("2"));
    nav->pushViewController(picker, false);
    ASSERT_TRUE(waitFor([&] { return !picker->rows().empty() && hudDone(); }));
    processEvents();
    const QString sid = picker->rows().front().sid;
    // The plain request count lumps both clients together, so the sent requests are counted by the
    // client id they carry.
    auto askedFor = [&](const char* cid) {
        const auto all = sent(kDetail);
        return std::count_if(all.begin(), all.end(), [&](const auto& r) { return r.at("cid") == cid; });
    };
    const auto mineAsked = askedFor("2");
    const auto otherAsked = askedFor("3");

    ASSERT_TRUE(tap(picker->mainTable()->cellForRowAtIndexPath({0, 0})));
    ASSERT_TRUE(tapAlertButton(QStringLiteral("确认")));
    ASSERT_TRUE(waitFor([&] { return askedFor("2") == mineAsked + 1 && !mine->refreshControl()->isRefreshing(); }));
    // Waits for the network to come to rest before the count for client 3 is compared, so that a
    // late, unwanted request for it would still be noticed.
    ASSERT_TRUE(qorvtest::waitForRest(qorvtest::networkIdle));
    // The picker no longer offers the property.
    ASSERT_TRUE(waitFor([&] { return picker->rows().empty() || picker->rows().front().sid != sid; }));
    EXPECT_EQ(askedFor("3"), otherAsked);

    // What the server now holds, read apart from the screen.
    const QJsonObject held = qorvtest::readBack(server, kDetail, {{"cid", "2"}}).value("data").toObject();
    nav->popViewController(false);
    ASSERT_TRUE(waitUntilIdle());
    // One more recommendation means one more section. The count left and the houses are then
    // compared with the server's own answer and not with a number worked out here.
    EXPECT_EQ(mine->mainTable()->numberOfSections(), sections + 1);
    EXPECT_EQ(cellAt<clients::ClientDetails2Cell>(0, 1)->recommendLeft()->text(),
              QStringLiteral("剩余可推次数%1次").arg(held.value("recommendleft").toInt()));
    const QStringList houses = [&] {
        QStringList out;
        for (const auto& v : held.value("recommendations").toArray()) out << v.toObject().value("house").toString();
        return out;
    }();
    EXPECT_TRUE(houses.contains(mine->record().recommendations.front().house));
    EXPECT_EQ(int(mine->record().recommendations.size()), int(houses.size()));
}

// How often the server holds the client recommended to the property, and what it says is left.
struct HeldRecommendations {
    int toProperty = 0;
    int total = 0;
    int left = 0;
};
// Asks the server directly, so the result does not depend on what a screen has loaded. An entry
// whose id is missing or not a string reads as empty text and so adds to the total but does not
// match a real id.
HeldRecommendations heldFor(const devserver::DevServer& server, const QString& cid, const QString& sid)
{
    const QJsonObject held = qorvtest::readBack(server, kDetail, {{"cid", cid.toStdString()}}).value("data").toObject();
    HeldRecommendations out;
    for (const auto& v : held.value("recommendations").toArray()) {
        ++out.total;
        if (v.toObject().value("sid").toString() == sid) ++out.toProperty;
    }
    out.left = held.value("recommendleft").toInt();
    return out;
}

// A recommendation from the client's property picker whose answer was lost: whether the server took
// it is unknown, so the picker and the details under it ask again, as after one that went through.
// When the server took it, the picker no longer offers the property and the details show it; when
// it never got there, the property is still offered and made again it goes through. Either way the
// server holds it once.
TEST_F(ClientDetailTest, ARecommendationFromThePickerWhoseAnswerWasLostMadeAgainIsMadeOnce)
{
    // `taken` says whether the server had recorded the recommendation when the answer was lost. It
    // decides whether the picker should still offer the property and so whether a second try is
    // made.
    const struct {
        const char* label;
        const char* cid;
        Fault fault;
        bool taken;
    } cases[] = {
        {"answer dropped after the server took it", "2", fault([](Fault& f) { f.dropAnswer = true; }), true},
        {"connection dropped before the server took it", "3", fault([](Fault& f) { f.drop = true; }), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString cid = QString::fromLatin1(c.cid);
        auto mine = open(cid);
        const int sections = mine->mainTable()->numberOfSections();
        auto picker = property::NowPropertyViewController::create();
        picker->setLcid(cid);
        nav->pushViewController(picker, false);
        ASSERT_TRUE(waitFor([&] { return !picker->rows().empty() && hudDone(); }));
        processEvents();
        const QString sid = picker->rows().front().sid;
        const HeldRecommendations before = heldFor(server, cid, sid);
        ASSERT_EQ(before.toProperty, 0);
        // Makes one recommendation from the first row. The row's id is checked again before the
        // tap, because the list may have loaded anew since the last try. It ends when a result is
        // shown and the server has nothing in hand. A failed assertion leaves only this lambda.
        const auto recommend = [&] {
            picker->mainTable()->scrollToRow({0, 0}, platform::TableViewScrollPosition::Top, false);
            ASSERT_TRUE(waitUntilIdle());
            ASSERT_EQ(picker->rows().front().sid, sid);
            ASSERT_TRUE(tap(picker->mainTable()->cellForRowAtIndexPath({0, 0})));
            ASSERT_TRUE(tapAlertButton(QStringLiteral("确认")));
            ASSERT_TRUE(waitFor([] { return hudKind() == "success" || hudKind() == "error"; }));
            ASSERT_TRUE(waitFor([&] { return server.activeRequests() == 0; }));
        };
        // Waits for the reloads that follow a try. The count must first pass `asked`, read before
        // the try; without that the other conditions could hold before any reload had begun.
        const auto asksDone = [&](int asked) {
            return waitFor([&] {
                return server.requestCount(kDetail) > asked && server.activeRequests() == 0 && networkIdle()
                       && !mine->refreshControl()->isRefreshing() && !picker->list()->paging().isRefreshing();
            });
        };
        server.setFault("customer/recommendcustomer", c.fault);
        int asked = server.requestCount(kDetail);
        recommend();
        EXPECT_EQ(hudKind(), "error");
        EXPECT_EQ(hudStatus(), "推荐失败");
        // Lifted before the second try, which has to reach the server for the property to be
        // recorded.
        server.clearFaults();
        ASSERT_TRUE(asksDone(asked));
        ASSERT_TRUE(waitUntilIdle());
        // In the first case the property is gone from the picker and no second try is made, so the
        // server's one entry stems from the lost answer. In the second it is still there, and the
        // one entry stems from the repeat.
        const bool offered = !picker->rows().empty() && picker->rows().front().sid == sid;
        EXPECT_EQ(offered, !c.taken);
        if (offered) {
            asked = server.requestCount(kDetail);
            recommend();
            EXPECT_EQ(hudKind(), "success");
            EXPECT_EQ(hudStatus(), "推荐成功");
            ASSERT_TRUE(asksDone(asked));
            ASSERT_TRUE(waitUntilIdle());
            EXPECT_TRUE(picker->rows().empty() || picker->rows().front().sid != sid);
        }
        const HeldRecommendations after = heldFor(server, cid, sid);
        EXPECT_EQ(after.toProperty, 1);
        EXPECT_EQ(after.total, before.total + 1);
        nav->popViewController(false);
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(mine->mainTable()->numberOfSections(), sections + 1);
        EXPECT_EQ(cellAt<clients::ClientDetails2Cell>(0, 1)->recommendLeft()->text(),
                  QStringLiteral("剩余可推次数%1次").arg(after.left));
        // The next case waits for a success or error to appear, so this one's message must not be
        // left standing.
        platform::ProgressHUD::reset();
    }
}

// The client recommended to the property elsewhere meanwhile (no answer of this screen was lost):
// the refusal keeps its words, and the screens still ask again, so they show what the server holds.
TEST_F(ClientDetailTest, ARecommendationRefusedAsMadeAlreadyKeepsItsWordsAndTheScreensAskAgain)
{
    auto mine = open(QStringLiteral("2"));
    const int sections = mine->mainTable()->numberOfSections();
    auto picker = property::NowPropertyViewController::create();
    picker->setLcid(QStringLiteral("2"));
    nav->pushViewController(picker, false);
    ASSERT_TRUE(waitFor([&] { return !picker->rows().empty() && hudDone(); }));
    processEvents();
    const QString sid = picker->rows().front().sid;
    auto other = api::HttpClient::create();
    bool done = false;
    // Posts the same recommendation outside the screens, so the picker still lists the property.
    // Both callbacks set the flag, so a failure ends the wait too; they capture it by reference,
    // and the wait keeps it alive until one has run.
    other->postURLRequestWithValuesDictionary(QJsonObject{{"sid", sid}, {"cid", "2"}}, "customer/recommendcustomer",
                                              [&](const api::Answer&) { done = true; }, [&](const api::HttpError&) { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    const int asked = server.requestCount(kDetail);
    ASSERT_TRUE(tap(picker->mainTable()->cellForRowAtIndexPath({0, 0})));
    ASSERT_TRUE(tapAlertButton(QStringLiteral("确认")));
    ASSERT_TRUE(waitFor([] { return hudKind() == "error"; }));
    EXPECT_EQ(hudStatus(), "推荐失败或已达最大推荐次数");
    ASSERT_TRUE(waitFor([&] {
        return server.requestCount(kDetail) > asked && server.activeRequests() == 0 && networkIdle()
               && !mine->refreshControl()->isRefreshing() && !picker->list()->paging().isRefreshing();
    }));
    ASSERT_TRUE(waitUntilIdle());
    // The refused try must not add a second entry: the one made by the other client stays the only
    // one.
    EXPECT_EQ(heldFor(server, "2", sid).toProperty, 1);
    EXPECT_TRUE(picker->rows().empty() || picker->rows().front().sid != sid);
    nav->popViewController(false);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(mine->mainTable()->numberOfSections(), sections + 1);
}

// The same from a building's recommend-clients screen, over the client's details: the repeat of a
// recommendation whose answer was lost says "推荐成功!" and leaves; a try the server never got is
// made by the repeat. The server holds it once and the details show it.
TEST_F(ClientDetailTest, ARecommendationOfClientsWhoseAnswerWasLostMadeAgainIsMadeOnce)
{
    const struct {
        const char* label;
        const char* sid;
        Fault fault;
    } cases[] = {
        {"answer dropped after the server took it", "1", fault([](Fault& f) { f.dropAnswer = true; })},
        {"connection dropped before the server took it", "2", fault([](Fault& f) { f.drop = true; })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString sid = QString::fromLatin1(c.sid);
        // The first client the building's screen offers, and its details under the screen.
        auto probe = std::make_shared<clients::NowClientViewController>(QStringLiteral("玉林公馆"));
        probe->setLsid(sid);
        probe->setLhidOrsid(QStringLiteral("100") + sid);
        nav = platform::NavigationController::create(probe);
        app().setRootViewController(nav);
        ASSERT_TRUE(waitFor([&] { return !probe->rows().empty() && !probe->list()->paging().isRefreshing(); }));
        const QString cid = probe->rows().front().cid;
        // Replaces the navigation controller that held the first screen. That screen served to
        // find a client this building still offers.
        auto mine = open(cid);
        const int sections = mine->mainTable()->numberOfSections();
        const HeldRecommendations before = heldFor(server, cid, sid);
        ASSERT_EQ(before.toProperty, 0);
        auto screen = std::make_shared<clients::NowClientViewController>(QStringLiteral("玉林公馆"));
        screen->setLsid(sid);
        screen->setLhidOrsid(QStringLiteral("100") + sid);
        nav->pushViewController(screen, false);
        ASSERT_TRUE(waitFor([&] { return !screen->rows().empty() && !screen->list()->paging().isRefreshing(); }));
        ASSERT_TRUE(waitUntilIdle());
        // The counts are taken for `cid`, so the new screen has to offer the same client in its
        // first row, the one tapped next.
        ASSERT_EQ(screen->rows().front().cid, cid);
        auto* cell = dynamic_cast<clients::NewTableViewCell*>(screen->mainTable()->cellForRowAtIndexPath({0, 0}));
        ASSERT_TRUE(cell);
        // The client is picked once, although the form is submitted twice, so the choice has to
        // survive the failed try.
        ASSERT_TRUE(tap(cell->btn()));
        // Sends the form and waits for the indicator to finish and the server to have nothing in
        // hand. Events then run once more, so an alert raised by the answer is up before it is
        // looked for.
        const auto submit = [&] {
            ASSERT_TRUE(tapButton("提交推荐", screen->view()));
            ASSERT_TRUE(waitFor([] { return hudDone(); }));
            ASSERT_TRUE(waitFor([&] { return server.activeRequests() == 0; }));
            processEvents();
        };
        server.setFault("customer/recommendcustomer", c.fault);
        submit();
        // Here a lost answer shows as a network alert, where the property picker shows a failure
        // in the indicator.
        EXPECT_EQ(alertMessage(), "网络错误,请稍后重试");
        platform::AlertView::dismissAll();
        server.clearFaults();
        // Read after the failed try, so the wait below concerns detail requests made from the
        // repeat onwards.
        const int asked = server.requestCount(kDetail);
        submit();
        EXPECT_FALSE(alertShown()) << alertTitle().toStdString() << " / " << alertMessage().toStdString();
        EXPECT_EQ(hudStatus(), "推荐成功!");
        EXPECT_EQ(nav->topViewController(), mine);
        const HeldRecommendations after = heldFor(server, cid, sid);
        EXPECT_EQ(after.toProperty, 1);
        // One more in both cases: either the first try was recorded and the repeat added nothing,
        // or the first never arrived and the repeat was recorded.
        EXPECT_EQ(after.total, before.total + 1);
        ASSERT_TRUE(waitFor([&] {
            return server.requestCount(kDetail) > asked && server.activeRequests() == 0 && networkIdle()
                   && !mine->refreshControl()->isRefreshing();
        }));
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(mine->mainTable()->numberOfSections(), sections + 1);
        EXPECT_EQ(cellAt<clients::ClientDetails2Cell>(0, 1)->recommendLeft()->text(),
                  QStringLiteral("剩余可推次数%1次").arg(after.left));
        // Indicator and alert are both cleared, as the next case reads them again from its first
        // submit.
        platform::ProgressHUD::reset();
        platform::AlertView::dismissAll();
    }
}

}  // namespace
