#include "platform/lists/ScrollView.h"
#include "platform/views/OwnKeys.h"

#include "platform/core/Timer.h"
#include "platform/lists/Fling.h"
#include "platform/lists/PickerView.h"
#include "platform/lists/TableView.h"
#include "platform/views/Animation.h"
#include "platform/views/Overlay.h"
#include "platform/views/View.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>
#include <QChildEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <optional>

namespace platform {

namespace {
constexpr qreal kDragThreshold = 6;     // points a press moves before it becomes a drag
// One filter of a kind watches the whole application, from the first list made on.
template <typename Filter>
void installOnce()
{
    static Filter* filter = nullptr;
    if (!filter && QCoreApplication::instance()) {
        filter = new Filter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
}

// A drag that starts on a button inside a scroll view's content scrolls the content, as on the
// phone: once the press has moved far enough, the button is let go outside itself (so it does not
// fire) and the rest of the drag goes to the scroll view.
class DragHandOff : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        switch (ev->type()) {
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(ev);
            if (me->button() != Qt::LeftButton) return false;
            if (qobject_cast<ScrollView*>(obj)) {
                m_button = nullptr;
                return false;
            }
            auto* w = qobject_cast<QAbstractButton*>(obj);
            if (!w || m_button == w) return false;
            m_button = w;
            m_view = enclosingScrollView(w);
            if (!m_view) {
                m_button = nullptr;
                return false;
            }
            m_pressGlobal = me->globalPosition();
            m_pressTime = me->timestamp();
            m_stolen = false;
            return false;
        }
        case QEvent::MouseMove: {
            if (!m_button || obj != m_button) return false;
            auto* me = static_cast<QMouseEvent*>(ev);
            if (!m_view) {
                m_button = nullptr;
                return false;
            }
            if (!m_stolen) {
                const QPointF d = me->globalPosition() - m_pressGlobal;
                if (std::abs(d.x()) < kDragThreshold && std::abs(d.y()) < kDragThreshold) return false;
                m_stolen = true;
                // Let the button go far outside itself: no click.
                const QPointF away(-10000, -10000);
                QMouseEvent up(QEvent::MouseButtonRelease, away, m_button->mapToGlobal(away), Qt::LeftButton,
                               Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(m_button, &up);
                forward(QEvent::MouseButtonPress, m_pressGlobal, m_pressTime, Qt::LeftButton);
            }
            forward(QEvent::MouseMove, me->globalPosition(), me->timestamp(), Qt::LeftButton);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            if (!m_button || obj != m_button) return false;
            auto* me = static_cast<QMouseEvent*>(ev);
            const bool stolen = m_stolen;
            m_button = nullptr;
            m_stolen = false;
            if (!stolen || !m_view) return false;
            forward(QEvent::MouseButtonRelease, me->globalPosition(), me->timestamp(), Qt::NoButton);
            return true;
        }
        default:
            return false;
        }
    }

private:
    static ScrollView* enclosingScrollView(QWidget* w)
    {
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* sv = qobject_cast<ScrollView*>(p)) return w->isAncestorOf(sv) ? nullptr : sv;
        return nullptr;
    }
    void forward(QEvent::Type type, QPointF global, quint64 time, Qt::MouseButtons buttons)
    {
        const QPointF local = m_view->mapFromGlobal(global);
        QMouseEvent e(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
        e.setTimestamp(time);
        QCoreApplication::sendEvent(m_view, &e);
    }
    QPointer<QAbstractButton> m_button;
    QPointer<ScrollView> m_view;
    QPointF m_pressGlobal;
    quint64 m_pressTime = 0;
    bool m_stolen = false;
};


// Controls that use the scrolling keys themselves (text, sliders, spin boxes, scroll areas, the
// picker's wheels).
bool keepsItsKeys(QWidget* w)
{
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
           qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractSlider*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QAbstractScrollArea*>(w) || qobject_cast<ScrollView*>(w) || qobject_cast<PickerView*>(w) ||
           w->property(kKeepsItsKeys).toBool();
}

// The scrolling keys (arrows up and down, Page Up/Down, Home, End) go to lists:
// - a focused control that would spend them otherwise (a button moves the focus with the arrows)
//   passes them to the list it lies in (a list of rows, scrolling or not), or to the main list;
//   Left and Right too, to a list of rows, which moves the keys through a row's controls with
//   them, and else leaves them to the control;
// - the keys that nothing took on their way up to the window (nothing has the focus, or the
//   focused field and the views around it do not scroll) go to the window's main list.
class ListKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() != QEvent::KeyPress || m_routing) return false;
        auto* key = static_cast<QKeyEvent*>(ev);
        const bool sideways = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right;
        if (sideways && (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        if (sideways && obj == QApplication::focusWidget() && obj->property(kTurnsSideways).toBool()) return false;
        if (!sideways && !rowKeyOf(key->key())) return false;
        // Only the focused widget and the windows matter here. The receiver is matched against
        // them by address, without a call on it: keys also reach objects of the web engine's
        // scene that are being torn down while a web view hides.
        QWidget* focus = QApplication::focusWidget();
        QWidget* w = (focus && obj == focus) ? focus : nullptr;
        if (!w) {
            const QWidgetList windows = QApplication::topLevelWidgets();
            for (QWidget* window : windows) {
                if (obj == window) {
                    w = window;
                    break;
                }
            }
        }
        if (!w) return false;
        ScrollView* list = nullptr;
        if (w->isWindow()) {
            if (sideways) return false;
            list = ScrollView::mainScrollView(w);
            // A list that had the key already on its way up is not asked again.
            if (list && focus && (list == focus || list->isAncestorOf(focus))) return false;
        } else if (w == focus && !keepsItsKeys(w)) {
            for (QWidget* p = w->parentWidget(); p && !list; p = p->parentWidget()) {
                if (auto* rows = qobject_cast<TableView*>(p)) list = rows;
                else if (auto* s = qobject_cast<ScrollView*>(p); s && !sideways && s->isScrollEnabled() && s->scrollsVertically())
                    list = s;
            }
            if (!list && !sideways) list = ScrollView::mainScrollView(w->window());
        }
        if (!list) return false;
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), ushort(key->count()));
        m_routing = true;
        QCoreApplication::sendEvent(list, &copy);
        m_routing = false;
        return copy.isAccepted();
    }

private:
    bool m_routing = false;
};

// A field Tab or Shift+Tab gives the keys to comes into view in every list around it, as a scroll
// area brings in the widget Tab moves to: what is typed next is seen where it goes. A click or a
// screen handing the keys back moves nothing (what was clicked is in view; a list the broker
// turned stays where it was turned to).
class TabbedIntoView : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() != QEvent::FocusIn) return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(ev)->reason();
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) return false;
        // Matched by address, as the keys are: the receiver may be part of a page being torn down.
        QWidget* focus = QApplication::focusWidget();
        if (!focus || obj != focus) return false;
        for (QWidget* p = focus->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
            if (auto* list = qobject_cast<ScrollView*>(p)) list->ensureWidgetVisible(focus);
        }
        return false;
    }
};

}  // namespace

// The thin bar at the right edge that shows where the content is while it moves.
class ScrollView::Indicator : public QWidget {
public:
    explicit Indicator(ScrollView* owner) : QWidget(owner), m_owner(owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_hide.setSingleShot(true);
        m_hide.setInterval(500);
        QObject::connect(&m_hide, &QTimer::timeout, this, [this] { hide(); });
        hide();
    }
    void flash()
    {
        const qreal ch = m_owner->contentSize().height();
        const qreal h = m_owner->height();
        // With movements made at once (tests, the screens tour) nothing moves for the bar to
        // follow, and a bar left on a wall-clock timer would show or not by how busy the machine is.
        if (!m_owner->showsVerticalScrollIndicator() || ch <= h || h <= 0 || Animation::isInstant()) {
            hide();
            return;
        }
        const qreal track = h - 6;
        const qreal len = std::max<qreal>(36, track * h / ch);
        const qreal range = std::max<qreal>(1, ch - h);
        const qreal pos = std::clamp(m_owner->contentOffset().y() / range, 0.0, 1.0) * (track - len);
        setGeometry(QRectF(m_owner->width() - 6, 3 + pos, 3, len).toRect());
        show();
        raise();
        m_hide.start();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 90));
        p.drawRoundedRect(QRectF(rect()), 1.5, 1.5);
    }

private:
    ScrollView* m_owner;
    QTimer m_hide;
};

ScrollView::ScrollView(QWidget* parent) : QWidget(parent)
{
    installOnce<DragHandOff>();
    installOnce<ListKeys>();
    installOnce<TabbedIntoView>();
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("scrollContent"));
    m_content->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    placeContent();
}

ScrollView::ScrollView(const QRectF& frame, QWidget* parent) : ScrollView(parent) { setFrame(frame); }

ScrollView::~ScrollView()
{
    stopAnimation();
    if (m_wheelEnd) m_wheelEnd->invalidate();
}

void ScrollView::setBackgroundColor(const QColor& color)
{
    m_background = color;
    update();
}

void ScrollView::setTag(int t) { setTagOf(this, t); }
int ScrollView::tag() const { return tagOf(this); }

void ScrollView::setContentSize(const QSizeF& size)
{
    if (size == m_contentSize) return;
    m_contentSize = size;
    placeContent();
    emit contentSizeChanged();
}

void ScrollView::setContentInset(const EdgeInsets& inset)
{
    m_inset = inset;
}

QPointF ScrollView::minimumContentOffset() const { return QPointF(-m_inset.left, -m_inset.top); }

QPointF ScrollView::maximumContentOffset() const
{
    const qreal maxX = std::max(m_contentSize.width() + m_inset.right - width(), -m_inset.left);
    const qreal maxY = std::max(m_contentSize.height() + m_inset.bottom - height(), -m_inset.top);
    return QPointF(maxX, maxY);
}

QPointF ScrollView::clamp(const QPointF& o) const
{
    const QPointF lo = minimumContentOffset(), hi = maximumContentOffset();
    return QPointF(std::clamp(o.x(), lo.x(), hi.x()), std::clamp(o.y(), lo.y(), hi.y()));
}

void ScrollView::placeContent()
{
    // The content area covers at least the view, so children placed at the view's own size (a
    // placeholder over an empty list) show.
    const int w = int(std::ceil(std::max<qreal>(m_contentSize.width(), width())));
    const int h = int(std::ceil(std::max<qreal>(m_contentSize.height(), height())));
    m_content->setGeometry(int(std::lround(-m_offset.x())), int(std::lround(-m_offset.y())), w, h);
}

void ScrollView::keepOffsetWithinContent()
{
    const QPointF lo = minimumContentOffset(), hi = maximumContentOffset();
    const QPointF wanted = m_heldOffset.value_or(m_offset);
    // Past the end of the content it stops at the end; pulled past the top (a refresh under way)
    // it stays.
    const auto fit = [](qreal want, qreal low, qreal high) { return want > high ? std::max(low, high) : want; };
    const QPointF fitted(fit(wanted.x(), lo.x(), hi.x()), fit(wanted.y(), lo.y(), hi.y()));
    if (fitted != m_offset) {
        stopAnimation();
        m_decelerating = false;
        m_keepingOffset = true;
        applyOffset(fitted);
        m_keepingOffset = false;
    }
    if (fitted == wanted) m_heldOffset.reset();
    else m_heldOffset = wanted;
}

void ScrollView::applyOffset(const QPointF& offset)
{
    if (!m_keepingOffset) m_heldOffset.reset();
    if (offset == m_offset) return;
    m_offset = offset;
    placeContent();
    contentOffsetChanged();
    if (m_pressed || m_decelerating || m_animation || m_wheeling) {
        if (!m_indicator) m_indicator = new Indicator(this);
        m_indicator->flash();
    }
    if (auto d = m_delegate.lock()) d->scrollViewDidScroll(*this);
    emit didScroll();
    update();
}

void ScrollView::stopAnimation()
{
    if (m_animation) {
        m_animation->disconnect(this);
        m_animation->stop();
        m_animation->deleteLater();
    }
    m_animation = nullptr;
}

void ScrollView::setContentOffset(const QPointF& offset, bool animated)
{
    stopAnimation();
    m_decelerating = false;
    if (!animated || Animation::isInstant() || offset == m_offset) {
        applyOffset(offset);
        if (auto d = m_delegate.lock(); animated && d) d->scrollViewDidEndScrollingAnimation(*this);
        return;
    }
    auto* anim = new QVariantAnimation(this);
    anim->setStartValue(m_offset);
    anim->setEndValue(offset);
    anim->setDuration(300);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { applyOffset(v.toPointF()); });
    connect(anim, &QVariantAnimation::finished, this, [this, offset] {
        m_animation = nullptr;
        applyOffset(offset);
        if (auto d = m_delegate.lock()) d->scrollViewDidEndScrollingAnimation(*this);
    });
    m_animation = anim;
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void ScrollView::scrollRectToVisible(const QRectF& rect, bool animated)
{
    QPointF o = m_offset;
    if (rect.top() < o.y()) o.setY(rect.top());
    else if (rect.bottom() > o.y() + height()) o.setY(rect.bottom() - height());
    if (rect.left() < o.x()) o.setX(rect.left());
    else if (rect.right() > o.x() + width()) o.setX(rect.right() - width());
    setContentOffset(clamp(o), animated);
}

void ScrollView::ensureWidgetVisible(const QWidget* child, int xmargin, int ymargin)
{
    if (!child || !m_content->isAncestorOf(child)) return;
    // The part of the view a person sees: the views around it may cut it off (a screen shorter
    // than its list, the window's edge).
    QRectF view(rect());
    for (const QWidget* w = this; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        const QWidget* around = w->parentWidget();
        view &= QRectF(QPointF(mapFrom(around, QPoint(0, 0))), QSizeF(around->size()));
    }
    const QRectF wanted(QPointF(child->mapTo(m_content, QPoint(0, 0))), QSizeF(child->size()));
    // What the list lays over its own top edge there (a plain list's pinned section header) hides
    // what passes under it.
    view.setTop(view.top() + coveredTop(wanted.top()));
    if (view.isEmpty()) return;
    const QRectF shown = view.translated(m_offset);  // in content coordinates
    if (shown.contains(wanted)) return;
    const QRectF around = wanted.adjusted(-xmargin, -ymargin, xmargin, ymargin);
    // Where the shown part starts along one axis: centred on the widget when it cannot show whole
    // with its margins, else moved the least distance that brings the nearer edge in.
    const auto start = [](qreal lo, qreal hi, qreal shownLo, qreal size) {
        if (hi - lo > size) return (lo + hi) / 2 - size / 2;
        if (hi > shownLo + size) return hi - size;
        if (lo < shownLo) return lo;
        return shownLo;
    };
    const QPointF o(start(around.left(), around.right(), shown.left(), shown.width()) - view.left(),
                    start(around.top(), around.bottom(), shown.top(), shown.height()) - view.top());
    setContentOffset(clamp(o), false);
}

void ScrollView::addSubview(QWidget* child)
{
    if (!child) return;
    if (child->property("qorvScrollOverlay").toBool()) {
        // Views that follow the scroll themselves (the refresh control) sit over the content.
        child->setParent(this);
        child->show();
        child->raise();
        return;
    }
    child->setParent(m_content);
    child->show();
    child->raise();
}

void ScrollView::raiseOverlays()
{
    m_content->lower();
}

bool ScrollView::event(QEvent* event)
{
    if (event->type() == QEvent::ChildAdded && m_content) {
        // Direct children other than the content are overlays and stay above it.
        m_content->lower();
    }
    return QWidget::event(event);
}

void ScrollView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeContent();
    emit contentSizeChanged();
    contentOffsetChanged();
    // Back to the size it had: back to the offset it had then, unless the person holds the view.
    if (m_heldOffset && !m_pressed && !isDragging()) keepOffsetWithinContent();
}

void ScrollView::paintEvent(QPaintEvent*)
{
    if (m_background.alpha() == 0) return;
    QPainter p(this);
    p.fillRect(rect(), m_background);
}

void ScrollView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // A press ends a wheel turn, as lifting the hand from the wheel would have.
    endWheelTurn();
    const bool wasMoving = m_decelerating || m_animation;
    stopAnimation();
    if (m_decelerating) finishDeceleration();
    m_pressed = true;
    m_dragging = false;
    m_swiping = false;
    m_lockAxis = 0;
    m_pressPos = m_lastPos = event->position();
    m_pressOffset = m_offset;
    m_lastTime = event->timestamp();
    m_velocity = {};
    // A press that stops a moving list only stops it; it does not tap a row.
    if (!wasMoving) pressBegan(event->position());
    event->accept();
}

void ScrollView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed) {
        event->ignore();
        return;
    }
    const QPointF pos = event->position();
    const QPointF total = pos - m_pressPos;
    if (!m_dragging && !m_swiping) {
        if (std::abs(total.x()) < kDragThreshold && std::abs(total.y()) < kDragThreshold) return;
        pressCancelled();
        const bool horizontal = std::abs(total.x()) > std::abs(total.y());
        if (horizontal && beginSwipe(m_pressPos, total.x())) {
            m_swiping = true;
        } else if (m_scrollEnabled) {
            m_dragging = true;
            if (m_directionalLock) m_lockAxis = horizontal ? 1 : 2;
            if (auto d = m_delegate.lock()) d->scrollViewWillBeginDragging(*this);
            emit willBeginDragging();
        } else {
            return;
        }
    }
    if (m_swiping) {
        swipeMoved(total.x());
        return;
    }
    const qint64 dt = std::max<qint64>(1, qint64(event->timestamp()) - m_lastTime);
    const QPointF step = pos - m_lastPos;
    m_velocity = QPointF(-step.x() / double(dt), -step.y() / double(dt));
    m_lastPos = pos;
    m_lastTime = event->timestamp();

    QPointF target = m_pressOffset - total;
    // Content no wider (or taller) than the view does not move that way, except to bounce.
    const bool canX = m_contentSize.width() > width() || (m_bounces && m_alwaysBounceH);
    const bool canY = m_contentSize.height() > height() || (m_bounces && m_alwaysBounceV);
    if (!canX || m_lockAxis == 2) target.setX(m_pressOffset.x());
    if (!canY || m_lockAxis == 1) target.setY(m_pressOffset.y());
    if (!m_bounces) target = clamp(target);
    applyOffset(target);
}

void ScrollView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = false;
    if (m_swiping) {
        m_swiping = false;
        swipeEnded(event->position().x() - m_pressPos.x());
        return;
    }
    if (!m_dragging) {
        tapAt(event->position());
        return;
    }
    m_dragging = false;
    const bool recent = qint64(event->timestamp()) - m_lastTime <= fling::kWindow;
    QPointF velocity = recent ? m_velocity : QPointF();
    if (std::hypot(velocity.x(), velocity.y()) < fling::kVelocity) velocity = {};
    const qreal v = fling::kFastest;
    const QPointF capped(std::clamp(velocity.x(), -v, v), std::clamp(velocity.y(), -v, v));
    auto targetNow = [&] {
        if (m_paging) return pageTarget(velocity);
        QPointF t = clamp(m_offset + capped * fling::kTime);
        if (m_lockAxis == 2) t.setX(clamp(m_offset).x());
        if (m_lockAxis == 1) t.setY(clamp(m_offset).y());
        return t;
    };
    const bool willDecelerate = targetNow() != m_offset;
    // The release is reported before the content moves on, so that the refresh views see where
    // the list was let go.
    if (auto d = m_delegate.lock()) d->scrollViewDidEndDragging(*this, willDecelerate);
    emit didEndDragging(willDecelerate);
    // A refresh view may have changed the insets on hearing of the release: settle within them.
    const QPointF target = targetNow();
    if (target != m_offset) settle(target, true);
}

QPointF ScrollView::pageTarget(const QPointF& velocity) const
{
    const qreal pw = std::max(1, width()), ph = std::max(1, height());
    auto page = [](qreal start, qreal now, qreal v, qreal size) {
        qreal startPage = std::round(start / size);
        if (v > 0) return (startPage + 1) * size;
        if (v < 0) return (startPage - 1) * size;
        return std::round(now / size) * size;
    };
    QPointF t(page(m_pressOffset.x(), m_offset.x(), velocity.x(), pw), page(m_pressOffset.y(), m_offset.y(), velocity.y(), ph));
    if (m_contentSize.width() <= width()) t.setX(clamp(m_offset).x());
    if (m_contentSize.height() <= height()) t.setY(clamp(m_offset).y());
    return clamp(t);
}

void ScrollView::settle(const QPointF& target, bool)
{
    m_decelerating = true;
    if (Animation::isInstant()) {
        applyOffset(target);
        finishDeceleration();
        return;
    }
    auto* anim = new QVariantAnimation(this);
    anim->setStartValue(m_offset);
    anim->setEndValue(target);
    anim->setDuration(350);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    connect(anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { applyOffset(v.toPointF()); });
    connect(anim, &QVariantAnimation::finished, this, [this, target] {
        m_animation = nullptr;
        applyOffset(target);
        finishDeceleration();
    });
    m_animation = anim;
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void ScrollView::finishDeceleration()
{
    if (!m_decelerating) return;
    m_decelerating = false;
    if (auto d = m_delegate.lock()) d->scrollViewDidEndDecelerating(*this);
    emit didEndDecelerating();
}

bool ScrollView::scrollsVertically() const
{
    return m_contentSize.height() > height() || (m_bounces && m_alwaysBounceV);
}

bool ScrollView::scrollsHorizontally() const { return m_contentSize.width() > width(); }

qreal ScrollView::stepAlong(qreal now, qreal d, qreal lo, qreal hi, bool pull) const
{
    if (!pull || (now >= lo && now + d >= lo)) return std::clamp(now + d, lo, hi);
    // Past the top the content follows a share of the turn: work in turned distance, where the
    // top lies as far out as the pull would carry it.
    const qreal turned = now < lo ? lo - (lo - now) / kWheelPull : now;
    const qreal r = std::min(turned + d, hi);
    if (r >= lo) return r;
    return lo - std::min((lo - r) * kWheelPull, kWheelPullLimit);
}

bool ScrollView::restsAtTop() const
{
    return !m_pressed && !m_decelerating && !m_animation && m_offset.y() <= minimumContentOffset().y() + 0.5;
}

void ScrollView::beginWheelTurn(bool pulls)
{
    stopAnimation();
    if (m_decelerating) finishDeceleration();
    m_wheeling = true;
    m_turnPulls = pulls;
    if (auto d = m_delegate.lock()) d->scrollViewWillBeginDragging(*this);
    emit willBeginDragging();
}

void ScrollView::endWheelTurn()
{
    if (m_wheelEnd) m_wheelEnd->invalidate();
    m_wheelEnd.reset();
    if (!m_wheeling) return;
    m_wheeling = false;
    // Ends as a drag is let go: reported where the content stands, so that the refresh views see
    // how far it was pulled; then the content settles within the (perhaps new) insets.
    if (auto d = m_delegate.lock()) d->scrollViewDidEndDragging(*this, true);
    emit didEndDragging(true);
    const QPointF target = m_paging ? pageTarget(QPointF()) : clamp(m_offset);
    if (target != m_offset) {
        settle(target, true);
        return;
    }
    m_decelerating = true;
    finishDeceleration();
}

void ScrollView::wheelEvent(QWheelEvent* event)
{
    if (!m_scrollEnabled) {
        event->ignore();
        return;
    }
    const Qt::ScrollPhase phase = event->phase();
    // Fingers put down on a touchpad begin a new turn, whatever the last one left moving.
    if (phase == Qt::ScrollBegin) endWheelTurn();
    const bool notches = event->pixelDelta().isNull();
    // In content points, positive toward the end: a wheel turned toward the person moves on.
    QPointF step = notches ? QPointF(event->angleDelta()) / -120.0 * kWheelStep : -QPointF(event->pixelDelta());
    const bool vertical = scrollsVertically(), horizontal = scrollsHorizontally();
    // A strip that only scrolls sideways turns under the ordinary wheel.
    if (!vertical && horizontal && step.x() == 0) step.setX(step.y());
    if (!vertical) step.setY(0);
    if (!horizontal) step.setX(0);

    // A list is pulled down past its top, as under a finger (to refresh), only by a turn that
    // began there at rest: that pull is meant, whereas a turn that merely carried the list up to
    // its top (a wheel left spinning, a swipe's momentum) would refresh away the pages the broker
    // had loaded.
    const bool turnPulls = m_wheeling ? m_turnPulls : restsAtTop();
    const QPointF lo = minimumContentOffset(), hi = maximumContentOffset();
    QPointF target = m_offset;
    if (m_paging && notches) {
        // One page a notch.
        auto page = [](qreal now, qreal d, qreal size, qreal a, qreal b) {
            if (d == 0 || size <= 0) return now;
            const qreal current = std::round(now / size) * size;
            return std::clamp(current + (d > 0 ? size : -size), a, b);
        };
        target = QPointF(page(m_offset.x(), step.x(), width(), lo.x(), hi.x()),
                         page(m_offset.y(), step.y(), height(), lo.y(), hi.y()));
    } else {
        // Momentum after a touchpad swipe never pulls. At the end the list stops: arriving there is
        // enough to ask for more.
        const bool pull = turnPulls && m_bounces && !m_paging && phase != Qt::ScrollMomentum;
        if (step.x() != 0) target.setX(stepAlong(m_offset.x(), step.x(), lo.x(), hi.x(), false));
        if (step.y() != 0) target.setY(stepAlong(m_offset.y(), step.y(), lo.y(), hi.y(), pull));
    }
    // A turn this view cannot follow goes on to the view around it; a list that bounces keeps
    // the turns that push against its ends.
    const bool pushes = step.y() != 0 && m_bounces && !m_paging;
    if (target == m_offset && !pushes) {
        if (phase == Qt::ScrollEnd) endWheelTurn();
        event->ignore();
        return;
    }
    event->accept();
    if (!m_wheeling) beginWheelTurn(turnPulls);
    applyOffset(target);
    if (phase == Qt::ScrollEnd) {
        emit didStep(step);
        endWheelTurn();
        return;
    }
    if (m_wheelEnd) m_wheelEnd->invalidate();
    QPointer<ScrollView> self = this;
    m_wheelEnd = Timer::after(kWheelPause, [self] {
        if (self) self->endWheelTurn();
    });
    emit didStep(step);
}

void ScrollView::keyStep(qreal dy)
{
    endWheelTurn();
    stopAnimation();
    if (m_decelerating) finishDeceleration();
    // One whole drag at once, so that whatever waits for the end of a scroll hears of it.
    if (auto d = m_delegate.lock()) d->scrollViewWillBeginDragging(*this);
    emit willBeginDragging();
    const QPointF lo = minimumContentOffset(), hi = maximumContentOffset();
    applyOffset(QPointF(m_offset.x(), std::clamp(m_offset.y() + dy, lo.y(), hi.y())));
    emit didStep(QPointF(0, dy));
    if (auto d = m_delegate.lock()) d->scrollViewDidEndDragging(*this, true);
    emit didEndDragging(true);
    m_decelerating = true;
    finishDeceleration();
}

void ScrollView::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const std::optional<RowKey> row = mods == Qt::NoModifier ? rowKeyOf(event->key()) : std::nullopt;
    if (!row || m_pressed || !showsOnTop()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A field inside (a form built as a list) that passed the key on keeps the keys, and its form
    // scrolls by points under it.
    QWidget* focus = QApplication::focusWidget();
    const bool passedOn = focus && focus != this && isAncestorOf(focus) && keepsItsKeys(focus);
    if (!passedOn && moveCurrentRow(*row)) {
        event->accept();
        return;
    }
    if (!m_scrollEnabled || !scrollsVertically()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const qreal page = std::max<qreal>(kKeyStep, height() - kKeyStep);
    const qreal all = std::max<qreal>(1, m_contentSize.height() + height() + m_inset.top + m_inset.bottom);
    switch (*row) {
    case RowKey::Previous: keyStep(-kKeyStep); break;
    case RowKey::Next: keyStep(kKeyStep); break;
    case RowKey::PageBack: keyStep(-page); break;
    case RowKey::PageOn: keyStep(page); break;
    case RowKey::First: keyStep(-all); break;
    case RowKey::Last: keyStep(all); break;
    }
    event->accept();
}

bool ScrollView::showsOnTop() const
{
    QWidget* top = window();
    if (!top || !isVisible()) return false;
    const QRect r = QRect(mapTo(top, QPoint(0, 0)), size()) & top->rect();
    if (r.isEmpty()) return false;
    QWidget* hit = top->childAt(r.center());
    return hit && (hit == this || isAncestorOf(hit));
}

ScrollView* ScrollView::mainScrollView(QWidget* window)
{
    if (!window) return nullptr;
    ScrollView* best = nullptr;
    qint64 bestArea = 0;
    for (ScrollView* s : window->findChildren<ScrollView*>()) {
        if (!s->isVisible() || !s->isScrollEnabled() || !s->scrollsVertically() || !s->showsOnTop()) continue;
        const QRect r = QRect(s->mapTo(window, QPoint(0, 0)), s->size()) & window->rect();
        const qint64 area = qint64(r.width()) * r.height();
        if (area > bestArea) {
            best = s;
            bestArea = area;
        }
    }
    return best;
}

void bringIntoView(QWidget* widget)
{
    for (QWidget* around = widget ? widget->parentWidget() : nullptr; around && !around->isWindow();
         around = around->parentWidget()) {
        if (auto* list = qobject_cast<ScrollView*>(around)) list->ensureWidgetVisible(widget);
        else if (auto* area = qobject_cast<QScrollArea*>(around); area && area->widget() && area->widget()->isAncestorOf(widget))
            area->ensureWidgetVisible(widget);
    }
}

}  // namespace platform
