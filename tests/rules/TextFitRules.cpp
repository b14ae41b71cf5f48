#include "rules/TextFitRules.h"

#include "platform/lists/ScrollView.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace qorvtest::rules {

namespace {

// Views whose texts are bound to stand nearer the window's edge than the margin, by the name the
// screen gives them, and why.
bool boundToTheEdge(const QWidget* w)
{
    static const QSet<QString> names = {
        // The client detail's progress updates: each line is a label as wide as the window at its
        // left edge, its text led by one blank.
        QStringLiteral("progressUpdates"),
        // A picture banner's title and page counter: labels 5 points from the window's edges.
        QStringLiteral("bannerTitle"),
        QStringLiteral("bannerCounter"),
    };
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (names.contains(p->objectName())) return true;
    return false;
}

// A text as the window shows it.
struct ShownText {
    QWidget* widget = nullptr;
    QString text;
    std::optional<QColor> color;  // none where runs of several colours make it up
    qreal em = 0;                 // the font's size in points
    bool wraps = false;           // laid out in as many lines as its width needs
    QRect frame;                  // the view's frame, in window coordinates
    // The bounds the views holding it cut it to, along each axis (window coordinates): those of
    // the holders that do not scroll that way, the window's included.
    QRect held;
    QRect visible;  // the frame cut by every holder
    QImage alone;   // the view drawn alone on nothing, at the window's pixel ratio
    QRect ink;      // where its letters lie in `alone` (pixels); empty when none
    bool measured = false;  // `ink` worked out from the font, not read off the drawing
    qreal needed = 0;       // the height its letters take in one line, as its font draws them
};

// Whether a pixel of a view drawn alone is a letter of a text of colour `color`: opaque enough and
// of that colour, the edges' smoothing included.
bool isLetter(QRgb premultiplied, const QColor& color)
{
    const int a = qAlpha(premultiplied);
    if (a < 110) return false;
    const QRgb p = qUnpremultiply(premultiplied);
    return std::abs(qRed(p) - color.red()) <= 70 && std::abs(qGreen(p) - color.green()) <= 70 &&
           std::abs(qBlue(p) - color.blue()) <= 70;
}

// Whether a pixel of the window shows another colour than the text's, enough to tell them apart.
bool otherThan(QRgb pixel, const QColor& color)
{
    return std::max({std::abs(qRed(pixel) - color.red()), std::abs(qGreen(pixel) - color.green()),
                     std::abs(qBlue(pixel) - color.blue())}) > 40;
}

QRect inWindow(const QWidget* w, QWidget* window) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }

// Every text the window shows: a label's or a button's title, in sight.
std::vector<ShownText> shownTexts(QWidget* window)
{
    std::vector<ShownText> out;
    const qreal dpr = window->devicePixelRatioF();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window) continue;
        ShownText t;
        t.widget = w;
        platform::Button* button = nullptr;
        if (auto* l = qobject_cast<platform::Label*>(w)) {
            t.text = l->text();
            if (l->attributedRuns().empty()) t.color = l->palette().color(QPalette::WindowText);
            t.em = l->font().pixelSize() > 0 ? l->font().pixelSize() : l->font().pointSizeF();
            t.wraps = l->numberOfLines() != 1;
            t.needed = QFontMetricsF(l->fittedFont()).tightBoundingRect(l->text()).height();
        } else if (auto* b = qobject_cast<platform::Button*>(w)) {
            // A title beside or above a picture is read with it, as the picture rules read it.
            if (!b->currentImage().isNull()) continue;
            t.text = b->currentTitle();
            t.color = b->currentTitleColor();
            const QFont font = b->titleFont();
            t.em = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
            button = b;
        } else {
            continue;
        }
        if (t.text.trimmed().isEmpty() || w->width() <= 0 || w->height() <= 0) continue;
        t.frame = inWindow(w, window);
        t.visible = t.frame & window->rect();
        // What holds it cuts it along an axis up to the first view that scrolls that way: past
        // it, what a holder cuts off scrolling brings into view.
        const int far = 1 << 20;
        t.held = QRect(-far, -far, 2 * far, 2 * far);
        bool across = false, down = false;
        const auto hold = [&](const QRect& bounds) {
            if (!across) {
                t.held.setLeft(std::max(t.held.left(), bounds.left()));
                t.held.setRight(std::min(t.held.right(), bounds.right()));
            }
            if (!down) {
                t.held.setTop(std::max(t.held.top(), bounds.top()));
                t.held.setBottom(std::min(t.held.bottom(), bounds.bottom()));
            }
        };
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
            const QRect bounds = inWindow(p, window);
            t.visible &= bounds;
            if (auto* scroller = qobject_cast<platform::ScrollView*>(p)) {
                across = across || scroller->contentSize().width() > scroller->width() + 0.5;
                down = down || scroller->contentSize().height() > scroller->height() + 0.5;
            }
            hold(bounds);
        }
        hold(window->rect());
        if (t.visible.isEmpty()) continue;
        t.alone = QImage(w->size() * dpr, QImage::Format_ARGB32_Premultiplied);
        t.alone.setDevicePixelRatio(dpr);
        t.alone.fill(Qt::transparent);
        w->render(&t.alone, QPoint(), QRegion(), QWidget::DrawChildren);
        if (button) {
            // A button's title lies on its fill or its background picture, which may hold the
            // title's colour: its letters are where one line of its font, as wide as the title or
            // the room the insets leave, stands aligned as the button aligns it, centred down it.
            const QFontMetricsF fm(button->titleFont());
            const QRectF room = QRectF(button->rect()).adjusted(button->contentInsetLeft(), 0, -button->contentInsetRight(), 0);
            const QRectF letters = fm.tightBoundingRect(t.text);
            const qreal width = std::min(letters.width(), room.width());
            qreal x = room.left() + (room.width() - width) / 2;
            if (button->contentAlignment() == platform::Button::ContentAlignment::Left) x = room.left();
            if (button->contentAlignment() == platform::Button::ContentAlignment::Right) x = room.right() - width;
            const qreal baseline = room.top() + (room.height() - fm.height()) / 2 + fm.ascent();
            const QRectF ink(x, baseline + letters.top(), width, letters.height());
            t.ink = QRect(QPoint(int(std::floor(ink.left() * dpr)), int(std::floor(ink.top() * dpr))),
                          QPoint(int(std::ceil(ink.right() * dpr)) - 1, int(std::ceil(ink.bottom() * dpr)) - 1));
            t.measured = true;
        } else if (t.color) {
            int left = t.alone.width(), right = -1, top = t.alone.height(), bottom = -1;
            for (int y = 0; y < t.alone.height(); ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(t.alone.constScanLine(y));
                for (int x = 0; x < t.alone.width(); ++x) {
                    if (!isLetter(row[x], *t.color)) continue;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
            if (right >= 0) t.ink = QRect(QPoint(left, top), QPoint(right, bottom));
        }
        out.push_back(std::move(t));
    }
    return out;
}

// Where the letters lie in window coordinates (points).
QRectF inkInWindow(const ShownText& t, qreal dpr)
{
    const QRectF ink(t.ink.left() / dpr, t.ink.top() / dpr, (t.ink.width()) / dpr, (t.ink.height()) / dpr);
    return ink.translated(t.frame.topLeft());
}

// Whether a view drawn after the text's, over it, lies on `area` (window coordinates): then what
// shows there is not the text's to answer for.
bool drawnOver(const ShownText& t, QWidget* window, const QRect& area)
{
    for (QWidget* a = t.widget; a && a != window; a = a->parentWidget()) {
        QWidget* parent = a->parentWidget();
        if (!parent) break;
        const QObjectList& siblings = parent->children();
        bool after = false;
        for (QObject* o : siblings) {
            if (o == a) {
                after = true;
                continue;
            }
            auto* s = qobject_cast<QWidget*>(o);
            if (!after || !s || !s->isVisible() || s->isWindow()) continue;
            if (inWindow(s, window).intersects(area)) return true;
        }
    }
    return false;
}

QString named(const ShownText& t)
{
    const QRect& f = t.frame;
    return QStringLiteral("\"%1\" (%2 at %3,%4 %5x%6)")
        .arg(t.text.left(40), QString::fromLatin1(t.widget->metaObject()->className()))
        .arg(f.x())
        .arg(f.y())
        .arg(f.width())
        .arg(f.height());
}

}  // namespace

QImage textGrab(QWidget* window) { return window->grab(window->rect()).toImage().convertToFormat(QImage::Format_RGB32); }

namespace {

QStringList cutIn(const std::vector<ShownText>& texts, QWidget* window, const QImage& grab)
{
    QStringList misses;
    const qreal dpr = window->devicePixelRatioF();
    for (const ShownText& t : texts) {
        if (t.ink.isEmpty()) continue;
        // Its own frame above or below its letters: the text needs more height than it has. Drawn
        // letters that reach the frame's first or last row run on past it.
        const int edge = t.measured ? 1 : 0;
        const bool top = t.ink.top() <= -edge, foot = t.ink.bottom() >= t.alone.height() - 1 + edge;
        // A line's letters as tall as their frame reach both; they are whole where they are as
        // tall as the font draws them.
        const bool whole = !t.measured && !t.wraps && t.ink.height() / dpr + 1 >= t.needed;
        if ((top || foot) && !whole) {
            misses << QStringLiteral("%1: its frame cuts its letters %2")
                          .arg(named(t), top ? QStringLiteral("at their top") : QStringLiteral("at their foot"));
            continue;
        }
        // A holder that does not scroll that way, or the window, cuts letters off.
        const QRectF ink = inkInWindow(t, dpr);
        const QRectF held = QRectF(t.held);
        if (ink.left() < held.left() - 0.5 || ink.right() > held.right() + 1.5 || ink.top() < held.top() - 0.5 ||
            ink.bottom() > held.bottom() + 1.5) {
            misses << QStringLiteral("%1: its letters run past what holds it, at %2,%3 %4x%5")
                          .arg(named(t))
                          .arg(held.x())
                          .arg(held.y())
                          .arg(held.width())
                          .arg(held.height());
            continue;
        }
        // Letters that vanish into what they lie on: in each stretch of a letter's width along the
        // text where its letters are drawn on top, something of another colour must show.
        if (!t.color || grab.isNull()) continue;
        const QRect shown = QRect(QPoint(int(std::floor(ink.left())), int(std::floor(ink.top()))),
                                  QPoint(int(std::ceil(ink.right())), int(std::ceil(ink.bottom())))) &
                            t.visible;
        const int step = std::max(4, int(std::round(t.em)));
        QStringList vanished;
        for (int x = shown.left(); x <= shown.right(); x += step) {
            const QRect cell = QRect(x, shown.top(), step, shown.height()) & shown;
            if (cell.isEmpty() || drawnOver(t, window, cell)) continue;
            int letters = 0, other = 0, all = 0;
            for (int y = int(cell.top() * dpr); y <= int(cell.bottom() * dpr) && y < grab.height(); ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(grab.constScanLine(y));
                const auto* own = y - int(t.frame.top() * dpr) >= 0 && y - int(t.frame.top() * dpr) < t.alone.height()
                                      ? reinterpret_cast<const QRgb*>(t.alone.constScanLine(y - int(t.frame.top() * dpr)))
                                      : nullptr;
                for (int px = int(cell.left() * dpr); px <= int((cell.right() + 1) * dpr) - 1 && px < grab.width(); ++px) {
                    ++all;
                    const int ox = px - int(t.frame.left() * dpr);
                    if (own && ox >= 0 && ox < t.alone.width() && isLetter(own[ox], *t.color)) ++letters;
                    if (otherThan(row[px], *t.color)) ++other;
                }
            }
            // A stretch without a letter is a blank; one where under a twentieth shows another
            // colour than the letters' lets them vanish.
            if (letters > 0 && other * 20 < all) vanished << QString::number(x);
        }
        if (!vanished.isEmpty())
            misses << QStringLiteral("%1: its letters vanish into what they lie on at x %2").arg(named(t), vanished.join(u','));
    }
    return misses;
}

QStringList shortLinesIn(const std::vector<ShownText>& texts)
{
    QStringList misses;
    for (const ShownText& t : texts) {
        if (!t.wraps || t.ink.isEmpty()) continue;
        // The lines of letters: rows with letters, a gap under a third of a letter's height
        // within one line (between the strokes of "二").
        const qreal dpr = t.alone.devicePixelRatio();
        const int gap = std::max(2, int(t.em * dpr / 3));
        std::vector<std::pair<int, int>> lines;  // first and last row
        int blank = gap;
        for (int y = t.ink.top(); y <= t.ink.bottom(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(t.alone.constScanLine(y));
            bool letters = false;
            for (int x = t.ink.left(); x <= t.ink.right() && !letters; ++x) letters = isLetter(row[x], *t.color);
            if (!letters) {
                ++blank;
                continue;
            }
            if (blank >= gap || lines.empty()) lines.push_back({y, y});
            else lines.back().second = y;
            blank = 0;
        }
        const int ownLines = int(t.text.count(u'\n')) + 1;
        if (int(lines.size()) < 2 || int(lines.size()) <= ownLines) continue;
        // The text's own last line, when short, was not left by a wrap.
        if (t.text.section(u'\n', -1).trimmed().size() <= 2) continue;
        int left = t.alone.width(), right = -1;
        for (int y = lines.back().first; y <= lines.back().second; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(t.alone.constScanLine(y));
            for (int x = 0; x < t.alone.width(); ++x)
                if (isLetter(row[x], *t.color)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        }
        const qreal width = (right - left + 1) / dpr;
        // Two letters of a Chinese text take two of its size; a third letter more.
        if (width <= t.em * 2.2)
            misses << QStringLiteral("%1: its last of %2 lines holds %3 points of letters, one or two characters")
                          .arg(named(t))
                          .arg(lines.size())
                          .arg(std::round(width));
    }
    return misses;
}

QStringList atTheEdgeIn(const std::vector<ShownText>& texts, QWidget* window)
{
    QStringList misses;
    const qreal dpr = window->devicePixelRatioF();
    const qreal right = window->width();
    for (const ShownText& t : texts) {
        if (t.ink.isEmpty() || boundToTheEdge(t.widget)) continue;
        const QRectF ink = inkInWindow(t, dpr);
        // A text that runs on past the edge in a strip that scrolls sideways is the strip's.
        if (ink.left() < 0 || ink.right() > right) continue;
        const qreal fromLeft = ink.left(), fromRight = right - ink.right() - 1.0 / dpr;
        if (fromLeft < kTextMargin || fromRight < kTextMargin)
            misses << QStringLiteral("%1: its letters stand %2 points from the window's %3 edge, within the margin of %4")
                          .arg(named(t))
                          .arg(std::round(std::min(fromLeft, fromRight) * 10) / 10)
                          .arg(fromLeft < fromRight ? QStringLiteral("left") : QStringLiteral("right"))
                          .arg(kTextMargin);
    }
    return misses;
}

}  // namespace

QStringList textsCut(QWidget* window, const QImage& grab) { return cutIn(shownTexts(window), window, grab); }

QStringList shortLinesLeftByAWrap(QWidget* window) { return shortLinesIn(shownTexts(window)); }

QStringList textsAtTheWindowsEdge(QWidget* window) { return atTheEdgeIn(shownTexts(window), window); }

QStringList textsNotEndingInsideTheirScreen(QWidget* window)
{
    const std::vector<ShownText> texts = shownTexts(window);
    return cutIn(texts, window, textGrab(window)) + shortLinesIn(texts) + atTheEdgeIn(texts, window);
}

}  // namespace qorvtest::rules
