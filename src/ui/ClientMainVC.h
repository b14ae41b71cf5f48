#pragma once

#include "ui/TabRootScreen.h"

namespace placeholders {

// Stand-in root of the Clients tab until the client book takes its place: the message button at
// the left opens the Clients tab's messages, and the tab bar hides and returns as for every tab
// root.
class ClientMainVC : public ui::TabRootScreen {
    Q_OBJECT
public:
    ClientMainVC();
    void leftBarBtnAction(platform::Button* sender) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
};

}  // namespace placeholders
