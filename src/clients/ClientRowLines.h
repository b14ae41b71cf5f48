#pragma once

#include "platform/views/Label.h"

#include <QPointer>
#include <QString>

namespace platform {
class View;
}

namespace clients {

struct ClientListItem;

// The four lines every client row shows on the left of whatever it keeps on its right: the name
// and the phone side by side, the wishes under them and a time at the bottom.
struct ClientRowLines {
    // Makes the lines in that order, above what the row has made before them.
    void create(platform::View* content);
    // Name, phone and wishes from the item; the time line reads `time`.
    void fill(const ClientListItem& item, const QString& time);
    // Places the lines from x = `left` in a row `width` wide, leaving `right` points free at its
    // right edge.
    void layout(qreal width, qreal left, qreal right = 0);

    QPointer<platform::Label> name;
    QPointer<platform::Label> phone;
    QPointer<platform::Label> wishes;
    QPointer<platform::Label> time;
};

// A one-line label that lets taps through to the row, in the rows' font and colour.
platform::Label* clientRowLabel(QWidget* parent, qreal size, bool bold, const QColor& colour);

}  // namespace clients
