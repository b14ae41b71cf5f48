#pragma once

#include "platform/ViewController.h"

namespace app {

// The first screen while the sign-in screens are not in place yet.
class WelcomeViewController : public platform::ViewController {
    Q_OBJECT
public:
    WelcomeViewController();

protected:
    void viewDidLoad() override;
};

}  // namespace app
