#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QVariantAnimation;

namespace platform {

// A row of segments, one selected, marked by an indicator that slides to a newly tapped segment.
// A tap on another segment selects it and sends value-changed; setting the index from code sends
// nothing. By keys: Tab reaches the control on its selected segment, Left and Right move the focus
// mark from segment to segment, and Space or Return selects the marked one as a tap does.
class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedControl(const QStringList& items = {}, QWidget* parent = nullptr);

    void setFrame(const QRectF& frame) { setGeometry(frame.toRect()); }
    void setFrame(qreal x, qreal y, qreal w, qreal h) { setFrame(QRectF(x, y, w, h)); }
    int numberOfSegments() const { return int(m_items.size()); }
    QString titleForSegment(int index) const { return m_items.value(index); }
    void setTitle(const QString& title, int index);
    int selectedSegmentIndex() const { return m_selected; }
    void setSelectedSegmentIndex(int index);

    void setBackgroundColor(const QColor& c) { m_background = c; update(); }
    void setSelectionIndicatorColor(const QColor& c) { m_indicatorColor = c; update(); }
    // How far the indicator stays inside its segment.
    void setSelectionIndicatorInset(qreal inset) { m_inset = inset; update(); }
    void setTitleColor(const QColor& c) { m_titleColor = c; update(); }
    void setSelectedTitleColor(const QColor& c) { m_selectedTitleColor = c; update(); }
    void setFontSize(qreal points, bool bold = false);
    void setCornerRadius(qreal r) { m_radius = r; update(); }
    void setTag(int tag);
    int tag() const;

    // Fits the width to the titles (at least 60 points a segment) and the height to 29.
    void sizeToFit();
    QSize sizeHint() const override;
    QRectF rectForSegment(int index) const;
    // Where the indicator is drawn now (it slides there after a tap).
    QRectF selectionIndicatorFrame() const { return m_indicator; }

    void addTarget(std::function<void()> action) { m_targets.push_back(std::move(action)); }
    // The segment the focus mark is on while the control has the keys.
    int focusedSegmentIndex() const { return m_focused; }

signals:
    void valueChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // Selects a segment as a tap does: the indicator slides there and the targets hear of it.
    void choose(int index);
    int segmentAt(const QPointF& p) const;
    QRectF indicatorRectFor(int index) const;
    void slideIndicator(bool animated);

    QStringList m_items;
    int m_selected = -1;
    int m_pressed = -1;
    int m_focused = -1;
    QColor m_background = QColor(230, 230, 230);
    QColor m_indicatorColor = Qt::white;
    QColor m_titleColor = QColor(150, 150, 150);
    QColor m_selectedTitleColor = QColor(60, 60, 60);
    QFont m_font;
    qreal m_inset = 0;
    qreal m_radius = 4;
    QRectF m_indicator;
    QPointer<QVariantAnimation> m_animation;
    std::vector<std::function<void()>> m_targets;
};

}  // namespace platform
