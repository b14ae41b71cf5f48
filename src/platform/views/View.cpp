/*
 * Draws a rounded, bordered rectangle and holds the helpers that decide which widgets take touches
 * and keys. Locking sets the mouse attribute on one widget, takes focus from it and its
 * descendants, then sends each of them an event; a widget's former focus policy waits in a dynamic
 * property until it is unlocked. The covering tests climb from a widget towards its window and
 * compare it with the siblings stacked above it at each level, so they depend on child order,
 * which addSubview changes with raise().
 */
#include "platform/views/View.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <vector>

namespace platform {

View::View(QWidget* parent) : QWidget(parent) {}

View::View(const QRectF& frame, QWidget* parent) : QWidget(parent) { setFrame(frame); }

// The frame is rounded to whole pixels, so frame() gives back the rounded one: an x of 10.4 reads
// back as 10.
void View::setFrame(const QRectF& frame) { setGeometry(frame.toRect()); }

void View::setBackgroundColor(const QColor& color)
{
    m_background = color;
    update();
}

void View::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

void View::setBorder(qreal width, const QColor& color)
{
    m_borderWidth = width;
    m_borderColor = color;
    update();
}

void View::setAlpha(qreal alpha)
{
    m_alpha = std::clamp<qreal>(alpha, 0.0, 1.0);
    if (m_alpha >= 1.0) {
        // Qt deletes the effect it lets go of here, so the next alpha below 1 finds none and makes
        // a new one.
        setGraphicsEffect(nullptr);
    } else {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(effect);
        }
        effect->setOpacity(m_alpha);
    }
}

void View::addSubview(QWidget* child)
{
    child->setParent(this);
    // Qt hides a widget when its parent changes, so it has to be shown again even if it was
    // visible before.
    child->show();
    child->raise();
}

void View::removeFromSuperview()
{
    hide();
    // From here on no parent deletes this view; whoever removed it must keep or delete it.
    setParent(nullptr);
}

QWidget* View::viewWithTag(int tag)
{
    // This view is tested before its descendants. Tags start at 0, so asking an untagged view for
    // 0 returns the view itself.
    if (m_tag == tag) return this;
    const auto children = findChildren<QWidget*>();
    for (QWidget* w : children)
        if (tagOf(w) == tag) return w;
    return nullptr;
}

void View::paintEvent(QPaintEvent*)
{
    if (m_background.alpha() == 0 && m_borderWidth <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen draws half its width on either side of the path, so the path is inset by half the
    // border. With a border of 2, a 100 by 40 view gets a path of 98 by 38 at (1, 1), and the
    // stroke stays inside the widget.
    const QRectF r = QRectF(rect()).adjusted(m_borderWidth / 2, m_borderWidth / 2, -m_borderWidth / 2, -m_borderWidth / 2);
    QPainterPath path;
    path.addRoundedRect(r, m_cornerRadius, m_cornerRadius);
    p.fillPath(path, m_background);
    if (m_borderWidth > 0) {
        p.setPen(QPen(m_borderColor, m_borderWidth));
        p.drawPath(path);
    }
}

void View::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emit layoutChanged();
}

void View::setUserInteractionEnabled(bool enabled) { platform::setUserInteractionEnabled(this, enabled); }

namespace {
const char* const kLockedFocusPolicy = "qorvLockedFocusPolicy";

void lockFocus(QWidget* w, bool locked)
{
    const QVariant kept = w->property(kLockedFocusPolicy);
    if (locked) {
        // Only the first lock stores the policy. A second one would store NoFocus, and unlocking
        // could then not bring the real policy back.
        if (!kept.isValid()) w->setProperty(kLockedFocusPolicy, int(w->focusPolicy()));
        w->setFocusPolicy(Qt::NoFocus);
        if (w->hasFocus()) w->clearFocus();
    } else if (kept.isValid()) {
        w->setFocusPolicy(Qt::FocusPolicy(kept.toInt()));
        // Setting an invalid QVariant removes the property, so the next lock stores the policy
        // afresh.
        w->setProperty(kLockedFocusPolicy, QVariant());
    }
}
}  // namespace

void setUserInteractionEnabled(QWidget* widget, bool enabled)
{
    if (!widget) return;
    widget->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
    lockFocus(widget, !enabled);
    const QList<QWidget*> children = widget->findChildren<QWidget*>();
    for (QWidget* child : children) {
        // A child locked on its own stays locked when its parent opens again.
        if (!enabled || !child->testAttribute(Qt::WA_TransparentForMouseEvents)) lockFocus(child, !enabled);
    }
    // A widget may take away children of its own as it hears of the change.
    std::vector<QPointer<QWidget>> told{widget};
    told.insert(told.end(), children.cbegin(), children.cend());
    for (const QPointer<QWidget>& w : told) {
        // sendEvent delivers before it returns, so an event on the stack is enough.
        QEvent changed(userInteractionChangeEvent());
        if (w) QCoreApplication::sendEvent(w, &changed);
    }
}

QEvent::Type userInteractionChangeEvent()
{
    // Registered once and kept, since each call of registerEventType hands out another number.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool isUserInteractionEnabled(const QWidget* widget)
{
    // The attribute is set only on the widget that was locked, so its ancestors have to be asked
    // as well.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->testAttribute(Qt::WA_TransparentForMouseEvents)) return false;
    return widget != nullptr;
}

namespace {
// Whether, at some level from the widget up to its window, a later sibling that takes touches
// (and that `passes` does not let through) lies over all of what shows of it. A level where
// nothing of it shows covers it when `hiddenCovers` says so, and is passed over otherwise.
bool coveredAtSomeLevel(const QWidget* widget, bool hiddenCovers, const std::function<bool(const QWidget*)>& passes)
{
    // Each level is judged by itself, and one sibling has to contain the whole shown part; two
    // that cover half each do not count. A widget 40 wide at x 80 in a parent 100 wide shows only
    // x 80 to 100, so a sibling over that strip is enough.
    for (const QWidget* w = widget; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        const QRect shown = w->geometry() & parent->rect();
        if (shown.isEmpty()) {
            if (hiddenCovers) return true;
            continue;
        }
        // Later siblings lie above.
        const QObjectList& siblings = parent->children();
        // Should the widget not be found, indexOf gives -1, i starts at 0 and the loop is skipped.
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(w)) + 1; i > 0 && i < siblings.size(); ++i) {
            if (!siblings[i]->isWidgetType()) continue;
            const auto* above = static_cast<const QWidget*>(siblings[i]);
            if (above->isWindow() || !above->isVisible() || above->testAttribute(Qt::WA_TransparentForMouseEvents))
                continue;
            if (passes && passes(above)) continue;
            if (above->geometry().contains(shown)) return true;
        }
    }
    return false;
}
}  // namespace

bool isCovered(const QWidget* widget)
{
    if (!widget || !widget->isVisible()) return true;
    return coveredAtSomeLevel(widget, true, {});
}

bool liesUnderAnotherView(const QWidget* widget, const std::function<bool(const QWidget*)>& passes)
{
    return widget && coveredAtSomeLevel(widget, false, passes);
}

namespace {
const char* const kScreenView = "qorvScreenView";
}  // namespace

void markScreenView(QWidget* view)
{
    if (view) view->setProperty(kScreenView, true);
}

QWidget* screenViewOf(const QWidget* widget)
{
    // The search starts at the parent, so a marked view belongs to the screen around it, not to
    // itself.
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (w->property(kScreenView).toBool()) return w;
    return nullptr;
}

int tagOf(const QWidget* widget)
{
    if (auto* v = qobject_cast<const View*>(widget)) return v->tag();
    // A property never set converts to 0, the same tag an untouched View has.
    return widget ? widget->property("qorvTag").toInt() : 0;
}

void setTagOf(QWidget* widget, int tag)
{
    if (auto* v = qobject_cast<View*>(widget)) v->setTag(tag);
    else if (widget) widget->setProperty("qorvTag", tag);
}

}  // namespace platform
