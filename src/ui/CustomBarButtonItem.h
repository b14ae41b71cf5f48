#pragma once

#include "platform/screens/BarButtonItem.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <memory>
#include <optional>

namespace ui {

// A navigation-bar item whose custom view is a button (image, title or both), with an optional
// numeric badge standing above the button's top-right corner.
class CustomBarButtonItem : public platform::BarButtonItem {
public:
    using Action = std::function<void(platform::Button* sender)>;

    // A 20 × 30 image button: the normal image and the highlighted one.
    static std::shared_ptr<CustomBarButtonItem> initBarButtonWithTarget(const QString& normalImage,
                                                                        const QString& hightedImage,
                                                                        Action action);
    // A 60 × 30 text button, right-aligned system font 14, dark grey (black while pressed).
    static std::shared_ptr<CustomBarButtonItem> initBarButtonWithTarget(const QString& titleText, Action action);
    // A button of the given size with optional images and a right-aligned orange title.
    static std::shared_ptr<CustomBarButtonItem> initBarButtonWithTarget(const QString& titleText,
                                                                        const QString& normalImage,
                                                                        const QString& hightedImage,
                                                                        QSizeF rect, Action action);

    CustomBarButtonItem();
    ~CustomBarButtonItem() override;

    platform::Button* buttonView() const { return m_button; }

    // Badge. An empty or missing value removes it; "0" removes it while shouldHideBadgeAtZero.
    void setBadgeValue(const std::optional<QString>& value);
    void setBadgeValue(const QString& value) { setBadgeValue(std::optional<QString>(value)); }
    std::optional<QString> badgeValue() const { return m_badgeValue; }
    void removeBadge();
    void updateBadgeValueAnimated(bool animated);
    void updateBadgeFrame();
    // A label with the frame, text and font of the given one, for measuring.
    static platform::Label* duplicateLabel(const platform::Label* label);

    // The badge label while one is shown.
    platform::Label* badge() const { return m_badge; }
    // The badge's frame in the button's coordinates (it may stand above the button).
    QRectF badgeFrame() const { return m_badgeFrame; }
    qreal badgeCornerRadius() const { return m_badgeCornerRadius; }
    // How many times a changed value bounced the badge.
    int bounceCount() const { return m_bounces; }

    QColor badgeBGColor = Qt::red;
    QColor badgeTextColor = Qt::white;
    QFont badgeFont = platform::Label::systemFont(12);
    qreal badgePadding = 6;
    qreal badgeMinSize = 8;
    qreal badgeOriginX = 9;
    qreal badgeOriginY = -9;
    bool shouldHideBadgeAtZero = true;
    bool shouldAnimateBadge = true;

private:
    class BadgeTracker;
    void initializer();
    void setButton(platform::Button* button, Action action);
    // Places the badge: the button clips its children, so the badge is shown in the navigation bar
    // that holds the button, at the same place relative to the button.
    void placeBadge();

    QPointer<platform::Button> m_button;
    QPointer<platform::Label> m_badge;
    std::optional<QString> m_badgeValue;
    QRectF m_badgeFrame;
    qreal m_badgeCornerRadius = 0;
    int m_bounces = 0;
    std::unique_ptr<BadgeTracker> m_tracker;
};

}  // namespace ui
