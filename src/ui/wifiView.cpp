/*
 * Builds the page shown when the network fails: a picture, a message below it and a reload button
 * below that, each placed from the frame of the one above. A tap on the button runs btn, which
 * passes the request to the delegate; nothing is reloaded here.
 */
#include "ui/wifiView.h"

#include "platform/core/Application.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "ui/PlaceholderLayout.h"
#include "ui/UiTexts.h"

namespace ui {

using namespace placeholder;

wifiView::wifiView(const QRectF& frame, QWidget* parent) : platform::View(frame, parent)
{
    setBackgroundColor(Qt::white);
    const qreal W = platform::Application::screenWidth();
    const QRectF image = imageFrame();
    m_image = new platform::ImageView(image, this);
    m_image->setImageNamed(QStringLiteral("wifi"));
    m_image->setContentMode(platform::ImageView::ContentMode::AspectFit);
    const QRectF text = labelFrame(image);
    m_label = new platform::Label(text, this);
    styleMessage(m_label);
    m_label->setText(texts::networkError());
    // Centre (W/2, bottom of the label + 30), W/3 × 30.
    const QSizeF size(W / 3, 30);
    // On a screen 300 wide the button is 100 wide, from x 100 to 200, and its top is 15 below the
    // label.
    m_button = new platform::Button(
        QRectF(QPointF(W / 2 - size.width() / 2, text.bottom() + 30 - size.height() / 2), size), this);
    m_button->setTitle(texts::reload());
    m_button->setTitleColor(Qt::black);
    m_button->setFontSize(15);
    m_button->setCornerRadius(5);
    m_button->setBorder(0.5, Qt::black);
    QPointer<wifiView> self = this;
    m_button->addTarget([self] {
        if (self) self->btn();
    });
}

void wifiView::btn()
{
    // Only one delegate is told: the weakly held one while it lives, otherwise the raw one if set.
    if (auto d = m_delegate.lock()) {
        d->wifiBtnDelegateResult();
        return;
    }
    if (m_raw) m_raw->wifiBtnDelegateResult();
}

}  // namespace ui
