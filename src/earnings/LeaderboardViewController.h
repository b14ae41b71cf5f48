#pragma once

#include "earnings/WalletRecords.h"
#include "ui/PagedListBinder.h"
#include "ui/UIBaseViewController.h"

#include <QHash>
#include <QPointer>

#include <vector>

#include "platform/views/SegmentedControl.h"

namespace earnings {

// "排行榜": the top ten brokers by valid clients recommended ("推荐客户") or by client viewings
// ("带看楼盘"), switched in the bar. A switch shows the chosen ranking's rows as last loaded (none
// before its first answer), never the other's, and an answer for the ranking no longer chosen is
// dropped.
class LeaderboardViewController : public ui::UIBaseViewController {
    Q_OBJECT
public:
    LeaderboardViewController();
    static std::shared_ptr<LeaderboardViewController> init() { return std::make_shared<LeaderboardViewController>(); }

    void leftBarBtnAction(platform::Button* sender) override;
    void segmentSelected();
    void getData();

    // "1" for the clients ranking, "2" for viewings.
    QString lrankingtype() const { return m_lrankingtype; }
    Ranking ranking() const { return m_lrankingtype == QLatin1String("2") ? Ranking::Viewings : Ranking::Clients; }
    platform::SegmentedControl* segmentedControl() const { return m_segmentedControl; }
    ui::PagedListBinder<RankingRow>* list() const { return m_list.get(); }
    platform::TableView* mainTable() const { return m_mainTable; }

protected:
    QString analyticsPageName() const override { return title(); }
    void loadView() override;
    void viewDidLoad() override;

private:
    ui::RequestFields filter() const;

    QString m_lrankingtype = QStringLiteral("1");
    // Each ranking's rows as last shown, by "rankingtype": chosen again, a ranking shows them
    // until its new answer comes, and keeps them when that fails.
    QHash<QString, std::vector<RankingRow>> m_shown;
    std::shared_ptr<ui::PagedListBinder<RankingRow>> m_list;
    QPointer<platform::TableView> m_mainTable;
    QPointer<platform::SegmentedControl> m_segmentedControl;
};

}  // namespace earnings
