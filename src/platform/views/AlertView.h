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
class AlertView : public std::enable_shared_from_this<AlertView> {
public:
    static std::shared_ptr<AlertView> create(const QString& title, const QString& message,
                                             std::shared_ptr<AlertViewDelegate> delegate,
                                             const QString& cancelButtonTitle,
                                             const QStringList& otherButtonTitles = {});
    ~AlertView();

    void show();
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
    bool isVisible() const { return m_widget != nullptr; }
    QWidget* widget() const { return m_widget; }

    // Alerts on screen, oldest first.
    static std::vector<std::shared_ptr<AlertView>> visibleAlerts();
    static std::shared_ptr<AlertView> topAlert();
    static void dismissAll();

private:
    AlertView() = default;
    void build();
    QString m_title;
    QString m_message;
    QString m_cancel;
    QStringList m_others;
    std::weak_ptr<AlertViewDelegate> m_delegate;
    int m_tag = 0;
    QPointer<QWidget> m_widget;
};

}  // namespace platform
