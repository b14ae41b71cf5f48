#pragma once

#include <QSize>
#include <QString>
#include <functional>
#include <vector>

namespace devserver {
class DevServer;
}

namespace screens {

// One stop of the screenshot tour. The tour gives each stop a fresh phone-sized app (temporary
// folders, fake clock, instant animations) and a running devserver with its demo data; the stop
// brings its screen up and calls shot() for every picture it wants.
struct TourContext {
    devserver::DevServer* server = nullptr;
    QString serverUrl;                                 // "http://127.0.0.1:PORT"
    std::function<void(const QString& name)> shot;     // saves "<order>-<name>.png"
    // Gives remote pictures and a page's first paint that long, in real time, to arrive, where
    // the run looks at pictures; a run that does not returns at once.
    std::function<void(int ms)> waitForPictures;
    // Does one of the broker's acts that change the server's data: `act` presses and waits for
    // what the press starts to end. A check may do it its own way (its answer lost, then again).
    std::function<void(const QString& name, const std::function<void()>& act)> act;
};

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
