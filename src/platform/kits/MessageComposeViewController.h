#pragma once

#include "platform/screens/ViewController.h"
#include "platform/views/Label.h"
#include "platform/views/TextView.h"

#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

namespace platform {

class MessageComposeViewController;

class MessageComposeViewControllerDelegate {
public:
    enum class Result { Cancelled, Sent, Failed };
    virtual ~MessageComposeViewControllerDelegate() = default;
    // The presenter dismisses the composer here.
    virtual void messageComposeViewControllerDidFinishWithResult(MessageComposeViewController& controller,
                                                                 Result result) = 0;
};

// The phone's text-message composer, presented full screen: recipients, an editable body, "取消"
// and "发送". This machine sends no text messages, so canSendText() answers no and callers show
// their own message; a message reported as sent that nobody received would be a failure reported
// as success. Tests and the screens tour turn the composer on with setTestSendResult: "发送" then
// reports that result.
class MessageComposeViewController : public ViewController {
    Q_OBJECT
public:
    using Result = MessageComposeViewControllerDelegate::Result;

    static bool canSendText();
    // Sent or Failed: the composer can be used and "发送" reports that; nothing: no texting here.
    static void setTestSendResult(std::optional<Result> result);
    static std::optional<Result> testSendResult();

    QStringList recipients() const { return m_recipients; }
    void setRecipients(const QStringList& recipients);
    QString body() const;
    void setBody(const QString& body);
    // Held weakly.
    void setMessageComposeDelegate(std::weak_ptr<MessageComposeViewControllerDelegate> delegate)
    {
        m_delegate = std::move(delegate);
    }

    // What the two buttons do.
    void cancel();
    void send();

    Label* titleLabel() const { return m_titleLabel; }

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    void finish(Result result);

    QStringList m_recipients;
    QString m_body;
    std::weak_ptr<MessageComposeViewControllerDelegate> m_delegate;
    QPointer<Label> m_titleLabel;
    QPointer<Label> m_toLabel;
    QPointer<TextView> m_bodyView;
    bool m_finished = false;
};

}  // namespace platform
