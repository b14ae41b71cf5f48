#include "platform/views/KeyOrder.h"
#include "platform/views/OwnKeys.h"

#include "platform/core/Application.h"
#include "platform/lists/ScrollView.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/View.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace platform {

// Named apart: the library is compiled in batches of files, whose private helpers share one scope.
bool takesTyping(const QWidget* w)
{
    if (auto* line = qobject_cast<const QLineEdit*>(w)) return !line->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(w)) return !plain->isReadOnly();
    if (auto* rich = qobject_cast<const QTextEdit*>(w)) return !rich->isReadOnly();
    return false;
}

namespace keyorder {

TableView* nearestList(const QWidget* w)
{
    for (QWidget* p = w ? w->parentWidget() : nullptr; p && !p->isWindow(); p = p->parentWidget())
        if (auto* list = qobject_cast<TableView*>(p)) return list;
    return nullptr;
}

// The list whose row holds the widget (a control of a row), if any.
TableView* listOfRow(const QWidget* w)
{
    bool inCell = false;
    for (QWidget* p = w ? w->parentWidget() : nullptr; p && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<TableViewCell*>(p)) inCell = true;
        if (auto* list = qobject_cast<TableView*>(p)) return inCell ? list : nullptr;
    }
    return nullptr;
}

// The part of the widget its ancestors let show, in window coordinates.
QRect shownRect(const QWidget* w, const QWidget* window)
{
    QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        r &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    return r & window->rect();
}

// Where a person reads a stop: a list where its first row in view shows (so that what its header
// holds comes before it), anything else where it shows.
QRect readingRect(const QWidget* w, const QWidget* window)
{
    QRect shown = shownRect(w, window);
    if (auto* list = qobject_cast<const TableView*>(w)) {
        std::optional<QRect> first;
        for (TableViewCell* cell : list->findChildren<TableViewCell*>()) {
            if (!cell->isVisible() || nearestList(cell) != list) continue;
            const QRect r = shownRect(cell, window);
            if (r.isEmpty()) continue;
            if (!first || r.top() < first->top()) first = r;
        }
        if (first) return *first;
    }
    return shown;
}

// Whether the widget lies above or below the part of a list that shows, where Tab scrolls it into
// view: nothing but the list's own edge keeps it out of sight, nothing lies over it, and the list
// shows on top. (A strip that turns sideways shows its other pages by turning, not by Tab.)
bool belowTheFold(const QWidget* w, const QWidget* window)
{
    QRect r(QPoint(0, 0), w->size());  // in the coordinates of the parent reached so far
    for (const QWidget* child = w; child->parentWidget() && child->parentWidget() != window; child = child->parentWidget()) {
        const QWidget* p = child->parentWidget();
        r.translate(child->pos());
        auto* list = qobject_cast<const ScrollView*>(p->parentWidget());
        if (list && list->contentView() == p) {
            if ((r & p->rect()).isEmpty() || !list->isScrollEnabled() || !list->scrollsVertically()) return false;
            const QRect inList = r.translated(p->pos());
            if (inList.right() < 0 || inList.left() >= list->width()) return false;
            if (liesUnderAnotherView(w)) return false;
            return !isCovered(list) && !shownRect(list, window).isEmpty();
        }
        r &= p->rect();
        if (r.isEmpty()) return false;
    }
    return false;
}

bool isStop(QWidget* w, const QWidget* window)
{
    if (w == window || !w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus) return false;
    if (!isUserInteractionEnabled(w)) return false;
    if ((isCovered(w) || shownRect(w, window).isEmpty()) && !belowTheFold(w, window)) return false;
    if (takesTyping(w)) return true;
    if (!(w->focusPolicy() & Qt::TabFocus)) return false;
    if (w->property(kStopOfItsOwn).toBool()) return true;
    if (auto* list = qobject_cast<TableView*>(w)) {
        for (int s = 0, n = list->numberOfSections(); s < n; ++s)
            if (list->numberOfRowsInSection(s) > 0) return true;
        return false;
    }
    // A row's own controls are reached through its row.
    if (TableView* list = listOfRow(w); list && list->focusPolicy() & Qt::TabFocus) return false;
    // The engine's own view inside a page: the page (a WebView) is the stop, and Tab does not go
    // into its links.
    if (w->inherits("QWebEngineView") || (w->parentWidget() && w->parentWidget()->inherits("QWebEngineView")))
        return false;
    return true;
}

struct Placed {
    QWidget* widget;
    QRect rect;
};

// Line by line from the top, left to right within a line: a widget whose middle lies above the
// bottom of the line's first widget is on that line.
std::vector<Placed> inReadingOrder(std::vector<Placed> items)
{
    std::stable_sort(items.begin(), items.end(), [](const Placed& a, const Placed& b) {
        return a.rect.top() != b.rect.top() ? a.rect.top() < b.rect.top() : a.rect.left() < b.rect.left();
    });
    std::vector<Placed> out;
    size_t i = 0;
    while (i < items.size()) {
        const int lineBottom = items[i].rect.bottom();
        size_t j = i + 1;
        while (j < items.size() && items[j].rect.center().y() <= lineBottom) ++j;
        std::stable_sort(items.begin() + qsizetype(i), items.begin() + qsizetype(j),
                         [](const Placed& a, const Placed& b) { return a.rect.left() < b.rect.left(); });
        out.insert(out.end(), items.begin() + qsizetype(i), items.begin() + qsizetype(j));
        i = j;
    }
    return out;
}

// The layer over part of the screen that has the keys while it shows (a menu, a panel, a dropped
// list): the last one shown that nothing covers.
QWidget* layerOnTop(QWidget* window)
{
    QWidget* top = nullptr;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->property("qorvGivesKeysBack").toBool() && w->isVisible() && !isCovered(w)) top = w;
    return top;
}

// The outermost list around the widget (or the widget itself) that scrolls up and down: what it
// holds is read as one block where the list shows, in the order of its content, so that what lies
// below its fold comes before what lies below the list.
const ScrollView* scrollingBlock(const QWidget* w, const QWidget* window)
{
    const ScrollView* block = nullptr;
    for (const QWidget* p = w; p && p != window; p = p->parentWidget())
        if (auto* s = qobject_cast<const ScrollView*>(p); s && s->isScrollEnabled() && s->scrollsVertically()) block = s;
    return block;
}

// Where a list's first row lies in its content, if it has rows.
std::optional<QRect> firstRowInContent(TableView* list)
{
    for (int s = 0, n = list->numberOfSections(); s < n; ++s)
        if (list->numberOfRowsInSection(s) > 0) return list->rectForRow({s, 0}).toRect();
    return std::nullopt;
}

// The widgets in reading order: each list's block where the list shows, the block's own widgets in
// the order of its content, wherever it has been scrolled to.
std::vector<Placed> readingOrder(const std::vector<QWidget*>& widgets, const QWidget* window)
{
    std::vector<Placed> outer;
    std::vector<const ScrollView*> blockOf;  // for each entry of outer made for a block
    std::vector<std::vector<Placed>> blocks;
    for (QWidget* w : widgets) {
        QRect at = readingRect(w, window);
        // Out of sight in its list: where it lies, past the list's edge.
        if (at.isEmpty()) at = QRect(w->mapTo(window, QPoint(0, 0)), w->size());
        const ScrollView* b = scrollingBlock(w, window);
        if (!b) {
            outer.push_back({w, at});
            continue;
        }
        const auto found = std::find(blockOf.begin(), blockOf.end(), b);
        size_t index = size_t(found - blockOf.begin());
        if (found == blockOf.end()) {
            blockOf.push_back(b);
            blocks.emplace_back();
            // The block stands where its list shows; a null widget marks it.
            outer.push_back({nullptr, shownRect(b, window).isEmpty() ? QRect(b->mapTo(window, QPoint(0, 0)), b->size())
                                                                     : shownRect(b, window)});
            index = blocks.size() - 1;
        }
        const QPoint origin = b->contentView()->mapTo(window, QPoint(0, 0));
        // A list that scrolls itself stands where its rows begin, wherever it has been scrolled
        // to: what it holds outside its rows keeps its place before or after it, and Shift+Tab
        // goes back exactly the way Tab came.
        if (auto* list = qobject_cast<TableView*>(w); list && b == list)
            if (const std::optional<QRect> first = firstRowInContent(list)) at = first->translated(origin);
        blocks[index].push_back({w, at.translated(-origin)});
    }
    // Which block each null entry stands for, in the order they were made.
    std::vector<Placed> out;
    std::vector<std::pair<QRect, size_t>> marks;
    for (size_t i = 0, b = 0; i < outer.size(); ++i)
        if (!outer[i].widget) marks.push_back({outer[i].rect, b++});
    for (const Placed& p : inReadingOrder(outer)) {
        if (p.widget) {
            out.push_back(p);
            continue;
        }
        const auto mark = std::find_if(marks.begin(), marks.end(), [&](const auto& m) { return m.first == p.rect; });
        if (mark == marks.end()) continue;
        const size_t b = mark->second;
        marks.erase(mark);
        const QPoint origin = blockOf[b]->contentView()->mapTo(window, QPoint(0, 0));
        for (const Placed& q : inReadingOrder(blocks[b])) out.push_back({q.widget, q.rect.translated(origin)});
    }
    return out;
}

// A list makes its section headers and footers only while they show: what a list on top holds
// there is made for the keys, out of view too, so that Tab reaches it in its place and scrolls it
// into view as a plain scrolling form's content is.
void buildListsSectionViews(QWidget* window)
{
    for (TableView* list : window->findChildren<TableView*>())
        if (list->isVisible() && !isCovered(list) && !shownRect(list, window).isEmpty()) list->buildSectionViews();
}

std::vector<Placed> placedStops(QWidget* window)
{
    std::vector<QWidget*> items;
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    // Tab stays in a layer on top that has stops of its own.
    QWidget* layer = layerOnTop(window);
    if (layer && std::none_of(all.begin(), all.end(), [&](QWidget* w) { return layer->isAncestorOf(w) && isStop(w, window); }))
        layer = nullptr;
    for (QWidget* w : all) {
        if (layer && !layer->isAncestorOf(w)) continue;
        if (isStop(w, window)) items.push_back(w);
    }
    return readingOrder(items, window);
}

void giveKeys(QWidget* w, bool next)
{
    w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

std::vector<QWidget*> rowControls(TableView* list)
{
    const auto row = list->currentRow();
    return row ? list->controlsOfRow(*row) : std::vector<QWidget*>{};
}

// Whether the control fills what shows of its row (a row of pictures, the page shown): its ring
// is the row's, so the row and the control are one stop, the control.
bool fillsItsRow(TableView* list, QWidget* control)
{
    const auto row = list->currentRow();
    TableViewCell* cell = row ? list->cellForRowAtIndexPath(*row) : nullptr;
    if (!cell || !control || !cell->isAncestorOf(control)) return false;
    const QWidget* window = list->window();
    const QRect rowShown = shownRect(cell, window);
    const QRect controlShown = shownRect(control, window) & rowShown;
    const auto area = [](const QRect& r) { return qint64(std::max(0, r.width())) * std::max(0, r.height()); };
    return area(rowShown) > 0 && area(controlShown) * 10 >= area(rowShown) * 9;
}

}  // namespace keyorder

using namespace keyorder;

void moveKeys(QWidget* window, bool next)
{
    if (!window) return;
    QWidget* from = QApplication::focusWidget();
    if (from && (from == window || !window->isAncestorOf(from) || isCovered(from))) from = nullptr;
    buildListsSectionViews(window);
    const std::vector<Placed> stops = placedStops(window);
    if (stops.empty()) return;

    // Within a list: through the current row's controls, then on out of the list.
    QWidget* anchor = from;
    // A field in a row (a form built as a list) is a stop of its own, and so is a control marked so.
    if (from && !takesTyping(from) && !from->property(kStopOfItsOwn).toBool()) {
        TableView* list = qobject_cast<TableView*>(from);
        if (!list) list = listOfRow(from);
        // Only a list the keys reach rows by: otherwise its rows' controls are stops of their own.
        if (list && list->focusPolicy() & Qt::TabFocus) {
            const std::vector<QWidget*> controls = rowControls(list);
            const auto at = std::find(controls.begin(), controls.end(), from);
            // A control that fills its row stands for the row: the two are one stop.
            const bool rowIsFirst = !controls.empty() && fillsItsRow(list, controls.front());
            if (next) {
                if (from == list && controls.size() > (rowIsFirst ? 1u : 0u))
                    return giveKeys(controls[rowIsFirst ? 1 : 0], true);
                if (at != controls.end() && at + 1 != controls.end()) return giveKeys(*(at + 1), true);
            } else if (at != controls.end() && !(at == controls.begin() && rowIsFirst)) {
                return giveKeys(at == controls.begin() ? static_cast<QWidget*>(list) : *(at - 1), false);
            }
            anchor = list;
        }
    }

    const auto index = [&](QWidget* w) -> std::optional<size_t> {
        for (size_t i = 0; i < stops.size(); ++i)
            if (stops[i].widget == w) return i;
        return std::nullopt;
    };
    std::optional<size_t> at = anchor ? index(anchor) : std::nullopt;
    size_t to = 0;
    if (at) {
        to = next ? (*at + 1) % stops.size() : (*at + stops.size() - 1) % stops.size();
    } else if (anchor) {
        // Not a stop itself (a label, a view): the first stop after it in reading order.
        std::vector<QWidget*> with;
        for (const Placed& p : stops) with.push_back(p.widget);
        with.push_back(anchor);
        const std::vector<Placed> ordered = readingOrder(with, window);
        size_t pos = 0;
        while (pos < ordered.size() && ordered[pos].widget != anchor) ++pos;
        to = next ? pos % stops.size() : (pos + stops.size() - 1) % stops.size();
    } else {
        to = next ? 0 : stops.size() - 1;
    }
    QWidget* target = stops[to].widget;
    // Back into a list from after it: onto its current row's last control, as Tab left it.
    if (!next) {
        if (auto* list = qobject_cast<TableView*>(target)) {
            const std::vector<QWidget*> controls = rowControls(list);
            if (!controls.empty()) target = controls.back();
        }
    }
    giveKeys(target, next);
    // Into a list whose row the keys land on is filled by a control: on to the control at once.
    if (auto* list = qobject_cast<TableView*>(target); list && next && list->hasFocus()) {
        const std::vector<QWidget*> controls = rowControls(list);
        if (!controls.empty() && fillsItsRow(list, controls.front())) giveKeys(controls.front(), true);
    }
}

void settleKeysOnTop()
{
    Application* app = Application::instance();
    QWidget* window = app ? app->window() : nullptr;
    if (!window || !window->isVisible()) return;
    QWidget* now = window->focusWidget();
    if (now && now != window && now->isVisible() && !isCovered(now)) return;
    // A popup (a field's menu) or another window has the keys for now.
    if (QApplication::activePopupWidget()) return;
    QWidget* list = nullptr;
    qint64 listArea = 0;
    for (const Placed& p : placedStops(window)) {
        // A field that begins editing only when tapped (a search bar) is not begun by a screen.
        if (takesTyping(p.widget) && (p.widget->focusPolicy() & Qt::TabFocus)) {
            p.widget->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // The largest list on top, with rows or still waiting for them.
    for (auto* t : window->findChildren<TableView*>()) {
        if (!t->isVisible() || !t->isEnabled() || !isUserInteractionEnabled(t) || isCovered(t)) continue;
        if (!(t->focusPolicy() & Qt::TabFocus)) continue;
        const QRect r = shownRect(t, window);
        const qint64 area = qint64(r.width()) * r.height();
        if (area > listArea) {
            list = t;
            listArea = area;
        }
    }
    if (list) list->setFocus(Qt::OtherFocusReason);
}

void settleKeysOnTopSoon()
{
    static bool pending = false;
    if (pending || !QCoreApplication::instance()) return;
    pending = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        pending = false;
        settleKeysOnTop();
    });
}

}  // namespace platform
