#pragma once

#include "platform/screens/ViewController.h"

#include <QPointer>

class QAbstractButton;

namespace platform {

class Label;
class View;

// A stack of screens under a navigation bar (a 20-point status bar plus a 44-point bar). The top
// screen's view fills the area below the bar, so a screen lays out from y = 0 under it.
class NavigationController : public ViewController {
    Q_OBJECT
public:
    static constexpr int kStatusBarHeight = 20;
    static constexpr int kBarHeight = 44;
    static constexpr int kTopHeight = kStatusBarHeight + kBarHeight;

    explicit NavigationController(std::shared_ptr<ViewController> root);
    static std::shared_ptr<NavigationController> create(std::shared_ptr<ViewController> root);

    void pushViewController(const std::shared_ptr<ViewController>& vc, bool animated);
    std::shared_ptr<ViewController> popViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToViewController(const std::shared_ptr<ViewController>& vc,
                                                                      bool animated);
    void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& stack, bool animated);

    std::vector<std::shared_ptr<ViewController>> viewControllers() const { return m_stack; }
    std::shared_ptr<ViewController> topViewController() const;
    std::shared_ptr<ViewController> visibleViewController() const;

    void setNavigationBarHidden(bool hidden, bool animated = false);
    bool isNavigationBarHidden() const { return m_barHidden; }
    View* navigationBar() const { return m_bar; }
    void setBarTintColor(const QColor& color);
    void setTitleColor(const QColor& color);
    // Shows the top screen's title and items.
    void updateBar();
    // Area the top screen's view fills, in this controller's view.
    QRect contentRect() const;

    // The back button a tap could reach now in that window: the left button of the bar on top
    // (the top screen's own left item, or the bar's "返回") while its stack holds more than one
    // screen, shown, enabled and under nothing (a presented screen, an alert, a sheet, a blocking
    // spinner). Null on a stack's root, whose left button is no back button.
    static QAbstractButton* backButtonOnTop(const QWidget* window);

protected:
    void loadView() override;
    void viewDidLayoutSubviews() override;
    std::vector<std::shared_ptr<ViewController>> appearanceChildren() const override;

private:
    void install(const std::shared_ptr<ViewController>& vc);
    void uninstall(const std::shared_ptr<ViewController>& vc);
    void transition(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to,
                    bool animated);
    void layout();

    std::vector<std::shared_ptr<ViewController>> m_stack;
    QPointer<View> m_bar;
    QPointer<Label> m_titleLabel;
    QPointer<QWidget> m_leftHolder;
    QPointer<QWidget> m_rightHolder;
    QPointer<QWidget> m_shownTitleView;
    QPointer<QWidget> m_defaultBack;
    bool m_barHidden = false;
    bool m_barHiddenByScreen = false;
};

}  // namespace platform
