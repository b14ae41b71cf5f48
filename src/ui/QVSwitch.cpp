/*
 * Draws an on/off switch from stacked child views (track, two images, two labels, knob) and turns
 * mouse, keyboard and screen-reader input into one boolean, m_on. A mouse press, move and release
 * run through the begin, continue and end tracking methods; the moves change only the drawing, and
 * m_on is settled on release. setOn stores the value and showValue paints it, while valueChanged
 * and the targets are fired by tellChanged, which the input paths call and setOn does not.
 * m_tracking widens the knob and holds back keys and some recolouring; m_isAnimating holds back
 * layout.
 */
#include "ui/QVSwitch.h"
#include "ui/UiStyle.h"

#include "platform/views/Animation.h"
#include "platform/views/FocusMark.h"
#include "platform/core/Clock.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/View.h"

#include "platform/views/ControlAccessibility.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ui {

namespace {
constexpr QRect kDefaultFrame(0, 0, 50, 30);

QColor rgbF(double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b), 1.0f); }

// A screen reader hears a check box, checked while on, named by the caption on its line.
class SwitchAccess : public QAccessibleWidget {
public:
    explicit SwitchAccess(QVSwitch* s) : QAccessibleWidget(s, QAccessible::CheckBox) {}
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = static_cast<QVSwitch*>(widget())->isOn();
        return s;
    }
    // The words it draws are its value, not parts of their own: 男 or 女, whichever shows.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    // The value is the title of the side now showing, with its whitespace collapsed. The name is
    // looked for in order: an explicit accessible name, a label to the left, then a label above.
    QString text(QAccessible::Text t) const override
    {
        auto* sw = static_cast<QVSwitch*>(widget());
        if (t == QAccessible::Value) {
            const QString shown = sw->isOn() ? sw->onTitle() : sw->offTitle();
            return shown.simplified();
        }
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
        using platform::ControlAccessibility;
        const QString caption = ControlAccessibility::labelNear(widget(), ControlAccessibility::Left);
        return caption.isEmpty() ? ControlAccessibility::labelNear(widget(), ControlAccessibility::Above) : caption;
    }
    QStringList actionNames() const override { return QStringList{toggleAction()} + QAccessibleWidget::actionNames(); }
    // Toggling goes through keyPressEvent rather than setOn, because setOn alone would leave
    // valueChanged and the targets silent. sendEvent delivers synchronously, so the event can live
    // on the stack.
    void doAction(const QString& action) override
    {
        if (!platform::ControlAccessibility::acts(widget())) return;
        if (action != toggleAction()) return QAccessibleWidget::doAction(action);
        // As Space flips it: the screen hears of the change.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
        QCoreApplication::sendEvent(widget(), &press);
    }
};

// Qt offers the factory other classes' names too; null leaves those to other factories. The
// literal must match the class's meta-object name, namespace included, or the switch loses its
// check-box role.
QAccessibleInterface* switchInterface(const QString& className, QObject* object)
{
    if (className != QLatin1String("ui::QVSwitch")) return nullptr;
    return new SwitchAccess(static_cast<QVSwitch*>(object));
}
}  // namespace

QVSwitch::QVSwitch(QWidget* parent) : QWidget(parent)
{
    // The size has to be set before create(), which reads width() and height() to place the parts.
    setGeometry(kDefaultFrame);
    create();
}

QVSwitch::QVSwitch(const QRectF& frame, QWidget* parent) : QWidget(parent)
{
    // One bad dimension discards the whole frame, position included: a frame 0 wide and 40 high at
    // (10, 10) becomes 50 × 30 at (0, 0).
    setGeometry(frame.width() <= 0 || frame.height() <= 0 ? kDefaultFrame : frame.toRect());
    create();
}

void QVSwitch::create()
{
    // A function-local static, so the factory is installed once per process however many switches
    // are made.
    static const bool heard = (QAccessible::installFactory(switchInterface), true);
    Q_UNUSED(heard);
    setFocusPolicy(Qt::TabFocus);
    m_on = false;
    m_isRounded = true;
    m_inactiveColor = Qt::transparent;
    m_activeColor = rgbF(0.89, 0.89, 0.89);
    m_onColor = rgbF(0.3, 0.85, 0.39);
    m_borderColor = rgbF(0.89, 0.89, 0.91);
    m_knobColor = Qt::white;
    m_shadowColor = Qt::gray;

    const qreal w = width(), h = height(), n = knobSide();
    m_background = new platform::View(QRectF(0, 0, w, h), this);
    m_trackFill = Qt::transparent;
    m_trackBorder = m_borderColor;
    m_background->setBackgroundColor(m_trackFill);
    m_background->setBorder(1, m_trackBorder);
    m_background->setCornerRadius(h / 2);

    // The two sides overlap the track's ends. At 50 × 30 the on image and text span x 0 to 20; the
    // off ones start at x 30, 20 wide for the image and 26 for the text. Creation order is
    // stacking order: the background must come first and the knob last to lie above the titles,
    // which stay visible in both states.
    m_onImageView = new platform::ImageView(QRectF(0, 0, w - h, h), this);
    m_onImageView->setContentMode(platform::ImageView::ContentMode::Center);
    m_onImageView->hide();
    m_offImageView = new platform::ImageView(QRectF(h, 0, w - h, h), this);
    m_offImageView->setContentMode(platform::ImageView::ContentMode::Center);

    m_onLab = new platform::Label(QRectF(0, 0, w - h, h), this);
    m_onLab->setFontSize(14, true);
    m_onLab->setTextColor(Qt::white);
    m_onLab->setTextAlignment(Qt::AlignCenter);
    m_onLab->setBackgroundColor(Qt::transparent);
    m_offLab = new platform::Label(QRectF(h, 0, w - h + 6, h), this);
    m_offLab->setFontSize(14, true);
    m_offLab->setTextColor(style::darkGrey());
    m_offLab->setTextAlignment(Qt::AlignCenter);
    m_offLab->setBackgroundColor(Qt::transparent);

    m_knob = new platform::View(QRectF(1, 1, n, n), this);
    m_knob->setBackgroundColor(m_knobColor);
    m_knob->setBorder(1, m_borderColor);
    m_knob->setCornerRadius(h / 2 - 1);

    // The control takes every touch; its parts only show.
    for (QWidget* part : {static_cast<QWidget*>(m_background.data()), static_cast<QWidget*>(m_onImageView.data()),
                          static_cast<QWidget*>(m_offImageView.data()), static_cast<QWidget*>(m_onLab.data()),
                          static_cast<QWidget*>(m_offLab.data()), static_cast<QWidget*>(m_knob.data())})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_isAnimating = false;
    platform::markFocusOverChildren(this, h / 2);
}

// Remembers both colours so that a caller changing one can pass the other back unchanged, as
// setInactiveColor and setBorderColor do.
void QVSwitch::setTrack(const QColor& fill, const QColor& border)
{
    m_trackFill = fill;
    m_trackBorder = border;
    if (!m_background) return;
    m_background->setBackgroundColor(fill);
    m_background->setBorder(1, border);
}

// While m_isAnimating is set, layoutSubviews leaves the frames alone, so a resize does not snap
// the knob out of its slide. The changes capture a raw `this`, hence the guarded pointer checked
// before they run and again at completion.
void QVSwitch::animate(const std::function<void()>& changes)
{
    m_isAnimating = true;
    QPointer<QVSwitch> self = this;
    platform::Animation::animate(
        kDuration,
        [self, changes] {
            if (self) changes();
        },
        [self](bool) {
            if (self) self->m_isAnimating = false;
        },
        platform::Animation::Curve::EaseOut);
}

// Repaints even when the value is unchanged: a drag may have left the other side showing, or the
// knob still widened. Assistive technology is told here only on a real change.
void QVSwitch::setOn(bool on, bool animated)
{
    const bool changed = on != m_on;
    m_on = on;
    if (changed) tellCheckedChanged();
    showValue(on, animated);
}

// These two paint a side without touching m_on, which lets a drag preview the outcome.
void QVSwitch::showOn(bool animated) { showValue(true, animated); }
void QVSwitch::showOff(bool animated) { showValue(false, animated); }

// The knob grows by 5 while tracked, and always towards the middle. With w = 50 its right edge
// stays at 49 when on, since x is 50 - k - 1, and its left edge stays at 1 when off.
void QVSwitch::showValue(bool on, bool animated)
{
    const qreal w = width();
    const qreal n = knobSide();
    const qreal k = m_tracking ? n + 5 : n;
    auto changes = [this, on, w, k] {
        const QRectF knob = m_knob->frame();
        if (on) {
            m_knob->setFrame(w - k - 1, knob.y(), k, knob.height());
            setTrack(m_onColor, m_onColor);
        } else {
            m_knob->setFrame(1, knob.y(), k, knob.height());
            setTrack(m_tracking ? m_activeColor : m_inactiveColor, m_borderColor);
        }
        m_onImageView->setVisible(on);
        m_offImageView->setVisible(!on);
    };
    if (animated)
        animate(changes);
    else
        changes();
}

// Widens the knob on the side it is on and notes the time, by which the release tells a tap from a
// hold. The value does not change yet.
bool QVSwitch::beginTrackingWithTouch(const QPointF&)
{
    m_tracking = true;
    m_startTime = platform::Clock::current().nowSeconds();
    const qreal w = width();
    const qreal a = knobSide() + 5;
    animate([this, w, a] {
        const QRectF knob = m_knob->frame();
        if (m_on) {
            m_knob->setFrame(w - a - 1, knob.y(), a, knob.height());
            m_trackFill = m_onColor;
        } else {
            m_knob->setFrame(knob.x(), knob.y(), a, knob.height());
            m_trackFill = m_activeColor;
        }
        m_background->setBackgroundColor(m_trackFill);
    });
    return true;
}

bool QVSwitch::continueTrackingWithTouch(const QPointF& point)
{
    // Exactly half counts as off: at width 50, x = 25 shows off and x = 26 shows on.
    if (point.x() > width() / 2.0)
        showOn(true);
    else
        showOff(true);
    return true;
}

void QVSwitch::endTrackingWithTouch(const QPointF& point)
{
    // Cleared before setOn, so that showValue paints the resting knob width and track colour.
    m_tracking = false;
    const double held = platform::Clock::current().nowSeconds() - m_startTime;
    const bool before = m_on;
    // After a long hold the release position decides; after a short press the value flips wherever
    // the pointer is.
    if (held > kTapSeconds) {
        setOn(point.x() > width() / 2.0, true);
    } else {
        const QRectF knob = m_knob->frame();
        // The widening is dropped at once, so the flip that follows slides a knob of resting
        // width.
        m_knob->setFrame(knob.x(), knob.y(), knobSide(), knob.height());
        setOn(!m_on, true);
    }
    // A drag that ends on the side it began on reports nothing.
    if (m_on != before) tellChanged();
}

void QVSwitch::tellCheckedChanged() { platform::ControlAccessibility::tellChecked(this); }

// A listener may destroy the switch, so `self` is tested after the signal and before each target.
// The targets are copied first, so a handler that alters m_targets does not disturb the loop.
void QVSwitch::tellChanged()
{
    tellCheckedChanged();
    QPointer<QVSwitch> self = this;
    emit valueChanged();
    if (!self) return;
    const auto targets = m_targets;
    for (const auto& target : targets) {
        if (!self) return;
        target();
    }
}

void QVSwitch::keyPressEvent(QKeyEvent* event)
{
    const bool press = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad modifier is let through because the keypad's Enter carries it; with Shift, Ctrl
    // or the like the key goes to the base class.
    if (!press || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return QWidget::keyPressEvent(event);
    event->accept();
    // Already accepted by now, so a held key neither flips the switch repeatedly nor travels on to
    // the parent.
    if (event->isAutoRepeat() || !isEnabled() || m_tracking) return;
    setOn(!m_on, true);
    tellChanged();
}

// Paints the stored value again. Nobody is notified, since a drag never changed m_on. Does nothing
// when no touch is under way, which hideEvent relies on.
void QVSwitch::cancelTrackingWithEvent()
{
    if (!m_tracking) return;
    m_tracking = false;
    showValue(m_on, true);
}

void QVSwitch::setInactiveColor(const QColor& c)
{
    m_inactiveColor = c;
    // While on or pressed the track wears another colour; the new one is then only stored, and
    // showValue uses it when the switch next rests at off.
    if (!m_on && !m_tracking) setTrack(c, m_trackBorder);
}

void QVSwitch::setOnColor(const QColor& c)
{
    m_onColor = c;
    // When on, the border takes the fill's colour too, as in showValue.
    if (m_on && !m_tracking) setTrack(c, c);
}

void QVSwitch::setBorderColor(const QColor& c)
{
    m_borderColor = c;
    // While on, the border belongs to m_onColor, so the new colour waits until the switch is shown
    // off.
    if (!m_on) setTrack(m_trackFill, c);
}

void QVSwitch::setKnobColor(const QColor& c)
{
    m_knobColor = c;
    m_knob->setBackgroundColor(c);
}

void QVSwitch::setIsRounded(bool rounded)
{
    m_isRounded = rounded;
    applyRadii();
}

// The knob sits 1 inside the track, so its radius is 1 less: at height 30, 15 for the track and 14
// for the knob. Unrounded, both use 2.
void QVSwitch::applyRadii()
{
    const qreal h = height();
    m_background->setCornerRadius(m_isRounded ? h / 2 : 2);
    m_knob->setCornerRadius(m_isRounded ? h / 2 - 1 : 2);
}

void QVSwitch::setOnImage(const QImage& image)
{
    m_onImage = image;
    m_onImageView->setImage(image);
}

void QVSwitch::setOffImage(const QImage& image)
{
    m_offImage = image;
    m_offImageView->setImage(image);
}

void QVSwitch::setOnTitle(const QString& title)
{
    m_onTitle = title;
    m_onLab->setText(title);
}

void QVSwitch::setOffTitle(const QString& title)
{
    m_offTitle = title;
    m_offLab->setText(title);
}

void QVSwitch::layoutSubviews()
{
    // Also returns while create() has not yet made the parts.
    if (m_isAnimating || !m_background) return;
    const qreal w = width(), h = height(), n = knobSide();
    m_background->setFrame(0, 0, w, h);
    m_onImageView->setFrame(0, 0, w - h, h);
    m_offImageView->setFrame(h, 0, w - h, h);
    m_onLab->setFrame(0, 0, w - h, h);
    m_offLab->setFrame(h, 0, w - h + 6, h);
    m_knob->setFrame(m_on ? w - n - 1 : 1, 1, n, n);
    applyRadii();
}

void QVSwitch::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void QVSwitch::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    beginTrackingWithTouch(event->position());
    event->accept();
}

void QVSwitch::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_tracking) return QWidget::mouseMoveEvent(event);
    continueTrackingWithTouch(event->position());
    event->accept();
}

void QVSwitch::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button in mid-drag leaves the tracking running.
    if (!m_tracking || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    event->accept();
    // Kept last, because the handlers it calls may destroy the switch.
    endTrackingWithTouch(event->position());
}

void QVSwitch::hideEvent(QHideEvent* event)
{
    // A touch cannot go on on a control that left the screen.
    cancelTrackingWithEvent();
    QWidget::hideEvent(event);
}

}  // namespace ui
