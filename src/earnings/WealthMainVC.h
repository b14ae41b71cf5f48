#pragma once

#include "earnings/EarningsPlaceholder.h"

namespace earnings {

// The wallet page "我的钱包": asks for the wallet when its view loads and on each refresh.
class WealthMainVC : public EarningsPlaceholder {
    Q_OBJECT
public:
    WealthMainVC();
    static std::shared_ptr<WealthMainVC> init() { return std::make_shared<WealthMainVC>(); }
    void refresh();
    void getuserGetwalletWithStatus(bool status, const api::Answer& result) override;

protected:
    void viewDidLoad() override;
};

}  // namespace earnings
