#include "ui/InfoViewController.h"

#include "platform/views/AlertView.h"
#include "platform/kits/Analytics.h"
#include "platform/core/Application.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/ProgressHUD.h"
#include "support/ValidateHelper.h"
#include "support/Values.h"
#include "ui/TableViewCell.h"
#include "ui/UiStyle.h"
#include "ui/UiTexts.h"

#include <QJsonArray>

namespace ui {

InfoViewController::InfoViewController() = default;

InfoViewController::~InfoViewController()
{
    if (m_mainTable) {
        m_mainTable->setDataSource(nullptr);
        m_mainTable->setDelegate(nullptr);
    }
    if (m_wifi) m_wifi->setDelegate(static_cast<wifiBtnDelegate*>(nullptr));
}

QString InfoViewController::timeKeyForType(const QString& mtype)
{
    return support::Values::intValue(QJsonValue(mtype)) == 1 ? QStringLiteral("m_1") : QStringLiteral("m_2");
}

std::vector<QJsonObject> InfoViewController::rowsFromAnswer(const api::Answer& answer)
{
    std::vector<QJsonObject> rows;
    if (!answer) return rows;
    const QJsonValue data = answer->value(QStringLiteral("data"));
    if (!data.isArray()) return rows;
    for (const QJsonValue& v : data.toArray())
        if (v.isObject()) rows.push_back(v.toObject());
    return rows;
}

void InfoViewController::viewDidLoad()
{
    setTitle(texts::messagesTitle());
    platform::View* root = view();
    root->setBackgroundColor(style::listBackground());
    m_mainTable = new platform::TableView(QRectF(0, 0, root->width(), root->height()),
                                          platform::TableViewStyle::Plain, root);
    m_mainTable->setBackgroundColor(style::listBackground());
    m_mainTable->setDataSource(this);
    m_mainTable->setDelegate(this);
    m_mainTable->show();

    const QSize screen = platform::Application::screenSize();
    const QRectF full(0, 0, screen.width(), screen.height());
    m_empty = new NoResurceView(full, texts::noMessages());
    m_mainTable->addSubview(m_empty);
    m_empty->setHidden(true);

    m_wifi = new wifiView(full, root);
    m_wifi->setDelegate(static_cast<wifiBtnDelegate*>(this));
    m_wifi->setHidden(true);

    QPointer<InfoViewController> self = this;
    connect(root, &platform::View::layoutChanged, this, [self] {
        if (self && self->m_mainTable)
            self->m_mainTable->setFrame(QRectF(0, 0, self->view()->width(), self->view()->height()));
    });

    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), QString());
    m_cellRegistered = false;
    gethttpData();
}

void InfoViewController::gethttpData()
{
    platform::ProgressHUD::show(texts::pleaseWait());
    m_client = api::HttpClient::create();
    // The answer reaches this screen even when it was left meanwhile: the blocks hold it.
    auto self = sharedAs<InfoViewController>();
    QJsonObject fields;
    fields.insert(QStringLiteral("mtype"), m_mtype);
    m_client->postURLRequestWithValuesDictionary(
        fields, QStringLiteral("home/msglist"), [self](const api::Answer& answer) { self->answered(answer); },
        [self](const api::HttpError&) { self->failed(); });
}

void InfoViewController::answered(const api::Answer& answer)
{
    platform::ProgressHUD::dismiss();
    if (m_wifi) m_wifi->setHidden(true);
    m_rows = rowsFromAnswer(answer);
    if (m_rows.empty()) {
        if (m_empty) m_empty->setHidden(false);
        if (m_mainTable) m_mainTable->reloadData();
        return;
    }
    if (m_empty) m_empty->setHidden(true);
    // The first message is the newest; keep its time only when it is one.
    const QJsonValue time = m_rows.front().value(QStringLiteral("CreateTime"));
    if (time.isString() && !time.toString().isEmpty())
        support::ValidateHelper::writeUserDefaultObjectValue(time, timeKeyForType(m_mtype));
    if (m_mainTable) m_mainTable->reloadData();
}

void InfoViewController::failed()
{
    platform::ProgressHUD::dismiss();
    if (m_wifi) {
        m_wifi->setHidden(false);
        m_wifi->raise();
    }
}

void InfoViewController::wifiBtnDelegateResult() { gethttpData(); }

void InfoViewController::leftBarBtnAction(platform::Button*)
{
    if (auto nav = navigationController()) nav->popViewController(true);
}

int InfoViewController::numberOfRowsInSection(platform::TableView&, int) { return int(m_rows.size()); }

platform::TableViewCell* InfoViewController::cellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path)
{
    if (!m_cellRegistered) {
        table.registerCell(QString::fromLatin1(TableViewCell::kReuseIdentifier), [] { return new TableViewCell(); });
        m_cellRegistered = true;
    }
    auto* cell = static_cast<TableViewCell*>(table.dequeueReusableCell(QString::fromLatin1(TableViewCell::kReuseIdentifier)));
    if (path.row >= 0 && path.row < int(m_rows.size())) cell->initWithDictionary(m_rows[size_t(path.row)]);
    return cell;
}

void InfoViewController::didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path)
{
    table.deselectRow(path, true);
    if (path.row < 0 || path.row >= int(m_rows.size())) return;
    const QJsonObject& message = m_rows[size_t(path.row)];
    using support::ValidateHelper;
    platform::AlertView::create(ValidateHelper::judgeisNSStringNull(message.value("Title"), 1),
                                ValidateHelper::judgeisNSStringNull(message.value("Content"), 1), nullptr,
                                texts::ok())
        ->show();
}

void InfoViewController::viewWillAppear(bool animated)
{
    UIBaseViewController::viewWillAppear(animated);
    platform::Analytics::beginLogPageView(texts::messagesPage());
}

void InfoViewController::viewWillDisappear(bool animated)
{
    UIBaseViewController::viewWillDisappear(animated);
    platform::Analytics::endLogPageView(texts::messagesPage());
}

}  // namespace ui
