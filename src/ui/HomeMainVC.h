#pragma once

#include "ui/TabRootScreen.h"

namespace placeholders {

// Stand-in root of the Home tab until the property feed takes its place: the message button at
// the left opens the Home tab's messages, and the tab bar hides and returns as for every tab root.
class HomeMainVC : public ui::TabRootScreen {
    Q_OBJECT
public:
    HomeMainVC();
    void leftBarBtnAction(platform::Button* sender) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
};

}  // namespace placeholders
