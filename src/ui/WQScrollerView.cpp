/*
 * Lays screen-wide picture pages side by side in a paging scroll view, with a title and a counter
 * over them, and moves them on by a repeating timer. A tick runs changeView, which steps the page
 * index and then brings the page control, the counter and the scroll offset in line with it. A tap
 * goes from the page's button through WQImageView to click here, and on to the banner's own
 * delegate. Showing the banner starts the timer, and hiding or removing it stops the timer.
 */
#include "ui/WQScrollerView.h"

#include "platform/core/Application.h"
#include "platform/views/Label.h"
#include "platform/core/NotificationCenter.h"
#include "platform/views/PageControl.h"
#include "platform/lists/ScrollView.h"
#include "platform/core/Timer.h"
#include "ui/UiTexts.h"

#include <QEvent>
#include <QHideEvent>

namespace ui {

namespace {
const QString kTimerOut = QStringLiteral("timerOut");
}  // namespace

WQScrollerView::WQScrollerView(const QStringList& imageNameArr, const QStringList& titleStrArr, float height,
                               QWidget* parent)
    : platform::View(QRectF(0, 0, platform::Application::screenWidth(), height), parent),
      m_imageNameArr(imageNameArr), m_titleStrArr(titleStrArr), m_lcountPage(int(imageNameArr.size()))
{
    QPointer<WQScrollerView> self = this;
    m_observer = platform::NotificationCenter::defaultCenter().addObserver(
        this, kTimerOut, [self](const platform::Notification&) {
            if (self) self->timerOut();
        });

    const qreal W = platform::Application::screenWidth();
    const qreal h = height;
    m_imageSV = new platform::ScrollView(QRectF(0, 0, W, h), this);
    m_imageSV->setPagingEnabled(true);
    m_imageSV->setDirectionalLockEnabled(true);
    m_imageSV->setShowsHorizontalScrollIndicator(false);
    m_imageSV->setShowsVerticalScrollIndicator(false);
    m_imageSV->setContentSize(QSizeF(W * m_lcountPage, h));
    // A picture narrower than the banner is fitted into its page at its own shape: the white
    // title and counter, laid over the page's foot, stand on this dark ground beside it.
    m_imageSV->setBackgroundColor(Qt::black);

    // A page without its own title carries the title of the page before it.
    QString title;
    for (int i = 0; i < m_lcountPage; ++i) {
        // With titles A and B for four pictures the pages get A, B, B, B; titles beyond the last
        // picture are ignored.
        if (i < m_titleStrArr.size()) title = m_titleStrArr.at(i);
        auto* page = new WQImageView(m_imageNameArr.at(i), title, W * i, 0, h, i, m_lcountPage);
        page->setUBdelegate(this);
        // The tag comes back in click, so it is the index from 0 that the delegate receives.
        page->setTag(i);
        m_imageSV->addSubview(page);
        m_pages.emplace_back(page);
    }

    m_pageControl = new platform::PageControl(QRectF(0, 109, W, 6), this);
    m_pageControl->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pageControl->setNumberOfPages(m_lcountPage);
    m_pageControl->hide();

    m_titleLabel = new platform::Label(QRectF(5, h - 30, W - 105, 30), this);
    m_titleLabel->setObjectName(QStringLiteral("bannerTitle"));
    m_titleLabel->setText(title);
    m_titleLabel->setFontSize(14, true);
    m_titleLabel->setTextColor(Qt::white);
    m_titleLabel->setBackgroundColor(Qt::transparent);

    m_numberLabel = new platform::Label(QRectF(W - 105, h - 30, 100, 30), this);
    m_numberLabel->setObjectName(QStringLiteral("bannerCounter"));
    m_numberLabel->setText(texts::pageCounter(1, m_lcountPage));
    m_numberLabel->setFontSize(14, true);
    m_numberLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_numberLabel->setTextColor(Qt::white);
    m_numberLabel->setBackgroundColor(Qt::transparent);

    startTimer();
}

WQScrollerView::~WQScrollerView()
{
    stopTimer();
    // The id from the constructor's addObserver ends the registration along with the banner.
    platform::NotificationCenter::defaultCenter().removeObserver(m_observer);
}

bool WQScrollerView::isTimerRunning() const { return m_ltimer && m_ltimer->isValid(); }

// Runs from the constructor and again on every show, so a timer that is already running is left
// alone; a second one would turn pages twice as often.
void WQScrollerView::startTimer()
{
    // One picture or none has nowhere to move to.
    if (m_timedOut || m_lcountPage <= 1 || isTimerRunning()) return;
    QPointer<WQScrollerView> self = this;
    // The timer's callback holds only a guarded pointer: a tick that finds the banner gone ends
    // its timer instead of calling into a deleted object.
    m_ltimer = platform::Timer::scheduled(kInterval, true, [self](platform::Timer& timer) {
        if (!self) {
            timer.invalidate();
            return;
        }
        self->changeView();
    });
}

void WQScrollerView::stopTimer()
{
    if (m_ltimer && m_ltimer->isValid()) m_ltimer->invalidate();
    m_ltimer.reset();
}

void WQScrollerView::timerOut()
{
    // Stopping alone would not last, as the next show event starts the timer again; this flag
    // makes startTimer refuse.
    m_timedOut = true;
    stopTimer();
}

void WQScrollerView::changeView()
{
    if (m_lcountPage <= 1) return;
    // With three pages the index runs 0, 1, 2, 0. The counter adds one, so index 2 reads "3/3".
    m_page = m_page + 1 == m_lcountPage ? 0 : m_page + 1;
    m_pageControl->setCurrentPage(m_page);
    m_numberLabel->setText(texts::pageCounter(m_page + 1, m_lcountPage));
    m_imageSV->setContentOffset(QPointF(qreal(platform::Application::screenWidth()) * m_page, 0), true);
}

void WQScrollerView::click(int tag, const QString& title)
{
    // The weakly held delegate goes first and the raw one is used only when that is unset or
    // expired, so a tap is never reported twice.
    if (auto delegate = m_vDelegate.lock()) {
        delegate->buttonClick(tag, title);
        return;
    }
    if (m_rawDelegate) m_rawDelegate->buttonClick(tag, title);
}

void WQScrollerView::showEvent(QShowEvent* event)
{
    platform::View::showEvent(event);
    startTimer();
}

void WQScrollerView::hideEvent(QHideEvent* event)
{
    platform::View::hideEvent(event);
    // A spontaneous hide comes from the window system, such as minimising the window, and leaves
    // the timer running; a hide made by the program stops it.
    if (!event->spontaneous()) stopTimer();
}

bool WQScrollerView::event(QEvent* event)
{
    // Taken out of its window (removed from its superview): no timer keeps running for a banner
    // nobody sees.
    if (event->type() == QEvent::ParentChange && !parentWidget()) stopTimer();
    return platform::View::event(event);
}

}  // namespace ui
