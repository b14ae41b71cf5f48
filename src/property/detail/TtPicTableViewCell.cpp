/*
 * Shows a row of photos as a strip of pages that turns by timer, by arrow key or by dragging, with
 * two counters and a page indicator over it. initWithImageArray rebuilds the strip for each new
 * list. m_paging holds the current page: each way of turning updates it first, then brings the
 * indicator and the keyboard focus into line with it. Drags and keys stop the timer and start it
 * again afterwards, so an automatic turn does not follow at once.
 */
#include "property/detail/TtPicTableViewCell.h"
#include "ui/UiTexts.h"
#include "platform/views/OwnKeys.h"

#include "platform/core/Application.h"
#include "platform/core/Timer.h"
#include "platform/lists/TableView.h"
#include "platform/views/Button.h"
#include "platform/views/FocusMark.h"
#include "platform/views/Image.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/PageControl.h"
#include "property/PictureAddress.h"
#include "support/Values.h"
#include "ui/ImageDetailView.h"
#include "ui/RemoteImage.h"

#include <QApplication>
#include <QJsonValue>
#include <QKeyEvent>
#include <algorithm>

namespace property {

namespace {
constexpr int kListSizeCode = 6;
const QString kPlaceholder = QStringLiteral("default_image1");

// A counter as the broker reads it: its number or text; nothing readable shows "0".
QString counterText(const QJsonValue& v)
{
    // Only the blank test trims; a readable text is shown exactly as it came.
    if (v.isString()) return v.toString().trimmed().isEmpty() ? QStringLiteral("0") : v.toString();
    if (v.isDouble()) return support::Values::formatShortest(v.toDouble());
    if (v.isBool()) return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // Null, missing, array and object values end up here.
    return QStringLiteral("0");
}

platform::Label* counterLabel(const QRectF& frame, Qt::Alignment alignment, QWidget* parent)
{
    auto* label = new platform::Label(frame, parent);
    label->setFontSize(13);
    label->setTextColor(Qt::white);
    // Callers give the horizontal part only; vertical centring is added for all four labels.
    label->setTextAlignment(alignment | Qt::AlignVCenter);
    label->setBackgroundColor(Qt::transparent);
    return label;
}
}  // namespace

TtPicTableViewCell::TtPicTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(platform::TableViewCellStyle::Default, reuseIdentifier, parent)
{
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    const qreal W = platform::Application::screenWidth();
    setFrame(QRectF(0, 0, W, kHeight));
    m_scrollView = new platform::ScrollView(QRectF(0, 0, W, kHeight), contentView());
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setDelegate(platform::WeakRef<platform::ScrollViewDelegate>::guarded(this, this));

    // The counters sit on a dark band along the bottom of the photos.
    auto* band = new platform::View(QRectF(0, kHeight - 26, W, 26), contentView());
    band->setBackgroundColor(QColor(0, 0, 0, 90));
    // The band is decoration: touches on it should reach the photo underneath.
    band->setUserInteractionEnabled(false);
    auto* leftCaption = counterLabel(QRectF(10, 0, 50, 26), Qt::AlignLeft, band);
    leftCaption->setText(QStringLiteral("经纪人"));
    m_leftLab = counterLabel(QRectF(60, 0, 60, 26), Qt::AlignLeft, band);
    auto* rightCaption = counterLabel(QRectF(W - 130, 0, 64, 26), Qt::AlignRight, band);
    rightCaption->setText(QStringLiteral("意向客户"));
    m_rightLab = counterLabel(QRectF(W - 64, 0, 54, 26), Qt::AlignRight, band);
}

TtPicTableViewCell::~TtPicTableViewCell()
{
    // Timer and scroll view both call back into the cell, so both are cut off before its members
    // go.
    stopTimer();
    if (m_scrollView) m_scrollView->setDelegate(nullptr);
}

QString TtPicTableViewCell::pictureUrl(const QString& path) { return pictureAddress(path, kListSizeCode); }

bool TtPicTableViewCell::isTimerRunning() const { return m_timer && m_timer->isValid(); }

void TtPicTableViewCell::clearPages()
{
    for (auto& v : m_imageViews)
        if (v) {
            // Cancelled first, so a late download is not delivered to a view about to go.
            ui::RemoteImage::cancelImageRequest(v);
            v->deleteLater();
            // deleteLater waits for the event loop, so the old page is hidden now or it would show
            // among the new ones. Deferring also matters if a view is still handling an event.
            v->hide();
        }
    for (auto& b : m_buttons)
        if (b) {
            b->hide();
            b->deleteLater();
        }
    m_imageViews.clear();
    m_buttons.clear();
}

void TtPicTableViewCell::initWithImageArray(const QJsonArray& array)
{
    QJsonArray list = array;
    // An empty list returns early without starting a timer, so this stop is what keeps the old one
    // from running on.
    stopTimer();
    clearPages();
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setBounces(false);
    m_scrollView->setContentOffset(QPointF(0, 0));

    // The last two entries are counters, not pictures, and are taken off from the end. From ["a",
    // "b", "7", "12"], 12 goes to the left label, 7 to the right, and two pictures remain. A
    // shorter list is taken as pictures alone.
    if (list.size() >= 2) {
        m_leftLab->setText(counterText(list.last()));
        list.removeLast();
        m_rightLab->setText(counterText(list.last()));
        list.removeLast();
    }
    m_imageArray.clear();
    // An entry that is not text becomes an empty string instead of being dropped, so page numbers
    // still match list positions.
    for (const QJsonValue& v : list) m_imageArray << (v.isString() ? v.toString() : QString());
    const int n = int(m_imageArray.size());
    m_paging = CarouselPaging(n);

    const qreal W = m_scrollView->width();
    const qreal H = m_scrollView->height();
    // With no pictures, one placeholder fills the strip. It gets no button, so there is nothing to
    // tap or focus.
    if (n == 0) {
        m_scrollView->setContentSize(QSizeF(W, H));
        auto* image = new platform::ImageView(QRectF(0, 0, W, H));
        image->setImageNamed(kPlaceholder);
        m_scrollView->addSubview(image);
        image->show();
        m_imageViews.emplace_back(image);
        if (m_page) m_page->hide();
        return;
    }

    // Pages lie side by side: three pictures at a width of 375 make 1125, starting at 0, 375 and
    // 750.
    m_scrollView->setContentSize(QSizeF(W * n, H));
    for (int i = 0; i < n; ++i) {
        auto* image = new platform::ImageView(QRectF(W * i, 0, W, H));
        image->setContentMode(platform::ImageView::ContentMode::AspectFill);
        // Stays visible while the picture loads, and for good when the address is empty.
        image->setImageNamed(kPlaceholder);
        m_scrollView->addSubview(image);
        image->show();
        const QString url = pictureUrl(m_imageArray.at(i));
        if (!url.isEmpty()) ui::RemoteImage::setImageWithURL(image, QUrl(url), image);
        m_imageViews.emplace_back(image);

        // Added after the image, so it lies over it and takes the tap for the whole page.
        auto* button = new platform::Button(QRectF(W * i, 0, W, H));
        button->setTag(10 + i);
        button->setAccessibleName(ui::texts::pictureName(i + 1, n));
        QPointer<TtPicTableViewCell> self = this;
        button->addTarget([self, i] {
            if (self) self->imageBtnAction(i);
        });
        // Sends the button's key presses through eventFilter, where Left and Right turn the strip.
        button->installEventFilter(this);
        button->setProperty(platform::kTurnsSideways, true);
        // The page's ring is the row's: drawn over the caption band along the photos' foot, which
        // would dim it from above, round what shows of the page.
        QPointer<platform::Button> shown = button;
        platform::markFocus(button, 0, [self, shown]() -> std::optional<platform::FocusRing> {
            if (!self || !shown) return std::nullopt;
            // The page is mapped into the cell and cut to its bounds: a page of width 375 scrolled
            // to -100 gets a ring from 0 to 275. If the cell or the button is gone, there is no
            // ring.
            const QRectF page(QRect(shown->mapTo(self.data(), QPoint(0, 0)), shown->size()));
            return platform::FocusRing{self.data(), page & QRectF(self->rect()), 0, true};
        });
        m_scrollView->addSubview(button);
        button->show();
        m_buttons.emplace_back(button);
    }
    // Waits until all buttons exist, because it sets the focus policy across the whole row.
    keysToShownPage();

    // Created on the first list with pictures and reused after that. With the strip at its full
    // height, it ends where the caption band begins (H - 46 + 20 = H - 26).
    if (!m_page) {
        const qreal screenW = platform::Application::screenWidth();
        m_page = new platform::PageControl(QRectF(screenW * 0.25, H - 10 - 10 - 26, screenW * 0.5, 20), contentView());
        m_page->setAttribute(Qt::WA_TransparentForMouseEvents);
        // It only shows where the strip is: the pictures are what the keys turn.
        m_page->setFocusPolicy(Qt::NoFocus);
    }
    // The indicator follows the new list rather than keeping the old page count.
    m_page->setNumberOfPages(n);
    m_page->setCurrentPage(0);
    m_page->setVisible(true);
    m_page->raise();
    startTimer();
}

void TtPicTableViewCell::startTimer()
{
    // Guarantees a single timer, and makes a restart wait a full interval.
    stopTimer();
    QPointer<TtPicTableViewCell> self = this;
    m_timer = platform::Timer::scheduled(kInterval, true, [self](platform::Timer& timer) {
        if (!self) {
            // A timer that outlives the cell ends itself on its next tick.
            timer.invalidate();
            return;
        }
        self->scrollViewAction();
    });
}

void TtPicTableViewCell::stopTimer()
{
    if (m_timer) m_timer->invalidate();
    m_timer.reset();
}

void TtPicTableViewCell::scrollViewAction()
{
    // The timer also runs for a single picture, but there is no other page to turn to.
    if (m_paging.count() < 2) return;
    const int page = m_paging.tick();
    if (m_page) m_page->setCurrentPage(page);
    m_scrollView->setContentOffset(QPointF(m_scrollView->width() * page, m_scrollView->contentOffset().y()), true);
    keysToShownPage();
}

// Lets Tab reach just the shown page. Focus moves only if another page's button held it, so an
// automatic turn never takes the keys from elsewhere on the screen. Call it after m_paging has
// changed.
void TtPicTableViewCell::keysToShownPage()
{
    const int shown = m_paging.page();
    // Read before the loop, which compares each button with it while changing policies.
    QWidget* focus = QApplication::focusWidget();
    bool hadKeys = false;
    for (int i = 0; i < int(m_buttons.size()); ++i) {
        platform::Button* b = m_buttons[size_t(i)];
        if (!b) continue;
        b->setFocusPolicy(i == shown ? Qt::TabFocus : Qt::NoFocus);
        if (i != shown && b == focus) hadKeys = true;
    }
    if (hadKeys && shown < int(m_buttons.size()) && m_buttons[size_t(shown)])
        m_buttons[size_t(shown)]->setFocus(Qt::OtherFocusReason);
}

bool TtPicTableViewCell::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        // The keypad flag is ignored, as arrow keys may carry it; with Shift, Ctrl or Alt the key
        // goes to the base class.
        const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right) &&
            std::find(m_buttons.begin(), m_buttons.end(), watched) != m_buttons.end()) {
            // Past either end the key goes on to the list the strip lies in (Left back to its row).
            if (!m_paging.turn(e->key() == Qt::Key_Right)) {
                for (QWidget* p = parentWidget(); p; p = p->parentWidget())
                    if (auto* list = qobject_cast<platform::TableView*>(p)) {
                        // The list gets a fresh event, since the original is still being delivered
                        // to the button. sendEvent returns only after handling, so a local copy is
                        // enough. Only the nearest enclosing list receives it.
                        QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat(), ushort(e->count()));
                        QCoreApplication::sendEvent(list, &copy);
                        break;
                    }
                return true;
            }
            // Stopping and restarting round the turn gives the reader a full interval on the
            // chosen page.
            stopTimer();
            if (m_page) m_page->setCurrentPage(m_paging.page());
            m_scrollView->setContentOffset(QPointF(m_scrollView->width() * m_paging.page(), m_scrollView->contentOffset().y()), true);
            keysToShownPage();
            startTimer();
            return true;
        }
    }
    return platform::TableViewCell::eventFilter(watched, event);
}

void TtPicTableViewCell::imageBtnAction(int index)
{
    auto* app = platform::Application::instance();
    // Does nothing without an application object or with an index outside the current list.
    // Otherwise the viewer gets the whole list and opens at the tapped picture.
    if (!app || index < 0 || index >= m_imageArray.size()) return;
    auto* viewer = new ui::ImageDetailView(QRectF(QPointF(0, 0), platform::Application::screenSize()), m_imageArray,
                                           index, app->window());
    viewer->show();
    viewer->raise();
}

void TtPicTableViewCell::scrollViewDidScroll(platform::ScrollView&)
{
    // A page with the keys moves with the photos; its ring follows it.
    for (const auto& b : m_buttons)
        if (b && b->hasFocus()) platform::focusRingChanged(b);
}

void TtPicTableViewCell::scrollViewWillBeginDragging(platform::ScrollView& scrollView)
{
    // settled needs the offset from before the drag, and by then the strip has moved. Clearing the
    // flag drops a rest still pending from an earlier drag.
    m_begin = scrollView.contentOffset().x();
    m_awaitingRest = false;
    stopTimer();
}

void TtPicTableViewCell::scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate)
{
    m_dragEnd = scrollView.contentOffset().x();
    m_awaitingRest = true;
    // Without deceleration the strip is already at rest; otherwise scrollViewDidEndDecelerating
    // finishes the work.
    if (!willDecelerate) settled();
}

void TtPicTableViewCell::scrollViewDidEndDecelerating(platform::ScrollView&)
{
    // The flag lets one drag settle once, and ignores a stop that no drag led to.
    if (m_awaitingRest) settled();
}

void TtPicTableViewCell::settled()
{
    m_awaitingRest = false;
    // Passes three offsets, at the start, at release and at rest, with the page width; m_paging
    // works out the page from them.
    m_paging.dragEnded(m_begin, m_dragEnd, m_scrollView->contentOffset().x(), m_scrollView->width());
    if (m_page) m_page->setCurrentPage(m_paging.page());
    keysToShownPage();
    // Restarts what scrollViewWillBeginDragging stopped; an empty strip stays without a timer.
    if (m_paging.count() >= 1) startTimer();
}

}  // namespace property
