/*
 * Shows one client's details as a table and starts the broker's actions on that client: call,
 * message, edit, recommend further, book a viewing car. Loading runs from getData or reloadQuietly
 * through load to getcustomerGetcustomerdetailWithStatus, which replaces m_record and reloads the
 * table; the table methods then build their rows from that record. Section 0 is the client, and
 * section n is recommendation n - 1, a shift the row, height and button code share. m_huds holds
 * one entry per load sent, so an entry has to be pushed before load is called. m_hasRecord tells
 * whether a record has arrived yet, and the edit and recommend actions do nothing until it has.
 */
#include "clients/detail/ClientDetailViewController.h"
#include "ui/UiTexts.h"

#include "clients/booking/ContactShowingsCarViewController.h"
#include "clients/form/NowRecommendViewController.h"
#include "property/pickers/NowPropertyViewController.h"

#include "clients/ClientStyle.h"
#include "clients/ClientTexts.h"
#include "clients/ClientValues.h"
#include "clients/detail/ClientDetails3Cell.h"
#include "platform/core/Application.h"
#include "platform/kits/Dialer.h"
#include "platform/lists/RefreshControl.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/AlertView.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "support/Dial.h"
#include "support/ValidateHelper.h"
#include "ui/BrokerActs.h"

namespace clients {

namespace {
// Added to the section to tag its booking button: section 1 gets tag 10, section 2 gets 11. The
// tap itself goes by the index captured in the button's target, not by this tag.
constexpr int kBookingTagBase = 9;
// Room for the hotline button, which starts at 10 and is 44 high: it ends at 54 and leaves 20
// below it.
constexpr qreal kFooterHeight = 74;
}  // namespace

ClientDetailViewController::ClientDetailViewController(const QString& lcid) : m_lcid(lcid)
{
    setTitle(texts::detailTitle());
}

// The table was given plain pointers to this object as data source and delegate. They are cleared
// here so that a table still alive after this point cannot call into a destroyed screen.
ClientDetailViewController::~ClientDetailViewController()
{
    if (m_mainTable) {
        m_mainTable->setDataSource(nullptr);
        m_mainTable->setDelegate(nullptr);
    }
}

// Created on first use and then kept, so the loads of this screen share one client and one
// delegate. The delegate is passed as a weak pointer, which does not keep the screen alive while a
// request is out.
api::HttpClient& ClientDetailViewController::httpClient()
{
    if (!m_client) {
        m_client = api::HttpClient::create();
        m_client->setDelegate(weakAs<ClientDetailViewController>());
    }
    return *m_client;
}

void ClientDetailViewController::viewDidLoad()
{
    setTitle(texts::detailTitle());
    platform::View* root = view();
    root->setBackgroundColor(style::background());
    m_mainTable = new platform::TableView(QRectF(0, 0, root->width(), root->height()), platform::TableViewStyle::Plain,
                                          root);
    m_mainTable->setBackgroundColor(style::background());
    m_mainTable->setDataSource(this);
    m_mainTable->setDelegate(this);
    m_mainTable->show();
    QPointer<ClientDetailViewController> self = this;
    // Frames are set by hand, so both the table and the placeholder have to follow each layout
    // change. The placeholder is created only after a failed load, hence the null check.
    connect(root, &platform::View::layoutChanged, this, [self] {
        if (!self) return;
        const QRectF all(0, 0, self->view()->width(), self->view()->height());
        if (self->m_mainTable) self->m_mainTable->setFrame(all);
        if (self->m_wifi) self->m_wifi->setFrame(all);
    });
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QStringLiteral("edit_n.png"),
                                      QStringLiteral("edit_p.png"), QString());
    nameBarButtons(QString(), ui::texts::editName());
    m_refreshControl = new platform::RefreshControl(QRectF(0, 0, m_mainTable->width(), 100));
    // A pull has already started the control when this runs; load sees isRefreshing and does not
    // start it a second time.
    m_refreshControl->addTarget([self] { if (self) self->getData(); });
    m_mainTable->addSubview(m_refreshControl);
    // A recommendation of this client (from the picker this screen opened, or from a building)
    // changes the count left and the properties: ask again, quietly. An edit is reported by the
    // form itself (addClientDelegateWithRefresh).
    std::weak_ptr<ClientDetailViewController> weak = weakAs<ClientDetailViewController>();
    // The observer captures a weak pointer and locks it for each note, so a note that comes after
    // the screen has gone does nothing. Notes whose cids do not include this client are ignored.
    platform::NotificationCenter::defaultCenter().addObserver(
        weak, ui::acts::kClientsRecommended, [weak](const platform::Notification& note) {
            auto screen = weak.lock();
            if (screen && ui::acts::Recommended::from(note).cids.contains(screen->m_lcid)) screen->reloadQuietly();
        });
    // Comes last, so the table and the refresh control exist before the first request goes out and
    // its answer can fill them.
    getData();
}

void ClientDetailViewController::reloadQuietly()
{
    // The 0 stands for a load without an indicator and keeps the queue in step with the requests.
    // With a normal load's ticket 7 followed by a quiet load the queue is 7, 0: the first answer
    // dismisses 7 and the second takes off the 0.
    m_huds.push_back(0);
    load();
}

void ClientDetailViewController::getData()
{
    m_huds.push_back(platform::ProgressHUD::show(texts::pleaseWait()));
    load();
}

void ClientDetailViewController::load()
{
    api::HttpClient& c = httpClient();
    // Also starts the pull indicator for loads that no pull began, such as the first one; the
    // answer ends it whatever its kind.
    if (m_refreshControl && !m_refreshControl->isRefreshing()) m_refreshControl->beginRefreshing();
    c.postcustomerGetcustomerdetailWithcid(m_lcid);
}

void ClientDetailViewController::showAlert(const QString& message)
{
    platform::AlertView::create(texts::alertTitle(), message, nullptr, texts::ok())->show();
}

void ClientDetailViewController::getcustomerGetcustomerdetailWithStatus(bool status, const api::Answer& result)
{
    // Each answer ends the indicator of one load (a quiet one has none): another screen's, and a
    // message shown meanwhile (an edit's "保存成功"), stay.
    if (!m_huds.empty()) {
        platform::ProgressHUD::dismiss(m_huds.front());
        m_huds.pop_front();
    }
    if (m_refreshControl) m_refreshControl->endRefreshing();
    // A request that failed is passed on as an empty answer, whatever result came with it, so the
    // switch below is the one place that tells the outcomes apart.
    const ClientDetailAnswer answer = ClientDetailAnswer::fromAnswer(status ? result : std::nullopt);
    switch (answer.kind) {
    case ClientDetailAnswer::Kind::Failed:
        // Without a client from an earlier answer the rows would only frame empty texts: the
        // network placeholder covers them and offers to load again.
        if (!m_hasRecord && viewIfLoaded()) {
            if (!m_wifi) {
                m_wifi = new ui::wifiView(QRectF(0, 0, view()->width(), view()->height()), view());
                m_wifi->setDelegate(std::weak_ptr<ui::wifiBtnDelegate>(weakAs<ClientDetailViewController>()));
            }
            // The placeholder is made once and reused after later failures, so it has to be shown
            // and raised above the table each time.
            m_wifi->show();
            m_wifi->raise();
        }
        showAlert(texts::networkError());
        return;
    case ClientDetailAnswer::Kind::Refused:
        showAlert(answer.message);
        return;
    case ClientDetailAnswer::Kind::NoData:
        platform::ProgressHUD::showErrorWithStatus(texts::detailDataError());
        // Leaves the screen only while it is on top. A quiet reload can be answered while the edit
        // form or a picker lies above, and popping then would close that screen instead.
        if (auto nav = navigationController())
            if (nav->topViewController().get() == this) nav->popViewController(true);
        return;
    case ClientDetailAnswer::Kind::Record:
        break;
    }
    // The expanded section and count stay as they were.
    m_record = answer.record;
    // Stays set from here on, as later failures do not clear it; from now on the edit form can
    // open.
    m_hasRecord = true;
    if (m_wifi) m_wifi->hide();
    if (m_mainTable) m_mainTable->reloadData();
}

// The retry from the placeholder. If this load fails as well, m_hasRecord is still false and the
// placeholder comes back.
void ClientDetailViewController::wifiBtnDelegateResult()
{
    if (m_wifi) m_wifi->hide();
    getData();
}

// ---- Actions ----

void ClientDetailViewController::messageTag(int)
{
    // Asked before the composer is built, so a device that cannot send texts gets an explanation
    // instead of a composer.
    if (!platform::MessageComposeViewController::canSendText()) {
        showAlert(texts::noSms());
        return;
    }
    auto composer = std::make_shared<platform::MessageComposeViewController>();
    // The client's number as the dialler would take it: dial characters only.
    composer->setRecipients({support::Dial::dialCharacters(m_record.phone)});
    composer->setBody(QString());
    composer->setMessageComposeDelegate(weakAs<ClientDetailViewController>());
    // The composer's title names who the message goes to.
    composer->setTitle(m_record.name);
    presentViewController(composer, true);
}

void ClientDetailViewController::messageComposeViewControllerDidFinishWithResult(
    platform::MessageComposeViewController&, Result result)
{
    // The composer is closed first, without animation, and for each of the three results; the
    // message then appears over this screen.
    dismissViewController(false);
    switch (result) {
    case Result::Sent: platform::ProgressHUD::showSuccessWithStatus(texts::smsSent()); break;
    case Result::Failed: platform::ProgressHUD::showErrorWithStatus(texts::smsFailed()); break;
    case Result::Cancelled: platform::ProgressHUD::showErrorWithStatus(texts::smsCancelled()); break;
    }
}

void ClientDetailViewController::phoneTag(int) { platform::Dialer::dial(QUrl(support::Dial::urlFor(m_record.phone))); }

// The number is read from the stored settings at each tap, so a value changed there is used by the
// next call without reloading this screen.
void ClientDetailViewController::cellBrokerAction()
{
    const QString serviceTel =
        ClientValues::text(support::ValidateHelper::readUserDefaultObjectValueForKey(QStringLiteral("servicetel")));
    platform::Dialer::dial(QUrl(support::Dial::urlFor(serviceTel)));
}

// Repeats the condition that lets the button accept taps, so a call by another route still cannot
// open the picker without a record or when no further recommendation is allowed.
void ClientDetailViewController::action()
{
    if (!m_hasRecord || !m_record.canRecommendFurther()) return;
    openPropertyPicker(m_record.cid);
}

// The index was captured when the row was built, and the record may have been replaced by a
// shorter one since. It is therefore checked against the current list, and bookable is read again
// from the current item.
void ClientDetailViewController::contBtnClick(int recommendation)
{
    if (recommendation < 0 || recommendation >= recommendationCount()) return;
    const RecommendationItem& item = m_record.recommendations[size_t(recommendation)];
    if (!item.look().bookable) return;
    openCarBooking(item);
}

void ClientDetailViewController::leftBarBtnAction(platform::Button*)
{
    if (auto nav = navigationController()) nav->popViewController(true);
}

void ClientDetailViewController::rightBarBtnAction(platform::Button*) { openEditForm(); }

void ClientDetailViewController::addClientDelegateWithRefresh(bool)
{
    // Quietly, under the pull indicator: the form's "保存成功" stays on screen meanwhile.
    reloadQuietly();
}

// The form gets the raw record to edit and the client's id, and is marked as not adding. After
// saving it reports through addClientDelegateWithRefresh, which loads the details again.
void ClientDetailViewController::openEditForm()
{
    // Nothing to edit before the record has arrived.
    if (!m_hasRecord) return;
    auto form = std::make_shared<NowRecommendViewController>(m_record.raw);
    form->setLIsadd(false);
    form->setLcid(m_lcid);
    // The details show the edit as soon as it is saved.
    form->setAddClientDelegate(weakAs<ClientDetailViewController>());
    if (auto nav = navigationController()) nav->pushViewController(form, true);
}

void ClientDetailViewController::openPropertyPicker(const QString& cid)
{
    // Without the client's name: the picker then asks its question without one.
    auto picker = property::NowPropertyViewController::create();
    picker->setLcid(cid);
    if (auto nav = navigationController()) nav->pushViewController(picker, true);
}

void ClientDetailViewController::openCarBooking(const RecommendationItem& recommendation)
{
    // This client to the recommendation's property; the client cannot be changed there.
    auto form = std::make_shared<ContactShowingsCarViewController>();
    // All fields are set before the form is pushed, so they are in place whenever it builds its
    // view. The property comes from the recommendation, the client from the loaded record.
    form->setIsnews(false);
    form->setLsid(recommendation.sid);
    form->setLhname(recommendation.house);
    form->setCid(m_record.cid);
    form->setCname(m_record.name);
    form->setCphone(m_record.phone);
    form->setCsex(m_record.sexFlag());
    if (auto nav = navigationController()) nav->pushViewController(form, true);
}

// ---- Table ----

int ClientDetailViewController::numberOfSectionsInTableView(platform::TableView&)
{
    // The client's section is there even before a record arrives; each recommendation adds one
    // more, so 3 recommendations give sections 0 to 3.
    return 1 + recommendationCount();
}

int ClientDetailViewController::numberOfRowsInSection(platform::TableView&, int section)
{
    if (section == 0) return 2;
    // One section and one count are kept for the whole table, so at most one recommendation shows
    // its second row, the updates.
    return section == m_expandedSection && m_expandedCount == 2 ? 2 : 1;
}

platform::TableViewCell* ClientDetailViewController::cellForRowAtIndexPath(platform::TableView& table,
                                                                           const platform::IndexPath& path)
{
    if (path.section == 0 && path.row == 0) {
        const QString id = QString::fromLatin1(ClientDetails1Cell::kReuseIdentifier);
        if (!table.isRegistered(id)) table.registerCell(id, [] { return new ClientDetails1Cell(); });
        auto* cell = static_cast<ClientDetails1Cell*>(table.dequeueReusableCell(id));
        cell->setCellDelegate(weakAs<ClientDetailViewController>());
        cell->userName()->setText(m_record.name);
        cell->userSex()->setText(m_record.sex);
        cell->userPhone()->setText(m_record.phone);
        return cell;
    }
    if (path.section == 0) {
        const QString id = QString::fromLatin1(ClientDetails2Cell::kReuseIdentifier);
        if (!table.isRegistered(id)) table.registerCell(id, [] { return new ClientDetails2Cell(); });
        auto* cell = static_cast<ClientDetails2Cell*>(table.dequeueReusableCell(id));
        cell->conutText()->setText(m_record.wishesText());
        cell->setClient(weakAs<ClientDetailViewController>());
        // The count left shows as soon as the record is here, with or without recommendations.
        if (m_hasRecord) {
            cell->nowBtn()->setTitle(texts::recommendFurther());
            cell->recommendLeft()->setText(m_record.recommendLeftText());
        } else {
            // The cell may be a reused one that still shows an earlier text, so the count is
            // emptied explicitly while there is no record.
            cell->recommendLeft()->setText(QString());
        }
        const bool canRecommend = m_record.canRecommendFurther();
        const QColor colour = canRecommend ? style::accentRed() : style::disabledGrey();
        cell->nowBtn()->setBorder(1, colour);
        cell->nowBtn()->setCornerRadius(4);
        cell->nowBtn()->setTitleColor(colour);
        // Colour and taps follow the same flag, so a grey button is also one that does not react.
        cell->setNowBtnAcceptsTaps(canRecommend);
        return cell;
    }
    const int index = path.section - 1;
    if (path.row == 0) {
        const QString id = QString::fromLatin1(ClientDetails3Cell::kReuseIdentifier);
        if (!table.isRegistered(id)) table.registerCell(id, [] { return new ClientDetails3Cell(); });
        auto* cell = static_cast<ClientDetails3Cell*>(table.dequeueReusableCell(id));
        // Outside the list the cell is returned unfilled: the table needs a cell for the row, but
        // there is no item to read.
        if (index < 0 || index >= recommendationCount()) return cell;
        const RecommendationItem& item = m_record.recommendations[size_t(index)];
        cell->initWIthDict(item);
        const RecommendationItem::Look look = item.look();
        platform::Button* button = cell->contBtn();
        button->setBorder(0.5, look.borderRed ? style::systemRed() : style::systemLightGrey());
        button->setTag(path.section + kBookingTagBase);
        // A reused cell keeps the targets of the row it served before. Without this a cell that
        // went from index 0 to index 2 would book both properties on one tap.
        button->removeAllTargets();
        // The button books the property of its own row, whatever is expanded meanwhile.
        QPointer<ClientDetailViewController> self = this;
        button->addTarget([self, index] { if (self) self->contBtnClick(index); });
        // Set in both directions because cells are reused. While it is set, Qt passes the tap on
        // as if the button were not there, so it does not reach the booking.
        button->setAttribute(Qt::WA_TransparentForMouseEvents, !look.bookable);
        return cell;
    }
    // The updates of the recommendation, one line each.
    auto* cell = new platform::TableViewCell(platform::TableViewCellStyle::Default, QStringLiteral("updates"));
    cell->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    if (index < 0 || index >= recommendationCount()) return cell;
    const RecommendationItem& item = m_record.recommendations[size_t(index)];
    if (!item.updates) return cell;
    const qreal w = table.width();
    // 30 per update, the same sum heightForRowAtIndexPath returns for this row; change both
    // together or lines are cut off or leave a gap. Four updates give 120, with the labels at 0,
    // 30, 60 and 90.
    auto* container = new platform::View(QRectF(0, 0, w, 30.0 * qreal(item.updates->size())), cell->contentView());
    container->setObjectName(QStringLiteral("progressUpdates"));
    // Lets a tap on the text through to the row, so that touching an update still selects the row.
    container->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (size_t i = 0; i < item.updates->size(); ++i) {
        const RecommendationItem::Update& u = (*item.updates)[i];
        auto* label = new platform::Label(QRectF(0, 30.0 * qreal(i), w, 30), container);
        label->setFontSize(12);
        label->setNumberOfLines(1);
        label->setText(QStringLiteral(" ") + u.updatedetail + QStringLiteral("\t") + u.shortTime());
    }
    return cell;
}

qreal ClientDetailViewController::heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& path)
{
    if (path.section == 0) return 68;
    if (path.row == 0) return 130;
    const int index = path.section - 1;
    if (index < 0 || index >= recommendationCount()) return 1;
    const auto& updates = m_record.recommendations[size_t(index)].updates;
    // A recommendation without updates can still be expanded; its second row is then 1 high and
    // its cell is empty.
    return updates ? 30.0 * qreal(updates->size()) : 1;
}

qreal ClientDetailViewController::heightForFooterInSection(platform::TableView&, int section)
{
    // The last section's number equals the number of recommendations, because section 0 is the
    // client. With 3 recommendations the footer is under section 3; with none it is under the
    // client itself.
    return section == recommendationCount() ? kFooterHeight : 0.000001;
}

QWidget* ClientDetailViewController::viewForHeaderInSection(platform::TableView& table, int section)
{
    auto* header = new platform::View(QRectF(0, 0, table.width(), 44));
    if (section == 0) header->setBackgroundColor(style::background());
    auto* label = new platform::Label(QRectF(12, 0, 300, section == 0 ? 44 : 40), header);
    label->setFontSize(15);
    // The section number is passed unshifted, so the first property is numbered 1.
    label->setText(section == 0 ? texts::clientSection() : texts::propertySection(section));
    return header;
}

QWidget* ClientDetailViewController::viewForFooterInSection(platform::TableView& table, int section)
{
    // Uses the same test as heightForFooterInSection; the two must agree, or the hotline would get
    // no room or the room would stay empty.
    if (section != recommendationCount()) return nullptr;
    auto* footer = new platform::View(QRectF(0, 0, table.width(), 64));
    footer->setBackgroundColor(style::footerBackground());
    auto* hotline = new platform::Button(QRectF(0, 10, table.width(), 44), footer);
    hotline->setObjectName(QStringLiteral("hotline"));
    hotline->setBackgroundImageNamed(QStringLiteral("callbroker_n.png"));
    hotline->setBackgroundImageNamed(QStringLiteral("callbroker_p.png"), platform::Button::Highlighted);
    hotline->setBackgroundImageNamed(QStringLiteral("callbroker_p.png"), platform::Button::Selected);
    QPointer<ClientDetailViewController> self = this;
    hotline->addTarget([self] { if (self) self->cellBrokerAction(); });
    return footer;
}

void ClientDetailViewController::didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path)
{
    if (path.section == 0) {
        // The client's rows do not expand, so the tap is just undone and the expanded section
        // stays as it is.
        table.deselectRow(path, false);
        return;
    }
    table.deselectRow(path, true);
    // Flips between one row and two: from count 1 a tap in section 2 makes it 2 and shows that
    // section's updates, and another tap there makes it 1 and hides them. The row is not looked
    // at, so tapping the updates closes them too.
    m_expandedCount = m_expandedCount == 1 ? 2 : 1;
    m_expandedSection = path.section;
    // The table learns of the changed row count only by asking again, so the reload has to follow
    // both assignments.
    table.reloadData();
}

}  // namespace clients
