#pragma once

#include "platform/kits/GeoTypes.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

namespace platform {

class Label;
class MapView;

// A point on the map with a title. Subclasses carry what the screen needs.
class PointAnnotation {
public:
    virtual ~PointAnnotation() = default;
    Coordinate coordinate;
    QString title;
};

// The view that stands for an annotation on the map: a pin image whose bottom centre is the
// annotation's point. Made by the map's delegate, kept for reuse by identifier. Tab reaches it;
// Return or Space taps it.
class AnnotationView : public QWidget {
    Q_OBJECT
public:
    AnnotationView(const std::shared_ptr<PointAnnotation>& annotation, const QString& reuseIdentifier);

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    std::shared_ptr<PointAnnotation> annotation() const { return m_annotation.lock(); }
    void setAnnotation(const std::shared_ptr<PointAnnotation>& annotation) { m_annotation = annotation; }
    void setImage(const QImage& image);
    void setImageNamed(const QString& name);
    QImage image() const { return m_image; }
    QString imageName() const { return m_imageName; }
    bool animatesDrop = false;
    bool canShowCallout = false;

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    std::weak_ptr<PointAnnotation> m_annotation;
    QString m_reuseIdentifier;
    QImage m_image;
    QString m_imageName;
};

// Supplies the views of annotations. Optional: without one every annotation gets a plain pin.
class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;
    // A view for the annotation (the map takes ownership), or null for the default pin.
    virtual AnnotationView* viewForAnnotation(MapView&, const std::shared_ptr<PointAnnotation>&) { return nullptr; }
};

// The map kit's map view, drawn plainly from the offline map data (no tiles): a region around a
// centre at a zoom level, the city's districts and streets, the annotations' pins, a callout with
// the title of the tapped pin, and the device position when asked to show it. At zoom level 17
// the phone's width spans about five kilometres; each level halves or doubles that.
class MapView : public QWidget {
    Q_OBJECT
public:
    enum MapType { MapTypeNone = 0, MapTypeStandard = 1, MapTypeSatellite = 2 };

    explicit MapView(const QRectF& frame, QWidget* parent = nullptr);
    ~MapView() override;

    // Held weakly: a delegate that is gone is simply not asked.
    void setDelegate(std::weak_ptr<MapViewDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<MapViewDelegate> delegate() const { return m_delegate.lock(); }

    void setMapType(int type);
    int mapType() const { return m_mapType; }
    void setCenterCoordinate(const Coordinate& center, bool animated = false);
    Coordinate centerCoordinate() const { return m_center; }
    void setZoomLevel(double level);
    double zoomLevel() const { return m_zoom; }
    // A region by its span in degrees: the zoom level that shows the span across the width.
    void setRegion(const Coordinate& center, double latitudeDelta, double longitudeDelta, bool animated = false);
    void setScrollEnabled(bool on) { m_scrollEnabled = on; }
    // Where zoom is on, the wheel zooms about the pointer, a double click zooms in there, and "+"
    // and "-" zoom the map that has the keys (a click gives them to it).
    void setZoomEnabled(bool on);
    bool isScrollEnabled() const { return m_scrollEnabled; }
    bool isZoomEnabled() const { return m_zoomEnabled; }

    void setShowsUserLocation(bool on);
    bool showsUserLocation() const { return m_showsUser; }

    void addAnnotation(const std::shared_ptr<PointAnnotation>& annotation);
    void removeAnnotation(const std::shared_ptr<PointAnnotation>& annotation);
    void removeAnnotations(const std::vector<std::shared_ptr<PointAnnotation>>& annotations);
    const std::vector<std::shared_ptr<PointAnnotation>>& annotations() const { return m_annotations; }
    // The view shown for an annotation now (null when none).
    AnnotationView* viewForAnnotation(const std::shared_ptr<PointAnnotation>& annotation) const;
    // A view kept for reuse under the identifier, or null.
    AnnotationView* dequeueReusableAnnotationView(const QString& identifier);

    // Shows the annotation's callout (its title) as a tap on its pin does.
    void selectAnnotation(const std::shared_ptr<PointAnnotation>& annotation);
    std::shared_ptr<PointAnnotation> selectedAnnotation() const { return m_selected.lock(); }
    QString calloutText() const;

    // Pans the map, if need be, so that the pin (one of its own) lies wholly in it.
    void showPinWhole(const QWidget* pin);

    // Where a coordinate lies in the view, in points.
    QPointF pointForCoordinate(const Coordinate& c) const;
    Coordinate coordinateForPoint(const QPointF& p) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Entry {
        std::shared_ptr<PointAnnotation> annotation;
        QPointer<AnnotationView> view;
    };
    double pointsPerDegreeLongitude() const;
    double pointsPerDegreeLatitude() const;
    void layoutPins();
    // Zooms to the level (kept within the map's range), the place under `point` staying there.
    void zoomAbout(const QPointF& point, double level);
    AnnotationView* makeView(const std::shared_ptr<PointAnnotation>& annotation);

    std::weak_ptr<MapViewDelegate> m_delegate;
    int m_mapType = MapTypeStandard;
    Coordinate m_center;
    double m_zoom = 12;
    bool m_scrollEnabled = true;
    bool m_zoomEnabled = true;
    bool m_showsUser = false;
    std::vector<std::shared_ptr<PointAnnotation>> m_annotations;
    std::vector<Entry> m_entries;
    std::vector<QPointer<AnnotationView>> m_reusable;
    std::weak_ptr<PointAnnotation> m_selected;
    QPointer<Label> m_callout;
    bool m_dragging = false;
    QPointF m_pressPos;
    Coordinate m_pressCenter;
};

}  // namespace platform
