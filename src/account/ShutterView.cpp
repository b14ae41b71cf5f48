#include "account/ShutterView.h"

#include "platform/core/Application.h"
#include "platform/views/TapGestureRecognizer.h"

namespace account {

namespace {
const QString kPhoneTitle = QStringLiteral("联系方式(手机号)");
}

ShutterView::ShutterView(const QString& title, QWidget* parent) : platform::View(parent), m_titStr(title)
{
    setBackgroundColor(platform::rgb(0, 0, 0, 0.6));
    m_textField = new platform::TextField(QRectF(0, 64, platform::Application::screenWidth(), 50), this);
    m_textField->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: none; }"));
    m_textField->setLeftPadding(20);
    m_textField->setPlaceholderText(m_titStr);
    m_textField->setKeyboardType(m_titStr == kPhoneTitle ? platform::TextField::Keyboard::NumberPad
                                                          : platform::TextField::Keyboard::Default);
    if (m_titStr == kPhoneTitle) m_textField->setTextContentType(platform::TextField::ContentType::TelephoneNumber);
    m_textField->setDelegate(this);
    // Editing begins with a tap, not because the overlay appeared.
    m_textField->setFocusPolicy(Qt::ClickFocus);
}

ShutterView::~ShutterView()
{
    if (!m_textField) return;
    // The field outlives this part of the overlay by a moment: it must not report its end of
    // editing to an overlay that is being taken apart.
    m_textField->setDelegate(nullptr);
    const QString text = m_textField->text();
    if (auto delegate = m_delegate.lock()) delegate->returnResultString(text);
}

void ShutterView::textFieldDidBeginEditing(platform::TextField&)
{
    if (m_tap) return;
    QPointer<platform::TextField> field = m_textField;
    m_tap = new platform::TapGestureRecognizer(this, [field](platform::TapGestureRecognizer&) {
        if (field) field->resignFirstResponder();
    });
}

void ShutterView::textFieldDidEndEditing(platform::TextField&)
{
    // Removed later: the tap that ended editing is still being handled by the recogniser.
    if (m_tap) {
        m_tap->setEnabled(false);
        m_tap->deleteLater();
    }
    m_tap = nullptr;
}

bool ShutterView::textFieldShouldReturn(platform::TextField& field)
{
    field.resignFirstResponder();
    return true;
}

}  // namespace account
