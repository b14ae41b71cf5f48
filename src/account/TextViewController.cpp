#include "account/TextViewController.h"
#include "account/AccountKit.h"

#include "platform/core/Application.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/TextField.h"
#include "platform/views/View.h"

#include <algorithm>

namespace account {

TextViewController::~TextViewController()
{
    if (m_textFeild) m_text = m_textFeild->text();
    if (auto dele = m_dele.lock()) dele->resultString(m_text);
}

void TextViewController::loadView()
{
    const int w = platform::Application::screenWidth();
    auto* root = screenRoot();
    m_textFeild = new platform::TextField(QRectF(10, 20, w - 20, 40), root);
    m_textFeild->setBorderStyleNone(false);
    m_textFeild->setLeftPadding(10);
    m_textFeild->setFontSize(15);
    m_textFeild->setClearButtonAlways(true);
    connect(m_textFeild, &QLineEdit::textChanged, this, [this](const QString& text) { m_text = text; });
    setView(root);
}

void TextViewController::viewDidLoad()
{
    m_textFeild->setPlaceholderText(title());
}

void TextViewController::viewWillAppear(bool)
{
    // The screen that opens this one (the login screen) may keep the bar hidden.
    if (auto nav = navigationController()) {
        if (!m_showingBar) m_barWasHidden = nav->isNavigationBarHidden();
        m_showingBar = true;
        nav->setNavigationBarHidden(false, false);
    }
}

void TextViewController::viewWillDisappear(bool)
{
    auto nav = navigationController();
    if (!nav) return;
    // Leaving the stack, the bar goes back to how the screen found it; a screen pushed over this
    // one keeps it.
    const auto stack = nav->viewControllers();
    const bool leaving = std::find(stack.begin(), stack.end(), shared_from_this()) == stack.end();
    if (leaving && m_showingBar) {
        m_showingBar = false;
        if (m_barWasHidden) nav->setNavigationBarHidden(true, false);
    }
}

}  // namespace account
