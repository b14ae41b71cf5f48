/*
 * Fills the screen with a "no listings" placeholder under a navigation bar whose left button opens
 * the message list. Each appearance begins a page-view log and each disappearance ends it, both
 * under the screen's title, so the title must stay the same in between.
 */
#include "ui/HomeMainVC.h"

#include "platform/kits/Analytics.h"
#include "platform/core/Application.h"
#include "ui/InfoViewController.h"
#include "ui/NoResurceView.h"
#include "ui/UiStyle.h"

namespace placeholders {

HomeMainVC::HomeMainVC() { setTitle(QStringLiteral("首页")); }

void HomeMainVC::viewDidLoad()
{
    platform::View* root = view();
    root->setBackgroundColor(ui::style::listBackground());
    const QSize screen = platform::Application::screenSize();
    auto* empty = new ui::NoResurceView(QRectF(0, 0, screen.width(), screen.height()), QStringLiteral("暂无楼盘信息"), root);
    empty->show();
    initCustomNavationBarWithLeftBool(false, QStringLiteral("message_n.png"), QStringLiteral("message_p.png"), false,
                                      QString(), QString(), QString());
}

void HomeMainVC::leftBarBtnAction(platform::Button*)
{
    if (auto item = leftCustomItem()) item->setBadgeValue(QString());
    auto messages = std::make_shared<ui::InfoViewController>();
    // Set before the push, because the list sends this kind in the request its viewDidLoad makes.
    messages->setMtype(QStringLiteral("1"));
    pushHidingTabBar(messages);
}

void HomeMainVC::viewWillAppear(bool animated)
{
    ui::TabRootScreen::viewWillAppear(animated);
    platform::Analytics::beginLogPageView(title());
}

void HomeMainVC::viewWillDisappear(bool animated)
{
    ui::TabRootScreen::viewWillDisappear(animated);
    platform::Analytics::endLogPageView(title());
}

}  // namespace placeholders
