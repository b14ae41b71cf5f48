#pragma once

#include "ScreenTour.h"

#include <QString>
#include <QWidget>
#include <functional>

namespace devserver {
class DevServer;
}

namespace screens {

// Walks every stop of the tour (tools/screens/*_tour.cpp), each in a fresh phone-sized app against
// one devserver with its demo data, and hands each screen a stop shows to `atScreen` with the
// app's window as it then is. The PNG tour saves it; the checks over every screen test it.
struct TourRun {
    QString filter;   // only the stops whose name holds it (all when empty)
    // Of the stops the filter lets through, in tour order, only every `parts`-th from `part` on is
    // checked (atScreen, act); the others run unchecked, so that each stop meets the server as in a
    // run of them all. A check that walks the whole tour so runs as that many processes side by side.
    int part = 0;
    int parts = 1;
    // A run of the whole tour: no filter and no parts.
    bool whole() const { return filter.isEmpty() && parts == 1; }
    // Called at each screen; false counts as a failure of that screen.
    std::function<bool(const Stop& stop, const QString& screen, QWidget* window)> atScreen;
    // Waits for the web pages on screen to deliver their first frames before atScreen (the
    // pictures need them; checks that do not look at web pages save the wait).
    bool waitForWebFrames = true;
    // Waits, at each screen and where a stop asks (TourContext::waitForPictures), for its pages
    // to load and draw as well as its pictures (which every screen waits for); checks that look
    // at no page save that wait.
    bool waitForPictures = true;
    // Called once the tour's devserver runs, before the first stop.
    std::function<void(devserver::DevServer& server)> serverStarted;
    // Called when a stop has run to its end: true runs it once more, in a fresh app (a check
    // whose own step spoiled the rest of a stop goes through that rest again).
    std::function<bool(const Stop& stop)> runAgain;
    // Does each act of a stop (TourContext::act); by default it is pressed once.
    std::function<void(const Stop& stop, const Act& act)> act;
};

struct TourResult {
    int screens = 0;  // screens handed to atScreen
    int failed = 0;   // of which atScreen said false
    bool serverStarted = false;
};

// Runs in the process's QApplication, which the caller made.
TourResult runTour(const TourRun& run);
// The stops a check walks, from the environment: QORV_TOUR_FILTER=NAME (the stops whose name holds
// it) and QORV_TOUR_PART=K/N (the K-th of N parts, K from 1). False, with a message on stderr,
// when QORV_TOUR_PART is not of that form.
bool takeTourStops(TourRun& run);
// The devserver of the tour that runs now (null between tours).
devserver::DevServer* tourServer();

}  // namespace screens
