/*
 * Builds a three-tab root in which each tab is a navigation controller and one controller swaps
 * their views above a bar of buttons. Taps, like the first selection after loading, go through
 * setSelectedIndex(), which hides the old view, shows the new one and lays it out. The free
 * functions at the end walk up from a screen through its parents to find that controller, so a
 * screen can hide the bar without holding a reference to the container.
 */
#include "account/TabContainer.h"

#include "account/MyMainViewController.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/View.h"

#if __has_include("property/HomeMainVC.h")
#include "property/HomeMainVC.h"
// Set only when the header is found at compile time; otherwise homeRoot() falls back to the plain
// root and the tab keeps its place in the bar.
#define QORV_HAVE_HOME 1
#endif
#if __has_include("clients/ClientMainVC.h")
#include "clients/ClientMainVC.h"
#define QORV_HAVE_CLIENTS 1
#endif

namespace account {

namespace {

// A titled empty root for a tab whose screens are not part of this build.
class PlainTabRoot : public platform::ViewController {
public:
    explicit PlainTabRoot(const QString& title) { setTitle(title); }

protected:
    void loadView() override
    {
        auto* v = new platform::View(QRectF(0, 0, platform::Application::screenWidth(),
                                            platform::Application::screenHeight()));
        v->setBackgroundColor(platform::rgb(240, 240, 240));
        setView(v);
    }
};

std::shared_ptr<platform::ViewController> homeRoot()
{
#ifdef QORV_HAVE_HOME
    return std::make_shared<property::HomeMainVC>();
#else
    return std::make_shared<PlainTabRoot>(QStringLiteral("首页"));
#endif
}

std::shared_ptr<platform::ViewController> clientsRoot()
{
#ifdef QORV_HAVE_CLIENTS
    return std::make_shared<clients::ClientMainVC>();
#else
    return std::make_shared<PlainTabRoot>(QStringLiteral("客户"));
#endif
}

constexpr int kBarHeight = 49;

// Three navigation controllers over a bar of image buttons; tapping the shown tab pops it to its
// root.
class TabsController : public platform::ViewController {
public:
    // The image list needs at least one entry per tab, since loadView() indexes it by tab number
    // without a check.
    TabsController(std::vector<std::shared_ptr<platform::ViewController>> tabs, std::vector<QStringList> images)
        : m_tabs(std::move(tabs)), m_images(std::move(images))
    {
    }

    bool tabBarHidden() const { return m_hidden; }
    void hidesTabBar(bool hidden)
    {
        // The flag is kept even before the view exists. layout() then returns early, and the first
        // selection in viewDidLoad() applies it.
        m_hidden = hidden;
        layout();
    }
    void setSelectedIndex(int index)
    {
        if (index < 0 || index >= int(m_tabs.size())) return;
        auto& tab = m_tabs[size_t(index)];
        // A second tap on the visible tab only unwinds its stack. At the first selection
        // m_selected is -1, so this branch cannot match.
        if (index == m_selected && tab->viewIfLoaded() && tab->viewIfLoaded()->isVisible()) {
            if (auto nav = std::dynamic_pointer_cast<platform::NavigationController>(tab))
                nav->popToRootViewController(true);
            return;
        }
        std::shared_ptr<platform::ViewController> old;
        if (m_selected >= 0) old = m_tabs[size_t(m_selected)];
        // Appearance calls are made only while the container itself is visible, and each begin is
        // paired with an end around the hiding or showing, so a tab is not told it appeared in a
        // container that is off screen.
        if (old && isVisible()) old->beginAppearance(false, false);
        if (old && old->viewIfLoaded()) old->viewIfLoaded()->hide();
        if (old && isVisible()) old->endAppearance();
        // Must be set before layout() below, which sizes the view of the tab m_selected names.
        m_selected = index;
        if (isVisible()) tab->beginAppearance(true, false);
        platform::View* v = tab->view();
        // Qt hides a widget when its parent changes, so show() has to come after this.
        v->setParent(m_content);
        v->show();
        layout();
        if (isVisible()) tab->endAppearance();
        for (size_t i = 0; i < m_buttons.size(); ++i) m_buttons[i]->setSelected(int(i) == index);
    }
    int selectedIndex() const { return m_selected; }

protected:
    void loadView() override
    {
        const int w = platform::Application::screenWidth();
        const int h = platform::Application::screenHeight();
        auto* root = new platform::View(QRectF(0, 0, w, h));
        root->setBackgroundColor(Qt::white);
        m_content = new platform::View(QRectF(0, 0, w, h - kBarHeight), root);
        m_bar = new platform::View(QRectF(0, h - kBarHeight, w, kBarHeight), root);
        m_bar->setBackgroundColor(platform::rgb(248, 248, 248));
        m_bar->setBorder(0.5, platform::rgb(220, 220, 220));
        const QStringList captions{QStringLiteral("楼盘"), QStringLiteral("客户"), QStringLiteral("我的")};
        const int n = int(m_tabs.size());
        for (int i = 0; i < n; ++i) {
            // Multiplying before dividing keeps rounding from adding up. With a width of 320 and
            // three tabs the buttons start at 0, 106 and 213, each 106 wide, which leaves the last
            // pixel column uncovered.
            auto* b = new platform::Button(QRectF(i * w / n, 0, w / n, kBarHeight), m_bar);
            const QStringList& imgs = m_images[size_t(i)];
            const QImage normal = platform::Image::named(imgs.value(0));
            // Without a normal image the button shows a caption and marks selection by text
            // colour, so the tab stays usable when the picture is missing.
            if (normal.isNull()) {
                b->setTitle(captions.value(i));
                b->setTitleColor(Qt::gray);
                b->setTitleColor(platform::rgb(233, 87, 87), platform::Button::Selected);
            } else {
                b->setImage(normal);
                b->setImage(platform::Image::named(imgs.value(1)), platform::Button::Highlighted);
                b->setImage(platform::Image::named(imgs.value(2)), platform::Button::Selected);
            }
            b->setTag(i);
            b->addTarget([this, i] { setSelectedIndex(i); });
            m_buttons.push_back(b);
        }
        setView(root);
        // containerOf() climbs the parent chain, so the tabs have to be children of this
        // controller for their screens to find it.
        for (const auto& tab : m_tabs) addChildViewController(tab);
    }
    // Runs after loadView(), because selecting a tab needs the content view as parent and the
    // buttons to mark.
    void viewDidLoad() override { setSelectedIndex(0); }
    std::vector<std::shared_ptr<platform::ViewController>> appearanceChildren() const override
    {
        // Nothing is selected yet, and -1 converted to size_t would index far past the end.
        if (m_selected < 0) return {};
        return {m_tabs[size_t(m_selected)]};
    }

private:
    void layout()
    {
        if (!m_content) return;
        const int w = platform::Application::screenWidth();
        const int h = platform::Application::screenHeight();
        // Hiding moves the bar just below the screen and gives its space to the content. At a
        // height of 568, barY goes from 519 to 568.
        const int barY = m_hidden ? h : h - kBarHeight;
        m_bar->setFrame(0, barY, w, kBarHeight);
        m_content->setFrame(0, 0, w, barY);
        // Only the selected tab is resized. The others catch up when they are selected, since
        // setSelectedIndex() calls layout() as well.
        if (m_selected >= 0)
            if (platform::View* v = m_tabs[size_t(m_selected)]->viewIfLoaded()) v->setFrame(0, 0, w, barY);
    }

    std::vector<std::shared_ptr<platform::ViewController>> m_tabs;
    std::vector<QStringList> m_images;
    std::vector<platform::Button*> m_buttons;
    // The content view and the bar are created with the root view as parent, and these pointers do
    // not own them.
    platform::View* m_content = nullptr;
    platform::View* m_bar = nullptr;
    int m_selected = -1;
    bool m_hidden = false;
};

std::shared_ptr<TabsController> containerOf(platform::ViewController& screen)
{
    // The search starts at the parent, so passing the container itself finds nothing unless it
    // sits inside another one.
    auto p = screen.parentViewController();
    while (p) {
        if (auto tabs = std::dynamic_pointer_cast<TabsController>(p)) return tabs;
        p = p->parentViewController();
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<platform::ViewController> makeTabContainer()
{
    // The order here must match the image lists below and the captions in loadView(), as all three
    // are joined by index alone.
    std::vector<std::shared_ptr<platform::ViewController>> navs{
        platform::NavigationController::create(homeRoot()),
        platform::NavigationController::create(clientsRoot()),
        platform::NavigationController::create(std::make_shared<MyMainViewController>()),
    };
    std::vector<QStringList> images{
        {QStringLiteral("buildding-n.png"), QStringLiteral("buildding-p.png"), QStringLiteral("buildding-p.png")},
        {QStringLiteral("friends-n.png"), QStringLiteral("friends-p.png"), QStringLiteral("friends-p.png")},
        {QStringLiteral("me-n.png"), QStringLiteral("me-p.png"), QStringLiteral("me-p.png")},
    };
    return std::make_shared<TabsController>(std::move(navs), std::move(images));
}

// The last parameter is ignored: the bar changes at once, and outside a tab container the call
// does nothing.
void hidesTabBar(platform::ViewController& screen, bool hidden, bool)
{
    if (auto tabs = containerOf(screen)) tabs->hidesTabBar(hidden);
}

bool tabBarHidden(platform::ViewController& screen)
{
    auto tabs = containerOf(screen);
    // A screen outside a tab container gets false, the same answer as one whose bar is showing.
    return tabs && tabs->tabBarHidden();
}

}  // namespace account
