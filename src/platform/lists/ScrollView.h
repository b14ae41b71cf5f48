#pragma once

#include <optional>

#include <QColor>
#include <QElapsedTimer>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include "platform/core/WeakRef.h"

#include <memory>

class QVariantAnimation;

namespace platform {

class ScrollView;
class Timer;
enum class RowKey;  // platform/views/Overlay.h

// What a scroll view tells its delegate. All optional.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    // willDecelerate: the content keeps moving (a fling, a bounce back or a page settling) and
    // scrollViewDidEndDecelerating follows.
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    // After setContentOffset(..., animated = true) has arrived.
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
};

struct EdgeInsets {
    qreal top = 0, left = 0, bottom = 0, right = 0;
};

// A scrolling view in the phone's manner: a content area of contentSize moved under the view by
// contentOffset. Subviews added with addSubview() live in content coordinates and scroll with it.
// Mouse drags scroll (with tracking, dragging and deceleration events) and paging settles on whole
// pages of the view's size.
//
// The desktop's own inputs scroll it as a drag does:
// - A turn of the mouse wheel or a touchpad swipe reads as one drag, from its first step until the
//   turning pauses for kWheelPause (on the app's clock) or the touchpad says it ended (or a new
//   swipe began). Turned up past the top, a list that bounces is pulled down beyond it (less far
//   than the wheel turned), so a few quick notches pull a refresh header far enough and the pause
//   lets go; but only in a turn begun with the list resting at its top, as browsers treat
//   overscroll: a free-spinning wheel or a swipe's momentum that carries the list up to its top
//   stops there for the rest of that turn, however fast. At the end it stops, and the turns that
//   push on are still reported.
//   A paged view turns one page a notch; a view that scrolls only sideways (a strip of pictures or
//   titles) turns sideways under the ordinary wheel; a turn a view cannot follow goes on to the
//   view around it.
// - Keys: the arrows, Page Up/Down, Home and End go to the list that has the keyboard focus, or,
//   when no list holds the focus, the largest list showing on top (see ScrollView.cpp). A list of
//   rows moves its current row with them; other views, and a list whose field passed them on,
//   scroll by points.
// Each wheel step and key is reported by didStep, also when it only pushes against an end.
class ScrollView : public QWidget {
    Q_OBJECT
public:
    explicit ScrollView(QWidget* parent = nullptr);
    ScrollView(const QRectF& frame, QWidget* parent = nullptr);
    ~ScrollView() override;

    void setFrame(const QRectF& frame) { setGeometry(frame.toRect()); }
    void setFrame(qreal x, qreal y, qreal w, qreal h) { setFrame(QRectF(x, y, w, h)); }
    QRectF frame() const { return QRectF(geometry()); }

    // Held weakly (see WeakRef): a delegate that has gone is not called.
    void setDelegate(WeakRef<ScrollViewDelegate> delegate) { m_delegate = std::move(delegate); }
    ScrollViewDelegate* delegate() const { return m_delegate.get(); }

    void setContentSize(const QSizeF& size);
    QSizeF contentSize() const { return m_contentSize; }
    QPointF contentOffset() const { return m_offset; }
    void setContentOffset(const QPointF& offset, bool animated = false);
    void setContentInset(const EdgeInsets& inset);
    EdgeInsets contentInset() const { return m_inset; }
    // The offsets the content settles between (insets included).
    QPointF minimumContentOffset() const;
    QPointF maximumContentOffset() const;
    // Brings the offset within the content after the content or the view changed size (a list
    // loaded again). An offset the content no longer reaches is kept in mind and taken back as
    // soon as it reaches it again, until the person or the code moves the view: a list made taller
    // for a while (the tab bar hidden under a screen pushed over it) or shorter for a while comes
    // back to the rows it showed.
    void keepOffsetWithinContent();
    // Scrolls the least distance that shows rect (content coordinates).
    void scrollRectToVisible(const QRectF& rect, bool animated);
    // Brings a widget of the content into view as QScrollArea::ensureWidgetVisible does: one that
    // already shows whole moves nothing; otherwise the content moves the least distance that shows
    // it with the margins around it (less where the content ends), at once.
    void ensureWidgetVisible(const QWidget* child, int xmargin = 50, int ymargin = 50);

    void setPagingEnabled(bool on) { m_paging = on; }
    bool isPagingEnabled() const { return m_paging; }
    void setDirectionalLockEnabled(bool on) { m_directionalLock = on; }
    bool isDirectionalLockEnabled() const { return m_directionalLock; }
    void setScrollEnabled(bool on) { m_scrollEnabled = on; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setBounces(bool on) { m_bounces = on; }
    bool bounces() const { return m_bounces; }
    // Bounce along an axis even when the content fits (lists bounce vertically always).
    void setAlwaysBounceVertical(bool on) { m_alwaysBounceV = on; }
    void setAlwaysBounceHorizontal(bool on) { m_alwaysBounceH = on; }
    void setShowsHorizontalScrollIndicator(bool on) { m_showsH = on; update(); }
    void setShowsVerticalScrollIndicator(bool on) { m_showsV = on; update(); }
    bool showsHorizontalScrollIndicator() const { return m_showsH; }
    bool showsVerticalScrollIndicator() const { return m_showsV; }
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return m_background; }
    void setTag(int tag);
    int tag() const;

    bool isTracking() const { return m_pressed; }
    // True during a drag and during a wheel or touchpad turn.
    bool isDragging() const { return m_dragging || m_wheeling; }
    bool isWheeling() const { return m_wheeling; }
    bool isDecelerating() const { return m_decelerating; }

    // Seconds without a wheel step that end a turn (its "letting go").
    static constexpr double kWheelPause = 0.25;
    // Points one wheel notch scrolls, and the share of a turn past the top that pulls the content.
    static constexpr qreal kWheelStep = 60;
    static constexpr qreal kWheelPull = 0.4;
    // The farthest a turn pulls the content past the top.
    static constexpr qreal kWheelPullLimit = 120;
    // Points an arrow key scrolls; Page Up/Down scroll the view's height less this.
    static constexpr qreal kKeyStep = 40;

    // Whether the content can move along an axis at all: longer than the view, or (vertically)
    // bouncing always, as lists do.
    bool scrollsVertically() const;
    bool scrollsHorizontally() const;
    // Whether the view shows on top at its own centre in its window (no alert, blocking indicator
    // or later screen lies over it there).
    bool showsOnTop() const;
    // The list that keys nobody took scroll in a window: the largest vertical one showing on top.
    static ScrollView* mainScrollView(QWidget* window);

    // The content area: children of it are placed in content coordinates.
    QWidget* contentView() const { return m_content; }
    // Adds a child in content coordinates, above what is already there (placeholders laid over a
    // list stay above the rows that come later).
    virtual void addSubview(QWidget* child);

signals:
    void didScroll();
    void willBeginDragging();
    void didEndDragging(bool willDecelerate);
    void didEndDecelerating();
    // The content size or the view's size changed.
    void contentSizeChanged();
    // A wheel or touchpad step or a key scrolled by `delta` (content points; y > 0 toward the
    // end), or pushed by it against an end the content already stood at. Sent after the move.
    void didStep(QPointF delta);

protected:
    // Called after every change of the offset or of the view's size (lists lay out their rows).
    virtual void contentOffsetChanged() {}
    // A press that did not turn into a drag (a tap) at a point in view coordinates. Returns
    // whether it was used.
    virtual bool tapAt(const QPointF& /*point*/) { return false; }
    // A press began at a point (rows highlight). Cancelled by a drag.
    virtual void pressBegan(const QPointF& /*point*/) {}
    virtual void pressCancelled() {}
    // A horizontal drag may belong to the content (swipe-to-delete). Return true to take it: the
    // view then gets swipeMoved/swipeEnded instead of scrolling.
    virtual bool beginSwipe(const QPointF& /*start*/, qreal /*dx*/) { return false; }
    virtual void swipeMoved(qreal /*dx*/) {}
    virtual void swipeEnded(qreal /*dx*/) {}
    // Children kept above the content (refresh views, the section index).
    void raiseOverlays();
    // How much of the view's top edge the list covers with a view of its own while the content
    // at contentY shows just below it (a plain list's pinned section header).
    virtual qreal coveredTop(qreal /*contentY*/) const { return 0; }
    // A scrolling key meant for the view itself, not one a field inside it passed on: a list of
    // rows moves its current row and returns true; false scrolls the view by points.
    virtual bool moveCurrentRow(RowKey /*key*/) { return false; }
    // A key's scroll by dy points: one whole drag, at once, reported by didStep even when it only
    // pushes against an end.
    void keyStep(qreal dy);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    class Indicator;
    void applyOffset(const QPointF& offset);
    void placeContent();
    QPointF clamp(const QPointF& offset) const;
    QPointF pageTarget(const QPointF& velocity) const;
    void settle(const QPointF& target, bool fromDrag);
    void finishDeceleration();
    void stopAnimation();
    // The offset along one axis after a wheel step of d (pulled past the top when `pull`).
    qreal stepAlong(qreal now, qreal d, qreal lo, qreal hi, bool pull) const;
    // At its top and not moving by itself (no fling, settle or animation) nor held: where a wheel
    // turn may pull past the top.
    bool restsAtTop() const;
    void beginWheelTurn(bool pulls);
    void endWheelTurn();

    WeakRef<ScrollViewDelegate> m_delegate;
    QWidget* m_content = nullptr;
    QSizeF m_contentSize;
    QPointF m_offset;
    // The offset the view was at before keepOffsetWithinContent() had to bring it up, while nothing
    // else has moved it since.
    std::optional<QPointF> m_heldOffset;
    bool m_keepingOffset = false;
    EdgeInsets m_inset;
    QColor m_background = Qt::transparent;
    bool m_paging = false;
    bool m_directionalLock = false;
    bool m_scrollEnabled = true;
    bool m_bounces = true;
    bool m_alwaysBounceV = false;
    bool m_alwaysBounceH = false;
    bool m_showsH = true;
    bool m_showsV = true;

    // Touch tracking.
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_swiping = false;
    bool m_decelerating = false;
    int m_lockAxis = 0;  // 0 none, 1 horizontal, 2 vertical
    QPointF m_pressPos;
    QPointF m_pressOffset;
    QPointF m_lastPos;
    qint64 m_lastTime = 0;
    QPointF m_velocity;  // points per millisecond
    QPointer<QVariantAnimation> m_animation;
    bool m_animatingFromDrag = false;
    bool m_wheeling = false;
    // Whether the turn in progress began with the list resting at its top.
    bool m_turnPulls = false;
    std::shared_ptr<Timer> m_wheelEnd;
    Indicator* m_indicator = nullptr;
};

// Every scrolling view around the widget, the innermost first (the app's lists and Qt's scroll
// areas), moves until the widget shows whole in it: what is typed next is seen where it goes.
void bringIntoView(QWidget* widget);

}  // namespace platform
