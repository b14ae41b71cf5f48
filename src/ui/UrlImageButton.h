#pragma once

#include "platform/views/Button.h"
#include "support/LumagrabManager.h"

#include <QUrl>

namespace ui {

// A button whose image (or background image) loads through the app's image manager. It shows
// "rr_side.png" while loading when it has one of the carousel's sizes, and keeps it after a
// failure.
class UrlImageButton : public platform::Button, public support::LumagrabManagerDelegate {
    Q_OBJECT
public:
    explicit UrlImageButton(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    using platform::Button::setImage;
    void setImage(bool unused, const QString& url, bool isBackground);
    void setBackgroundImageFromUrl(bool unused, const QString& url);
    void setImageFromUrl(bool unused, const QString& url);
    void setImageWithURL(const QUrl& url);
    // The placeholder is not used.
    void setImageWithURL(const QUrl& url, const QImage& placeholder);
    void cancelCurrentImageLoad();
    // "rr_side.png" for the carousel's sizes (96x63, 100x66, 160x106, 310x206, 94x70), else none.
    QImage getDefaultImage() const;

    int iconIndex() const { return m_iconIndex; }
    void setIconIndex(int index) { m_iconIndex = index; }
    bool isBackgroundImage() const { return m_isBackgroundImage; }
    // The address of the picture it shows or waits for.
    QUrl url() const { return m_url; }

    void webImageManagerDidFinishWithImage(support::LumagrabManager& manager,
                                           const QImage& image) override;

private:
    int m_iconIndex = -1;
    bool m_isBackgroundImage = false;
    QUrl m_url;
};

}  // namespace ui
