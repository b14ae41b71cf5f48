#pragma once

#include "api/HttpClient.h"
#include "platform/screens/ViewController.h"
#include "property/makeSureDelegate.h"

#include <QPointer>
#include <QString>
#include <memory>

namespace platform {
class Button;
class ImageView;
class Label;
class ScrollView;
class View;
}  // namespace platform

namespace property {

// A modal card over a dimmed screen with a building's cooperation rules ("home/activityrule"), a
// check box and a confirm button that reports to its delegate. The two versions differ in when
// the check state is stored and in how the card looks; they name those as hooks.
//
// The check state is stored under a key of its own (checkStateKey), never under the bare
// building id, which could name another setting.
class RulesPopupViewController : public platform::ViewController {
    Q_OBJECT
public:
    explicit RulesPopupViewController(const QString& sid);
    ~RulesPopupViewController() override;

    // Held weakly.
    void setDelegate(std::weak_ptr<makeSureDelegate> delegate) { m_delegate = std::move(delegate); }

    // The settings key of a building's check state.
    static QString checkStateKey(const QString& sid);

    void nikeAction();
    void markSureAction();
    void tapClick();

    QString sid() const { return m_sid; }
    bool isclick() const { return m_isclick; }
    platform::View* contentView() const { return m_contentView; }
    platform::Button* nikeBtn() const { return m_nikeBtn; }
    platform::Button* makeSure() const { return m_makeSure; }
    platform::ImageView* limageView() const { return m_limageView; }
    platform::Label* label() const { return m_label; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    // After the box changed; the first version stores nothing here, the second stores at once.
    virtual void checkChanged(bool ticked) = 0;
    // After the pop-up has gone, before the delegate hears; the first version stores here.
    virtual void confirmed(bool ticked) = 0;
    // The card's own look once built.
    virtual void styleCard() {}
    void writeCheckState(const QString& value);
    void showTicked(bool ticked);
    // True when a press at the point (in the root view) lies outside the card.
    bool outsideCard(const QPointF& point) const;

    QString m_sid;
    bool m_isclick = true;
    std::shared_ptr<api::HttpClient> m_http;
    std::weak_ptr<makeSureDelegate> m_delegate;
    QPointer<platform::View> m_contentView;
    QPointer<platform::ScrollView> m_textScroll;
    QPointer<platform::Label> m_label;
    QPointer<platform::Button> m_nikeBtn;
    QPointer<platform::ImageView> m_limageView;
    QPointer<platform::Button> m_makeSure;
    bool m_closing = false;
};

// The first version: confirming stores "1" or "0" and then tells the delegate; the confirm button
// is red while ticked and grey (and disabled) while not.
class FirstView2ViewController : public RulesPopupViewController {
    Q_OBJECT
public:
    using RulesPopupViewController::RulesPopupViewController;

protected:
    void checkChanged(bool ticked) override;
    void confirmed(bool ticked) override;
    void styleCard() override;
};

// The second version: the box stores "1" or "" at once; confirming only tells the delegate.
class FirstViewController : public RulesPopupViewController {
    Q_OBJECT
public:
    using RulesPopupViewController::RulesPopupViewController;

protected:
    void checkChanged(bool ticked) override;
    void confirmed(bool) override {}
    void styleCard() override;
};

}  // namespace property
