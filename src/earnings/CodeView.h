#pragma once

#include "platform/views/View.h"

#include <QJsonObject>
#include <QPointer>

#include "platform/views/ImageView.h"
#include "platform/views/Label.h"

namespace earnings {

// The shop's QR card, laid over the whole window: a dimmed backdrop and a white card that grows
// from the middle, with the broker's picture, name and city, declaration, the QR code of the shop
// page and its caption. A tap anywhere, or Escape, closes it.
//
// The card grows as a whole: it is laid out once at its full size and drawn scaled from 0 to 1
// about its centre (text, code and picture with it), never laid out small.
class CodeView : public platform::View {
    Q_OBJECT
public:
    // The text plays no part in what the card shows: the code is the stored shop's address.
    CodeView(const QString& codeString, const QRectF& frame, QWidget* parent = nullptr);

    // Fills the name line, the declaration line and the picture; an empty profile changes nothing.
    void userInfomationWith(const QJsonObject& profile);
    // Closes the card.
    void backBtnClick();

    // The address in the QR code.
    QString codeText() const { return m_codeText; }
    platform::View* card() const { return m_card; }
    platform::ImageView* qrImageView() const { return m_qrImage; }
    platform::ImageView* logoImageView() const { return m_logoImageView; }
    platform::Label* nameLab() const { return m_nameLab; }
    platform::Label* announceLab() const { return m_announceLab; }
    platform::Label* captionLab() const { return m_caption; }
    // The scale the card is drawn at: 0 to 1 while it grows, then 1.
    qreal cardScale() const { return m_scale; }

private:
    void initApperance();
    void grow();

    QString m_codeText;
    QPointer<platform::View> m_card;
    QPointer<platform::ImageView> m_qrImage;
    QPointer<platform::ImageView> m_logoImageView;
    QPointer<platform::Label> m_nameLab;
    QPointer<platform::Label> m_announceLab;
    QPointer<platform::Label> m_caption;
    QPointer<QWidget> m_growing;  // the card's picture, drawn scaled while it grows
    qreal m_scale = 1;
};

}  // namespace earnings
