#include "ui/WQImageView.h"

#include "platform/core/Application.h"
#include "ui/UrlImageButton.h"

namespace ui {

namespace {
// The page's picture fills the whole page: a picture of another shape is cut to the page's shape
// around its centre instead of showing bands or being stretched.
class BannerButton : public UrlImageButton {
public:
    using UrlImageButton::UrlImageButton;
    void webImageManagerDidFinishWithImage(support::LumagrabManager& manager, const QImage& image) override
    {
        UrlImageButton::webImageManagerDidFinishWithImage(manager, fillPage(image));
    }

private:
    QImage fillPage(const QImage& image) const
    {
        if (image.isNull() || width() <= 0 || height() <= 0) return image;
        const QSizeF page(width(), height());
        QSizeF cut = page.scaled(QSizeF(image.size()), Qt::KeepAspectRatio);
        const QRect area(QPoint(int((image.width() - cut.width()) / 2), int((image.height() - cut.height()) / 2)),
                         cut.toSize());
        QImage filled = image.copy(area).scaled(page.toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        filled.setDevicePixelRatio(1);
        return filled;
    }
};
}  // namespace

WQImageView::WQImageView(const QString& imageName, const QString& title, qreal x, qreal y, qreal height, int, int,
                         QWidget* parent)
    : platform::View(QRectF(x, y, platform::Application::screenWidth(), height), parent), m_title(title)
{
    m_button = new BannerButton(QRectF(0, 0, platform::Application::screenWidth(), height), this);
    m_button->setImageFromUrl(true, imageName);
    QPointer<WQImageView> self = this;
    m_button->addTarget([self] {
        if (self) self->click();
    });
}

void WQImageView::click()
{
    if (m_delegate) m_delegate->click(tag(), m_title);
}

}  // namespace ui
