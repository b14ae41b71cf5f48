#pragma once

#include "api/HttpClient.h"
#include "earnings/ShopUserCell.h"
#include "ui/PagedListBinder.h"
#include "ui/UIBaseViewController.h"

#include <QJsonObject>
#include <QPointer>

namespace earnings {



// "我的店铺", the broker's storefront: the profile row on top (picture, name, city and phone,
// declaration, four counters, the QR button), then the buildings the broker put into the shop,
// page by page, with the button that adds more through the distribution picker. A row opens the
// building, a leftward swipe takes it out of the shop, the bar's right button shares the shop.
//
// The profile is asked for whenever the page is about to appear and with every refresh; each
// accepted profile also stores the broker's picture and declaration, which every share reads.
class ShopMainVC : public ui::UIBaseViewController, public api::HttpClientDlegate {
    Q_OBJECT
public:
    ShopMainVC();
    static std::shared_ptr<ShopMainVC> init() { return std::make_shared<ShopMainVC>(); }

    void leftBarBtnAction(platform::Button* sender) override;
    void rightBarBtnAction(platform::Button* sender) override;
    void getShopInformationWithStatus(bool status, const api::Answer& result) override;

    // The header's pull and the placeholder's reload: profile and page 1.
    void headerRereshing();
    // The footer's pull: the next page.
    void footerRereshing();
    void getDataWithUserInfo();
    // The add button under the rows: the distribution picker.
    void buttonClick();
    // The QR button: the shop's QR card over the whole window.
    void btnClick();
    // Takes the building with this id out of the shop (the swipe's delete button).
    void removeBuilding(const QString& sid);

    ui::PagedListBinder<>* list() const { return m_list.get(); }
    platform::TableView* mainTable() const { return m_mainTable; }
    ShopUserCell* userCell() const { return m_userCell; }
    platform::Button* addButton() const { return m_addButton; }
    const QJsonObject& userInfo() const { return m_userInfoDic; }
    // Profile requests sent and not yet answered.
    bool loadingProfile() const { return m_profilesOut > 0; }

protected:
    QString analyticsPageName() const override { return title(); }
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void buildingChangeLost(const QString& sid);
    void openBuilding(const QJsonObject& item);
    void userInformationWithCell();
    QWidget* addButtonView(qreal width);

    std::shared_ptr<ui::PagedListBinder<>> m_list;
    QJsonObject m_userInfoDic;
    int m_profilesOut = 0;
    QPointer<platform::TableView> m_mainTable;
    QPointer<ShopUserCell> m_userCell;
    QPointer<platform::Button> m_addButton;
};

}  // namespace earnings
