#pragma once

#include "devserver/DevServer.h"

#include <string>

class QWidget;

namespace qorvtest {

// A broker who presses on: taps the button while the server holds the answer of `path` back, then
// presses Space and Return (as the keyboard does, on whatever kept the focus) before that answer
// comes, and waits until it has come and the screen has taken it. Returns how many requests of
// `path` the server got meanwhile: one when the blocking spinner held the keys as it holds presses.
int pressOnWhileTheAnswerIsHeld(devserver::DevServer& server, const std::string& path, QWidget* button);

}  // namespace qorvtest
