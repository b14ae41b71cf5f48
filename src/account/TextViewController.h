#pragma once

#include "platform/screens/ViewController.h"

#include <QPointer>
#include <QString>
#include <memory>

namespace platform {
class TextField;
}

namespace account {

// Receives the text of a one-field text screen when that screen goes away.
class textViewDelegate {
public:
    virtual ~textViewDelegate() = default;
    virtual void resultString(const QString& text) = 0;
};

// A screen with one text field whose placeholder is the screen's title. It shows the navigation
// bar while it is on the stack, hides it again when it leaves, and hands the typed text to its
// delegate when it is released.
class TextViewController : public platform::ViewController {
    Q_OBJECT
public:
    TextViewController() = default;
    ~TextViewController() override;

    // The delegate is not owned: the screen that opened this one must not be kept alive by it
    // (the login screen lives for the whole run, and a strong link back would be a cycle).
    void setDele(std::weak_ptr<textViewDelegate> dele) { m_dele = std::move(dele); }
    std::weak_ptr<textViewDelegate> dele() const { return m_dele; }
    platform::TextField* textFeild() const { return m_textFeild; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QPointer<platform::TextField> m_textFeild;
    // What the field last held, kept here so the text still reaches the delegate when the view
    // was taken down before the screen.
    QString m_text;
    std::weak_ptr<textViewDelegate> m_dele;
    bool m_barWasHidden = false;
    bool m_showingBar = false;
};

}  // namespace account
