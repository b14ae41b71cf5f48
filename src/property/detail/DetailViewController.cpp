/*
 * Fetches a building's cooperation rules when the view loads and shows them in a scrolling label.
 * viewDidLoad() builds the views and sends the request, both callbacks turn their result into a
 * RulesOutcome, and show() acts on its kind. layoutLabel() fits the label and the scroll range to
 * the text, after new text as well as after a change of size. The sid and a client of the caller's
 * own have to be set before the view loads, because the request is sent from there.
 */
#include "property/detail/DetailViewController.h"

#include "platform/lists/ScrollView.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/AlertView.h"
#include "platform/views/Label.h"
#include "property/detail/RulesTexts.h"
#include "support/Values.h"

#include <QDebug>
#include <QJsonDocument>

namespace property {

namespace detailTexts = detail::texts;

RulesOutcome RulesOutcome::fromAnswer(bool ok, const api::Answer& answer)
{
    RulesOutcome out;
    // Covers a body that could not be read as well as a failed exchange; `answer` must hold a
    // value before the lines below read from it.
    if (!ok || !answer) return out;
    if (support::Values::intValue(answer->value("result")) != 1) {
        out.kind = Refused;
        // A message that is not a string leaves the text empty, and the outcome is still a
        // refusal.
        const QJsonValue message = answer->value("message");
        out.text = message.isString() ? message.toString() : QString();
        return out;
    }
    out.kind = Rules;
    const QJsonValue data = answer->value("data");
    // Trimming only tests for blank text; the rules themselves keep their spaces. A blank string,
    // null, an object or an array all end in the last branch.
    if (data.isString() && !data.toString().trimmed().isEmpty()) out.text = data.toString();
    else if (data.isDouble()) out.text = support::Values::formatShortest(data.toDouble());
    else out.text = detailTexts::none();
    return out;
}

DetailViewController::DetailViewController()
{
    setPageCountedOnceShown(true);
}
DetailViewController::~DetailViewController() = default;

void DetailViewController::viewDidLoad()
{
    setTitle(detailTexts::rulesTitle());
    navigationItem().title = detailTexts::rulesTitle();
    initCustomNavationBarWithLeftBool(true, QString(), QString(), false, QString(), QString(), QString());
    platform::View* root = view();
    root->setBackgroundColor(Qt::white);
    m_scroll = new platform::ScrollView(QRectF(0, 0, root->width(), root->height()), root);
    m_scroll->setShowsHorizontalScrollIndicator(false);
    m_scroll->setAlwaysBounceVertical(true);
    // The height starts at 0 because there is no text yet; layoutLabel() sets the real one.
    m_label = new platform::Label(QRectF(20, 10, root->width() - 40, 0));
    m_label->setNumberOfLines(0);
    m_label->setFontSize(15);
    m_scroll->addSubview(m_label);
    m_scroll->show();
    m_label->show();
    QPointer<DetailViewController> self = this;
    // A new width wraps the text differently, so its height and the scroll range have to be
    // measured again.
    connect(root, &platform::View::layoutChanged, this, [self] {
        if (self) self->layoutLabel();
    });

    if (!m_http) m_http = api::HttpClient::create();
    // A weak reference lets the screen go while the request is still running; an answer that comes
    // later finds nothing to lock and shows nothing.
    const auto weak = weakAs<DetailViewController>();
    m_http->postURLRequestWithValuesDictionary(
        QJsonObject{{"sid", m_contStr}}, QStringLiteral("home/activityrule"),
        [weak](const api::Answer& answer) {
            if (answer) qInfo().noquote() << QJsonDocument(*answer).toJson(QJsonDocument::Compact);
            if (auto s = weak.lock()) s->show(RulesOutcome::fromAnswer(true, answer));
        },
        [weak](const api::HttpError&) {
            if (auto s = weak.lock()) s->show(RulesOutcome::fromAnswer(false, std::nullopt));
        });
}

void DetailViewController::show(const RulesOutcome& outcome)
{
    switch (outcome.kind) {
    case RulesOutcome::Nothing:
        return;
    case RulesOutcome::Refused:
        platform::AlertView::create(detailTexts::alertTitle(), outcome.text, nullptr, detailTexts::ok())->show();
        return;
    case RulesOutcome::Rules:
        // The text must be set before the layout, which measures what the label holds.
        if (m_label) m_label->setText(outcome.text);
        layoutLabel();
        return;
    }
}

void DetailViewController::layoutLabel()
{
    platform::View* root = viewIfLoaded();
    if (!root || !m_label || !m_scroll) return;
    m_scroll->setFrame(QRectF(0, 0, root->width(), root->height()));
    const qreal w = root->width() - 40;
    // The height limit of 1e6 is there so that long rules are measured whole rather than cut at
    // the screen's height.
    const QSizeF fit = m_label->sizeThatFits(QSizeF(w, 1e6));
    m_label->setFrame(QRectF(20, 10, w, fit.height()));
    // The extra 20 is the margin of 10 above and below: a text 600 high gives a content height of
    // 620.
    m_scroll->setContentSize(QSizeF(root->width(), fit.height() + 20));
}

void DetailViewController::leftBarBtnAction(platform::Button*)
{
    if (auto nav = navigationController()) nav->popViewController(true);
}


}  // namespace property
