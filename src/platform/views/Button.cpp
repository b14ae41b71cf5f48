#include "platform/views/Button.h"

#include "platform/views/Image.h"
#include "platform/views/Label.h"
#include "platform/views/View.h"

#include "platform/views/ControlAccessibility.h"
#include "platform/views/FocusMark.h"

#include <QAccessible>

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace platform {

Button::Button(QWidget* parent) : QAbstractButton(parent)
{
    ControlAccessibility::install();
    m_font = Label::systemFont(15);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches a button, and Space or Return presses it; a tap leaves the keys where they
    // were, as on the phone (a field being typed in keeps them). Keys never reach a button under
    // another screen (InputGate), so one pressed by a key that opened a screen stays quiet there.
    setFocusPolicy(Qt::TabFocus);
    markFocus(this, 4, [this] { return FocusRing{this, QRectF(rect()), std::max<qreal>(m_cornerRadius, 3)}; });
    connect(this, &QAbstractButton::clicked, this, [this] { sendActions(); });
    connect(this, &QAbstractButton::pressed, this, [this] { update(); });
    connect(this, &QAbstractButton::released, this, [this] { update(); });
}

Button::Button(const QRectF& frame, QWidget* parent) : Button(parent) { setFrame(frame); }

void Button::setTitle(const QString& title, State state)
{
    const QString was = currentTitle();
    m_titles[state] = title;
    if (state == Normal) setText(title);  // lets tests find the button by its title
    if (currentTitle() != was && QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
    update();
}

void Button::setTitleColor(const QColor& color, State state)
{
    m_titleColors[state] = color;
    update();
}

void Button::setImage(const QImage& image, State state)
{
    m_images[state] = image;
    update();
}

void Button::setImageNamed(const QString& name, State state) { setImage(Image::named(name), state); }

void Button::setBackgroundImage(const QImage& image, State state)
{
    m_backgrounds[state] = image;
    update();
}

void Button::setBackgroundImageNamed(const QString& name, State state)
{
    setBackgroundImage(Image::named(name, size()), state);
}

void Button::setFontSize(qreal points, bool bold) { setTitleFont(Label::systemFont(points, bold)); }

void Button::setSelected(bool selected)
{
    const bool changed = selected != m_selected;
    m_selected = selected;
    // A look of its own for it (a tick, a star, a tab) is a state a screen reader hears change.
    if (changed) ControlAccessibility::tellSelected(this);
    update();
}

bool Button::hasSelectedLook() const
{
    // A selected look that only repeats the pressed one (a submit button's darker picture given
    // to both) or the plain one (its title given again) shows nothing of its own: such a button
    // is plain.
    auto own = [&](const auto& map) {
        for (int state : {int(Selected), int(Selected | Highlighted)}) {
            auto it = map.find(state);
            if (it == map.end()) continue;
            auto pressed = map.find(int(Highlighted));
            auto plain = map.find(int(Normal));
            if ((pressed == map.end() || !(*pressed == *it)) && (plain == map.end() || !(*plain == *it))) return true;
        }
        return false;
    };
    return own(m_titles) || own(m_titleColors) || own(m_images) || own(m_backgrounds);
}

void Button::setTag(int tag) { setTagOf(this, tag); }
int Button::tag() const { return tagOf(this); }

void Button::addTarget(std::function<void()> action) { m_targets.push_back(std::move(action)); }

void Button::sendActions()
{
    // Copy: an action may remove targets or destroy the button's screen.
    auto targets = m_targets;
    for (auto& t : targets) t();
}

int Button::currentState() const
{
    if (!isEnabled()) return Disabled;
    if (isDown()) return Highlighted;
    if (m_selected) return Selected;
    return Normal;
}

template <class T>
T Button::pick(const QMap<int, T>& map) const
{
    const int s = currentState();
    auto it = map.find(s);
    if (it != map.end()) return *it;
    if (s == Highlighted && m_selected) {
        it = map.find(Selected);
        if (it != map.end()) return *it;
    }
    return map.value(Normal);
}

QString Button::title(State state) const { return m_titles.value(state); }
QString Button::currentTitle() const { return pick(m_titles); }
QColor Button::currentTitleColor() const
{
    QColor c = pick(m_titleColors);
    return c.isValid() ? c : QColor(Qt::white);
}
QImage Button::currentImage() const { return pick(m_images); }
QImage Button::currentBackgroundImage() const { return pick(m_backgrounds); }

QSize Button::sizeHint() const
{
    QFontMetricsF fm(m_font);
    const QImage img = currentImage();
    const qreal w = fm.horizontalAdvance(currentTitle()) + (img.isNull() ? 0 : img.deviceIndependentSize().width());
    return QSize(int(w + 16), int(std::max(fm.height(), img.isNull() ? 0.0 : img.deviceIndependentSize().height()) + 8));
}

void Button::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter press a button as a desktop's dialog button is pressed: at once, once
    // however long the key is held. Space is Qt's own (down while held, pressed on release).
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        if (!event->isAutoRepeat() && isEnabled()) click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void Button::paintEvent(QPaintEvent* event)
{
    paintButton();
    Q_UNUSED(event);
}

void Button::paintButton()
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(bounds.adjusted(m_borderWidth / 2, m_borderWidth / 2, -m_borderWidth / 2, -m_borderWidth / 2),
                         m_cornerRadius, m_cornerRadius);
    if (m_background.alpha() > 0) p.fillPath(shape, m_background);
    const QImage bg = currentBackgroundImage();
    if (!bg.isNull()) {
        p.save();
        if (m_cornerRadius > 0) p.setClipPath(shape);
        p.drawImage(bounds, bg);
        p.restore();
    }
    if (m_borderWidth > 0) {
        p.setPen(QPen(m_borderColor, m_borderWidth));
        p.drawPath(shape);
    }
    // Dim a plain button while pressed, as the phone does for buttons without a highlighted look.
    if (isDown() && !m_backgrounds.contains(Highlighted) && !m_images.contains(Highlighted) &&
        !m_titleColors.contains(Highlighted)) {
        p.setOpacity(0.5);
    }
    if (!isEnabled() && !m_titleColors.contains(Disabled)) p.setOpacity(0.5);

    const QImage img = currentImage();
    const QString title = currentTitle();
    QFontMetricsF fm(m_font);
    const QSizeF imgSize = img.isNull() ? QSizeF() : img.deviceIndependentSize();
    const qreal titleW = title.isEmpty() ? 0 : fm.horizontalAdvance(title);
    const QRectF area = bounds.adjusted(m_insetLeft, 0, -m_insetRight, 0);

    if (m_imageAbove && !img.isNull() && !title.isEmpty()) {
        const qreal total = imgSize.height() + 4 + fm.height();
        const qreal top = area.top() + (area.height() - total) / 2;
        p.drawImage(QRectF(area.center().x() - imgSize.width() / 2, top, imgSize.width(), imgSize.height()), img);
        p.setFont(m_font);
        p.setPen(currentTitleColor());
        p.drawText(QRectF(area.left(), top + imgSize.height() + 4, area.width(), fm.height()), Qt::AlignCenter, title);
        return;
    }
    // An image larger than the button is fitted into it at its own shape, and the image as fitted
    // (not as loaded) is what the content is centred or aligned by.
    QSizeF s = imgSize;
    if (!img.isNull() && (s.width() > area.width() || s.height() > area.height()))
        s.scale(area.size(), Qt::KeepAspectRatio);
    const qreal contentW = titleW + (img.isNull() ? 0 : s.width());
    qreal x = area.left() + (area.width() - contentW) / 2;
    if (m_alignment == ContentAlignment::Left) x = area.left();
    if (m_alignment == ContentAlignment::Right) x = area.right() - contentW;
    if (!img.isNull()) {
        p.drawImage(QRectF(x, area.top() + (area.height() - s.height()) / 2, s.width(), s.height()), img);
        x += s.width();
    }
    if (!title.isEmpty()) {
        p.setFont(m_font);
        p.setPen(currentTitleColor());
        const qreal w = std::max<qreal>(0, std::min(titleW, area.right() - x));
        p.drawText(QRectF(x, area.top(), w + 1, area.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(title, Qt::ElideRight, w + 1));
    }
}

}  // namespace platform
