#pragma once

#include "clients/AddClientDelegate.h"
#include "clients/lists/ClientListScreen.h"
#include "clients/picker/SelectClientViewDelegate.h"

#include <memory>

namespace clients {

// "选择客户": the clients the car may be booked for at one property, searchable by name or phone,
// with a button that adds a client. A tapped client goes back to the booking form, which this
// screen then leaves for.
class SelectClientViewController : public ClientListScreen, public AddClientDelegate {
    Q_OBJECT
public:
    SelectClientViewController();

    void setHid(const QString& hid) { m_hid = hid; }
    QString hid() const { return m_hid; }
    // Kept for the opener; sent nowhere.
    void setLsid(const QString& sid) { m_lsid = sid; }
    // Held weakly: the booking form.
    void setSelectClientViewDelegate(std::weak_ptr<SelectClientViewDelegate> d) { m_delegate = std::move(d); }

    void rightBarBtnAction(platform::Button* sender) override;
    void addClientDelegateWithRefresh(bool refresh) override;
    // A row's tap.
    void pick(const ClientListItem& item);

protected:
    ClientListQuery query(const QString& search) const override { return ClientListQuery::carPicker(m_hid, search); }
    QString emptyText() const override { return QStringLiteral("您还没有推荐客户到此楼盘"); }
    void configureList(List& list) override;
    void viewDidLoad() override;
    // The add-client form, with this screen as its delegate.
    virtual void openClientForm();

private:
    QString m_hid;
    QString m_lsid;
    std::weak_ptr<SelectClientViewDelegate> m_delegate;
};

}  // namespace clients
