#pragma once

#include "platform/views/TextField.h"
#include "platform/views/View.h"

#include <QString>

namespace platform {

class Button;
class SearchBar;

// What a search bar tells its delegate. All optional.
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(SearchBar&) { return true; }
    virtual void searchBarTextDidBeginEditing(SearchBar&) {}
    virtual void searchBarTextDidEndEditing(SearchBar&) {}
    // The user changed the text (not sent for setText).
    virtual void searchBarTextDidChange(SearchBar&, const QString& /*text*/) {}
    virtual void searchBarSearchButtonClicked(SearchBar&) {}
    virtual void searchBarCancelButtonClicked(SearchBar&) {}
};

// A search field with an optional cancel button at its right. The keyboard's search key and the
// cancel button go to the delegate.
class SearchBar : public View, private TextFieldDelegate {
    Q_OBJECT
public:
    explicit SearchBar(QWidget* parent = nullptr);
    SearchBar(const QRectF& frame, QWidget* parent = nullptr);
    ~SearchBar() override;

    // Non-owning.
    void setDelegate(SearchBarDelegate* delegate) { m_delegate = delegate; }
    SearchBarDelegate* delegate() const { return m_delegate; }
    QString text() const;
    void setText(const QString& text);
    void setPlaceholder(const QString& text);
    QString placeholder() const;
    void setShowsCancelButton(bool shows, bool animated = false);
    bool showsCancelButton() const { return m_showsCancel; }
    // The cancel button, for its title, colour and font.
    Button* cancelButton() const { return m_cancel; }
    TextField* textField() const { return m_field; }
    void setAutocorrection(bool on) { m_autocorrection = on; }
    bool autocorrection() const { return m_autocorrection; }
    void setAutocapitalizeAllCharacters(bool on) { m_capitalizeAll = on; }
    bool autocapitalizeAllCharacters() const { return m_capitalizeAll; }
    void setBarTintColor(const QColor& c) { setBackgroundColor(c); }
    bool becomeFirstResponder();
    void resignFirstResponder();
    bool isFirstResponder() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool textFieldShouldBeginEditing(TextField&) override;
    void textFieldDidBeginEditing(TextField&) override;
    void textFieldDidEndEditing(TextField&) override;
    bool textFieldShouldReturn(TextField&) override;
    void layoutBar();

    SearchBarDelegate* m_delegate = nullptr;
    TextField* m_field = nullptr;
    Button* m_cancel = nullptr;
    bool m_showsCancel = false;
    bool m_settingText = false;
    bool m_autocorrection = true;
    bool m_capitalizeAll = false;
};

}  // namespace platform
