/*
 * Shows a date-time as columns of a PickerView and turns a chosen row back into a date. The widget
 * is both data source and delegate of the wheel it creates: the wheel asks it for counts, titles
 * and widths, and reports a settled row to didSelectRow. m_date is the one value behind it all;
 * showDate turns it into rows, didSelectRow turns a row into it. Both directions number the
 * columns by columns(), so whatever changes the mode, limits or interval must reload and show
 * again.
 */
#include "platform/lists/DatePicker.h"

#include "platform/core/Clock.h"

#include <cstdio>

namespace platform {

namespace {
QString twoDigits(int n)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return QString::fromLatin1(buf);
}

QString withUnit(int n, const char* unit)
{
    // The number is ASCII, but the units passed in are multi-byte characters, hence fromUtf8 for
    // that half.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", n);
    return QString::fromLatin1(buf) + QString::fromUtf8(unit);
}
}  // namespace

DatePicker::DatePicker(QWidget* parent) : QWidget(parent)
{
    resize(320, 216);
    m_picker = new PickerView(this);
    m_picker->setGeometry(rect());
    QDateTime now = Clock::current().now();
    now.setTime(QTime(now.time().hour(), now.time().minute()));
    // Set before the data source: setDataSource reloads at once, and the row counts read m_date
    // for the years and the days of its month.
    m_date = now;
    m_picker->setDataSource(this);
    m_picker->setDelegate(this);
    nameWheel();
    showDate();
}

void DatePicker::nameWheel()
{
    // As the phone's picker is read: by what it picks.
    switch (m_mode) {
    case Mode::Date: m_picker->setAccessibleName(QStringLiteral("日期")); break;
    case Mode::Time: m_picker->setAccessibleName(QStringLiteral("时间")); break;
    case Mode::DateAndTime: m_picker->setAccessibleName(QStringLiteral("日期和时间")); break;
    }
}

DatePicker::DatePicker(const QRectF& frame, QWidget* parent) : DatePicker(parent) { setFrame(frame); }

void DatePicker::resizeEvent(QResizeEvent*) { m_picker->setGeometry(rect()); }

// The order here is the component index used everywhere else.
std::vector<DatePicker::Column> DatePicker::columns() const
{
    switch (m_mode) {
    case Mode::Date: return {Column::Year, Column::Month, Column::Day};
    case Mode::Time: return {Column::Hour, Column::Minute};
    case Mode::DateAndTime: break;
    }
    return {Column::Year, Column::Month, Column::Day, Column::Hour, Column::Minute};
}

int DatePicker::componentFor(Column column) const
{
    const auto cols = columns();
    for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i] == column) return int(i);
    return -1;
}

// Without a minimum the range moves with m_date, so its year sits on row 100. In 2024 row 0 is
// 1924; choosing row 103 gives 2027, and showDate then puts 2027 on row 100 of a range from 1927.
int DatePicker::firstYear() const { return m_min.isValid() ? m_min.date().year() : m_date.date().year() - 100; }
int DatePicker::lastYear() const { return m_max.isValid() ? m_max.date().year() : std::max(firstYear(), m_date.date().year()) + 100; }

void DatePicker::setDatePickerMode(Mode mode)
{
    // Only the columns change: the parts of m_date a mode doesn't show keep their values.
    m_mode = mode;
    nameWheel();
    m_picker->reloadAllComponents();
    showDate();
}

// An invalid limit is no limit. The time of day counts in each mode: with a minimum of 10 May
// 09:30, 10 May 08:00 becomes 09:30.
QDateTime DatePicker::clamped(const QDateTime& d) const
{
    if (m_min.isValid() && d < m_min) return m_min;
    if (m_max.isValid() && d > m_max) return m_max;
    return d;
}

void DatePicker::setDate(const QDateTime& date, bool)
{
    if (!date.isValid()) return;
    m_date = clamped(date);
    m_picker->reloadAllComponents();
    showDate();
}

void DatePicker::setMinimumDate(const QDateTime& date)
{
    m_min = date;
    m_date = clamped(m_date);
    m_picker->reloadAllComponents();
    showDate();
}

void DatePicker::setMaximumDate(const QDateTime& date)
{
    m_max = date;
    m_date = clamped(m_date);
    m_picker->reloadAllComponents();
    showDate();
}

void DatePicker::setMinuteInterval(int minutes)
{
    // Only divisors of 60 are taken, so the rows fill the hour evenly: 15 gives four rows, 00 to
    // 45, while 7 is ignored.
    if (minutes < 1 || 60 % minutes != 0) return;
    m_minuteInterval = minutes;
    m_picker->reloadAllComponents();
    showDate();
}

void DatePicker::showDate()
{
    const auto cols = columns();
    for (size_t i = 0; i < cols.size(); ++i) {
        int row = 0;
        switch (cols[i]) {
        case Column::Year: row = m_date.date().year() - firstYear(); break;
        case Column::Month: row = m_date.date().month() - 1; break;
        case Column::Day: row = m_date.date().day() - 1; break;
        case Column::Hour: row = m_date.time().hour(); break;
        // Rounds down: minute 37 at an interval of 15 rests on row 2, titled 30.
        case Column::Minute: row = m_date.time().minute() / m_minuteInterval; break;
        }
        // Reloaded first because selectRow clamps to the known row count, and the days differ by
        // month. selectRow doesn't call didSelectRow, so this can't loop.
        m_picker->reloadComponent(int(i));
        m_picker->selectRow(row, int(i));
    }
}

int DatePicker::numberOfComponentsInPickerView(PickerView&) { return int(columns().size()); }

int DatePicker::numberOfRowsInComponent(PickerView&, int component)
{
    const auto cols = columns();
    if (component < 0 || component >= int(cols.size())) return 0;
    switch (cols[component]) {
    case Column::Year: return lastYear() - firstYear() + 1;
    case Column::Month: return 12;
    case Column::Day: return m_date.date().daysInMonth();
    case Column::Hour: return 24;
    case Column::Minute: return 60 / m_minuteInterval;
    }
    return 0;
}

QString DatePicker::titleForRow(PickerView&, int row, int component)
{
    const auto cols = columns();
    if (component < 0 || component >= int(cols.size())) return {};
    switch (cols[component]) {
    case Column::Year: return withUnit(firstYear() + row, "年");
    case Column::Month: return withUnit(row + 1, "月");
    case Column::Day: return withUnit(row + 1, "日");
    case Column::Hour: return twoDigits(row);
    case Column::Minute: return twoDigits(row * m_minuteInterval);
    }
    return {};
}

QString DatePicker::nameForComponent(PickerView&, int component)
{
    const auto cols = columns();
    if (component < 0 || component >= int(cols.size())) return {};
    switch (cols[component]) {
    case Column::Year: return QStringLiteral("年");
    case Column::Month: return QStringLiteral("月");
    case Column::Day: return QStringLiteral("日");
    case Column::Hour: return QStringLiteral("时");
    case Column::Minute: return QStringLiteral("分");
    }
    return {};
}

qreal DatePicker::widthForComponent(PickerView&, int component)
{
    const auto cols = columns();
    // The year takes 1.4 equal shares and the rest split what remains: at 320 wide with three
    // columns, about 149, 85 and 85.
    if (component >= 0 && component < int(cols.size()) && cols[component] == Column::Year)
        return width() / qreal(cols.size()) * 1.4;
    return -1;
}

void DatePicker::didSelectRow(PickerView&, int row, int component)
{
    const auto cols = columns();
    if (component < 0 || component >= int(cols.size())) return;
    QDate d = m_date.date();
    QTime t = m_date.time();
    int y = d.year(), mo = d.month(), day = d.day();
    switch (cols[component]) {
    case Column::Year: y = firstYear() + row; break;
    case Column::Month: mo = row + 1; break;
    case Column::Day: day = row + 1; break;
    case Column::Hour: t = QTime(row, t.minute()); break;
    case Column::Minute: t = QTime(t.hour(), row * m_minuteInterval); break;
    }
    // A day past the end of the new month becomes its last day.
    day = std::min(day, QDate(y, mo, 1).daysInMonth());
    // 31 January turned to February 2024 arrives here as the 29th.
    QDateTime next(QDate(y, mo, day), t, m_date.timeSpec());
    const QDateTime before = m_date;
    m_date = clamped(next);
    // Runs even if clamping restored the old date, since the wheel still rests on the refused row.
    // It comes before the announcement, so listeners find the columns matching the date.
    showDate();
    if (m_date != before) {
        emit valueChanged();
        // A copy, so an action that calls addTarget doesn't disturb the loop.
        auto targets = m_targets;
        for (auto& f : targets)
            if (f) f();
    }
}

}  // namespace platform
