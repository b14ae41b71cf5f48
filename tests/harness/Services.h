#pragma once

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
// answers too late" case then takes milliseconds instead of the app's 10 s.
void setApiTransferTimeoutMs(int ms);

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
