#pragma once

#include "platform/kits/GeoSearch.h"
#include "platform/kits/MapView.h"
#include "platform/screens/ViewController.h"

#include <QPointer>
#include <QStringList>
#include <memory>

namespace platform {
class Button;
class Label;
class ScrollView;
}  // namespace platform

namespace property {

// "地理周边": a map of a building's surroundings with the building's pin and the pins of nearby
// places of one category at a time, chosen in a strip of six buttons under the map.
//
// The building's pin is added once. The first search is for the highlighted category, and the
// pins always belong to the category chosen last: each search has a search object of its own, and
// starting a new one drops the one before, so a late answer for an earlier category never lands.
class SurroundInfoViewController : public platform::ViewController, public platform::MapViewDelegate {
    Q_OBJECT
public:
    static constexpr int kFirstTag = 100;
    static constexpr int kPageCapacity = 10;
    static constexpr double kZoom = 17;

    SurroundInfoViewController();
    ~SurroundInfoViewController() override;

    // The building's latitude and longitude (BD-09).
    void setX(float x) { m_x = x; }
    void setY(float y) { m_y = y; }
    float x() const { return m_x; }
    float y() const { return m_y; }

    // The six categories, which are also the search keywords.
    static QStringList surroundSource();

    void back();
    // A category button (index 0-5).
    void settingsClick(int index);

    platform::MapView* mapView() const { return m_mapView; }
    platform::ScrollView* scrollView() const { return m_scrollView; }
    platform::Label* selectLabel() const { return m_selectLabel; }
    int selectedIndex() const { return m_selected; }
    // The search out now (null when none).
    platform::PoiSearch* poiSearch() const { return m_poiSearch.get(); }

    // MapViewDelegate
    platform::AnnotationView* viewForAnnotation(platform::MapView& mapView,
                                                const std::shared_ptr<platform::PointAnnotation>& annotation) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void layoutViews();
    void search(int index);
    void searchAnswered(const platform::PoiResult& result, int error);
    void highlight(int index);

    float m_x = 0;
    float m_y = 0;
    int m_selected = 0;
    QPointer<platform::MapView> m_mapView;
    QPointer<platform::ScrollView> m_scrollView;
    QPointer<platform::Label> m_selectLabel;
    std::unique_ptr<platform::PoiSearch> m_poiSearch;
    std::shared_ptr<platform::PointAnnotation> m_buildingPin;
};

}  // namespace property
