#include "rules/MouseTraceRules.h"

#include "harness/Services.h"
#include "harness/Ui.h"

#include <QCoreApplication>

#include "platform/lists/TableView.h"
#include "platform/views/Animation.h"
#include "platform/views/KeyOrder.h"
#include "platform/views/View.h"
#include "rules/KeyboardRules.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <QHash>
#include <algorithm>
#include <cmath>
#include <optional>

namespace qorvtest::rules {

namespace {

double channel(int c)
{
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(QRgb c) { return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c)); }

int distance(QRgb a, QRgb b) { return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)); }

QRgb at(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xff000000u; }

// How far out from a control's edge the ring is looked for, and how far in.
constexpr qreal kOut = 7;
constexpr qreal kIn = 6;
// A pixel the ring changed plainly.
constexpr int kChanged = 60;

enum class Edge { Top, Bottom, Left, Right };
const char* edgeName(Edge e)
{
    switch (e) {
    case Edge::Top: return "top";
    case Edge::Bottom: return "bottom";
    case Edge::Left: return "left";
    case Edge::Right: return "right";
    }
    return "";
}

struct Line {
    bool measured = false;
    bool cameInside = false;  // the ring lies within the control there (no room beyond its edge)
    bool ring = false;      // some pixel changed across the edge
    bool thick = false;     // the changed pixels are 2 points thick
    bool onFill = false;    // a band 2 points thick stands out 3:1 from the control's fill
    bool onAround = false;  // and one from what lies round it
};

// The pixels across an edge at `along` (a fraction of it), from outside to inside.
Line measure(const QImage& with, const QImage& without, const QRect& c, QRgb fill, Edge edge, double along, qreal dpr,
             const std::function<bool(QPoint)>& overlaid)
{
    Line line;
    const int out = int(std::ceil(kOut * dpr)), in = int(std::ceil(kIn * dpr));
    const int band = int(std::round(2 * dpr));
    // d < 0 outside the control, d >= 0 inside it.
    const auto point = [&](int d) {
        const int x = c.left() + int(along * (c.width() - 1)), y = c.top() + int(along * (c.height() - 1));
        switch (edge) {
        case Edge::Top: return QPoint(x, c.top() + d);
        case Edge::Bottom: return QPoint(x, c.bottom() - d);
        case Edge::Left: return QPoint(c.left() + d, y);
        case Edge::Right: return QPoint(c.right() - d, y);
        }
        return QPoint();
    };
    const int span = edge == Edge::Top || edge == Edge::Bottom ? c.height() : c.width();
    std::vector<int> ds;
    for (int d = -out; d < std::min(in, span / 2); ++d)
        if (with.rect().contains(point(d))) ds.push_back(d);
    if (ds.empty()) return line;
    // Where another view lies over the ring's place (a badge, a bar, a dropped list), what shows
    // there is that view's.
    // The ring may still have come inside the control there, out of the other view's way: what
    // it lies over then is not what the control must keep clear.
    if (overlaid)
        for (int d : ds)
            if (overlaid(point(d))) {
                for (int e : ds) {
                    const QPoint p = point(e);
                    if (e >= 0 && distance(at(with, p.x(), p.y()), at(without, p.x(), p.y())) >= kChanged &&
                        distance(at(with, p.x(), p.y()), fill) >= kChanged) {
                        line.cameInside = true;
                        break;
                    }
                }
                return line;
            }
    line.measured = true;
    std::vector<bool> changed;
    int outermost = 0;
    for (int d : ds) {
        const QPoint p = point(d);
        const QRgb w = at(with, p.x(), p.y()), wo = at(without, p.x(), p.y());
        const bool ring = distance(w, wo) >= kChanged && distance(w, fill) >= kChanged;
        if (ring && !line.ring) outermost = d, line.cameInside = d >= 0;
        line.ring = line.ring || ring;
        changed.push_back(ring);
    }
    if (!line.ring) return line;
    // What lies round the ring: just beyond it where the grab has it, else what was under it.
    const QPoint beyond = point(outermost - 1);
    const std::optional<QRgb> around =
        with.rect().contains(beyond) ? std::optional(at(without, beyond.x(), beyond.y())) : std::nullopt;
    int runChanged = 0, runFill = 0, runAround = 0;
    for (size_t i = 0; i < ds.size(); ++i) {
        const QPoint p = point(ds[i]);
        const QRgb w = at(with, p.x(), p.y());
        const QRgb under = around ? *around : at(without, p.x(), p.y());
        runChanged = changed[i] ? runChanged + 1 : 0;
        // What sets the ring apart from the fill may be the page between them (a ring a point
        // clear of the control): everything from the ring's outer edge in counts.
        const bool apart = ds[i] >= outermost && (ds[i] < 0 || changed[i]);
        runFill = apart && contrastRatio(w, fill) >= 3 ? runFill + 1 : 0;
        runAround = changed[i] && contrastRatio(w, under) >= 3 ? runAround + 1 : 0;
        line.thick = line.thick || runChanged >= band;
        line.onFill = line.onFill || runFill >= band;
        line.onAround = line.onAround || runAround >= band;
    }
    return line;
}

}  // namespace

double contrastRatio(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QRect ringRegion(const QRect& control)
{
    const int room = int(std::ceil(kOut)) + 1;
    return control.adjusted(-room, -room, room, room);
}

namespace {
// The colour most of the region shows.
QRgb mostCommon(const QImage& image, const QRect& r)
{
    QHash<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) ++counts[at(image, x, y)];
    QRgb most = 0;
    int n = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > n) most = it.key(), n = it.value();
    return most;
}
}  // namespace

QStringList ringFaults(const QImage& with, const QImage& without, const QRect& control, qreal dpr,
                       const std::function<bool(QPoint)>& overlaid, const std::function<bool(QPoint)>& beside)
{
    QStringList faults;
    const QRect c = control & with.rect() & without.rect();
    if (c.width() < 4 || c.height() < 4) return faults;
    // The control's fill as it is drawn with the keys (a current row's grey), within where a ring
    // that came inside reaches.
    const int reach = int(std::ceil(5 * dpr));
    const QRect within = c.adjusted(reach, reach, -reach, -reach);
    const QRgb withFill = mostCommon(with, within.isValid() ? within : c);
    // The fill next to an edge, where the ring meets it (a picture's caption strip along it).
    const auto fillAlong = [&](Edge edge) {
        if (!within.isValid()) return withFill;
        const int deep = std::min(reach + 2, std::max(1, within.height() / 2)), wide = std::min(reach + 2, std::max(1, within.width() / 2));
        switch (edge) {
        case Edge::Top: return mostCommon(with, QRect(within.left(), within.top(), within.width(), deep));
        case Edge::Bottom: return mostCommon(with, QRect(within.left(), within.bottom() - deep + 1, within.width(), deep));
        case Edge::Left: return mostCommon(with, QRect(within.left(), within.top(), wide, within.height()));
        case Edge::Right: return mostCommon(with, QRect(within.right() - wide + 1, within.top(), wide, within.height()));
        }
        return withFill;
    };

    // Each edge, measured across at three places along it; an edge at the window's border, where
    // nothing can be drawn beyond it, is measured where the ring came inside.
    bool cameInside[4] = {false, false, false, false};
    for (Edge edge : {Edge::Top, Edge::Bottom, Edge::Left, Edge::Right}) {
        int measured = 0, ring = 0, thick = 0, onFill = 0, onAround = 0;
        for (double along : {0.3, 0.5, 0.7}) {
            const Line l = measure(with, without, c, fillAlong(edge), edge, along, dpr, overlaid);
            cameInside[int(edge)] = cameInside[int(edge)] || l.cameInside;
            if (!l.measured) continue;
            ++measured;
            ring += l.ring;
            thick += l.thick;
            onFill += l.onFill;
            onAround += l.onAround;
        }
        if (measured == 0) continue;
        const int most = measured / 2 + 1;
        const QString name = QString::fromLatin1(edgeName(edge));
        if (ring < most) faults << QStringLiteral("no ring along its %1 edge").arg(name);
        else if (thick < most) faults << QStringLiteral("a ring under 2 points thick along its %1 edge").arg(name);
        else if (onFill < most) faults << QStringLiteral("a ring under 3:1 against its fill along its %1 edge").arg(name);
        else if (onAround < most) faults << QStringLiteral("a ring under 3:1 against what surrounds it along its %1 edge").arg(name);
    }

    // What the control draws on its fill: pixels plainly apart from the fill's colour (the most
    // common one), but for lines across the whole control (a border, a separator) and its corners,
    // where a rounded fill leaves the page.
    // Where another view lies over the control (the progress indicator's box), what shows is
    // that view's: left out, fill and all, once the first count finds the ring over something.
    std::vector<bool> hidden;
    const auto isHidden = [&](int x, int y) {
        return !hidden.empty() && hidden[size_t(y - c.top()) * size_t(c.width()) + size_t(x - c.left())];
    };
    QRgb fill = mostCommon(without, c);
    const int corner = int(std::ceil(kIn * dpr));
    const auto inCorner = [&](int x, int y) {
        const bool side = x < c.left() + corner || x > c.right() - corner;
        return side && (y < c.top() + corner || y > c.bottom() - corner);
    };
    // Along an edge where there was no room beyond it, the ring comes inside: what the control
    // shows there (a picture to its edge) is not what the ring must keep clear of.
    const auto underInsideRing = [&](int x, int y) {
        return (cameInside[int(Edge::Top)] && y < c.top() + reach) || (cameInside[int(Edge::Bottom)] && y > c.bottom() - reach) ||
               (cameInside[int(Edge::Left)] && x < c.left() + reach) || (cameInside[int(Edge::Right)] && x > c.right() - reach);
    };
    // Only where a ring could lie: deeper in, a control's own look with the keys (a current row's
    // grey under a half-clear picture) is not the ring's doing.
    const int band = 2 * reach;
    const auto nearEdge = [&](int x, int y) {
        return x < c.left() + band || x > c.right() - band || y < c.top() + band || y > c.bottom() - band;
    };
    // What shows round the control and reaches into its box from outside (the page beyond a
    // pill's rounded ends) is not the control's: a ring that follows its curve passes over it.
    std::vector<bool> page(size_t(c.width()) * size_t(c.height()), false);
    {
        std::vector<std::pair<QPoint, QRgb>> todo;
        const auto seed = [&](QPoint inside, QPoint outside) {
            if (without.rect().contains(outside)) todo.push_back({inside, at(without, outside.x(), outside.y())});
        };
        for (int x = c.left(); x <= c.right(); ++x) seed({x, c.top()}, {x, c.top() - 1}), seed({x, c.bottom()}, {x, c.bottom() + 1});
        for (int y = c.top(); y <= c.bottom(); ++y) seed({c.left(), y}, {c.left() - 1, y}), seed({c.right(), y}, {c.right() + 1, y});
        while (!todo.empty()) {
            const auto [p, colour] = todo.back();
            todo.pop_back();
            if (!c.contains(p)) continue;
            const size_t i = size_t(p.y() - c.top()) * size_t(c.width()) + size_t(p.x() - c.left());
            if (page[i] || distance(at(without, p.x(), p.y()), colour) >= 30) continue;
            page[i] = true;
            for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) todo.push_back({p + step, colour});
        }
    }
    const auto isPage = [&](int x, int y) { return page[size_t(y - c.top()) * size_t(c.width()) + size_t(x - c.left())]; };
    const auto drawnOn = [&](int x, int y) {
        return nearEdge(x, y) && !inCorner(x, y) && !underInsideRing(x, y) && !isPage(x, y) && !isHidden(x, y) &&
               distance(at(without, x, y), fill) >= 150;
    };
    int drawn = 0, covered = 0;
    const auto count = [&] {
        // A line across the control is one across what shows of it.
        std::vector<int> rowCount(size_t(c.height()), 0), columnCount(size_t(c.width()), 0);
        std::vector<int> rowShown(size_t(c.height()), 0), columnShown(size_t(c.width()), 0);
        for (int y = c.top(); y <= c.bottom(); ++y)
            for (int x = c.left(); x <= c.right(); ++x) {
                if (!isHidden(x, y)) ++rowShown[size_t(y - c.top())], ++columnShown[size_t(x - c.left())];
                if (drawnOn(x, y)) ++rowCount[size_t(y - c.top())], ++columnCount[size_t(x - c.left())];
            }
        drawn = covered = 0;
        for (int y = c.top(); y <= c.bottom(); ++y) {
            if (rowCount[size_t(y - c.top())] > rowShown[size_t(y - c.top())] * 6 / 10) continue;
            for (int x = c.left(); x <= c.right(); ++x) {
                if (columnCount[size_t(x - c.left())] > columnShown[size_t(x - c.left())] * 6 / 10 || !drawnOn(x, y)) continue;
                ++drawn;
                if (distance(at(with, x, y), at(without, x, y)) >= 150) ++covered;
            }
        }
    };
    count();
    if (covered > std::max(2, drawn / 50) && overlaid) {
        hidden.assign(size_t(c.width()) * size_t(c.height()), false);
        bool any = false;
        for (int y = c.top(); y <= c.bottom(); ++y)
            for (int x = c.left(); x <= c.right(); ++x)
                if (overlaid(QPoint(x, y))) hidden[size_t(y - c.top()) * size_t(c.width()) + size_t(x - c.left())] = any = true;
        if (any) {
            QHash<QRgb, int> counts;
            for (int y = c.top(); y <= c.bottom(); ++y)
                for (int x = c.left(); x <= c.right(); ++x)
                    if (!isHidden(x, y)) ++counts[at(without, x, y)];
            int n = -1;
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                if (it.value() > n) fill = it.key(), n = it.value();
            count();
        }
    }
    if (covered > std::max(2, drawn / 50))
        faults << QStringLiteral("the ring covers what it shows (%1 of %2 pixels)").arg(covered).arg(drawn);

    // What other views show round the control and over its edges (a badge, a count, a label
    // beside it): where the ring reaches, what they draw apart from the page must stay as it was.
    if (beside) {
        const int out = int(std::ceil(kOut * dpr));
        const QRect reachable = c.adjusted(-out, -out, out, out) & with.rect() & without.rect();
        // The page round the control: the most common colour of its surroundings without the keys.
        QHash<QRgb, int> counts;
        for (int y = reachable.top(); y <= reachable.bottom(); ++y)
            for (int x = reachable.left(); x <= reachable.right(); ++x)
                if (!c.contains(x, y)) ++counts[at(without, x, y)];
        QRgb pageColour = fill;
        int most = -1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > most) pageColour = it.key(), most = it.value();
        int shown = 0, hiddenByRing = 0;
        for (int y = reachable.top(); y <= reachable.bottom(); ++y)
            for (int x = reachable.left(); x <= reachable.right(); ++x) {
                const QRgb was = at(without, x, y);
                if (distance(was, pageColour) < kChanged || !beside(QPoint(x, y))) continue;
                ++shown;
                if (distance(at(with, x, y), was) >= kChanged) ++hiddenByRing;
            }
        if (hiddenByRing > std::max(2, shown / 50))
            faults << QStringLiteral("the ring covers what another view shows next to it (%1 of %2 pixels)").arg(hiddenByRing).arg(shown);
    }
    if (!faults.isEmpty() && qEnvironmentVariableIsSet("QORV_RING_DUMP")) {
        static int n = 0;
        const QString base = qEnvironmentVariable("QORV_RING_DUMP") + QStringLiteral("/ring%1").arg(++n, 3, 10, QLatin1Char('0'));
        with.save(base + QStringLiteral("-with.png"));
        without.save(base + QStringLiteral("-without.png"));
        faults.last() += QStringLiteral(" [%1]").arg(base);
    }
    return faults;
}

QStringList traceFaults(const QImage& before, const QImage& after, const std::vector<std::pair<QString, QRect>>& regions,
                        qreal dpr)
{
    QStringList faults;
    for (const auto& [what, region] : regions) {
        const QRect r = QRect(QPoint(int(region.x() * dpr), int(region.y() * dpr)),
                              QSize(int(region.width() * dpr), int(region.height() * dpr))) &
                        before.rect() & after.rect();
        if (r.isEmpty()) continue;
        int changed = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (distance(at(before, x, y), at(after, x, y)) >= kChanged) ++changed;
        // A ring round it, or a grey row, changes far more than a few pixels.
        const int edge = 2 * (r.width() + r.height());
        if (changed > edge / 4)
            faults << QStringLiteral("%1 looks otherwise than before the click (%2 pixels changed)").arg(what).arg(changed);
    }
    return faults;
}

QImage restingGrab(QWidget* window)
{
    // A row clicked fades out of its grey as it is let go, and a fade still under way (on the
    // app's clock, which only a person's time moves) is no trace: fades are taken to their end.
    platform::Animation::finishAll();
    QCoreApplication::processEvents();
    return window->grab(window->rect()).toImage().convertToFormat(QImage::Format_RGB32);
}

QStringList traceAfterClick(QWidget* window, const QImage& before, const ClickTarget& target, const std::function<bool()>& undo)
{
    const qreal dpr = window->devicePixelRatioF();
    const auto grab = [window] { return restingGrab(window); };
    // What the app is still fetching, and draws when it arrives (a screen that asks again as it
    // comes back), is not the click's trace: the window is compared once the answers and the
    // pictures are in, as `before` was.
    const auto atRest = [window] { return qorvtest::networkIdle() && qorvtest::picturesIdle() && qorvtest::pagesIdle(window); };
    qorvtest::waitForRest(atRest);
    QStringList faults = traceFaults(before, grab(), traceRegions(window, target), dpr);
    const auto dumped = [&](QStringList found) {
        if (!found.isEmpty() && qEnvironmentVariableIsSet("QORV_TRACE_DUMP")) {
            static int n = 0;
            const QString base = qEnvironmentVariable("QORV_TRACE_DUMP") + QStringLiteral("/trace%1").arg(++n, 3, 10, QLatin1Char('0'));
            before.save(base + QStringLiteral("-before.png"));
            grab().save(base + QStringLiteral("-after.png"));
            found.last() += QStringLiteral(" [%1]").arg(base);
        }
        return found;
    };
    if (faults.isEmpty() || !undo || !undo()) return dumped(faults);
    // What still differs may be a choice the click made (a tick): undone, the window must show
    // as before.
    qorvtest::waitForRest(atRest);
    const QStringList again = traceFaults(before, grab(), traceRegions(window, target), dpr);
    return again.isEmpty() ? again : dumped(faults);
}

std::function<bool(QPoint)> otherViewsAt(QWidget* window, QWidget* focused, const QRect& region, qreal dpr)
{
    if (!window || !focused) return {};
    const auto mine = [focused](const QWidget* w) { return w && (w == focused || focused->isAncestorOf(w) || w->isAncestorOf(focused)); };
    const auto shownPart = [window](const QWidget* w) {
        QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            r &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
        return r & window->rect();
    };
    const QRect control(focused->mapTo(window, QPoint(0, 0)), focused->size());
    // What a hit test passes through: a press on a badge is a press on its button, and the
    // progress indicator's box takes no touches; both lie over what is under them all the same.
    std::vector<QRect> through;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || mine(w) || w->objectName() == QLatin1String("focusMark")) continue;
        if (!w->testAttribute(Qt::WA_TransparentForMouseEvents) || platform::isCovered(w)) continue;
        const QRect r = shownPart(w);
        if (r.intersects(region) && !r.contains(control)) through.push_back(r);
    }
    QPointer<QWidget> keyed = focused;
    return [window, keyed, region, dpr, through, mine](QPoint p) {
        const QPoint inWindow = region.topLeft() + p / dpr;
        for (const QRect& r : through)
            if (r.contains(inWindow)) return true;
        for (QWidget* hud : window->findChildren<QWidget*>(QStringLiteral("progressHUD")))
            if (hud->isVisible())
                for (QWidget* box : hud->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    if (box->isVisible() && QRect(box->mapTo(window, QPoint(0, 0)), box->size()).contains(inWindow)) return true;
        if (!keyed) return false;
        QWidget* hit = window->childAt(inWindow);
        return hit && !mine(hit);
    };
}

namespace {
// The layer over the screen that holds the widget (an alert, a sheet, a panel), if any.
const QWidget* layerOf(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p->property("qorvGivesKeysBack").toBool()) return p;
    return nullptr;
}
}  // namespace

std::function<bool(QPoint)> viewsBesideAt(QWidget* window, QWidget* focused, const QRect& region, qreal dpr)
{
    if (!window || !focused) return {};
    const QRect control(focused->mapTo(window, QPoint(0, 0)), focused->size());
    const auto mine = [focused](const QWidget* w) { return w && (w == focused || focused->isAncestorOf(w) || w->isAncestorOf(focused)); };
    const auto shownPart = [window](const QWidget* w) {
        QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            r &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
        return r & window->rect();
    };
    // Each view that shows a text where the ring reaches (a badge on the control's corner, a count
    // or a caption beside it), wherever it lies in the stacking order and whether or not a press
    // goes through it: the ring round the control must leave what it shows alone. Left out: what
    // holds the control or lies in it, what is under a layer or a screen, and a view the control
    // lies wholly within (a caption across the screen is the control's backdrop, not a neighbour).
    // What each shows is what it paints itself, drawn alone: its text and its fill (a badge's red),
    // never what shows through it (a picture under a caption, a row's grey under a count), nor the
    // soft edges of its letters, which take the colour of whatever lies under them.
    struct Shown {
        QRect part;      // what shows of it, in the window
        QPoint origin;   // its top left, in the window
        QImage painted;  // itself alone, at the grabs' scale
    };
    std::vector<Shown> near;
    const QRect reach = region & window->rect();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || mine(w) || w->objectName() == QLatin1String("focusMark") || platform::isCovered(w)) continue;
        // What it shows is a text: a picture laid there is the control's decoration.
        auto* label = qobject_cast<QLabel*>(w);
        if (!label || label->text().trimmed().isEmpty()) continue;
        const QRect r = shownPart(w);
        if (!r.intersects(reach) || r.contains(control) || layerOf(w) != layerOf(focused)) continue;
        QImage painted(w->size() * dpr, QImage::Format_ARGB32_Premultiplied);
        painted.setDevicePixelRatio(dpr);
        painted.fill(Qt::transparent);
        w->render(&painted, QPoint(), QRegion(), QWidget::DrawChildren);
        near.push_back({r, w->mapTo(window, QPoint(0, 0)), painted});
    }
    const auto overlaid = otherViewsAt(window, focused, region, dpr);
    return [region, dpr, near, overlaid](QPoint p) {
        const QPoint inWindow = region.topLeft() + p / dpr;
        bool in = false;
        for (const Shown& s : near) {
            if (!s.part.contains(inWindow)) continue;
            const QPoint own = p - (s.origin - region.topLeft()) * dpr;
            in = in || (s.painted.rect().contains(own) && qAlpha(s.painted.pixel(own)) >= 192);
        }
        return in && overlaid(p);
    };
}

std::vector<std::pair<QString, QRect>> traceRegions(QWidget* window, const ClickTarget& target)
{
    std::vector<std::pair<QString, QRect>> out;
    if (!window) return out;
    const auto rowRect = [&](platform::TableView* list, const platform::IndexPath& path) {
        const QRectF r = list->rectForRow(path).translated(-list->contentOffset());
        return QRect(list->mapTo(window, r.topLeft().toPoint()), r.size().toSize()) & QRect(list->mapTo(window, QPoint(0, 0)), list->size());
    };
    if (target.widget) {
        if (target.kind == ClickTarget::Kind::Row) {
            if (auto* list = qobject_cast<platform::TableView*>(target.widget.data()))
                out.push_back({QStringLiteral("the row clicked"), rowRect(list, {target.section, target.row})});
        } else if (target.widget->isVisible()) {
            out.push_back({QStringLiteral("the control clicked"),
                           ringRegion(QRect(target.widget->mapTo(window, QPoint(0, 0)), target.widget->size()))});
        }
    }
    QWidget* focus = QApplication::focusWidget();
    if (focus && window->isAncestorOf(focus) && !platform::takesTyping(focus) && focus->isVisible()) {
        auto* list = qobject_cast<platform::TableView*>(focus);
        if (list && list->currentRow()) out.push_back({QStringLiteral("the list's current row"), rowRect(list, *list->currentRow())});
        else if (!list) out.push_back({QStringLiteral("what has the keys"), ringRegion(QRect(focus->mapTo(window, QPoint(0, 0)), focus->size()))});
    }
    for (auto& [what, r] : out) r &= window->rect();
    return out;
}

}  // namespace qorvtest::rules
