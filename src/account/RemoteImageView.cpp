#include "account/RemoteImageView.h"

namespace account {

RemoteImageView::RemoteImageView(const QRectF& frame, QWidget* parent) : platform::ImageView(frame, parent) {}

RemoteImageView::~RemoteImageView()
{
    support::LumagrabManager::sharedManager().cancelForDelegate(this);
}

void RemoteImageView::setImageWithURL(const QString& url, const QString& placeholderName)
{
    support::LumagrabManager::sharedManager().cancelForDelegate(this);
    m_loaded = false;
    setImageNamed(placeholderName);
    m_url = QUrl(url);
    const QString scheme = m_url.scheme().toLower();
    if (url.isEmpty() || !m_url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    support::LumagrabManager::sharedManager().downloadWithURL(m_url, this);
}

void RemoteImageView::showLocalImage(const QImage& image)
{
    support::LumagrabManager::sharedManager().cancelForDelegate(this);
    setImage(image);
}

void RemoteImageView::webImageManagerDidFinishWithImage(support::LumagrabManager&, const QImage& image)
{
    if (image.isNull()) return;
    m_loaded = true;
    setImage(image);
}

}  // namespace account
