/*
 * Shows a picture and a message on a white background. The constructor and initWithT both store
 * the text and run layoutViews, which creates the two children on its first call and afterwards
 * only places and refills them.
 */
#include "ui/NoResurceView.h"

#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "ui/PlaceholderLayout.h"

namespace ui {

using namespace placeholder;

NoResurceView::NoResurceView(const QRectF& frame, const QString& titleName, QWidget* parent)
    : platform::View(frame, parent), m_message(titleName)
{
    setBackgroundColor(Qt::white);
    layoutViews();
}

void NoResurceView::initWithT(const QString& text)
{
    m_message = text;
    layoutViews();
}

void NoResurceView::layoutViews()
{
    // Reusing the children keeps pointers from imageView and messageLabel valid when the message
    // changes.
    if (!m_image) {
        m_image = new platform::ImageView(this);
        m_image->setImageNamed(QStringLiteral("no"));
        m_image->setContentMode(platform::ImageView::ContentMode::AspectFit);
        m_label = new platform::Label(this);
        styleMessage(m_label);
    }
    const QRectF image = imageFrame();
    m_image->setFrame(image);
    m_label->setFrame(labelFrame(image));
    m_label->setText(m_message);
}

}  // namespace ui
