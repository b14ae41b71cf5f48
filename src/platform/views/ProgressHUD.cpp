/*
 * Shows one indicator over the app from a single shared state. Each change of what is shown goes
 * through present(), which drops the old timer and overlay, records the new kind and builds a
 * fresh box for it. Spinners wait in a list apart from what is on screen, so a text can cover them
 * and showCurrent() can bring the newest back when its timer ends. The state has no lock and
 * drives widgets, so calls belong on the GUI thread.
 */
#include "platform/views/ProgressHUD.h"
#include "platform/screens/WindowLayers.h"

#include "platform/views/KeyOrder.h"

#include "platform/core/Application.h"
#include "platform/views/Label.h"
#include "platform/views/Overlay.h"
#include "platform/core/Timer.h"
#include "platform/views/View.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// What it takes to show a spinner again after something newer covered it.
struct HudSpinner {
    ProgressHUD::Ticket ticket = 0;
    QString status;
    bool blocking = true;
};

// The kind, status and blocking flag describe what is on screen now, which during a flashed text
// is not the newest spinner.
struct HudState {
    ProgressHUD::Kind kind = ProgressHUD::Kind::Hidden;
    QString status;
    bool blocking = true;
    // Turns null by itself if the overlay is deleted elsewhere, so clearOverlay() never touches a
    // dead widget.
    QPointer<Overlay> overlay;
    std::shared_ptr<Timer> hideTimer;
    // Spinners still out, oldest first; the newest is the one shown when no mark is.
    std::vector<HudSpinner> spinners;
    // Counts up and is not set back by dismiss() or reset(), so an old ticket cannot end a later
    // spinner.
    ProgressHUD::Ticket lastTicket = 0;
};

HudState& hudState()
{
    static HudState s;
    return s;
}

// The dark rounded box with the spinner or mark and the text.
class HudBox : public QWidget {
public:
    // The size is settled here once, from the same font and margins that paintEvent() uses; change
    // them in both places together.
    HudBox(QWidget* parent, ProgressHUD::Kind kind, const QString& text) : QWidget(parent), m_kind(kind), m_text(text)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The box paints its words itself: a screen reader hears them by its name.
        setAccessibleName(text.simplified());
        const QFont f = Label::systemFont(15);
        QFontMetricsF fm(f);
        // Measure on one line first; wrap only past the widest box the screen allows.
        const qreal maxText = 220;
        QRectF textRect = fm.boundingRect(QRectF(0, 0, 10000, 1000), Qt::TextSingleLine, text);
        if (textRect.width() > maxText)
            textRect = fm.boundingRect(QRectF(0, 0, maxText, 1000), Qt::TextWordWrap | Qt::TextWrapAnywhere, text);
        // Adds 18 at each side and 2 of slack, so that rounding does not wrap a line that was
        // measured as fitting. A text 50 wide needs 88: a Text box takes that, the other kinds
        // stay at their least width of 100.
        const int w = int(std::ceil(std::max<qreal>(m_kind == ProgressHUD::Kind::Text ? 60 : 100, textRect.width() + 2 + 36)));
        // With a mark: 28 above it, 36 for it, 12 down to the text and 16 below. Without a text
        // that makes 80, with one 18 high 110.
        const int h = m_kind == ProgressHUD::Kind::Text
                          ? int(std::ceil(16 + textRect.height() + 16))
                          : int(std::ceil(28 + 36 + (text.isEmpty() ? 0 : textRect.height() + 12) + 16));
        resize(w, h);
        if (m_kind == ProgressHUD::Kind::Spinner) {
            m_spin = new QTimer(this);
            // One tick turns by the gap between two of the twelve strokes, so a full turn takes 12
            // * 80 = 960 ms.
            connect(m_spin, &QTimer::timeout, this, [this] { m_angle = (m_angle + 30) % 360; update(); });
            m_spin->start(80);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath bg;
        bg.addRoundedRect(QRectF(rect()), 10, 10);
        p.fillPath(bg, QColor(0, 0, 0, 200));
        const QPointF c(width() / 2.0, 28 + 18);
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        if (m_kind == ProgressHUD::Kind::Spinner) {
            for (int i = 0; i < 12; ++i) {
                p.save();
                p.translate(c);
                p.rotate(m_angle + i * 30);
                QColor col = Qt::white;
                // Opacity climbs from 0.15 at the first stroke to 1 at the last, which leads the
                // clockwise turn with the fainter ones trailing.
                col.setAlphaF(0.15 + 0.85 * i / 11.0);
                p.setPen(QPen(col, 3, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(0, -10), QPointF(0, -17));
                p.restore();
            }
        } else if (m_kind == ProgressHUD::Kind::Success) {
            QPainterPath tick;
            tick.moveTo(c + QPointF(-13, 0));
            tick.lineTo(c + QPointF(-4, 10));
            tick.lineTo(c + QPointF(14, -11));
            p.drawPath(tick);
        } else if (m_kind == ProgressHUD::Kind::Error) {
            p.drawLine(c + QPointF(-11, -11), c + QPointF(11, 11));
            p.drawLine(c + QPointF(11, -11), c + QPointF(-11, 11));
        }
        if (m_kind == ProgressHUD::Kind::Text) {
            p.setPen(Qt::white);
            p.setFont(Label::systemFont(15));
            p.drawText(QRectF(18, 16, width() - 36, height() - 32),
                       Qt::AlignCenter | Qt::TextWordWrap | Qt::TextWrapAnywhere, m_text);
        } else if (!m_text.isEmpty()) {
            p.setPen(Qt::white);
            p.setFont(Label::systemFont(15));
            p.drawText(QRectF(18, 28 + 36 + 12, width() - 36, height() - 28 - 36 - 12 - 16),
                       Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextWrapAnywhere, m_text);
        }
    }

private:
    ProgressHUD::Kind m_kind;
    QString m_text;
    QTimer* m_spin = nullptr;
    int m_angle = 0;
};

void clearOverlay()
{
    HudState& s = hudState();
    if (s.overlay) {
        // Still the flag of the overlay being removed: present() stores the new one only after
        // this call.
        const bool held = s.blocking;
        s.overlay->hide();
        // Deleted later, from the event loop, so that a call still running inside the overlay does
        // not lose it; hiding takes it off the screen at once.
        s.overlay->deleteLater();
        s.overlay = nullptr;
        // A screen that came on top while the spinner held its keys takes them now.
        if (held) settleKeysOnTopSoon();
    }
}

}  // namespace

// size() counts UTF-16 units: 10 of them give 1.1 s, an empty text 0.5 s.
double ProgressHUD::displayDuration(const QString& text) { return 0.06 * double(text.size()) + 0.5; }

void ProgressHUD::present(Kind kind, const QString& status, bool blocking)
{
    HudState& s = hudState();
    // Has to go first, or the timer of an earlier mark would cut short whatever is shown next.
    if (s.hideTimer) {
        s.hideTimer->invalidate();
        s.hideTimer.reset();
    }
    clearOverlay();
    s.kind = kind;
    s.status = status;
    s.blocking = blocking;
    if (kind == Kind::Hidden) {
        s.status.clear();
        return;
    }
    // Without an application there is no overlay, but the state and the timer go on as usual, so
    // kind() and status() still answer.
    if (Application::instance()) {
        auto* overlay = new Overlay(0, blocking);
        overlay->setObjectName(QStringLiteral("progressHUD"));
        auto* box = new HudBox(overlay, kind, status);
        box->move((overlay->width() - box->width()) / 2, (overlay->height() - box->height()) / 2);
        overlay->show();
        overlay->raise();
        // The app's own: it tells of any screen's work, and a screen's going never takes it away.
        WindowLayers::claimForApp(overlay);
        s.overlay = overlay;
    }
    if (kind == Kind::Success || kind == Kind::Error || kind == Kind::Text) {
        s.hideTimer = Timer::after(displayDuration(status), [] { showCurrent(); });
    }
}

// Shows the newest spinner still out, or hides.
void ProgressHUD::showCurrent()
{
    const HudState& s = hudState();
    if (s.spinners.empty()) {
        present(Kind::Hidden, QString(), true);
        return;
    }
    const HudSpinner top = s.spinners.back();
    present(Kind::Spinner, top.status, top.blocking);
}

ProgressHUD::Ticket ProgressHUD::show(const QString& status, bool blocking)
{
    HudState& s = hudState();
    const Ticket ticket = ++s.lastTicket;
    // Listed before it is shown, so that a text flashed over it can give way to it again.
    s.spinners.push_back(HudSpinner{ticket, status, blocking});
    present(Kind::Spinner, status, blocking);
    return ticket;
}

void ProgressHUD::showSuccessWithStatus(const QString& status)
{
    // Emptied so that no spinner returns when the mark's time is up; a dismiss() with one of their
    // tickets then finds nothing and leaves the mark alone.
    hudState().spinners.clear();
    present(Kind::Success, status, false);
}

void ProgressHUD::showErrorWithStatus(const QString& status)
{
    hudState().spinners.clear();
    present(Kind::Error, status, false);
}

void ProgressHUD::showTextWithStatus(const QString& status)
{
    present(Kind::Text, status, false);
}

void ProgressHUD::dismiss(Ticket ticket)
{
    if (ticket == 0) return;
    HudState& s = hudState();
    const auto it = std::find_if(s.spinners.begin(), s.spinners.end(),
                                 [ticket](const HudSpinner& sp) { return sp.ticket == ticket; });
    if (it == s.spinners.end()) return;
    // Worked out before the erase, which makes the iterator invalid. With spinners 1, 2 and 3 out,
    // ending 2 changes nothing on screen, while ending 3 brings back 2. Under a flashed text the
    // list only shrinks, and the text's timer picks what follows.
    const bool shown = std::next(it) == s.spinners.end() && s.kind == Kind::Spinner;
    s.spinners.erase(it);
    if (shown) showCurrent();
}

void ProgressHUD::dismiss()
{
    HudState& s = hudState();
    s.spinners.clear();
    present(Kind::Hidden, QString(), true);
}

bool ProgressHUD::isPending(Ticket ticket)
{
    // Also true for a spinner hidden under a newer one or under a text.
    const HudState& s = hudState();
    return ticket != 0 && std::any_of(s.spinners.begin(), s.spinners.end(),
                                      [ticket](const HudSpinner& sp) { return sp.ticket == ticket; });
}

bool ProgressHUD::isVisible() { return hudState().kind != Kind::Hidden; }
ProgressHUD::Kind ProgressHUD::kind() { return hudState().kind; }
QString ProgressHUD::status() { return hudState().status; }
// The kind is checked too because hiding stores blocking as true.
bool ProgressHUD::isBlocking() { return hudState().kind != Kind::Hidden && hudState().blocking; }

void ProgressHUD::reset()
{
    dismiss();
}

}  // namespace platform
