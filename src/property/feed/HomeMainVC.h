#pragma once

#include "api/HttpClientDlegate.h"
#include "platform/views/ProgressHUD.h"
#include "property/HouseListItem.h"
#include "property/city/CitySelectDelegate.h"
#include "property/feed/HomeMainCell.h"
#include "ui/PagedListBinder.h"
#include "ui/TabRootScreen.h"

#include <QPointer>
#include <map>
#include <memory>

namespace api {
class HttpClient;
}
namespace platform {
class TableView;
class Button;
}  // namespace platform

namespace property {

// The Home tab's root: the operator's properties page by page, each row with its shop toggle and
// its recommend button; the city title opens the city picker and the message button the Home
// tab's messages, with a badge of how many are new.
class HomeMainVC : public ui::TabRootScreen,
                   public HomeMainCellDelegate,
                   public CitySelectDelegate,
                   public api::HttpClientDlegate {
    Q_OBJECT
public:
    HomeMainVC();
    ~HomeMainVC() override;

    // The request fields of every feed page (the binder adds "pageindex" and "pagesize").
    static ui::RequestFields feedFilter();

    void initCityButton();
    void cityselectAction();
    void cityrefresh() override;
    void leftBarBtnAction(platform::Button* sender) override;
    // Page 1 (pull to refresh, a new city) and the next page (the load-more footer).
    void getData();
    void getMoreData();

    void collectActionWithlid(const QString& lid, int ltag) override;
    void nowRecommendActionWithlid(const QString& lid, int ltag) override;
    void getuserAddcollectedhouseWithStatus(bool status, const api::Answer& result, int ltag, const QString& houseId,
                                            bool addorrm) override;

    platform::TableView* mainTablew() const { return m_table; }
    ui::PagedListBinder<HouseListItem>* list() const { return m_list.get(); }
    platform::Button* cityButton() const { return m_cityButton; }
    QWidget* cityArrow() const { return m_cityArrow; }

protected:
    QString analyticsPageName() const override { return title(); }
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    api::HttpClient& client();
    void askNewMessageCount();
    void rowTapped(const HouseListItem& row);

    QPointer<platform::TableView> m_table;
    QPointer<platform::Button> m_cityButton;
    QPointer<QWidget> m_cityArrow;
    std::shared_ptr<ui::PagedListBinder<HouseListItem>> m_list;
    std::shared_ptr<api::HttpClient> m_httpClient;
    // The spinners of the shop toggles still out, by the row tag their answers echo.
    std::multimap<int, platform::ProgressHUD::Ticket> m_collectHuds;
    // The building of each shop change out, by its tag (a failed exchange's answer names none).
    std::multimap<int, QString> m_collectSids;
};

}  // namespace property
