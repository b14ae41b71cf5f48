#pragma once

#include <QtGlobal>

// How content let go while it moves runs on: the same in the lists and in the wheels, so a flick
// of the same speed carries as far in either.
namespace platform::fling {
constexpr qreal kVelocity = 0.25;  // points per millisecond that make a release a fling
constexpr qreal kFastest = 3.0;    // the fastest a fling goes, points per millisecond
constexpr qreal kTime = 300;       // how far a fling carries, in milliseconds of its speed
constexpr qint64 kWindow = 80;     // a release later than this after the last move is a stop
}  // namespace platform::fling
