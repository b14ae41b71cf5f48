#pragma once

#include <QColor>
#include <QEvent>
#include <QRectF>
#include <QWidget>

#include <functional>

namespace platform {

// A rectangular view: frame in points, background colour, alpha, corner radius and border, like the
// phone's base view. Children are laid out by their frames.
class View : public QWidget {
    Q_OBJECT
public:
    explicit View(QWidget* parent = nullptr);
    View(const QRectF& frame, QWidget* parent = nullptr);

    void setFrame(const QRectF& frame);
    void setFrame(qreal x, qreal y, qreal w, qreal h) { setFrame(QRectF(x, y, w, h)); }
    QRectF frame() const { return QRectF(geometry()); }
    QRectF bounds() const { return QRectF(QPointF(0, 0), QSizeF(size())); }

    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return m_background; }
    void setCornerRadius(qreal radius);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setBorder(qreal width, const QColor& color);
    void setHidden(bool hidden) { setVisible(!hidden); }
    bool isHidden() const { return QWidget::isHidden(); }
    void setAlpha(qreal alpha);
    qreal alpha() const { return m_alpha; }
    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }
    // Blocks touches on this view and its children (userInteractionEnabled = NO), and with them
    // focus and typing (see platform::setUserInteractionEnabled).
    void setUserInteractionEnabled(bool enabled);
    void addSubview(QWidget* child);
    void removeFromSuperview();
    // The first descendant with the tag, or this view.
    QWidget* viewWithTag(int tag);

signals:
    void layoutChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QColor m_background = Qt::transparent;
    qreal m_cornerRadius = 0;
    qreal m_borderWidth = 0;
    QColor m_borderColor;
    qreal m_alpha = 1.0;
    int m_tag = 0;
};

// Colour from 0–255 components, as the screens write them.
inline QColor rgb(int r, int g, int b, qreal a = 1.0)
{
    QColor c(r, g, b);
    c.setAlphaF(a);
    return c;
}

// Tag of any widget (views, labels, buttons keep one in a property).
// userInteractionEnabled for any widget. A widget that takes no touches must not be reachable by
// the keyboard either (Tab would otherwise walk into a locked field and type into it): off, it and
// its children take no mouse events and no focus, and focus is given back as it was when turned on.
void setUserInteractionEnabled(QWidget* widget, bool enabled);
// Whether the widget and every ancestor take touches.
bool isUserInteractionEnabled(const QWidget* widget);
// The event setUserInteractionEnabled sends to the widget and to everything in it, for what looks
// different where it takes no touches (a field's clear button).
QEvent::Type userInteractionChangeEvent();
// Whether a person can neither see nor reach any of the widget: it is hidden, it or a view around
// it lies wholly outside the view that holds it, or a view that takes touches lies over all of it
// there (a screen presented over it, the tab container over the login form, an alert, a sheet, a
// blocking spinner). Keys go only where a press could go.
bool isCovered(const QWidget* widget);
// Whether a view that takes touches lies over all of what shows of the widget, other than those
// `passes` lets through. Unlike isCovered, a widget scrolled out of its list's sight is not
// covered by that alone.
bool liesUnderAnotherView(const QWidget* widget, const std::function<bool(const QWidget*)>& passes = {});

// Screens mark their root views; the screen a widget belongs to is the innermost marked view
// around it (null outside every screen).
void markScreenView(QWidget* view);
QWidget* screenViewOf(const QWidget* widget);

int tagOf(const QWidget* widget);
void setTagOf(QWidget* widget, int tag);

}  // namespace platform
