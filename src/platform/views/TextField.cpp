#include "platform/views/TextField.h"

#include "platform/views/Label.h"
#include "platform/views/View.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace platform {

TextField::TextField(QWidget* parent) : QLineEdit(parent)
{
    setFont(Label::systemFont(15));
    QLineEdit::setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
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
    if (!m_editing) {
        m_editing = true;
        if (m_delegate) m_delegate->textFieldDidBeginEditing(*this);
    }
    return true;
}

bool TextField::allowChange(int start, int length, const QString& replacement)
{
    return !m_delegate || m_delegate->textFieldShouldChangeCharacters(*this, start, length, replacement);
}

std::optional<QString> TextField::padInput(Keyboard keyboard, const QString& typed)
{
    QString allowed;
    switch (keyboard) {
    case Keyboard::NumberPad: allowed = QStringLiteral("0123456789"); break;
    case Keyboard::DecimalPad: allowed = QStringLiteral("0123456789."); break;
    case Keyboard::PhonePad: allowed = QStringLiteral("0123456789+*#"); break;
    default: return typed;
    }
    QString out;
    out.reserve(typed.size());
    for (const QChar c : typed) {
        // A pasted number often comes in groups ("138 0000 1234"): the blanks go.
        if (c.isSpace()) continue;
        if (!allowed.contains(c)) return std::nullopt;
        out += c;
    }
    return out;
}

bool TextField::replaceRange(int start, int length, const QString& typed)
{
    // A field that takes no touches takes no typing either.
    if (!isUserInteractionEnabled(this)) return false;
    // A pad keyboard types only its own keys: a desktop keyboard or a paste may offer more.
    const std::optional<QString> padded = padInput(m_keyboard, typed);
    if (!padded || (padded->isEmpty() && !typed.isEmpty())) return false;
    const QString& replacement = *padded;
    const QString current = text();
    start = std::clamp(start, 0, int(current.size()));
    length = std::clamp(length, 0, int(current.size()) - start);
    if (!allowChange(start, length, replacement)) return false;
    QString next = current;
    next.replace(start, length, replacement);
    // maxLength and validators still apply, as on any line edit.
    setText(next);
    setCursorPosition(start + int(replacement.size()));
    emit textEdited(next);
    return true;
}

void TextField::typeText(const QString& text)
{
    for (const QChar c : text) {
        int start = cursorPosition();
        int length = 0;
        if (hasSelectedText()) {
            start = selectionStart();
            length = int(selectedText().size());
        }
        replaceRange(start, length, QString(c));
    }
}

void TextField::keyPressEvent(QKeyEvent* event)
{
    if (!isUserInteractionEnabled(this)) {
        event->ignore();
        return;
    }
    if (isReadOnly()) return QLineEdit::keyPressEvent(event);
    int start = hasSelectedText() ? selectionStart() : cursorPosition();
    int length = hasSelectedText() ? int(selectedText().size()) : 0;

    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const bool ok = !m_delegate || m_delegate->textFieldShouldReturn(*this);
        if (ok) emit returnPressed2();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        const QString pasted = QGuiApplication::clipboard()->text();
        if (!pasted.isEmpty()) replaceRange(start, length, pasted);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Backspace) {
        if (length == 0) {
            if (start == 0) return;
            start -= 1;
            length = 1;
        }
        replaceRange(start, length, QString());
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        if (length == 0) length = start < text().size() ? 1 : 0;
        if (length) replaceRange(start, length, QString());
        event->accept();
        return;
    }
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.at(0).isPrint()) {
        replaceRange(start, length, typed);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);  // cursor movement, selection, copy
}

void TextField::inputMethodEvent(QInputMethodEvent* event)
{
    if (!isUserInteractionEnabled(this)) {
        event->ignore();
        return;
    }
    // Composed text (pinyin and the like) arrives here when committed.
    if (!event->commitString().isEmpty()) {
        const int start = hasSelectedText() ? selectionStart() : cursorPosition();
        const int length = hasSelectedText() ? int(selectedText().size()) : 0;
        replaceRange(start, length, event->commitString());
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void TextField::mousePressEvent(QMouseEvent* event)
{
    if (!hasFocus() && m_delegate && !m_delegate->textFieldShouldBeginEditing(*this)) {
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void TextField::contextMenuEvent(QContextMenuEvent* event)
{
    // The stock menu would paste around the delegate; the phone has no such menu here.
    event->accept();
}

void TextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (!m_editing) {
        m_editing = true;
        if (m_delegate) m_delegate->textFieldDidBeginEditing(*this);
    }
}

void TextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (m_editing) {
        m_editing = false;
        if (m_delegate) m_delegate->textFieldDidEndEditing(*this);
    }
}

}  // namespace platform
