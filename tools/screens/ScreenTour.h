#pragma once

#include <QSize>
#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace devserver {
class DevServer;
}

namespace screens {

// One of the broker's acts that change the server's data, made on the screens a stop brought up.
struct Act {
    QString name;
    // The request it sends (an API path without its prefix).
    std::string path;
    // Presses the act's button as the broker does and waits for what the press started to end.
    std::function<void()> press;
    // Leaves the act's screen by its back button, for the screen it was opened from; empty where
    // the act's button lies on a screen no other opens (a tab's root).
    std::function<void()> back;
    // Opens the act's screen again from there and fills it in as the broker fills it again, up to
    // the press; empty with `back`.
    std::function<void()> in;
};

// One stop of the screenshot tour. The tour gives each stop a fresh phone-sized app (temporary
// folders, fake clock, instant animations) and a running devserver with its demo data; the stop
// brings its screen up and calls shot() for every picture it wants.
struct TourContext {
    devserver::DevServer* server = nullptr;
    QString serverUrl;                                 // "http://127.0.0.1:PORT"
    std::function<void(const QString& name)> shot;     // saves "<order>-<name>.png"
    // Where the run looks at pictures, waits until every remote picture the screen asked for has
    // reached its view (or failed) and every page on it has loaded and drawn its first frame, as
    // well as the answers of the requests on their way; a run that does not returns at once.
    std::function<void()> waitForPictures;
    // Does one of the broker's acts that change the server's data (Act): by default it presses
    // once. A check may do it its own way (its answer lost, then pressed again on the same screen,
    // or after going back and in, or never).
    std::function<void(const Act& act)> act;
};

// Waits until the app is at rest: no request of the app on its way or in the tour's server's
// hands, and every event posted meanwhile delivered (an answer drawn, a request it led to sent and
// answered in turn). Up to 20 s, for an answer past the client's own timeout.
void waitForRest();

struct Stop {
    int order;  // stops run in this order (then by name)
    QString name;
    std::function<void(TourContext&)> run;
    QSize screenSize{320, 568};  // the phone's screen in points
};

std::vector<Stop>& stops();

// Registers a stop from a static initialiser: static screens::Register r{10, "example", [](auto& c){...}};
struct Register {
    Register(int order, const QString& name, std::function<void(TourContext&)> run, QSize screenSize = {320, 568})
    {
        stops().push_back({order, name, std::move(run), screenSize});
    }
};

}  // namespace screens
