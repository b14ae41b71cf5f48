/*
 * Fills the screen with a view telling the broker there are no clients yet, under a navigation bar
 * whose left button opens the messages. Between them, the two appearance methods log a page view
 * that starts when the screen is about to show and ends when it is about to go.
 */
#include "ui/ClientMainVC.h"

#include "platform/kits/Analytics.h"
#include "platform/core/Application.h"
#include "ui/InfoViewController.h"
#include "ui/NoResurceView.h"
#include "ui/UiStyle.h"

namespace placeholders {

ClientMainVC::ClientMainVC() { setTitle(QStringLiteral("客户")); }

void ClientMainVC::viewDidLoad()
{
    platform::View* root = view();
    root->setBackgroundColor(ui::style::listBackground());
    const QSize screen = platform::Application::screenSize();
    auto* empty = new ui::NoResurceView(QRectF(0, 0, screen.width(), screen.height()), QStringLiteral("您还没有客户，快去添加吧"), root);
    empty->show();
    initCustomNavationBarWithLeftBool(false, QStringLiteral("message_n.png"), QStringLiteral("message_p.png"), true,
                                      QString(), QString(), QString());
}

void ClientMainVC::leftBarBtnAction(platform::Button*)
{
    // An empty value takes the badge off the button as the messages open.
    if (auto item = leftCustomItem()) item->setBadgeValue(QString());
    auto messages = std::make_shared<ui::InfoViewController>();
    messages->setMtype(QStringLiteral("2"));
    pushHidingTabBar(messages);
}

void ClientMainVC::viewWillAppear(bool animated)
{
    ui::TabRootScreen::viewWillAppear(animated);
    // The title is the page's name in the log; the end call passes the same one, so the two pair
    // up.
    platform::Analytics::beginLogPageView(title());
}

void ClientMainVC::viewWillDisappear(bool animated)
{
    ui::TabRootScreen::viewWillDisappear(animated);
    platform::Analytics::endLogPageView(title());
}

}  // namespace placeholders
