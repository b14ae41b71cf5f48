#pragma once

#include "platform/views/View.h"
#include "ui/WQImageView.h"

#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/views/Label.h"
#include "platform/views/PageControl.h"
#include "platform/lists/ScrollView.h"
#include "platform/core/Timer.h"

namespace ui {

// Told when a banner page is tapped: the page index from 0 and the page's title.
class ValueClickDelegate {
public:
    virtual ~ValueClickDelegate() = default;
    virtual void buttonClick(int index, const QString& title) = 0;
};

// An auto-advancing banner of remote pictures across the screen's width: one page per picture, a
// counter "n/total", a title line and a 5-second timer that moves one page on and wraps to the
// first. The timer belongs to the banner: it runs only with more than one picture, pauses while
// the banner is off screen, ends with the banner, and stops for good on "timerOut".
class WQScrollerView : public platform::View, public UrLImageButtonDelegate {
    Q_OBJECT
public:
    static constexpr double kInterval = 5.0;

    WQScrollerView(const QStringList& imageNameArr, const QStringList& titleStrArr, float height,
                   QWidget* parent = nullptr);
    ~WQScrollerView() override;

    // Not owned: the screen that shows the banner.
    void setVDelegate(std::weak_ptr<ValueClickDelegate> delegate) { m_vDelegate = std::move(delegate); }
    void setVDelegate(ValueClickDelegate* delegate) { m_rawDelegate = delegate; }

    // Stops the timer for good.
    void timerOut();
    // One timer step.
    void changeView();
    // A page's tap, passed on to the delegate.
    void click(int tag, const QString& title) override;

    QStringList imageNameArr() const { return m_imageNameArr; }
    QStringList titleStrArr() const { return m_titleStrArr; }
    int lcountPage() const { return m_lcountPage; }
    int page() const { return m_page; }
    platform::ScrollView* imageSV() const { return m_imageSV; }
    platform::Label* numberLabel() const { return m_numberLabel; }
    platform::Label* titleLabel() const { return m_titleLabel; }
    platform::PageControl* imagePageControl() const { return m_pageControl; }
    const std::vector<QPointer<WQImageView>>& pages() const { return m_pages; }
    // True while the 5-second timer is scheduled.
    bool isTimerRunning() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    void startTimer();
    void stopTimer();

    QStringList m_imageNameArr;
    QStringList m_titleStrArr;
    int m_lcountPage = 0;
    int m_page = 0;
    bool m_timedOut = false;
    QPointer<platform::ScrollView> m_imageSV;
    QPointer<platform::Label> m_numberLabel;
    QPointer<platform::Label> m_titleLabel;
    QPointer<platform::PageControl> m_pageControl;
    std::vector<QPointer<WQImageView>> m_pages;
    std::shared_ptr<platform::Timer> m_ltimer;
    std::weak_ptr<ValueClickDelegate> m_vDelegate;
    ValueClickDelegate* m_rawDelegate = nullptr;
    int m_observer = 0;
};

}  // namespace ui
