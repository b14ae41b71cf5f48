#include "platform/views/ControlAccessibility.h"

#include "platform/kits/MapView.h"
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
// Between the texts of a row, read as one name.
const QString kJoin = QStringLiteral("，");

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

QString buttonName(const Button* b)
{
    if (!b->accessibleName().isEmpty()) return b->accessibleName();
    for (const QString& t : {b->currentTitle(), b->title()})
        if (!t.trimmed().isEmpty()) return t.simplified();
    // A picture that draws its word (a tab's 楼盘).
    for (const QImage& picture : {b->currentImage(), b->currentBackgroundImage()}) {
        const QString words = Image::wordsOf(picture);
        if (!words.isEmpty()) return words;
    }
    // A tick of a row says which row it ticks.
    if (b->hasSelectedLook() || b->ticks())
        if (TableViewCell* row = rowHolding(b)) {
            const QStringList texts = ControlAccessibility::textsShownIn(row);
            if (!texts.isEmpty()) return texts.join(kJoin);
        }
    // A label laid on the button, or the word shown with it.
    const QStringList own = ControlAccessibility::textsShownIn(b);
    if (!own.isEmpty()) return own.join(kJoin);
    const QString near = ControlAccessibility::labelNear(b, ControlAccessibility::Below | ControlAccessibility::Over |
                                                                ControlAccessibility::Right);
    return near;
}

// A switch or a field is named by the caption on its line, or in a row by the row.
QString captionedName(const QWidget* w, const QString& fallback = {})
{
    if (!w->accessibleName().isEmpty()) return w->accessibleName();
    const QString near = ControlAccessibility::labelNear(w, ControlAccessibility::Left);
    if (!near.isEmpty()) return near;
    if (!fallback.isEmpty()) return fallback;
    if (TableViewCell* row = rowHolding(w)) {
        const QStringList texts = ControlAccessibility::textsShownIn(row);
        if (!texts.isEmpty()) return texts.join(kJoin);
    }
    return ControlAccessibility::labelNear(w, ControlAccessibility::Above | ControlAccessibility::Right);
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
// of its ancestors' bounds (a list's pull header above its top), is not seen and so not heard.
bool drawnInWindow(const QWidget* w)
{
    if (!w->isVisible()) return false;
    const QWidget* window = w->window();
    QRect r = rectIn(w, window);
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) r &= rectIn(p, window);
    return !(r & window->rect()).isEmpty();
}

// A button that takes neither a press nor the keys, outside a row that flips it, does nothing: a
// mark drawn as a button (an underline under the chosen kind) is decoration.
bool doesNothing(const Button* b)
{
    return b->testAttribute(Qt::WA_TransparentForMouseEvents) && b->focusPolicy() == Qt::NoFocus && !rowHolding(b);
}

// Whether a screen reader is to hear a view among its parent's: shown, and either a stop of the
// keys or saying something (a name, a value, parts of its own). A view that says nothing (an
// empty label, a line, an unnamed picture, a mark) is decoration.
bool heardView(QWidget* w)
{
    if (w->isWindow() || !drawnInWindow(w)) return false;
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
    auto seen = [&](const QWidget* w) { return rectIn(w, within) & within->rect(); };
    std::stable_sort(views.begin(), views.end(), [&](const QWidget* a, const QWidget* b) { return seen(a).top() < seen(b).top(); });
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
            if (first(seen(views[i + 1]), seen(views[i]))) std::swap(views[i], views[i + 1]), moved = true;
        if (!moved) break;
    }
}

// A view whose parts are heard in reading order, decoration and what is not seen left out: Qt
// gives the children in the order they were made (a list's rows bottom up, a form's button
// before its fields).
class OrderedAccess : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;
    std::vector<QWidget*> heardChildren() const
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
    // A picture of a row that flips with it is its tick.
    bool isTick() const
    {
        const Button* b = button();
        if (b->ticks()) return true;
        return b->hasSelectedLook() && b->currentTitle().trimmed().isEmpty() && rowHolding(b);
    }
    QAccessible::Role role() const override
    {
        if (doesNothing(button())) return QAccessible::Graphic;
        if (button()->actsAsTab()) return QAccessible::PageTab;
        return isTick() ? QAccessible::CheckBox : QAccessible::Button;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const Button* b = button();
        s.pressed = b->isDown();
        if (b->actsAsTab()) {
            s.selectable = true;
            s.selected = b->isSelected();
        } else if ((b->hasSelectedLook() || b->ticks()) && !doesNothing(b)) {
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
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        names.prepend((button()->hasSelectedLook() || button()->ticks()) && !button()->actsAsTab() ? toggleAction() : pressAction());
        return names;
    }
    void doAction(const QString& action) override
    {
        if ((action == pressAction() || action == toggleAction()) && button()->isEnabled()) return button()->click();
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
        if (field()->isReadOnly()) return;
        if (auto* f = qobject_cast<TextField*>(field())) {
            f->replaceRange(start, end - start, text);
            return;
        }
        QString now = field()->text();
        now.replace(start, end - start, text);
        field()->setText(now);
    }
};

class RowAccess : public OrderedAccess {
public:
    explicit RowAccess(TableViewCell* cell) : OrderedAccess(cell, QAccessible::ListItem) {}
    TableViewCell* cell() const { return static_cast<TableViewCell*>(widget()); }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.focusable = true;
        s.selected = cell()->isSelected() || cell()->isCurrent();
        const TableView* list = listHolding(cell());
        s.focused = cell()->isCurrent() && list && list->hasFocus();
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        if (!cell()->accessibleName().isEmpty()) return cell()->accessibleName();
        const QStringList texts = ControlAccessibility::textsShownIn(cell());
        if (!texts.isEmpty()) return texts.join(kJoin);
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
        // As Space flips it while it has the keys: the screen hears of the change.
        if (action == toggleAction() && widget()->isEnabled()) return sendKey(widget(), Qt::Key_Space);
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

// A range slider's caption: a name given by hand, the caption on its line, else the nearest label
// over it that does not ride on a handle (a label that moves with a handle shows that handle's
// value, which the handle says). The caption of a budget shows both values with its words.
QString sliderCaption(const RangeSlider* slider)
{
    if (!slider->accessibleName().isEmpty()) return slider->accessibleName();
    const QString left = ControlAccessibility::labelNear(slider, ControlAccessibility::Left);
    if (!left.isEmpty()) return left;
    const QWidget* area = slider->parentWidget();
    if (!area) return {};
    const QRect c = rectIn(slider, area);
    const qreal handles[] = {c.left() + slider->lowerCenter().x(), c.left() + slider->upperCenter().x()};
    const QLabel* best = nullptr;
    int bestDistance = 0;
    for (const QLabel* label : area->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (!label->isVisibleTo(area) || labelText(label).isEmpty()) continue;
        const QRect l = rectIn(label, area);
        if (l.bottom() > c.top() + 4 || c.top() - l.bottom() > 60) continue;
        if (std::any_of(std::begin(handles), std::end(handles), [&](qreal x) { return std::abs(l.center().x() - x) <= 4; }))
            continue;
        const int distance = c.top() - l.bottom();
        if (!best || distance < bestDistance) best = label, bestDistance = distance;
    }
    return best ? caption(labelText(best)) : captionedName(slider);
}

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

// A wheel of rows: a list, named by the caption over it or beside it.
class WheelAccess : public OrderedAccess {
public:
    explicit WheelAccess(QWidget* wheel) : OrderedAccess(wheel, QAccessible::List) {}
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
        return ControlAccessibility::labelNear(widget(), ControlAccessibility::Above | ControlAccessibility::Left);
    }
};

// A slider's handle as the keys reach it: a slider of its own, named by the slider's caption and
// which end it holds, with its value.
class HandleStopAccess : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    HandleStopAccess(QWidget* stop, RangeSlider* slider) : QAccessibleWidget(stop, QAccessible::Slider), m_slider(slider) {}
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
        if (action == pressAction() && widget()->isEnabled()) return static_cast<QToolButton*>(widget())->click();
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
    if (className == QLatin1String("platform::PickerView")) return new WheelAccess(w);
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
    // The views around the control, nearest first: its own container, then the one around that
    // (a caption and its field often sit in a line view of their own).
    const QWidget* area = control->parentWidget();
    for (int level = 0; area && level < 2; ++level, area = area->parentWidget()) {
        const QRect c = spoken::rectIn(control, area);
        const QLabel* best = nullptr;
        int bestDistance = 0;
        for (const QLabel* label : area->findChildren<QLabel*>()) {
            if (!label->isVisibleTo(area) || label == control || control->isAncestorOf(label)) continue;
            if (spoken::onAControl(label, area) || spoken::labelText(label).isEmpty()) continue;
            // A label in another row is that row's.
            if (spoken::rowHolding(label) != spoken::rowHolding(control)) continue;
            const QRect l = spoken::drawnPart(label, spoken::rectIn(label, area));
            const bool sameLine = l.center().y() >= c.top() - 2 && l.center().y() <= c.bottom() + 2;
            const bool overColumn = l.center().x() >= c.left() && l.center().x() <= c.right();
            int distance = -1;
            if ((places & Left) && sameLine && l.left() < c.left() && l.right() <= c.left() + 6)
                distance = c.left() - l.right();
            else if ((places & Right) && sameLine && l.left() >= c.right() - 6 && l.left() - c.right() <= 12)
                distance = l.left() - c.right();
            else if ((places & Below) && overColumn && l.top() >= c.bottom() - 6 && l.top() - c.bottom() <= 12)
                distance = l.top() - c.bottom();
            else if ((places & Above) && l.bottom() <= c.top() + 4 && c.top() - l.bottom() <= 30 &&
                     l.left() < c.right() && l.right() > c.left())
                distance = c.top() - l.bottom();
            else if ((places & Over) && c.contains(l.center()))
                distance = 0;
            if (distance < 0) continue;
            distance = std::max(0, distance);
            if (!best || distance < bestDistance) best = label, bestDistance = distance;
        }
        if (best) return spoken::caption(spoken::labelText(best));
    }
    return {};
}

QStringList ControlAccessibility::textsShownIn(const QWidget* view)
{
    std::vector<std::pair<QRect, QString>> found;
    for (const QLabel* label : view->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(view) || spoken::onAControl(label, view)) continue;
        const QString text = spoken::labelText(label);
        if (!text.isEmpty()) found.push_back({spoken::rectIn(label, view), text});
    }
    // A picture the screen names (a row's stage dots) says what it shows with the texts.
    for (const ImageView* picture : view->findChildren<ImageView*>()) {
        if (!picture->isVisibleTo(view) || spoken::onAControl(picture, view)) continue;
        const QString name = picture->accessibleName().simplified();
        if (!name.isEmpty()) found.push_back({spoken::rectIn(picture, view), name});
    }
    // Reading order: line by line (a label whose middle lies within the first label of a line
    // is on that line), left to right.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first.center().y() < b.first.center().y(); });
    for (size_t start = 0; start < found.size();) {
        size_t end = start + 1;
        while (end < found.size() && found[end].first.center().y() <= found[start].first.bottom()) ++end;
        std::stable_sort(found.begin() + long(start), found.begin() + long(end),
                         [](const auto& a, const auto& b) { return a.first.left() < b.first.left(); });
        start = end;
    }
    QStringList out;
    for (const auto& f : found) out << f.second;
    return out;
}

void ControlAccessibility::tellChecked(QObject* control)
{
    if (!QAccessible::isActive() || !control) return;
    QAccessible::State checked;
    checked.checked = true;
    QAccessibleStateChangeEvent event(control, checked);
    QAccessible::updateAccessibility(&event);
}

void ControlAccessibility::tellValue(QObject* control)
{
    if (!QAccessible::isActive() || !control) return;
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
    if (!QAccessible::isActive() || !part) return;
    QAccessibleEvent event(part, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

QString ControlAccessibility::nameOf(const QWidget* control)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(control));
    return iface ? iface->text(QAccessible::Name) : QString();
}

}  // namespace platform
