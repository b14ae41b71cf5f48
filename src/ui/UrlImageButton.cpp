/*
 * Loads a button's picture by URL through the manager that UrlImageView::manager() returns. The
 * string setters record whether the picture is a background or a foreground, put the placeholder
 * there and start the download; the manager's finish callback reads the same flag to place the
 * result.
 */
#include "ui/UrlImageButton.h"

#include "platform/views/Image.h"
#include "ui/UrlImageView.h"

namespace ui {

UrlImageButton::UrlImageButton(const QRectF& frame, QWidget* parent) : platform::Button(frame, parent)
{
}

QImage UrlImageButton::getDefaultImage() const
{
    static const QSize kSizes[] = {{96, 63}, {100, 66}, {160, 106}, {310, 206}, {94, 70}};
    for (const QSize& s : kSizes) {
        if (size() == s)
            return platform::Image::named(QStringLiteral("rr_side.png"));
    }
    return QImage();
}

void UrlImageButton::setImage(bool, const QString& url, bool isBackground)
{
    // Must be set before the load starts: the finish callback picks its target by this flag.
    m_isBackgroundImage = isBackground;
    if (isBackground)
        setBackgroundImage(getDefaultImage(), Normal);
    else
        platform::Button::setImage(getDefaultImage(), Normal);
    setImageWithURL(QUrl(url));
}

void UrlImageButton::setBackgroundImageFromUrl(bool unused, const QString& url)
{
    setImage(unused, url, true);
}

void UrlImageButton::setImageFromUrl(bool unused, const QString& url)
{
    setImage(unused, url, false);
}

void UrlImageButton::setImageWithURL(const QUrl& url)
{
    setImageWithURL(url, QImage());
}

void UrlImageButton::setImageWithURL(const QUrl& url, const QImage&)
{
    support::LumagrabManager& manager = UrlImageView::manager();
    // Comes before the empty check, so an empty URL still ends a pending load, and an earlier
    // picture can't land on top of a newer one.
    manager.cancelForDelegate(this);
    m_url = url;
    if (!url.isEmpty())
        manager.downloadWithURL(url, this);
}

void UrlImageButton::cancelCurrentImageLoad()
{
    UrlImageView::manager().cancelForDelegate(this);
}

void UrlImageButton::webImageManagerDidFinishWithImage(support::LumagrabManager&, const QImage& image)
{
    if (m_isBackgroundImage)
        setBackgroundImage(image, Normal);
    else
        platform::Button::setImage(image, Normal);
}

}  // namespace ui
