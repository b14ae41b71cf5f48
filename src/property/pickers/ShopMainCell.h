#pragma once

#include "platform/lists/TableViewCell.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "property/pickers/PropertyRowText.h"

#include <QJsonObject>
#include <QPointer>

namespace property {

// A property as a card row: its picture, name, district with the average price, the commission
// and the deadline of the offer. The recommending picker and the shop page show their rows with
// it; the distribution picker's star row builds on it.
class ShopMainCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "ShopMainCell";
    static constexpr qreal kRowHeight = 109;

    ShopMainCell();
    // Fills every view from one "home/houselist" record.
    void addInformationWithDictionary(const HouseListItem& item);
    void addInformationWithDictionary(const QJsonObject& item) { addInformationWithDictionary(HouseListItem::fromJson(item)); }
    // The deadline text of seconds since 1970.
    static QString timeChange(const QJsonValue& seconds) { return deadlineText(seconds); }

    platform::ImageView* photoImageView() const { return m_photo; }
    platform::Label* titleLable() const { return m_title; }
    platform::Label* detailLabl() const { return m_detail; }
    platform::Label* moneyLable() const { return m_money; }
    platform::Label* timeLable() const { return m_time; }
    // The sized picture address asked for last; empty when the row has no picture.
    QString pictureUrl() const { return m_pictureUrl; }

protected:
    ShopMainCell(const char* reuseIdentifier, PropertyRowStyle style);
    // Shows a filled row (the star row adds its star).
    virtual void show(const PropertyRowText& row);
    void layoutSubviews() override;

private:
    PropertyRowStyle m_style;
    QPointer<platform::ImageView> m_photo;
    QPointer<platform::Label> m_title;
    QPointer<platform::Label> m_detail;
    QPointer<platform::Label> m_money;
    QPointer<platform::Label> m_time;
    QString m_pictureUrl;
};

}  // namespace property
