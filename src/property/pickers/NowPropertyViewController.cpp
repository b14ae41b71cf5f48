#include "property/pickers/NowPropertyViewController.h"

#include "platform/views/AlertView.h"
#include "platform/views/ProgressHUD.h"
#include "property/pickers/PickerOutcomes.h"
#include "property/pickers/PickerTexts.h"
#include "property/pickers/ShopMainCell.h"
#include "support/UnsettledActs.h"
#include "ui/BrokerActs.h"

namespace property {

namespace t = pickers::texts;

std::shared_ptr<NowPropertyViewController> NowPropertyViewController::create()
{
    return std::make_shared<NowPropertyViewController>();
}

NowPropertyViewController::NowPropertyViewController() : PropertyPickerViewController(PickerKind::Recommend) {}

void NowPropertyViewController::viewDidLoad()
{
    PropertyPickerViewController::viewDidLoad();
    // A recommendation of this client, made here or anywhere else, takes its property off the list.
    std::weak_ptr<NowPropertyViewController> weak = sharedAs<NowPropertyViewController>();
    platform::NotificationCenter::defaultCenter().addObserver(
        weak, ui::acts::kClientsRecommended, [weak](const platform::Notification& note) {
            auto self = weak.lock();
            if (!self || self->rows().empty() || !ui::acts::Recommended::from(note).cids.contains(self->m_lcid)) return;
            if (auto rows = self->list()) rows->reloadLoaded(rows->paging().filter(), QString());
        });
}

QString NowPropertyViewController::pickerTitle() const { return t::kRecommendTitle; }
QString NowPropertyViewController::emptyText() const { return t::kNoSuitable; }

ui::RequestFields NowPropertyViewController::listFields() const
{
    return {{QStringLiteral("iscollected"), QStringLiteral("0")},
            {QStringLiteral("cid"), m_lcid},
            {QStringLiteral("listtype"), QStringLiteral("2")}};
}

void NowPropertyViewController::configureList(Binder& binder)
{
    binder.setCell<ShopMainCell>(QString::fromLatin1(ShopMainCell::kReuseIdentifier),
                                 [](ShopMainCell& cell, const HouseListItem& item, const platform::IndexPath&) {
                                     cell.addInformationWithDictionary(item);
                                 });
    binder.onSelect = [this](const HouseListItem& item, const platform::IndexPath&) { selectRow(item); };
}

void NowPropertyViewController::selectRow(const HouseListItem& item)
{
    m_lhid = item.sid;
    if (m_lhid.isEmpty()) {
        platform::ProgressHUD::showErrorWithStatus(t::kNoSid);
        return;
    }
    auto alert = platform::AlertView::create(t::kRecommendAlertTitle, recommendQuestion(m_lcname), nullptr, t::kCancel,
                                             {t::kConfirm});
    alert->setTag(2);
    // The question is bound to the property tapped, whatever is tapped later.
    std::weak_ptr<NowPropertyViewController> weak = sharedAs<NowPropertyViewController>();
    const QString sid = m_lhid;
    alert->onClick = [weak, sid](int index) {
        if (index != 1) return;
        if (auto self = weak.lock()) self->recommend(sid);
    };
    alert->show();
}

void NowPropertyViewController::recommend(const QString& sid)
{
    const platform::ProgressHUD::Ticket hud = platform::ProgressHUD::show(t::kPleaseWait);
    if (!m_recommendClient) m_recommendClient = api::HttpClient::create();
    QJsonObject fields;
    fields.insert(QStringLiteral("cid"), m_lcid);
    fields.insert(QStringLiteral("sid"), sid);
    auto self = sharedAs<NowPropertyViewController>();
    const QString cid = m_lcid;
    QString hid;
    for (const HouseListItem& row : rows())
        if (row.sid == sid) hid = row.houseid;
    auto done = [self, cid, sid, hid, hud](MarkOutcome out, bool lost) {
        platform::ProgressHUD::dismiss(hud);
        const QString key = ui::acts::recommendationKey(sid, cid);
        // The same recommendation again after one whose answer was lost (on this list or any other
        // screen that recommends), refused as made already: the lost one went through, and that is
        // what the broker hears.
        if (!out.success && out.alreadyRecommended && support::UnsettledActs::find(ui::acts::kRecommendPath, key))
            out = MarkOutcome{true, t::kRecommended};
        if (lost) support::UnsettledActs::lost(ui::acts::kRecommendPath, key);
        else support::UnsettledActs::settled(ui::acts::kRecommendPath, key);
        if (out.success) {
            platform::ProgressHUD::showSuccessWithStatus(out.text);
            if (auto d = self->m_delegate.lock()) d->propertyRecommended(cid, sid);
            ui::acts::postClientsRecommended(sid, hid, {cid});
        } else {
            platform::ProgressHUD::showErrorWithStatus(out.text);
            // A refusal says the server holds recommendations of this client that the open screens
            // (this list too) may not show, and a lost answer that it may: they ask again.
            if (out.answeredRefusal || lost) ui::acts::postClientsRecommended(sid, hid, {cid});
        }
    };
    m_recommendClient->postURLRequestWithValuesDictionary(
        fields, QStringLiteral("customer/recommendcustomer"),
        [done](const api::Answer& answer) { done(recommendAnswered(answer), !answer); },
        [done](const api::HttpError&) { done(recommendFailed(), true); });
}

QString NowPropertyViewController::analyticsPageName() const
{
    return t::kRecommendTitle;
}

}  // namespace property
