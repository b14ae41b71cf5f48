#pragma once

#include "platform/ViewController.h"

#include <memory>

namespace account {

// The titled web-page screen for one of the operator's pages.
std::shared_ptr<platform::ViewController> makeWebPage(const QString& title, const QString& url);

}  // namespace account
