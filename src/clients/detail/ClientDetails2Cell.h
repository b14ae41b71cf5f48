#pragma once

#include "platform/lists/TableViewCell.h"

#include <QPointer>
#include <memory>
#include "platform/views/Button.h"
#include "platform/views/Label.h"


namespace clients {

// The recommend-further button of a client's wishes row.
class client {
public:
    virtual ~client() = default;
    virtual void action() {}
};

// A client's wishes (budget, rooms, floor area), the recommendations left and the button that
// recommends the client to a further property.
class ClientDetails2Cell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "ClientDetails2Cell";
    ClientDetails2Cell();

    // The spelling is deliberate: the name the row's members are known by.
    platform::Label* conutText() const { return m_conutText; }
    platform::Button* nowBtn() const { return m_nowBtn; }
    platform::Label* recommendLeft() const { return m_recommendLeft; }
    // Whether the button takes taps (a greyed button does not).
    void setNowBtnAcceptsTaps(bool on);
    bool nowBtnAcceptsTaps() const { return m_acceptsTaps; }
    // Held weakly.
    void setClient(std::weak_ptr<client> delegate) { m_delegate = std::move(delegate); }

    void continueAction();

protected:
    void layoutSubviews() override;

private:
    QPointer<platform::Label> m_conutText;
    QPointer<platform::Button> m_nowBtn;
    QPointer<platform::Label> m_recommendLeft;
    bool m_acceptsTaps = false;
    std::weak_ptr<client> m_delegate;
};

}  // namespace clients
