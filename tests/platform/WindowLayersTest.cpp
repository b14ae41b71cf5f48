// What lies over the window goes with the screens it belongs to: a root screen holds a container
// of screens (as the login holds the tabs); every kind of layer comes up over it in its turn, and
// when the container goes for good only what is not its own stays.
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/core/Application.h"
#include "platform/screens/NavigationController.h"
#include "platform/screens/WindowLayers.h"
#include "platform/views/ActionSheet.h"
#include "platform/views/AlertView.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/View.h"

#include <QPointer>
#include <QStringList>

using namespace platform;
using namespace qorvtest;

namespace {

// A screen that asks questions of its own.
class Asker : public ViewController, public AlertViewDelegate, public ActionSheetDelegate {};

class WindowLayersTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        root = std::make_shared<Asker>();
        app().setRootViewController(NavigationController::create(root));
        first = std::make_shared<Asker>();
        container = NavigationController::create(first);
        // Laid over the root screen as the login lays the tabs.
        root->addChildViewController(container);
        container->view()->setParent(root->view());
        container->view()->setGeometry(root->view()->rect());
        container->beginAppearance(true, false);
        container->view()->show();
        container->endAppearance();
        processEvents();
    }
    void TearDown() override
    {
        AlertView::dismissAll();
        ActionSheet::dismissAll();
        container.reset();
        first.reset();
        root.reset();
        AppFixture::TearDown();
    }
    // What a person sees over the window: the visible widgets put on it beside the root screen,
    // each named by what it shows.
    std::string overTheWindow()
    {
        QStringList shown;
        QWidget* rootView = app().rootViewController()->viewIfLoaded();
        for (QWidget* w : app().window()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w == rootView || !w->isVisible()) continue;
            QString name = w->objectName().isEmpty() ? w->property("layer").toString() : w->objectName();
            if (name == "alert")
                for (const auto& a : AlertView::visibleAlerts())
                    if (a->widget() == w) name += ":" + a->message();
            shown << name;
        }
        shown.sort();
        return shown.join(" | ").toStdString();
    }
    static void alert(const QString& message, std::shared_ptr<AlertViewDelegate> delegate = nullptr)
    {
        AlertView::create("提示", message, std::move(delegate), "确定")->show();
    }
    // A layer put on the window as the QR card and the picture viewer are.
    QPointer<View> card(const char* name)
    {
        auto* layer = new View(QRectF(app().window()->rect()), app().window());
        layer->setProperty("layer", name);
        layer->show();
        layer->raise();
        return layer;
    }

    std::shared_ptr<Asker> root, first;
    std::shared_ptr<NavigationController> container;
};

TEST_F(WindowLayersTest, TheContainersLayersGoWithItAndNothingItAsksLaterComes)
{
    // The root screen's own question, put up over the container (a slow update check).
    alert("root's", root);
    const QPointer<View> shownCard = card("card");
    alert("no delegate");
    // A screen pushed, its question asked, then popped: its question was the container's.
    auto pushed = std::make_shared<Asker>();
    container->pushViewController(pushed, false);
    alert("pushed's", pushed);
    container->popViewController(false);
    // A screen popped earlier whose answer comes now, and asks with itself as delegate.
    alert("popped's, late", pushed);
    ActionSheet::create("sheet", first, "取消", QString(), {"a"})->show();
    auto presented = std::make_shared<ViewController>();
    presented->view()->setObjectName("presented");
    first->presentViewController(presented, false);
    alert("over the presented");
    ProgressHUD::show("working");
    processEvents();
    EXPECT_EQ(overTheWindow(), "actionSheet | alert:no delegate | alert:over the presented | alert:popped's, late | "
                               "alert:pushed's | alert:root's | card | presented | progressHUD");

    // The container leaves as the login's tabs leave: hidden, taken out, its layers with it.
    container->beginAppearance(false, false);
    container->view()->hide();
    container->endAppearance();
    container->takeAwayWindowLayers();
    container->removeFromParentViewController();
    processEvents();
    EXPECT_EQ(overTheWindow(), "alert:root's | progressHUD");
    EXPECT_FALSE(first->presentedViewController()) << "the presented screen is still the container's";
    EXPECT_FALSE(shownCard) << "the card was hidden but not let go";
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(AlertView::topAlert()->message(), "root's");

    // What the gone screens ask later (answers still on their way to them) never shows; what the
    // root screen and the screen on top ask does.
    alert("first's, late", first);
    ActionSheet::create("late sheet", first, "取消", QString(), {"a"})->show();
    first->presentViewController(std::make_shared<ViewController>(), false);
    alert("root's, later", root);
    card("the root's card");
    processEvents();
    EXPECT_EQ(overTheWindow(), "alert:root's | alert:root's, later | progressHUD | the root's card");
    EXPECT_FALSE(first->presentedViewController());
    EXPECT_TRUE(ActionSheet::visibleSheets().empty());
}

}  // namespace
