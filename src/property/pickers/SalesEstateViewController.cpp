/*
 * Runs the distribution picker's list and keeps a building's star the same in the list's record,
 * the visible cells and the other screens. Cells report a change when it is sent and again when it
 * is answered; the answer lifts the pending mark, updates the record and the cells, shows a
 * message and, unless the change was refused, notifies the other screens. A shop change posted
 * elsewhere makes the list ask for its rows again.
 */
#include "property/pickers/SalesEstateViewController.h"

#include "platform/views/ProgressHUD.h"
#include "property/pickers/PickerTexts.h"
#include "ui/BrokerActs.h"

namespace property {

namespace t = pickers::texts;

std::shared_ptr<SalesEstateViewController> SalesEstateViewController::create()
{
    return std::make_shared<SalesEstateViewController>();
}

SalesEstateViewController::SalesEstateViewController() : PropertyPickerViewController(PickerKind::Distribution) {}

QString SalesEstateViewController::pickerTitle() const { return t::kDistributionTitle; }
QString SalesEstateViewController::emptyText() const { return t::kNoData; }

ui::RequestFields SalesEstateViewController::listFields() const
{
    return {{QStringLiteral("iscollected"), QStringLiteral("0")},
            {QStringLiteral("cid"), QString()},
            {QStringLiteral("listtype"), QStringLiteral("3")}};
}

void SalesEstateViewController::viewDidLoad()
{
    PropertyPickerViewController::viewDidLoad();
    // A building put into the shop or taken out elsewhere (the feed's heart, the shop page), or a
    // change whose answer was lost: the stars show what the server holds.
    std::weak_ptr<SalesEstateViewController> weak = sharedAs<SalesEstateViewController>();
    platform::NotificationCenter::defaultCenter().addObserver(
        weak, ui::acts::kShopChanged, [weak](const platform::Notification& note) {
            auto self = weak.lock();
            // The screen's own notice is skipped, as starAnswered has already updated the record
            // or asked again.
            if (!self || note.object == self.get()) return;
            if (auto l = self->list(); l && !l->rows().empty()) l->reloadLoaded(l->paging().filter(), QString());
        });
}

void SalesEstateViewController::configureList(Binder& binder)
{
    // Held weakly because the screen owns the list that keeps this closure; a shared pointer would
    // keep the screen alive through its own list.
    std::weak_ptr<salesDelegate> sale = weakAs<salesDelegate>();
    binder.setCell<SalesEstateCell>(QString::fromLatin1(SalesEstateCell::kReuseIdentifier),
                                    [sale](SalesEstateCell& cell, const HouseListItem& item, const platform::IndexPath&) {
                                        // Set before the fill, which asks the screen whether the
                                        // building's star is pending.
                                        cell.setSale(sale);
                                        cell.addInformationWithDictionary(item);
                                    });
}

void SalesEstateViewController::starAnswered(const QString& sid, const StarOutcome& outcome)
{
    // Lifted first, since showStar enables the star only when the building is no longer pending.
    m_pendingStars.remove(sid);
    if (outcome.accepted)
        requestCollectInformationWithResult(outcome.nowOn ? QStringLiteral("1") : QStringLiteral("0"), sid);
    if (platform::TableView* table = mainTable()) {
        // Only visible cells are touched here; a row scrolled in later is filled from the updated
        // record.
        for (platform::TableViewCell* c : table->visibleCells()) {
            auto* cell = dynamic_cast<SalesEstateCell*>(c);
            if (!cell || cell->sid() != sid) continue;
            // A refused or lost change keeps the state shown, which the tap never altered. An
            // accepted switch-on lights the star and bounces it; an accepted switch-off just
            // clears it.
            const bool on = outcome.accepted ? outcome.nowOn : cell->startView()->isSelected();
            cell->showStar(on, outcome.accepted && outcome.nowOn);
        }
    }
    if (outcome.mark.success) platform::ProgressHUD::showSuccessWithStatus(outcome.mark.text);
    else platform::ProgressHUD::showErrorWithStatus(outcome.mark.text);
    // Whether the server made a change whose answer was lost is unknown: this list asks again, as
    // the other screens that show the shop do, and as they do after a change that went through.
    if (outcome.lost)
        if (auto l = list()) l->reloadLoaded(l->paging().filter(), QString());
    if (outcome.accepted || outcome.lost) ui::acts::postShopChanged(this, sid);
}

void SalesEstateViewController::requestCollectInformationWithResult(const QString& state, const QString& sid)
{
    // Any text but "0" counts as in the shop.
    const bool inShop = state != QStringLiteral("0");
    if (auto l = list()) {
        // The building may have left the list meanwhile, for instance after a filter choice; then
        // only the delegate hears of the change.
        if (const HouseListItem* row = l->list().rowWithId(sid)) {
            HouseListItem changed = *row;
            changed.iscollected = inShop;
            // The flag and the raw record change together: the star is drawn from the flag, while
            // the cell copies the raw record.
            changed.raw.insert(QStringLiteral("iscollected"), changed.iscollectedText());
            l->list().replaceRow(sid, changed);
        }
    }
    if (auto d = m_delegate.lock()) d->shopPropertyChanged(sid, inShop);
}

}  // namespace property
