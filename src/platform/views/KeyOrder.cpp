#include "platform/views/KeyOrder.h"

#include "platform/core/Application.h"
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

bool isStop(QWidget* w, const QWidget* window)
{
    if (w == window || !w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus) return false;
    if (!isUserInteractionEnabled(w) || isCovered(w) || shownRect(w, window).isEmpty()) return false;
    if (takesTyping(w)) return true;
    if (!(w->focusPolicy() & Qt::TabFocus)) return false;
    if (auto* list = qobject_cast<TableView*>(w)) {
        for (int s = 0, n = list->numberOfSections(); s < n; ++s)
            if (list->numberOfRowsInSection(s) > 0) return true;
        return false;
    }
    // A row's own controls are reached through its row.
    if (TableView* list = listOfRow(w); list && list->focusPolicy() & Qt::TabFocus) return false;
    // A web page keeps the keys it is given (its links take Tab); it is not one of the app's stops.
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

std::vector<Placed> placedStops(QWidget* window)
{
    std::vector<Placed> items;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (isStop(w, window)) items.push_back({w, readingRect(w, window)});
    return inReadingOrder(std::move(items));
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

}  // namespace keyorder

using namespace keyorder;

void moveKeys(QWidget* window, bool next)
{
    if (!window) return;
    QWidget* from = QApplication::focusWidget();
    if (from && (from == window || !window->isAncestorOf(from) || isCovered(from))) from = nullptr;
    const std::vector<Placed> stops = placedStops(window);
    if (stops.empty()) return;

    // Within a list: through the current row's controls, then on out of the list.
    QWidget* anchor = from;
    // A field in a row (a form built as a list) is a stop of its own.
    if (from && !takesTyping(from)) {
        TableView* list = qobject_cast<TableView*>(from);
        if (!list) list = listOfRow(from);
        // Only a list the keys reach rows by: otherwise its rows' controls are stops of their own.
        if (list && list->focusPolicy() & Qt::TabFocus) {
            const std::vector<QWidget*> controls = rowControls(list);
            const auto at = std::find(controls.begin(), controls.end(), from);
            if (next) {
                if (from == list && !controls.empty()) return giveKeys(controls.front(), true);
                if (at != controls.end() && at + 1 != controls.end()) return giveKeys(*(at + 1), true);
            } else if (at != controls.end()) {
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
        std::vector<Placed> with = stops;
        with.push_back({anchor, readingRect(anchor, window)});
        const std::vector<Placed> ordered = inReadingOrder(with);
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
