#pragma once

#include "platform/lists/ScrollView.h"
#include "platform/lists/TableViewCell.h"
#include "property/older/OlderDetailRecord.h"

#include <QPointer>
#include <memory>
#include <vector>

namespace property {

// Told which house type of the strip was tapped, by its "tid".
class ApartmentPicCellDelegate {
public:
    virtual ~ApartmentPicCellDelegate() = default;
    virtual void apartmentSelectHouseApartAid(const QString& tid) { (void)tid; }
};

// The older detail screen's house-type strip: pages of 200 points, 8 apart, each a floor plan
// with the house type's names and area under it.
class PropertyDetails6Cell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "PropertyDetails6Cell";
    static constexpr int kPageTagBase = 500;
    PropertyDetails6Cell();

    void setHousetypeData(std::vector<OlderHouseType> items) { m_items = std::move(items); }
    const std::vector<OlderHouseType>& housetypeData() const { return m_items; }
    void setDelegate(std::weak_ptr<ApartmentPicCellDelegate> d) { m_delegate = std::move(d); }
    // Builds the strip; it replaces the strip of an earlier fill.
    void setPhotos();
    // A page's button.
    void selectHouseType(int tag);

    platform::ScrollView* mScroll() const { return m_scroll; }
    QWidget* strip() const { return m_strip; }

protected:
    void layoutSubviews() override;

private:
    QWidget* createContentView();

    QPointer<platform::ScrollView> m_scroll;
    QPointer<QWidget> m_strip;
    std::vector<OlderHouseType> m_items;
    std::weak_ptr<ApartmentPicCellDelegate> m_delegate;
};

}  // namespace property
