#include "account/TextViewController.h"

#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/TextField.h"
#include "platform/View.h"

namespace account {

TextViewController::~TextViewController()
{
    if (m_textFeild) m_text = m_textFeild->text();
    if (auto dele = m_dele.lock()) dele->resultString(m_text);
}

void TextViewController::loadView()
{
    const int w = platform::Application::screenWidth();
    auto* root = new platform::View(QRectF(0, 0, w, platform::Application::screenHeight()));
    root->setBackgroundColor(platform::rgb(240, 240, 240));
    m_textFeild = new platform::TextField(QRectF(10, 20, w - 20, 40), root);
    m_textFeild->setLeftPadding(10);
    m_textFeild->setFontSize(15);
    m_textFeild->setClearButtonAlways(true);
    connect(m_textFeild, &QLineEdit::textChanged, this, [this](const QString& text) { m_text = text; });
    setView(root);
}

void TextViewController::viewDidLoad()
{
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, false);
    m_textFeild->setPlaceholderText(title());
}

void TextViewController::viewWillDisappear(bool)
{
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true, false);
}

}  // namespace account
