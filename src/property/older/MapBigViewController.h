#pragma once

#include "platform/kits/LocationService.h"
#include "platform/kits/MapView.h"
#include "platform/screens/ViewController.h"

#include <QPointer>
#include <memory>

namespace property {

// "地理周边" on the plain map: centred on a building (a 0.05-degree span) with the broker's own
// position shown. The location updates run only while the screen is shown.
class MapBigViewController : public platform::ViewController {
    Q_OBJECT
public:
    static constexpr double kSpan = 0.05;
    static constexpr double kDistanceFilter = 100;

    MapBigViewController() { setPageCountedOnceShown(true); }

    void setX(float x) { m_x = x; }
    void setY(float y) { m_y = y; }

    platform::MapView* mapView() const { return m_mapView; }
    platform::SystemLocationManager* locManager() const { return m_locManager.get(); }

protected:
    QString analyticsPageName() const override { return title(); }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    float m_x = 0;
    float m_y = 0;
    QPointer<platform::MapView> m_mapView;
    std::unique_ptr<platform::SystemLocationManager> m_locManager;
};

}  // namespace property
