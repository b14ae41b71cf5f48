#include "platform/views/FocusMark.h"

#include "platform/views/View.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <algorithm>

namespace platform {

namespace {
constexpr qreal kRing = 2;   // the accent line
constexpr qreal kEdge = 1;   // the white on each side of it
}  // namespace

QColor focusMarkColor() { return rgb(239, 101, 26); }

void paintFocusMark(QPainter& painter, const QRectF& rect, qreal cornerRadius)
{
    const qreal inset = kEdge + kRing / 2;
    const QRectF r = rect.adjusted(inset, inset, -inset, -inset);
    if (r.width() <= 0 || r.height() <= 0) return;
    const qreal radius = std::clamp(cornerRadius, 0.0, std::min(r.width(), r.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, kRing + 2 * kEdge));
    painter.drawPath(path);
    painter.setPen(QPen(focusMarkColor(), kRing));
    painter.drawPath(path);
    painter.restore();
}

// Never on a screen under another: a control an alert, a sheet or a screen lies over keeps the keys
// it had, unseen, until it is on top again.
bool showsFocusMark(const QWidget* widget) { return widget && widget->hasFocus() && !isCovered(widget); }

namespace {
// Follows its control's size, comes to the top when the control takes the keys, and paints the
// mark while it has them. It takes no touches, so a tap goes through to the control's views.
class FocusMarkOver : public QWidget {
public:
    FocusMarkOver(QWidget* control, qreal radius) : QWidget(control), m_radius(radius)
    {
        setObjectName(QStringLiteral("focusMark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(control->rect());
        control->installEventFilter(this);
        hide();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != parent()) return false;
        auto* control = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Resize:
            setGeometry(control->rect());
            break;
        case QEvent::FocusIn:
            setGeometry(control->rect());
            raise();
            show();
            break;
        case QEvent::FocusOut:
            hide();
            break;
        default:
            break;
        }
        return false;
    }
    void paintEvent(QPaintEvent*) override
    {
        if (!showsFocusMark(parentWidget())) return;
        QPainter p(this);
        paintFocusMark(p, QRectF(rect()), m_radius);
    }

private:
    qreal m_radius;
};
}  // namespace

void markFocusOverChildren(QWidget* control, qreal cornerRadius)
{
    if (control) new FocusMarkOver(control, cornerRadius);
}

}  // namespace platform
