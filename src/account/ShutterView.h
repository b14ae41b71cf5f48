#pragma once

#include "platform/views/TapGestureRecognizer.h"
#include "platform/views/TextField.h"
#include "platform/views/View.h"

#include <QPointer>
#include <QString>
#include <memory>

namespace account {

// Receives the text of a ShutterView when the overlay goes away.
class shutterViewDelegate {
public:
    virtual ~shutterViewDelegate() = default;
    virtual void returnResultString(const QString& text) = 0;
};

// A dimmed overlay for entering one text: one white field below the bar with the title as its
// placeholder. A tap anywhere on the overlay, or the return key, ends editing. Whoever shows it
// gives it its frame. When it is destroyed it hands the field's text to its delegate.
class ShutterView : public platform::View, public platform::TextFieldDelegate {
    Q_OBJECT
public:
    explicit ShutterView(const QString& title, QWidget* parent = nullptr);
    static ShutterView* initWithTitle(const QString& title, QWidget* parent = nullptr)
    {
        return new ShutterView(title, parent);
    }
    ~ShutterView() override;

    // Not owned: the overlay lies on its delegate's view, so a strong link back would keep the
    // screen alive through its own child.
    void setDelegate(std::weak_ptr<shutterViewDelegate> delegate) { m_delegate = std::move(delegate); }
    std::weak_ptr<shutterViewDelegate> delegate() const { return m_delegate; }
    QString title() const { return m_titStr; }
    platform::TextField* textField() const { return m_textField; }
    // True while the tap that ends editing is listening.
    bool isListeningForTap() const { return m_tap != nullptr; }

    void textFieldDidBeginEditing(platform::TextField& field) override;
    void textFieldDidEndEditing(platform::TextField& field) override;
    bool textFieldShouldReturn(platform::TextField& field) override;

private:
    const QString m_titStr;
    QPointer<platform::TextField> m_textField;
    QPointer<platform::TapGestureRecognizer> m_tap;
    std::weak_ptr<shutterViewDelegate> m_delegate;
};

}  // namespace account
