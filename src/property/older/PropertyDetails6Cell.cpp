/*
 * Builds a horizontally scrolling strip with one tappable page per house type. setHousetypeData
 * only stores the items, and setPhotos then builds the pages from them, so the two are called in
 * that order. Each button carries a tag made from its item's index, which selectHouseType turns
 * back into the item's "tid" for the delegate.
 */
#include "property/older/PropertyDetails6Cell.h"

#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/View.h"
#include "ui/RemoteImage.h"

#include <QUrl>

namespace property {

PropertyDetails6Cell::PropertyDetails6Cell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, QString::fromLatin1(kReuseIdentifier))
{
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    m_scroll = new platform::ScrollView(contentView());
    m_scroll->setShowsHorizontalScrollIndicator(false);
}

void PropertyDetails6Cell::setPhotos()
{
    // A strip left under the new one would still take taps for the former category.
    delete m_strip.data();
    m_strip = createContentView();
    m_scroll->setContentSize(m_strip->size());
    // Without this, a strip scrolled far to the right would open the next category at the same
    // offset, perhaps past its last page.
    m_scroll->setContentOffset(QPointF(0, 0));
    m_scroll->addSubview(m_strip);
    // Qt leaves a child hidden when it is added to a parent already on screen, so the new strip
    // has to be shown explicitly.
    m_strip->show();
}

QWidget* PropertyDetails6Cell::createContentView()
{
    const int n = int(m_items.size());
    // There is a gap between pages but none after the last: three pages give 600 + 24 - 8 = 616,
    // and the third runs from 416 to 616. With no items the sum is -8, which max raises to 0.
    auto* strip = new platform::View(QRectF(0, 0, std::max(0, 200 * n + 8 * n - 8), 130));
    for (int i = 0; i < n; ++i) {
        const OlderHouseType& item = m_items[size_t(i)];
        auto* page = new platform::View(QRectF(208 * i, 0, 200, 130), strip);
        auto* image = new platform::ImageView(QRectF(0, 0, 200, 100), page);
        image->setContentMode(platform::ImageView::ContentMode::AspectFill);
        image->setImageNamed(QStringLiteral("default_image2"));
        if (!item.pictureUrl.isEmpty()) ui::RemoteImage::setImageWithURL(image, QUrl(item.pictureUrl), image);
        auto label = [page](const QRectF& frame, const QString& text) {
            auto* l = new platform::Label(frame, page);
            l->setFontSize(14);
            l->setTextAlignment(Qt::AlignCenter);
            l->setText(text);
        };
        label(QRectF(60, 108, 80, 20), item.tname);
        label(QRectF(0, 108, 60, 20), item.hname);
        label(QRectF(146, 108, 60, 20), item.area);
        // Created last, the button lies over the picture and labels and takes taps on the whole
        // page.
        auto* button = new platform::Button(QRectF(0, 0, 200, 130), page);
        button->setBackgroundImageNamed(QStringLiteral("btn_clear_p"), platform::Button::Highlighted);
        button->setBackgroundImageNamed(QStringLiteral("btn_clear_p"), platform::Button::Selected);
        button->setTag(kPageTagBase + i);
        QPointer<PropertyDetails6Cell> self = this;
        const int tag = kPageTagBase + i;
        button->addTarget([self, tag] { if (self) self->selectHouseType(tag); });
    }
    return strip;
}

void PropertyDetails6Cell::selectHouseType(int tag)
{
    // Tag 502 gives index 2. The index is looked up in the items held at the time of the tap,
    // which may have been replaced since the strip was built, hence the range check.
    const int index = tag - kPageTagBase;
    if (index < 0 || index >= int(m_items.size())) return;
    if (auto d = m_delegate.lock()) d->apartmentSelectHouseApartAid(m_items[size_t(index)].tid);
}

void PropertyDetails6Cell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    // The height equals the strip's 130, so there is nothing to scroll vertically.
    m_scroll->setFrame(QRectF(0, 10, contentView()->width(), 130));
}

}  // namespace property
