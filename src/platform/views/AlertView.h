#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class AlertView;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView& /*alert*/, int /*index*/) {}
};

// The phone's alert: title, message, a cancel button and other buttons. Shown over the window
// without blocking the caller; the delegate (held weakly) is told the tapped index, the cancel
// button being 0 when there is one and the others following in order.
//
// One cause, one alert: an alert that asks what one already up asks (the same title, message and
// buttons) is not stacked on it. It joins that one instead: it counts as shown, and the broker's
// one answer is the answer to both, so each caller's delegate and onClick hear the tapped index
// (the one up first). A server that went away fails every request with the same network alert,
// and the broker closes it once. An alert with other words or other buttons stacks as before.
class AlertView : public std::enable_shared_from_this<AlertView> {
public:
    static std::shared_ptr<AlertView> create(const QString& title, const QString& message,
                                             std::shared_ptr<AlertViewDelegate> delegate,
                                             const QString& cancelButtonTitle,
                                             const QStringList& otherButtonTitles = {});
    ~AlertView();

    // Shows the alert, or joins the one up that asks the same.
    void show();
    // Takes the alert away without an answer. A joined alert only leaves the one it joined; an
    // alert up that others joined hands its place to the first of them.
    void dismiss();
    // Taps the button at index as the broker would.
    void tapButtonAtIndex(int index);
    void tapButton(const QString& title);

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    QStringList buttonTitles() const;
    int cancelButtonIndex() const { return m_cancel.isEmpty() ? -1 : 0; }
    // The buttons Return and Escape tap, or -1 where the alert has no obvious one.
    int returnButtonIndex() const;
    int escapeButtonIndex() const;
    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }
    void setDelegate(std::shared_ptr<AlertViewDelegate> d) { m_delegate = d; }
    // Called after the delegate, for callers without a delegate.
    std::function<void(int index)> onClick;
    // Whether its words are on screen (in its own box, or in the box of the alert it joined).
    bool isVisible() const;
    QWidget* widget() const;

    // Alerts on screen, oldest first (each once: one that joined another is not listed).
    static std::vector<std::shared_ptr<AlertView>> visibleAlerts();
    static std::shared_ptr<AlertView> topAlert();
    static void dismissAll();

private:
    AlertView() = default;
    void build();
    bool asksTheSameAs(const AlertView& other) const;
    // Tells the delegate and onClick, then the alerts that joined this one.
    void answer(int index, std::vector<std::shared_ptr<AlertView>> joined);
    std::vector<std::shared_ptr<AlertView>> takeJoined();
    QString m_title;
    QString m_message;
    QString m_cancel;
    QStringList m_others;
    std::weak_ptr<AlertViewDelegate> m_delegate;
    int m_tag = 0;
    QPointer<QWidget> m_widget;
    std::weak_ptr<AlertView> m_host;                    // the alert up that this one joined
    std::vector<std::shared_ptr<AlertView>> m_joined;   // the alerts that joined this one
};

}  // namespace platform
