/*
 * Builds a fixed screen of one heading and one button, whose tap only shows an alert; nothing here
 * leads on to another screen.
 */
#include "app/WelcomeViewController.h"

#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/View.h"

namespace app {

WelcomeViewController::WelcomeViewController() { setTitle(QStringLiteral("经纪人")); }

void WelcomeViewController::viewDidLoad()
{
    platform::View* v = view();
    v->setBackgroundColor(platform::rgb(240, 240, 240));
    // The frames add up to a width of 320: 20 + 280 + 20 here and 40 + 240 + 40 for the button, so
    // both are centred at that width only.
    auto* label = new platform::Label(QRectF(20, 120, 280, 60), v);
    label->setNumberOfLines(0);
    label->setTextAlignment(Qt::AlignCenter);
    label->setFontSize(20, true);
    label->setText(QStringLiteral("新房经纪人 · 欢迎使用"));
    auto* button = new platform::Button(QRectF(40, 220, 240, 44), v);
    button->setTitle(QStringLiteral("开始"));
    button->setBackgroundColor(platform::rgb(239, 101, 26));
    button->setCornerRadius(6);
    button->setTitleColor(Qt::white);
    button->addTarget([] {
        platform::AlertView::create(QStringLiteral("提示"), QStringLiteral("网络错误,请稍后重试"), nullptr,
                                    QStringLiteral("确定"))
            ->show();
    });
}

}  // namespace app
