/*
 * Lays pictures out in a horizontal paged strip, one screen width each, and keeps a counter in
 * step with the page on which the strip comes to rest. The constructor builds the views and starts
 * the picture loads; afterwards the scroll callbacks lead to followPage, which turns the offset
 * into an index. Taps and closing keys end in tapClick, which removes the viewer.
 */
#include "ui/ImageDetailView.h"

#include "platform/core/Application.h"
#include "platform/views/Image.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/Overlay.h"
#include "platform/views/TapGestureRecognizer.h"
#include "support/PictureAddress.h"
#include "ui/RemoteImage.h"
#include "ui/UiTexts.h"

#include <QUrl>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {
constexpr int kMediumSize = 9;
}  // namespace

QString ImageDetailView::imageUrlForPath(const QString& path)
{
    return support::pictureAddress(path, kMediumSize);
}

ImageDetailView::ImageDetailView(const QRectF& frame, const QStringList& imageArray, int cur, QWidget* parent)
    : platform::View(frame, parent), m_imageArray(imageArray)
{
    const int count = int(m_imageArray.size());
    // std::clamp needs a low bound no higher than the high one, so an empty list is handled apart.
    // With 3 pictures a cur of 7 becomes 2.
    m_index = count == 0 ? 0 : std::clamp(cur, 0, count - 1);
    setBackgroundColor(Qt::black);

    const qreal W = platform::Application::screenWidth();
    const qreal H = platform::Application::screenHeight();
    const qreal stripHeight = H / 2.4;

    // Centres the strip vertically: with H = 960 it is 400 high and starts at 480 - 200 = 280.
    m_scrollView = new platform::ScrollView(QRectF(0, H / 2 - stripHeight / 2, W, stripHeight), this);
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setContentSize(QSizeF(W * count, stripHeight));
    m_scrollView->setContentOffset(QPointF(W * m_index, 0));
    // Set after the starting offset, so placing the strip cannot reach the callbacks while m_label
    // does not exist yet.
    m_scrollView->setDelegate(platform::WeakRef<platform::ScrollViewDelegate>::guarded(this, this));

    const QImage placeholder = platform::Image::named(QStringLiteral("default_image1"));
    for (int i = 0; i < count; ++i) {
        auto* image = new platform::ImageView(QRectF(i * W, 0, W, stripHeight));
        image->setContentMode(platform::ImageView::ContentMode::AspectFit);
        m_scrollView->addSubview(image);
        RemoteImage::setImageWithURL(image, QUrl(imageUrlForPath(m_imageArray.at(i))), placeholder);
        m_imageViews.emplace_back(image);
    }

    m_label = new platform::Label(QRectF(W / 2 - 50, H - 50 - 15, 100, 30), this);
    m_label->setTextColor(Qt::white);
    m_label->setTextAlignment(Qt::AlignCenter);
    m_label->setBackgroundColor(Qt::transparent);
    showCounter();

    // A tap anywhere closes the viewer, on the black area and on the strip alike.
    QPointer<ImageDetailView> self = this;
    auto close = [self](platform::TapGestureRecognizer&) {
        if (self) self->tapClick();
    };
    new platform::TapGestureRecognizer(this, close);
    new platform::TapGestureRecognizer(m_scrollView, close);
    // Escape and the back keys close it as a tap does.
    platform::LayerKeys keys;
    keys.cancel = [self] {
        if (self) self->tapClick();
    };
    keys.closesOnBack = true;
    platform::answerKeys(this, std::move(keys));
}

ImageDetailView::~ImageDetailView()
{
    // The strip is a child, deleted by the base class after this body, so it must not call back
    // into a viewer already partly destroyed.
    if (m_scrollView) m_scrollView->setDelegate(nullptr);
}

void ImageDetailView::showCounter()
{
    const int count = int(m_imageArray.size());
    m_label->setText(texts::pageCounter(m_index + 1, count));
}

void ImageDetailView::tapClick()
{
    hide();
    setParent(nullptr);
    // Deletion waits for the event loop, because the tap or key handler that called this still has
    // to return.
    deleteLater();
}

void ImageDetailView::followPage()
{
    const int count = int(m_imageArray.size());
    const qreal W = platform::Application::screenWidth();
    if (count == 0 || W <= 0) return;
    // Rounds to the nearest page: with W = 400 an offset of 790 gives 2. The clamp holds an
    // overscroll in range, so -250 rounds to -1 and becomes 0.
    const int shown = std::clamp(int(std::lround(m_scrollView->contentOffset().x() / W)), 0, count - 1);
    if (shown == m_index) return;
    m_index = shown;
    showCounter();
}

void ImageDetailView::scrollViewWillBeginDragging(platform::ScrollView& scrollView)
{
    m_begain = scrollView.contentOffset().x();
}

void ImageDetailView::scrollViewDidEndDragging(platform::ScrollView&, bool willDecelerate)
{
    // A strip that is still gliding has not settled; scrollViewDidEndDecelerating reads its page
    // later.
    if (!willDecelerate) followPage();
}

void ImageDetailView::scrollViewDidEndDecelerating(platform::ScrollView&) { followPage(); }

void ImageDetailView::scrollViewDidEndScrollingAnimation(platform::ScrollView&) { followPage(); }

}  // namespace ui
