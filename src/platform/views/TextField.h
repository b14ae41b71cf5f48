#pragma once

#include "platform/core/NumberReader.h"

#include <QLineEdit>
#include <QRectF>
#include <functional>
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
    // The person's own act began the editing, or took up one a screen began (a click on the field
    // that was given the keys as its screen came).
    virtual void textFieldPersonBeganEditing(TextField&) {}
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
    // What the text is, beyond what its keyboard types: a telephone number, on a number pad (a
    // mobile number to sign in with) or the full keyboard, takes a number pad's digits and loses a
    // country code as a phone pad's number does. A phone number has at most 11 digits after its
    // country code and a card number (on a number pad) 19: a longer paste is two numbers.
    enum class ContentType { Unspecified, TelephoneNumber, CardNumber };
    // How the field says why it refused a paste: as text, or with the error mark where the
    // screen's own refusals of the field show it.
    enum class RefusalLook { Text, Error };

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
    void setTextContentType(ContentType c) { m_content = c; }
    ContentType textContentType() const { return m_content; }
    // What a decimal field counts in (the loan page's 万元, the tax page's 元/㎡ and ㎡): a number
    // pasted with another unit or a percent named anywhere around it ("1,050,000元" or "港币报价："
    // where 万元 are counted, "2.5万" where 元 are, "89.5坪" or "得房率80%" for ㎡) would be read
    // many times off and is refused whole, never converted (NumberReader), with a message that
    // names the field's unit. A field that names none leaves the words around its number alone.
    void setNumberUnit(NumberReader::Unit unit) { m_unit = unit; }
    void setRefusalLook(RefusalLook look) { m_refusalLook = look; }
    void setReturnKeyType(ReturnKey r) { m_return = r; }
    ReturnKey returnKeyType() const { return m_return; }
    // The line edit's clear button, in the app's own look, beside the field's text while the field
    // takes typing: a field that is read-only, disabled or takes no touches (a value chosen elsewhere,
    // a locked phone) shows none, as it is never edited.
    void setClearButtonAlways(bool on);
    void setFontSize(qreal points);
    void setTextColor(const QColor& color);
    void setBorderStyleNone(bool none);
    void setTag(int tag);
    int tag() const;
    // Left padding inside the field (a left view of that width).
    void setLeftPadding(int points) { setTextMargins(points, 0, 0, 0); }

    // Edits as the keyboard would: asks the delegate first. Returns whether the change happened.
    // The replacement passes through the field's own rules first (readInput). A decimal pad's
    // field keeps a key that leaves its number unclear, as typed, a blank typed after a digit too
    // ("1 500", "150 30"): the screen that uses the number reads it (NumberReader::readDecimal
    // under the desktop's locale) and says so. The change goes through the line edit's own
    // editing, so undo and redo know it.
    bool replaceRange(int start, int length, const QString& replacement);
    // What the field makes of text typed, pasted or dropped into it.
    struct Input {
        QString text;          // what enters; empty when nothing of it can
        bool unclear = false;  // a number this field cannot read for sure: refused whole
        QString refusal = {};  // what the person is told of it: two numbers, another unit, no digit…
    };
    // A single-line field takes no line end (those around the text go, those inside become a
    // blank). A pad keyboard or a telephone number takes the one number in the text, or none, as
    // NumberReader reads it for the field's kind of number (a phone, a card, a pad's digits, a
    // decimal under the desktop's locale) and, for a decimal, its unit: `unclear` when it refuses the
    // text whole.
    static Input readInput(Keyboard keyboard, ContentType content, const QString& offered,
                           NumberReader::Unit unit = NumberReader::Unit::None);
    // The same for a field whose content is not given: only a phone pad's is a phone.
    static Input readInput(Keyboard keyboard, const QString& offered)
    {
        return readInput(keyboard, ContentType::Unspecified, offered);
    }
    // Whether the text a key carries is typed, as the line edit types it: a printable character
    // (one outside the Basic Multilingual Plane too, which arrives as two UTF-16 units), a format
    // character such as the zero-width joiner, or a private-use one.
    static bool typesText(const QString& keyText);
    // Types text at the cursor as the keyboard would (one change per character).
    void typeText(const QString& text);
    // Resigns first responder. Editing ends also when the window has lost the keys to another
    // program, when taking the focus away tells the field nothing.
    void resignFirstResponder();
    bool becomeFirstResponder();

    // Takes away the input method's composition drawn in the field, for when the input method
    // no longer composes there (an overlay has taken the keys after committing or resetting it).
    void endComposition();

    // Acts as if the desktop kept a selection clipboard (the text a middle click pastes) holding
    // this text, for platforms without one (offscreen tests); std::nullopt returns to the system's.
    static void simulateSelectionClipboard(std::optional<QString> text);

    // Whether the editing under way began by the person's own act (a click or a tap, Tab, a
    // shortcut) rather than by a screen giving the field its keys as it came.
    bool editingBeganByPerson() const { return m_beganByPerson; }

signals:
    void returnPressed2();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // How an offered change ended: made, nothing to do or refused by the delegate, refused by the
    // field's own rules (the bell for a paste), or refused whole as an unclear number (a message).
    enum class Outcome { Changed, Unchanged, FieldRefused, Unclear };
    bool allowChange(int start, int length, const QString& replacement);
    bool takesText() const;
    // Shows the clear button where it is wanted and the field takes typing, and takes it away
    // where not.
    void updateClearButton();
    Outcome change(int start, int length, const QString& offered, bool ownUndoStep);
    Outcome offer(const QString& offered, bool ownUndoStep);
    void endUndoStep();
    // Says why a text was refused whole: `why`, or that its number is unclear.
    void sayRefused(const QString& why = QString()) const;
    // Puts offered text in place of the selection, or at the cursor, through the field's rules;
    // a paste or a drop is an undo step of its own.
    bool insertOffered(const QString& offered, bool ownUndoStep = false);
    void pasteFrom(bool selectionClipboard);
    void cutSelection();
    // Deletes the selection, or what `select` selects from the cursor when nothing is selected.
    void deleteSelectionOr(const std::function<void()>& select);
    // What an input method commits, in place of the range it names (the selection or the cursor
    // when it names none), through the field's rules.
    void commitComposed(const QInputMethodEvent& event);
    // Shows the input method's composition (or none), drawn by the line edit.
    void showComposition(const QInputMethodEvent& event);
    void beginEditing();
    void endEditing();
    // The person clicked into, or typed in, a field whose editing a screen began.
    void personTookUpEditing();
    bool m_beganByPerson = false;
    TextFieldDelegate* m_delegate = nullptr;
    Keyboard m_keyboard = Keyboard::Default;
    ContentType m_content = ContentType::Unspecified;
    NumberReader::Unit m_unit = NumberReader::Unit::None;
    bool m_clearButton = false;  // shown while the field takes typing
    RefusalLook m_refusalLook = RefusalLook::Text;
    ReturnKey m_return = ReturnKey::Default;
    bool m_editing = false;
    bool m_composing = false;  // a composition is drawn
    bool m_typingKey = false;  // the change comes from a key typed, not a paste, a drop or a commit
    bool m_compositionEnded = false;  // the composition was ended while an input method's event was taken
};

}  // namespace platform
