/*
 * Shows either a picture from a URL or one handed over directly, and cancels the pending request
 * when the view is destroyed.
 */
#include "account/RemoteImageView.h"

#include "platform/views/Image.h"
#include "ui/RemoteImage.h"

namespace account {

RemoteImageView::RemoteImageView(const QRectF& frame, QWidget* parent) : platform::ImageView(frame, parent) {}

RemoteImageView::~RemoteImageView() { ui::RemoteImage::cancelImageRequest(this); }

void RemoteImageView::setImageWithURL(const QString& url, const QString& placeholderName)
{
    m_url = QUrl(url);
    ui::RemoteImage::setImageWithURL(this, m_url, platform::Image::named(placeholderName));
}

void RemoteImageView::showLocalImage(const QImage& image)
{
    // m_url is left as it was, so url() still returns the last remote address.
    ui::RemoteImage::cancelImageRequest(this);
    setImage(image);
}

}  // namespace account
