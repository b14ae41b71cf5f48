#pragma once

#include "api/HttpClient.h"
#include "platform/views/Button.h"
#include "property/pickers/ShopMainCell.h"

#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <memory>

class QVariantAnimation;

namespace property {

// Told when the server accepted a star change, so the list's record follows: the new state ("1"
// in the broker's shop, "0" not) and the building's "sid". The building is named by its sid, not
// by a row index, so a cell reused for another row meanwhile never changes the wrong record.
class salesDelegate {
public:
    virtual ~salesDelegate() = default;
    virtual void requestCollectInformationWithResult(const QString& state, const QString& sid) = 0;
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
    // The star's tap: sends "user/addcollectedhouse" for the building shown now.
    void startButtonClick();

    platform::Button* startView() const { return m_star; }
    const QJsonObject& dict() const { return m_dict; }
    QString sid() const { return m_sid; }
    // True while a change of this building's star is out (the star is disabled meanwhile).
    bool isPending(const QString& sid) const { return m_pending.contains(sid); }

protected:
    void show(const PropertyRowText& row) override;
    void layoutSubviews() override;

private:
    void starAnswered(const QString& sid, bool wasOn, bool accepted, bool nowOn);
    void bounce();

    QPointer<platform::Button> m_star;
    QPointer<QVariantAnimation> m_bounce;
    std::shared_ptr<api::HttpClient> m_client;
    std::weak_ptr<salesDelegate> m_sale;
    QJsonObject m_dict;
    QString m_sid;
    QSet<QString> m_pending;
};

}  // namespace property
