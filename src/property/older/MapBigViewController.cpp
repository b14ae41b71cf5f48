/*
 * Shows a map filling the screen, centred on the point in m_x and m_y, and keeps location updates
 * running between viewWillAppear and viewWillDisappear. That point has to be set before the view
 * loads, as the setters store it without moving the map. The callbacks hold a QPointer to the
 * controller, so one arriving after its destruction does nothing.
 */
#include "property/older/MapBigViewController.h"

#include "property/maps/MapTexts.h"

namespace property {

void MapBigViewController::viewDidLoad()
{
    setTitle(maps::texts::surroundTitle());
    navigationItem().title = title();
    platform::View* root = view();
    m_mapView = new platform::MapView(QRectF(0, 0, root->width(), root->height()), root);
    m_mapView->setShowsUserLocation(true);
    m_mapView->setRegion({double(m_x), double(m_y)}, kSpan, kSpan);
    m_mapView->show();
    QPointer<MapBigViewController> self = this;
    // A new size needs the region set again as well as the geometry. This puts the building back
    // in the centre, whatever part of the map was in view.
    connect(root, &platform::View::layoutChanged, this, [self] {
        if (self && self->m_mapView && self->viewIfLoaded()) {
            self->m_mapView->setGeometry(QRect(QPoint(0, 0), self->viewIfLoaded()->size()));
            self->m_mapView->setRegion({double(self->m_x), double(self->m_y)}, kSpan, kSpan);
        }
    });

    m_locManager = std::make_unique<platform::SystemLocationManager>();
    m_locManager->desiredAccuracy = platform::SystemLocationManager::kAccuracyBest;
    m_locManager->distanceFilter = kDistanceFilter;
    // The map draws the device position itself; the fixes only need repainting.
    m_locManager->didUpdateLocation = [self](const platform::Coordinate&) {
        if (self && self->m_mapView) self->m_mapView->update();
    };
}

void MapBigViewController::viewWillAppear(bool)
{
    if (m_locManager) m_locManager->startUpdatingLocation();
}

void MapBigViewController::viewWillDisappear(bool)
{
    if (m_locManager) m_locManager->stopUpdatingLocation();
}


}  // namespace property
