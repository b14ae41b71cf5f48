#include "rules/AccessibleRules.h"

#include "platform/kits/MapView.h"
#include "platform/lists/PickerView.h"
#include "platform/lists/ScrollView.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/Button.h"
#include "platform/views/Image.h"
#include "platform/views/Label.h"
#include "platform/views/OwnKeys.h"
#include "platform/views/PageControl.h"
#include "platform/views/RangeSlider.h"
#include "platform/views/SegmentedControl.h"
#include "platform/views/Switch.h"
#include "platform/web/WebView.h"
#include "ui/QVSwitch.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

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
// selected differs from one of it plain.
bool drawsSelected(platform::Button* b)
{
    if (b->size().isEmpty()) return false;
    const bool was = b->isSelected();
    b->setSelected(false);
    const QImage plain = b->grab().toImage();
    b->setSelected(true);
    const QImage chosen = b->grab().toImage();
    b->setSelected(was);
    return plain != chosen;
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
    QStringList drawn;  // texts the control draws, each of which its name must hold
    bool on = false;    // a two-state control's value as drawn
};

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
        // A picture in a row that flips with the row (a tick) is the row's control though it takes
        // no press of its own.
        const bool inRow = rowOf(w) != nullptr;
        if (auto* b = qobject_cast<platform::Button*>(w)) {
            if (!stop && !inRow) continue;
            if (!b->currentTitle().trimmed().isEmpty()) c.drawn << b->currentTitle().simplified();
            if (drawsSelected(b)) c.kind = Kind::TwoState, c.on = b->isSelected();
        } else if (auto* s = qobject_cast<platform::Switch*>(w)) {
            c.kind = Kind::TwoState, c.on = s->isOn();
        } else if (auto* s = qobject_cast<ui::QVSwitch*>(w)) {
            c.kind = Kind::TwoState, c.on = s->isOn();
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
    return out;
}

bool isTwoStateRole(QAccessible::Role r)
{
    return r == QAccessible::CheckBox || r == QAccessible::RadioButton || r == QAccessible::Button || r == QAccessible::PageTab;
}

}  // namespace

QStringList accessibleMisses(QWidget* window, const QString& screen)
{
    QStringList misses;
    if (!window || !window->isVisible()) return misses;
    for (const Control& c : controlsOnTop(window)) {
        QWidget* w = c.widget;
        const QString what = describe(w, window, c.drawn.join(' '));
        auto miss = [&](const QString& why) { misses << QStringLiteral("%1: %2: %3").arg(screen, what, why); };
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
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
        switch (c.kind) {
        case Kind::Press:
            roleIs({QAccessible::Button, QAccessible::Link, QAccessible::ComboBox, QAccessible::MenuItem,
                    QAccessible::ButtonMenu, QAccessible::ButtonDropDown, QAccessible::PageTab});
            break;
        case Kind::Wheel:
            roleIs({QAccessible::List, QAccessible::SpinBox, QAccessible::ComboBox, QAccessible::Slider});
            break;
        case Kind::Map:
            roleIs({QAccessible::Pane, QAccessible::Graphic});
            break;
        case Kind::Typing:
            roleIs({QAccessible::EditableText});
            if (!state.editable && !state.readOnly) miss(QStringLiteral("says neither editable nor read-only"));
            break;
        case Kind::Row:
            roleIs({QAccessible::ListItem, QAccessible::Row, QAccessible::Cell, QAccessible::TreeItem});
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
    return misses;
}

}  // namespace qorvtest::rules
