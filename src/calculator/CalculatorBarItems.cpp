/*
 * Makes a back item by wrapping the caller's action in a tap handler, then names its button and,
 * where the named artwork is absent, gives it a drawn image.
 */
#include "calculator/CalculatorBarItems.h"
#include "ui/UiTexts.h"

#include "calculator/CalculatorStyle.h"
#include "platform/views/Button.h"
#include "platform/views/Image.h"
#include "ui/CustomBarButtonItem.h"

namespace calculator {

// `action` must hold a callable: the tap invokes it unchecked, and an empty std::function throws.
std::shared_ptr<platform::BarButtonItem> makeBackItem(std::function<void()> action)
{
    const QString name = CalculatorStyle::nameOf(CalculatorStyle::Art::Back);
    auto item = ui::CustomBarButtonItem::initBarButtonWithTarget(
        QString(), name, name, QSizeF(20, 30), [action = std::move(action)](platform::Button*) { action(); });
    if (platform::Button* button = item->buttonView()) {
        button->setObjectName(QStringLiteral("back"));
        button->setAccessibleName(ui::texts::backName());
        // Without the package's artwork, the drawn stand-in keeps the way back visible.
        if (!platform::Image::exists(name)) {
            const QImage back = CalculatorStyle::image(CalculatorStyle::Art::Back);
            // Both states were given the absent name, so both need the drawn image.
            button->setImage(back, platform::Button::Normal);
            button->setImage(back, platform::Button::Highlighted);
        }
    }
    return item;
}

}  // namespace calculator
