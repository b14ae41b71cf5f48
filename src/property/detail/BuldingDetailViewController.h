#pragma once

#include "platform/kits/MapView.h"
#include "platform/kits/ShareKit.h"
#include "platform/lists/TableView.h"
#include "platform/views/ProgressHUD.h"
#include "property/detail/BuildingDetailRecord.h"
#include "property/detail/DetailLayout.h"
#include "property/detail/PointCell.h"
#include "property/maps/LocationManagerDelegate.h"
#include "ui/UIBaseViewController.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

namespace api {
class HttpClient;
}
namespace platform {
class Button;
class ScrollView;
class View;
}  // namespace platform

namespace property {

class PropertyDetails7Cell;

// One building of the operator (the class name's spelling is kept on purpose): photos, the
// commission, the facts and telephone, the rules, the latest news, the house types and the
// location, with sharing, the navigation hand-off and the recommend and car-booking buttons.
// Nothing acts on the building until a good answer has come: the bottom buttons and the share
// stay idle, and a failed load shows the retry view.
class BuldingDetailViewController : public ui::UIBaseViewController,
                                    public platform::TableViewDataSource,
                                    public platform::TableViewDelegate,
                                    public LocationManagerDelegate,
                                    public pointDelegate,
                                    public platform::MapViewDelegate {
    Q_OBJECT
public:
    explicit BuldingDetailViewController(const QString& lsid);
    ~BuldingDetailViewController() override;

    void setShreImage(const QString& url) { m_shreImage = url; }  // sic
    QString shreImage() const { return m_shreImage; }
    QString lsid() const { return m_lsid; }

    // Loads the building; quiet: without the progress indicator (asked again after an act).
    void post(bool quiet = false);
    void resetPostAction();
    void rightBarBtnAction(platform::Button* sender) override;  // the share
    void leftBarBtnAction(platform::Button* sender) override;   // back: "timerOut", then pop
    void nowRecommendAction();
    void contactCarAction();
    void housetypeSelect(int index);
    void request(int houseTypeIndex);
    void chooseNavigation();

    void locationManagerUpdateWithLatitude(LocationManager&, float latitude, float longitude) override;
    void locationManagerCityName(LocationManager&, const QString&) override;
    void locationManagerReverseFailed(LocationManager&, int error) override;

    // The rules cell's tab: 0 the rules (the row opens the rules screen), 1 the selling points.
    void pointDelegateWithResult(int result) override;
    // The building's pin on the location row's map.
    platform::AnnotationView* viewForAnnotation(platform::MapView&,
                                                const std::shared_ptr<platform::PointAnnotation>& annotation) override;
    int rownumber() const { return m_rownumber; }

    const std::optional<BuildingDetailRecord>& record() const { return m_record; }
    const DetailLayout& layout() const { return m_layout; }
    int current() const { return m_current; }
    platform::TableView* mainTableView() const { return m_table; }
    platform::View* bgView() const { return m_bgView; }
    platform::Button* resetBtn() const { return m_resetBtn; }
    platform::Button* nowRecommendButton() const { return m_recommendButton; }
    platform::Button* contactCarButton() const { return m_carButton; }
    platform::ScrollView* categoryStrip() const { return m_categoryStrip; }
    platform::ScrollView* houseTypeStrip() const { return m_secr; }

    // Table
    int numberOfSectionsInTableView(platform::TableView&) override { return DetailLayout::kSections; }
    int numberOfRowsInSection(platform::TableView&, int section) override { return m_layout.rowCount(section); }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    qreal heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;
    qreal heightForHeaderInSection(platform::TableView&, int) override { return 0.0000001; }
    qreal heightForFooterInSection(platform::TableView&, int) override { return 20; }
    void didSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;

protected:
    QString analyticsPageName() const override { return title(); }
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    void loaded(platform::ProgressHUD::Ticket hud, const api::Answer& answer, bool ok);
    void setButtonsEnabled(bool on);
    // Places the table, the retry view and the bottom bar from the screen's current size.
    void layoutViews();
    void pushScreen(const std::shared_ptr<platform::ViewController>& screen);
    void call();
    void openNewsPage();
    void openSurroundings();
    void fillCategoryRow(platform::TableViewCell& cell);
    void fillHouseTypeRow(platform::TableViewCell& cell);
    void fillMapRow(PropertyDetails7Cell& cell);

    QString m_lsid;
    QString m_shreImage;
    std::shared_ptr<api::HttpClient> m_httpClient;
    std::optional<BuildingDetailRecord> m_record;
    DetailLayout m_layout;
    int m_current = 0;
    int m_rownumber = 0;
    std::optional<std::pair<float, float>> m_deviceLocation;
    QPointer<platform::TableView> m_table;
    QPointer<platform::View> m_bgView;
    QPointer<platform::Button> m_resetBtn;
    QPointer<platform::Button> m_recommendButton;
    QPointer<platform::Button> m_carButton;
    QPointer<platform::View> m_bottomBar;
    QPointer<platform::ScrollView> m_categoryStrip;
    QPointer<platform::ScrollView> m_secr;
    // The location row's map: its container is lent to the row's cell.
    QPointer<platform::View> m_mapView;
    QPointer<platform::MapView> m_map;
    std::shared_ptr<platform::PointAnnotation> m_pin;
};

}  // namespace property
