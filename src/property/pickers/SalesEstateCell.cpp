/*
 * Adds a star to the property card and sends the star's change to the server. A tap marks the
 * building as pending on the screen, which the cell holds weakly, and posts the request; the
 * answer goes to the screen, because this cell may show another building by then. The screen then
 * calls showStar on the cells showing that building. setSale has to come before the row is filled,
 * since filling reads the pending mark through it.
 */
#include "property/pickers/SalesEstateCell.h"

#include "platform/core/Application.h"
#include "platform/views/Animation.h"
#include "api/HttpClient.h"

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
    // The base builds the row text and calls the virtual show, which lands in the override below.
    ShopMainCell::addInformationWithDictionary(item);
}

bool SalesEstateCell::isPending(const QString& sid) const
{
    // Without a screen nothing counts as pending; startButtonClick refuses the tap in that case.
    const auto sale = m_sale.lock();
    return sale && sale->isStarPending(sid);
}

void SalesEstateCell::show(const PropertyRowText& row)
{
    ShopMainCell::show(row);
    m_sid = row.sid;
    // Stopped before the layout, which leaves a bouncing star's frame alone: a reused cell would
    // otherwise keep a half-scaled star.
    if (m_bounce) m_bounce->stop();
    layoutSubviews();
    m_star->setSelected(row.collected);
    // A change of this building that is still out keeps the star still, whichever cell shows it.
    m_star->setEnabled(!isPending(m_sid));
}

void SalesEstateCell::showStar(bool on, bool bounceIt)
{
    // Changes only this cell's copy; the screen updates the list's record. The screen must lift
    // the pending mark first, or the star stays disabled.
    m_dict.insert(QStringLiteral("iscollected"), on ? QStringLiteral("1") : QStringLiteral("0"));
    m_star->setSelected(on);
    m_star->setEnabled(!isPending(m_sid));
    if (bounceIt) bounce();
}

void SalesEstateCell::startButtonClick()
{
    const auto sale = m_sale.lock();
    if (!sale || m_sid.isEmpty() || sale->isStarPending(m_sid)) return;
    // Copied now, as the cell may be refilled before the answer.
    const QString sid = m_sid;
    const bool wasOn = m_star->isSelected();
    // Marked before the request goes out, so a cell filled meanwhile keeps its star still too. The
    // star's look stays as it was until the answer.
    sale->starSent(sid);
    m_star->setEnabled(false);
    // A client for this change alone; the request in flight keeps it. The answer goes to the
    // screen (held weakly), which finds the building's row whichever cell shows it by then.
    auto client = api::HttpClient::create();
    std::weak_ptr<salesDelegate> weak = m_sale;
    auto done = [weak, sid](const StarOutcome& outcome) {
        if (auto s = weak.lock()) s->starAnswered(sid, outcome);
    };
    // An answer and a failed request both end in done, so the pending mark is lifted either way.
    client->postURLRequestWithValuesDictionary(
        starRequestFields(sid, wasOn), QStringLiteral("user/addcollectedhouse"),
        [done, wasOn](const api::Answer& answer) { done(property::starAnswered(wasOn, answer)); },
        [done, wasOn](const api::HttpError&) { done(starLost(wasOn)); });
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
        // At the peak of 1.5 the side is 60 and the corner lies 30 left of and above the centre.
        const qreal side = kStarSide * v.toReal();
        star->setFrame(QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side));
    });
    m_bounce = anim;
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void SalesEstateCell::layoutSubviews()
{
    ShopMainCell::layoutSubviews();
    // A layout during the bounce would snap the star back to its resting size.
    if (m_bounce && m_bounce->state() == QAbstractAnimation::Running) return;
    const qreal w = platform::Application::screenWidth();
    // On a screen 375 wide the star spans 335 to 375; its centre at 54.5 is half the row height of
    // 109.
    m_star->setFrame(QRectF(w - 20 - kStarSide / 2, 54.5 - kStarSide / 2, kStarSide, kStarSide));
}

}  // namespace property
