#pragma once

#include "earnings/EarningsPlaceholder.h"

namespace platform {
class Button;
}

namespace earnings {

// The leaderboard "排行榜", with the two-part switch "推荐客户" / "带看楼盘" in the bar.
class LeaderboardViewController : public EarningsPlaceholder {
    Q_OBJECT
public:
    LeaderboardViewController();
    static std::shared_ptr<LeaderboardViewController> init() { return std::make_shared<LeaderboardViewController>(); }
    int selectedSegment() const { return m_segment; }
    void selectSegment(int index);

protected:
    void viewDidLoad() override;

private:
    int m_segment = 0;
    QPointer<platform::Button> m_parts[2];
};

}  // namespace earnings
