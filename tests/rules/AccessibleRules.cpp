#include "rules/AccessibleRules.h"
#include "rules/AccessibleEvents.h"

#include "platform/kits/MapView.h"
#include "platform/lists/PickerView.h"
#include "platform/lists/ScrollView.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/Button.h"
#include "platform/views/FocusMark.h"
#include "platform/views/Image.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/OwnKeys.h"
#include "platform/views/PageControl.h"
#include "platform/views/RangeSlider.h"
#include "platform/views/SegmentedControl.h"
#include "platform/views/Switch.h"
#include "platform/web/WebView.h"
#include "ui/QVSwitch.h"

#include <QAccessible>
#include <QApplication>
#include <QAccessibleInterface>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QMap>

#include <functional>
#include <map>
#include <set>

namespace qorvtest::rules {

namespace {

// The model below is the check's own: it reads what each widget draws (its title, its labels, a
// grab of it) and what it does (takes typing, flips, slides), and judges the interface a screen
// reader gets against that. It never asks the accessibility code how it names a control.

QRect inWindow(const QWidget* w, const QWidget* window) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }

// The part of the widget its ancestors leave visible in the window.
QRect visiblePart(const QWidget* w, const QWidget* window)
{
    QRect r = inWindow(w, window);
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) r &= inWindow(p, window);
    return r & window->rect();
}

// Whether the widget shows on top: visible, a part of it in the window, and what lies on top at
// the middle of that part is the widget, a child of it, or (for a picture that lets touches
// through, as a row's tick does) the view it lets them through to.
bool showsOnTop(QWidget* w, QWidget* window)
{
    if (!w->isVisible() || !window->isAncestorOf(w)) return false;
    const QRect r = visiblePart(w, window);
    if (r.width() < 2 || r.height() < 2) return false;
    QWidget* hit = window->childAt(r.center());
    if (!hit) return false;
    if (hit == w || w->isAncestorOf(hit)) return true;
    QWidget* owner = w;
    while (owner->testAttribute(Qt::WA_TransparentForMouseEvents) && owner->parentWidget()) owner = owner->parentWidget();
    return owner != w && (hit == owner || owner->isAncestorOf(hit));
}

// Whether `above` is drawn over `w`: at the level of their nearest common ancestor, its branch
// was made (or raised) later. Neither holds the other.
bool drawnOver(const QWidget* above, const QWidget* w)
{
    std::vector<const QWidget*> a, b;
    for (const QWidget* p = above; p; p = p->parentWidget()) a.insert(a.begin(), p);
    for (const QWidget* p = w; p; p = p->parentWidget()) b.insert(b.begin(), p);
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    if (i == 0 || i >= a.size() || i >= b.size()) return false;
    const QObjectList& siblings = a[i - 1]->children();
    return siblings.indexOf(const_cast<QWidget*>(a[i])) > siblings.indexOf(const_cast<QWidget*>(b[i]));
}

// Whether a person sees any of the widget: at some point of the part of it its views leave in the
// window, what a press there lands on is the widget, a part of it, a view around it (it lets
// presses through), or something it is drawn over. Points over its whole part are tried, not only
// its middle: a view partly under a bar is seen. `cover` gets what lies over its middle when it is
// not seen.
bool seenByAPerson(QWidget* w, QWidget* window, QWidget** cover = nullptr)
{
    const QRect r = visiblePart(w, window);
    if (r.isEmpty()) return false;
    const int steps = 6;
    for (int i = 0; i <= steps; ++i)
        for (int j = 0; j <= steps; ++j) {
            const QPoint p(r.left() + (r.width() - 1) * i / steps, r.top() + (r.height() - 1) * j / steps);
            QWidget* hit = window->childAt(p);
            if (!hit || hit == w || w->isAncestorOf(hit) || hit->isAncestorOf(w) || !drawnOver(hit, w)) return true;
        }
    if (cover) *cover = window->childAt(r.center());
    return false;
}

bool insideWebPage(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<const platform::WebView*>(p) || qstrcmp(p->metaObject()->className(), "QWebEngineView") == 0)
            return true;
    return false;
}

platform::TableViewCell* rowOf(QWidget* w)
{
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* cell = qobject_cast<platform::TableViewCell*>(p)) return cell;
    return nullptr;
}

bool takesTyping(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

// The texts a row draws as its own: its visible labels, apart from those on a control it holds.
QStringList rowTexts(platform::TableViewCell* cell)
{
    QStringList out;
    for (auto* label : cell->findChildren<platform::Label*>()) {
        if (!label->isVisibleTo(cell) || label->text().simplified().isEmpty()) continue;
        bool onControl = false;
        for (QWidget* p = label->parentWidget(); p && p != cell; p = p->parentWidget())
            if (p->focusPolicy() != Qt::NoFocus) onControl = true;
        if (!onControl) out << label->text().simplified();
    }
    return out;
}

// Whether a button draws a look of its own while selected (a tick, a tab, a star): a grab of it
// selected differs from one of it plain, and from one of it held down (a submit button that
// shows its pressed picture while selected shows nothing a press does not: it is plain).
bool drawsSelected(platform::Button* b)
{
    if (b->size().isEmpty()) return false;
    const bool was = b->isSelected();
    const QSignalBlocker quiet(b);
    b->setSelected(false);
    const QImage plain = b->grab().toImage();
    b->setDown(true);
    const QImage pressed = b->grab().toImage();
    b->setDown(false);
    b->setSelected(true);
    const QImage chosen = b->grab().toImage();
    b->setSelected(was);
    return plain != chosen && pressed != chosen;
}

// The words a control draws by labels of its own: each label whose absence changes a grab of the
// control (a switch's 男 drawn on its track; its 女, white on white, is not seen).
QStringList wordsDrawnBy(QWidget* control)
{
    QStringList out;
    if (control->size().isEmpty()) return out;
    const QImage whole = control->grab().toImage();
    for (QLabel* label : control->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(control) || label->text().simplified().isEmpty()) continue;
        label->setVisible(false);
        const QImage without = control->grab().toImage();
        label->setVisible(true);
        if (without != whole) out << label->text().simplified();
    }
    return out;
}

QString roleName(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button: return QStringLiteral("button");
    case QAccessible::CheckBox: return QStringLiteral("check box");
    case QAccessible::RadioButton: return QStringLiteral("radio button");
    case QAccessible::EditableText: return QStringLiteral("edit text");
    case QAccessible::ListItem: return QStringLiteral("list item");
    case QAccessible::List: return QStringLiteral("list");
    case QAccessible::Slider: return QStringLiteral("slider");
    case QAccessible::PageTab: return QStringLiteral("page tab");
    case QAccessible::PageTabList: return QStringLiteral("page tab list");
    case QAccessible::Client: return QStringLiteral("client");
    case QAccessible::Pane: return QStringLiteral("pane");
    case QAccessible::Grouping: return QStringLiteral("grouping");
    case QAccessible::StaticText: return QStringLiteral("static text");
    case QAccessible::Graphic: return QStringLiteral("graphic");
    case QAccessible::NoRole: return QStringLiteral("no role");
    default: return QStringLiteral("role 0x%1").arg(int(role), 0, 16);
    }
}

QString describe(QWidget* w, QWidget* window, const QString& drawn)
{
    QString text = drawn.simplified();
    if (text.size() > 24) text = text.left(24) + QStringLiteral("…");
    // A picture button is told by its picture's name.
    QString picture;
    if (auto* b = qobject_cast<platform::Button*>(w)) {
        picture = platform::Image::nameOf(b->currentImage());
        if (picture.isEmpty()) picture = platform::Image::nameOf(b->currentBackgroundImage());
    } else if (auto* view = qobject_cast<platform::ImageView*>(w)) {
        picture = platform::Image::nameOf(view->image());
    }
    const QRect r = inWindow(w, window);
    return QStringLiteral("%1 '%2'%3 at %4,%5")
        .arg(QString::fromLatin1(w->metaObject()->className()).section(QLatin1String("::"), -1), text,
             picture.isEmpty() ? QString() : QStringLiteral(" [%1]").arg(picture))
        .arg(r.x())
        .arg(r.y());
}

// The kinds of control the model tells apart, by what each does.
enum class Kind { Press, Typing, Row, List, TwoState, Segments, PageDots, Slider, Wheel, Map, Adjusted };

struct Control {
    QWidget* widget = nullptr;
    Kind kind = Kind::Press;
    QStringList drawn;       // texts the control draws, each of which its name must hold
    QStringList shownWords;  // words it draws that change with it, each in its name or its value
    bool on = false;         // a two-state control's value as drawn
    int rowTick = -1;        // a row: the tick it shows and flips (-1 none, 0 not ticked, 1 ticked)
};

// Takes a press: not let through to what lies under it, and enabled.
bool takesPress(QWidget* w) { return !w->testAttribute(Qt::WA_TransparentForMouseEvents) && w->isEnabled(); }

// A picture button of a row that takes no press of its own and draws a selected look: a tick the
// row flips. It is the row's state, said by the row.
bool ticksItsRow(QWidget* w)
{
    auto* b = qobject_cast<platform::Button*>(w);
    platform::TableViewCell* row = rowOf(w);
    if (!b || !row) return false;
    for (QWidget* p = w; p && p != row; p = p->parentWidget())
        if (p->testAttribute(Qt::WA_TransparentForMouseEvents)) return drawsSelected(b);
    return false;
}

std::vector<Control> controlsOnTop(QWidget* window)
{
    std::vector<Control> out;
    std::set<QWidget*> seen;
    auto add = [&](Control c) {
        if (seen.insert(c.widget).second) out.push_back(std::move(c));
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (insideWebPage(w) || !showsOnTop(w, window)) continue;
        Control c;
        c.widget = w;
        if (auto* cell = qobject_cast<platform::TableViewCell*>(w)) {
            c.kind = Kind::Row;
            c.drawn = rowTexts(cell);
            add(c);
            continue;
        }
        const bool stop = w->focusPolicy() & (Qt::TabFocus | Qt::ClickFocus);
        // A picture in a row that flips with the row (a tick) is the row's state.
        const bool inRow = rowOf(w) != nullptr;
        if (ticksItsRow(w)) continue;
        if (auto* b = qobject_cast<platform::Button*>(w)) {
            if (!stop && !inRow) continue;
            if (!b->currentTitle().trimmed().isEmpty()) c.drawn << b->currentTitle().simplified();
            if (drawsSelected(b)) c.kind = Kind::TwoState, c.on = b->isSelected();
        } else if (auto* s = qobject_cast<platform::Switch*>(w)) {
            c.kind = Kind::TwoState, c.on = s->isOn();
        } else if (auto* s = qobject_cast<ui::QVSwitch*>(w)) {
            c.kind = Kind::TwoState, c.on = s->isOn();
            c.shownWords = wordsDrawnBy(w);
        } else if (auto* s = qobject_cast<platform::SegmentedControl*>(w)) {
            c.kind = Kind::Segments;
            for (int i = 0; i < s->numberOfSegments(); ++i) c.drawn << s->titleForSegment(i);
        } else if (qobject_cast<platform::PageControl*>(w)) {
            c.kind = Kind::PageDots;
        } else if (qobject_cast<platform::RangeSlider*>(w)) {
            // Dragged, with or without the keys.
            c.kind = Kind::Slider;
        } else if (qobject_cast<platform::PickerView*>(w)) {
            c.kind = Kind::Wheel;
        } else if (stop && w->property(platform::kKeepsItsKeys).toBool() && w->metaObject() == &QWidget::staticMetaObject &&
                   (qobject_cast<platform::RangeSlider*>(w->parentWidget()) || qobject_cast<platform::TableView*>(w->parentWidget()))) {
            // Moved by the arrows rather than pressed: a slider's handle, a list's side index.
            c.kind = Kind::Adjusted;
        } else if (qobject_cast<platform::MapView*>(w)) {
            c.kind = Kind::Map;
        } else if (takesTyping(w)) {
            if (!stop) continue;
            c.kind = Kind::Typing;
        } else if (qobject_cast<platform::ScrollView*>(w)) {
            if (!stop) continue;
            c.kind = Kind::List;
        } else if (!stop) {
            continue;
        }
        add(c);
    }
    for (QWidget* w : window->findChildren<QWidget*>())
        if (ticksItsRow(w) && w->isVisible())
            for (Control& c : out)
                if (c.widget == rowOf(w)) c.rowTick = static_cast<platform::Button*>(w)->isSelected() ? 1 : 0;
    return out;
}

// ---- The tree as a screen reader walks it ----

// Whether the widget shows a part of itself in the window (hidden, or scrolled or clipped out of
// its ancestors, it does not).
bool drawnInWindow(QWidget* w, QWidget* window)
{
    return w->isVisible() && !visiblePart(w, window).isEmpty();
}

struct Walked {
    QAccessibleInterface* iface = nullptr;
    QWidget* widget = nullptr;  // null for a part drawn inside a control (a segment, a handle)
    std::vector<int> children;  // indexes into the walk
};

// Every node reached from the window by child(), depth first, each object once.
std::vector<Walked> walkTree(QWidget* window)
{
    std::vector<Walked> nodes;
    std::set<QObject*> seen;
    std::function<int(QAccessibleInterface*, int)> visit = [&](QAccessibleInterface* iface, int depth) -> int {
        if (!iface || !iface->isValid() || depth > 64) return -1;
        if (QObject* o = iface->object(); o && !seen.insert(o).second) return -1;
        const int at = int(nodes.size());
        nodes.push_back({iface, qobject_cast<QWidget*>(iface->object()), {}});
        if (nodes[size_t(at)].widget && insideWebPage(nodes[size_t(at)].widget)) return at;
        const int count = iface->childCount();
        for (int i = 0; i < count; ++i)
            if (const int child = visit(iface->child(i), depth + 1); child >= 0) nodes[size_t(at)].children.push_back(child);
        return at;
    };
    visit(QAccessible::queryAccessibleInterface(window), 0);
    return nodes;
}

QRect drawnRect(const Walked& n, QWidget* window)
{
    if (n.widget) return visiblePart(n.widget, window);
    const QRect global = n.iface->rect();
    return QRect(window->mapFromGlobal(global.topLeft()), global.size()) & window->rect();
}

// What a widget shows as text: a label's text, a button's title.
QString textOf(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    if (auto* b = qobject_cast<platform::Button*>(w)) return b->currentTitle();
    return {};
}

QString describeNode(const Walked& n, QWidget* window, const std::vector<Walked>* nodes = nullptr)
{
    if (n.widget && nodes && n.iface->text(QAccessible::Name).trimmed().isEmpty() && !n.children.empty()) {
        // A view without a name of its own is told by what it holds.
        QStringList held;
        for (int i : n.children)
            if (held.size() < 3) held << (*nodes)[size_t(i)].iface->text(QAccessible::Name).simplified();
        return describe(n.widget, window, QString()) + QStringLiteral(" (holding '%1')").arg(held.join(QStringLiteral("', '")));
    }
    if (n.widget) return describe(n.widget, window, n.iface->text(QAccessible::Name));
    const QRect r = drawnRect(n, window);
    return QStringLiteral("%1 '%2' at %3,%4").arg(roleName(n.iface->role()), n.iface->text(QAccessible::Name)).arg(r.x()).arg(r.y());
}

// ---- Each text heard once ----

// A text as a screen reader's name holds it: without a caption's colon or a mandatory star.
QString spokenText(QString text)
{
    text = text.simplified();
    while (text.endsWith(QChar(u'：')) || text.endsWith(QLatin1Char(':')) || text.endsWith(QLatin1Char('*'))) text.chop(1);
    while (text.startsWith(QLatin1Char('*'))) text.remove(0, 1);
    return text.trimmed();
}

// Whether `said` holds `text` whole: as all of it, or as a part between pauses or after a colon
// ("均价：10462元/平" holds 均价 and 10462元/平; "2025-12-19" does not hold 2025-12).
bool holdsWhole(const QString& said, const QString& text)
{
    if (text.isEmpty()) return false;
    const auto boundary = [](QChar c) {
        return c.isSpace() || c == QChar(u'，') || c == QLatin1Char(',') || c == QChar(u'：') || c == QLatin1Char(':');
    };
    for (qsizetype at = said.indexOf(text); at >= 0; at = said.indexOf(text, at + 1)) {
        const qsizetype end = at + text.size();
        if ((at == 0 || boundary(said.at(at - 1))) && (end == said.size() || boundary(said.at(end)))) return true;
    }
    return false;
}

bool isControlRole(QAccessible::Role r)
{
    switch (r) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::Slider:
    case QAccessible::List:
    case QAccessible::Grouping:
    case QAccessible::PageTabList:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
        return true;
    default: return false;
    }
}

// Every text drawn is heard once, in the control that shows it. A text is heard twice where:
// - a node around it already says it (a row's texts in its name, a button's title label);
// - a control it lies on says it (a badge on a button's corner, the value under a button);
// - the control it captions says it (the caption on a field's line, or just over it);
// - a control of a row says the same as the row (the row's tick named by the row's texts).
QStringList heardTwiceMisses(QWidget* window, const QString& screen, const std::vector<Walked>& nodes)
{
    QStringList misses;
    std::vector<int> parent(nodes.size(), -1);
    for (size_t i = 0; i < nodes.size(); ++i)
        for (int c : nodes[i].children) parent[size_t(c)] = int(i);
    auto said = [&](const Walked& n) {
        return QStringList{n.iface->text(QAccessible::Name).simplified(), n.iface->text(QAccessible::Value).simplified()};
    };
    auto saysIt = [&](const Walked& n, const QString& text) {
        const QStringList both = said(n);
        return holdsWhole(both[0], text) || holdsWhole(both[1], text);
    };
    std::set<int> reported;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Walked& n = nodes[i];
        const QAccessible::Role role = n.iface->role();
        if (role != QAccessible::StaticText && role != QAccessible::Graphic) continue;
        const QString text = spokenText(n.iface->text(QAccessible::Name));
        if (text.isEmpty() || !n.widget) continue;
        auto miss = [&](const Walked& other, const QString& how) {
            misses << QStringLiteral("%1: %2: heard twice: as text and %3 %4")
                          .arg(screen, describeNode(n, window), how, describeNode(other, window));
            reported.insert(int(i));
        };
        // Within a node that says it.
        bool done = false;
        for (int p = parent[i]; p >= 0 && !done; p = parent[size_t(p)])
            if (nodes[size_t(p)].widget != window && saysIt(nodes[size_t(p)], text)) miss(nodes[size_t(p)], QStringLiteral("in")), done = true;
        if (done) continue;
        // On a control that says it, or captioning one.
        const QRect at = drawnRect(n, window);
        int captionDistance = 0;
        for (const Walked& c : nodes) {
            if (!c.widget || c.widget == n.widget || !isControlRole(c.iface->role()) || !saysIt(c, text)) continue;
            const QRect r = drawnRect(c, window);
            if (r.intersects(at)) {
                miss(c, QStringLiteral("in"));
                done = true;
                break;
            }
        }
        if (done) continue;
        // The control this text captions, by the check's own reading: the nearest control on its
        // line right of it; or, with none, the nearest just under it that has no caption on its
        // own line (a section's title over a row with a caption of its own captions nothing).
        const auto captionOnItsLine = [&](const QRect& r) {
            for (QLabel* label : window->findChildren<QLabel*>()) {
                if (!label->isVisible() || spokenText(label->text()).isEmpty() || !seenByAPerson(label, window)) continue;
                const QRect l = inWindow(label, window);
                if (l.center().y() >= r.top() && l.center().y() <= r.bottom() && l.left() < r.left()) return true;
            }
            return false;
        };
        const Walked* nearest = nullptr;
        for (const Walked& c : nodes) {
            if (!c.widget || !isControlRole(c.iface->role())) continue;
            const QRect r = drawnRect(c, window);
            const bool sameLine = at.center().y() >= r.top() - 2 && at.center().y() <= r.bottom() + 2;
            int distance = -1;
            if (sameLine && at.left() < r.left() && r.left() - at.left() <= 320) distance = r.left() - at.left();
            else if (at.bottom() <= r.top() + 4 && r.top() - at.bottom() <= 30 && at.left() < r.right() && at.right() > r.left() &&
                     !captionOnItsLine(r))
                distance = 1000 + r.top() - at.bottom();
            if (distance < 0) continue;
            if (!nearest || distance < captionDistance) nearest = &c, captionDistance = distance;
        }
        if (nearest && saysIt(*nearest, text)) miss(*nearest, QStringLiteral("again by what it labels,"));
    }
    // A control of a row that says all its row says, where the row shows several texts (a tick
    // named by the row's client, phone and dates; a caption naming a row's only field is that
    // field's).
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Walked& n = nodes[i];
        if (!isControlRole(n.iface->role())) continue;
        const QString name = n.iface->text(QAccessible::Name).simplified();
        if (name.isEmpty()) continue;
        for (int p = parent[i]; p >= 0; p = parent[size_t(p)])
            if (nodes[size_t(p)].iface->role() == QAccessible::ListItem) {
                auto* cell = qobject_cast<platform::TableViewCell*>(nodes[size_t(p)].widget);
                if (cell && rowTexts(cell).size() > 1 && nodes[size_t(p)].iface->text(QAccessible::Name).simplified() == name)
                    misses << QStringLiteral("%1: %2: heard twice: as its row and as a %3")
                                  .arg(screen, describeNode(n, window), roleName(n.iface->role()));
                break;
            }
    }
    return misses;
}

QStringList treeMisses(QWidget* window, const QString& screen, const std::vector<Control>& controls)
{
    QStringList misses;
    const std::vector<Walked> nodes = walkTree(window);
    std::set<QWidget*> reached;
    for (const Walked& n : nodes)
        if (n.widget) reached.insert(n.widget);
    // A control found by what it does that the walk never reaches is never heard.
    for (const Control& c : controls)
        if (!reached.count(c.widget))
            misses << QStringLiteral("%1: %2: not in the tree a screen reader walks").arg(screen, describe(c.widget, window, c.drawn.join(' ')));
    std::map<QWidget*, bool> seenOnce;
    auto seen = [&](QWidget* w, QWidget** cover) {
        if (cover) return seenByAPerson(w, window, cover);
        const auto it = seenOnce.find(w);
        if (it != seenOnce.end()) return it->second;
        return seenOnce[w] = seenByAPerson(w, window);
    };
    for (const Walked& n : nodes) {
        if (!n.widget || n.widget == window) continue;
        const QString what = describeNode(n, window, &nodes);
        auto miss = [&](const QString& why) { misses << QStringLiteral("%1: %2: %3").arg(screen, what, why); };
        const QAccessible::State state = n.iface->state();
        // What is not drawn is not heard as shown: a pull header above a list's top.
        if (!drawnInWindow(n.widget, window)) {
            if (!state.invisible && !state.offscreen) miss(QStringLiteral("heard as shown though not drawn"));
            continue;
        }
        // Nor what lies under another screen, a sheet or a layer: only what is on top is heard.
        QWidget* cover = nullptr;
        if (!seen(n.widget, &cover)) {
            // (Once, for the outermost view covered: what it holds is covered with it.)
            const bool holderCovered = std::any_of(nodes.begin(), nodes.end(), [&](const Walked& other) {
                return other.widget && other.widget != window && other.widget != n.widget && other.widget->isAncestorOf(n.widget) &&
                       drawnInWindow(other.widget, window) && !seen(other.widget, nullptr);
            });
            if (!holderCovered)
                miss(QStringLiteral("heard though %1 lies over it: only what is on top is heard")
                         .arg(cover ? describe(cover, window, textOf(cover)) : QStringLiteral("another view")));
            continue;
        }
        const QAccessible::Role role = n.iface->role();
        const QString name = n.iface->text(QAccessible::Name).trimmed(), value = n.iface->text(QAccessible::Value).trimmed();
        // Decoration (a line, an empty label, an unnamed picture, a mark) is not heard.
        const bool holder = role == QAccessible::List || role == QAccessible::Table || role == QAccessible::Pane ||
                            role == QAccessible::EditableText || role == QAccessible::Window;
        // (A part Qt makes inside a widget of its own, such as a text view's viewport, is that
        // widget's to describe.)
        if (n.children.empty() && !holder && name.isEmpty() && value.isEmpty() && n.widget->focusPolicy() == Qt::NoFocus &&
            !n.widget->objectName().startsWith(QLatin1String("qt_")))
            miss(QStringLiteral("heard with nothing to say (role %1): decoration is not heard").arg(roleName(role)));
        // A press on it does nothing (it lets taps through, takes no keys, flips with no row):
        // it is no button.
        const bool pressRole = role == QAccessible::Button || role == QAccessible::CheckBox ||
                               role == QAccessible::RadioButton || role == QAccessible::PageTab;
        if (pressRole && !takesPress(n.widget) && n.widget->focusPolicy() == Qt::NoFocus && !rowOf(n.widget) &&
            n.widget->isEnabled())
            miss(QStringLiteral("does nothing when pressed, heard as a %1").arg(roleName(role)));
    }
    misses << heardTwiceMisses(window, screen, nodes);
    // The tree's order is the reading order: of two parts of one node drawn one above the other,
    // the upper is heard first; on one line, the left one.
    for (const Walked& n : nodes) {
        const Walked* before = nullptr;
        QRect beforeRect;
        for (int index : n.children) {
            const Walked& child = nodes[size_t(index)];
            const QRect r = drawnRect(child, window);
            if (r.isEmpty() || (child.widget && !drawnInWindow(child.widget, window))) continue;
            if (before) {
                const int overlap = std::min(r.bottom(), beforeRect.bottom()) - std::max(r.top(), beforeRect.top());
                const bool sameLine = overlap * 2 >= std::min(r.height(), beforeRect.height());
                if (r.bottom() <= beforeRect.top() || (sameLine && r.right() <= beforeRect.left()))
                    misses << QStringLiteral("%1: %2: heard after %3, drawn %4 it")
                                  .arg(screen, describeNode(child, window), describeNode(*before, window),
                                       r.bottom() <= beforeRect.top() ? QStringLiteral("above") : QStringLiteral("left of"));
            }
            before = &child;
            beforeRect = r;
        }
    }
    return misses;
}

// ---- What the rows of one list show differently ----

// The key of a part of a row: its class and its place and size in the row, so that the same part
// of two rows is compared.
QString partKey(QWidget* part, platform::TableViewCell* row)
{
    const QRect r = inWindow(part, row);
    return QStringLiteral("%1@%2,%3,%4x%5")
        .arg(QString::fromLatin1(part->metaObject()->className()))
        .arg(r.x() - inWindow(row, row).x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

// What a row says beyond the texts it shows: its name without them (a medal's 1), and its state.
QString rowOwnWords(platform::TableViewCell* row)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(row);
    QString rest = iface ? iface->text(QAccessible::Name) : QString();
    for (const QString& text : rowTexts(row)) {
        const qsizetype at = rest.indexOf(text);
        if (at >= 0) rest.remove(at, text.size());
    }
    rest.remove(QRegularExpression(QStringLiteral("[，,：:\\s]")));
    return rest;
}

// A picture of the app's own drawn in some rows of a list and not in others of their kind (a tick
// beside the chosen option, a medal on the first three): a difference of state, which the rows
// say differently: checked or not, or a word of their own.
QStringList pictureInSomeRowsMisses(QWidget* window, const QString& screen, platform::TableView* list,
                                    const std::map<QString, std::vector<std::pair<QWidget*, platform::TableViewCell*>>>& groups)
{
    QStringList misses;
    std::vector<platform::TableViewCell*> rows;
    for (auto* row : list->findChildren<platform::TableViewCell*>())
        if (showsOnTop(row, window) && rowOf(row) == nullptr) rows.push_back(row);
    for (const auto& [key, parts] : groups) {
        auto* picture = qobject_cast<platform::ImageView*>(parts.front().first);
        if (!picture) continue;
        // A picture under a control of its row is said by that control.
        auto underControl = [&](QWidget* pic, platform::TableViewCell* row) {
            for (auto* button : row->findChildren<platform::Button*>())
                if (rowOf(button) == row && button->isVisibleTo(row) && takesPress(button) &&
                    inWindow(button, window).contains(inWindow(pic, window).center()))
                    return true;
            return false;
        };
        if (underControl(picture, parts.front().second)) continue;
        // A row with a picture of any kind there (a photo of its own) does not lack it.
        std::set<platform::TableViewCell*> with;
        for (const auto& [part, row] : parts) with.insert(row);
        for (platform::TableViewCell* row : rows)
            for (auto* other : row->findChildren<platform::ImageView*>())
                if (rowOf(other) == row && other->isVisibleTo(row) && partKey(other, row) == key) with.insert(row);
        platform::TableViewCell* shown = parts.front().second;
        const auto sectionOf = [&](platform::TableViewCell* row) {
            const std::optional<platform::IndexPath> at = list->indexPathForCell(row);
            return at ? at->section : -1;
        };
        for (platform::TableViewCell* other : rows) {
            // Rows of its kind: of its class, in its section.
            if (with.count(other) || other->metaObject() != shown->metaObject() || sectionOf(other) != sectionOf(shown)) continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(shown);
            QAccessibleInterface* b = QAccessible::queryAccessibleInterface(other);
            if (!a || !b) continue;
            if (bool(a->state().checked) != bool(b->state().checked) || rowOwnWords(shown) != rowOwnWords(other)) continue;
            misses << QStringLiteral("%1: %2: drawn in row '%3' and not in row '%4', yet both say the same of it (%5)")
                          .arg(screen, describe(picture, window, QString()), a->text(QAccessible::Name), b->text(QAccessible::Name),
                               a->state().checkable ? (a->state().checked ? "checked" : "not checked") : "no checked state");
            break;
        }
    }
    return misses;
}

// The same part of two rows of a list drawn differently says so differently: a control (a tick,
// a heart) by its state, a picture of the app's own (stage dots, a status icon) by a name that
// differs and that its row's name holds. A remote photograph is the row's own and is left out.
QStringList rowLookMisses(QWidget* window, const QString& screen)
{
    QStringList misses;
    for (auto* list : window->findChildren<platform::TableView*>()) {
        if (!showsOnTop(list, window) || insideWebPage(list)) continue;
        std::map<QString, std::vector<std::pair<QWidget*, platform::TableViewCell*>>> groups;
        for (auto* row : list->findChildren<platform::TableViewCell*>()) {
            if (!showsOnTop(row, window)) continue;
            for (QWidget* part : row->findChildren<QWidget*>()) {
                if (rowOf(part) != row || !part->isVisibleTo(row) || visiblePart(part, window).size() != part->size()) continue;
                auto* picture = qobject_cast<platform::ImageView*>(part);
                const bool control = qobject_cast<platform::Button*>(part) && (part->focusPolicy() != Qt::NoFocus || takesPress(part));
                if (picture && platform::Image::nameOf(picture->image()).isEmpty()) continue;
                if (!picture && !control) continue;
                groups[partKey(part, row)].push_back({part, row});
            }
        }
        misses << pictureInSomeRowsMisses(window, screen, list, groups);
        for (auto& [key, parts] : groups) {
            if (parts.size() < 2) continue;
            std::vector<QImage> looks;
            for (auto& [part, row] : parts) looks.push_back(part->grab().toImage());
            bool reported = false;
            for (size_t i = 0; i < parts.size() && !reported; ++i)
                for (size_t j = i + 1; j < parts.size() && !reported; ++j) {
                    if (looks[i] == looks[j]) continue;
                    QWidget* a = parts[i].first;
                    QWidget* b = parts[j].first;
                    QAccessibleInterface* ia = QAccessible::queryAccessibleInterface(a);
                    QAccessibleInterface* ib = QAccessible::queryAccessibleInterface(b);
                    if (!ia || !ib) continue;
                    if (auto* picture = qobject_cast<platform::ImageView*>(a)) {
                        // A picture under a control of the row (a tick under the row's button)
                        // is said by that control's state.
                        auto over = [&](QWidget* pic, platform::TableViewCell* row) -> QWidget* {
                            for (auto* button : row->findChildren<platform::Button*>())
                                if (rowOf(button) == row && button->isVisibleTo(row) && takesPress(button) &&
                                    inWindow(button, window).contains(inWindow(pic, window).center()))
                                    return button;
                            return nullptr;
                        };
                        QWidget* ca = over(a, parts[i].second);
                        QWidget* cb = over(b, parts[j].second);
                        if (ca && cb) {
                            QAccessibleInterface* sa = QAccessible::queryAccessibleInterface(ca);
                            QAccessibleInterface* sb = QAccessible::queryAccessibleInterface(cb);
                            if (sa && sb && sa->state().checked == sb->state().checked && sa->state().selected == sb->state().selected) {
                                misses << QStringLiteral("%1: %2: ticks a picture drawn differently in two rows (%3) but says the same state (%4)")
                                              .arg(screen, describe(ca, window, sa->text(QAccessible::Name)),
                                                   platform::Image::nameOf(picture->image()) + " / " +
                                                       platform::Image::nameOf(static_cast<platform::ImageView*>(b)->image()),
                                                   sa->state().checked ? "checked" : "not checked");
                                reported = true;
                            }
                            continue;
                        }
                        // A picture on the line of a text of its row is that text's icon (a menu
                        // row's 设置 beside its gear); one on a line of its own (a stage's dots)
                        // says something no text says.
                        auto besideText = [&](QWidget* pic, platform::TableViewCell* row) {
                            const QRect p = inWindow(pic, window);
                            for (auto* label : row->findChildren<QLabel*>())
                                if (label->isVisible() && !label->text().trimmed().isEmpty()) {
                                    const int mid = inWindow(label, window).center().y();
                                    if (mid >= p.top() && mid <= p.bottom()) return true;
                                }
                            return false;
                        };
                        if (besideText(a, parts[i].second) || besideText(b, parts[j].second)) continue;
                        const QString na = ia->text(QAccessible::Name).simplified(), nb = ib->text(QAccessible::Name).simplified();
                        const QString rowName = QAccessible::queryAccessibleInterface(parts[i].second)->text(QAccessible::Name);
                        if (na.isEmpty() || na == nb || !rowName.contains(na)) {
                            misses << QStringLiteral("%1: %2: drawn differently in two rows (%3 / %4) but heard as '%5' and '%6'%7")
                                          .arg(screen, describe(a, window, na), platform::Image::nameOf(picture->image()),
                                               platform::Image::nameOf(static_cast<platform::ImageView*>(b)->image()), na, nb,
                                               !na.isEmpty() && !rowName.contains(na) ? QStringLiteral(", which its row leaves out") : QString());
                            reported = true;
                        }
                        continue;
                    }
                    // Two controls: their states, enabled-ness or drawn titles tell them apart.
                    auto* ba = static_cast<platform::Button*>(a);
                    auto* bb = static_cast<platform::Button*>(b);
                    const QAccessible::State sa = ia->state(), sb = ib->state();
                    if (sa.checked == sb.checked && sa.selected == sb.selected && sa.disabled == sb.disabled &&
                        ba->currentTitle() == bb->currentTitle()) {
                        misses << QStringLiteral("%1: %2: drawn differently in two rows but says the same state (%3)")
                                      .arg(screen, describe(a, window, ia->text(QAccessible::Name)),
                                           sa.checkable ? (sa.checked ? "checked" : "not checked") : "no checked state");
                        reported = true;
                    }
                }
        }
    }
    return misses;
}

// ---- Words that change with a control ----

QMap<QLabel*, QString> shownLabels(QWidget* window)
{
    QMap<QLabel*, QString> out;
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisible() && !insideWebPage(label)) out.insert(label, label->text().simplified());
    return out;
}

void press(QWidget* w, Qt::Key key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &down);
    QCoreApplication::sendEvent(w, &up);
}

// A slider moved by the keys on a handle changes the words drawn with it (its caption's figures,
// the value riding on the handle): each changed text is in the slider's name or value, or the
// moved handle's. The handle goes back after.
QStringList sliderWordMisses(QWidget* window, const QString& screen)
{
    QStringList misses;
    for (auto* slider : window->findChildren<platform::RangeSlider*>()) {
        if (!showsOnTop(slider, window) || insideWebPage(slider)) continue;
        for (int which : {0, 1}) {
            QWidget* stop = slider->handleStop(which);
            if (!stop) continue;
            const double lower = slider->lowerValue(), upper = slider->upperValue();
            const QMap<QLabel*, QString> before = shownLabels(window);
            Qt::Key forth = which == 0 ? Qt::Key_Right : Qt::Key_Left, back = which == 0 ? Qt::Key_Left : Qt::Key_Right;
            press(stop, forth);
            if (slider->lowerValue() == lower && slider->upperValue() == upper) std::swap(forth, back), press(stop, forth);
            if (slider->lowerValue() == lower && slider->upperValue() == upper) continue;
            QAccessibleInterface* s = QAccessible::queryAccessibleInterface(slider);
            QAccessibleInterface* h = QAccessible::queryAccessibleInterface(stop);
            const QString said = (s ? s->text(QAccessible::Name) + ' ' + s->text(QAccessible::Value) : QString()) + ' ' +
                                 (h ? h->text(QAccessible::Name) + ' ' + h->text(QAccessible::Value) : QString());
            for (auto it = before.cbegin(); it != before.cend(); ++it) {
                QLabel* label = it.key();
                if (!label || !label->isVisible() || label->text().simplified() == it.value()) continue;
                const QString now = label->text().simplified();
                if (!said.simplified().contains(now))
                    misses << QStringLiteral("%1: %2: the handle moved, '%3' drawn with it became '%4', heard '%5'")
                                  .arg(screen, describe(slider, window, QString()), it.value(), now, said.simplified());
            }
            press(stop, back);
        }
    }
    return misses;
}

bool isTwoStateRole(QAccessible::Role r)
{
    return r == QAccessible::CheckBox || r == QAccessible::RadioButton || r == QAccessible::Button || r == QAccessible::PageTab;
}

// ---- What a screen reader is told ----

// Whether an event names the widget, or a part of it (a segment, a wheel's column or row).
bool names(const HeardEvent& e, QWidget* w)
{
    if (e.object == w) return true;
    if (!e.iface) return false;
    for (QAccessibleInterface* i = e.iface; i; i = i->parent()) {
        if (i->object() == w) return true;
        if (i->object()) return false;
    }
    return false;
}

QString heardList(const std::vector<HeardEvent>& events)
{
    QStringList out;
    for (const HeardEvent& e : events) {
        if (out.size() == 6) {
            out << QStringLiteral("…");
            break;
        }
        out << describeEvent(e);
    }
    return out.isEmpty() ? QStringLiteral("nothing") : out.join(QStringLiteral("; "));
}

// Each change the keys make on a control on top, which a sighted broker sees, sends the event a
// screen reader follows; then the change is put back.
class Notifications {
public:
    Notifications(QWidget* window, const QString& screen) : m_window(window), m_screen(screen) {}

    QStringList misses;

    // Presses `forth` on the control (or `back` where `forth` changes nothing) and, where what
    // `changed` reads moved, expects an event `expected` accepts; then presses the other way.
    template <class Read, class Expect>
    void tryKeys(QWidget* control, QWidget* target, Qt::Key forth, Qt::Key back, const QString& what, Read changed,
                 Expect expected, const QString& wanted)
    {
        QPointer<QWidget> held = target, owner = control;
        if (!target || !control) return;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
        const QString told = describe(control, m_window, iface ? iface->text(QAccessible::Name) : QString());
        target->setFocus(Qt::TabFocusReason);
        const auto before = changed();
        m_recording.clear();
        press(target, forth);
        if (held && owner && changed() == before) {
            std::swap(forth, back);
            m_recording.clear();
            press(target, forth);
        }
        // A key that took the control away (a screen opened) is no change of the control.
        if (!held || !owner) return;
        const auto after = changed();
        if (after != before) {
            const std::vector<HeardEvent> heard = m_recording.events();
            if (std::none_of(heard.begin(), heard.end(), expected))
                misses << QStringLiteral("%1: %2: %3, and no %4 was sent (heard: %5)")
                              .arg(m_screen, told, what.arg(QString(before), QString(after)), wanted, heardList(heard));
            press(target, back);
        }
    }

private:
    QWidget* m_window;
    QString m_screen;
    EventRecording m_recording;
};

}  // namespace

QStringList notificationMisses(QWidget* window, const QString& screen)
{
    if (!window || !window->isVisible()) return {};
    QPointer<QWidget> hadKeys = QApplication::focusWidget();
    const bool marks = platform::KeysMarks::instance()->shown();
    Notifications n(window, screen);
    // A key may make views anew (a list's rows): each is looked at only while it lasts.
    std::vector<QPointer<QWidget>> all;
    for (QWidget* w : window->findChildren<QWidget*>()) all.emplace_back(w);
    for (const QPointer<QWidget>& held : all) {
        QWidget* w = held.data();
        if (!w || insideWebPage(w) || !showsOnTop(w, window) || !w->isEnabled() || !platform::isUserInteractionEnabled(w)) continue;
        if (auto* segments = qobject_cast<platform::SegmentedControl*>(w)) {
            // The keys' ring moves over the segments without choosing one.
            n.tryKeys(
                w, w, Qt::Key_Right, Qt::Key_Left, QStringLiteral("Right or Left moved the ring from '%1' to '%2'"),
                [&] { return segments->titleForSegment(segments->focusedSegmentIndex()); },
                [&](const HeardEvent& e) {
                    return e.type == QAccessible::Focus && names(e, w) && e.iface &&
                           e.iface->text(QAccessible::Name) == segments->titleForSegment(segments->focusedSegmentIndex());
                },
                QStringLiteral("focus on the segment ringed"));
        } else if (auto* wheel = qobject_cast<platform::PickerView*>(w)) {
            // A wheel turned: its column's choice changed.
            const auto band = [wheel] {
                const int c = wheel->keyComponent();
                return QString::number(c) + QLatin1Char(':') + QString::number(wheel->selectedRowInComponent(c));
            };
            n.tryKeys(
                w, w, Qt::Key_Down, Qt::Key_Up, QStringLiteral("Down or Up turned it from row %1 to row %2"), band,
                [&](const HeardEvent& e) { return e.type == QAccessible::ValueChanged && names(e, w) && !e.value.isEmpty(); },
                QStringLiteral("value change"));
        } else if (auto* slider = qobject_cast<platform::RangeSlider*>(w)) {
            for (int which : {0, 1}) {
                QWidget* stop = slider->handleStop(which);
                n.tryKeys(
                    w, stop, which == 0 ? Qt::Key_Right : Qt::Key_Left, which == 0 ? Qt::Key_Left : Qt::Key_Right,
                    QStringLiteral("a key moved a handle from %1 to %2"),
                    [slider, which] { return QString::number(which == 0 ? slider->lowerValue() : slider->upperValue()); },
                    [&](const HeardEvent& e) { return e.type == QAccessible::ValueChanged && names(e, stop); },
                    QStringLiteral("value change of the handle"));
            }
        } else if (qobject_cast<platform::Switch*>(w) || qobject_cast<ui::QVSwitch*>(w)) {
            const auto on = [w] {
                if (auto* s = qobject_cast<platform::Switch*>(w)) return QString::number(s->isOn());
                return QString::number(static_cast<ui::QVSwitch*>(w)->isOn());
            };
            n.tryKeys(
                w, w, Qt::Key_Space, Qt::Key_Space, QStringLiteral("Space flipped it from %1 to %2"), on,
                [&](const HeardEvent& e) { return e.type == QAccessible::StateChanged && e.changed.checked && names(e, w); },
                QStringLiteral("checked state change"));
        } else if (auto* list = qobject_cast<platform::TableView*>(w); list && (list->focusPolicy() & Qt::TabFocus)) {
            const auto current = [list] {
                const auto row = list->currentRow();
                return row ? QStringLiteral("%1,%2").arg(row->section).arg(row->row) : QStringLiteral("none");
            };
            n.tryKeys(
                w, w, Qt::Key_Down, Qt::Key_Up, QStringLiteral("Down moved its current row from %1 to %2"), current,
                [&](const HeardEvent& e) {
                    const auto row = list->currentRow();
                    platform::TableViewCell* cell = row ? list->cellForRowAtIndexPath(*row) : nullptr;
                    return e.type == QAccessible::Focus && cell && names(e, cell);
                },
                QStringLiteral("focus on the current row"));
            // A row whose tick it flips: Return flips it, as a tap does.
            const auto row = list->currentRow();
            platform::TableViewCell* cell = row ? list->cellForRowAtIndexPath(*row) : nullptr;
            QWidget* tick = nullptr;
            if (cell)
                for (QWidget* part : cell->findChildren<QWidget*>())
                    if (ticksItsRow(part) && part->isVisible()) tick = part;
            if (tick) {
                auto* b = static_cast<platform::Button*>(tick);
                n.tryKeys(
                    cell, w, Qt::Key_Return, Qt::Key_Return, QStringLiteral("Return flipped its tick from %1 to %2"),
                    [b] { return QString::number(b->isSelected()); },
                    [&](const HeardEvent& e) { return e.type == QAccessible::StateChanged && e.changed.checked && names(e, cell); },
                    QStringLiteral("checked state change of the row"));
            }
        }
    }
    if (hadKeys && hadKeys->isVisible()) hadKeys->setFocus(Qt::OtherFocusReason);
    else if (QWidget* f = QApplication::focusWidget(); f && window->isAncestorOf(f)) f->clearFocus();
    platform::KeysMarks::instance()->setShown(marks);
    return n.misses;
}

QStringList accessibleMisses(QWidget* window, const QString& screen)
{
    QStringList misses;
    if (!window || !window->isVisible()) return misses;
    const std::vector<Control> controls = controlsOnTop(window);
    for (const Control& c : controls) {
        QWidget* w = c.widget;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        // Told by what it draws, else (a wheel, a slider) by what it is heard as.
        const QString what = describe(w, window, !c.drawn.isEmpty() || !iface ? c.drawn.join(' ') : iface->text(QAccessible::Name));
        auto miss = [&](const QString& why) { misses << QStringLiteral("%1: %2: %3").arg(screen, what, why); };
        if (!iface || !iface->isValid()) {
            miss(QStringLiteral("no accessible interface"));
            continue;
        }
        const QAccessible::Role role = iface->role();
        const QAccessible::State state = iface->state();
        const QString name = iface->text(QAccessible::Name).simplified();
        auto roleIs = [&](std::initializer_list<QAccessible::Role> fits) {
            if (std::find(fits.begin(), fits.end(), role) == fits.end())
                miss(QStringLiteral("role %1 does not fit").arg(roleName(role)));
        };
        // A list is known by its rows; every other control says its name.
        if (c.kind != Kind::List && name.isEmpty()) miss(QStringLiteral("no name (role %1)").arg(roleName(role)));
        for (const QString& text : c.drawn)
            if (c.kind != Kind::Segments && !name.isEmpty() && !name.contains(text))
                miss(QStringLiteral("name '%1' leaves out '%2'").arg(name, text));
        const QString said = name + QLatin1Char(' ') + iface->text(QAccessible::Value).simplified();
        for (const QString& word : c.shownWords)
            if (!said.contains(word)) miss(QStringLiteral("shows '%1', heard as '%2'").arg(word, said.trimmed()));
        switch (c.kind) {
        case Kind::Press:
            roleIs({QAccessible::Button, QAccessible::Link, QAccessible::ComboBox, QAccessible::MenuItem,
                    QAccessible::ButtonMenu, QAccessible::ButtonDropDown, QAccessible::PageTab, QAccessible::CheckBox});
            // A button whose look has no state of its own is not a toggle.
            if (state.checkable && !(role == QAccessible::CheckBox && qobject_cast<platform::Button*>(w) &&
                                     static_cast<platform::Button*>(w)->currentTitle().trimmed().isEmpty() && rowOf(w)))
                miss(QStringLiteral("a plain button heard as checkable"));
            break;
        case Kind::Wheel: {
            auto* wheel = qobject_cast<platform::PickerView*>(w);
            const int columns = wheel->numberOfComponents();
            if (columns > 1) roleIs({QAccessible::Grouping, QAccessible::Pane, QAccessible::List});
            else roleIs({QAccessible::List, QAccessible::SpinBox, QAccessible::ComboBox, QAccessible::Slider});
            for (int col = 0; col < columns; ++col) {
                if (wheel->selectedRowInComponent(col) < 0) continue;
                const QString which = columns > 1 ? QStringLiteral("column %1: ").arg(col + 1) : QString();
                QAccessibleInterface* column = columns == 1 ? iface : (col < iface->childCount() ? iface->child(col) : nullptr);
                if (!column) {
                    miss(QStringLiteral("%1not heard as a list of its own").arg(which));
                    continue;
                }
                const QString value = column->text(QAccessible::Value).simplified();
                // What the band shows, read off the wheel: a text of its own lying in the band.
                const QRect band = wheel->bandRect(col).toRect().translated(wheel->mapTo(window, QPoint(0, 0)));
                QString drawn;
                for (QLabel* label : wheel->findChildren<QLabel*>())
                    if (label->isVisible() && band.contains(inWindow(label, window).center())) drawn = label->text().simplified();
                if (value.isEmpty()) {
                    miss(QStringLiteral("%1says no value for the row in its band%2")
                             .arg(which, drawn.isEmpty() ? QString() : QStringLiteral(" ('%1')").arg(drawn)));
                } else if (!drawn.isEmpty() && !value.contains(drawn)) {
                    miss(QStringLiteral("%1says '%2', its band shows '%3'").arg(which, value, drawn));
                }
                // The row in the band is the one chosen, and the only one.
                std::vector<QAccessibleInterface*> chosen;
                for (int i = 0; i < column->childCount(); ++i)
                    if (QAccessibleInterface* row = column->child(i); row && row->state().selected) chosen.push_back(row);
                if (chosen.size() != 1) {
                    miss(QStringLiteral("%1%2 of its rows say they are chosen, its band shows one").arg(which).arg(chosen.size()));
                    continue;
                }
                const QRect at(window->mapFromGlobal(chosen.front()->rect().topLeft()), chosen.front()->rect().size());
                const QString chosenName = chosen.front()->text(QAccessible::Name).simplified();
                if (!band.contains(at.center()))
                    miss(QStringLiteral("%1says '%2' is chosen, which is not the row in its band").arg(which, chosenName));
                else if (!value.isEmpty() && !value.contains(chosenName))
                    miss(QStringLiteral("%1says '%2' is chosen and its value is '%3'").arg(which, chosenName, value));
            }
            break;
        }
        case Kind::Map:
            roleIs({QAccessible::Pane, QAccessible::Graphic});
            break;
        case Kind::Typing:
            roleIs({QAccessible::EditableText});
            if (!state.editable && !state.readOnly) miss(QStringLiteral("says neither editable nor read-only"));
            break;
        case Kind::Row:
            roleIs({QAccessible::ListItem, QAccessible::Row, QAccessible::Cell, QAccessible::TreeItem});
            // A tick the row flips is the row's state.
            if (c.rowTick >= 0 && !state.checkable)
                miss(QStringLiteral("shows a tick (%1) but says no checked state").arg(c.rowTick ? "ticked" : "not ticked"));
            else if (c.rowTick >= 0 && bool(state.checked) != bool(c.rowTick))
                miss(QStringLiteral("says %1, its tick shows %2").arg(state.checked ? "checked" : "not checked", c.rowTick ? "ticked" : "not ticked"));
            break;
        case Kind::List:
            roleIs({QAccessible::List, QAccessible::Table, QAccessible::Tree, QAccessible::ScrollBar});
            break;
        case Kind::TwoState: {
            if (!isTwoStateRole(role)) {
                miss(QStringLiteral("role %1 does not fit an on/off control").arg(roleName(role)));
                break;
            }
            // A tab says it is the one chosen; a tick, a switch or a toggle button that it is checked.
            const bool tab = role == QAccessible::PageTab;
            const bool says = tab ? bool(state.selected) : bool(state.checked);
            if (!tab && !state.checkable) miss(QStringLiteral("says no checked state (shows %1)").arg(c.on ? "on" : "off"));
            else if (says != c.on)
                miss(QStringLiteral("says %1, shows %2").arg(says ? "on" : "off", c.on ? "on" : "off"));
            break;
        }
        case Kind::Segments: {
            roleIs({QAccessible::PageTabList, QAccessible::Grouping});
            auto* s = qobject_cast<platform::SegmentedControl*>(w);
            if (iface->childCount() != s->numberOfSegments()) {
                miss(QStringLiteral("%1 segments heard, %2 drawn").arg(iface->childCount()).arg(s->numberOfSegments()));
                break;
            }
            for (int i = 0; i < s->numberOfSegments(); ++i) {
                QAccessibleInterface* seg = iface->child(i);
                const QString title = s->titleForSegment(i);
                if (!seg || seg->text(QAccessible::Name).simplified() != title.simplified()) {
                    miss(QStringLiteral("segment %1 is not heard as '%2'").arg(i).arg(title));
                    continue;
                }
                if (seg->role() != QAccessible::PageTab && seg->role() != QAccessible::RadioButton)
                    miss(QStringLiteral("segment '%1': role %2 does not fit").arg(title, roleName(seg->role())));
                const bool chosen = seg->state().selected || seg->state().checked;
                if (chosen != (i == s->selectedSegmentIndex()))
                    miss(QStringLiteral("segment '%1' says %2").arg(title, chosen ? "chosen" : "not chosen"));
            }
            break;
        }
        case Kind::PageDots: {
            auto* dots = qobject_cast<platform::PageControl*>(w);
            const QString said = name + QLatin1Char(' ') + iface->text(QAccessible::Value);
            const QString page = QString::number(dots->currentPage() + 1), of = QString::number(dots->numberOfPages());
            if (!said.contains(page) || !said.contains(of))
                miss(QStringLiteral("says '%1' for page %2 of %3").arg(said.simplified(), page, of));
            break;
        }
        case Kind::Adjusted:
            roleIs({QAccessible::Slider, QAccessible::ScrollBar, QAccessible::SpinBox, QAccessible::List});
            // A handle says the value it is drawn at.
            if (auto* slider = qobject_cast<platform::RangeSlider*>(w->parentWidget())) {
                QAccessibleValueInterface* v = iface->valueInterface();
                const double heard = v ? v->currentValue().toDouble() : -1;
                if (!v || (heard != slider->lowerValue() && heard != slider->upperValue()))
                    miss(QStringLiteral("a handle heard at %1, drawn at %2,%3")
                             .arg(v ? QString::number(heard) : QStringLiteral("nothing"))
                             .arg(slider->lowerValue())
                             .arg(slider->upperValue()));
            }
            break;
        case Kind::Slider: {
            roleIs({QAccessible::Slider, QAccessible::Grouping});
            auto* slider = qobject_cast<platform::RangeSlider*>(w);
            // Each handle a slider of its own with its value.
            std::vector<double> heard;
            for (int i = 0; i < iface->childCount(); ++i)
                if (QAccessibleInterface* handle = iface->child(i))
                    if (QAccessibleValueInterface* v = handle->valueInterface()) heard.push_back(v->currentValue().toDouble());
            const std::vector<double> shown{slider->lowerValue(), slider->upperValue()};
            if (heard != shown)
                miss(QStringLiteral("handles heard at %1, drawn at %2,%3")
                         .arg(heard.empty() ? QStringLiteral("nothing")
                                            : QString::number(heard.front()) + (heard.size() > 1 ? "," + QString::number(heard.back()) : ""))
                         .arg(shown[0])
                         .arg(shown[1]));
            break;
        }
        }
    }
    misses << treeMisses(window, screen, controls);
    misses << rowLookMisses(window, screen);
    misses << sliderWordMisses(window, screen);
    return misses;
}

}  // namespace qorvtest::rules
