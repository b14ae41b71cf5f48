// A map whose zoom is off (the building detail's, which only shows where the building is): the
// wheel, a double click and the keys leave its zoom alone, and the wheel goes on to the list
// around it.
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/kits/MapView.h"
#include "platform/lists/ScrollView.h"

using namespace platform;
using namespace qorvtest;

namespace {

class MapViewInputTest : public AppFixture {};

TEST_F(MapViewInputTest, AMapWithoutZoomLeavesTheWheelToTheListAroundItAndTakesNoKeys)
{
    auto* list = new ScrollView(QRectF(0, 0, 320, 568), app().window());
    list->setContentSize(QSizeF(320, 2000));
    auto* map = new MapView(QRectF(0, 100, 320, 170));
    list->addSubview(map);
    map->setCenterCoordinate({30.66, 104.07});
    map->setZoomLevel(14);
    map->setZoomEnabled(false);
    map->show();
    list->show();
    processEvents();
    const QPoint at(80, 60);
    ASSERT_TRUE(wheelAt(map, at, QPoint(0, -120), 2));
    endWheelTurn();
    EXPECT_EQ(map->zoomLevel(), 14);
    EXPECT_GT(list->contentOffset().y(), 0);
    ASSERT_TRUE(doubleClick(map, at));
    ASSERT_TRUE(clickAt(map, at, Qt::LeftButton));
    EXPECT_FALSE(map->hasFocus());
    key(Qt::Key_Plus);
    EXPECT_EQ(map->zoomLevel(), 14);
    delete list;
}

// A pin partly past the map's edge, reached by Tab, is brought wholly into the map, where its ring
// shows on every side; one already inside leaves the map where it was.
TEST_F(MapViewInputTest, APinGivenTheKeysLiesWhollyInTheMap)
{
    auto* map = new MapView(QRectF(0, 100, 320, 170), app().window());
    map->setCenterCoordinate({30.66, 104.07});
    map->setZoomLevel(14);
    map->show();
    processEvents();
    const struct Case {
        const char* where;
        QPointF point;  // where the pin's point lies in the map before the keys reach it
        bool pans;
    } cases[] = {
        {"past the left edge", {2, 90}, true},
        {"past the right edge", {318, 90}, true},
        {"past the top", {160, 4}, true},
        {"inside", {160, 90}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        auto pin = std::make_shared<PointAnnotation>();
        pin->coordinate = map->coordinateForPoint(c.point);
        map->addAnnotation(pin);
        processEvents();
        AnnotationView* view = map->viewForAnnotation(pin);
        ASSERT_NE(view, nullptr);
        const Coordinate centre = map->centerCoordinate();
        EXPECT_NE(QRect(QPoint(0, 0), map->size()).contains(view->geometry()), c.pans);
        view->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_TRUE(QRect(QPoint(0, 0), map->size()).contains(view->geometry())) << view->geometry().x() << "," << view->geometry().y();
        EXPECT_EQ(map->centerCoordinate().latitude != centre.latitude || map->centerCoordinate().longitude != centre.longitude, c.pans);
        map->removeAnnotation(pin);
        map->setCenterCoordinate(centre);
    }
    delete map;
}

}  // namespace
