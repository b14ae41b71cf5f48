#include "ui/WQImageView.h"
#include "ui/UiTexts.h"

#include "platform/core/Application.h"
#include "ui/UrlImageButton.h"

namespace ui {

WQImageView::WQImageView(const QString& imageName, const QString& title, qreal x, qreal y, qreal height, int index,
                         int count, QWidget* parent)
    : platform::View(QRectF(x, y, platform::Application::screenWidth(), height), parent), m_title(title)
{
    m_button = new UrlImageButton(QRectF(0, 0, platform::Application::screenWidth(), height), this);
    m_button->setImageFromUrl(true, imageName);
    // The picture shows no words of its own: its title, or its place in the gallery.
    m_button->setAccessibleName(title.isEmpty() ? texts::pictureName(index + 1, count) : title);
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
