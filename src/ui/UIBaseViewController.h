#pragma once

#include "platform/screens/ViewController.h"
#include "ui/CustomBarButtonItem.h"

#include <QString>
#include <memory>

namespace platform {
class TapGestureRecognizer;
}

namespace ui {

// Base of most screens: puts the standard back and add buttons, a text button or given images
// into the navigation bar and routes their taps to leftBarBtnAction / rightBarBtnAction.
class UIBaseViewController : public platform::ViewController {
    Q_OBJECT
public:
    UIBaseViewController();

    // Left: the back button when leftBool, else an image button when leftBgN is not empty, else
    // none. Right: the add button when rightBool, else a text button when rightText is not empty,
    // else an image button when rightBgN is not empty, else none. Calling it again replaces both.
    void initCustomNavationBarWithLeftBool(bool leftBool, const QString& leftBgN, const QString& leftBgP,
                                           bool rightBool, const QString& rightBgN, const QString& rightBgP,
                                           const QString& rightText);

    // What a screen reader says for the pictures the screen chose for its bar items (an empty
    // text leaves that item as it is).
    void nameBarButtons(const QString& left, const QString& right);
    // The bar items made by the call above (null when none).
    std::shared_ptr<CustomBarButtonItem> leftCustomItem() const;
    std::shared_ptr<CustomBarButtonItem> rightCustomItem() const;

    // Taps of the two items; the base versions do nothing.
    virtual void leftBarBtnAction(platform::Button* sender);
    virtual void rightBarBtnAction(platform::Button* sender);

    // As a gesture's delegate: a swipe back may begin unless this screen is the only one on its
    // navigation stack.
    bool gestureRecognizerShouldBegin(platform::TapGestureRecognizer* gestureRecognizer);
};

}  // namespace ui
