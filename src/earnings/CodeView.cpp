/*
 * Lays out a dimmed overlay with a white card holding a QR code, sized from the frame it is given,
 * and opens it by scaling a snapshot of the finished card. The constructor builds the widgets and
 * starts the growth; the name, declaration and picture come later through userInfomationWith, so
 * until then the card shows the stock logo and blank lines. Tap, Escape and animation callbacks go
 * through guarded pointers, because the card deletes itself on closing and may be gone when they
 * run.
 */
#include "earnings/CodeView.h"

#include "earnings/EarningsTexts.h"
#include "earnings/ShareRecords.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Overlay.h"
#include "support/QRCodeGenerator.h"
#include "property/RecordValues.h"
#include "ui/RemoteImage.h"

#include <QPainter>
#include <QUrl>

namespace earnings {

namespace {
const QString kDefaultLogo = QStringLiteral("default_user");

// Turns a centre and a size into the top-left form QRectF wants: centred(100, 50, 40, 20) starts
// at (80, 40).
QRectF centred(qreal cx, qreal cy, qreal w, qreal h) { return QRectF(cx - w / 2, cy - h / 2, w, h); }

// A picture of a view drawn at a scale about its own centre, in the view's place.
class ScaledCardPicture final : public QWidget {
public:
    ScaledCardPicture(const QPixmap& picture, const QRect& frame, QWidget* parent) : QWidget(parent), m_picture(picture)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(frame);
    }
    void setScale(qreal scale)
    {
        // The scale starts at 0, so nothing is drawn until the first animation step; update()
        // queues a repaint instead of painting here.
        m_scale = scale;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_scale <= 0) return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Painter transforms reach a point in reverse order: centre to origin, scale, then back.
        // With a width of 200 and a scale of 0.5, x = 0 goes to -100, -50 and lands at 50, while x
        // = 200 lands at 150, so the picture shrinks about its middle.
        p.translate(width() / 2.0, height() / 2.0);
        p.scale(m_scale, m_scale);
        p.translate(-width() / 2.0, -height() / 2.0);
        // The source rectangle is in the pixmap's own pixels and the target in widget units, so a
        // grab taken at a higher pixel ratio still fills the widget exactly.
        p.drawPixmap(QRectF(rect()), m_picture, QRectF(m_picture.rect()));
    }

private:
    QPixmap m_picture;
    qreal m_scale = 0;
};
}  // namespace

CodeView::CodeView(const QString&, const QRectF& frame, QWidget* parent) : platform::View(frame, parent)
{
    setBackgroundColor(Qt::transparent);
    initApperance();
}

void CodeView::initApperance()
{
    const qreal W = width();
    const qreal H = height();
    auto* backdrop = new platform::View(QRectF(0, 0, W, H), this);
    backdrop->setBackgroundColor(QColor(0, 0, 0, int(0.3 * 255)));

    // In a 320 by 480 frame the card is 220 by 290 with its centre at (160, 220), so it spans 50
    // to 270 across and 75 to 365 down.
    m_card = new platform::View(centred(W * 0.5, H * 0.5 - 20, W - 100, H * 0.5 + 50), this);
    m_card->setBackgroundColor(Qt::white);
    m_card->setCornerRadius(4);
    const qreal cw = m_card->width();
    const qreal ch = m_card->height();

    m_codeText = shopLink(property::textOfStored(QStringLiteral("markCode")), false);
    m_qrImage = new platform::ImageView(centred(cw * 0.5, ch * 0.5 + 20, cw - 40, cw - 40), m_card);
    m_qrImage->setImage(support::QRCodeGenerator::qrImageForString(m_codeText, cw - 40));

    // QRect::bottom() is top + height - 1, hence the + 1 to reach the real lower edge. The label
    // is 20 high and centred 10 below that edge, so it starts right under the code.
    m_caption = new platform::Label(centred(cw * 0.5, m_qrImage->geometry().bottom() + 1 + 10, cw, 20), m_card);
    m_caption->setTextColor(QColor(128, 128, 128));
    m_caption->setFontSize(13);
    m_caption->setTextAlignment(Qt::AlignCenter);
    m_caption->setText(texts::shopCardCaption());

    // On a card 220 wide the logo is 56 across and centred at 36, so it covers 8 to 64 both ways;
    // half the side as corner radius makes it a circle.
    const qreal side = cw * 14 / 55;
    m_logoImageView = new platform::ImageView(centred(cw * 9 / 55, cw * 9 / 55, side, side), m_card);
    m_logoImageView->setCornerRadius(side / 2);
    m_logoImageView->setContentMode(platform::ImageView::ContentMode::AspectFill);
    m_logoImageView->setImageNamed(kDefaultLogo);

    const qreal right = cw * 9 / 55 + side / 2;
    const qreal lw = cw - right - 10;
    // The pairs carry the addresses of the two members, so the loop stores each new label in its
    // field. With the logo ending at 64, both labels run from 74 to the card's right edge at 220.
    for (auto [label, y] : {std::pair{&m_nameLab, 25.0}, std::pair{&m_announceLab, 50.0}}) {
        *label = new platform::Label(centred(right + 10 + lw / 2, y, lw, 20), m_card);
        (*label)->setFontSize(14);
        (*label)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

    // Over the backdrop and the card alike: a tap anywhere closes.
    auto* close = new platform::Button(QRectF(0, 0, W, H), this);
    close->setBackgroundColor(Qt::transparent);
    QPointer<CodeView> self = this;
    close->addTarget([self] {
        if (self) self->backBtnClick();
    });
    // Escape closes it as a tap does.
    platform::closeOnEscape(this, [self] {
        if (self) self->backBtnClick();
    });
    grow();
}

void CodeView::grow()
{
    // Without animation the card stays visible and m_scale keeps its initial 1.
    if (platform::Animation::isInstant()) return;
    // The card as laid out, drawn from a scale of 0 back to 1 in its place, under the close button.
    auto* picture = new ScaledCardPicture(m_card->grab(), m_card->geometry(), this);
    // Placed just beneath the card, the picture lies above the backdrop and below the close
    // button, which goes on taking taps during the growth. The grab comes before the card is
    // hidden, while it is laid out in full.
    picture->stackUnder(m_card);
    m_growing = picture;
    m_card->hide();
    QPointer<CodeView> self = this;
    platform::Animation::animateValue(
        0.5,
        [self](double t) {
            if (!self) return;
            self->m_scale = t;
            if (auto* p = static_cast<ScaledCardPicture*>(self->m_growing.data())) p->setScale(t);
        },
        [self](bool) {
            // The flag is ignored, so the real card comes back however the animation ended. Texts
            // filled in during the growth appear at this point, since the snapshot was taken
            // earlier.
            if (!self) return;
            self->m_scale = 1;
            if (self->m_card) self->m_card->show();
            if (self->m_growing) self->m_growing->deleteLater();
        });
}

void CodeView::userInfomationWith(const QJsonObject& profile)
{
    if (profile.isEmpty()) return;
    auto text = [&](const char* key) {
        return property::textOf(profile.value(QLatin1String(key)));
    };
    m_announceLab->setText(text("declaration"));
    m_nameLab->setText(cardNameLine(profile));
    // Cancel first, then fall back to the stock logo: a picture still on its way for an earlier
    // profile must not replace this one's, and a profile without a picture must not keep the old
    // one.
    ui::RemoteImage::cancelImageRequest(m_logoImageView);
    m_logoImageView->setImageNamed(kDefaultLogo);
    const QString head = text("headimg");
    if (!head.isEmpty()) ui::RemoteImage::setImageWithURL(m_logoImageView, QUrl(head), m_logoImageView.data());
}

void CodeView::backBtnClick()
{
    // This runs inside a callback of the close button, a child of this view, so deletion waits for
    // the event loop; hiding and detaching take the card off the window at once.
    hide();
    setParent(nullptr);
    deleteLater();
}

}  // namespace earnings
