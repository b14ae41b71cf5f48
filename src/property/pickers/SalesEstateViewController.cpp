#include "property/pickers/SalesEstateViewController.h"

#include "platform/views/ProgressHUD.h"
#include "property/pickers/PickerTexts.h"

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

void SalesEstateViewController::configureList(Binder& binder)
{
    std::weak_ptr<salesDelegate> sale = weakAs<salesDelegate>();
    binder.setCell<SalesEstateCell>(QString::fromLatin1(SalesEstateCell::kReuseIdentifier),
                                    [sale](SalesEstateCell& cell, const HouseListItem& item, const platform::IndexPath&) {
                                        cell.setSale(sale);
                                        cell.addInformationWithDictionary(item);
                                    });
}

void SalesEstateViewController::starAnswered(const QString& sid, const StarOutcome& outcome)
{
    m_pendingStars.remove(sid);
    if (outcome.accepted)
        requestCollectInformationWithResult(outcome.nowOn ? QStringLiteral("1") : QStringLiteral("0"), sid);
    if (platform::TableView* table = mainTable()) {
        for (platform::TableViewCell* c : table->visibleCells()) {
            auto* cell = dynamic_cast<SalesEstateCell*>(c);
            if (!cell || cell->sid() != sid) continue;
            const bool on = outcome.accepted ? outcome.nowOn : cell->startView()->isSelected();
            cell->showStar(on, outcome.accepted && outcome.nowOn);
        }
    }
    if (outcome.mark.success) platform::ProgressHUD::showSuccessWithStatus(outcome.mark.text);
    else platform::ProgressHUD::showErrorWithStatus(outcome.mark.text);
}

void SalesEstateViewController::requestCollectInformationWithResult(const QString& state, const QString& sid)
{
    const bool inShop = state != QStringLiteral("0");
    if (auto l = list()) {
        if (const HouseListItem* row = l->list().rowWithId(sid)) {
            HouseListItem changed = *row;
            changed.iscollected = inShop;
            changed.raw.insert(QStringLiteral("iscollected"), changed.iscollectedText());
            l->list().replaceRow(sid, changed);
        }
    }
    if (auto d = m_delegate.lock()) d->shopPropertyChanged(sid, inShop);
}

}  // namespace property
