#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class ActionSheet;

class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(ActionSheet& /*sheet*/, int /*index*/) {}
};

// A sheet of choices rising from the bottom. Indexes as on the phone: the destructive button
// first (when there is one), then the others in order, then the cancel button.
class ActionSheet : public std::enable_shared_from_this<ActionSheet> {
public:
    static std::shared_ptr<ActionSheet> create(const QString& title, std::shared_ptr<ActionSheetDelegate> delegate,
                                               const QString& cancelButtonTitle,
                                               const QString& destructiveButtonTitle,
                                               const QStringList& otherButtonTitles);
    ~ActionSheet();
    void show();
    void dismiss();
    void tapButtonAtIndex(int index);
    void tapButton(const QString& title);
    QStringList buttonTitles() const;
    int cancelButtonIndex() const;
    QString title() const { return m_title; }
    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }
    std::function<void(int index)> onClick;
    bool isVisible() const { return m_widget != nullptr; }

    static std::vector<std::shared_ptr<ActionSheet>> visibleSheets();
    static std::shared_ptr<ActionSheet> topSheet();
    static void dismissAll();

private:
    ActionSheet() = default;
    QString m_title;
    QString m_cancel;
    QString m_destructive;
    QStringList m_others;
    std::weak_ptr<ActionSheetDelegate> m_delegate;
    int m_tag = 0;
    QPointer<QWidget> m_widget;
};

}  // namespace platform
