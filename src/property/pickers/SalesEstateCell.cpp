#include "property/pickers/SalesEstateCell.h"

#include "platform/core/Application.h"
#include "platform/views/Animation.h"
#include "platform/views/ProgressHUD.h"
#include "property/pickers/PickerOutcomes.h"

#include <QEasingCurve>
#include <QVariantAnimation>

namespace property {

namespace {
constexpr qreal kStarSide = 40;
}

SalesEstateCell::SalesEstateCell() : ShopMainCell(kReuseIdentifier, PropertyRowStyle::Star)
{
    m_star = new platform::Button(contentView());
    m_star->setImageNamed(QStringLiteral("star1_n"), platform::Button::Normal);
    m_star->setImageNamed(QStringLiteral("star1_p"), platform::Button::Selected);
    QPointer<SalesEstateCell> self = this;
    m_star->addTarget([self] {
        if (self) self->startButtonClick();
    });
}

SalesEstateCell::~SalesEstateCell()
{
    if (m_bounce) m_bounce->stop();
}

void SalesEstateCell::addInformationWithDictionary(const HouseListItem& item)
{
    m_dict = item.raw;
    ShopMainCell::addInformationWithDictionary(item);
}

void SalesEstateCell::show(const PropertyRowText& row)
{
    ShopMainCell::show(row);
    m_sid = row.sid;
    if (m_bounce) m_bounce->stop();
    layoutSubviews();
    m_star->setSelected(row.collected);
    // A change of this building that is still out keeps the star still, whichever cell shows it.
    m_star->setEnabled(!m_pending.contains(m_sid));
}

void SalesEstateCell::startButtonClick()
{
    if (m_sid.isEmpty() || m_pending.contains(m_sid)) return;
    if (!m_client) m_client = api::HttpClient::create();
    const QString sid = m_sid;
    const bool wasOn = m_star->isSelected();
    m_pending.insert(sid);
    m_star->setEnabled(false);
    // A destroyed cell gets nothing; the list (held weakly) still learns of an accepted change.
    QPointer<SalesEstateCell> self = this;
    std::weak_ptr<salesDelegate> sale = m_sale;
    auto done = [self, sale, sid, wasOn](const StarOutcome& outcome) {
        if (self) self->starAnswered(sid, wasOn, outcome.accepted, outcome.nowOn);
        if (outcome.accepted)
            if (auto s = sale.lock())
                s->requestCollectInformationWithResult(outcome.nowOn ? QStringLiteral("1") : QStringLiteral("0"), sid);
        // The star shows no indicator of its own; it never takes down the spinner of a page load.
        if (platform::ProgressHUD::kind() == platform::ProgressHUD::Kind::Spinner) return;
        if (outcome.mark.success) platform::ProgressHUD::showSuccessWithStatus(outcome.mark.text);
        else platform::ProgressHUD::showErrorWithStatus(outcome.mark.text);
    };
    m_client->postURLRequestWithValuesDictionary(
        starRequestFields(sid, wasOn), QStringLiteral("user/addcollectedhouse"),
        [done, wasOn](const api::Answer& answer) { done(property::starAnswered(wasOn, answer)); },
        [done, wasOn](const api::HttpError&) { done(starFailed(wasOn)); });
}

void SalesEstateCell::starAnswered(const QString& sid, bool /*wasOn*/, bool accepted, bool nowOn)
{
    m_pending.remove(sid);
    if (sid != m_sid) return;  // the cell shows another building now
    m_star->setEnabled(true);
    if (!accepted) return;
    m_dict.insert(QStringLiteral("iscollected"), nowOn ? QStringLiteral("1") : QStringLiteral("0"));
    m_star->setSelected(nowOn);
    if (nowOn) bounce();
}

void SalesEstateCell::bounce()
{
    if (m_bounce) m_bounce->stop();
    layoutSubviews();
    if (platform::Animation::isInstant()) return;
    // Scale 0 → 1.5 in 0.3 s, then back to 1.0 in 0.2 s, about the star's centre.
    const QPointF centre = QRectF(m_star->geometry()).center();
    auto* anim = new QVariantAnimation(this);
    anim->setDuration(500);
    anim->setStartValue(0.0);
    anim->setKeyValueAt(0.6, 1.5);
    anim->setEndValue(1.0);
    QPointer<platform::Button> star = m_star;
    connect(anim, &QVariantAnimation::valueChanged, this, [star, centre](const QVariant& v) {
        if (!star) return;
        const qreal side = kStarSide * v.toReal();
        star->setFrame(QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side));
    });
    m_bounce = anim;
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void SalesEstateCell::layoutSubviews()
{
    ShopMainCell::layoutSubviews();
    if (m_bounce && m_bounce->state() == QAbstractAnimation::Running) return;
    const qreal w = platform::Application::screenWidth();
    m_star->setFrame(QRectF(w - 20 - kStarSide / 2, 54.5 - kStarSide / 2, kStarSide, kStarSide));
}

}  // namespace property
