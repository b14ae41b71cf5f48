#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <vector>

namespace platform {

// The row of page dots under a paging view. A tap right of the current dot moves one page on, left
// of it one page back, and sends value-changed. By keys: Right and Left do the same, and Space or
// Return moves on one page (back one from the last, as a tap on the dots' middle does).
class PageControl : public QWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);
    PageControl(const QRectF& frame, QWidget* parent = nullptr);

    void setFrame(const QRectF& frame) { setGeometry(frame.toRect()); }
    void setFrame(qreal x, qreal y, qreal w, qreal h) { setFrame(QRectF(x, y, w, h)); }
    void setNumberOfPages(int n);
    int numberOfPages() const { return m_pages; }
    void setCurrentPage(int page);
    int currentPage() const { return m_current; }
    void setHidesForSinglePage(bool on);
    bool hidesForSinglePage() const { return m_hidesForSingle; }
    void setPageIndicatorTintColor(const QColor& c) { m_dot = c; update(); }
    void setCurrentPageIndicatorTintColor(const QColor& c) { m_currentDot = c; update(); }
    QSizeF sizeForNumberOfPages(int pages) const;
    void addTarget(std::function<void()> action) { m_targets.push_back(std::move(action)); }

signals:
    void valueChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Moves one page on (> 0) or back, as a tap does, and tells the targets.
    void step(int by);
    void updateVisibility();
    qreal dotX(int page) const;
    int m_pages = 0;
    int m_current = 0;
    bool m_pressed = false;
    bool m_hidesForSingle = false;
    QColor m_dot = QColor(255, 255, 255, 110);
    QColor m_currentDot = Qt::white;
    std::vector<std::function<void()>> m_targets;
};

}  // namespace platform
