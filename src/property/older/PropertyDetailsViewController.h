#pragma once

#include "api/HttpClient.h"
#include "platform/kits/LocationService.h"
#include "platform/kits/MapView.h"
#include "platform/lists/TableView.h"
#include "platform/views/Button.h"
#include "platform/views/View.h"
#include "property/older/OlderDetailRecord.h"
#include "property/older/PropertyDetails1Cell.h"
#include "property/older/PropertyDetails4Cell.h"
#include "property/older/PropertyDetails6Cell.h"
#include "ui/UIBaseViewController.h"

#include <QJsonObject>
#include <QPointer>
#include <memory>
#include <optional>

namespace property {

// An older form of the building detail screen: one building's record in seven sections (banner
// with counts, commission, facts and telephone, rules and selling points, latest news, house
// types, location), with sharing, recommending clients and booking the viewing car. It opens the
// client screens the way the live detail screen does (ClientScreenHooks), with the same ids.
//
// Open it with initWithValuesDic() and a values dictionary holding the building's "sid".
class PropertyDetailsViewController : public ui::UIBaseViewController,
                                      public platform::TableViewDataSource,
                                      public platform::TableViewDelegate,
                                      public WQImageDelegate,
                                      public PropertyDetails4Delegate,
                                      public ApartmentPicCellDelegate {
    Q_OBJECT
public:
    static std::shared_ptr<PropertyDetailsViewController> initWithValuesDic(const QJsonObject& values);
    PropertyDetailsViewController();
    ~PropertyDetailsViewController() override;

    QString lsid() const { return m_lsid; }
    const OlderDetailRecord& record() const { return m_record; }
    bool lrefresh() const { return m_answered; }
    int housetypeIndex() const { return m_housetypeIndex; }
    int rownumber() const { return m_rownumber; }
    platform::TableView* mainTable() const { return m_table; }
    platform::Button* recommendButton() const { return m_recommend; }
    platform::Button* carButton() const { return m_car; }

    void getData();
    void gethomeHousedetailWithStatus(bool status, const api::Answer& result);

    // Actions.
    void housetypeSelect(int tag);
    void nowRecommendAction();
    void contactCarAction();
    void leftBarBtnAction(platform::Button* sender) override;
    void rightBarBtnAction(platform::Button* sender) override;


    // Table
    int numberOfSectionsInTableView(platform::TableView&) override;
    int numberOfRowsInSection(platform::TableView&, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    qreal heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    qreal heightForHeaderInSection(platform::TableView&, int) override { return 10; }
    void didSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;

    // Cells
    void lPropertyActionWithNum(int num, const QString& text) override;
    void apartmentSelectHouseApartAid(const QString& tid) override;

protected:
    QString analyticsPageName() const override { return title(); }
    void viewDidLoad() override;

private:
    const OlderRowSpec* rowAt(const platform::IndexPath& path) const;
    platform::TableViewCell* plainCell(platform::TableView& table, const QString& identifier,
                                       platform::TableViewCellStyle style);
    void fillCategoryButtons(platform::TableViewCell& cell);
    void showRouteSheet();
    void push(const std::shared_ptr<platform::ViewController>& screen);
    void share();
    void startLocating();
    void layoutViews();

    QJsonObject m_values;
    QJsonObject m_data;  // the record as it arrived
    QString m_lsid;
    OlderDetailRecord m_record;
    std::vector<std::vector<OlderRowSpec>> m_sections;
    bool m_answered = false;
    bool m_loaded = false;
    int m_housetypeIndex = 666;
    int m_rownumber = 0;
    std::shared_ptr<api::HttpClient> m_client;
    QPointer<platform::TableView> m_table;
    QPointer<platform::View> m_mapView;
    QPointer<platform::MapView> m_map;
    QPointer<platform::Button> m_recommend;
    QPointer<platform::Button> m_car;
    std::unique_ptr<platform::SystemLocationManager> m_locator;
    std::optional<platform::Coordinate> m_position;  // the device's last fix
};

}  // namespace property
