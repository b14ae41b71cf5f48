#pragma once

#include <QColor>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

namespace platform {

class PickerView;
class Timer;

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
    // What a column picks, as a screen reader names it (年, 时); none for a wheel of one column,
    // which the caption over it names.
    virtual QString nameForComponent(PickerView&, int /*component*/) { return {}; }
    // A view that shows the row instead of its drawn title; the picker owns it and offers it back
    // as `reusingView` for another row once it has left the visible part. None: the title is drawn.
    virtual QWidget* viewForRow(PickerView&, int /*row*/, int /*component*/, QWidget* /*reusingView*/)
    {
        return nullptr;
    }
    virtual void didSelectRow(PickerView&, int /*row*/, int /*component*/) {}
    virtual qreal rowHeightForComponent(PickerView&, int /*component*/) { return 32; }
    // Negative: the components share the width equally.
    virtual qreal widthForComponent(PickerView&, int /*component*/) { return -1; }
};

// Spinning columns of rows. The row of a column that stands in the centre band is its selected
// row, whatever turned it and at every moment, also while it moves: selectedRowInComponent, the
// row drawn in the band and what a confirm takes are one and the same. Dragging a column moves it
// with the pointer; let go, it settles on the row nearest the band, or, flung, runs on and
// settles further. A click on a row above or below the band turns that row into it, and a press
// on a moving column stops it. The wheel turns the column under the pointer a row per notch; with
// the keyboard focus, Up and Down turn the column last touched a row a press, Page Up and Page
// Down as many rows as it shows, Home and End to its ends, and Left and Right pick another column.
// The delegate hears of a row when its column comes to rest on it.
class PickerView : public QWidget {
    Q_OBJECT
public:
    explicit PickerView(QWidget* parent = nullptr);
    PickerView(const QRectF& frame, QWidget* parent = nullptr);
    ~PickerView() override;

    void setFrame(const QRectF& frame) { setGeometry(frame.toRect()); }
    void setFrame(qreal x, qreal y, qreal w, qreal h) { setFrame(QRectF(x, y, w, h)); }
    // Non-owning.
    void setDataSource(PickerViewDataSource* ds);
    void setDelegate(PickerViewDelegate* d);
    void setShowsSelectionIndicator(bool on) { m_indicator = on; update(); }
    // A fill behind the centre band (none by default), so the chosen row stands out.
    void setSelectionBandColor(const QColor& color) { m_bandColor = color; update(); }

    int numberOfComponents() const { return int(m_columns.size()); }
    int numberOfRowsInComponent(int component) const;
    void reloadAllComponents();
    void reloadComponent(int component);
    // From code: the column stops where it is told, with no delegate call.
    void selectRow(int row, int component, bool animated = false);
    // The row in the centre band (-1 when the column is empty).
    int selectedRowInComponent(int component) const;
    // The column the keys turn: the one last pressed or turned by the wheel.
    int keyComponent() const { return m_keyComponent; }
    // Whether a column is being dragged or settling.
    bool isTurning() const;
    // Stops every column on the row in its band now, ending a drag or a settle, and tells the
    // delegate of each row that changed. What confirms a choice calls it first, so that it takes
    // the row the person sees in the band, not one the wheel was still heading for.
    void endTurning();
    // The rectangle of a row as drawn now (for taps in tests); empty when off the view.
    QRectF rectForRow(int row, int component) const;
    QRectF rectForComponent(int component) const;
    // The centre band of a column, where its selected row stands.
    QRectF bandRect(int component) const;
    // The view showing a row now, when the delegate gives views and the row is in sight.
    QWidget* viewForRow(int row, int component) const;
    // The title the delegate gives a row (empty where it gives views), and the name of a column.
    QString titleForRow(int row, int component) const;
    QString nameForComponent(int component) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Column {
        int rows = 0;
        // The row standing at the centre of the band; a fraction while the column moves.
        qreal position = 0;
        // The row the delegate last heard of, or that code set.
        int told = 0;
        // The row in the band a screen reader last heard of (-1: none yet).
        int heard = -1;
        // A settle in progress: from `from` to the row `to`, over `durationMs` from `startMs`.
        bool settling = false;
        qreal from = 0;
        int to = 0;
        qint64 startMs = 0;
        qreal durationMs = 0;
        // The delegate's views of the rows in sight, and those put aside for reuse.
        std::map<int, QPointer<QWidget>> views;
        std::vector<QPointer<QWidget>> spare;
    };
    struct Drag {
        int component = -1;
        qreal startPosition = 0;
        qreal pressY = 0;
        qreal lastY = 0;
        quint64 lastTime = 0;
        qreal velocity = 0;  // points per millisecond, positive toward the later rows
        bool moved = false;
        bool stoppedMotion = false;  // the press stopped a moving column
    };

    bool valid(int component) const { return component >= 0 && component < int(m_columns.size()); }
    int componentAt(qreal x) const;
    qreal rowHeight(int component) const;
    int bandRow(int component) const;
    // Stops a drag or a settle of the column where it stands, on the row in its band; tells no one.
    void halt(int component);
    // Brings the column to rest on a row and tells the delegate when the row changed.
    void restOn(int component, int row);
    // Moves the column to a row, at once when animations are instant, else over a short time.
    void settleTo(int component, int row);
    void stepSettles();
    void setPosition(int component, qreal position);
    void layoutRowViews(int component);
    void releaseRowViews(int component);

    PickerViewDataSource* m_dataSource = nullptr;
    PickerViewDelegate* m_delegate = nullptr;
    std::vector<Column> m_columns;
    bool m_indicator = true;
    QColor m_bandColor;
    Drag m_drag;
    std::shared_ptr<Timer> m_frames;
    // The column the keys turn: the one last pressed or turned by the wheel.
    int m_keyComponent = 0;
    // Wheel turn not yet worth a row (eighths of a degree), and the column it was made over.
    int m_wheelRest = 0;
    int m_wheelComponent = -1;
    // Over rows the delegate gives as views, what lies outside the band is veiled as drawn titles
    // are greyed.
    QPointer<QWidget> m_veil;
};

}  // namespace platform
