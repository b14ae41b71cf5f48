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

}  // namespace
