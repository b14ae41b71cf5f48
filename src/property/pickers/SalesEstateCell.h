#pragma once

#include "platform/views/Button.h"
#include "property/pickers/PickerOutcomes.h"
#include "property/pickers/ShopMainCell.h"

#include <QJsonObject>
#include <QPointer>
#include <memory>

class QVariantAnimation;

namespace property {

// The screen that shows the star rows. A building's star belongs to the building, not to the cell
// that happens to show it: the screen keeps which buildings have a change out, and every answer
// reaches the screen, which brings the building's record and every row showing it up to date.
class salesDelegate {
public:
    virtual ~salesDelegate() = default;
    // True while a change of the building's star is out: every row showing it keeps its star still.
    virtual bool isStarPending(const QString& sid) const = 0;
    // A change of the building's star was sent, from the state `wasOn`.
    virtual void starSent(const QString& sid) = 0;
    // Its answer, whatever it was.
    virtual void starAnswered(const QString& sid, const StarOutcome& outcome) = 0;
};

// The distribution picker's row: the property card with a star that puts the building into the
// broker's shop or takes it out. The cell sends the change itself.
class SalesEstateCell : public ShopMainCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "SalesEstateCell";

    SalesEstateCell();
    ~SalesEstateCell() override;

    void setSale(std::weak_ptr<salesDelegate> sale) { m_sale = std::move(sale); }
    // Fills the row and keeps a copy of its record, the source of the "sid" the star sends.
    void addInformationWithDictionary(const HouseListItem& item);
    void addInformationWithDictionary(const QJsonObject& item) { addInformationWithDictionary(HouseListItem::fromJson(item)); }
    // The star's tap: sends "user/addcollectedhouse" for the building shown now, unless a change
    // of that building is already out.
    void startButtonClick();
    // The star of the building shown, after an answer: its state, still while a change is out, and
    // the bounce of a star that has just turned on.
    void showStar(bool on, bool bounce);

    platform::Button* startView() const { return m_star; }
    const QJsonObject& dict() const { return m_dict; }
    QString sid() const { return m_sid; }
    // True while a change of this building's star is out (its star is disabled meanwhile).
    bool isPending(const QString& sid) const;

protected:
    void show(const PropertyRowText& row) override;
    void layoutSubviews() override;

private:
    void bounce();

    QPointer<platform::Button> m_star;
    QPointer<QVariantAnimation> m_bounce;
    std::weak_ptr<salesDelegate> m_sale;
    QJsonObject m_dict;
    QString m_sid;
};

}  // namespace property
