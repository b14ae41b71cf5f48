#pragma once

#include <QLineEdit>
#include <QRectF>
#include <memory>
#include <optional>

namespace platform {

class TextField;

// What the phone's text-field delegate may decide. Every method has the phone's default.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual void textFieldDidEndEditing(TextField&) {}
    virtual bool textFieldShouldReturn(TextField&) { return true; }
    // `start` and `length` count UTF-16 units of the current text, as the phone's ranges do.
    virtual bool textFieldShouldChangeCharacters(TextField&, int /*start*/, int /*length*/,
                                                 const QString& /*replacement*/)
    {
        return true;
    }
};

class TextField : public QLineEdit {
    Q_OBJECT
public:
    enum class Keyboard { Default, NumberPad, DecimalPad, PhonePad, Email, Ascii };
    enum class ReturnKey { Default, Done, Next, Go, Search, Send };

    explicit TextField(QWidget* parent = nullptr);
    TextField(const QRectF& frame, QWidget* parent = nullptr);

    void setFrame(const QRectF& frame) { setGeometry(frame.toRect()); }
    void setFrame(qreal x, qreal y, qreal w, qreal h) { setFrame(QRectF(x, y, w, h)); }
    // Non-owning; the delegate must outlive the field or be reset (screens own their fields).
    void setDelegate(TextFieldDelegate* delegate) { m_delegate = delegate; }
    TextFieldDelegate* delegate() const { return m_delegate; }
    void setSecureTextEntry(bool secure) { setEchoMode(secure ? Password : Normal); }
    bool isSecureTextEntry() const { return echoMode() == Password; }
    void setKeyboardType(Keyboard k);
    Keyboard keyboardType() const { return m_keyboard; }
    void setReturnKeyType(ReturnKey r) { m_return = r; }
    ReturnKey returnKeyType() const { return m_return; }
    void setClearButtonAlways(bool on) { setClearButtonEnabled(on); }
    void setFontSize(qreal points);
    void setTextColor(const QColor& color);
    void setBorderStyleNone(bool none);
    void setTag(int tag);
    int tag() const;
    // Left padding inside the field (a left view of that width).
    void setLeftPadding(int points) { setTextMargins(points, 0, 0, 0); }

    // Edits as the keyboard would: asks the delegate first. Returns whether the change happened.
    // A field with a pad keyboard takes only what its pad types (blanks of a paste dropped).
    bool replaceRange(int start, int length, const QString& replacement);
    // What a pad keyboard makes of typed or pasted text: the text without blanks, or nothing when
    // it holds a character the pad has no key for. Other keyboards take the text as it is.
    static std::optional<QString> padInput(Keyboard keyboard, const QString& typed);
    // Types text at the cursor as the keyboard would (one change per character).
    void typeText(const QString& text);
    // Resigns first responder.
    void resignFirstResponder() { clearFocus(); }
    bool becomeFirstResponder();

signals:
    void returnPressed2();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool allowChange(int start, int length, const QString& replacement);
    TextFieldDelegate* m_delegate = nullptr;
    Keyboard m_keyboard = Keyboard::Default;
    ReturnKey m_return = ReturnKey::Default;
    bool m_editing = false;
};

}  // namespace platform
