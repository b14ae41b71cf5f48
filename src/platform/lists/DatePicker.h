#pragma once

#include "platform/lists/PickerView.h"

#include <QDateTime>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <vector>

namespace platform {

// Chooses a date, a time of day, or both, as columns of a picker: year, month, day, hour and
// minute. A choice before the minimum date (or after the maximum) springs back to it. A choice by
// the user sends value-changed; setDate from code sends nothing. The date is what the columns
// rest on: what confirms it calls pickerView()->endTurning() first, so a column still dragged or
// settling counts with the row its band shows.
class DatePicker : public QWidget, private PickerViewDataSource, private PickerViewDelegate {
    Q_OBJECT
public:
    enum class Mode { Date, Time, DateAndTime };

    explicit DatePicker(QWidget* parent = nullptr);
    DatePicker(const QRectF& frame, QWidget* parent = nullptr);

    void setFrame(const QRectF& frame) { setGeometry(frame.toRect()); }
    void setFrame(qreal x, qreal y, qreal w, qreal h) { setFrame(QRectF(x, y, w, h)); }
    void setDatePickerMode(Mode mode);
    Mode datePickerMode() const { return m_mode; }
    QDateTime date() const { return m_date; }
    void setDate(const QDateTime& date, bool animated = false);
    void setMinimumDate(const QDateTime& date);
    void setMaximumDate(const QDateTime& date);
    QDateTime minimumDate() const { return m_min; }
    QDateTime maximumDate() const { return m_max; }
    void setMinuteInterval(int minutes);
    PickerView* pickerView() const { return m_picker; }
    void addTarget(std::function<void()> action) { m_targets.push_back(std::move(action)); }

    enum class Column { Year, Month, Day, Hour, Minute };
    // The picker column showing a part of the date, or -1 in this mode.
    int componentFor(Column column) const;

signals:
    void valueChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void nameWheel();
    int numberOfComponentsInPickerView(PickerView&) override;
    int numberOfRowsInComponent(PickerView&, int component) override;
    QString titleForRow(PickerView&, int row, int component) override;
    QString nameForComponent(PickerView&, int component) override;
    void didSelectRow(PickerView&, int row, int component) override;
    qreal widthForComponent(PickerView&, int component) override;

    std::vector<Column> columns() const;
    int firstYear() const;
    int lastYear() const;
    QDateTime clamped(const QDateTime& d) const;
    void showDate();

    PickerView* m_picker = nullptr;
    Mode m_mode = Mode::DateAndTime;
    QDateTime m_date;
    QDateTime m_min;
    QDateTime m_max;
    int m_minuteInterval = 1;
    std::vector<std::function<void()>> m_targets;
};

}  // namespace platform
