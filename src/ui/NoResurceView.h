#pragma once

#include "platform/views/View.h"

#include <QPointer>
#include <QString>

#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"

namespace ui {

// The empty-list placeholder: the image "no" with one line of text below it, both centred on the
// middle of the screen whatever the view's own frame.
class NoResurceView : public platform::View {
    Q_OBJECT
public:
    NoResurceView(const QRectF& frame, const QString& titleName, QWidget* parent = nullptr);
    // Replaces the message; the same label shows it.
    void initWithT(const QString& text);

    QString message() const { return m_message; }
    platform::ImageView* imageView() const { return m_image; }
    platform::Label* messageLabel() const { return m_label; }

private:
    void layoutViews();

    QString m_message;
    QPointer<platform::ImageView> m_image;
    QPointer<platform::Label> m_label;
};

}  // namespace ui
