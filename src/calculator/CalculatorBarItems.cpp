#include "calculator/CalculatorBarItems.h"

#include "calculator/CalculatorStyle.h"
#include "platform/Button.h"

namespace calculator {

std::shared_ptr<platform::BarButtonItem> makeBackItem(std::function<void()> action)
{
    auto* button = new platform::Button(QRectF(0, 0, 20, 30));
    const QImage back = CalculatorStyle::image(CalculatorStyle::Art::Back);
    button->setImage(back, platform::Button::Normal);
    button->setImage(back, platform::Button::Highlighted);
    button->setObjectName(QStringLiteral("back"));
    button->addTarget(std::move(action));
    return std::make_shared<platform::BarButtonItem>(button);
}

}  // namespace calculator
