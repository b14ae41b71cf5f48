/*
 * Creates, fills and places the text lines shared by the client rows. create() must run first,
 * because fill() and layout() use the labels without checking them; layout() can be repeated
 * whenever the width changes.
 */
#include "clients/ClientRowLines.h"

#include "clients/ClientListItem.h"
#include "clients/ClientStyle.h"
#include "platform/views/View.h"

namespace clients {

platform::Label* clientRowLabel(QWidget* parent, qreal size, bool bold, const QColor& colour)
{
    auto* l = new platform::Label(parent);
    l->setFontSize(size, bold);
    l->setTextColor(colour);
    l->setNumberOfLines(1);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

void ClientRowLines::create(platform::View* content)
{
    name = clientRowLabel(content, 16, true, style::nameText());
    phone = clientRowLabel(content, 14, false, style::nameText());
    wishes = clientRowLabel(content, 13, false, style::secondaryText());
    time = clientRowLabel(content, 12, false, style::secondaryText());
}

void ClientRowLines::fill(const ClientListItem& item, const QString& timeText)
{
    name->setText(item.name);
    phone->setText(item.phone);
    wishes->setText(item.intention);
    time->setText(timeText);
}

void ClientRowLines::layout(qreal width, qreal left, qreal right)
{
    name->setFrame(left, 8, 110, 24);
    // Ends 12 points before the reserved right part, like the lines below: width 375, left 12 and
    // right 0 put the name at 12 to 122 and the phone at 126 to 363.
    phone->setFrame(left + 114, 8, width - left - 126 - right, 24);
    wishes->setFrame(left, 34, width - left - 12 - right, 22);
    time->setFrame(left, 58, width - left - 12 - right, 22);
}

}  // namespace clients
