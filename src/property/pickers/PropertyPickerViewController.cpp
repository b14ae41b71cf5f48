#include "property/pickers/PropertyPickerViewController.h"

#include "platform/core/Application.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/AlertView.h"
#include "platform/views/ProgressHUD.h"
#include "property/pickers/PickerOutcomes.h"
#include "property/pickers/PickerTexts.h"
#include "ui/UiStyle.h"

#include <QJsonArray>

namespace property {

namespace t = pickers::texts;

namespace {
constexpr qreal kBarHeight = 40;

std::optional<QJsonArray> itemsOf(const QJsonObject& answer)
{
    const QJsonValue items = answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("item"));
    if (items.isArray()) return items.toArray();
    return std::nullopt;
}
}  // namespace

PropertyPickerViewController::PropertyPickerViewController(PickerKind kind) : m_filter(kind) {}

PropertyPickerViewController::~PropertyPickerViewController()
{
    if (m_bar) {
        m_bar->setDropDownDataSource(nullptr);
        m_bar->setDropDownDelegate(nullptr);
    }
}

const std::vector<HouseListItem>& PropertyPickerViewController::rows() const
{
    static const std::vector<HouseListItem> none;
    return m_list ? m_list->rows() : none;
}

void PropertyPickerViewController::viewDidLoad()
{
    setTitle(pickerTitle());
    platform::View* root = view();
    root->setBackgroundColor(ui::style::listBackground());

    m_listHost = new platform::View(root);
    m_table = new platform::TableView(platform::TableViewStyle::Plain, m_listHost);
    m_table->setBackgroundColor(ui::style::listBackground());
    // No separator lines below the last row.
    m_table->setTableFooterView(new QWidget());

    ui::PagedListOptions o;
    o.path = QStringLiteral("home/houselist");
    o.pageSize = 10;
    o.moreOnlyWhenLastFull = true;
    // The next page is asked for when a scroll comes to rest at the end, however it was scrolled.
    o.loadMoreAtScrollEnd = true;
    o.check = ui::PagedListOptions::Check::ResultAndErrcode;
    o.alertWhenRefused = true;
    o.alertWhenFailed = true;
    o.rowsOf = itemsOf;
    o.refreshHud = t::kPleaseWait;
    o.loadMoreHud = t::kPleaseWait;
    o.refreshDateKey = QString::fromLatin1(metaObject()->className());
    o.emptyText = emptyText();
    o.networkPlaceholder = pagePlaceholder();
    o.rowHeight = 109;
    o.sectionHeaderHeight = 10;
    // A page the server refused by its "result" (a body that is no JSON object has none) is told
    // apart from one refused by "errcode" alone: the recommending picker lays its network
    // placeholder over the list for the first, and only an alert says the second.
    o.judge = [weak = weakAs<PropertyPickerViewController>()](const api::Answer& answer) {
        const ListAnswer read = readListAnswer(true, answer);
        if (auto self = weak.lock()) self->m_pageRefusedByResult = !read.resultOk;
        return read.accepted ? ui::PagedListOptions::Verdict::Rows : ui::PagedListOptions::Verdict::Refused;
    };
    Binder::RowSettings rs;
    rs.parse = [](const QJsonObject& o) { return std::optional<HouseListItem>(HouseListItem::fromJson(o)); };
    rs.idOf = [](const HouseListItem& item) { return item.sid; };
    m_list = Binder::create(weakAs<PropertyPickerViewController>(), m_table, o, rs);
    m_list->onOutcome = [weak = weakAs<PropertyPickerViewController>()](const ui::PageRequest&, const ui::PageOutcome& out) {
        if (auto self = weak.lock()) self->pageOutcome(out);
    };
    configureList(*m_list);

    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), QString());

    m_bar = ui::DropDownListView::initWithFrame(QRectF(0, 0, root->width(), kBarHeight), this, this, root);
    if (m_bar) m_bar->setMSuperView(root);

    m_wifi = new ui::wifiView(QRectF(QPointF(0, 0), QSizeF(platform::Application::screenSize())),
                              districtsPlaceholderOverBar() ? static_cast<QWidget*>(root) : m_listHost.data());
    m_wifi->setDelegate(weakAs<ui::wifiBtnDelegate>());
    m_wifi->setHidden(true);

    layoutViews();
    QPointer<PropertyPickerViewController> self = this;
    connect(root, &platform::View::layoutChanged, this, [self] {
        if (self) self->layoutViews();
    });
    homeArealist();
}

void PropertyPickerViewController::layoutViews()
{
    platform::View* root = viewIfLoaded();
    if (!root || !m_listHost || !m_table) return;
    const qreal w = root->width();
    m_listHost->setFrame(QRectF(0, kBarHeight, w, std::max<qreal>(0, root->height() - kBarHeight)));
    m_table->setFrame(QRectF(0, 0, w, m_listHost->height()));
    if (m_bar) m_bar->raise();
    if (m_wifi && districtsPlaceholderOverBar()) m_wifi->raise();
}

ui::RequestFields PropertyPickerViewController::requestFields() const
{
    ui::RequestFields fields = listFields();
    fields.insert(QStringLiteral("areaid"), m_filter.areaId());
    fields.insert(QStringLiteral("housetype"), m_filter.houseType());
    return fields;
}

void PropertyPickerViewController::homeArealist()
{
    const platform::ProgressHUD::Ticket hud = platform::ProgressHUD::show(t::kPleaseWait);
    if (!m_client) m_client = api::HttpClient::create();
    QJsonObject fields;
    fields.insert(QStringLiteral("cityid"), QStringLiteral("273"));
    // The answer reaches the screen even after it was left: the blocks hold it. It ends only its
    // own spinner.
    auto self = sharedAs<PropertyPickerViewController>();
    m_client->postURLRequestWithValuesDictionary(
        fields, QStringLiteral("home/arealist"),
        [self, hud](const api::Answer& answer) {
            platform::ProgressHUD::dismiss(hud);
            self->districtsAnswered(true, answer);
        },
        [self, hud](const api::HttpError&) {
            platform::ProgressHUD::dismiss(hud);
            self->districtsAnswered(false, std::nullopt);
        });
}

void PropertyPickerViewController::districtsAnswered(bool ok, const api::Answer& answer)
{
    const DistrictsOutcome out = ok ? m_filter.districtsAnswered(answer) : m_filter.districtsFailed();
    if (m_wifi) {
        m_wifi->setHidden(!out.showNetworkError);
        if (out.showNetworkError) m_wifi->raise();
    }
    if (out.askFirstPage) getData();
    if (out.alert) platform::AlertView::create(t::kTip, out.alertMessage, nullptr, t::kOk)->show();
}

void PropertyPickerViewController::pageOutcome(const ui::PageOutcome& out)
{
    if (out.superseded) return;
    // Rows that arrive are what the broker came for: no placeholder stays over them, whichever
    // request it was shown for.
    if (out.pageArrived && m_wifi) m_wifi->setHidden(true);
    // Over rows already shown the alert alone says it: they stay in sight.
    if (out.refused && m_pageRefusedByResult && m_list && m_list->rows().empty()) {
        if (ui::wifiView* wifi = m_list ? m_list->networkErrorView() : nullptr) {
            wifi->setHidden(false);
            wifi->raise();
        }
    }
    m_pageRefusedByResult = false;
}

void PropertyPickerViewController::getData()
{
    if (m_list) m_list->refresh(requestFields());
}

void PropertyPickerViewController::chooseAtSection(int section, int index)
{
    m_filter.choose(m_filter.column(section).value(index));
    // Rows that came without the districts took their placeholder and its retry away: a choice
    // from the district column, which then holds only its title row, asks for them again, and
    // page 1 follows their answer.
    if (section == 0 && !m_filter.hasDistricts()) {
        homeArealist();
        return;
    }
    getData();
}

void PropertyPickerViewController::wifiBtnDelegateResult()
{
    if (m_filter.hasDistricts()) getData();
    else homeArealist();
}

void PropertyPickerViewController::leftBarBtnAction(platform::Button*)
{
    if (auto nav = navigationController()) nav->popViewController(true);
}

}  // namespace property
