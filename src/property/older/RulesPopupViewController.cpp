/*
 * Shows a card with the cooperation rules over a dimmed screen, with a tick line and a confirm
 * button. The base class builds the card, fetches the text for m_sid and runs the closing; the
 * derived classes supply the button styling and decide when the tick is stored. Confirming closes
 * the card and then tells the delegate, while a press on the backdrop just closes it. Both ways
 * out set m_closing, so only the first of them takes effect.
 */
#include "property/older/RulesPopupViewController.h"

#include "platform/core/Application.h"
#include "platform/lists/ScrollView.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/View.h"
#include "property/detail/DetailViewController.h"
#include "support/ValidateHelper.h"

#include <QDebug>
#include <QJsonDocument>
#include <QMouseEvent>

namespace property {

namespace {
const QColor kMakeSureRed(255, 80, 80);
const QColor kUntickedGrey(171, 171, 171);

// The dimmed backdrop: a press outside the card closes it; a moving touch is only logged.
class Backdrop : public platform::View {
public:
    explicit Backdrop(RulesPopupViewController* owner) : m_owner(owner) {}
    // Set by loadView(); tells whether a point lies off the card.
    std::function<bool(const QPointF&)> outside;
    bool logMoves = false;

protected:
    // Only the left button is a finger: a right or middle click outside leaves the card open.
    void mousePressEvent(QMouseEvent* e) override
    {
        m_pressedOutside = e->button() == Qt::LeftButton && outside && outside(e->position());
    }
    void mouseMoveEvent(QMouseEvent*) override
    {
        if (logMoves) qInfo().noquote() << QStringLiteral("点击");
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton) return;
        // Press and release must both be outside, so a drag that starts or ends on the card does
        // not close it.
        if (m_pressedOutside && outside && outside(e->position()) && m_owner) m_owner->tapClick();
        m_pressedOutside = false;
    }

private:
    QPointer<RulesPopupViewController> m_owner;
    bool m_pressedOutside = false;
};
}  // namespace

RulesPopupViewController::RulesPopupViewController(const QString& sid) : m_sid(sid) {}
RulesPopupViewController::~RulesPopupViewController() = default;

// One key per building: sid "12" gives "ruleConfirm.12".
QString RulesPopupViewController::checkStateKey(const QString& sid) { return QStringLiteral("ruleConfirm.") + sid; }

void RulesPopupViewController::writeCheckState(const QString& value)
{
    support::ValidateHelper::writeUserDefaultObjectValue(value, checkStateKey(m_sid));
}

// False until viewDidLoad() has made the card, so an early press closes nothing. The point must be
// in the root view's coordinates, as geometry() is relative to the parent.
bool RulesPopupViewController::outsideCard(const QPointF& point) const
{
    return m_contentView && !m_contentView->geometry().contains(point.toPoint());
}

void RulesPopupViewController::loadView()
{
    const QSize screen = platform::Application::screenSize();
    auto* root = new Backdrop(this);
    root->outside = [this](const QPointF& p) { return outsideCard(p); };
    // Touch moves are logged only when this object is a FirstViewController.
    root->logMoves = dynamic_cast<FirstViewController*>(this) != nullptr;
    root->setFrame(QRectF(0, 0, screen.width(), screen.height()));
    root->setBackgroundColor(QColor(0, 0, 0, int(255 * 0.6)));
    setView(root);
}

void RulesPopupViewController::viewDidLoad()
{
    const QSize screen = platform::Application::screenSize();
    platform::View* root = view();

    // The card is 20 in from each side and centred vertically: a 400 by 700 screen gives 360 by
    // 360 at y 170. Inside, the text area ends at 260, the tick line starts at 262 and the confirm
    // button at 305.
    const qreal W = screen.width() - 40, H = 360;
    m_contentView = new platform::View(QRectF(20, (screen.height() - H) / 2, W, H), root);
    m_contentView->setBackgroundColor(Qt::white);
    m_contentView->setCornerRadius(5);

    auto* title = new platform::Label(QRectF(0, 10, W, 24), m_contentView);
    title->setText(QStringLiteral("合作规则"));
    title->setFontSize(16, true);
    title->setTextAlignment(Qt::AlignCenter);

    m_textScroll = new platform::ScrollView(QRectF(15, 40, W - 30, H - 140), m_contentView);
    m_textScroll->setShowsHorizontalScrollIndicator(false);
    // Height 0 until the rules arrive and the label is measured.
    m_label = new platform::Label(QRectF(0, 0, W - 30, 0));
    m_label->setNumberOfLines(0);
    m_label->setFontSize(14);
    m_textScroll->addSubview(m_label);
    m_label->show();

    m_limageView = new platform::ImageView(QRectF(15, H - 92, 20, 20), m_contentView);
    auto* agree = new platform::Label(QRectF(42, H - 94, W - 60, 24), m_contentView);
    agree->setText(QStringLiteral("我已阅读并同意合作规则"));
    agree->setFontSize(13);
    // Created after the icon and the text and laid over both, so a press anywhere on that line
    // changes the tick.
    m_nikeBtn = new platform::Button(QRectF(10, H - 98, W - 20, 32), m_contentView);
    m_makeSure = new platform::Button(QRectF(15, H - 55, W - 30, 40), m_contentView);
    m_makeSure->setTitle(QStringLiteral("确定推荐"));
    m_makeSure->setTitleColor(Qt::white);

    QPointer<RulesPopupViewController> self = this;
    m_nikeBtn->addTarget([self] {
        if (self) self->nikeAction();
    });
    m_makeSure->addTarget([self] {
        if (self) self->markSureAction();
    });

    // Has to wait until the card and both buttons exist, as the derived versions style them.
    styleCard();
    m_isclick = true;
    // Starts ticked through showTicked() and not nikeAction(), so checkChanged() is not called and
    // opening the card stores nothing.
    showTicked(true);

    m_http = api::HttpClient::create();
    // The card may be closed before the answer comes; a weak reference lets it go and the answer
    // is then dropped.
    const auto weak = weakAs<RulesPopupViewController>();
    m_http->postURLRequestWithValuesDictionary(
        QJsonObject{{"sid", m_sid}}, QStringLiteral("home/activityrule"),
        [weak](const api::Answer& answer) {
            if (answer) qInfo().noquote() << QJsonDocument(*answer).toJson(QJsonDocument::Compact);
            auto s = weak.lock();
            const RulesOutcome out = RulesOutcome::fromAnswer(true, answer);
            // Any other outcome leaves the text area empty and shows no alert.
            if (!s || out.kind != RulesOutcome::Rules || !s->m_label) return;
            s->m_label->setText(out.text);
            // The huge height limit lets the text wrap to the given width and report its full
            // height, which then becomes the scroll range.
            const QSizeF fit = s->m_label->sizeThatFits(QSizeF(s->m_textScroll->width(), 1e6));
            s->m_label->setFrame(QRectF(0, 0, s->m_textScroll->width(), fit.height()));
            s->m_textScroll->setContentSize(QSizeF(s->m_textScroll->width(), fit.height()));
        },
        [](const api::HttpError&) {});
}

// Keeps the icon and the confirm button in step: without a tick the button is disabled.
void RulesPopupViewController::showTicked(bool ticked)
{
    m_limageView->setImageNamed(ticked ? QStringLiteral("check_p") : QStringLiteral("check_n"));
    m_makeSure->setEnabled(ticked);
}

void RulesPopupViewController::nikeAction()
{
    m_isclick = !m_isclick;
    showTicked(m_isclick);
    checkChanged(m_isclick);
}

// Closes the card first and reports afterwards. A second press, or one without a tick, is ignored.
void RulesPopupViewController::markSureAction()
{
    if (m_closing || !m_isclick) return;
    m_closing = true;
    const bool ticked = m_isclick;
    auto self = sharedAs<RulesPopupViewController>();
    // The presenting screen releases this one on dismissal; the completion keeps it until done.
    dismissViewController(true, [self, ticked] {
        // With the delegate gone, nothing is stored or reported. Otherwise confirmed() runs first,
        // so a stored state is already in place when btnClick() is called.
        auto delegate = self->m_delegate.lock();
        if (!delegate) return;
        self->confirmed(ticked);
        delegate->btnClick();
    });
}

// Closes without calling confirmed() or the delegate.
void RulesPopupViewController::tapClick()
{
    if (m_closing) return;
    m_closing = true;
    dismissViewController(true);
}

void FirstView2ViewController::styleCard()
{
    m_contentView->setCornerRadius(5);
    m_makeSure->setCornerRadius(5);
    m_makeSure->setBackgroundColor(kMakeSureRed);
}

// The disabled button is also greyed here; the stored state is not touched until confirming.
void FirstView2ViewController::checkChanged(bool ticked)
{
    m_makeSure->setBackgroundColor(ticked ? kMakeSureRed : kUntickedGrey);
}

void FirstView2ViewController::confirmed(bool ticked)
{
    writeCheckState(ticked ? QStringLiteral("1") : QStringLiteral("0"));
}

void FirstViewController::styleCard()
{
    m_contentView->setCornerRadius(5);
    m_nikeBtn->setBorder(0.5, kUntickedGrey);
    m_makeSure->setBackgroundColor(kMakeSureRed);
}

// Stores on each change of the tick, so the new state remains even if the card is then closed from
// the backdrop.
void FirstViewController::checkChanged(bool ticked)
{
    writeCheckState(ticked ? QStringLiteral("1") : QString());
}

}  // namespace property
