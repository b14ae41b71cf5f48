#pragma once

#include "platform/lists/TableViewCell.h"

#include <QPointer>
#include <memory>
#include "platform/views/Button.h"
#include "platform/views/Label.h"


namespace clients {

// The SMS and call buttons of a client's row; the argument is the row's tag.
class CellDelegate {
public:
    virtual ~CellDelegate() = default;
    virtual void messageTag(int /*tag*/) {}
    virtual void phoneTag(int /*tag*/) {}
};

// A client's name, sex and phone with an SMS and a call button.
class ClientDetails1Cell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "ClientDetails1Cell";
    ClientDetails1Cell();

    platform::Label* userName() const { return m_userName; }
    platform::Label* userSex() const { return m_userSex; }
    platform::Label* userPhone() const { return m_userPhone; }
    platform::Button* messageButton() const { return m_message; }
    platform::Button* phoneButton() const { return m_phone; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // Held weakly.
    void setCellDelegate(std::weak_ptr<CellDelegate> delegate) { m_delegate = std::move(delegate); }

    void messageAction();
    void phoneAction();

protected:
    void layoutSubviews() override;

private:
    QPointer<platform::Label> m_userName;
    QPointer<platform::Label> m_userSex;
    QPointer<platform::Label> m_userPhone;
    QPointer<platform::Button> m_message;
    QPointer<platform::Button> m_phone;
    int m_tag = 0;
    std::weak_ptr<CellDelegate> m_delegate;
};

}  // namespace clients
