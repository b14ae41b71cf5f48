#pragma once

#include "platform/views/ImageView.h"
#include "support/LumagrabManager.h"

#include <QSizeF>
#include <QUrl>

namespace ui {

// An image view that loads through the app's image manager and its disk cache. It stays empty
// until the image arrives, and after a failure.
class UrlImageView : public platform::ImageView, public support::LumagrabManagerDelegate {
    Q_OBJECT
public:
    explicit UrlImageView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    // The placeholder is not shown: the view shows its default image (none) while loading.
    void setImageWithURL(const QUrl& url, const QImage& placeholder = QImage());
    void setImageFromUrl(bool unused, const QString& url);
    void cancelCurrentImageLoad();
    void scaleToSize(const QSizeF& size);

    int iconIndex() const { return m_iconIndex; }
    void setIconIndex(int index) { m_iconIndex = index; }
    bool isScale() const { return m_isScale; }
    QSizeF scaleSize() const { return m_scaleSize; }

    // The manager the views load through (the shared one unless a test gives its own).
    static void setManager(support::LumagrabManager* manager);
    static support::LumagrabManager& manager();

    void webImageManagerDidFinishWithImage(support::LumagrabManager& manager,
                                           const QImage& image) override;
    void webImageManagerDidFailWithError(support::LumagrabManager& manager,
                                         const QString& error) override;

private:
    int m_iconIndex = -1;
    QSizeF m_scaleSize;
    bool m_isScale = false;
};

}  // namespace ui
