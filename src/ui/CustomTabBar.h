#pragma once

#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/View.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <vector>

namespace ui {

class CustomTabBar;

// The images of one tab by button state: "Default", "Highlighted", "Selected" and, optionally,
// "Selected|Highlighted".
using TabImageDic = QMap<QString, QString>;

// Asked before and told after a tab button is selected. Both optional.
class CustomTabBarDelegate {
public:
    virtual ~CustomTabBarDelegate() = default;
    virtual bool tabBarShouldSelectIndex(CustomTabBar& /*tabBar*/, int /*index*/) { return true; }
    virtual void tabBarDidSelectIndex(CustomTabBar& /*tabBar*/, int /*index*/) {}
};

// A bar of image buttons, one per tab, at equal widths across the bar; each button's tag is its
// tab index.
class CustomTabBar : public platform::View {
    Q_OBJECT
public:
    CustomTabBar(const QRectF& frame, const std::vector<TabImageDic>& buttonImages, QWidget* parent = nullptr);

    void setDelegate(CustomTabBarDelegate* delegate) { m_delegate = delegate; }
    void setBackgroundImage(const QString& imageName);
    platform::ImageView* backgroundView() const { return m_backgroundView; }
    const std::vector<QPointer<platform::Button>>& buttons() const { return m_buttons; }

    // Marks the button and tells the delegate.
    void selectTabAtIndex(int index);
    // Marks the button whose tag is the index, and no other, without the delegate.
    void changeTabAtIndex(int index);
    void insertTabWithImageDic(const TabImageDic& dic, int index);
    void removeTabAtIndex(int index);

    // An optional selection marker that slides to the selected button.
    void setAnimatedView(QWidget* view);
    QWidget* animatedView() const { return m_animatedView; }

private:
    platform::Button* makeButton(const TabImageDic& dic, int tag, bool withSelectedHighlighted);
    void tabTapped(platform::Button* button);
    void layoutButtons();

    CustomTabBarDelegate* m_delegate = nullptr;
    QPointer<platform::ImageView> m_backgroundView;
    std::vector<QPointer<platform::Button>> m_buttons;
    QPointer<QWidget> m_animatedView;
};

}  // namespace ui
