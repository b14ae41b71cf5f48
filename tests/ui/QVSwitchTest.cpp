// The on/off switch: its parts and their layout, taps and held touches on the fake clock, the drag
// preview, a cancelled touch, and setOn sending no event.
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/views/View.h"
#include "ui/QVSwitch.h"

#include <QTest>

using namespace qorvtest;
using ui::QVSwitch;

namespace {

// Drives a switch with synthetic mouse events and a fake clock, then reads back its geometry,
// colours, value and event count. makeSwitch() builds the switch and hooks its target to the
// shared counter, and touch() plays one whole press, hold and release. The drag and cancel tests
// send those steps one at a time, so that they can look at the state in between. A touch that
// changes the value must report it once, on release, while setOn() must leave the counter alone.
class QVSwitchTest : public AppFixture {
protected:
    // A 60 × 28 male/female switch as the profile and client forms make it, in the window.
    QVSwitch* makeSwitch(bool on)
    {
        // The window is the parent and owns the switch, so a test that makes several has to delete
        // each one or they pile up at the same spot.
        auto* s = new QVSwitch(app().window());
        s->setBounds(60, 28);
        s->move(100, 200);
        s->setOnTitle(QStringLiteral("男"));
        s->setOffTitle(QStringLiteral("女"));
        s->setOnColor(Qt::red);
        s->setIsRounded(false);
        s->setOn(on);
        s->show();
        s->addTarget([this] { ++events; });
        return s;
    }

    // Presses at x, holds for `seconds` of the fake clock, optionally moves, releases at releaseX.
    void touch(QVSwitch* s, int x, double seconds, int releaseX)
    {
        QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, QPoint(x, 14));
        // The move comes before the clock advances, so the whole hold is spent at releaseX. With
        // equal positions no move is sent.
        if (releaseX != x) QTest::mouseMove(s, QPoint(releaseX, 14));
        clock().advanceSeconds(seconds);
        QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, QPoint(releaseX, 14));
    }

    int events = 0;
};

TEST_F(QVSwitchTest, CreationGivesTheDefaultSizeAndParts)
{
    QVSwitch plain;
    EXPECT_EQ(plain.geometry(), QRect(0, 0, 50, 30));
    // A frame of zero width is not used at all: its 40, 40 origin gives way to the default as well
    // as its size.
    QVSwitch empty(QRectF(40, 40, 0, 30));
    EXPECT_EQ(empty.geometry(), QRect(0, 0, 50, 30));
    QVSwitch framed(QRectF(10, 20, 70, 32));
    EXPECT_EQ(framed.geometry(), QRect(10, 20, 70, 32));

    EXPECT_FALSE(plain.isOn());
    EXPECT_TRUE(plain.isRounded());
    // The knob is a square with a 1 pixel margin, 30 - 2 = 28, and the round corners below are
    // half of each height, 15 and 14.
    EXPECT_EQ(plain.knob()->geometry(), QRect(1, 1, 28, 28));
    EXPECT_EQ(plain.background()->cornerRadius(), 15);
    EXPECT_EQ(plain.knob()->cornerRadius(), 14);
    EXPECT_EQ(plain.trackFill(), QColor(Qt::transparent));
    EXPECT_EQ(plain.trackBorder(), plain.borderColor());
    // The switch is never shown here, so isVisible() would be false for both images; isVisibleTo()
    // tells what would show if the switch did.
    EXPECT_FALSE(plain.onImageView()->isVisibleTo(&plain));
    EXPECT_TRUE(plain.offImageView()->isVisibleTo(&plain));
    EXPECT_EQ(plain.offLab()->textColor(), QColor(85, 85, 85));  // the phone's dark grey
}

TEST_F(QVSwitchTest, ANewSizeLaysEveryPartOutAgain)
{
    QVSwitch* s = makeSwitch(false);
    EXPECT_EQ(s->knob()->geometry(), QRect(1, 1, 26, 26));
    EXPECT_EQ(s->offLab()->geometry(), QRect(28, 0, 38, 28));
    EXPECT_EQ(s->onLab()->geometry(), QRect(0, 0, 32, 28));
    EXPECT_EQ(s->background()->cornerRadius(), 2);
    EXPECT_EQ(s->knob()->cornerRadius(), 2);
    s->setOn(true);
    // When on, the knob rests against the right margin: 60 - 26 - 1 = 33.
    EXPECT_EQ(s->knob()->geometry(), QRect(33, 1, 26, 26));
    EXPECT_EQ(s->trackFill(), QColor(Qt::red));
    EXPECT_EQ(s->trackBorder(), QColor(Qt::red));

    // Square corners stay square after a resize; round ones follow the height.
    s->setBounds(80, 40);
    // The knob's side is now 40 - 2 = 38 and the switch is still on, so x is 80 - 38 - 1 = 41.
    EXPECT_EQ(s->knob()->geometry(), QRect(41, 1, 38, 38));
    EXPECT_EQ(s->background()->cornerRadius(), 2);
    s->setIsRounded(true);
    EXPECT_EQ(s->background()->cornerRadius(), 20);
    EXPECT_EQ(s->knob()->cornerRadius(), 19);
    EXPECT_EQ(events, 0);
}

struct TouchCase {
    const char* name;
    bool startOn;
    int pressX, releaseX;
    double seconds;
    bool wantOn;
    int wantEvents;
};

TEST_F(QVSwitchTest, ATapFlipsAndAHeldTouchTakesTheSideItEndsOn)
{
    // Touches of up to 0.2 s flip the value wherever they land, while those of 0.3 s or more take
    // the side of the release point. The middle of the 60 wide switch is x = 30 and counts as off,
    // so a held release has to be past it to turn the switch on.
    const std::vector<TouchCase> cases = {
        {"short tap on the off side", false, 10, 10, 0.1, true, 1},
        {"short tap on the knob's side", false, 50, 50, 0.2, true, 1},
        {"short tap turns on off", true, 50, 50, 0.05, false, 1},
        {"held, released on the right", false, 10, 45, 0.5, true, 1},
        {"held, released on the left", true, 50, 10, 0.5, false, 1},
        {"held, released at the very middle", true, 30, 30, 0.5, false, 1},
        {"held on the side it already has", true, 50, 55, 0.3, true, 0},
        {"held, released beyond the right edge", false, 10, 90, 0.3, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVSwitch* s = makeSwitch(c.startOn);
        // The counter belongs to the fixture and would otherwise carry over from the case before.
        events = 0;
        touch(s, c.pressX, c.seconds, c.releaseX);
        EXPECT_EQ(s->isOn(), c.wantOn);
        EXPECT_EQ(events, c.wantEvents);
        EXPECT_FALSE(s->isTracking());
        // At rest again: a normal knob at its side.
        EXPECT_EQ(s->knob()->geometry(), c.wantOn ? QRect(33, 1, 26, 26) : QRect(1, 1, 26, 26));
        EXPECT_EQ(s->onImageView()->isVisibleTo(s), c.wantOn);
        delete s;
    }
}

TEST_F(QVSwitchTest, DraggingPreviewsTheOtherSideAndCommitsOnRelease)
{
    QVSwitch* s = makeSwitch(false);
    int changes = 0;
    QObject::connect(s, &QVSwitch::valueChanged, [&] { ++changes; });
    QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, QPoint(8, 14));
    // Pressed: the knob widens, the track takes the pressed colour.
    EXPECT_EQ(s->knob()->geometry(), QRect(1, 1, 31, 26));
    EXPECT_EQ(s->trackFill(), s->activeColor());
    QTest::mouseMove(s, QPoint(50, 14));
    // The preview sets the widened knob against the right margin, 60 - 31 - 1 = 28, and shows the
    // on colour, but the value must not change yet.
    EXPECT_EQ(s->knob()->geometry(), QRect(28, 1, 31, 26));
    EXPECT_EQ(s->trackFill(), QColor(Qt::red));
    EXPECT_FALSE(s->isOn());
    EXPECT_EQ(events, 0);
    // This makes it a held touch, so the value comes from x = 50 being right of the middle and not
    // from a flip.
    clock().advanceSeconds(0.4);
    QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, QPoint(50, 14));
    EXPECT_TRUE(s->isOn());
    EXPECT_EQ(events, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(s->knob()->geometry(), QRect(33, 1, 26, 26));
}

TEST_F(QVSwitchTest, ACancelledTouchShowsTheValueAgainWithoutAnEvent)
{
    QVSwitch* s = makeSwitch(false);
    QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, QPoint(8, 14));
    QTest::mouseMove(s, QPoint(50, 14));
    s->hide();  // the screen went away under the finger
    EXPECT_FALSE(s->isTracking());
    EXPECT_FALSE(s->isOn());
    EXPECT_EQ(s->knob()->geometry(), QRect(1, 1, 26, 26));
    EXPECT_EQ(s->trackFill(), s->inactiveColor());
    // The release still arrives after the touch was dropped. It must find nothing to finish, or x
    // = 50 would turn the switch on.
    QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, QPoint(50, 14));
    EXPECT_FALSE(s->isOn());
    EXPECT_EQ(events, 0);
}

TEST_F(QVSwitchTest, SetOnSendsNoEvent)
{
    QVSwitch* s = makeSwitch(true);
    s->setOn(true);
    s->setOn(false, true);
    s->setOn(false);
    EXPECT_FALSE(s->isOn());
    EXPECT_EQ(s->knob()->geometry(), QRect(1, 1, 26, 26));
    EXPECT_EQ(events, 0);
    // Colour setters act at once only on the side they belong to.
    s->setInactiveColor(Qt::yellow);
    EXPECT_EQ(s->trackFill(), QColor(Qt::yellow));
    // The switch is off, so the new on colour is only kept; it reaches the track with the
    // setOn(true) below.
    s->setOnColor(Qt::green);
    EXPECT_EQ(s->trackFill(), QColor(Qt::yellow));
    s->setOn(true);
    EXPECT_EQ(s->trackFill(), QColor(Qt::green));
}

}  // namespace
