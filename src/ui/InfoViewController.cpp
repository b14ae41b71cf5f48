#include "ui/InfoViewController.h"

#include "platform/views/AlertView.h"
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

InfoViewController::~InfoViewController() = default;

const std::vector<QJsonObject>& InfoViewController::rows() const
{
    static const std::vector<QJsonObject> none;
    return m_list ? m_list->rows() : none;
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
    m_mainTable->show();

    PagedListOptions o;
    o.path = QStringLiteral("home/msglist");
    o.pageSize = 0;
    // A refusal (an expired sign-in) is no empty list: it says the server's message and leaves
    // the rows as they were. A body that cannot be read shows the network placeholder, as a lost
    // connection does.
    o.check = PagedListOptions::Check::ResultAndErrcode;
    o.unreadableShowsNetworkError = true;
    o.refreshHud = texts::pleaseWait();
    o.emptyText = texts::noMessages();
    // An empty answer shows the placeholder over the table, which is left as it was.
    o.keepRowsWhenFirstPageEmpty = true;
    o.rowHeight = 90;
    o.sectionHeaderHeight = 10;
    o.sectionFooterHeight = 0.00001;
    m_list = PagedListBinder<>::create(weakAs<InfoViewController>(), m_mainTable, o);
    m_list->setCell<TableViewCell>(QString::fromLatin1(TableViewCell::kReuseIdentifier),
                                   [](TableViewCell& cell, const QJsonObject& message, const platform::IndexPath&) {
                                       cell.initWithDictionary(message);
                                   });
    m_list->onSelect = [this](const QJsonObject& message, const platform::IndexPath&) { showMessage(message); };
    m_list->onPage = [this](const PageRequest&, const api::Answer& answer) { answered(answer); };

    QPointer<InfoViewController> self = this;
    connect(root, &platform::View::layoutChanged, this, [self] {
        if (self && self->m_mainTable)
            self->m_mainTable->setFrame(QRectF(0, 0, self->view()->width(), self->view()->height()));
    });

    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), QString());
    gethttpData();
}

void InfoViewController::gethttpData()
{
    if (m_list) m_list->refresh({{QStringLiteral("mtype"), m_mtype}});
}

void InfoViewController::answered(const api::Answer& answer)
{
    // An empty answer leaves the rows shown under the placeholder, so look at the answer itself.
    const std::vector<QJsonObject> arrived = rowsFromAnswer(answer);
    if (arrived.empty()) return;
    // The first message is the newest; keep its time only when it is one.
    const QJsonValue time = arrived.front().value(QStringLiteral("CreateTime"));
    if (time.isString() && !time.toString().isEmpty())
        support::ValidateHelper::writeUserDefaultObjectValue(time, timeKeyForType(m_mtype));
}

void InfoViewController::leftBarBtnAction(platform::Button*)
{
    if (auto nav = navigationController()) nav->popViewController(true);
}

void InfoViewController::showMessage(const QJsonObject& message)
{
    using support::ValidateHelper;
    const QString title = ValidateHelper::judgeisNSStringNull(message.value("Title"), 1);
    const QString content = ValidateHelper::judgeisNSStringNull(message.value("Content"), 1);
    // A record with nothing to read opens nothing rather than an empty alert.
    if (title.trimmed().isEmpty() && content.trimmed().isEmpty()) return;
    platform::AlertView::create(title, content, nullptr, texts::ok())->show();
}

QString InfoViewController::analyticsPageName() const
{
    return texts::messagesPage();
}

}  // namespace ui
