#include "account/RecAppsViewController.h"

#include "platform/Application.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/View.h"

#include <QFile>

namespace account {

ApplicationCell::ApplicationCell(QWidget* parent) : Row(QString(), 65, parent)
{
    const int h = 65;
    m_logo = new platform::ImageView(QRectF(8, 8, h - 16, h - 16), this);
    m_logo->setCornerRadius(10);
    m_logo->setBackgroundColor(Qt::gray);
    m_titLab = new platform::Label(QRectF(65, 0, 200, 35), this);
    m_titLab->setFontSize(15);
    m_subLab = new platform::Label(QRectF(65, 35, 200, 30), this);
    m_subLab->setFontSize(13);
    for (QWidget* w : {static_cast<QWidget*>(m_logo), static_cast<QWidget*>(m_titLab), static_cast<QWidget*>(m_subLab)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    setDisclosure(true);
}

RecAppsViewController::RecAppsViewController() = default;

void RecAppsViewController::loadView()
{
    auto* root = new platform::View(QRectF(0, 0, platform::Application::screenWidth(),
                                           platform::Application::screenHeight()));
    root->setBackgroundColor(platform::rgb(240, 240, 240));
    setView(root);
}

void RecAppsViewController::viewDidLoad()
{
    setTitle(QStringLiteral("应用推荐"));
    std::weak_ptr<RecAppsViewController> weak = weakAs<RecAppsViewController>();
    navigationItem().leftBarButtonItem = backItem([weak] { if (auto s = weak.lock()) s->barButtonClicked(); });
    initAppearence();
}

void RecAppsViewController::initAppearence()
{
    // Two fixed rows: the list never scrolls.
    m_table = new RowList(view());
    m_table->setGeometry(0, 0, view()->width(), view()->height());
    m_table->addSection(10);
    for (int i = 0; i < 2; ++i) {
        auto* cell = new ApplicationCell(m_table);
        cell->titLab()->setText(QStringLiteral("手机维墨"));
        cell->subLab()->setText(QStringLiteral("雷凌同属于丰田的什么战车系列"));
        m_table->addFooter(cell, 65);
    }
    m_table->show();
}

void RecAppsViewController::barButtonClicked()
{
    if (auto nav = navigationController()) nav->popViewController(true);
}

// ---------------------------------------------------------------------------------------------

About::About() = default;

void About::loadView()
{
    auto* root = new platform::View(QRectF(0, 0, platform::Application::screenWidth(),
                                           platform::Application::screenHeight()));
    setView(root);
}

void About::viewDidLoad()
{
    view()->setBackgroundColor(Qt::white);
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), QString());
}

void About::viewDidAppear(bool)
{
    initAppearence();
}

void About::initAppearence()
{
    // One page view for the screen's life, however often it reappears.
    if (m_webView) return;
    const int w = view()->width();
    m_webView = new QTextBrowser(view());
    m_webView->setGeometry(0, 0, w, view()->height());
    m_webView->setFrameShape(QFrame::NoFrame);
    m_webView->setOpenLinks(false);
    QFile page(QStringLiteral(":/html/about.html"));
    QString html;
    if (page.open(QIODevice::ReadOnly)) html = QString::fromUtf8(page.readAll());
    m_webView->setSearchPaths({QStringLiteral(":/html")});
    m_webView->setHtml(html);
    m_webView->show();
    ++m_loads;
}

void About::leftBarBtnAction(platform::Button*)
{
    if (auto nav = navigationController()) nav->popViewController(true);
}

}  // namespace account
