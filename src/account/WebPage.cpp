/*
 * Hides behind one factory which page screen is used, a choice made at compile time: the shared
 * web screen when its header is found, otherwise a stub that shows the address as text. Callers
 * get a plain view controller either way.
 */
#include "account/WebPage.h"

#include "account/AccountKit.h"
#include "platform/Application.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/View.h"

#if __has_include("ui/HtmlViewController.h")
#include "ui/HtmlViewController.h"
// Also compiles the stub out, so only one of the two page classes is ever built in.
#define QORV_HAVE_HTML 1
#endif

namespace account {

namespace {
#ifndef QORV_HAVE_HTML
// Names the page while the shared web-page screen is not part of the build.
class PageStub : public platform::ViewController {
public:
    PageStub(const QString& title, const QString& url) : m_url(url) { setTitle(title); }

protected:
    void loadView() override
    {
        const int w = platform::Application::screenWidth();
        auto* v = new platform::View(QRectF(0, 0, w, platform::Application::screenHeight()));
        v->setBackgroundColor(Qt::white);
        auto* l = new platform::Label(QRectF(20, 20, w - 40, 60), v);
        l->setNumberOfLines(0);
        l->setText(m_url);
        setView(v);
    }
    void viewDidLoad() override
    {
        // The screen holds the button item and the item holds this closure, so a strong pointer
        // here would be a cycle that keeps the screen alive.
        std::weak_ptr<platform::ViewController> weak = weak_from_this();
        navigationItem().leftBarButtonItem = backItem([weak] {
            if (auto s = weak.lock())
                if (auto nav = s->navigationController()) nav->popViewController(true);
        });
    }

private:
    QString m_url;
};
#endif
}  // namespace

std::shared_ptr<platform::ViewController> makeWebPage(const QString& title, const QString& url)
{
#ifdef QORV_HAVE_HTML
    auto page = std::make_shared<ui::HtmlViewController>();
    page->setUrlString(url);
    page->setTitle(title);
    return page;
#else
    return std::make_shared<PageStub>(title, url);
#endif
}

}  // namespace account
