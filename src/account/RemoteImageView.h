#pragma once

#include "platform/views/ImageView.h"

#include <QUrl>

namespace account {

// The broker's avatar: a placeholder, then the picture at a URL once it has arrived (the shared
// remote-image loading, cached in memory by URL).
class RemoteImageView : public platform::ImageView {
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

private:
    QUrl m_url;
};

}  // namespace account
