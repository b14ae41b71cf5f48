#pragma once

#include "platform/Application.h"

namespace app {

// The application delegate: builds the first screen when the app has launched.
class AppDelegate : public platform::ApplicationDelegate {
public:
    bool didFinishLaunching(const QVariantMap& options) override;
};

}  // namespace app
