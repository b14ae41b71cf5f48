/*
 * Builds two plain screens: a short list of recommended apps with fixed texts, and an about page
 * that shows packaged HTML in a web view. The list is created once in viewDidLoad, whereas the web
 * view is created on the first appearance and kept for later ones. Both screens leave by popping
 * themselves from the navigation controller, and do nothing if there is none.
 */
#include "account/RecAppsViewController.h"

#include "account/AccountKit.h"
#include "platform/core/Application.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/View.h"
#include "platform/web/WebView.h"

#include <QFile>
#include <QUrl>

namespace account {

ApplicationCell::ApplicationCell(const QString& reuseIdentifier)
    : platform::TableViewCell(platform::TableViewCellStyle::Default, reuseIdentifier)
{
    // The size is set before the children are built; its height of 65 matches the h that
    // initAppearence uses for the logo.
    resize(platform::Application::screenWidth(), 65);
    initAppearence();
}

void ApplicationCell::initAppearence()
{
    const int h = 65;
    // The logo is a square of 65 - 16 = 49 with a margin of 8, so it ends at 57 and leaves 8
    // before the texts at 65.
    m_logo = new platform::ImageView(QRectF(8, 8, h - 16, h - 16), this);
    m_logo->setCornerRadius(10);
    m_logo->setBackgroundColor(Qt::gray);
    m_titLab = new platform::Label(QRectF(65, 0, 200, 35), this);
    m_titLab->setFontSize(15);
    m_subLab = new platform::Label(QRectF(65, 35, 200, 30), this);
    m_subLab->setFontSize(13);
    // The logo and labels ignore the mouse, so a tap on them reaches the cell and counts as a tap
    // on the row.
    for (QWidget* w : {static_cast<QWidget*>(m_logo), static_cast<QWidget*>(m_titLab), static_cast<QWidget*>(m_subLab)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
}

RecAppsViewController::RecAppsViewController() = default;

void RecAppsViewController::loadView()
{
    auto* root = screenRoot();
    setView(root);
}

void RecAppsViewController::viewDidLoad()
{
    setTitle(QStringLiteral("应用推荐"));
    std::weak_ptr<RecAppsViewController> weak = weakAs<RecAppsViewController>();
    navigationItem().leftBarButtonItem = backItem([weak] { if (auto s = weak.lock()) s->barButtonClicked(); });
    initAppearence();
}

// Needs view() as parent, so it can run only after loadView has set the root view.
void RecAppsViewController::initAppearence()
{
    m_table = new platform::TableView(QRectF(0, 0, platform::Application::screenWidth(),
                                             platform::Application::screenHeight()),
                                      platform::TableViewStyle::Grouped, view());
    // Two fixed rows: the list never scrolls.
    m_table->setScrollEnabled(false);
    // Source and delegate are set before reloadData, which needs them to fill the table.
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->registerCell(QStringLiteral("ApplicationCell"), [] { return new ApplicationCell; });
    m_table->reloadData();
    m_table->show();
}

// Both arguments are ignored: each call makes a new cell with the same two texts.
platform::TableViewCell* RecAppsViewController::cellForRowAtIndexPath(platform::TableView&, const platform::IndexPath&)
{
    auto* cell = new ApplicationCell;
    cell->setAccessoryType(platform::TableViewCellAccessory::DisclosureIndicator);
    cell->titLab()->setText(QStringLiteral("手机维墨"));
    cell->subLab()->setText(QStringLiteral("雷凌同属于丰田的什么战车系列"));
    return cell;
}

void RecAppsViewController::didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path)
{
    // A tap only clears the row's highlight; no screen is opened.
    table.deselectRow(path, true);
}

void RecAppsViewController::barButtonClicked()
{
    if (auto nav = navigationController()) nav->popViewController(true);
}

// ---------------------------------------------------------------------------------------------

About::About() = default;

QString About::packagedPage()
{
    QFile page(QStringLiteral(":/html/about.html"));
    // A page that cannot be opened gives an empty string, so the web view is then loaded with
    // empty content.
    if (!page.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(page.readAll());
}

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

// Runs at each appearance, so initAppearence has to tolerate repeated calls.
void About::viewDidAppear(bool)
{
    initAppearence();
}

void About::initAppearence()
{
    // One web view for the screen's life, however often it reappears.
    if (m_webView) return;
    // The navigation controller lays the content out below its bar.
    m_webView = new platform::WebView(QRectF(0, 0, view()->width(), view()->height()), view());
    // The base address lets relative links in the page, such as images or styles, resolve inside
    // the packaged html folder.
    m_webView->loadHTMLString(packagedPage(), QUrl(QStringLiteral("qrc:/html/")));
    m_webView->show();
    // Counts page loads; the early return above keeps it at 1 for as long as the same web view
    // exists.
    ++m_loads;
}

void About::leftBarBtnAction(platform::Button*)
{
    if (auto nav = navigationController()) nav->popViewController(true);
}

}  // namespace account
