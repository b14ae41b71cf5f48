#pragma once

#include "platform/ImageView.h"
#include "support/LumagrabManager.h"

#include <QUrl>

namespace account {

// An image view that shows a placeholder and then the picture at a URL once it has arrived.
class RemoteImageView : public platform::ImageView, public support::LumagrabManagerDelegate {
    Q_OBJECT
public:
    explicit RemoteImageView(const QRectF& frame, QWidget* parent = nullptr);
    ~RemoteImageView() override;
    // Only http and https addresses are fetched; anything else keeps the placeholder.
    void setImageWithURL(const QString& url, const QString& placeholderName);
    QString url() const { return m_url.toString(); }
    // Shows a picture of the app's own (one the broker just chose); a download still on its way
    // must not replace it.
    void showLocalImage(const QImage& image);
    bool hasRemoteImage() const { return m_loaded; }

    void webImageManagerDidFinishWithImage(support::LumagrabManager& manager, const QImage& image) override;

private:
    QUrl m_url;
    bool m_loaded = false;
};

}  // namespace account
