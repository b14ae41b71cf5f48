#include "platform/views/TextView.h"

#include "platform/views/Label.h"
#include "platform/views/OwnPalette.h"
#include "platform/views/TextField.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

namespace platform {

TextView::TextView(QWidget* parent) : QPlainTextEdit(parent)
{
    setFont(Label::systemFont(15));
    // The app's own colours, not the desktop's: a dark theme would paint the text view dark grey
    // with light text in the middle of a white screen.
    setPalette(ownPalette());
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab and Shift+Tab go on through the screen's controls, as from every other field: a phone's
    // text view types no tab character.
    setTabChangesFocus(true);
}

void TextView::setFontSize(qreal points) { setFont(Label::systemFont(points)); }

bool TextView::replaceRange(int start, int length, const QString& replacement)
{
    const QString current = toPlainText();
    start = std::clamp(start, 0, int(current.size()));
    length = std::clamp(length, 0, int(current.size()) - start);
    if (shouldChangeText && !shouldChangeText(start, length, replacement)) return false;
    QTextCursor c = textCursor();
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    c.insertText(replacement);
    setTextCursor(c);
    if (didChange) didChange();
    return true;
}

void TextView::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::ReadOnlyChange) setFocusPolicy(isReadOnly() ? Qt::NoFocus : Qt::StrongFocus);
}

bool TextView::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // Not taken: the event goes on to the views around the text.
        if (isReadOnly()) {
            event->ignore();
            return false;
        }
        break;
    default:
        break;
    }
    return QPlainTextEdit::viewportEvent(event);
}

void TextView::keyPressEvent(QKeyEvent* event)
{
    QTextCursor c = textCursor();
    int start = c.selectionStart();
    int length = c.selectionEnd() - c.selectionStart();
    if (event->key() == Qt::Key_Backspace) {
        if (length == 0) {
            if (start == 0) return;
            // A character outside the Basic Multilingual Plane (an emoji, 𠮷) is two UTF-16 units
            // and goes whole, as the text edit's own Backspace takes it.
            const QString current = toPlainText();
            length = start >= 2 && current.at(start - 1).isLowSurrogate() && current.at(start - 2).isHighSurrogate()
                         ? 2
                         : 1;
            start -= length;
        }
        replaceRange(start, length, QString());
        return;
    }
    QString typed = event->text();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) typed = QStringLiteral("\n");
    if (typed == QLatin1String("\n") || TextField::typesText(typed)) {
        replaceRange(start, length, typed);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextView::inputMethodEvent(QInputMethodEvent* event)
{
    if (isReadOnly()) return QPlainTextEdit::inputMethodEvent(event);
    // As in a text field: the commit ("中") goes through shouldChangeText as typing does, often
    // with the next composition in the same event; the composition drawn before it goes first,
    // also when the commit is refused, so nothing stays drawn that is not the text. The commit may
    // end the composition on its way (an alert or a spinner the change brings up takes the keys,
    // the hook moves the focus): the input method then starts afresh, and the composition that
    // came with the commit is not drawn.
    const bool commits = !event->commitString().isEmpty() || event->replacementLength() > 0;
    if (commits) endComposition();
    m_compositionEnded = false;
    if (commits) commitComposed(*event);
    if (!m_compositionEnded) showComposition(*event);
    event->accept();
}

void TextView::commitComposed(const QInputMethodEvent& event)
{
    const QString committed = event.commitString();
    QTextCursor c = textCursor();
    if (event.replacementStart() == 0 && event.replacementLength() == 0) {
        replaceRange(c.selectionStart(), c.selectionEnd() - c.selectionStart(), committed);
        return;
    }
    // A range the input method names (text it corrects or deletes around the cursor) counts from
    // the cursor.
    const int cursor = c.position();
    const int size = int(toPlainText().size());
    const int start = std::clamp(cursor + event.replacementStart(), 0, size);
    const int length = std::clamp(event.replacementLength(), 0, size - start);
    if (!replaceRange(start, length, committed) || !committed.isEmpty()) return;
    // A deletion leaves the cursor where it was in the text that is left.
    c = textCursor();
    c.setPosition(cursor <= start ? cursor : std::max(start, cursor - length));
    setTextCursor(c);
}

void TextView::showComposition(const QInputMethodEvent& event)
{
    const QString preedit = event.preeditString();
    // The text edit would delete a selection the composition starts over on its own; here that
    // is a change like any other. Refused, the composition goes in after the selection.
    QTextCursor c = textCursor();
    if (!preedit.isEmpty() && c.hasSelection() &&
        !replaceRange(c.selectionStart(), c.selectionEnd() - c.selectionStart(), QString())) {
        c.setPosition(c.selectionEnd());
        setTextCursor(c);
    }
    QInputMethodEvent composing(preedit, event.attributes());
    QPlainTextEdit::inputMethodEvent(&composing);
    m_composing = !preedit.isEmpty();
}

void TextView::endComposition()
{
    m_compositionEnded = true;
    if (!m_composing) return;
    QInputMethodEvent none;
    QPlainTextEdit::inputMethodEvent(&none);
    m_composing = false;
}

void TextView::insertFromMimeData(const QMimeData* source)
{
    QTextCursor c = textCursor();
    replaceRange(c.selectionStart(), c.selectionEnd() - c.selectionStart(), source->text());
}

void TextView::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    if (didBeginEditing) didBeginEditing();
}

void TextView::focusOutEvent(QFocusEvent* event)
{
    // A composition the focus leaves is over: the input method starts afresh where the keys go.
    endComposition();
    QPlainTextEdit::focusOutEvent(event);
    if (didEndEditing) didEndEditing();
}

}  // namespace platform
