/*
 * Builds a page with one centred text label and a back button, and lends subclasses an HTTP client
 * that answers to the screen itself. The view is made in loadView, the navigation bar in
 * viewDidLoad, and the client on first use.
 */
#include "earnings/EarningsPlaceholder.h"

#include "platform/core/Application.h"
#include "platform/views/Label.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/View.h"

namespace earnings {

EarningsPlaceholder::EarningsPlaceholder(const QString& title)
{
    setTitle(title);
}

// The first call creates the client and later calls return the same one. The delegate is handed
// over as a weak pointer, since the screen already owns the client.
api::HttpClient& EarningsPlaceholder::client()
{
    if (!m_httpClient) {
        m_httpClient = api::HttpClient::create();
        m_httpClient->setDelegate(weakAs<EarningsPlaceholder>());
    }
    return *m_httpClient;
}

void EarningsPlaceholder::loadView()
{
    const int w = platform::Application::screenWidth();
    auto* root = new platform::View(QRectF(0, 0, w, platform::Application::screenHeight()));
    root->setBackgroundColor(platform::rgb(240, 240, 240));
    // Margins of 20 on both sides: a screen 320 wide gives a label of 280.
    m_info = new platform::Label(QRectF(20, 40, w - 40, 60), root);
    m_info->setNumberOfLines(0);
    m_info->setTextAlignment(Qt::AlignCenter);
    m_info->setTextColor(platform::rgb(50, 50, 50));
    m_info->setFontSize(15);
    setView(root);
}

void EarningsPlaceholder::viewDidLoad()
{
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), QString());
}

void EarningsPlaceholder::leftBarBtnAction(platform::Button*)
{
    if (auto nav = navigationController()) nav->popViewController(true);
}

}  // namespace earnings
