#pragma once

#include "clients/ClientRowLines.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/Button.h"

#include <QPointer>

namespace clients {

struct ClientListItem;

// A client row with a check mark, of the kind a list that ticks several clients would show: the
// client's name and phone, wishes and a time on the left, the check button on the right ("check_n",
// "check_p" when selected). The row itself never changes the button: selecting or highlighting the
// row does only what every row does, and the list that uses the row decides when the button is
// selected. No screen uses it today; the recommend-clients screen has a row of its own.
class NowClientCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "NowClientCell";

    NowClientCell();

    // The lines from a client of a client list: its name, phone, wishes and when it was entered.
    void fill(const ClientListItem& item);

    platform::Label* userName() const { return m_lines.name; }
    platform::Label* userPhone() const { return m_lines.phone; }
    platform::Label* userContent() const { return m_lines.wishes; }
    platform::Label* userTimer() const { return m_lines.time; }
    platform::Button* collectButton() const { return m_collectButton; }

protected:
    void layoutSubviews() override;

private:
    ClientRowLines m_lines;
    QPointer<platform::Button> m_collectButton;
};

}  // namespace clients
