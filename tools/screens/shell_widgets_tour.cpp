// The shared controls: the filter bar with a column open, the male/female switch with captions and
// a result summary, the picture banner, the full-screen picture viewer and the scanner's mask.
#include "ScreenTour.h"

#include "harness/Ui.h"
#include "platform/core/Application.h"
#include "platform/views/Label.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/View.h"
#include "platform/screens/ViewController.h"
#include "ui/DropDownListView.h"
#include "ui/ExpendTableView.h"
#include "ui/ImageDetailView.h"
#include "ui/JOQCustomizeLabel.h"
#include "ui/MaskLayerView.h"
#include "ui/QVSwitch.h"
#include "ui/RemoteImage.h"
#include "ui/UiStyle.h"
#include "ui/UrlImageView.h"
#include "ui/WQScrollerView.h"

#include <memory>

namespace {

// A screen on a navigation stack of its own, made the window's root.
std::shared_ptr<platform::ViewController> screen(const QString& title)
{
    // The title is set before the controller goes onto the stack. The root is returned, not the
    // navigation controller, because the stops add their controls to the root's view.
    auto root = std::make_shared<platform::ViewController>();
    root->setTitle(title);
    auto nav = platform::NavigationController::create(root);
    platform::Application::instance()->setRootViewController(nav);
    root->view()->setBackgroundColor(Qt::white);
    screens::waitForRest();
    return root;
}

platform::Label* textLine(QWidget* parent, const QRectF& frame, const QString& text, qreal size, bool bold = false,
                          const QColor& color = Qt::black)
{
    auto* label = new platform::Label(frame, parent);
    label->setText(text);
    label->setFontSize(size, bold);
    label->setTextColor(color);
    // A child widget added to a parent that is already visible stays hidden until it is shown, so
    // show() is needed here and for the other controls built in these stops. The parent owns the
    // label, which is why most callers ignore the returned pointer.
    label->show();
    return label;
}

// Property rows under the filter bar, as the property pickers list them.
void propertyRows(platform::View* view, qreal top)
{
    // Names and details are matched by position, so both lists must keep the same length; the loop
    // runs over the names.
    const QStringList names = {QStringLiteral("滨江壹号"), QStringLiteral("海岸华庭"), QStringLiteral("南山雅苑"),
                               QStringLiteral("福田中心城"), QStringLiteral("蛇口花园"), QStringLiteral("前海时代")};
    const QStringList details = {QStringLiteral("三居 · 南山 · 52000元/㎡"), QStringLiteral("两居 · 南山 · 48000元/㎡"),
                                 QStringLiteral("一居 · 南山 · 45000元/㎡"), QStringLiteral("三居 · 福田 · 61000元/㎡"),
                                 QStringLiteral("两居 · 南山 · 39000元/㎡"), QStringLiteral("四居 · 前海 · 73000元/㎡")};
    for (int i = 0; i < names.size(); ++i) {
        // Rows are 70 high. With top at 40, the third row (i = 2) starts at 180: its name is at
        // 192, its details at 218 and its separator at 249, the row's last unit.
        const qreal y = top + i * 70;
        textLine(view, QRectF(15, y + 12, 290, 22), names[i], 16, true);
        textLine(view, QRectF(15, y + 38, 290, 18), details[i], 13, false, ui::style::textItem());
        // The line starts at the text's left edge and is 305 wide, so it runs to the right edge of
        // a 320 wide screen.
        auto* line = new platform::View(QRectF(15, y + 69, 305, 1), view);
        line->setBackgroundColor(ui::style::separator());
        line->show();
    }
}

// Fixed contents for the filter bar, serving as both its data source and its delegate. Section 0
// has five house types and section 1 has four districts; the first entry of each means no limit.
struct Columns : ui::DropDownChooseDataSource, ui::DropDownChooseDelegate {
    std::vector<QStringList> options = {
        {QStringLiteral("户型不限"), QStringLiteral("一居"), QStringLiteral("两居"), QStringLiteral("三居"),
         QStringLiteral("四居及以上")},
        {QStringLiteral("区域不限"), QStringLiteral("南山"), QStringLiteral("福田"), QStringLiteral("前海")},
    };
    int numberOfSections() override { return int(options.size()); }
    int numberOfRowsInSection(int section) override { return int(options[size_t(section)].size()); }
    // value() gives an empty string for an index outside the list, but the section is not checked
    // and must be 0 or 1.
    QString titleInSection(int section, int index) override { return options[size_t(section)].value(index); }
    // Both columns begin at entry 0, their "no limit" choice.
    int defaultShowSection(int) override { return 0; }
    // A choice is accepted and ignored: the property rows below the bar are drawn by hand and do
    // not change with it.
    void chooseAtSection(int, int) override {}
};

screens::Register filter{14, "shell-widgets-filter", [](screens::TourContext& c) {
    auto root = screen(QStringLiteral("选择楼盘"));
    platform::View* view = root->view();
    // The bar is given plain pointers to this object, which do not keep it alive; the shared
    // pointer here does, until the stop ends.
    auto columns = std::make_shared<Columns>();
    ui::DropDownListView* bar =
        ui::DropDownListView::initWithFrame(QRectF(0, 0, 320, 40), columns.get(), columns.get(), view);
    bar->setMSuperView(view);
    bar->show();
    propertyRows(view, 40);
    // The rows were added to the same parent after the bar and so lie above it; raising the bar
    // lets its open column cover them.
    bar->raise();
    c.shot("shell-widgets-filter");
    qorvtest::tap(bar->titleButton(0));
    c.shot("shell-widgets-filter-open");
    // Row 3 of section 0 is the fourth house type, 三居. The tap needs the column opened just above,
    // as the cell may not exist while it is closed.
    if (auto* cell = bar->mTableView()->cellForRowAtIndexPath(platform::IndexPath::forRow(3, 0)))
        qorvtest::tap(cell);
    // Opens the district column after a house type has been chosen, so the picture can show the
    // first title with its choice beside the open second one.
    qorvtest::tap(bar->titleButton(1));
    c.shot("shell-widgets-filter-area");
    // The bar points at the columns: drop it before they go.
    delete bar;
}};

// Stands in as the table's delegate with nothing to do when a tab is closed, since the stop only
// needs the summary drawn.
struct Summary : ui::ExpendDelegate {
    void clooseTab(const QString&) override {}
};

screens::Register controls{15, "shell-widgets-switch", [](screens::TourContext& c) {
    auto root = screen(QStringLiteral("编辑资料"));
    platform::View* view = root->view();
    view->setBackgroundColor(ui::style::listBackground());
    // The height of 132 holds three rows of 44, the step used in the loop below.
    auto* form = new platform::View(QRectF(0, 10, 320, 132), view);
    form->setBackgroundColor(Qt::white);
    form->show();
    const QFont caption = platform::Label::systemFont(15);
    const QStringList names = {QStringLiteral("性别"), QStringLiteral("客户性别"), QStringLiteral("推送通知")};
    for (int i = 0; i < names.size(); ++i) {
        const qreal y = i * 44;
        (new ui::JOQCustomizeLabel(QRectF(15, y, 120, 44), names[i], caption, form))->show();
        auto* sw = new ui::QVSwitch(form);
        sw->setBounds(60, 28);
        // A switch 28 high placed 8 down in a 44 high row leaves 8 below it as well; 245 plus its
        // width of 60 ends at 305, which leaves a 15 margin on the right.
        sw->move(245, int(y + 8));
        // Only the first two rows are male/female switches with captions, a colour and square
        // corners; the third keeps the control's defaults, so both looks appear in one picture.
        if (i < 2) {
            sw->setOnTitle(QStringLiteral("男"));
            sw->setOffTitle(QStringLiteral("女"));
            sw->setOnColor(QColor(230, 60, 50));
            sw->setIsRounded(false);
        }
        // The second switch is off and the other two are on, so both captions, 男 and 女, can be
        // seen.
        sw->setOn(i != 1);
        sw->show();
        // Lines go between rows only, at 43.5 and 87.5; the last row gets none.
        if (i < 2) {
            auto* line = new platform::View(QRectF(15, y + 43.5, 305, 1), form);
            line->setBackgroundColor(ui::style::separator());
            line->show();
        }
    }
    textLine(view, QRectF(15, 150, 290, 24), QStringLiteral("贷款计算结果"), 14, false, ui::style::textItem());
    auto summary = std::make_shared<Summary>();
    // Four rows of 38 plus 30 make a height of 182, which suits the four entries set below. A
    // change in the number of entries has to be followed here.
    auto* table = new ui::ExpendTableView(QRectF(0, 172, 320, 4 * 38 + 30), view);
    table->setNameAry({QStringLiteral("贷款总额"), QStringLiteral("还款月数"), QStringLiteral("每月还款"),
                       QStringLiteral("支付利息")});
    // Values belong to the names above by position, so the two lists must keep the same order and
    // length.
    table->setDataAry({QStringLiteral("100.00万元"), QStringLiteral("240月"), QStringLiteral("6544.44元"),
                       QStringLiteral("57.07万元")});
    table->setExpendDelegate(summary.get());
    // The inner table is sized from tableHeight() once the entries are set, because its height is
    // meant to follow them.
    table->expendTab()->setFrame(10, 10, 300, table->tableHeight());
    table->show();
    c.shot("shell-widgets-switch");
    // The summary object goes away when this function returns, while the table belongs to the view
    // and can live longer; clearing the pointer keeps the table from calling a destroyed delegate.
    table->setExpendDelegate(nullptr);
}};

// Builds addresses numbered from 1: a count of 3 gives 1.jpg, 2.jpg and 3.jpg after the base. The
// base must not end in a slash, as the path begins with one. A count of 0 gives an empty list.
QStringList housePictures(const QString& base, int count)
{
    QStringList urls;
    for (int i = 1; i <= count; ++i) urls << base + QStringLiteral("/upload/house/%1.jpg").arg(i);
    return urls;
}

screens::Register carousel{16, "shell-widgets-carousel", [](screens::TourContext& c) {
    auto root = screen(QStringLiteral("楼盘详情"));
    platform::View* view = root->view();
    // Three pictures and three captions, matched by position.
    auto* banner = new ui::WQScrollerView(housePictures(c.serverUrl, 3),
                                          {QStringLiteral("滨江壹号 · 实景"), QStringLiteral("样板间"),
                                           QStringLiteral("小区园林")},
                                          180, view);
    banner->show();
    textLine(view, QRectF(15, 192, 290, 26), QStringLiteral("滨江壹号"), 18, true);
    textLine(view, QRectF(15, 222, 290, 20), QStringLiteral("均价 52000元/㎡ · 南山区科技园"), 14, false,
             ui::style::textItem());
    textLine(view, QRectF(15, 248, 290, 20), QStringLiteral("佣金 1.5% · 带看奖励 200元"), 14, false,
             ui::style::accent());
    // One page without its picture keeps the wait going, so the first shot is not taken with
    // blanks and the next page is ready too.
    qorvtest::waitFor([&] {
        for (const auto& page : banner->pages())
            if (page->imageButton()->currentImage().isNull()) return false;
        return true;
    }, 15000);
    c.shot("shell-widgets-carousel");
    // Time is moved on between the two shots so the banner can turn by itself; no tap or swipe is
    // involved.
    qorvtest::advance(5);
    c.shot("shell-widgets-carousel-next");
}};

screens::Register viewer{17, "shell-widgets-viewer", [](screens::TourContext& c) {
    auto root = screen(QStringLiteral("楼盘详情"));
    QStringList paths;
    // These are bare paths without the server's address, unlike the full addresses that
    // housePictures() builds for the banner.
    for (int i = 1; i <= 4; ++i) paths << QStringLiteral("/upload/house/%1.jpg").arg(i);
    QWidget* window = platform::Application::instance()->window();
    // The viewer is a child of the window and not of the screen's view, so it can cover the
    // navigation bar as well; raise() then puts it above what the window already holds.
    auto* detail = new ui::ImageDetailView(QRectF(QPointF(0, 0), platform::Application::screenSize()), paths, 1,
                                           window);
    detail->show();
    detail->raise();
    // Waits until no picture has a request under way. It does not ask whether a picture arrived,
    // so a failed one does not hold the stop up until the limit.
    qorvtest::waitFor([&] {
        for (const auto& image : detail->imageViews())
            if (ui::RemoteImage::hasCurrentRequest(image)) return false;
        return true;
    }, 15000);
    c.shot("shell-widgets-viewer");
}};

screens::Register mask{18, "shell-widgets-mask", [](screens::TourContext& c) {
    auto root = screen(QStringLiteral("扫一扫"));
    platform::View* view = root->view();
    auto* picture = new ui::UrlImageView(QRectF(0, 0, 320, 504), view);
    // Fills the whole area in proportion and crops what is left over, so no empty bands show
    // behind the mask.
    picture->setContentMode(platform::ImageView::ContentMode::AspectFill);
    picture->setImageWithURL(QUrl(c.serverUrl + "/upload/house/2.jpg"));
    picture->show();
    const qreal H = view->height();
    // Created after the picture on the same parent, so it lies on top and dims it.
    auto* dim = new ui::MaskLayerView(QRectF(0, 0, 320, H), view);
    // The clear window is a 200 square in the middle: 60 on each side of a 320 wide screen, and
    // half of H less 100 from the top. With H at 504 it would run from 152 to 352.
    dim->setClearRect(QRectF(60, H / 2 - 100, 200, 200));
    dim->show();
    qorvtest::waitFor([&] { return !picture->image().isNull(); }, 15000);
    c.shot("shell-widgets-mask");
}};

}  // namespace
