/*
 * Builds navigation-bar buttons and keeps a badge beside them. A value set on the item creates,
 * updates or removes the badge label; its size is measured from the text and kept as a frame in
 * the button's coordinates. Because that frame reaches outside the button, the label is hung in
 * the bar and the frame is translated there. An event filter on the button and its holder repeats
 * that placement whenever one of them moves, resizes, shows, hides or changes parent.
 */
#include "ui/CustomBarButtonItem.h"

#include <QEasingCurve>
#include <optional>

#include "platform/views/Animation.h"
#include "ui/UiStyle.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// The badge: a label on a rounded fill, clipped to that shape.
class BadgeLabel : public platform::Label {
public:
    explicit BadgeLabel(QWidget* parent) : platform::Label(parent) {}
    void setFill(const QColor& c) { m_fill = c; update(); }
    void setRadius(qreal r) { m_radius = r; update(); }
    // Draws the badge at a scale about the centre of a resting frame (the bounce, the shrink):
    // frame, corner and text grow or shrink together.
    void setScale(const QRect& resting, qreal restingRadius, qreal scale)
    {
        // The font is kept once, before the first scaling, so each step scales the original and
        // not the last result: 12 pt at 1.5 gives 18, then at 1.2 gives 14.4, not 21.6.
        if (!m_baseFont) m_baseFont = font();
        QFont f = *m_baseFont;
        // A QFont is sized in points or in pixels, and the unit not in use reads -1. The lower
        // limits keep the size above zero, which Qt requires, as the badge shrinks away.
        if (f.pointSizeF() > 0) f.setPointSizeF(std::max(0.5, f.pointSizeF() * scale));
        else if (f.pixelSize() > 0) f.setPixelSize(std::max(1, int(std::lround(f.pixelSize() * scale))));
        setFont(f);
        // The size scales and the centre stays: an 18 × 18 badge at 1.5 becomes 27 × 27, reaching
        // 4.5 further out on each side before rounding.
        const QSizeF size = QSizeF(resting.size()) * scale;
        const QPointF centre = QRectF(resting).center();
        setGeometry(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size).toRect());
        m_radius = restingRadius * scale;
        update();
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        {
            // The inner block ends this painter before the label paints its text over the fill, as
            // a widget takes one active painter at a time.
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
            p.fillPath(path, m_fill);
        }
        platform::Label::paintEvent(e);
    }

private:
    QColor m_fill = Qt::red;
    qreal m_radius = 0;
    std::optional<QFont> m_baseFont;
};

// The bounce's timing: control points (0.4, 1.3) and (1, 1), overshooting a little.
QEasingCurve bounceCurve()
{
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(0.4, 1.3), QPointF(1, 1), QPointF(1, 1));
    return c;
}
}  // namespace

// Follows the button and the holder it sits in, so the badge keeps its place beside the button.
class CustomBarButtonItem::BadgeTracker : public QObject {
public:
    explicit BadgeTracker(CustomBarButtonItem* item) : m_item(item) {}
    void watch(QWidget* w)
    {
        // placeBadge asks for the holder to be watched on each run, so a widget already in the
        // list is skipped. The list holds guarded pointers and does not own the widgets.
        if (w && !m_watched.contains(w)) {
            w->installEventFilter(this);
            m_watched.push_back(w);
        }
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ParentChange:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            // The badge itself is not watched, so placing it from here does not set off another
            // round.
            m_item->placeBadge();
            break;
        default:
            break;
        }
        return false;
    }

private:
    CustomBarButtonItem* m_item;
    QList<QPointer<QWidget>> m_watched;
};

CustomBarButtonItem::CustomBarButtonItem() : m_tracker(std::make_unique<BadgeTracker>(this)) { initializer(); }

CustomBarButtonItem::~CustomBarButtonItem()
{
    // The badge may live in the bar rather than in the button.
    if (m_badge) delete m_badge.data();
    // The button may outlive this item, so it stops reporting to the tracker before the tracker
    // goes.
    if (m_button) m_button->removeEventFilter(m_tracker.get());
}

// Runs in the constructor's body, so these values win over the initial ones written beside the
// members in the header. A changed default has to be changed here too.
void CustomBarButtonItem::initializer()
{
    badgeBGColor = Qt::red;
    badgeTextColor = Qt::white;
    badgeFont = platform::Label::systemFont(12);
    badgePadding = 6;
    badgeMinSize = 8;
    badgeOriginX = 9;
    badgeOriginY = -9;
    shouldHideBadgeAtZero = true;
    shouldAnimateBadge = true;
}

void CustomBarButtonItem::setButton(platform::Button* button, Action action)
{
    m_button = button;
    QPointer<platform::Button> weak = button;
    // The handler captures the action and a guarded pointer to the button, not the item, so it
    // does not itself depend on the item's lifetime.
    if (action) button->addTarget([weak, action] { action(weak.data()); });
    // Watched from the start, so the button's later move into a bar's holder reaches placeBadge.
    m_tracker->watch(button);
    setCustomView(button);
}

std::shared_ptr<CustomBarButtonItem> CustomBarButtonItem::initBarButtonWithTarget(const QString& normalImage,
                                                                                  const QString& hightedImage,
                                                                                  Action action)
{
    auto item = std::make_shared<CustomBarButtonItem>();
    auto* b = new platform::Button(QRectF(0, 0, 20, 30));
    if (!normalImage.isEmpty()) b->setImageNamed(normalImage, platform::Button::Normal);
    if (!hightedImage.isEmpty()) b->setImageNamed(hightedImage, platform::Button::Highlighted);
    item->setButton(b, std::move(action));
    return item;
}

std::shared_ptr<CustomBarButtonItem> CustomBarButtonItem::initBarButtonWithTarget(const QString& titleText,
                                                                                  Action action)
{
    auto item = std::make_shared<CustomBarButtonItem>();
    auto* b = new platform::Button(QRectF(0, 0, 60, 30));
    b->setBackgroundColor(Qt::transparent);
    b->setContentAlignment(platform::Button::ContentAlignment::Right);
    b->setFontSize(14);
    b->setTitle(titleText);
    b->setTitleColor(style::textItem(), platform::Button::Normal);
    b->setTitleColor(Qt::black, platform::Button::Highlighted);
    item->setButton(b, std::move(action));
    return item;
}

std::shared_ptr<CustomBarButtonItem> CustomBarButtonItem::initBarButtonWithTarget(const QString& titleText,
                                                                                  const QString& normalImage,
                                                                                  const QString& hightedImage,
                                                                                  QSizeF rect, Action action)
{
    auto item = std::make_shared<CustomBarButtonItem>();
    auto* b = new platform::Button(QRectF(QPointF(0, 0), rect));
    if (!normalImage.isEmpty()) b->setImageNamed(normalImage, platform::Button::Normal);
    if (!hightedImage.isEmpty()) b->setImageNamed(hightedImage, platform::Button::Highlighted);
    b->setContentAlignment(platform::Button::ContentAlignment::Right);
    b->setTitle(titleText, platform::Button::Normal);
    b->setTitle(titleText, platform::Button::Highlighted);
    b->setTitleColor(platform::rgb(239, 101, 26), platform::Button::Normal);
    b->setTitleColor(platform::rgb(211, 98, 41), platform::Button::Highlighted);
    item->setButton(b, std::move(action));
    return item;
}

void CustomBarButtonItem::setBadgeValue(const std::optional<QString>& value)
{
    // Kept whatever happens to the label: after "0" with shouldHideBadgeAtZero, badgeValue() still
    // gives "0" though no badge shows.
    m_badgeValue = value;
    if (!value || value->isEmpty()) {
        removeBadge();
        return;
    }
    if (*value == QLatin1String("0") && shouldHideBadgeAtZero) {
        removeBadge();
        return;
    }
    if (!m_badge) {
        if (!m_button) return;
        auto* label = new BadgeLabel(m_button);
        // The badge lies over the button's corner in the bar: a finger on it means the button.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setTextColor(badgeTextColor);
        label->setFill(badgeBGColor);
        label->setFont(badgeFont);
        label->setTextAlignment(Qt::AlignCenter);
        // Must be set before the calls below, as placeBadge and updateBadgeValueAnimated both
        // return at once without a badge.
        m_badge = label;
        // A first frame of 18 × 18, which holds until updateBadgeFrame has measured the text.
        m_badgeFrame = QRectF(badgeOriginX, badgeOriginY, 18, 18);
        placeBadge();
        label->show();
        updateBadgeValueAnimated(false);
    } else {
        updateBadgeValueAnimated(true);
    }
}

void CustomBarButtonItem::updateBadgeValueAnimated(bool animated)
{
    if (!m_badge || !m_badgeValue) return;
    // Compared before the label takes the new text; setting the same value again does not bounce.
    const bool bounce = animated && shouldAnimateBadge && m_badge->text() != *m_badgeValue;
    m_badge->setText(*m_badgeValue);
    platform::Animation::animate(animated ? 0.2 : 0.0, [this] { updateBadgeFrame(); });
    if (bounce) {
        // A changed value bounces: scale 1.5 back to 1.0 over 0.2 s.
        ++m_bounces;
        QPointer<platform::Label> badge = m_badge;
        const QRect resting = m_badge->geometry();
        const qreal radius = m_badgeCornerRadius;
        const QEasingCurve curve = bounceCurve();
        platform::Animation::animateValue(
            0.2,
            [badge, resting, radius, curve](double t) {
                if (!badge) return;
                // The curve is applied here, which is why the animation itself runs linear.
                // Progress 0 gives scale 1.5 and progress 1 gives 1.0; where the curve overshoots
                // to 1.02 the scale dips to 0.99.
                const qreal scale = 1.5 + (1.0 - 1.5) * curve.valueForProgress(t);
                // The cast holds because setBadgeValue, the one place that gives m_badge a label,
                // makes a BadgeLabel. The same goes for the other casts below.
                static_cast<BadgeLabel*>(badge.data())->setScale(resting, radius, scale);
            },
            {}, platform::Animation::Curve::Linear);
    }
}

platform::Label* CustomBarButtonItem::duplicateLabel(const platform::Label* label)
{
    // The copy has no parent, so the caller owns it and must delete it.
    auto* copy = new platform::Label(QRectF(label->geometry()));
    copy->setFont(label->font());
    copy->setText(label->text());
    return copy;
}

void CustomBarButtonItem::updateBadgeFrame()
{
    if (!m_badge) return;
    std::unique_ptr<platform::Label> measure(duplicateLabel(m_badge));
    const QSizeF fitted = measure->sizeThatFits(QSizeF());
    const qreal fittedW = std::ceil(fitted.width());
    const qreal fittedH = std::ceil(fitted.height());
    // The width is at least the height, so short text gets a circle and longer text a pill. With
    // padding 6, text of 7 × 15 gives 21 × 21 and a corner radius of 10.5; text of 24 × 15 gives
    // 30 × 21 with the same radius.
    const qreal h = std::max(fittedH, badgeMinSize);
    const qreal w = std::max(fittedW, h);
    m_badgeFrame = QRectF(badgeOriginX, badgeOriginY, w + badgePadding, h + badgePadding);
    m_badgeCornerRadius = (h + badgePadding) / 2;
    static_cast<BadgeLabel*>(m_badge.data())->setRadius(m_badgeCornerRadius);
    placeBadge();
}

void CustomBarButtonItem::removeBadge()
{
    if (!m_badge) return;
    QPointer<platform::Label> badge = m_badge;
    // Let go before the animation starts: a value set during the shrink makes a new label, and
    // placeBadge no longer touches the old one. From here the old label is held by the callbacks'
    // guarded pointers, and the last one deletes it.
    m_badge = nullptr;
    // Shrinks to nothing about its centre, then goes.
    const QRect resting = badge->geometry();
    const qreal radius = m_badgeCornerRadius;
    platform::Animation::animateValue(
        0.2,
        [badge, resting, radius](double t) {
            if (badge) static_cast<BadgeLabel*>(badge.data())->setScale(resting, radius, 1.0 - t);
        },
        [badge](bool) {
            if (badge) delete badge.data();
        });
}

void CustomBarButtonItem::placeBadge()
{
    if (!m_badge || !m_button) return;
    // The holder the bar put the button in, and the bar around it.
    QWidget* holder = m_button->parentWidget();
    // The button's grandparent is taken as the bar. Until the button sits that deep, the badge
    // stays its child and uses the frame untranslated.
    QWidget* host = holder ? holder->parentWidget() : nullptr;
    // The holder can change when the button moves to another bar, so it is looked up and watched
    // again on each placement; a null holder is ignored.
    m_tracker->watch(holder);
    if (!host) {
        if (m_badge->parentWidget() != m_button) m_badge->setParent(m_button);
        m_badge->setGeometry(m_badgeFrame.toRect());
        m_badge->setVisible(true);
        return;
    }
    // Qt hides a widget when its parent changes, so the visibility has to be set again after this.
    if (m_badge->parentWidget() != host) m_badge->setParent(host);
    const QPoint origin = m_button->mapTo(host, QPoint(0, 0));
    // With the button at (10, 7) in the bar, a badge frame at (9, -9) lands at (19, -2).
    m_badge->setGeometry(m_badgeFrame.translated(origin).toRect());
    // Asks whether the button would show if the bar did, so a bar that is hidden for now does not
    // leave the badge marked hidden.
    m_badge->setVisible(m_button->isVisibleTo(host));
    m_badge->raise();
}

}  // namespace ui
