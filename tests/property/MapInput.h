#pragma once

// What a zooming map does under the mouse and the keys, checked the same way on every screen that
// shows one: the wheel (a mouse's notches, a touchpad's small steps, a sideways swipe), a double
// click and "+", "=" and "-" on the focused map.

#include "harness/Ui.h"
#include "platform/kits/MapView.h"

#include <gtest/gtest.h>

#include <QPoint>

namespace propertytest {

// `at` is a point of the map with no pin on it; the map's zoom is a level or more from its limits.
inline void expectZoomsUnderMouseAndKeys(platform::MapView* map, QPoint at)
{
    using qorvtest::key;
    ASSERT_TRUE(map);
    const double start = map->zoomLevel();
    const auto expectStill = [&](const platform::Coordinate& c) {
        const platform::Coordinate now = map->coordinateForPoint(at);
        EXPECT_NEAR(now.latitude, c.latitude, 1e-6);
        EXPECT_NEAR(now.longitude, c.longitude, 1e-6);
    };
    const platform::Coordinate under = map->coordinateForPoint(at);
    // A notch away from the person zooms in a level about the pointer: the place under it stays.
    ASSERT_TRUE(qorvtest::wheelAt(map, at, QPoint(0, 120)));
    EXPECT_DOUBLE_EQ(map->zoomLevel(), start + 1);
    expectStill(under);
    // A touchpad's small steps add up to as much; a sideways swipe zooms nothing.
    ASSERT_TRUE(qorvtest::wheelAt(map, at, QPoint(0, -12), 10));
    EXPECT_NEAR(map->zoomLevel(), start, 1e-9);
    ASSERT_TRUE(qorvtest::wheelAt(map, at, QPoint(-120, 0), 3));
    EXPECT_NEAR(map->zoomLevel(), start, 1e-9);
    expectStill(under);
    // A double click zooms in a level there.
    ASSERT_TRUE(qorvtest::doubleClick(map, at));
    EXPECT_NEAR(map->zoomLevel(), start + 1, 1e-9);
    expectStill(under);
    // The keys zoom the map a click gave them to, about its centre.
    const platform::Coordinate centre = map->centerCoordinate();
    ASSERT_TRUE(qorvtest::clickAt(map, at, Qt::LeftButton));
    ASSERT_TRUE(map->hasFocus());
    key(Qt::Key_Minus);
    key(Qt::Key_Minus);
    EXPECT_NEAR(map->zoomLevel(), start - 1, 1e-9);
    key(Qt::Key_Plus);
    key(Qt::Key_Equal);
    EXPECT_NEAR(map->zoomLevel(), start + 1, 1e-9);
    EXPECT_NEAR(map->centerCoordinate().latitude, centre.latitude, 1e-9);
    EXPECT_NEAR(map->centerCoordinate().longitude, centre.longitude, 1e-9);
}

}  // namespace propertytest
