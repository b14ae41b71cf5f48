#include "platform/views/TextField.h"

#include "platform/core/TypedNumber.h"
#include "platform/views/Label.h"
#include "platform/views/OwnPalette.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/View.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QHideEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpression>
#include <QStyleHints>
#include <QToolButton>

#include <algorithm>

namespace platform {

namespace {
// The text a middle click pastes, where a test stands in for the desktop's selection clipboard.
std::optional<QString> g_simulatedSelection;

// The menu's titles, each with the access key a keyboard picks it with while the menu is open,
// written as Chinese menus write it.
constexpr const char* kMenuUndo = "撤销(&U)";
constexpr const char* kMenuRedo = "重做(&R)";
constexpr const char* kMenuCut = "剪切(&T)";
constexpr const char* kMenuCopy = "复制(&C)";
constexpr const char* kMenuPaste = "粘贴(&P)";
constexpr const char* kMenuDelete = "删除(&D)";
constexpr const char* kMenuSelectAll = "全选(&A)";

// The text of a field that takes no editing (a value shown for reading, such as a card's holder):
// greyed, as the desktop greys it, yet at 5.7:1 on white (4.99:1 on the desktop's light grey) it
// stays readable, where the desktop's own grey gives 1.9:1.
constexpr QRgb kDisabledText = 0xff666666;

bool isPad(TextField::Keyboard keyboard)
{
    return keyboard == TextField::Keyboard::NumberPad || keyboard == TextField::Keyboard::DecimalPad ||
           keyboard == TextField::Keyboard::PhonePad;
}

// The keypad's decimal key, whatever the keyboard layout makes it type ("." or "," or the
// locale's own separator).
bool keypadDecimal(const QKeyEvent& event)
{
    if (!(event.modifiers() & Qt::KeypadModifier)) return false;
    if (event.key() == Qt::Key_Period || event.key() == Qt::Key_Comma) return true;
    return !event.text().isEmpty() &&
           (event.text() == QLocale().decimalPoint() || event.text() == QLocale::system().decimalPoint());
}

// The clear button's icon, drawn here rather than taken from the desktop's icon theme, whose icon
// is drawn for its own (perhaps dark) fields: a grey disc with a white cross, paler in a field that
// takes no editing. Every state has its own, so none is tinted from the desktop's palette.
QIcon clearIcon()
{
    QIcon icon;
    for (const int scale : {1, 2}) {
        for (const bool enabled : {true, false}) {
            QPixmap pixmap(16 * scale, 16 * scale);
            pixmap.setDevicePixelRatio(scale);
            pixmap.fill(Qt::transparent);
            {
                QPainter p(&pixmap);
                p.setRenderHint(QPainter::Antialiasing);
                p.setOpacity(enabled ? 1.0 : 0.5);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0xc7, 0xc7, 0xcc));
                p.drawEllipse(QRectF(1, 1, 14, 14));
                p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
                p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
            }
            if (!enabled) {
                icon.addPixmap(pixmap, QIcon::Disabled);
                continue;
            }
            icon.addPixmap(pixmap, QIcon::Normal);
            icon.addPixmap(pixmap, QIcon::Active);
            icon.addPixmap(pixmap, QIcon::Selected);
        }
    }
    return icon;
}

// A menu action's shortcut as the line edit's menu shows it after the action's title: the key's
// desktop name after a tab, unless the desktop shows no shortcuts in context menus.
QString shortcutText(QKeySequence::StandardKey key)
{
    if (QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus) ||
        !QGuiApplication::styleHints()->showShortcutsInContextMenus())
        return QString();
    return QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
}

// A key held with Control (not the AltGr that Windows reports as Control+Alt) is a command, whatever
// character it carries.
bool shortcut(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers m = event.modifiers();
    return (m & (Qt::ControlModifier | Qt::MetaModifier)) && !(m & Qt::AltModifier);
}
}  // namespace

TextField::TextField(QWidget* parent) : QLineEdit(parent)
{
    setFont(Label::systemFont(15));
    QLineEdit::setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // The app's own colours for the text, placeholder, caret and selection: a field with a style
    // sheet would take the desktop's palette, light text under a dark theme, on the app's white.
    QPalette colours = ownPalette();
    colours.setColor(QPalette::Disabled, QPalette::Text, QColor::fromRgba(kDisabledText));
    setPalette(colours);
    setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
}

TextField::TextField(const QRectF& frame, QWidget* parent) : TextField(parent) { setFrame(frame); }

void TextField::setKeyboardType(Keyboard k)
{
    m_keyboard = k;
    Qt::InputMethodHints hints = Qt::ImhNone;
    switch (k) {
    case Keyboard::NumberPad: hints = Qt::ImhDigitsOnly; break;
    case Keyboard::DecimalPad: hints = Qt::ImhFormattedNumbersOnly; break;
    case Keyboard::PhonePad: hints = Qt::ImhDialableCharactersOnly; break;
    case Keyboard::Email: hints = Qt::ImhEmailCharactersOnly; break;
    default: break;
    }
    setInputMethodHints(hints);
}

void TextField::setClearButtonAlways(bool on)
{
    m_clearButton = on;
    updateClearButton();
}

void TextField::updateClearButton()
{
    // A field nobody can type into is never edited, so nothing of it is cleared: its button would
    // only stand beside a value chosen elsewhere and do nothing (the line edit keeps one, greyed,
    // in a read-only field, and draws one in a field that takes no touches).
    const bool shown = m_clearButton && isEnabled() && takesText();
    if (shown == isClearButtonEnabled()) return;
    setClearButtonEnabled(shown);
    auto* clear = shown ? findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction"), Qt::FindDirectChildrenOnly)
                        : nullptr;
    if (!clear) return;
    clear->setIcon(clearIcon());
    // A changed action shows its button; beside an empty text the line edit keeps it hidden.
    if (!text().isEmpty()) return;
    for (auto* button : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (button->defaultAction() == clear) button->hide();
}

void TextField::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    const QEvent::Type type = event->type();
    if (type == QEvent::ReadOnlyChange || type == QEvent::EnabledChange || type == QEvent::ParentChange)
        updateClearButton();
}

bool TextField::event(QEvent* event)
{
    if (event->type() == userInteractionChangeEvent()) updateClearButton();
    return QLineEdit::event(event);
}

void TextField::setFontSize(qreal points) { setFont(Label::systemFont(points)); }

void TextField::setTextColor(const QColor& color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Text, color);
    setPalette(pal);
}

void TextField::setBorderStyleNone(bool none)
{
    setStyleSheet(none ? QStringLiteral("QLineEdit { background: transparent; border: none; }")
                       : QStringLiteral("QLineEdit { background: white; border: 1px solid #c8c8c8; border-radius: 4px; }"));
}

void TextField::setTag(int t) { setTagOf(this, t); }
int TextField::tag() const { return tagOf(this); }

bool TextField::becomeFirstResponder()
{
    if (!isUserInteractionEnabled(this)) return false;
    if (m_delegate && !m_delegate->textFieldShouldBeginEditing(*this)) return false;
    setFocus(Qt::OtherFocusReason);
    beginEditing();
    return true;
}

void TextField::resignFirstResponder()
{
    clearFocus();
    // While another program's window has the keys, the field has no focus to lose and hears of
    // nothing: its editing ends here.
    if (!hasFocus()) endEditing();
}

void TextField::beginEditing()
{
    if (m_editing) return;
    m_editing = true;
    if (m_delegate) m_delegate->textFieldDidBeginEditing(*this);
}

void TextField::endEditing()
{
    if (!m_editing) return;
    m_editing = false;
    if (m_delegate) m_delegate->textFieldDidEndEditing(*this);
}

bool TextField::allowChange(int start, int length, const QString& replacement)
{
    // Typing into a field the screen gave the keys is the person's own editing.
    personTookUpEditing();
    return !m_delegate || m_delegate->textFieldShouldChangeCharacters(*this, start, length, replacement);
}

bool TextField::takesText() const
{
    // A field that takes no touches takes no typing either.
    return isUserInteractionEnabled(this) && !isReadOnly();
}

TextField::Input TextField::readInput(Keyboard keyboard, ContentType content, const QString& offered,
                                      NumberReader::Unit unit)
{
    const bool phone = keyboard == Keyboard::PhonePad || content == ContentType::TelephoneNumber;
    if (!isPad(keyboard) && !phone) {
        // A copied line often ends with its line end (a password from a password manager): it
        // would enter unseen and make the text wrong.
        static const QRegularExpression lineEnds(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]+"));
        return {offered.split(lineEnds, Qt::SkipEmptyParts).join(QLatin1Char(' '))};
    }
    NumberReader::Field field;
    field.unit = unit;
    // A telephone number on the desktop's full keyboard takes what a number pad's does.
    field.dialSigns = keyboard == Keyboard::PhonePad;
    if (keyboard == Keyboard::DecimalPad) field.kind = NumberReader::Kind::Decimal;
    else if (phone) field.kind = NumberReader::Kind::Phone;
    else if (content == ContentType::CardNumber) field.kind = NumberReader::Kind::Card;
    const NumberReader::Reading reading = NumberReader::read(field, offered, TypedNumber::desktopDecimal());
    if (reading.outcome != NumberReader::Outcome::Refused) return {reading.text};
    return {QString(), true, NumberReader::refusalMessage(reading.refusal, unit)};
}

bool TextField::typesText(const QString& keyText)
{
    if (keyText.isEmpty()) return false;
    const char32_t c = keyText.at(0).isHighSurrogate() && keyText.size() > 1 && keyText.at(1).isLowSurrogate()
                           ? QChar::surrogateToUcs4(keyText.at(0), keyText.at(1))
                           : char32_t(keyText.at(0).unicode());
    // Any character outside the Basic Multilingual Plane is typed, as the line edit types it: one
    // newer than Qt's character tables (a new emoji) is unassigned there, not unprintable.
    if (c > 0xFFFF) return true;
    const QChar::Category category = QChar::category(c);
    return QChar::isPrint(c) || category == QChar::Other_Format || category == QChar::Other_PrivateUse;
}

bool TextField::replaceRange(int start, int length, const QString& offered)
{
    return change(start, length, offered, false) == Outcome::Changed;
}

void TextField::endUndoStep()
{
    // Moving the cursor is the one public way to tell the line edit that an undo step ends (its
    // own paste does it inside); an empty text has no step to end.
    if (text().isEmpty()) return;
    const int at = cursorPosition();
    setCursorPosition(at == 0 ? 1 : at - 1);
    setCursorPosition(at);
}

void TextField::sayRefused(const QString& why) const
{
    const QString message = why.isEmpty() ? TypedNumber::unclearMessage() : why;
    if (m_refusalLook == RefusalLook::Error) ProgressHUD::showErrorWithStatus(message);
    else ProgressHUD::showTextWithStatus(message);
}

TextField::Outcome TextField::change(int start, int length, const QString& offered, bool ownUndoStep)
{
    if (!takesText()) return Outcome::Unchanged;
    const int size = int(text().size());
    start = std::clamp(start, 0, size);
    length = std::clamp(length, 0, size - start);
    const bool decimal = m_keyboard == Keyboard::DecimalPad;
    // A blank typed after a digit stays, as typed: it may group thousands ("1 500"), and where it
    // does not ("150 30") the number is refused where it is used, as the same text pasted is,
    // rather than its digits run together.
    const bool typedBlank = decimal && offered.size() == 1 && NumberReader::isBlank(offered.front());
    if (typedBlank && (start == 0 || !text().at(start - 1).isDigit())) return Outcome::FieldRefused;
    const Input input = typedBlank ? Input{QStringLiteral(" ")} : readInput(m_keyboard, m_content, offered, m_unit);
    const QString& replacement = input.text;
    if (input.unclear) {
        sayRefused(input.refusal);
        return Outcome::Unclear;
    }
    if (replacement.isEmpty() && !offered.isEmpty()) return Outcome::FieldRefused;
    if (replacement.isEmpty() && length == 0) return Outcome::Unchanged;
    // A key that leaves a decimal field's number unclear ("1.500.000" under a decimal point) is
    // kept and shown as typed, as a phone's decimal pad keeps it: the screen refuses the number
    // with the message where it uses it, and a screen with rules of its own as typing goes (the
    // tax page's) applies them in its delegate. A paste or a drop that leaves no number the text
    // can still become is refused whole with the message, as one unclear on its own is.
    if (decimal && ownUndoStep && !replacement.isEmpty()) {
        const QString after = text().left(start) + replacement + text().mid(start + length);
        if (!NumberReader::mayBecome(after, TypedNumber::desktopDecimal())) {
            sayRefused();
            return Outcome::Unclear;
        }
    }
    if (!allowChange(start, length, replacement)) return Outcome::Unchanged;
    // Through the line edit's own editing, not setText, which would forget the undo history;
    // maxLength and validators still apply, as on any line edit.
    if (ownUndoStep) endUndoStep();
    if (length > 0) setSelection(start, length);
    else if (hasSelectedText() || cursorPosition() != start) setCursorPosition(start);
    insert(replacement);
    if (ownUndoStep) endUndoStep();
    return Outcome::Changed;
}

TextField::Outcome TextField::offer(const QString& offered, bool ownUndoStep)
{
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    return change(start, selectionLength(), offered, ownUndoStep);
}

bool TextField::insertOffered(const QString& offered, bool ownUndoStep)
{
    return offer(offered, ownUndoStep) == Outcome::Changed;
}

void TextField::simulateSelectionClipboard(std::optional<QString> text) { g_simulatedSelection = std::move(text); }

void TextField::pasteFrom(bool selectionClipboard)
{
    QString pasted;
    if (!selectionClipboard) pasted = QGuiApplication::clipboard()->text();
    else if (g_simulatedSelection) pasted = *g_simulatedSelection;
    else if (QGuiApplication::clipboard()->supportsSelection()) pasted = QGuiApplication::clipboard()->text(QClipboard::Selection);
    if (pasted.isEmpty()) return;
    // A paste is an undo step of its own, as the line edit's own paste is. When the field's rules
    // refuse it (letters for a number, a second point), the desktop's bell says so.
    if (offer(pasted, true) == Outcome::FieldRefused) QApplication::beep();
}

void TextField::cutSelection()
{
    // A password is never copied out, so it is not cut either: that would only delete it.
    if (!hasSelectedText() || echoMode() != Normal) return;
    const QString cut = selectedText();
    if (replaceRange(selectionStart(), selectionLength(), QString())) QGuiApplication::clipboard()->setText(cut);
}

void TextField::deleteSelectionOr(const std::function<void()>& select)
{
    const int cursor = cursorPosition();
    const bool made = !hasSelectedText();
    if (made) select();
    if (!hasSelectedText()) return;
    if (!replaceRange(selectionStart(), selectionLength(), QString()) && made) setCursorPosition(cursor);
}

void TextField::typeText(const QString& text)
{
    for (const QChar c : text) insertOffered(QString(c));
}

void TextField::keyPressEvent(QKeyEvent* event)
{
    if (!isUserInteractionEnabled(this)) {
        event->ignore();
        return;
    }
    if (isReadOnly()) return QLineEdit::keyPressEvent(event);

    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        // A held Return is one press: a form it sends would go again with each repeat that comes
        // after the answer.
        if (event->isAutoRepeat()) return;
        const bool ok = !m_delegate || m_delegate->textFieldShouldReturn(*this);
        if (ok) emit returnPressed2();
        return;
    }
    // Every key that changes the text goes through the field's rules; undo, redo, copy and the
    // cursor keys are the line edit's own.
    event->accept();
    if (event->matches(QKeySequence::Paste)) {
        // Ctrl+Shift+Insert pastes the selection clipboard where the desktop has one.
        const bool selection = event->key() == Qt::Key_Insert &&
                               event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
        pasteFrom(selection);
    } else if (event->matches(QKeySequence::Cut)) {
        cutSelection();
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        deleteSelectionOr([this] { cursorWordBackward(true); });
    } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
        deleteSelectionOr([this] { cursorWordForward(true); });
    } else if (event->matches(QKeySequence::DeleteEndOfLine) || event->matches(QKeySequence::DeleteCompleteLine)) {
        // The line edit's kill keys put what they delete on the clipboard.
        if (event->matches(QKeySequence::DeleteCompleteLine)) selectAll();
        else if (!hasSelectedText()) end(true);
        if (hasSelectedText() && echoMode() == Normal) copy();
        deleteSelectionOr([] {});
    } else if (event->key() == Qt::Key_Backspace) {
        deleteSelectionOr([this] { cursorBackward(true); });
    } else if (event->matches(QKeySequence::Delete)) {
        deleteSelectionOr([this] { cursorForward(true); });
    } else if (m_keyboard == Keyboard::DecimalPad && keypadDecimal(*event)) {
        // The keypad's decimal key is the point, whatever the layout makes it type: the desktop
        // locale's own, which no digits typed after it can make a thousands separator.
        insertOffered(QString(TypedNumber::pointOf(TypedNumber::desktopDecimal())));
    } else if (const QString typed = event->text(); typesText(typed) && !shortcut(*event)) {
        insertOffered(typed);
    } else {
        // Cursor movement, selection, copy, undo and redo are the line edit's own. It would type
        // the text of a key it does not know by itself, around the rules: it gets none.
        QKeyEvent plain(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                        event->nativeVirtualKey(), event->nativeModifiers(), QString(), event->isAutoRepeat(),
                        event->count());
        QLineEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
    }
}

void TextField::inputMethodEvent(QInputMethodEvent* event)
{
    if (!isUserInteractionEnabled(this)) {
        event->ignore();
        return;
    }
    if (isReadOnly()) return QLineEdit::inputMethodEvent(event);
    // An input method (pinyin and the like) sends its composition as the broker types ("zhong"),
    // then commits the choice ("中"), often with the next composition in the same event. What it
    // commits goes through the field's rules and delegate as typing does; the line edit draws the
    // composition with the input method's marks and caret, and takes it away with the commit,
    // also when the commit was refused. The commit may end the composition on its way (an alert or
    // a spinner the change brings up takes the keys, the delegate moves the focus): the input
    // method then starts afresh, and the composition that came with the commit is not drawn.
    m_compositionEnded = false;
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) commitComposed(*event);
    if (!m_compositionEnded) showComposition(*event);
    event->accept();
}

void TextField::commitComposed(const QInputMethodEvent& event)
{
    const QString committed = event.commitString();
    if (event.replacementStart() == 0 && event.replacementLength() == 0) {
        insertOffered(committed);
        return;
    }
    // A range the input method names (text it corrects or deletes around the cursor) counts from
    // the cursor.
    const int cursor = cursorPosition();
    const int size = int(text().size());
    const int start = std::clamp(cursor + event.replacementStart(), 0, size);
    const int length = std::clamp(event.replacementLength(), 0, size - start);
    if (change(start, length, committed, false) != Outcome::Changed || !committed.isEmpty()) return;
    // A deletion leaves the cursor where it was in the text that is left.
    setCursorPosition(cursor <= start ? cursor : std::max(start, cursor - length));
}

void TextField::showComposition(const QInputMethodEvent& event)
{
    const QString preedit = event.preeditString();
    // The line edit would delete a selection the composition starts over on its own; here that is
    // a change like any other. Refused, the composition goes in after the selection.
    if (!preedit.isEmpty() && hasSelectedText() && !replaceRange(selectionStart(), selectionLength(), QString()))
        setCursorPosition(selectionStart() + selectionLength());
    QInputMethodEvent composing(preedit, event.attributes());
    QLineEdit::inputMethodEvent(&composing);
    m_composing = !preedit.isEmpty();
}

void TextField::endComposition()
{
    m_compositionEnded = true;
    if (!m_composing) return;
    QInputMethodEvent none;
    QLineEdit::inputMethodEvent(&none);
    m_composing = false;
}

void TextField::mousePressEvent(QMouseEvent* event)
{
    if (!hasFocus() && m_delegate && !m_delegate->textFieldShouldBeginEditing(*this)) {
        event->accept();
        return;
    }
    const bool had = hasFocus();
    QLineEdit::mousePressEvent(event);
    if (had) personTookUpEditing();
}

void TextField::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::MiddleButton) return QLineEdit::mouseReleaseEvent(event);
    // The desktop's selection paste, at the point the press put the cursor, under the same rules
    // as every other way text enters (the line edit's own would insert it as it is).
    event->accept();
    const bool selection = g_simulatedSelection || QGuiApplication::clipboard()->supportsSelection();
    if (!selection || !takesText() || !rect().contains(event->position().toPoint())) return;
    deselect();
    pasteFrom(true);
}

void TextField::dropEvent(QDropEvent* event)
{
    // The drop cursor the drag drew goes, whatever becomes of the drop.
    QDragLeaveEvent leave;
    QLineEdit::dragLeaveEvent(&leave);
    if (!takesText() || !event->mimeData() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    // A drop lands where it is let go, as the line edit's own would, but takes the field's rules.
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    if (insertOffered(event->mimeData()->text(), true)) event->acceptProposedAction();
    else event->ignore();
}

void TextField::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    if (!isUserInteractionEnabled(this)) return;
    // The line edit's own menu, action for action and enabled when it enables them, in the app's
    // language, each with its access key and, as the line edit's shows them, its shortcut; what
    // changes the text takes the field's rules as the keys do (undo and redo are the line edit's
    // own, as Ctrl+Z is). A password offers no cut or copy: it never leaves the field.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("textFieldMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // A window of its own, the menu takes no colours from the field or the app's window: it is
    // drawn opaque in the app's light ones, whatever the desktop's theme.
    menu->setPalette(ownPalette());
    QPointer<TextField> self = this;
    const auto add = [menu, self](const char* title, QKeySequence::StandardKey key, bool enabled,
                                  void (*action)(TextField&)) {
        QAction* item = menu->addAction(QString::fromUtf8(title) + shortcutText(key));
        item->setEnabled(enabled);
        connect(item, &QAction::triggered, self, [self, action] {
            if (self) action(*self);
        });
    };
    const bool editable = !isReadOnly();
    const bool secret = echoMode() != Normal;
    const bool selected = hasSelectedText();
    if (editable) {
        add(kMenuUndo, QKeySequence::Undo, isUndoAvailable(), [](TextField& f) { f.undo(); });
        add(kMenuRedo, QKeySequence::Redo, isRedoAvailable(), [](TextField& f) { f.redo(); });
        menu->addSeparator();
        if (!secret) add(kMenuCut, QKeySequence::Cut, selected, [](TextField& f) { f.cutSelection(); });
    }
    if (!secret) add(kMenuCopy, QKeySequence::Copy, selected, [](TextField& f) { f.copy(); });
    if (editable) {
        add(kMenuPaste, QKeySequence::Paste, !QGuiApplication::clipboard()->text().isEmpty(),
            [](TextField& f) { f.pasteFrom(false); });
        add(kMenuDelete, QKeySequence::Delete, selected && !text().isEmpty(),
            [](TextField& f) { f.deleteSelectionOr([] {}); });
    }
    if (!menu->isEmpty()) menu->addSeparator();
    add(kMenuSelectAll, QKeySequence::SelectAll, !text().isEmpty() && selectedText() != text(),
        [](TextField& f) { f.selectAll(); });
    menu->popup(event->globalPos());
}

void TextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    const bool began = !m_editing;
    if (began) {
        const Qt::FocusReason r = event->reason();
        m_beganByPerson = r == Qt::MouseFocusReason || r == Qt::TabFocusReason || r == Qt::BacktabFocusReason ||
                          r == Qt::ShortcutFocusReason;
    }
    beginEditing();
    if (began && m_beganByPerson && m_delegate) m_delegate->textFieldPersonBeganEditing(*this);
}

void TextField::personTookUpEditing()
{
    if (!m_editing || m_beganByPerson) return;
    m_beganByPerson = true;
    if (m_delegate) m_delegate->textFieldPersonBeganEditing(*this);
}

void TextField::focusOutEvent(QFocusEvent* event)
{
    // A composition the focus leaves is over: the input method starts afresh where the keys go.
    endComposition();
    QLineEdit::focusOutEvent(event);
    // Another program's window taking the keys ends nothing: the broker comes back to the field as
    // they left it (the text, the caret, the undo history), as to a phone app that went to the
    // background.
    if (event->reason() == Qt::ActiveWindowFocusReason) return;
    // The field's own menu takes the focus while it is open: editing goes on under it.
    if (event->reason() == Qt::PopupFocusReason) {
        QWidget* popup = QApplication::activePopupWidget();
        if (popup && popup->parentWidget() == this) return;
    }
    endEditing();
}

void TextField::hideEvent(QHideEvent* event)
{
    QLineEdit::hideEvent(event);
    // Hidden while another program's window has the keys (its screen left on a server's answer),
    // the field loses no focus it could hear of: its editing ends here. A window closing ends none.
    if (!hasFocus() && !event->spontaneous() && window()->isVisible()) endEditing();
}

}  // namespace platform
