#include "earnings/EarningsKit.h"

#include "earnings/EarningsStyle.h"
#include "earnings/EarningsTexts.h"
#include "platform/core/Application.h"
#include "platform/lists/TableView.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/AlertView.h"
#include "platform/views/View.h"
#include "ui/CustomTabBarController.h"

#include <QEvent>
#include <QPointer>

namespace earnings {

namespace {
class ResizeWatcher final : public QObject {
public:
    ResizeWatcher(QWidget* watched, std::function<void()> layout) : QObject(watched), m_layout(std::move(layout))
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) m_layout();
        return false;
    }

private:
    std::function<void()> m_layout;
};
}  // namespace

void layoutOnResize(QWidget* root, std::function<void()> layout)
{
    if (!root || !layout) return;
    layout();
    new ResizeWatcher(root, std::move(layout));
}

void showTip(const QString& message)
{
    platform::AlertView::create(texts::tip(), message, nullptr, texts::ok())->show();
}

void showNetworkError()
{
    showTip(texts::networkError());
}

void pushFrom(platform::ViewController& from, const std::shared_ptr<platform::ViewController>& screen,
              bool hideTabBar)
{
    auto nav = from.navigationController();
    if (!nav || !screen) return;
    nav->pushViewController(screen, true);
    if (hideTabBar)
        if (auto tabs = ui::customTabBarController(&from)) tabs->hidesTabBar(true, true);
}

void popScreen(platform::ViewController& screen)
{
    if (auto nav = screen.navigationController())
        if (nav->topViewController().get() == &screen) nav->popViewController(true);
}

bool isTopScreen(const platform::ViewController& screen)
{
    auto nav = screen.navigationController();
    return nav && nav->topViewController().get() == &screen;
}

platform::View* pageRoot()
{
    auto* root = new platform::View(
        QRectF(0, 0, platform::Application::screenWidth(), platform::Application::screenHeight()));
    root->setBackgroundColor(style::page());
    return root;
}

platform::TableView* pageTable(platform::View* root, bool grouped)
{
    auto* table = new platform::TableView(QRectF(0, 0, root->width(), root->height()),
                                          grouped ? platform::TableViewStyle::Grouped : platform::TableViewStyle::Plain,
                                          root);
    table->setBackgroundColor(style::page());
    table->setTableFooterView(new platform::View(QRectF(0, 0, root->width(), 0)));
    QPointer<platform::TableView> weak = table;
    layoutOnResize(root, [weak, root] {
        if (weak) weak->setGeometry(0, 0, root->width(), root->height());
    });
    return table;
}

}  // namespace earnings
