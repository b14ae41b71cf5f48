/*
 * Builds the composer's screen and reports a single outcome to the delegate. One optional result,
 * shared by the whole process, both turns the composer on and decides what sending reports.
 * Recipients and body may be set before the screen exists: members hold them until loadView makes
 * the label and the text view and fills them in. Both buttons end in finish, which lets only the
 * first outcome through.
 */
#include "platform/kits/MessageComposeViewController.h"

#include "platform/core/Application.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/TextView.h"
#include "platform/views/View.h"

namespace platform {

namespace {
// Starts out empty, which means no texting. A result set here stays in force for later composers
// until it is replaced.
std::optional<MessageComposeViewController::Result>& switchValue()
{
    static std::optional<MessageComposeViewController::Result> value;
    return value;
}
}  // namespace

bool MessageComposeViewController::canSendText() { return switchValue().has_value(); }

// Passing Cancelled works like passing nothing: canSendText() then answers false.
void MessageComposeViewController::setTestSendResult(std::optional<Result> result)
{
    // Cancelling is the broker's choice, not an outcome of sending.
    if (result == Result::Cancelled) result = std::nullopt;
    switchValue() = result;
}

std::optional<MessageComposeViewController::Result> MessageComposeViewController::testSendResult()
{
    return switchValue();
}

void MessageComposeViewController::setRecipients(const QStringList& recipients)
{
    m_recipients = recipients;
    if (m_toLabel) m_toLabel->setText(QStringLiteral("收件人: ") + recipients.join(QStringLiteral(", ")));
}

// Once the text view exists it holds the current text; typing is not copied back to m_body.
QString MessageComposeViewController::body() const { return m_bodyView ? m_bodyView->text() : m_body; }

void MessageComposeViewController::setBody(const QString& body)
{
    m_body = body;
    if (m_bodyView) m_bodyView->setText(body);
}

void MessageComposeViewController::loadView()
{
    const QSize screen = Application::screenSize();
    const qreal w = screen.width();
    auto* root = new View();
    root->resize(screen);
    root->setBackgroundColor(Qt::white);

    auto* bar = new View(QRectF(0, 0, w, 64), root);
    bar->setBackgroundColor(rgb(247, 247, 247));
    m_titleLabel = new Label(QRectF(70, 20, w - 140, 44), bar);
    m_titleLabel->setTextAlignment(Qt::AlignCenter);
    m_titleLabel->setFontSize(17, true);
    m_titleLabel->setNumberOfLines(1);
    m_titleLabel->setText(title());
    auto* cancelButton = new Button(QRectF(8, 20, 60, 44), bar);
    cancelButton->setTitle(QStringLiteral("取消"));
    cancelButton->setTitleColor(rgb(0, 122, 255));
    auto* sendButton = new Button(QRectF(w - 68, 20, 60, 44), bar);
    sendButton->setTitle(QStringLiteral("发送"));
    sendButton->setTitleColor(rgb(0, 122, 255));
    QPointer<MessageComposeViewController> self = this;
    cancelButton->addTarget([self] { if (self) self->cancel(); });
    sendButton->addTarget([self] { if (self) self->send(); });

    m_toLabel = new Label(QRectF(12, 64, w - 24, 44), root);
    m_toLabel->setFontSize(15);
    m_toLabel->setTextColor(rgb(80, 80, 80));
    auto* line = new View(QRectF(0, 108, w, 0.5), root);
    line->setBackgroundColor(rgb(200, 199, 204));
    m_bodyView = new TextView(root);
    // Nothing drawn names the message's text.
    m_bodyView->setAccessibleName(QStringLiteral("信息内容"));
    m_bodyView->setFrame(8, 112, w - 16, 200);
    m_bodyView->setFontSize(15);
    m_bodyView->setText(m_body);
    setView(root);
    // The label exists only now, so the stored recipients are set again to be shown.
    setRecipients(m_recipients);
}

void MessageComposeViewController::viewWillAppear(bool)
{
    // The title may have changed since loadView filled the label.
    if (m_titleLabel) m_titleLabel->setText(title());
}

void MessageComposeViewController::cancel() { finish(Result::Cancelled); }

// With no result set this reports Failed, so an unsent message is not reported as Sent.
void MessageComposeViewController::send() { finish(switchValue().value_or(Result::Failed)); }

void MessageComposeViewController::finish(Result result)
{
    if (m_finished) return;
    // Set before the delegate is called, so a cancel() or send() made from inside that call
    // returns at once. It is not reset here: one controller reports once.
    m_finished = true;
    // The delegate dismisses this screen; keep it alive until the call has returned.
    auto keep = shared_from_this();
    if (auto d = m_delegate.lock()) d->messageComposeViewControllerDidFinishWithResult(*this, result);
}

}  // namespace platform
