#pragma once

#include "platform/lists/TableViewCell.h"

#include "clients/ClientRowLines.h"
#include "platform/views/Button.h"

#include <QPointer>
#include <QString>
#include <memory>

namespace clients {

struct ClientListItem;

// What a not-recommended row tells its screen: its recommend button was tapped.
class ClientMainDelegate {
public:
    virtual ~ClientMainDelegate() = default;
    virtual void clientMainNowRecommendWithTag(int tag) = 0;
};

// A client not yet recommended: name, phone, wishes, when the client was entered, and a button
// that recommends the client to a property. The car booking's client picker shows the same row
// with the button hidden.
class ClientMainCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "ClientMainCell";

    ClientMainCell();

    void fill(const ClientListItem& item);

    platform::Label* userName() const { return m_lines.name; }
    // The spelling is deliberate: the name the row's members are known by.
    platform::Label* uesrPhone() const { return m_lines.phone; }
    platform::Label* contonText() const { return m_lines.wishes; }
    platform::Label* timer() const { return m_lines.time; }
    platform::Button* nowButton() const { return m_nowButton; }
    QString lid() const { return m_lid; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // Held weakly.
    void setClient1Delegate(std::weak_ptr<ClientMainDelegate> delegate) { m_delegate = std::move(delegate); }

    void nowRecommendAction();

protected:
    void layoutSubviews() override;

private:
    ClientRowLines m_lines;
    QPointer<platform::Button> m_nowButton;
    QString m_lid;
    int m_tag = 0;
    std::weak_ptr<ClientMainDelegate> m_delegate;
};

}  // namespace clients
