#pragma once

#include "earnings/EarningsPlaceholder.h"

namespace earnings {

// The broker's shop page "我的店铺": asks for the broker's profile each time it is about to
// appear; its right button shares the shop.
class ShopMainVC : public EarningsPlaceholder {
    Q_OBJECT
public:
    ShopMainVC();
    static std::shared_ptr<ShopMainVC> init() { return std::make_shared<ShopMainVC>(); }
    void rightBarBtnAction(platform::Button* sender) override;
    void getShopInformationWithStatus(bool status, const api::Answer& result) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
};

}  // namespace earnings
