// The list widgets and rich controls on a phone-sized screen: a sectioned list with its side
// index, a segmented control, a range slider and the other controls, and a web page from the
// local operator server.
#include "ScreenTour.h"

#include "harness/Ui.h"
#include "platform/core/Application.h"
#include "platform/lists/DatePicker.h"
#include "platform/views/Label.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/PageControl.h"
#include "platform/views/RangeSlider.h"
#include "platform/lists/RefreshHeader.h"
#include "platform/lists/ScrollView.h"
#include "platform/lists/SearchBar.h"
#include "platform/views/SegmentedControl.h"
#include "platform/views/Switch.h"
#include "platform/lists/TableView.h"
#include "platform/screens/ViewController.h"
#include "platform/web/WebView.h"

#include <cstdio>

namespace {

using namespace platform;

// Cities under their initial letters, with the letters down the side.
class CityList : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    // The title is set in the constructor, so it is there before the view is loaded.
    CityList() { setTitle(QStringLiteral("选择城市")); }
    // The order here is the order of the sections and of the letters down the side. Section 0 is
    // the located city, so group g is section g + 1 throughout the class.
    std::vector<std::pair<QString, QStringList>> groups = {
        {"B", {"北京市", "保定市", "包头市"}},
        {"C", {"成都市", "重庆市", "长沙市", "常州市"}},
        {"G", {"广州市", "贵阳市"}},
        {"H", {"杭州市", "合肥市", "哈尔滨市"}},
        {"N", {"南京市", "宁波市", "南宁市"}},
        {"S", {"上海市", "深圳市", "苏州市", "沈阳市"}},
        {"W", {"武汉市", "无锡市"}},
    };
    TableView* table = nullptr;

protected:
    void viewDidLoad() override
    {
        // The table is made here and not in the constructor, so the member stays null until the
        // view has loaded.
        table = new TableView(QRectF(0, 0, 320, 504), TableViewStyle::Plain, view());
        table->setDataSource(this);
        table->setDelegate(this);
        table->setSectionIndexColor(rgb(100, 100, 100));
        table->setSectionIndexBackgroundColor(Qt::transparent);
        // The refresh action is empty, so nothing here ends a refresh once it has begun. That
        // holds the refreshing state still for its picture.
        RefreshHeader::add(table, [] {}, QStringLiteral("table"));
    }
    // One more than the groups, for the located city: seven groups make eight sections.
    int numberOfSectionsInTableView(TableView&) override { return int(groups.size()) + 1; }
    // Section 0 must be tested first, as s - 1 would fall before the first group. Section 2 reads
    // groups[1], the letter C, and has four rows.
    int numberOfRowsInSection(TableView&, int s) override { return s == 0 ? 1 : int(groups[s - 1].second.size()); }
    // Equal to the height of the label built in viewForHeaderInSection; change both together.
    qreal heightForHeaderInSection(TableView&, int) override { return 30; }
    QWidget* viewForHeaderInSection(TableView&, int s) override
    {
        auto* v = new View();
        v->setBackgroundColor(rgb(245, 245, 245));
        auto* l = new Label(QRectF(12, 0, 300, 30), v);
        l->setFontSize(15);
        if (s == 0) {
            l->setText(QStringLiteral("当前定位城市"));
            l->setTextColor(rgb(92, 92, 92));
        } else {
            l->setText(groups[s - 1].first);
        }
        return v;
    }
    // All rows share one identifier, so a cell may come back from the other kind of row. Both
    // branches therefore set the text, the detail and the accessory, even where the value is
    // empty. Otherwise a city could keep the GPS定位 of the first row.
    TableViewCell* cellForRowAtIndexPath(TableView& t, const IndexPath& p) override
    {
        auto* c = t.dequeueReusableCell(QStringLiteral("CellIdentifier"));
        if (!c) c = new TableViewCell(TableViewCellStyle::Value1, QStringLiteral("CellIdentifier"));
        c->textLabel()->setFontSize(15);
        if (p.section == 0) {
            c->textLabel()->setText(QStringLiteral("成都市"));
            c->detailTextLabel()->setText(QStringLiteral("GPS定位"));
            c->setAccessoryType(TableViewCellAccessory::None);
        } else {
            // Section 3, row 1 reads groups[2], the letter G, and gives 贵阳市.
            c->textLabel()->setText(groups[p.section - 1].second[p.row]);
            c->detailTextLabel()->setText(QString());
            c->setAccessoryType(TableViewCellAccessory::DisclosureIndicator);
        }
        return c;
    }
    // Lists the groups' letters only. The located city has none, so there is one title fewer than
    // there are sections.
    QStringList sectionIndexTitlesForTableView(TableView&) override
    {
        QStringList t;
        for (auto& g : groups) t << g.first;
        return t;
    }
    // Makes up for section 0 having no letter: H is title 3 and leads to section 4.
    int sectionForSectionIndexTitle(TableView&, const QString&, int index) override { return index + 1; }
};

// The controls the client and earnings screens use.
class Controls : public ViewController {
public:
    Controls() { setTitle(QStringLiteral("控件")); }

protected:
    void viewDidLoad() override
    {
        view()->setBackgroundColor(Qt::white);
        auto* seg = new SegmentedControl({QStringLiteral("已推荐"), QStringLiteral("未推荐")});
        seg->setBackgroundColor(QColor::fromRgbF(0.9, 0.9, 0.9));
        seg->setSelectionIndicatorColor(Qt::white);
        seg->setTitleColor(rgb(170, 170, 170));
        seg->setSelectedTitleColor(rgb(60, 60, 60));
        seg->sizeToFit();
        seg->setSelectedSegmentIndex(1);
        navigationItem().titleView = seg;
        // titleView is assigned as a plain member, so the change has to be announced for the bar
        // to take it up.
        navigationItemChanged();

        auto* search = new SearchBar(QRectF(0, 0, 320, 44), view());
        search->setPlaceholder(QStringLiteral("输入电话、姓名进行搜索"));
        search->setShowsCancelButton(true);

        auto* budget = new Label(QRectF(15, 56, 290, 20), view());
        budget->setFontSize(14);
        auto* slider = new RangeSlider(QRectF(15, 84, 290, 34), view());
        slider->setMinimumValue(0);
        slider->setMaximumValue(500);
        // The limits go in before the values. 50 and 120 fit them: both lie within 0 to 500, are
        // multiples of the step 10, and are 70 apart where at least 10 is asked.
        slider->setMinimumRange(10);
        slider->setStepValue(10);
        slider->setLowerValue(50, 120, false);
        char buf[64];
        // Reads the values back from the slider, so that the label agrees with what the slider
        // holds. With 50 and 120 it ends in 50-120 (万元). Even 500-500 takes 30 bytes in UTF-8,
        // well within the buffer.
        std::snprintf(buf, sizeof buf, "预算金额  %d-%d (万元)", int(slider->lowerValue()), int(slider->upperValue()));
        budget->setText(QString::fromUtf8(buf));

        auto* switchLabel = new Label(QRectF(15, 132, 200, 31), view());
        switchLabel->setText(QStringLiteral("消息提醒"));
        switchLabel->setFontSize(15);
        auto* sw = new Switch(QRectF(254, 132, 51, 31), view());
        sw->setOn(true);

        auto* pages = new ScrollView(QRectF(0, 176, 320, 110), view());
        pages->setPagingEnabled(true);
        // Three pages side by side, 960 wide. The loop places them at 0, 320 and 640, so the page
        // width, the count and the content size have to change together.
        pages->setContentSize(QSizeF(320 * 3, 110));
        const QColor colours[] = {rgb(255, 120, 100), rgb(90, 160, 230), rgb(110, 190, 120)};
        for (int i = 0; i < 3; ++i) {
            auto* page = new Label(QRectF(320 * i, 0, 320, 110));
            page->setBackgroundColor(colours[i]);
            page->setTextAlignment(Qt::AlignCenter);
            page->setTextColor(Qt::white);
            page->setText(QStringLiteral("第%1页").arg(i + 1));
            pages->addSubview(page);
        }
        // An offset of one page width shows the second page. The dots are not tied to the scroll
        // view here, so their current page, counted from 0, is set to 1 by hand to match.
        pages->setContentOffset(QPointF(320, 0));
        // Lies over the lowest 30 points of the pages, which end at 286. It is made after the
        // scroll view, and Qt stacks later siblings on top.
        auto* dots = new PageControl(QRectF(0, 256, 320, 30), view());
        dots->setNumberOfPages(3);
        dots->setCurrentPage(1);

        auto* picker = new DatePicker(QRectF(0, 290, 320, 216), view());
        // Fixed dates keep the picture from changing with the day it is taken. The date shown is a
        // week after the minimum, so the minimum does not cut it off.
        picker->setMinimumDate(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
        picker->setDate(QDateTime(QDate(2026, 12, 20), QTime(14, 30)));
    }
};

// Shows one web page and counts how its loading ends. The stop polls the two counters from
// outside, so they are public.
class WebPage : public ViewController, public WebViewDelegate {
public:
    explicit WebPage(QString url) : m_url(std::move(url)) { setTitle(QStringLiteral("关于我们")); }
    int finished = 0;
    int failed = 0;

protected:
    void viewDidLoad() override
    {
        auto* web = new WebView(QRectF(0, 0, 320, 504), view());
        // The delegate is in place before the request, so that an early finish or failure is
        // counted too.
        web->setDelegate(this);
        web->loadRequest(QUrl(m_url), 30);
    }
    void webViewDidFinishLoad(WebView&) override { ++finished; }
    // Counted as well, so that a page that fails ends the stop's wait without running to the
    // limit.
    void didFailLoadWithError(WebView&, const QString&) override { ++failed; }

private:
    QString m_url;
};

screens::Register lists{60, "lists-table", [](screens::TourContext& c) {
    auto root = std::make_shared<CityList>();
    Application::instance()->setRootViewController(NavigationController::create(root));
    // The table exists only after the view has loaded, so this wait comes before root->table is
    // used.
    screens::waitForRest();
    c.shot("lists-table");
    // Section 4 is the letter H, groups[3], as section 0 is the located city.
    root->table->scrollToRow({4, 0}, TableViewScrollPosition::Top, false);
    screens::waitForRest();
    c.shot("lists-table-scrolled");
    // Back to the top first, as the refresh header belongs above the first row.
    root->table->setContentOffset(QPointF(0, 0));
    // Finds the header that viewDidLoad added to this table. Its text is set before the refresh
    // begins, so the picture shows the new wording.
    if (auto* header = RefreshHeader::of(root->table)) {
        header->setRefreshingText(QStringLiteral("正在努力加载中..."));
        header->beginRefreshing();
    }
    screens::waitForRest();
    c.shot("lists-table-refreshing");
}};

screens::Register controls{61, "lists-controls", [](screens::TourContext& c) {
    Application::instance()->setRootViewController(NavigationController::create(std::make_shared<Controls>()));
    screens::waitForRest();
    c.shot("lists-controls");
}};

screens::Register web{62, "lists-webview", [](screens::TourContext& c) {
    auto page = std::make_shared<WebPage>(c.serverUrl + "/qorvagent/html/aboutus.html");
    Application::instance()->setRootViewController(NavigationController::create(page));
    // Either outcome ends the wait. The page's address is on the tour's own server, taken from the
    // context.
    qorvtest::waitFor([&] { return page->finished > 0 || page->failed > 0; }, 20000);
    // Let the page paint.
    c.waitForPictures();
    c.shot("lists-webview");
}};

}  // namespace
