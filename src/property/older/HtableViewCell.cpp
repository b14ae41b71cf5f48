/*
 * Builds a horizontal pager of house-type pictures with a title below it. `initViewWithArray`
 * replaces the items and their page widgets together, then returns to the first page and sets its
 * title. When a drag or the glide after it ends, the title is looked up again from the scroll
 * offset. A tap on a page goes to the weakly held receiver as the page's tag.
 */
#include "property/older/HtableViewCell.h"

#include "platform/core/Application.h"
#include "platform/views/Button.h"
#include "platform/views/Image.h"
#include "platform/views/ImageView.h"
#include "ui/RemoteImage.h"

#include <QUrl>
#include <algorithm>
#include <cmath>

namespace property {

HtableViewCell::HtableViewCell()
    : platform::TableViewCell(platform::TableViewCellStyle::Default, QString::fromLatin1(kReuseIdentifier))
{
    m_scroll = new platform::ScrollView(contentView());
    m_scroll->setPagingEnabled(true);
    m_scroll->setDelegate(platform::WeakRef<platform::ScrollViewDelegate>::guarded(this, this));
    m_title = new platform::Label(contentView());
    m_title->setFontSize(14);
    m_title->setTextAlignment(Qt::AlignCenter);
}

// The scroll view is a child widget and is destroyed later, by the base classes; clearing its
// delegate keeps it from calling into a cell that is already half gone.
HtableViewCell::~HtableViewCell()
{
    if (m_scroll) m_scroll->setDelegate(nullptr);
}

void HtableViewCell::initViewWithArray(std::vector<OlderHouseType> items)
{
    m_items = std::move(items);
    // Deleting the container takes the old pictures and buttons with it, as they are its children.
    // On the first call the pointer is null and nothing happens.
    delete m_pages.data();
    const qreal w = platform::Application::screenWidth();
    const int n = int(m_items.size());
    auto* pages = new QWidget();
    pages->resize(int(w * n), 152);
    for (int i = 0; i < n; ++i) {
        // With a screen 320 wide, page 1 has its picture at x 330, 300 wide, which leaves a margin
        // of 10 on both sides.
        auto* image = new platform::ImageView(QRectF(w * i + 10, 4, w - 20, 110), pages);
        image->setContentMode(platform::ImageView::ContentMode::AspectFit);
        if (!m_items[size_t(i)].pictureUrl.isEmpty())
            ui::RemoteImage::setImageWithURL(image, QUrl(m_items[size_t(i)].pictureUrl),
                                             platform::Image::named(QStringLiteral("default_image1")));
        else
            image->setImageNamed(QStringLiteral("default_image1"));
        // Created after the picture with the same parent, so it lies on top and takes the taps.
        auto* b = new platform::Button(QRectF(w * i + 10, 0, w - 20, 152), pages);
        const int tag = kPageTagBase + i;
        b->setTag(tag);
        QPointer<HtableViewCell> self = this;
        b->addTarget([self, tag] { if (self) self->button(tag); });
    }
    m_pages = pages;
    m_scroll->setContentSize(QSizeF(w * n, 118));
    // Goes back to page 0 before `showTitle` reads the offset; otherwise the title could come from
    // the position in the earlier list.
    m_scroll->setContentOffset(QPointF(0, 0));
    m_scroll->addSubview(pages);
    pages->show();
    showTitle();
}

void HtableViewCell::button(int tag)
{
    if (auto d = m_de.lock()) d->request(tag);
}

int HtableViewCell::pageForOffset(qreal x) const
{
    const qreal w = platform::Application::screenWidth();
    if (m_items.empty() || w <= 0) return 0;
    // With a width of 320, offset 330 gives page 1. An overscroll to -20 floors to -1 and is
    // clamped to 0, and one past the end gives the last page.
    return std::clamp(int(std::floor(x / w)), 0, int(m_items.size()) - 1);
}

void HtableViewCell::showTitle()
{
    // Must come before the lookup: `pageForOffset` returns 0 for an empty list, and there is no
    // item 0 to read.
    if (m_items.empty()) {
        m_title->setText(QString());
        return;
    }
    m_title->setText(m_items[size_t(pageForOffset(m_scroll->contentOffset().x()))].tname);
}

// Both events are needed: a drag can end without any glide, and a glide can end on another page
// than the one where the finger lifted.
void HtableViewCell::scrollViewDidEndDragging(platform::ScrollView&, bool) { showTitle(); }
void HtableViewCell::scrollViewDidEndDecelerating(platform::ScrollView&) { showTitle(); }

void HtableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    m_scroll->setFrame(QRectF(0, 0, w, 118));
    m_title->setFrame(QRectF(0, 122, w, 24));
}

}  // namespace property
