#pragma once

#include <QPlainTextEdit>
#include <QRectF>
#include <functional>

namespace platform {

// Multi-line text entry with the phone's should-change and did-change hooks: typing, pastes and an
// input method's commits are asked for first. An input method's composition is drawn as the text
// edit draws it and goes with its commit (also a refused one) and when the focus leaves. Read-only,
// it shows text the way a label does: presses, drags and double-clicks on it go to the views around
// it (a drag scrolls the page it lies in rather than selecting), and it takes no focus.
class TextView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextView(QWidget* parent = nullptr);
    void setFrame(const QRectF& frame) { setGeometry(frame.toRect()); }
    void setFrame(qreal x, qreal y, qreal w, qreal h) { setFrame(QRectF(x, y, w, h)); }
    QString text() const { return toPlainText(); }
    void setText(const QString& text) { setPlainText(text); }
    void setFontSize(qreal points);
    // Asked before every change with the range (UTF-16 units) and the replacement.
    std::function<bool(int start, int length, const QString& replacement)> shouldChangeText;
    std::function<void()> didChange;
    std::function<void()> didBeginEditing;
    std::function<void()> didEndEditing;
    bool replaceRange(int start, int length, const QString& replacement);
    // Takes away the input method's composition drawn in the view, for when the input method no
    // longer composes there (an overlay has taken the keys after committing or resetting it).
    void endComposition();

protected:
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // What an input method commits, in place of the range it names (the selection or the cursor
    // when it names none), through shouldChangeText.
    void commitComposed(const QInputMethodEvent& event);
    // Shows the input method's composition (or none), drawn by the text edit.
    void showComposition(const QInputMethodEvent& event);
    bool m_composing = false;  // a composition is drawn
    bool m_compositionEnded = false;  // the composition was ended while an input method's event was taken
};

}  // namespace platform
