#pragma once

#include "clients/lists/ClientListScreen.h"

namespace clients {

// "推荐的客户": the broker's clients recommended to one property, each with the icon of their
// latest stage; a tap opens the client's details.
class MyRecommendViewController : public ClientListScreen {
    Q_OBJECT
public:
    MyRecommendViewController();

    void setLhid(const QString& hid) { m_lhid = hid; }
    QString lhid() const { return m_lhid; }
    // The property's name; kept, not shown.
    void setCityName(const QString& name) { m_cityName = name; }
    QString cityName() const { return m_cityName; }

    void selectRow(const ClientListItem& item);

protected:
    ClientListQuery query(const QString&) const override { return ClientListQuery::recommendedTo(m_lhid); }
    QString emptyText() const override { return QStringLiteral("您还没有推荐客户哦,快去推荐吧！"); }
    bool hasSearch() const override { return false; }
    void configureList(List& list) override;
    void viewDidLoad() override;
    virtual void openClientDetail(const QString& cid);

private:
    QString m_lhid;
    QString m_cityName;
};

}  // namespace clients
