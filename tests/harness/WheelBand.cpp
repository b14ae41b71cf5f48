#include "harness/WheelBand.h"

#include "platform/core/Clock.h"
#include "platform/lists/DatePicker.h"
#include "platform/lists/PickerView.h"
#include "platform/views/Label.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qorvtest {

namespace {

// Grey levels below this are the dark text's ink; the grey rows, the band's lines and its tints
// lie well above it.
constexpr int kDark = 100;
// The font the wheels draw the row in their band with.
QFont bandFont() { return platform::Label::systemFont(20); }

// The dark pixels of an image, cut to the box around them (null when there are none).
struct Ink {
    QRect box;
    QImage mask;  // the box's pixels, ink white on black
};

Ink inkOf(const QImage& image)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < kDark) ink.box |= QRect(x, y, 1, 1);
    if (ink.box.isNull()) return ink;
    ink.mask = QImage(ink.box.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < ink.box.height(); ++y)
        for (int x = 0; x < ink.box.width(); ++x)
            ink.mask.setPixel(x, y, qGray(image.pixel(ink.box.x() + x, ink.box.y() + y)) < kDark ? 0xffffffu : 0u);
    return ink;
}

// How unlike two inks are, from 0 (the same pixels) to 1 (nothing in common), laid over each other
// at their boxes' top left corners.
double unlike(const Ink& a, const Ink& b)
{
    if (a.box.isNull() || b.box.isNull()) return 1;
    // Text of another length or height is another text.
    if (std::abs(a.box.width() - b.box.width()) > 3 || std::abs(a.box.height() - b.box.height()) > 3) return 1;
    const int w = std::max(a.box.width(), b.box.width()), h = std::max(a.box.height(), b.box.height());
    const auto at = [](const Ink& i, int x, int y) {
        return x < i.mask.width() && y < i.mask.height() && qGray(i.mask.pixel(x, y)) > 0;
    };
    int both = 0, either = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool p = at(a, x, y), q = at(b, x, y);
            both += p && q;
            either += p || q;
        }
    return either ? 1 - double(both) / either : 1;
}

}  // namespace

QString bandTitle(const platform::PickerView* picker, int component, const QStringList& titles)
{
    if (!picker) {
        ADD_FAILURE() << "no wheel";
        return {};
    }
    const QRectF column = picker->rectForComponent(component);
    const QRectF band = picker->bandRect(component);
    if (column.isEmpty() || band.isEmpty()) {
        ADD_FAILURE() << "the wheel has no column " << component;
        return {};
    }
    const QRect area = column.toAlignedRect() & picker->rect();
    QImage shot = const_cast<platform::PickerView*>(picker)->grab(area).toImage();
    if (shot.size() != area.size()) shot = shot.scaled(area.size());
    const Ink shown = inkOf(shot);
    if (shown.box.isNull()) {
        ADD_FAILURE() << "the band of column " << component << " shows no dark text";
        return {};
    }
    // One row's text, lying across the band.
    const qreal centre = shown.box.center().y() + 0.5 + area.top();
    if (shown.box.height() > band.height() || std::abs(centre - band.center().y()) > band.height() / 2) {
        ADD_FAILURE() << "the dark text of column " << component << " covers " << area.top() + shown.box.top()
                      << " to " << area.top() + shown.box.bottom() << ", the band " << band.top() << " to "
                      << band.bottom();
        return {};
    }
    // Each title as the wheel would draw it in the band, the same fraction of a point off the grab.
    QString best;
    double bestUnlike = std::numeric_limits<double>::max(), second = bestUnlike;
    for (const QString& title : titles) {
        QImage drawn(area.size(), QImage::Format_RGB32);
        drawn.fill(Qt::white);
        {
            QPainter p(&drawn);
            p.setRenderHint(QPainter::Antialiasing);
            p.setFont(bandFont());
            p.setPen(Qt::black);
            p.drawText(QRectF(column.x() - area.x(), band.y() - area.y(), column.width(), band.height()),
                       Qt::AlignCenter, title);
        }
        const double d = unlike(shown, inkOf(drawn));
        if (d < bestUnlike) {
            second = bestUnlike;
            bestUnlike = d;
            best = title;
        } else if (d < second) {
            second = d;
        }
    }
    // The text read must be plainly that title: close to it, and clearly closer than to any other
    // (titles that differ in one digit of five are some 0.12 apart).
    if (bestUnlike > 0.12 || second - bestUnlike < 0.05) {
        ADD_FAILURE() << "the band of column " << component << " reads as none of the titles (nearest \""
                      << best.toStdString() << "\", " << bestUnlike << " unlike; the next " << second << ")";
        return {};
    }
    return best;
}

QDateTime dateInBands(const platform::DatePicker* picker, const QDateTime& base)
{
    if (!picker) return {};
    using Column = platform::DatePicker::Column;
    const QDateTime start = base.isValid() ? base : platform::Clock::current().now();
    // A column's band read as a number, by the titles it can show; the column's value in `start`
    // where the mode has no such column.
    const auto read = [&](Column column, int first, int last, const char* unit, int fromBase) {
        const int component = picker->componentFor(column);
        if (component < 0) return fromBase;
        QStringList titles;
        for (int n = first; n <= last; ++n)
            titles << (*unit ? QStringLiteral("%1").arg(n) + QString::fromUtf8(unit) : QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
        const int at = int(titles.indexOf(bandTitle(picker->pickerView(), component, titles)));
        return at < 0 ? -1 : first + at;
    };
    const int thisYear = platform::Clock::current().now().date().year();
    const int year = read(Column::Year, thisYear - 20, thisYear + 20, "年", start.date().year());
    const int month = read(Column::Month, 1, 12, "月", start.date().month());
    const int day = read(Column::Day, 1, 31, "日", start.date().day());
    const int hour = read(Column::Hour, 0, 23, "", start.time().hour());
    const int minute = read(Column::Minute, 0, 59, "", start.time().minute());
    if (std::min({year, month, day, hour, minute}) < 0) return {};
    return QDateTime(QDate(year, month, day), QTime(hour, minute), start.timeSpec());
}

}  // namespace qorvtest
