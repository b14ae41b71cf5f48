#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace platform {
class DatePicker;
class PickerView;
}

namespace qorvtest {

// The title a wheel's column shows in its centre band, read as a person reads it: from a grab of
// the column as drawn now. The wheel draws the row it stands on in dark 20-point text and the rows
// around it in grey; the dark text must lie across the band (a column still moving may stand up to
// half a row off its centre) and read as one of `titles`, the texts the column can show: each is
// drawn here in that font and compared, ink for ink, with what the grab shows. Empty, with a test
// failure that says what the band shows instead, when there is no dark text, more than a row of
// it, text off the band, or text that reads as none of the titles.
QString bandTitle(const platform::PickerView* picker, int component, const QStringList& titles);

// The date and time a date picker's bands show, each column read by bandTitle ("2026年", "3月",
// "10日", "09", "15"; years within twenty of the clock's). The columns its mode lacks are taken
// from `base`. Invalid when a band cannot be read.
QDateTime dateInBands(const platform::DatePicker* picker, const QDateTime& base = {});

}  // namespace qorvtest
