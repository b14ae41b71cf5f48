#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include "platform/core/WeakRef.h"

class QTimer;
class QVariantAnimation;

namespace platform {

class ScrollView;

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
// Mouse drags scroll (with tracking, dragging and deceleration events), wheel events scroll, and
// paging settles on whole pages of the view's size.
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
    // Scrolls the least distance that shows rect (content coordinates).
    void scrollRectToVisible(const QRectF& rect, bool animated);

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
    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }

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

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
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

    WeakRef<ScrollViewDelegate> m_delegate;
    QWidget* m_content = nullptr;
    QSizeF m_contentSize;
    QPointF m_offset;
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
    QTimer* m_wheelTimer = nullptr;
    Indicator* m_indicator = nullptr;
};

}  // namespace platform
