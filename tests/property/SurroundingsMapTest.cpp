// The surroundings map against the map kit stand-in: the building's pin, the highlighted
// category's first search, category taps, answers that arrive late or out of order, nothing found,
// a refused search and a building without a position; zoom and pins under the mouse and keys.
#include "MapInput.h"
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/kits/GeoSearch.h"
#include "platform/lists/ScrollView.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "property/maps/CustomPointAnnotation.h"
#include "property/maps/SurroundInfoViewController.h"

#include <QApplication>
#include <QRegularExpression>

using namespace qorvtest;
using property::CustomPointAnnotation;
using property::SurroundInfoViewController;

namespace {

// Both the screen and its navigation stack are held here, so a test that wants the screen gone has
// to let go of both.
class SurroundingsMapTest : public AppFixture {
protected:
    // A demo building near the city centre.
    void open(float x = 30.6634f, float y = 104.0722f)
    {
        screen = std::make_shared<SurroundInfoViewController>();
        // X is the latitude and Y the longitude; the first test checks both, so swapping them
        // would show there. They are set before the screen goes into the window, because opening
        // it centres the map and starts the first search.
        screen->setX(x);
        screen->setY(y);
        nav = std::make_shared<platform::NavigationController>(screen);
        app().setRootViewController(nav);
        processEvents();
    }

    // Building and place pins share one class and differ by tag alone; annotations of other
    // classes are passed over. The list is built afresh on every call, so one taken earlier does
    // not follow a later search.
    std::vector<std::shared_ptr<CustomPointAnnotation>> pins(int tag) const
    {
        std::vector<std::shared_ptr<CustomPointAnnotation>> out;
        for (const auto& a : screen->mapView()->annotations()) {
            auto c = std::dynamic_pointer_cast<CustomPointAnnotation>(a);
            if (c && c->tag == tag) out.push_back(c);
        }
        return out;
    }

    // Tells what was asked, not what was answered, so it can be checked before an answer comes. It
    // is a null text while there is no search or no request yet.
    QString keywordAsked() const
    {
        return screen->poiSearch() && screen->poiSearch()->lastNearbyRequest()
                   ? screen->poiSearch()->lastNearbyRequest()->keyword
                   : QString();
    }

    // Looks only inside the category bar, so a button elsewhere with the same tag is not found.
    // Counting starts at 0, which is the category highlighted on opening.
    platform::Button* category(int i) const
    {
        return findButtonWithTag(SurroundInfoViewController::kFirstTag + i, screen->scrollView());
    }

    std::shared_ptr<SurroundInfoViewController> screen;
    std::shared_ptr<platform::NavigationController> nav;
};

TEST_F(SurroundingsMapTest, OpensOnTheBuildingWithItsPinAndThePlacesOfTheHighlightedCategory)
{
    open();
    EXPECT_EQ(screen->title(), QStringLiteral("地理周边"));
    EXPECT_EQ(screen->mapView()->zoomLevel(), 17);
    // The position is passed as floats, which hold about seven digits, so an exact comparison with
    // the double would fail.
    EXPECT_NEAR(screen->mapView()->centerCoordinate().latitude, 30.6634, 1e-5);
    // Stops the test when the pin is missing, because the next line takes the first entry.
    ASSERT_EQ(pins(CustomPointAnnotation::kBuildingTag).size(), 1u);
    auto building = pins(CustomPointAnnotation::kBuildingTag)[0];
    EXPECT_EQ(screen->mapView()->viewForAnnotation(building)->imageName(), "location2");

    // The first search is for the category that is highlighted, not for another keyword.
    EXPECT_EQ(category(0)->currentTitleColor(), QColor(237, 36, 44));
    // The line under the highlighted category starts at the left edge, under category 0.
    EXPECT_EQ(screen->selectLabel()->geometry().x(), 0);
    EXPECT_EQ(keywordAsked(), QStringLiteral("超市"));
    const auto asked = *screen->poiSearch()->lastNearbyRequest();
    EXPECT_EQ(asked.pageIndex, 1);
    EXPECT_EQ(asked.pageCapacity, 10);
    EXPECT_NEAR(asked.location.longitude, 104.0722, 1e-4);

    // Place pins come only with the answer, unlike the building's pin, which is there at once.
    ASSERT_TRUE(waitFor([&] { return !pins(CustomPointAnnotation::kPlaceTag).empty(); }));
    const auto places = pins(CustomPointAnnotation::kPlaceTag);
    // No more pins than the page capacity asked for above.
    EXPECT_LE(places.size(), 10u);
    for (const auto& p : places) {
        EXPECT_FALSE(p->title.isEmpty());
        EXPECT_EQ(screen->mapView()->viewForAnnotation(p)->imageName(), "map_near");
    }
    // A tap on a pin shows its name.
    screen->mapView()->selectAnnotation(places[0]);
    EXPECT_EQ(screen->mapView()->calloutText(), places[0]->title);
}

TEST_F(SurroundingsMapTest, ACategoryTapMovesTheHighlightAndReplacesThePlacesAndComingBackAddsNoSecondBuildingPin)
{
    open();
    ASSERT_TRUE(waitFor([&] { return !pins(CustomPointAnnotation::kPlaceTag).empty(); }));
    ASSERT_TRUE(tap(category(3)));
    EXPECT_EQ(category(3)->currentTitleColor(), QColor(237, 36, 44));
    EXPECT_EQ(category(0)->currentTitleColor(), QColor::fromRgbF(0.2, 0.2, 0.2));
    // Category 3 starts at 160, so a column is 160 / 3, a little over 53 wide. The line is one
    // pixel high and takes the whole part, 53, as its width.
    EXPECT_EQ(screen->selectLabel()->geometry(), QRect(160, 48, 53, 1));
    EXPECT_EQ(keywordAsked(), QStringLiteral("学校"));
    // Waiting for any place pin could be met by the first category's pins, so the wait looks at
    // the first title too.
    ASSERT_TRUE(waitFor([&] {
        const auto p = pins(CustomPointAnnotation::kPlaceTag);
        return !p.empty() && p[0]->title.contains(QRegularExpression(QStringLiteral("学|幼儿园")));
    }));

    // Another screen over it and back: the building keeps one pin, and the search is the chosen
    // category's again.
    nav->pushViewController(std::make_shared<platform::ViewController>(), false);
    processEvents();
    nav->popViewController(false);
    // Coming back may start work of its own; waiting for it first means that a second building pin
    // would be there to count.
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(pins(CustomPointAnnotation::kBuildingTag).size(), 1u);
    EXPECT_EQ(keywordAsked(), QStringLiteral("学校"));
}

TEST_F(SurroundingsMapTest, TheWheelADoubleClickAndPlusAndMinusZoomTheMap)
{
    // No places yet: the only pin is the building's, at the centre.
    platform::PoiSearch::setHoldAnswers(true);
    // Answers must be held before the screen opens, since opening already sends the first search.
    open();
    platform::MapView* map = screen->mapView();
    ASSERT_EQ(map->zoomLevel(), 17);
    // The point lies a quarter across and a third down, away from the centre, so the mouse acts on
    // the map itself and not on the building's pin.
    propertytest::expectZoomsUnderMouseAndKeys(map, QPoint(map->width() / 4, map->height() / 3));
}

TEST_F(SurroundingsMapTest, OnlyTheLeftButtonShowsAPinsNameOrPutsItAway)
{
    open();
    ASSERT_TRUE(waitFor([&] { return !pins(CustomPointAnnotation::kPlaceTag).empty(); }));
    platform::MapView* map = screen->mapView();
    std::vector<platform::AnnotationView*> views;
    for (const auto& p : pins(CustomPointAnnotation::kPlaceTag)) views.push_back(map->viewForAnnotation(p));
    // Every place pin is tried with both other buttons while no name is shown, so any name that
    // appears comes from one of these clicks.
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        for (platform::AnnotationView* v : views) clickAt(v, v->rect().center(), button);
        EXPECT_EQ(map->calloutText(), QString());
    }
    ASSERT_TRUE(clickAt(views[0], views[0]->rect().center(), Qt::LeftButton));
    const QString shown = map->calloutText();
    EXPECT_FALSE(shown.isEmpty());
    // Elsewhere on the map: only the left button's tap puts the name away.
    const QPoint corner(4, 4);
    // Both other buttons are tried while a name is shown, before the left one puts it away. The
    // other way round there would be no name left to lose.
    ASSERT_TRUE(clickAt(map, corner, Qt::RightButton));
    ASSERT_TRUE(clickAt(map, corner, Qt::MiddleButton));
    EXPECT_EQ(map->calloutText(), shown);
    ASSERT_TRUE(clickAt(map, corner, Qt::LeftButton));
    EXPECT_EQ(map->calloutText(), QString());
}

// Tab reaches each pin on the map in view; Return on it shows its name, as a click does.
TEST_F(SurroundingsMapTest, TabReachesThePinsAndReturnShowsAName)
{
    open();
    ASSERT_TRUE(waitFor([&] { return !pins(CustomPointAnnotation::kPlaceTag).empty(); }));
    platform::MapView* map = screen->mapView();
    QWidget* window = app().window();
    std::vector<QWidget*> shown;
    // Pins that are hidden or lie wholly outside the map are left out, since Tab is not expected
    // to stop at them.
    for (const auto& a : map->annotations())
        if (auto* v = map->viewForAnnotation(a); v && v->isVisible() && QRect(QPoint(0, 0), map->size()).intersects(v->geometry()))
            shown.push_back(v);
    ASSERT_FALSE(shown.empty());
    // Starts the round without a focused widget, so that the result does not depend on what the
    // screen focused on opening.
    if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
    std::vector<QWidget*> reached;
    // The round ends when the focus is lost or comes back to the first widget reached. The limit
    // of 80 keeps a cycle that never passes that widget again from running on.
    for (int i = 0; i < 80; ++i) {
        key(Qt::Key_Tab);
        QWidget* w = QApplication::focusWidget();
        if (!w || (!reached.empty() && w == reached.front())) break;
        reached.push_back(w);
    }
    // Only that each pin was reached is checked, not the order.
    for (QWidget* v : shown) EXPECT_NE(std::find(reached.begin(), reached.end(), v), reached.end());
    auto* pin = qobject_cast<platform::AnnotationView*>(shown.back());
    ASSERT_TRUE(pin);
    // The round may have stopped anywhere, so the focus is put on the chosen pin before Return is
    // sent.
    pin->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Return);
    EXPECT_EQ(map->calloutText(), pin->annotation()->title);
    (void)window;
}

TEST_F(SurroundingsMapTest, PinsFollowTheLastCategoryChosenWhateverOrderTheAnswersCome)
{
    platform::PoiSearch::setHoldAnswers(true);
    open();
    ASSERT_TRUE(tap(category(1)));  // 公交
    ASSERT_TRUE(tap(category(2)));  // 医院
    // One search from opening and one for each tap. The later search must not cancel the earlier
    // ones, or the indexes below would not fit.
    ASSERT_EQ(platform::PoiSearch::heldCount(), 3);
    // The wanted answer comes first and the two outdated ones after it, so a screen that simply
    // showed the latest arrival would end on supermarkets. Going down from the highest index keeps
    // the lower ones valid when a released answer leaves the list.
    platform::PoiSearch::releaseHeld(2);
    platform::PoiSearch::releaseHeld(1);
    platform::PoiSearch::releaseHeld(0);
    const auto places = pins(CustomPointAnnotation::kPlaceTag);
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE(places.empty());
    for (const auto& p : places)
        EXPECT_TRUE(p->title.contains(QRegularExpression(QStringLiteral("医院|诊所")))) << p->title.toStdString();
}

TEST_F(SurroundingsMapTest, NothingFoundClearsThePlacesKeepsTheBuildingAndSaysSo)
{
    open();
    ASSERT_TRUE(waitFor([&] { return !pins(CustomPointAnnotation::kPlaceTag).empty(); }));
    // Set only after the first places have arrived, so that there are pins to clear.
    platform::PoiSearch::setForcedError(platform::MapSearchNotFound);
    ASSERT_TRUE(tap(category(4)));
    ASSERT_TRUE(waitFor([&] { return hudVisible(); }));
    EXPECT_EQ(hudStatus(), QStringLiteral("未找到周边信息"));
    // Finding nothing counts as a completed search, so the message is not shown as an error.
    EXPECT_EQ(hudKind(), "success");
    EXPECT_TRUE(pins(CustomPointAnnotation::kPlaceTag).empty());
    EXPECT_EQ(pins(CustomPointAnnotation::kBuildingTag).size(), 1u);

    // Another failure: the places go, and nothing is said.
    platform::ProgressHUD::dismiss();
    platform::PoiSearch::setForcedError(7);
    ASSERT_TRUE(tap(category(5)));
    // There is nothing visible to wait for when silence is expected, so the test waits until all
    // work is done.
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(hudVisible());
    EXPECT_EQ(pins(CustomPointAnnotation::kBuildingTag).size(), 1u);
}

TEST_F(SurroundingsMapTest, ARefusedSearchLeavesThePinsAsTheyWere)
{
    open();
    ASSERT_TRUE(waitFor([&] { return !pins(CustomPointAnnotation::kPlaceTag).empty(); }));
    const size_t before = pins(CustomPointAnnotation::kPlaceTag).size();
    // A refused request brings no answer. The old places may therefore go only when an answer or
    // an error arrives; a screen that cleared them on the tap would leave the map empty here.
    platform::PoiSearch::setRefuseRequests(true);
    ASSERT_TRUE(tap(category(1)));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(pins(CustomPointAnnotation::kPlaceTag).size(), before);
}

// A zero position gets no special treatment: the map centres on it, the search is sent as usual,
// and the user gets the same message as for any place with nothing around.
TEST_F(SurroundingsMapTest, ABuildingWithoutPositionCentresAtZeroAndFindsNothing)
{
    open(0, 0);
    EXPECT_EQ(screen->mapView()->centerCoordinate(), (platform::Coordinate{0, 0}));
    ASSERT_TRUE(waitFor([&] { return hudVisible(); }));
    EXPECT_EQ(hudStatus(), QStringLiteral("未找到周边信息"));
}

TEST_F(SurroundingsMapTest, AnswersAfterTheScreenLeftAreDropped)
{
    platform::PoiSearch::setHoldAnswers(true);
    open();
    // A weak pointer watches the screen without keeping it alive.
    std::weak_ptr<SurroundInfoViewController> weak = screen;
    // The window, the navigation stack and the test each hold on to the screen, so all three let
    // go.
    app().setRootViewController(nullptr);
    nav.reset();
    screen.reset();
    ASSERT_TRUE(waitUntilIdle());
    // The search is still held at this point, so this also shows that a waiting search does not
    // keep the screen alive.
    EXPECT_TRUE(weak.expired());
    platform::PoiSearch::releaseHeld(0);  // nothing left to receive it
    processEvents();
}

}  // namespace
