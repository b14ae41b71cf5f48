#pragma once

#include "api/HttpClient.h"
#include "ui/UIBaseViewController.h"

#include <QPointer>

#include "platform/views/Label.h"

namespace earnings {

// The broker's shop page "我的店铺": asks for the broker's profile each time it is about to
// appear and shows how many buildings the shop holds; its right button shares the shop.
class ShopMainVC : public ui::UIBaseViewController, public api::HttpClientDlegate {
    Q_OBJECT
public:
    ShopMainVC();
    static std::shared_ptr<ShopMainVC> init() { return std::make_shared<ShopMainVC>(); }
    void leftBarBtnAction(platform::Button* sender) override;
    void rightBarBtnAction(platform::Button* sender) override;
    void getShopInformationWithStatus(bool status, const api::Answer& result) override;
    platform::Label* infoLabel() const { return m_info; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    api::HttpClient& client();

    QPointer<platform::Label> m_info;
    std::shared_ptr<api::HttpClient> m_httpClient;
};

}  // namespace earnings
