#pragma once

// What the tour's acts checks share (defined in OpenScreensAfterActsTest.cpp): the requests that
// change the server's data, the wait for an act to end, every open screen compared with a fresh
// copy of itself, and where the broker is on each open screen (its lists' scroll positions and
// loaded pages, its tabs), which a fresh copy cannot show.
#include "RecordsUnderPixels.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devserver {
class DevServer;
}
namespace platform {
class ViewController;
}

namespace tourcheck {

// The API paths of the requests that change what the server holds.
int changingRequests(const devserver::DevServer& server);
// Until what an act started has ended, and no spinner is up.
void settle(const devserver::DevServer& server);

// One list of a screen: where it is scrolled to (and how far it could go), the pages it has
// loaded (-1: a list that is not paged), its rows, and for a paged list which record lies under
// each pixel of it (the broker's place as the person sees it).
struct ListPlace {
    QPointF offset;
    QPointF maxOffset;
    int pages = -1;
    int rows = 0;
    std::optional<RecordsUnderPixels> records;
};
// Where the broker is on a screen: each list shown (in the order the screen made them) and the
// segment chosen in each row of tabs (the navigation bar's included).
struct Place {
    std::vector<ListPlace> lists;
    std::vector<int> tabs;
};
Place placeOf(platform::ViewController& screen);
// Each way the broker's place moved: the screen, what moved and both values.
QStringList placeDifferences(const QString& screenName, const QString& when, const Place& before, const Place& now);

// The places of the screens on the window's stack, as last recorded.
class Places {
public:
    void record();
    // The place recorded of this screen, or null.
    const Place* of(const platform::ViewController& screen) const;
    // Each screen of the stack now that moved since it was recorded.
    QStringList moved(const QString& stop, const QString& when) const;

private:
    std::vector<std::pair<std::weak_ptr<platform::ViewController>, Place>> m_places;
};

// The name a difference gives a screen: the stop, its title and its class.
QString screenName(const QString& stop, platform::ViewController& screen);

// Every screen of the window's stack compared with a fresh copy, brought to where the screen
// shown is (as many pages loaded, scrolled alike): the differences, each naming the screen, the
// place and both texts. With `before`, also each screen's place as it comes back to the top
// against the place recorded before the act.
QStringList staleScreens(const QString& stop, devserver::DevServer& server, const Places* before = nullptr);

}  // namespace tourcheck
