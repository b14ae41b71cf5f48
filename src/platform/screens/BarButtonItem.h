#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace platform {

// An item of a navigation bar: a custom view (usually a button) or a plain title with an action.
// The bar shows the custom view; the item owns it until the bar adopts it.
class BarButtonItem {
public:
    BarButtonItem() = default;
    explicit BarButtonItem(QWidget* customView) { setCustomView(customView); }
    BarButtonItem(const QString& title, std::function<void()> action) : m_title(title), m_action(std::move(action)) {}
    virtual ~BarButtonItem();

    void setCustomView(QWidget* view);
    QWidget* customView() const { return m_customView; }
    QString title() const { return m_title; }
    void trigger() const { if (m_action) m_action(); }

private:
    QPointer<QWidget> m_customView;
    QString m_title;
    std::function<void()> m_action;
};

// The title, title view and bar items a screen shows while it is on top of a navigation stack.
class NavigationItem {
public:
    QString title;
    QPointer<QWidget> titleView;  // the screen owns it; a bar shows it while the screen is on top
    std::shared_ptr<BarButtonItem> leftBarButtonItem;
    std::shared_ptr<BarButtonItem> rightBarButtonItem;
    bool hidesBackButton = false;
};

}  // namespace platform
