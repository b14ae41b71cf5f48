#pragma once

#include "clients/ClientRowLines.h"
#include "platform/lists/TableViewCell.h"

#include <QPointer>
#include <QString>
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"


namespace clients {

struct ClientListItem;

// A recommended client: status icon, name, phone, the time of the latest change and the property
// it belongs to. The list of clients recommended to a property shows the same row.
class ClientMain2Cell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "ClientMain2Cell";

    ClientMain2Cell();

    void fill(const ClientListItem& item);
    // As the clients recommended to one property show it: when the client was entered in place
    // of the latest change.
    void fillForProperty(const ClientListItem& item);

    platform::ImageView* clientSautsImage() const { return m_clientSautsImage; }
    platform::Label* userName() const { return m_lines.name; }
    // The spelling is deliberate: the name the row's members are known by.
    platform::Label* uesrPhone() const { return m_lines.phone; }
    platform::Label* contonText() const { return m_lines.wishes; }  // hidden
    platform::Label* timer() const { return m_lines.time; }
    platform::Label* commission() const { return m_commission; }
    QString lid() const { return m_lid; }

protected:
    void layoutSubviews() override;

private:
    QPointer<platform::ImageView> m_clientSautsImage;
    ClientRowLines m_lines;
    QPointer<platform::Label> m_commission;
    QString m_lid;
};

}  // namespace clients
