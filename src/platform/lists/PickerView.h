#pragma once

#include <QRectF>
#include <QString>
#include <QWidget>
#include <vector>

namespace platform {

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView&) = 0;
    virtual int numberOfRowsInComponent(PickerView&, int component) = 0;
};

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual QString titleForRow(PickerView&, int /*row*/, int /*component*/) { return {}; }
    virtual void didSelectRow(PickerView&, int /*row*/, int /*component*/) {}
    virtual qreal rowHeightForComponent(PickerView&, int /*component*/) { return 32; }
    // Negative: the components share the width equally.
    virtual qreal widthForComponent(PickerView&, int /*component*/) { return -1; }
};

// Spinning columns of rows, one row of each chosen under the centre band. Dragging a column or
// tapping a row above or below the band chooses, and the delegate hears of it when the column
// comes to rest. The wheel turns the column under the pointer a row per notch; with the keyboard
// focus, Up and Down turn the column last touched a row a press, Page Up and Page Down as many
// rows as it shows, Home and End to its ends, and Left and Right pick another column.
class PickerView : public QWidget {
    Q_OBJECT
public:
    explicit PickerView(QWidget* parent = nullptr);
    PickerView(const QRectF& frame, QWidget* parent = nullptr);

    void setFrame(const QRectF& frame) { setGeometry(frame.toRect()); }
    void setFrame(qreal x, qreal y, qreal w, qreal h) { setFrame(QRectF(x, y, w, h)); }
    // Non-owning.
    void setDataSource(PickerViewDataSource* ds);
    void setDelegate(PickerViewDelegate* d);
    void setShowsSelectionIndicator(bool on) { m_indicator = on; update(); }

    int numberOfComponents() const { return int(m_rows.size()); }
    int numberOfRowsInComponent(int component) const;
    void reloadAllComponents();
    void reloadComponent(int component);
    // From code: no delegate call.
    void selectRow(int row, int component, bool animated = false);
    int selectedRowInComponent(int component) const;
    // The rectangle of a row as drawn now (for taps in tests); empty when off the view.
    QRectF rectForRow(int row, int component) const;
    QRectF rectForComponent(int component) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int componentAt(qreal x) const;
    qreal rowHeight(int component) const;
    void choose(int component, int row);

    PickerViewDataSource* m_dataSource = nullptr;
    PickerViewDelegate* m_delegate = nullptr;
    std::vector<int> m_rows;
    std::vector<int> m_selected;
    bool m_indicator = true;
    int m_dragComponent = -1;
    int m_dragStartRow = 0;
    qreal m_pressY = 0;
    bool m_moved = false;
    // The column the keys turn: the one last pressed or turned by the wheel.
    int m_keyComponent = 0;
    // Wheel turn not yet worth a row (eighths of a degree), and the column it was made over.
    int m_wheelRest = 0;
    int m_wheelComponent = -1;
};

}  // namespace platform
