#pragma once

#include <string>

class QWidget;

namespace qorvtest {

// Puts every process-wide service back to how a fresh process has it: the API's network (every
// request still out is dropped unanswered), the settings store (memory
// only, no file, no secret store), the configuration, the progress indicator, the notification
// centre, the alert and action-sheet registries, the refresh date store, the image manager and
// both image caches' memory, the outside-kit stand-ins and their call log, the new passwords a
// lost change left in doubt, the timers, the clock, animations and the API transfer timeout. Every
// fixture calls it before and after its case, so no case sees what an earlier one left behind,
// whatever order they run in.
void resetProcessServices();

// The transfer timeout of every API client made from now on, until the next reset: a "the server
// answers too late" case then takes milliseconds instead of the app's 10 s. Every request of those
// clients gets it, so on a busy machine one the case did not mean may give up too: a case that
// means one path sets that path's alone.
void setApiTransferTimeoutMs(int ms);
// The app's exchanges of an API path ("home/newslist") still out end now, as their transfer
// timeout ends them (the reply is aborted), and what that posted has run. A case of "the server
// answers too late" holds the answer back (devserver::Fault::held), waits until the server has the
// request, and then lets the app give up: neither the machine's speed nor a short timeout decides
// whether the request reached the server first, and no other request of the screen gives up. The
// timeout itself is the API client's, checked there. Returns how many exchanges it ended.
int giveUpOn(const std::string& path);
// The same without running the event loop afterwards (for a timer's or a signal's handler).
int giveUpOnNow(const std::string& path);

// No exchange the app started is still in flight: every reply of its network managers has
// finished (answered, failed or given up on). A screen that shows nothing when a request fails
// can be asked afterwards how often the request went out.
bool networkIdle();
// How many exchanges the app started are still in flight (networkIdle: none).
int exchangesInFlight();

// No view waits for a remote picture: every image the app's image managers were asked for has
// reached its view, or failed.
bool picturesIdle();

// No visible web view under `root` waits for its page: each has loaded its page and drawn the
// page's first frame, or its load failed.
bool pagesIdle(QWidget* root);

}  // namespace qorvtest
