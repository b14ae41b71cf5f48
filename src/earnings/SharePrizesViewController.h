#pragma once

#include "ui/PagedListBinder.h"
#include "ui/UIBaseViewController.h"

#include <QJsonObject>
#include <QPointer>

#include "platform/views/SegmentedControl.h"

namespace earnings {

// The reward-activity lists of "wealth/getsharinglist": one screen class per pair of segments,
// what differs between them named as hooks. A segment switch empties the rows at once, so a row
// never shows in the other list's style, and an answer for the segment no longer chosen is
// dropped. A row opens the activity's detail.
class ActivityListViewController : public ui::UIBaseViewController {
    Q_OBJECT
public:
    void leftBarBtnAction(platform::Button* sender) override;
    void segmentSelected();
    void getData();

    // The "status" sent for the chosen segment.
    QString lstatus() const { return m_lstatus; }
    platform::SegmentedControl* segmentedControl() const { return m_segmentedControl; }
    ui::PagedListBinder<>* list() const { return m_list.get(); }
    platform::TableView* mainTable() const { return m_mainTable; }

    // Opens the activity of a record; a record without an id says so and opens nothing.
    void openActivity(const QJsonObject& record);

protected:
    // The screen's two segments and the status each sends.
    virtual QStringList segmentTitles() const = 0;
    virtual QString statusFor(int segment) const = 0;
    virtual QString emptyText() const = 0;
    // How a row of the chosen segment shows.
    virtual bool rowsHaveShareButton() const = 0;
    virtual bool rowsLoadPicture() const = 0;
    // The bar's right text button; empty: none.
    virtual QString rightBarText() const { return {}; }

    void loadView() override;
    void viewDidLoad() override;

private:
    ui::RequestFields filter() const;

    QString m_lstatus;
    std::shared_ptr<ui::PagedListBinder<>> m_list;
    QPointer<platform::TableView> m_mainTable;
    QPointer<platform::SegmentedControl> m_segmentedControl;
};

// "有奖分享": the activities to share ("分享列表", each row with its share button) and the
// activities the broker has shared ("我的分享", with their page views). The bar's "我的奖励"
// opens the broker's rewards.
class SharePrizesViewController : public ActivityListViewController {
    Q_OBJECT
public:
    SharePrizesViewController();
    static std::shared_ptr<SharePrizesViewController> init() { return std::make_shared<SharePrizesViewController>(); }
    void rightBarBtnAction(platform::Button* sender) override;
    // Whether "分享列表" is shown.
    bool lStyleBool() const;

protected:
    QStringList segmentTitles() const override;
    QString statusFor(int segment) const override;
    QString emptyText() const override;
    QString rightBarText() const override;
    bool rowsHaveShareButton() const override { return lStyleBool(); }
    bool rowsLoadPicture() const override { return true; }
};

// "我的奖励": the rewards collected ("已领取") and not yet collected ("未领取"), every row with its
// page views.
class MySharePrizesViewController : public ActivityListViewController {
    Q_OBJECT
public:
    MySharePrizesViewController();
    static std::shared_ptr<MySharePrizesViewController> init() { return std::make_shared<MySharePrizesViewController>(); }

protected:
    QStringList segmentTitles() const override;
    QString statusFor(int segment) const override;
    QString emptyText() const override;
    bool rowsHaveShareButton() const override { return false; }
    bool rowsLoadPicture() const override { return false; }
};

}  // namespace earnings
