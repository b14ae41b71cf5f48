/*
 * Builds a screen's two bar items, stores them in its navigation item and forwards their taps to
 * virtual methods that subclasses override. The navigation item is the only place the items are
 * kept: the accessors read them back from there, and nameBarButtons works through the accessors.
 */
#include "ui/UIBaseViewController.h"
#include "ui/UiTexts.h"

#include "platform/screens/NavigationController.h"

namespace ui {

UIBaseViewController::UIBaseViewController() = default;

// Call this once a shared_ptr owns the screen, not from a constructor: there weak_from_this() is
// still empty and taps would do nothing.
void UIBaseViewController::initCustomNavationBarWithLeftBool(bool leftBool, const QString& leftBgN,
                                                             const QString& leftBgP, bool rightBool,
                                                             const QString& rightBgN, const QString& rightBgP,
                                                             const QString& rightText)
{
    // The items live in this screen's navigation item; their taps reach the screen only while it
    // exists.
    std::weak_ptr<platform::ViewController> self = weak_from_this();
    auto left = [self](platform::Button* sender) {
        // The locked pointer keeps the screen alive until the action returns, even if the action
        // pops it.
        if (auto s = std::dynamic_pointer_cast<UIBaseViewController>(self.lock())) s->leftBarBtnAction(sender);
    };
    auto right = [self](platform::Button* sender) {
        if (auto s = std::dynamic_pointer_cast<UIBaseViewController>(self.lock())) s->rightBarBtnAction(sender);
    };

    std::shared_ptr<CustomBarButtonItem> leftItem;
    if (leftBool)
        leftItem = CustomBarButtonItem::initBarButtonWithTarget(QStringLiteral("back_n.png"),
                                                                QStringLiteral("back_p.png"), left);
    else if (!leftBgN.isEmpty())
        leftItem = CustomBarButtonItem::initBarButtonWithTarget(leftBgN, leftBgP, left);

    std::shared_ptr<CustomBarButtonItem> rightItem;
    if (rightBool)
        rightItem = CustomBarButtonItem::initBarButtonWithTarget(QStringLiteral("add_n.png"),
                                                                 QStringLiteral("add_p.png"), right);
    else if (!rightText.isEmpty())
        rightItem = CustomBarButtonItem::initBarButtonWithTarget(rightText, right);
    else if (!rightBgN.isEmpty())
        rightItem = CustomBarButtonItem::initBarButtonWithTarget(rightBgN, rightBgP, right);

    // The arrow back and the plus say what they do; a picture a screen chooses is named there.
    if (leftBool && leftItem && leftItem->buttonView()) leftItem->buttonView()->setAccessibleName(texts::backName());
    if (rightBool && rightItem && rightItem->buttonView()) rightItem->buttonView()->setAccessibleName(texts::addName());
    // A null item is stored too, which removes the button left by an earlier call. Both sides are
    // set before the single change notice.
    navigationItem().leftBarButtonItem = leftItem;
    navigationItem().rightBarButtonItem = rightItem;
    navigationItemChanged();
}

void UIBaseViewController::nameBarButtons(const QString& left, const QString& right)
{
    // Run this after the items are made, as new items do not carry over names given to earlier
    // ones.
    if (auto item = leftCustomItem(); item && item->buttonView() && !left.isEmpty()) item->buttonView()->setAccessibleName(left);
    if (auto item = rightCustomItem(); item && item->buttonView() && !right.isEmpty())
        item->buttonView()->setAccessibleName(right);
}

std::shared_ptr<CustomBarButtonItem> UIBaseViewController::leftCustomItem() const
{
    // The cast gives null for an empty side and for an item of another class. Constness is dropped
    // just to read the pointer.
    return std::dynamic_pointer_cast<CustomBarButtonItem>(
        const_cast<UIBaseViewController*>(this)->navigationItem().leftBarButtonItem);
}

std::shared_ptr<CustomBarButtonItem> UIBaseViewController::rightCustomItem() const
{
    return std::dynamic_pointer_cast<CustomBarButtonItem>(
        const_cast<UIBaseViewController*>(this)->navigationItem().rightBarButtonItem);
}

void UIBaseViewController::leftBarBtnAction(platform::Button*) {}
void UIBaseViewController::rightBarBtnAction(platform::Button*) {}

bool UIBaseViewController::gestureRecognizerShouldBegin(platform::TapGestureRecognizer*)
{
    // With one screen on the stack the answer is false; with two, or with no navigation
    // controller, it is true.
    auto nav = navigationController();
    return !(nav && nav->viewControllers().size() == 1);
}

}  // namespace ui
