/*
 * Shows a remote picture in an image view. A new URL cancels the view's pending load, blanks the
 * view and, unless empty, goes to the manager, whose finish callback sets the picture. The manager
 * pointer is one for the whole program, so replacing it also redirects the URL buttons.
 */
#include "ui/UrlImageView.h"

#include "ui/ImageScale.h"

namespace ui {

namespace {
support::LumagrabManager* g_manager = nullptr;
}

void UrlImageView::setManager(support::LumagrabManager* manager)
{
    // Not owned: it must outlive its use here. Null brings back the shared manager.
    g_manager = manager;
}

support::LumagrabManager& UrlImageView::manager()
{
    return g_manager ? *g_manager : support::LumagrabManager::sharedManager();
}

UrlImageView::UrlImageView(const QRectF& frame, QWidget* parent) : platform::ImageView(frame, parent)
{
    setBackgroundColor(Qt::white);
}

void UrlImageView::setImageWithURL(const QUrl& url, const QImage&)
{
    manager().cancelForDelegate(this);
    setImage(QImage());  // the default image: none
    if (!url.isEmpty())
        manager().downloadWithURL(url, this);
}

void UrlImageView::setImageFromUrl(bool, const QString& url)
{
    setImageWithURL(QUrl(url), QImage());
}

void UrlImageView::cancelCurrentImageLoad()
{
    manager().cancelForDelegate(this);
}

void UrlImageView::scaleToSize(const QSizeF& size)
{
    m_isScale = true;
    m_scaleSize = size;
    setImage(ImageScale::scaleToSize(image(), size));
}

void UrlImageView::webImageManagerDidFinishWithImage(support::LumagrabManager&, const QImage& image)
{
    setImage(image);
}

void UrlImageView::webImageManagerDidFailWithError(support::LumagrabManager&, const QString&)
{
    // Stays without an image.
}

}  // namespace ui
