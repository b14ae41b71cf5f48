#include "platform/views/ControlAccessibility.h"

#include "platform/kits/MapView.h"
#include "platform/lists/PickerView.h"
#include "platform/lists/ScrollView.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/Button.h"
#include "platform/views/Image.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/OwnKeys.h"
#include "platform/views/PageControl.h"
#include "platform/views/RangeSlider.h"
#include "platform/views/SegmentedControl.h"
#include "platform/views/Switch.h"
#include "platform/views/TextField.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QToolButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <algorithm>
#include <charconv>

namespace platform {

// Named rather than anonymous: the platform builds as one unit with its neighbours, whose own
// helpers must not meet these.
namespace spoken {

// How a page of dots is read: "第 2 页，共 3 页".
const char* const kPageOf = "第 %1 页，共 %2 页";
const char* const kMap = "地图";
const char* const kLowerHandle = "最低";
const char* const kUpperHandle = "最高";
const char* const kSectionIndex = "索引";
const char* const kPin = "地点";
// A tick that is a control of its own in a row: the row says what it ticks.
const char* const kTick = "选择";
// Between the texts of a row, read as one name.
const QString kJoin = QStringLiteral("，");
// The property that marks a picture as a set's tick (ControlAccessibility::markTick).
const char* const kTickMark = "qorvTickMark";

QRect rectIn(const QWidget* w, const QWidget* ancestor) { return QRect(w->mapTo(ancestor, QPoint(0, 0)), w->size()); }

// A label that belongs to a control of its own (a button's title label) is that control's.
bool onAControl(const QWidget* label, const QWidget* within)
{
    for (const QWidget* p = label->parentWidget(); p && p != within; p = p->parentWidget())
        if (p->focusPolicy() != Qt::NoFocus || qobject_cast<const QAbstractButton*>(p)) return true;
    return false;
}

QString labelText(const QLabel* label)
{
    if (auto* l = qobject_cast<const Label*>(label)) return l->text().simplified();
    return label->text().simplified();
}

// Where a label's text is drawn, within its frame: a caption laid in a frame as wide as its row
// stands left of a control on its line though its frame does not.
QRect drawnPart(const QLabel* label, QRect frame)
{
    if (label->wordWrap()) return frame;
    const int advance = std::min(frame.width(), label->fontMetrics().horizontalAdvance(labelText(label)) + 2);
    const Qt::Alignment a = label->alignment();
    if (a & Qt::AlignRight) frame.setLeft(frame.right() - advance);
    else if (a & Qt::AlignHCenter) frame = QRect(frame.center().x() - advance / 2, frame.y(), advance, frame.height());
    else frame.setWidth(advance);
    return frame;
}

// A caption's colon is not read.
QString caption(QString text)
{
    while (text.endsWith(QChar(u'：')) || text.endsWith(QLatin1Char(':')) || text.endsWith(QLatin1Char('*'))) text.chop(1);
    while (text.startsWith(QLatin1Char('*'))) text.remove(0, 1);
    return text.trimmed();
}

bool endsWithColon(const QString& text) { return text.endsWith(QChar(u'：')) || text.endsWith(QLatin1Char(':')); }

TableViewCell* rowHolding(const QWidget* w)
{
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* cell = qobject_cast<TableViewCell*>(p)) return cell;
    return nullptr;
}

TableView* listHolding(const QWidget* w)
{
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* list = qobject_cast<TableView*>(p)) return list;
    return nullptr;
}

// The shortest decimal that reads back as the value, whatever the desktop's locale.
QString number(double v)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return QString::fromLatin1(buffer, int(end - buffer));
}

void sendKey(QWidget* w, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &release);
}

// Whether a view shows any of itself in its window: a hidden one, or one scrolled or clipped out
// of its ancestors' bounds (a list's pull header above its top), is not drawn.
bool drawnInWindow(const QWidget* w)
{
    if (!w->isVisible()) return false;
    const QWidget* window = w->window();
    QRect r = rectIn(w, window);
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) r &= rectIn(p, window);
    return !(r & window->rect()).isEmpty();
}

// Whether a view that takes touches lies over all of what shows of the widget in its window (a
// screen presented over it, the tabs over the login form, a sheet, a layer's mask, a list's pinned
// header over the sliver of a row scrolled under it).
bool underAViewWhereShown(const QWidget* w)
{
    const QWidget* window = w->window();
    QRect shown = rectIn(w, window);
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) shown &= rectIn(p, window);
    shown &= window->rect();
    if (shown.isEmpty()) return true;
    for (const QWidget* x = w; x != window && x->parentWidget(); x = x->parentWidget()) {
        const QWidget* parent = x->parentWidget();
        const QRect there(parent->mapFrom(window, shown.topLeft()), shown.size());
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(x)) + 1; i > 0 && i < siblings.size(); ++i) {
            if (!siblings[i]->isWidgetType()) continue;
            const auto* above = static_cast<const QWidget*>(siblings[i]);
            if (above->isWindow() || !above->isVisible() || above->testAttribute(Qt::WA_TransparentForMouseEvents)) continue;
            if (above->geometry().contains(there)) return true;
        }
    }
    return false;
}

// Whether a person sees any of the view: drawn, and not lying under a view that takes touches.
bool seen(const QWidget* w) { return drawnInWindow(w) && !underAViewWhereShown(w); }

// A button that takes neither a press nor the keys, outside a row that flips it, does nothing: a
// mark drawn as a button (an underline under the chosen kind) is decoration.
bool doesNothing(const Button* b)
{
    return b->testAttribute(Qt::WA_TransparentForMouseEvents) && b->focusPolicy() == Qt::NoFocus && !rowHolding(b);
}

// A button of a row that shows a tick the row flips (a tap on the row ticks it): it takes no press
// of its own, so it is the row's state rather than a control.
bool ticksItsRow(const Button* b)
{
    return (b->hasSelectedLook() || b->ticks()) && !isUserInteractionEnabled(b) && rowHolding(b);
}

// A tick, a star or a tab: a button whose selected look is its own.
bool showsChoice(const Button* b) { return (b->hasSelectedLook() || b->ticks()) && !doesNothing(b); }

// Whether the widget is a control that takes a press or the keys (not a view that holds them).
bool takesPressOrKeys(const QWidget* w)
{
    return w->focusPolicy() != Qt::NoFocus || qobject_cast<const QAbstractButton*>(w);
}

// ---- What a view shows as text ----

struct Shown {
    QRect rect;       // where it is drawn, in the view's coordinates
    QString text;
    bool colonRunsOn;  // a caption that reads on into the value after it
};

// The texts a view shows as its own, in reading order: its visible labels (not those on a control
// it holds) and what its pictures say (a name the screen gave, else the words drawn in them).
std::vector<Shown> shownTexts(const QWidget* view)
{
    std::vector<Shown> found;
    for (const QLabel* label : view->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(view) || onAControl(label, view)) continue;
        const QString text = labelText(label);
        if (text.isEmpty()) continue;
        const QRect frame = rectIn(label, view);
        found.push_back({frame, text, endsWithColon(text)});
        if (found.back().colonRunsOn) found.back().rect = drawnPart(label, frame);
    }
    for (const ImageView* picture : view->findChildren<ImageView*>()) {
        if (!picture->isVisibleTo(view) || onAControl(picture, view)) continue;
        QString name = picture->accessibleName().simplified();
        if (name.isEmpty()) name = Image::wordsOf(picture->image()).simplified();
        if (!name.isEmpty()) found.push_back({rectIn(picture, view), name, false});
    }
    // Reading order: line by line (a text whose middle lies within the first text of a line is
    // on that line), left to right.
    std::stable_sort(found.begin(), found.end(), [](const Shown& a, const Shown& b) { return a.rect.center().y() < b.rect.center().y(); });
    for (size_t start = 0; start < found.size();) {
        size_t end = start + 1;
        while (end < found.size() && found[end].rect.center().y() <= found[start].rect.bottom()) ++end;
        std::stable_sort(found.begin() + long(start), found.begin() + long(end),
                         [](const Shown& a, const Shown& b) { return a.rect.left() < b.rect.left(); });
        start = end;
    }
    return found;
}

// The texts as read: a caption ending in a colon runs on into the text after it on its line,
// unless a control of the view lies between them (the field it captions); others take a pause.
QString joinedAsRead(const std::vector<Shown>& texts, const QWidget* view)
{
    std::vector<QRect> controls;
    for (const QWidget* w : view->findChildren<QWidget*>())
        if (w->isVisibleTo(view) && takesPressOrKeys(w)) controls.push_back(rectIn(w, view));
    QString out;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) {
            const Shown& before = texts[i - 1];
            const Shown& now = texts[i];
            const bool sameLine = now.rect.center().y() >= before.rect.top() && now.rect.center().y() <= before.rect.bottom();
            const bool between = std::any_of(controls.begin(), controls.end(), [&](const QRect& c) {
                return c.left() >= before.rect.right() - 2 && c.right() <= now.rect.left() + 2 &&
                       c.center().y() >= before.rect.top() && c.center().y() <= before.rect.bottom();
            });
            if (!(before.colonRunsOn && sameLine && now.rect.left() >= before.rect.left() && !between)) out += kJoin;
        }
        out += texts[i].text;
    }
    return out;
}

// ---- Labels a control says ----

// The control among the views of `area` a label lies over (a badge on a button's corner, a value
// shown under a button), other than `except` and what holds the label: that control's words.
const QWidget* controlUnder(const QLabel* label, const QWidget* area, const QWidget* except)
{
    const QRect drawn = drawnPart(label, rectIn(label, area));
    for (const QWidget* w : area->findChildren<QWidget*>()) {
        if (w == except || !takesPressOrKeys(w) || !w->isVisibleTo(area) || w->isAncestorOf(label) || label->isAncestorOf(w))
            continue;
        if (except && (w->isAncestorOf(except) || except->isAncestorOf(w))) continue;
        if (qobject_cast<const ScrollView*>(w) || w->isWindow()) continue;
        if (!(rectIn(w, area) & drawn).isEmpty()) return w;
    }
    return nullptr;
}

// The nearest visible label shown with a control at one of the places, nearest first in its own
// container, then the one around that (a caption and its field often sit in a line view of their
// own). A label that lies over another control is that control's.
const QLabel* nearestLabel(const QWidget* control, int places)
{
    const QWidget* area = control->parentWidget();
    for (int level = 0; area && level < 2; ++level, area = area->parentWidget()) {
        const QRect c = rectIn(control, area);
        const QLabel* best = nullptr;
        int bestDistance = 0;
        for (const QLabel* label : area->findChildren<QLabel*>()) {
            if (!label->isVisibleTo(area) || label == control || control->isAncestorOf(label)) continue;
            if (onAControl(label, area) || labelText(label).isEmpty()) continue;
            // A label in another row is that row's.
            if (rowHolding(label) != rowHolding(control)) continue;
            const QRect l = drawnPart(label, rectIn(label, area));
            const bool sameLine = l.center().y() >= c.top() - 2 && l.center().y() <= c.bottom() + 2;
            const bool overColumn = l.center().x() >= c.left() && l.center().x() <= c.right();
            int distance = -1;
            if ((places & ControlAccessibility::Left) && sameLine && l.left() < c.left() && l.right() <= c.left() + 6)
                distance = c.left() - l.right();
            else if ((places & ControlAccessibility::Right) && sameLine && l.left() >= c.right() - 6 && l.left() - c.right() <= 12)
                distance = l.left() - c.right();
            else if ((places & ControlAccessibility::Below) && overColumn && l.top() >= c.bottom() - 6 && l.top() - c.bottom() <= 12)
                distance = l.top() - c.bottom();
            else if ((places & ControlAccessibility::Above) && l.bottom() <= c.top() + 4 && c.top() - l.bottom() <= 30 &&
                     l.left() < c.right() && l.right() > c.left())
                distance = c.top() - l.bottom();
            else if ((places & ControlAccessibility::Over) && c.contains(l.center()))
                distance = 0;
            if (distance < 0) continue;
            if (!(places & ControlAccessibility::Over) && controlUnder(label, area, control)) continue;
            distance = std::max(0, distance);
            if (!best || distance < bestDistance) best = label, bestDistance = distance;
        }
        if (best) return best;
    }
    return nullptr;
}

QString textOf(const QLabel* label) { return label ? caption(labelText(label)) : QString(); }

// A count laid over a control's edge (消息's 6 on its corner): a label that covers part of the
// control, its middle outside it.
std::vector<const QLabel*> badgesOf(const QWidget* control)
{
    std::vector<const QLabel*> out;
    const QWidget* area = control->parentWidget();
    for (int level = 0; area && level < 2; ++level, area = area->parentWidget()) {
        const QRect c = rectIn(control, area);
        for (const QLabel* label : area->findChildren<QLabel*>()) {
            if (!label->isVisibleTo(area) || control->isAncestorOf(label) || onAControl(label, area)) continue;
            if (labelText(label).isEmpty() || std::find(out.begin(), out.end(), label) != out.end()) continue;
            // What another control holds (a wheel's rows past its edge) is not laid over this one.
            if (!drawnInWindow(label) || rowHolding(label) != rowHolding(control) ||
                qobject_cast<const PickerView*>(label->parentWidget()))
                continue;
            const QRect l = drawnPart(label, rectIn(label, area));
            const QRect both = l & c;
            if (both.isEmpty() || c.contains(l.center())) continue;
            if (qint64(both.width()) * both.height() * 5 >= qint64(l.width()) * l.height()) out.push_back(label);
        }
    }
    return out;
}

QString withBadges(QString name, const QWidget* control)
{
    for (const QLabel* badge : badgesOf(control)) {
        const QString text = labelText(badge);
        if (!name.contains(text)) name += (name.isEmpty() ? QString() : kJoin) + text;
    }
    return name;
}

// A button's label: its title, the words its picture draws, or a label of its own. Empty when it
// is named by a label shown with it.
QString ownButtonWords(const Button* b)
{
    if (!b->accessibleName().isEmpty()) return b->accessibleName();
    for (const QString& t : {b->currentTitle(), b->title()})
        if (!t.trimmed().isEmpty()) return t.simplified();
    // A picture that draws its word (a tab's 楼盘).
    for (const QImage& picture : {b->currentImage(), b->currentBackgroundImage()}) {
        const QString words = Image::wordsOf(picture);
        if (!words.isEmpty()) return words;
    }
    return ControlAccessibility::textsShownIn(b).join(kJoin);
}

// The label shown with a button that has no words of its own: under or beside its picture (我的店铺
// under its icon), or a value laid under it (20年(240期), which a tap changes), with the caption on
// that value's line.
struct ShownWith {
    const QLabel* label = nullptr;
    const QLabel* caption = nullptr;
};
ShownWith shownWith(const Button* b)
{
    ShownWith out;
    if (!ownButtonWords(b).isEmpty() || showsChoice(b)) return out;
    out.label = nearestLabel(b, ControlAccessibility::Below | ControlAccessibility::Over | ControlAccessibility::Right);
    // A value under it: the label's middle within the button.
    const QWidget* window = b->window();
    if (out.label && rectIn(b, window).contains(rectIn(out.label, window).center()))
        out.caption = nearestLabel(b, ControlAccessibility::Left);
    return out;
}

QString buttonName(const Button* b)
{
    QString name = ownButtonWords(b);
    if (name.isEmpty() && showsChoice(b) && rowHolding(b)) {
        // A tick of a row that is a control of its own says only that it ticks: the row says what.
        name = QString::fromUtf8(kTick);
    }
    if (name.isEmpty()) {
        const ShownWith with = shownWith(b);
        if (with.caption) {
            const QString cap = labelText(with.caption);
            name = cap + (endsWithColon(cap) ? QString() : kJoin) + labelText(with.label);
        } else {
            name = textOf(with.label);
        }
    }
    return withBadges(name, b);
}

// A switch or a field is named by the caption on its line, or in a row by the row.
const QLabel* captionOf(const QWidget* w, bool hasFallback)
{
    if (!w->accessibleName().isEmpty()) return nullptr;
    if (const QLabel* left = nearestLabel(w, ControlAccessibility::Left)) return left;
    if (hasFallback || rowHolding(w)) return nullptr;
    return nearestLabel(w, ControlAccessibility::Above | ControlAccessibility::Right);
}

QString captionedName(const QWidget* w, const QString& fallback = {})
{
    if (!w->accessibleName().isEmpty()) return w->accessibleName();
    if (const QLabel* near = nearestLabel(w, ControlAccessibility::Left)) return textOf(near);
    if (!fallback.isEmpty()) return fallback;
    if (TableViewCell* row = rowHolding(w)) {
        const QString texts = ControlAccessibility::readingOf(row);
        if (!texts.isEmpty()) return texts;
    }
    return textOf(nearestLabel(w, ControlAccessibility::Above | ControlAccessibility::Right));
}

// A range slider's caption: a name given by hand, the caption on its line, else the nearest label
// over it that does not ride on a handle (a label that moves with a handle shows that handle's
// value, which the handle says). The caption of a budget shows both values with its words.
bool ridesOnAHandle(const QLabel* label, const RangeSlider* slider, const QWidget* area)
{
    const QRect c = rectIn(slider, area);
    const qreal handles[] = {c.left() + slider->lowerCenter().x(), c.left() + slider->upperCenter().x()};
    const QRect l = rectIn(label, area);
    // A value rides on a handle: small, just over it, centred on it (a caption over the whole
    // slider may be centred over a handle by chance).
    if (l.bottom() > c.top() + 4 || c.top() - l.bottom() > 60 || l.width() > 3 * c.height()) return false;
    return std::any_of(std::begin(handles), std::end(handles), [&](qreal x) { return std::abs(l.center().x() - x) <= 4; });
}

const QLabel* sliderCaptionLabel(const RangeSlider* slider)
{
    if (!slider->accessibleName().isEmpty()) return nullptr;
    if (const QLabel* left = nearestLabel(slider, ControlAccessibility::Left)) return left;
    const QWidget* area = slider->parentWidget();
    if (!area) return nullptr;
    const QRect c = rectIn(slider, area);
    const QLabel* best = nullptr;
    int bestDistance = 0;
    for (const QLabel* label : area->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (!label->isVisibleTo(area) || labelText(label).isEmpty()) continue;
        const QRect l = rectIn(label, area);
        if (l.bottom() > c.top() + 4 || c.top() - l.bottom() > 60 || ridesOnAHandle(label, slider, area)) continue;
        const int distance = c.top() - l.bottom();
        if (!best || distance < bestDistance) best = label, bestDistance = distance;
    }
    return best;
}

QString sliderCaption(const RangeSlider* slider)
{
    if (!slider->accessibleName().isEmpty()) return slider->accessibleName();
    if (const QLabel* label = sliderCaptionLabel(slider)) return textOf(label);
    return captionedName(slider);
}

// The labels a control says, beside its own: its caption, the word or value shown with it, a badge
// on its edge, a value riding on a slider's handle. They are heard in the control, not again apart.
std::vector<const QLabel*> labelsSaidBy(const QWidget* control)
{
    std::vector<const QLabel*> out;
    if (auto* b = qobject_cast<const Button*>(control)) {
        if (doesNothing(b) || ticksItsRow(b)) return out;
        const ShownWith with = shownWith(b);
        for (const QLabel* l : {with.label, with.caption})
            if (l) out.push_back(l);
        for (const QLabel* badge : badgesOf(control)) out.push_back(badge);
    } else if (qobject_cast<const QLineEdit*>(control)) {
        const auto* field = static_cast<const QLineEdit*>(control);
        if (const QLabel* c = captionOf(control, !field->placeholderText().trimmed().isEmpty())) out.push_back(c);
    } else if (qobject_cast<const Switch*>(control) || qobject_cast<const SegmentedControl*>(control)) {
        // A switch as a field without a placeholder; segments by the caption on their line only.
        if (const QLabel* c = captionOf(control, qobject_cast<const SegmentedControl*>(control) != nullptr)) out.push_back(c);
    } else if (control->inherits("ui::QVSwitch")) {
        // The app's own switch: the caption on its line, else over it.
        if (control->accessibleName().isEmpty()) {
            const QLabel* c = nearestLabel(control, ControlAccessibility::Left);
            if (!c) c = nearestLabel(control, ControlAccessibility::Above);
            if (c) out.push_back(c);
        }
    } else if (auto* slider = qobject_cast<const RangeSlider*>(control)) {
        if (const QLabel* c = sliderCaptionLabel(slider)) out.push_back(c);
        if (const QWidget* area = slider->parentWidget())
            for (const QLabel* label : area->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
                if (label->isVisibleTo(area) && ridesOnAHandle(label, slider, area)) out.push_back(label);
    } else if (qobject_cast<const PickerView*>(control)) {
        if (control->accessibleName().isEmpty())
            if (const QLabel* c = nearestLabel(control, ControlAccessibility::Above | ControlAccessibility::Left)) out.push_back(c);
    }
    return out;
}

// Whether a control on top near the label says it (its caption, a badge, a value): the label is
// then heard in that control only. The controls looked at are those whose naming looks at the
// label's views: beside it, or one or two views down from the views around it.
bool saidByAControl(const QLabel* label)
{
    const QWidget* window = label->window();
    // A caption may lie far left on its control's line; a badge or a value is on the control.
    const QRect at = rectIn(label, window);
    const QRect l(0, at.top() - 80, window->width(), at.height() + 160);
    std::vector<const QWidget*> near;
    const QWidget* area = label->parentWidget();
    for (int level = 0; area && level < 3; ++level, area = area->parentWidget()) {
        for (QObject* o : area->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow() || w == label || !w->isVisible()) continue;
            near.push_back(w);
            for (QObject* o2 : w->children())
                if (auto* w2 = qobject_cast<QWidget*>(o2); w2 && !w2->isWindow() && w2->isVisible()) {
                    near.push_back(w2);
                    for (QObject* o3 : w2->children())
                        if (auto* w3 = qobject_cast<QWidget*>(o3); w3 && !w3->isWindow() && w3->isVisible()) near.push_back(w3);
                }
        }
        if (area->isWindow()) break;
    }
    for (const QWidget* w : near) {
        if (!takesPressOrKeys(w) && !qobject_cast<const RangeSlider*>(w) && !qobject_cast<const PickerView*>(w)) continue;
        if (!(rectIn(w, window) & l).isValid() || (rectIn(w, window) & l).isEmpty()) continue;
        const std::vector<const QLabel*> said = labelsSaidBy(w);
        if (std::find(said.begin(), said.end(), label) != said.end() && seen(w)) return true;
    }
    return false;
}

// Whether a screen reader is to hear a view among its parent's: seen, and either a stop of the
// keys or saying something (a name, a value, parts of its own) that no control says already. A
// view that says nothing (an empty label, a line, an unnamed picture, a mark) is decoration.
bool heardView(QWidget* w)
{
    if (w->isWindow() || !seen(w)) return false;
    // A wheel says its rows itself.
    if (qobject_cast<PickerView*>(w->parentWidget())) return false;
    if (auto* label = qobject_cast<QLabel*>(w); label && saidByAControl(label)) return false;
    if (auto* b = qobject_cast<Button*>(w); b && ticksItsRow(b)) return false;
    if (w->focusPolicy() != Qt::NoFocus && w->isEnabled()) return true;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    if (!iface || !iface->isValid()) return false;
    if (iface->childCount() > 0) return true;
    switch (iface->role()) {
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::Slider:
    case QAccessible::Table:
        return true;
    default: break;
    }
    return !iface->text(QAccessible::Name).trimmed().isEmpty() || !iface->text(QAccessible::Value).trimmed().isEmpty();
}

// Reading order: line by line, top to bottom (a view whose middle lies within the first view of
// a line is on that line), left to right within a line. A section's header is above its rows,
// so it is read before them.
void sortForReading(std::vector<QWidget*>& views, const QWidget* within)
{
    // Where each is seen: the part of it within the view that holds it.
    auto seenPart = [&](const QWidget* w) { return rectIn(w, within) & within->rect(); };
    std::stable_sort(views.begin(), views.end(), [&](const QWidget* a, const QWidget* b) { return seenPart(a).top() < seenPart(b).top(); });
    // Of two neighbours, one wholly above the other, or on its line (sharing half the height of
    // the lower one) and wholly left of it, comes first.
    auto first = [&](const QRect& a, const QRect& b) {
        const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
        const bool sameLine = overlap * 2 >= std::min(a.height(), b.height());
        return a.bottom() <= b.top() || (sameLine && a.right() <= b.left());
    };
    const size_t limit = views.size() * views.size();
    for (size_t pass = 0; pass < limit; ++pass) {
        bool moved = false;
        for (size_t i = 0; i + 1 < views.size(); ++i)
            if (first(seenPart(views[i + 1]), seenPart(views[i]))) std::swap(views[i], views[i + 1]), moved = true;
        if (!moved) break;
    }
}

// A view whose parts are heard in reading order, decoration and what is not seen left out: Qt
// gives the children in the order they were made (a list's rows bottom up, a form's button
// before its fields).
class OrderedAccess : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;
    virtual std::vector<QWidget*> heardChildren() const
    {
        std::vector<QWidget*> out;
        for (QObject* o : widget()->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && heardView(w)) out.push_back(w);
        sortForReading(out, widget());
        return out;
    }
    int childCount() const override { return int(heardChildren().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const std::vector<QWidget*> children = heardChildren();
        if (index < 0 || index >= int(children.size())) return nullptr;
        return QAccessible::queryAccessibleInterface(children[size_t(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child) return -1;
        const std::vector<QWidget*> children = heardChildren();
        const auto it = std::find(children.begin(), children.end(), child->object());
        return it == children.end() ? -1 : int(it - children.begin());
    }
    // Nothing under another screen acts, whatever a screen reader asks.
    void doAction(const QString& action) override
    {
        if (ControlAccessibility::acts(widget())) QAccessibleWidget::doAction(action);
    }
};

// A plain view: its parts in reading order.
class ViewAccess : public OrderedAccess {
public:
    explicit ViewAccess(QWidget* w) : OrderedAccess(w, w->isWindow() ? QAccessible::Window : QAccessible::Client) {}
};

// A picture: heard by the name a screen gives it or the words it draws, else decoration.
class ImageAccess : public OrderedAccess {
public:
    explicit ImageAccess(ImageView* image) : OrderedAccess(image, QAccessible::Graphic) {}
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
        return Image::wordsOf(static_cast<ImageView*>(widget())->image());
    }
};

class ButtonAccess : public QAccessibleWidget {
public:
    explicit ButtonAccess(Button* b) : QAccessibleWidget(b, QAccessible::Button) {}
    Button* button() const { return static_cast<Button*>(widget()); }
    QAccessible::Role role() const override
    {
        const Button* b = button();
        if (doesNothing(b)) return QAccessible::Graphic;
        if (b->actsAsTab()) return QAccessible::PageTab;
        // A picture of a row that flips with it is its tick.
        const bool tick = b->ticks() || (b->hasSelectedLook() && b->currentTitle().trimmed().isEmpty() && rowHolding(b));
        return tick ? QAccessible::CheckBox : QAccessible::Button;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const Button* b = button();
        s.pressed = b->isDown();
        if (b->actsAsTab()) {
            s.selectable = true;
            s.selected = b->isSelected();
        } else if (showsChoice(b)) {
            s.checkable = true;
            s.checked = b->isSelected();
        }
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) return doesNothing(button()) ? button()->accessibleName() : buttonName(button());
        return QAccessibleWidget::text(t);
    }
    // The words on it are its name: not parts heard again.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        names.prepend(showsChoice(button()) && !button()->actsAsTab() ? toggleAction() : pressAction());
        return names;
    }
    void doAction(const QString& action) override
    {
        if (!ControlAccessibility::acts(button())) return;
        if (action == pressAction() || action == toggleAction()) return button()->click();
        QAccessibleWidget::doAction(action);
    }
};

class FieldAccess : public OrderedAccess,
                    public QAccessibleTextInterface,
                    public QAccessibleEditableTextInterface {
public:
    explicit FieldAccess(QLineEdit* field) : OrderedAccess(field, QAccessible::EditableText) {}
    QLineEdit* field() const { return static_cast<QLineEdit*>(widget()); }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const QLineEdit* f = field();
        s.editable = !f->isReadOnly();
        s.readOnly = f->isReadOnly();
        s.passwordEdit = f->echoMode() != QLineEdit::Normal;
        s.selectableText = true;
        s.focusable = f->focusPolicy() != Qt::NoFocus;
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: return captionedName(field(), field()->placeholderText().simplified());
        case QAccessible::Value: return shown();
        case QAccessible::Description: {
            const QString placeholder = field()->placeholderText().simplified();
            return placeholder != text(QAccessible::Name) ? placeholder : QAccessibleWidget::text(t);
        }
        default: return QAccessibleWidget::text(t);
        }
    }
    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t != QAccessible::Value) return QAccessibleWidget::setText(t, text);
        replaceText(0, characterCount(), text);
    }

    // The text as drawn: a password's characters hidden.
    QString shown() const { return field()->echoMode() == QLineEdit::Normal ? field()->text() : field()->displayText(); }

    // QAccessibleTextInterface
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index != 0 || !field()->hasSelectedText()) return;
        *start = field()->selectionStart();
        *end = *start + int(field()->selectedText().size());
    }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0) field()->deselect();
    }
    void setSelection(int index, int start, int end) override
    {
        if (index == 0) field()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    QString text(int start, int end) const override { return shown().mid(start, end - start); }
    int characterCount() const override { return int(shown().size()); }
    QRect characterRect(int offset) const override
    {
        // The cursor's rectangle with the cursor put there for a moment.
        QLineEdit* f = field();
        const int was = f->cursorPosition();
        const QSignalBlocker quiet(f);
        f->setCursorPosition(offset);
        QRect r = f->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        f->setCursorPosition(was);
        const int advance = offset < characterCount() ? f->fontMetrics().horizontalAdvance(shown().at(offset)) : 1;
        r.setWidth(std::max(1, advance));
        return QRect(f->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return field()->cursorPositionAt(field()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int end) override { field()->setCursorPosition(end); }
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = 0;
        *end = std::max(offset, characterCount());
        return {};
    }

    // QAccessibleEditableTextInterface: through the field's own rules, as typing goes.
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override
    {
        if (field()->isReadOnly() || !ControlAccessibility::acts(field())) return;
        if (auto* f = qobject_cast<TextField*>(field())) {
            f->replaceRange(start, end - start, text);
            return;
        }
        QString now = field()->text();
        now.replace(start, end - start, text);
        field()->setText(now);
    }
};

// A row's tick: a picture button the row flips, or a picture a screen marked as its set's tick.
// Null when the row shows none.
const Button* rowTickButton(const TableViewCell* cell)
{
    for (const Button* b : cell->findChildren<Button*>())
        if (b->isVisibleTo(cell) && ticksItsRow(b) && rowHolding(b) == cell) return b;
    return nullptr;
}

bool showsTickMark(const TableViewCell* cell)
{
    for (const QWidget* w : cell->findChildren<QWidget*>())
        if (w->property(kTickMark).toBool() && w->isVisibleTo(cell) && rowHolding(w) == cell) return true;
    return false;
}

// Whether a row of a set of options shows the set's tick elsewhere: another row of its section does.
bool oneOfTickedSet(const TableViewCell* cell)
{
    TableView* list = listHolding(cell);
    if (!list) return false;
    const std::optional<IndexPath> at = list->indexPathForCell(cell);
    if (!at) return false;
    for (TableViewCell* other : list->visibleCells()) {
        if (other == cell) continue;
        const std::optional<IndexPath> there = list->indexPathForCell(other);
        if (there && there->section == at->section && showsTickMark(other)) return true;
    }
    return false;
}

// The row's own controls, in reading order, through the views that only hold them: its texts and
// pictures are its name, and a tick it flips its state.
void collectRowParts(QWidget* view, std::vector<QWidget*>& out)
{
    for (QObject* o : view->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisible() || qobject_cast<QLabel*>(w)) continue;
        if (auto* b = qobject_cast<Button*>(w); b && ticksItsRow(b)) continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        const QAccessible::Role role = iface ? iface->role() : QAccessible::NoRole;
        // A view that holds parts, or a picture (which may hold some): only what it holds.
        if (role == QAccessible::Client || role == QAccessible::Graphic || role == QAccessible::NoRole) {
            collectRowParts(w, out);
            continue;
        }
        if (heardView(w)) out.push_back(w);
    }
}

class RowAccess : public OrderedAccess {
public:
    explicit RowAccess(TableViewCell* cell) : OrderedAccess(cell, QAccessible::ListItem) {}
    TableViewCell* cell() const { return static_cast<TableViewCell*>(widget()); }
    std::vector<QWidget*> heardChildren() const override
    {
        std::vector<QWidget*> out;
        collectRowParts(cell(), out);
        sortForReading(out, cell());
        return out;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.focusable = true;
        s.selected = cell()->isSelected() || cell()->isCurrent();
        const TableView* list = listHolding(cell());
        s.focused = cell()->isCurrent() && list && list->hasFocus();
        // A tick it shows, or one of the rows of its set shows: checked or not.
        if (const Button* tick = rowTickButton(cell())) {
            s.checkable = true;
            s.checked = tick->isSelected();
        } else if (showsTickMark(cell())) {
            s.checkable = true;
            s.checked = true;
        } else if (oneOfTickedSet(cell())) {
            s.checkable = true;
        }
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        if (!cell()->accessibleName().isEmpty()) return cell()->accessibleName();
        const QString texts = ControlAccessibility::readingOf(cell());
        if (!texts.isEmpty()) return texts;
        // A row of controls alone (pictures, a map) is read as what they are.
        QStringList parts;
        for (QWidget* part : cell()->findChildren<QWidget*>()) {
            if (!part->isVisibleTo(cell()) || (part->focusPolicy() == Qt::NoFocus && !part->inherits("platform::MapView")))
                continue;
            const QString name = ControlAccessibility::nameOf(part).simplified();
            if (!name.isEmpty() && !parts.contains(name)) parts << name;
        }
        return parts.join(kJoin);
    }
};

class ListAccess : public OrderedAccess {
public:
    explicit ListAccess(ScrollView* list) : OrderedAccess(list, qobject_cast<TableView*>(list) ? QAccessible::List : QAccessible::Pane) {}
};

class SwitchAccess : public QAccessibleWidget {
public:
    explicit SwitchAccess(Switch* s) : QAccessibleWidget(s, QAccessible::CheckBox) {}
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = static_cast<Switch*>(widget())->isOn();
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? captionedName(widget()) : QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return QStringList{toggleAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override
    {
        if (!ControlAccessibility::acts(widget())) return;
        // As Space flips it while it has the keys: the screen hears of the change.
        if (action == toggleAction()) return sendKey(widget(), Qt::Key_Space);
        QAccessibleWidget::doAction(action);
    }
};

// A part drawn inside a control (a segment, a slider's handle): no object or children of its own.
class LeafPart : public QAccessibleInterface {
public:
    explicit LeafPart(QWidget* owner) : m_owner(owner) {}
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_owner ? m_owner->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_owner.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

private:
    QPointer<QWidget> m_owner;
};

// One segment of a segmented control: a tab with its title.
class SegmentAccess : public LeafPart {
public:
    SegmentAccess(SegmentedControl* control, int index) : LeafPart(control), m_control(control), m_index(index) {}
    bool isValid() const override { return m_control && m_index < m_control->numberOfSegments(); }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && m_control ? m_control->titleForSegment(m_index) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!m_control) return {};
        const QRect r = m_control->rectForSegment(m_index).toRect();
        return QRect(m_control->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!m_control) return s;
        s.selectable = true;
        s.focusable = true;
        s.selected = m_control->selectedSegmentIndex() == m_index;
        s.focused = m_control->hasFocus() && m_control->focusedSegmentIndex() == m_index;
        s.invisible = !m_control->isVisible();
        s.disabled = !m_control->isEnabled();
        return s;
    }

private:
    QPointer<SegmentedControl> m_control;
    int m_index;
};

// A control whose parts are made on demand and kept as long as it is (a segment, a handle).
class WithParts : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;
    // Nothing under another screen acts, whatever a screen reader asks.
    void doAction(const QString& action) override
    {
        if (ControlAccessibility::acts(widget())) QAccessibleWidget::doAction(action);
    }
    ~WithParts() override
    {
        for (QAccessible::Id id : m_parts) QAccessible::deleteAccessibleInterface(id);
    }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount()) return nullptr;
        if (QAccessible::Id id = m_parts.value(index)) return QAccessible::accessibleInterface(id);
        QAccessibleInterface* part = makePart(index);
        m_parts.insert(index, QAccessible::registerAccessibleInterface(part));
        return part;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (auto it = m_parts.cbegin(); it != m_parts.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child) return it.key();
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y)) return c;
        return nullptr;
    }

protected:
    virtual QAccessibleInterface* makePart(int index) const = 0;

private:
    mutable QHash<int, QAccessible::Id> m_parts;
};

class SegmentsAccess : public WithParts {
public:
    explicit SegmentsAccess(SegmentedControl* s) : WithParts(s, QAccessible::PageTabList) {}
    SegmentedControl* control() const { return static_cast<SegmentedControl*>(widget()); }
    int childCount() const override { return control()->numberOfSegments(); }
    QAccessibleInterface* focusChild() const override
    {
        return control()->hasFocus() ? child(control()->focusedSegmentIndex()) : nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        QStringList titles;
        for (int i = 0; i < control()->numberOfSegments(); ++i) titles << control()->titleForSegment(i);
        return captionedName(control(), titles.join(kJoin));
    }

protected:
    QAccessibleInterface* makePart(int index) const override { return new SegmentAccess(control(), index); }
};

class PageDotsAccess : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit PageDotsAccess(PageControl* dots) : QAccessibleWidget(dots, QAccessible::Slider) {}
    // Nothing under another screen acts, whatever a screen reader asks.
    void doAction(const QString& action) override
    {
        if (ControlAccessibility::acts(widget())) QAccessibleWidget::doAction(action);
    }
    PageControl* dots() const { return static_cast<PageControl*>(widget()); }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override
    {
        const QString page = QString::fromUtf8(kPageOf).arg(dots()->currentPage() + 1).arg(dots()->numberOfPages());
        if (t == QAccessible::Name) return dots()->accessibleName().isEmpty() ? page : dots()->accessibleName();
        if (t == QAccessible::Value) return page;
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return dots()->currentPage() + 1; }
    // As the arrows turn the pages, so that the view they turn follows.
    void setCurrentValue(const QVariant& value) override
    {
        if (!ControlAccessibility::acts(dots())) return;
        const int to = value.toInt() - 1;
        for (int i = 0; i < dots()->numberOfPages() && dots()->currentPage() != to; ++i)
            sendKey(dots(), dots()->currentPage() < to ? Qt::Key_Right : Qt::Key_Left);
    }
    QVariant maximumValue() const override { return std::max(1, dots()->numberOfPages()); }
    QVariant minimumValue() const override { return 1; }
    QVariant minimumStepSize() const override { return 1; }
};

// One handle of a range slider, a slider of its own.
class HandleAccess : public LeafPart, public QAccessibleValueInterface {
public:
    HandleAccess(RangeSlider* slider, bool upper) : LeafPart(slider), m_slider(slider), m_upper(upper) {}
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
    }
    bool isValid() const override { return !m_slider.isNull(); }
    QString text(QAccessible::Text t) const override
    {
        if (!m_slider) return {};
        if (t == QAccessible::Name) return QString::fromUtf8(m_upper ? kUpperHandle : kLowerHandle);
        if (t == QAccessible::Value) return number(currentValue().toDouble());
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!m_slider) return {};
        const QPointF c = m_upper ? m_slider->upperCenter() : m_slider->lowerCenter();
        const QRect r(QPoint(int(c.x()) - 11, int(c.y()) - 11), QSize(22, 22));
        return QRect(m_slider->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Slider; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!m_slider) return s;
        s.invisible = !m_slider->isVisible();
        s.disabled = !m_slider->isEnabled();
        return s;
    }
    QVariant currentValue() const override
    {
        return m_slider ? (m_upper ? m_slider->upperValue() : m_slider->lowerValue()) : QVariant();
    }
    // A value is set as a drag sets it; the handles are moved by a person, never by this.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return m_slider ? m_slider->maximumValue() : QVariant(); }
    QVariant minimumValue() const override { return m_slider ? m_slider->minimumValue() : QVariant(); }
    QVariant minimumStepSize() const override { return m_slider ? m_slider->stepValue() : QVariant(); }

private:
    QPointer<RangeSlider> m_slider;
    bool m_upper;
};

class RangeSliderAccess : public WithParts {
public:
    explicit RangeSliderAccess(RangeSlider* s) : WithParts(s, QAccessible::Slider) {}
    RangeSlider* slider() const { return static_cast<RangeSlider*>(widget()); }
    int childCount() const override { return 2; }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) return sliderCaption(slider());
        if (t == QAccessible::Value) return number(slider()->lowerValue()) + QStringLiteral(" – ") + number(slider()->upperValue());
        return QAccessibleWidget::text(t);
    }

    // Each handle as the keys reach it, where the slider has its stops.
    QAccessibleInterface* child(int index) const override
    {
        if (QWidget* stop = index >= 0 && index < 2 ? slider()->handleStop(index) : nullptr)
            return QAccessible::queryAccessibleInterface(stop);
        return WithParts::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int i = 0; i < 2; ++i)
            if (child && slider()->handleStop(i) && child->object() == slider()->handleStop(i)) return i;
        return WithParts::indexOfChild(child);
    }

protected:
    QAccessibleInterface* makePart(int index) const override { return new HandleAccess(slider(), index == 1); }
};

// A map: a pane a finger drags, named as the phone names one.
class MapAccess : public OrderedAccess {
public:
    explicit MapAccess(QWidget* map) : OrderedAccess(map, QAccessible::Pane) {}
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        return widget()->accessibleName().isEmpty() ? QString::fromUtf8(kMap) : widget()->accessibleName();
    }
};

// ---- Wheels ----

// What a wheel's row shows: the view the delegate gave it, else its title.
QString wheelRowText(const PickerView* wheel, int row, int component)
{
    if (const QWidget* view = wheel->viewForRow(row, component)) {
        if (auto* label = qobject_cast<const QLabel*>(view)) return labelText(label);
        return ControlAccessibility::readingOf(view);
    }
    return wheel->titleForRow(row, component).simplified();
}

// A column's choice: the row in its band, with what the column picks where the row leaves it out
// (08 of the hours: 08时).
QString wheelColumnValue(const PickerView* wheel, int component)
{
    const int row = wheel->selectedRowInComponent(component);
    if (row < 0) return {};
    QString text = wheelRowText(wheel, row, component);
    const QString name = wheel->nameForComponent(component);
    if (!name.isEmpty() && !text.endsWith(name)) text += name;
    return text;
}

std::vector<int> wheelRowsInSight(const PickerView* wheel, int component)
{
    std::vector<int> out;
    const int band = wheel->selectedRowInComponent(component);
    if (band < 0) return out;
    const int reach = int(wheel->height() / std::max<qreal>(1, wheel->bandRect(component).height())) + 1;
    for (int row = std::max(0, band - reach); row <= std::min(wheel->numberOfRowsInComponent(component) - 1, band + reach); ++row)
        if (!wheel->rectForRow(row, component).isEmpty()) out.push_back(row);
    return out;
}

class WheelAccess;
WheelAccess* wheelAccessOf(PickerView* wheel);

// A part of a wheel made on demand: a column (of a wheel of several) or a row in sight.
class WheelPart : public QAccessibleInterface {
public:
    WheelPart(PickerView* wheel, int component, int row) : m_wheel(wheel), m_component(component), m_row(row) {}
    bool isValid() const override
    {
        return m_wheel && m_component < m_wheel->numberOfComponents() &&
               (m_row < 0 || m_row < m_wheel->numberOfRowsInComponent(m_component));
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_wheel ? m_wheel->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y)) return c;
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    QPointer<PickerView> m_wheel;
    int m_component;
    int m_row;  // -1 for a column
};

// A row in sight: a list item, selected while it stands in the band.
class WheelRowAccess : public WheelPart {
public:
    using WheelPart::WheelPart;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? wheelRowText(m_wheel, m_row, m_component) : QString();
    }
    QRect rect() const override
    {
        if (!isValid()) return {};
        const QRect r = m_wheel->rectForRow(m_row, m_component).toAlignedRect() & m_wheel->rect();
        return QRect(m_wheel->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) return s;
        s.selectable = true;
        s.selected = m_wheel->selectedRowInComponent(m_component) == m_row;
        s.focused = s.selected && m_wheel->hasFocus() && m_wheel->keyComponent() == m_component;
        s.invisible = !m_wheel->isVisible();
        s.offscreen = m_wheel->rectForRow(m_row, m_component).isEmpty();
        return s;
    }
};

// A column of a wheel of several: a list of its own, named by what it picks, its choice its value.
class WheelColumnAccess : public WheelPart {
public:
    WheelColumnAccess(PickerView* wheel, int component) : WheelPart(wheel, component, -1) {}
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_wheel.data()); }
    int childCount() const override { return isValid() ? int(wheelRowsInSight(m_wheel, m_component).size()) : 0; }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override
    {
        if (!isValid()) return {};
        if (t == QAccessible::Name) return m_wheel->nameForComponent(m_component);
        if (t == QAccessible::Value) return wheelColumnValue(m_wheel, m_component);
        return {};
    }
    QRect rect() const override
    {
        if (!isValid()) return {};
        const QRect r = m_wheel->rectForComponent(m_component).toAlignedRect();
        return QRect(m_wheel->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::List; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) return s;
        s.invisible = !m_wheel->isVisible();
        s.focusable = true;
        return s;
    }
};

// A wheel: one column is a list whose choice (the row in its band) is its value; several columns
// (a date's year, month, day…) are a group of such lists, all their choices its value. Named by
// the caption over it or beside it.
class WheelAccess : public QAccessibleWidget {
public:
    explicit WheelAccess(PickerView* wheel) : QAccessibleWidget(wheel, QAccessible::List) {}
    // Nothing under another screen acts, whatever a screen reader asks.
    void doAction(const QString& action) override
    {
        if (ControlAccessibility::acts(widget())) QAccessibleWidget::doAction(action);
    }
    ~WheelAccess() override
    {
        for (QAccessible::Id id : m_parts) QAccessible::deleteAccessibleInterface(id);
    }
    PickerView* wheel() const { return static_cast<PickerView*>(widget()); }
    bool single() const { return wheel()->numberOfComponents() <= 1; }
    QAccessible::Role role() const override { return single() ? QAccessible::List : QAccessible::Grouping; }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) {
            QStringList values;
            for (int c = 0; c < wheel()->numberOfComponents(); ++c) values << wheelColumnValue(wheel(), c);
            return values.join(QLatin1Char(' '));
        }
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
        return textOf(nearestLabel(widget(), ControlAccessibility::Above | ControlAccessibility::Left));
    }
    int childCount() const override
    {
        return single() ? (wheel()->numberOfComponents() == 1 ? int(wheelRowsInSight(wheel(), 0).size()) : 0)
                        : wheel()->numberOfComponents();
    }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0) return nullptr;
        if (!single()) return index < wheel()->numberOfComponents() ? part(index, -1) : nullptr;
        const std::vector<int> rows = wheel()->numberOfComponents() == 1 ? wheelRowsInSight(wheel(), 0) : std::vector<int>{};
        return index < int(rows.size()) ? part(0, rows[size_t(index)]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child) return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y)) return c;
        return nullptr;
    }
    // A column (row -1) or a row of a column, made once and kept while the wheel is.
    QAccessibleInterface* part(int component, int row) const
    {
        const qint64 key = (qint64(component) << 32) | quint32(row + 1);
        if (QAccessible::Id id = m_parts.value(key))
            if (QAccessibleInterface* iface = QAccessible::accessibleInterface(id)) return iface;
        QAccessibleInterface* made = row < 0 ? static_cast<QAccessibleInterface*>(new WheelColumnAccess(wheel(), component))
                                             : new WheelRowAccess(wheel(), component, row);
        m_parts.insert(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }
    // What holds a column's rows: the wheel itself, or the column's own list.
    QAccessibleInterface* columnOf(int component) const
    {
        return single() ? const_cast<WheelAccess*>(this) : part(component, -1);
    }

private:
    mutable QHash<qint64, QAccessible::Id> m_parts;
};

WheelAccess* wheelAccessOf(PickerView* wheel)
{
    return wheel ? dynamic_cast<WheelAccess*>(QAccessible::queryAccessibleInterface(wheel)) : nullptr;
}

QAccessibleInterface* WheelRowAccess::parent() const
{
    WheelAccess* w = wheelAccessOf(m_wheel.data());
    return w ? w->columnOf(m_component) : nullptr;
}

QAccessibleInterface* WheelColumnAccess::child(int index) const
{
    WheelAccess* w = wheelAccessOf(m_wheel.data());
    if (!w || !isValid() || index < 0) return nullptr;
    const std::vector<int> rows = wheelRowsInSight(m_wheel, m_component);
    return index < int(rows.size()) ? w->part(m_component, rows[size_t(index)]) : nullptr;
}

int WheelColumnAccess::indexOfChild(const QAccessibleInterface* child) const
{
    for (int i = 0; i < childCount(); ++i)
        if (this->child(i) == child) return i;
    return -1;
}

// A slider's handle as the keys reach it: a slider of its own, named by the slider's caption and
// which end it holds, with its value.
class HandleStopAccess : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    HandleStopAccess(QWidget* stop, RangeSlider* slider) : QAccessibleWidget(stop, QAccessible::Slider), m_slider(slider) {}
    // Nothing under another screen acts, whatever a screen reader asks.
    void doAction(const QString& action) override
    {
        if (ControlAccessibility::acts(widget())) QAccessibleWidget::doAction(action);
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override
    {
        if (!m_slider) return QAccessibleWidget::text(t);
        if (t == QAccessible::Name) {
            const QString end = QString::fromUtf8(upper() ? kUpperHandle : kLowerHandle);
            const QString of = sliderCaption(m_slider.data());
            return of.isEmpty() ? end : of + kJoin + end;
        }
        if (t == QAccessible::Value) return number(currentValue().toDouble());
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override
    {
        return m_slider ? (upper() ? m_slider->upperValue() : m_slider->lowerValue()) : QVariant();
    }
    // A value is set as a drag or the keys set it, never by this.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return m_slider ? m_slider->maximumValue() : QVariant(); }
    QVariant minimumValue() const override { return m_slider ? m_slider->minimumValue() : QVariant(); }
    QVariant minimumStepSize() const override { return m_slider ? m_slider->stepValue() : QVariant(); }

private:
    // Asked each time: the interface can be made while the slider is still making its handles.
    bool upper() const { return m_slider && m_slider->handleStop(1) == widget(); }
    QPointer<RangeSlider> m_slider;
};

// A list's side index of letters: the keys go over its letters and the list jumps with them.
// Any other plain widget a list holds is left as Qt describes it. Asked each time: the interface can
// be made before the index marks itself as the one that keeps its keys.
class SectionIndexAccess : public OrderedAccess {
public:
    explicit SectionIndexAccess(QWidget* w) : OrderedAccess(w, QAccessible::Client) {}
    bool isIndex() const { return widget()->property(kKeepsItsKeys).toBool(); }
    QAccessible::Role role() const override { return isIndex() ? QAccessible::ScrollBar : QAccessibleWidget::role(); }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && isIndex()) return QString::fromUtf8(kSectionIndex);
        return QAccessibleWidget::text(t);
    }
};

// A map's pin: a button named by the place it marks.
class PinAccess : public QAccessibleWidget {
public:
    explicit PinAccess(AnnotationView* pin) : QAccessibleWidget(pin, QAccessible::Button) {}
    // Nothing under another screen acts, whatever a screen reader asks.
    void doAction(const QString& action) override
    {
        if (ControlAccessibility::acts(widget())) QAccessibleWidget::doAction(action);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
        auto annotation = static_cast<AnnotationView*>(widget())->annotation();
        return annotation && !annotation->title.trimmed().isEmpty() ? annotation->title.simplified() : QString::fromUtf8(kPin);
    }
};

// A field's clear button draws only its cross: heard as 清除.
class ClearButtonAccess : public QAccessibleWidget {
public:
    explicit ClearButtonAccess(QToolButton* b) : QAccessibleWidget(b, QAccessible::Button) {}
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? QStringLiteral("清除") : QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override
    {
        if (!ControlAccessibility::acts(widget())) return;
        if (action == pressAction()) return static_cast<QToolButton*>(widget())->click();
        QAccessibleWidget::doAction(action);
    }
};

// A field's picture for an action: its action's words, if it has any.
class IconAccess : public QAccessibleWidget {
public:
    explicit IconAccess(QToolButton* b) : QAccessibleWidget(b, QAccessible::Graphic) {}
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        const QAction* a = static_cast<QToolButton*>(widget())->defaultAction();
        return a ? (a->text().isEmpty() ? a->toolTip() : a->text()) : QString();
    }
};

QAccessibleInterface* controlInterface(const QString& className, QObject* object)
{
    // The line edit's own buttons for its actions (a Qt class, asked for by its name): its clear
    // button, and a picture it shows (a magnifier) heard by its action's words, else not at all.
    if (className == QLatin1String("QLineEditIconButton"))
        if (auto* b = qobject_cast<QToolButton*>(object); b && b->defaultAction()) {
            if (b->defaultAction()->objectName() == QLatin1String("_q_qlineeditclearaction")) return new ClearButtonAccess(b);
            return new IconAccess(b);
        }
    // The most derived class is asked first, then its bases: a screen's own button or cell
    // class reaches the platform's. Only our classes and plain widgets are looked at: an object of
    // another library (the web engine's own items) is not even cast, since its type may not be
    // known here.
    if (!className.startsWith(QLatin1String("platform::")) && className != QLatin1String("QWidget")) return nullptr;
    auto* w = qobject_cast<QWidget*>(object);
    if (!w) return nullptr;
    if (className == QLatin1String("platform::Button")) return new ButtonAccess(static_cast<Button*>(w));
    if (className == QLatin1String("platform::TextField")) return new FieldAccess(static_cast<QLineEdit*>(w));
    if (className == QLatin1String("platform::TableViewCell")) return new RowAccess(static_cast<TableViewCell*>(w));
    if (className == QLatin1String("platform::ScrollView")) return new ListAccess(static_cast<ScrollView*>(w));
    if (className == QLatin1String("platform::Switch")) return new SwitchAccess(static_cast<Switch*>(w));
    if (className == QLatin1String("platform::SegmentedControl"))
        return new SegmentsAccess(static_cast<SegmentedControl*>(w));
    if (className == QLatin1String("platform::PageControl")) return new PageDotsAccess(static_cast<PageControl*>(w));
    if (className == QLatin1String("platform::RangeSlider")) return new RangeSliderAccess(static_cast<RangeSlider*>(w));
    if (className == QLatin1String("platform::MapView")) return new MapAccess(w);
    if (className == QLatin1String("platform::PickerView")) return new WheelAccess(static_cast<PickerView*>(w));
    if (className == QLatin1String("platform::AnnotationView")) return new PinAccess(static_cast<AnnotationView*>(w));
    if (className == QLatin1String("platform::ImageView")) return new ImageAccess(static_cast<ImageView*>(w));
    if (className == QLatin1String("platform::View")) return new ViewAccess(w);
    // Plain widgets that take the keys for a control they belong to.
    if (className == QLatin1String("QWidget")) {
        if (auto* slider = qobject_cast<RangeSlider*>(w->parentWidget())) return new HandleStopAccess(w, slider);
        if (qobject_cast<TableView*>(w->parentWidget())) return new SectionIndexAccess(w);
        // A plain widget, or a view of this app's own that no other interface describes: its parts
        // in reading order. Qt's own classes (and the web engine's) keep theirs.
        const QString own = QString::fromLatin1(w->metaObject()->className());
        if (own == QLatin1String("QWidget") || (own.contains(QLatin1String("::")) && !own.startsWith(QLatin1String("Qt"))))
            return new ViewAccess(w);
    }
    return nullptr;
}

}  // namespace spoken

void ControlAccessibility::install()
{
    // The factory installed last is asked first. The widgets' own factory, which QApplication
    // installs after the startup functions ran, answers for every plain QWidget; ours goes after it
    // once the application is up, so that the plain widgets that stand for a control (a slider's
    // handle, a list's side index) are ours to name.
    static QPointer<QCoreApplication> placedFor;
    if (placedFor && placedFor == QCoreApplication::instance()) return;
    QAccessible::removeFactory(spoken::controlInterface);
    QAccessible::installFactory(spoken::controlInterface);
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) placedFor = QCoreApplication::instance();
}

namespace {
// Before the first control is made, whichever it is. This runs while QApplication is still being
// made, before the widgets' own factory: the first control made puts ours after it.
void installControlAccessibility() { QAccessible::installFactory(spoken::controlInterface); }
Q_COREAPP_STARTUP_FUNCTION(installControlAccessibility)
}  // namespace

QString ControlAccessibility::labelNear(const QWidget* control, int places)
{
    return spoken::textOf(spoken::nearestLabel(control, places));
}

QStringList ControlAccessibility::textsShownIn(const QWidget* view)
{
    QStringList out;
    for (const spoken::Shown& s : spoken::shownTexts(view)) out << s.text;
    return out;
}

QString ControlAccessibility::readingOf(const QWidget* view)
{
    return spoken::joinedAsRead(spoken::shownTexts(view), view);
}

QString ControlAccessibility::nameOf(const QWidget* control)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(control));
    return iface ? iface->text(QAccessible::Name) : QString();
}

bool ControlAccessibility::acts(const QWidget* control)
{
    return control && control->isVisible() && control->isEnabled() && isUserInteractionEnabled(control) &&
           !liesUnderAnotherView(control) && (!spoken::drawnInWindow(control) || !spoken::underAViewWhereShown(control));
}

void ControlAccessibility::markTick(QWidget* picture)
{
    if (picture) picture->setProperty(spoken::kTickMark, true);
}

// Sent whether or not a screen reader listens now: Qt passes them on to whatever listens (the
// desktop's bridge, a test's recorder) and drops them otherwise.
void ControlAccessibility::tellChecked(QObject* control)
{
    if (!control) return;
    QAccessible::State checked;
    checked.checked = true;
    QAccessibleStateChangeEvent event(control, checked);
    QAccessible::updateAccessibility(&event);
}

void ControlAccessibility::tellValue(QObject* control)
{
    if (!control) return;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
    if (!iface) return;
    if (QAccessibleValueInterface* value = iface->valueInterface()) {
        QAccessibleValueChangeEvent event(control, value->currentValue());
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleEvent event(control, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void ControlAccessibility::tellFocus(QObject* part)
{
    if (!part) return;
    QAccessibleEvent event(part, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void ControlAccessibility::tellSelected(QWidget* widget)
{
    auto* button = qobject_cast<Button*>(widget);
    if (!button || !(button->hasSelectedLook() || button->ticks())) return;
    QAccessible::State what;
    if (button->actsAsTab()) what.selected = true;
    else what.checked = true;
    // A tick the row flips is heard as the row's state.
    QObject* changed = spoken::ticksItsRow(button) ? static_cast<QObject*>(spoken::rowHolding(button)) : button;
    QAccessibleStateChangeEvent event(changed, what);
    QAccessible::updateAccessibility(&event);
}

void ControlAccessibility::tellWheelTurned(QWidget* widget, int component)
{
    auto* wheel = qobject_cast<PickerView*>(widget);
    spoken::WheelAccess* access = spoken::wheelAccessOf(wheel);
    if (!access || component < 0 || component >= wheel->numberOfComponents()) return;
    QAccessibleInterface* column = access->columnOf(component);
    QAccessibleValueChangeEvent changed(column, column->text(QAccessible::Value));
    QAccessible::updateAccessibility(&changed);
    const int row = wheel->selectedRowInComponent(component);
    if (row < 0) return;
    QAccessibleInterface* chosen = access->part(component, row);
    QAccessibleEvent selection(chosen, QAccessible::Selection);
    QAccessible::updateAccessibility(&selection);
    if (wheel->hasFocus() && wheel->keyComponent() == component) {
        QAccessibleEvent focus(chosen, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

namespace {
QAccessibleInterface* segmentPart(QWidget* segments, int index)
{
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(segments);
    return control && index >= 0 && index < control->childCount() ? control->child(index) : nullptr;
}
}  // namespace

void ControlAccessibility::tellSegmentChosen(QWidget* segments, int index)
{
    if (QAccessibleInterface* part = segmentPart(segments, index)) {
        QAccessible::State selected;
        selected.selected = true;
        QAccessibleStateChangeEvent event(part, selected);
        QAccessible::updateAccessibility(&event);
    }
    tellValue(segments);
}

void ControlAccessibility::tellSegmentRinged(QWidget* segments, int index)
{
    if (!segments || !segments->hasFocus()) return;
    if (QAccessibleInterface* part = segmentPart(segments, index)) {
        QAccessibleEvent event(part, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

}  // namespace platform
