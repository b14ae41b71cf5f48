#pragma once

#include "platform/lists/TableViewCell.h"
#include "property/feed/FeedRow.h"

#include <QPointer>
#include <memory>

namespace platform {
class Button;
class ImageView;
class Label;
}  // namespace platform

namespace property {

// Told about the two buttons of a feed row, with the row's building id and the cell's tag.
class HomeMainCellDelegate {
public:
    virtual ~HomeMainCellDelegate() = default;
    virtual void collectActionWithlid(const QString& lid, int ltag) = 0;
    virtual void nowRecommendActionWithlid(const QString& lid, int ltag) = 0;
};

// One property of the home feed, laid out for a 320-point-wide screen (rows of 186 points);
// HomeMain2Cell is the same row for wider screens (212 points).
class HomeMainCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 186;
    static constexpr const char* kReuseIdentifier = "customCellIdentifier";

    HomeMainCell();

    // Shows the row; the picture loads only when the row has an address.
    void fill(const FeedRow& row);
    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }
    QString lid() const { return m_lid; }
    // Not owned: the feed screen.
    void setHomeMainCellDelegate(std::weak_ptr<HomeMainCellDelegate> delegate) { m_delegate = std::move(delegate); }

    void collectAction();
    void nowRecommendAction();

    platform::ImageView* pictureView() const { return m_picture; }
    platform::Label* newBadge() const { return m_newBadge; }
    platform::Button* collectButton() const { return m_collectButton; }
    platform::Button* recommendButton() const { return m_recommendButton; }
    platform::Label* propertyName() const { return m_propertyName; }
    platform::Label* propertyPrice() const { return m_propertyPrice; }
    platform::Label* propertyTitle() const { return m_propertyTitle; }
    platform::Label* recomAndTimer() const { return m_recomAndTimer; }
    QString collectImageName() const { return m_collectImage; }

protected:
    // The picture's height; the wider row has a taller picture.
    virtual qreal pictureHeight() const { return 96; }
    void layoutSubviews() override;

private:
    QString m_lid;
    QString m_collectImage;
    int m_tag = 0;
    std::weak_ptr<HomeMainCellDelegate> m_delegate;
    QPointer<platform::ImageView> m_picture;
    QPointer<platform::Label> m_newBadge;
    QPointer<platform::Button> m_collectButton;
    QPointer<platform::Button> m_recommendButton;
    QPointer<platform::Label> m_propertyName;
    QPointer<platform::Label> m_propertyPrice;
    QPointer<platform::Label> m_propertyTitle;
    QPointer<platform::Label> m_recomAndTimer;
};

class HomeMain2Cell : public HomeMainCell {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 212;

protected:
    qreal pictureHeight() const override { return 122; }
};

}  // namespace property
