#pragma once

#include "platform/ViewController.h"

#include <memory>

namespace account {

// The three-tab container a login builds: Home (the property feed), Clients (the client book)
// and Me, each in its own navigation controller.
std::shared_ptr<platform::ViewController> makeTabContainer();

// The tab container around a screen, when there is one: hides or shows its bar.
void hidesTabBar(platform::ViewController& screen, bool hidden, bool animated);
bool tabBarHidden(platform::ViewController& screen);

}  // namespace account
