#include "platform/views/TextView.h"

#include "platform/views/Label.h"
#include "platform/views/OwnPalette.h"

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
            start -= 1;
            length = 1;
        }
        replaceRange(start, length, QString());
        return;
    }
    QString typed = event->text();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) typed = QStringLiteral("\n");
    if (!typed.isEmpty() && (typed.at(0).isPrint() || typed == QLatin1String("\n"))) {
        replaceRange(start, length, typed);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextView::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty()) {
        QTextCursor c = textCursor();
        replaceRange(c.selectionStart(), c.selectionEnd() - c.selectionStart(), event->commitString());
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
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
    QPlainTextEdit::focusOutEvent(event);
    if (didEndEditing) didEndEditing();
}

}  // namespace platform
