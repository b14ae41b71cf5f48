#pragma once

#include "property/pickers/PropertyPickerViewController.h"
#include "property/pickers/SalesEstateCell.h"

#include <QSet>
#include <QString>
#include <memory>

namespace property {

// Told when the broker put a property into the shop or took it out.
class SalesEstateDelegate {
public:
    virtual ~SalesEstateDelegate() = default;
    virtual void shopPropertyChanged(const QString& sid, bool inShop) = 0;
};

// "分销楼盘": the operator's distribution properties, filtered by district and type, each with a
// star that puts it into the broker's shop or takes it out. A row's tap does nothing.
//
// Open it with create(), push it and hide the tab bar; setDelegate() to hear of shop changes.
class SalesEstateViewController : public PropertyPickerViewController, public salesDelegate {
    Q_OBJECT
public:
    static std::shared_ptr<SalesEstateViewController> create();
    SalesEstateViewController();

    void setDelegate(std::weak_ptr<SalesEstateDelegate> delegate) { m_delegate = std::move(delegate); }

    // A star change the server accepted: the row's record follows, found by its sid.
    void requestCollectInformationWithResult(const QString& state, const QString& sid);

    // The stars, keyed by building.
    bool isStarPending(const QString& sid) const override { return m_pendingStars.contains(sid); }
    void starSent(const QString& sid) override { m_pendingStars.insert(sid); }
    // Every answer reaches the building's record and each row that shows it, and the broker is
    // told, whatever else is loading meanwhile.
    void starAnswered(const QString& sid, const StarOutcome& outcome) override;

protected:
    void viewDidLoad() override;
    QString pickerTitle() const override;
    QString emptyText() const override;
    ui::RequestFields listFields() const override;
    bool pagePlaceholder() const override { return false; }
    bool districtsPlaceholderOverBar() const override { return true; }
    void configureList(Binder& binder) override;

private:
    std::weak_ptr<SalesEstateDelegate> m_delegate;
    QSet<QString> m_pendingStars;
};

}  // namespace property
