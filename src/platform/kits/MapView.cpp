/*
 * Draws a map without tiles, painting a grid, district names and the user's position, with the
 * pins and the callout as child widgets on top. The centre and the zoom level define the whole
 * projection, so code that changes either must call layoutPins to move the child widgets and
 * update to repaint. Pin views come from the delegate or a default, and may be pooled for reuse
 * when their annotation goes. A tap or key press on a pin emits tapped, which leads to
 * selectAnnotation and the callout; mouse, wheel and keys on the map itself pan and zoom.
 */
#include "platform/kits/MapView.h"

#include "platform/views/FocusMark.h"

#include "platform/kits/LocationService.h"
#include "platform/kits/OfflineMap.h"
#include "platform/views/Image.h"
#include "platform/views/Label.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// setZoomLevel and zoomAbout both clamp to this range.
constexpr double kMinZoom = 3;
constexpr double kMaxZoom = 21;
const QColor kLand(242, 239, 233);
const QColor kGrid(225, 221, 212);
const QColor kStreet(255, 255, 255);
const QColor kLabel(120, 112, 100);
}  // namespace

AnnotationView::AnnotationView(const std::shared_ptr<PointAnnotation>& annotation, const QString& reuseIdentifier)
    : m_annotation(annotation), m_reuseIdentifier(reuseIdentifier)
{
    setImageNamed(QStringLiteral("map_near"));
    // A pin is a stop of the keys: Return or Space shows its callout as a tap does.
    setFocusPolicy(Qt::TabFocus);
}

void AnnotationView::keyPressEvent(QKeyEvent* event)
{
    // Enter on the number pad carries the keypad modifier, so that one is let through.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int k = event->key();
    if (plain && (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space)) {
        event->accept();
        // A held key is swallowed but taps only once.
        if (!event->isAutoRepeat()) emit tapped();
        return;
    }
    // The base class ignores the key, so it goes on to the parent: plus and minus still zoom the
    // map while a pin has the focus.
    QWidget::keyPressEvent(event);
}

void AnnotationView::setImage(const QImage& image)
{
    m_image = image;
    m_imageName.clear();
    // The widget takes the image's size in logical points: 80 by 120 pixels at a ratio of 2 give
    // 40 by 60. Without an image it is 20 by 30, which leaves room for the drawn dot.
    resize(m_image.isNull() ? QSize(20, 30) : (m_image.size() / m_image.devicePixelRatio()));
    update();
}

void AnnotationView::setImageNamed(const QString& name)
{
    setImage(Image::named(name));
    // Set after setImage, which clears the name.
    m_imageName = name;
}

void AnnotationView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pin's artwork is drawn for twice the density: scaled down smoothly, not pixel by pixel.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_image.isNull()) {
        p.drawImage(rect(), m_image);
    } else {
        p.setBrush(QColor(237, 36, 44));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(2, 0, width() - 4, width() - 4));
    }
    if (showsFocusMark(this)) paintFocusMark(p, QRectF(rect()), 4);
}

void AnnotationView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // A pin the keys reach lies wholly in sight, its ring with it, as a list brings its current
    // row into view.
    if (auto* map = qobject_cast<MapView*>(parentWidget())) map->showPinWhole(this);
}

// Presses of every button stop at the pin, so none reaches the map under it; only the primary
// button's tap selects it.
void AnnotationView::mousePressEvent(QMouseEvent* event) { event->accept(); }

void AnnotationView::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void AnnotationView::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the pin cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit tapped();
}

MapView::MapView(const QRectF& frame, QWidget* parent) : QWidget(parent)
{
    setGeometry(frame.toRect());
    setObjectName(QStringLiteral("mapView"));
    m_callout = new Label(QRectF(0, 0, 10, 24), this);
    m_callout->setBackgroundColor(Qt::white);
    m_callout->setFontSize(13);
    m_callout->setTextAlignment(Qt::AlignCenter);
    m_callout->hide();
    setFocusPolicy(Qt::ClickFocus);
}

MapView::~MapView() = default;

void MapView::setZoomEnabled(bool on)
{
    m_zoomEnabled = on;
    // Only a map that zooms has a use for the keys.
    setFocusPolicy(on ? Qt::ClickFocus : Qt::NoFocus);
    // A focus policy only governs how focus is gained, so focus already held must be given up
    // here.
    if (!on && hasFocus()) clearFocus();
}

void MapView::setMapType(int type)
{
    m_mapType = type;
    update();
}

void MapView::setCenterCoordinate(const Coordinate& center, bool)
{
    // The move is drawn at once: there are no tiles to bring in along the way.
    m_center = center;
    // Pins are widgets with positions of their own; a repaint alone would leave them where they
    // were.
    layoutPins();
    update();
}

// Moves the centre by the least that brings the pin inside. On a map 300 wide, a pin covering 290
// to 309 gives a shift of 309 - 300 + 1 = 10 and ends at 280 to 299. Taking the smaller of that
// and the near edge keeps the left or top edge in sight when the pin is larger than the map.
void MapView::showPinWhole(const QWidget* pin)
{
    if (!pin || pin->parentWidget() != this) return;
    const QRect r = pin->geometry();
    QPointF shift;
    if (r.left() < 0) shift.rx() = r.left();
    else if (r.right() >= width()) shift.rx() = std::min(r.right() - width() + 1, r.left());
    if (r.top() < 0) shift.ry() = r.top();
    else if (r.bottom() >= height()) shift.ry() = std::min(r.bottom() - height() + 1, r.top());
    if (shift.isNull()) return;
    setCenterCoordinate(coordinateForPoint(QPointF(width() / 2.0, height() / 2.0) + shift));
}

void MapView::setZoomLevel(double level)
{
    m_zoom = std::clamp(level, kMinZoom, kMaxZoom);
    layoutPins();
    update();
}

void MapView::setRegion(const Coordinate& center, double latitudeDelta, double longitudeDelta, bool animated)
{
    m_center = center;
    // Fit both spans: the zoom whose scale shows the larger of them.
    const double w = std::max(1, width()), h = std::max(1, height());
    // The inverse of pointsPerDegreeLongitude: a width of 512 and a span of 0.5 degrees give
    // log2(1440) + 4, about 14.5. A span of zero or less keeps the current zoom.
    const double zLon = longitudeDelta > 0 ? std::log2(w * 360.0 / (256.0 * longitudeDelta)) + 4 : m_zoom;
    // The floor keeps the logarithm finite near the poles, where the cosine goes to zero.
    const double cosLat = std::max(0.01, std::cos(center.latitude * M_PI / 180));
    const double zLat = latitudeDelta > 0 ? std::log2(h * 360.0 * cosLat / (256.0 * latitudeDelta)) + 4 : m_zoom;
    // The smaller zoom shows more ground, so both spans fit.
    setZoomLevel(std::min(zLon, zLat));
    setCenterCoordinate(center, animated);
}

void MapView::setShowsUserLocation(bool on)
{
    m_showsUser = on;
    update();
}

// At level 4 the 360 degrees take 256 points, and each level doubles that: level 14 gives 256 *
// 1024 / 360, about 728 points a degree.
double MapView::pointsPerDegreeLongitude() const { return 256.0 * std::pow(2.0, m_zoom - 4) / 360.0; }

double MapView::pointsPerDegreeLatitude() const
{
    // A degree of longitude shrinks on the ground with the cosine of the latitude, so latitude
    // gets more points: twice as many at 60 degrees. The centre's latitude serves the whole view,
    // which keeps the projection linear and lets coordinateForPoint invert it exactly.
    return pointsPerDegreeLongitude() / std::max(0.01, std::cos(m_center.latitude * M_PI / 180));
}

QPointF MapView::pointForCoordinate(const Coordinate& c) const
{
    // Screen y grows downwards while latitude grows northwards, hence the minus.
    return {width() / 2.0 + (c.longitude - m_center.longitude) * pointsPerDegreeLongitude(),
            height() / 2.0 - (c.latitude - m_center.latitude) * pointsPerDegreeLatitude()};
}

Coordinate MapView::coordinateForPoint(const QPointF& p) const
{
    return {m_center.latitude - (p.y() - height() / 2.0) / pointsPerDegreeLatitude(),
            m_center.longitude + (p.x() - width() / 2.0) / pointsPerDegreeLongitude()};
}

AnnotationView* MapView::makeView(const std::shared_ptr<PointAnnotation>& annotation)
{
    AnnotationView* view = nullptr;
    if (auto d = m_delegate.lock()) view = d->viewForAnnotation(*this, annotation);
    // The empty identifier keeps this view out of the reuse pool, so removal deletes it.
    if (!view) view = new AnnotationView(annotation, QString());
    // A view taken back from the reuse pool is no longer free.
    m_reusable.erase(std::remove(m_reusable.begin(), m_reusable.end(), view), m_reusable.end());
    view->setAnnotation(annotation);
    view->setParent(this);
    // A reused view is still connected for its earlier annotation; without this, one tap would
    // select that one as well.
    view->disconnect(this);
    // The connection must not keep a removed annotation alive.
    std::weak_ptr<PointAnnotation> weak = annotation;
    connect(view, &AnnotationView::tapped, this, [this, weak] {
        if (auto a = weak.lock()) selectAnnotation(a);
    });
    view->show();
    // A newly parented widget lies on top of its siblings, so the callout is lifted above it
    // again.
    m_callout->raise();
    return view;
}

void MapView::addAnnotation(const std::shared_ptr<PointAnnotation>& annotation)
{
    if (!annotation) return;
    m_annotations.push_back(annotation);
    m_entries.push_back({annotation, makeView(annotation)});
    layoutPins();
}

void MapView::removeAnnotation(const std::shared_ptr<PointAnnotation>& annotation)
{
    removeAnnotations({annotation});
}

void MapView::removeAnnotations(const std::vector<std::shared_ptr<PointAnnotation>>& annotations)
{
    for (const auto& a : annotations) {
        m_annotations.erase(std::remove(m_annotations.begin(), m_annotations.end(), a), m_annotations.end());
        // An annotation added twice has two entries, and both go.
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->annotation == a) {
                if (it->view) {
                    it->view->hide();
                    // A view with an identifier stays a hidden child of the map until it is asked
                    // for again.
                    if (!it->view->reuseIdentifier().isEmpty()) m_reusable.push_back(it->view);
                    else it->view->deleteLater();
                }
                it = m_entries.erase(it);
            } else ++it;
        }
        if (m_selected.lock() == a) {
            m_selected.reset();
            m_callout->hide();
        }
    }
}

AnnotationView* MapView::viewForAnnotation(const std::shared_ptr<PointAnnotation>& annotation) const
{
    for (const auto& e : m_entries)
        if (e.annotation == annotation) return e.view;
    return nullptr;
}

AnnotationView* MapView::dequeueReusableAnnotationView(const QString& identifier)
{
    // The view stays in the pool until makeView takes it out, so asking for it does not use it up.
    for (auto& v : m_reusable)
        if (v && v->reuseIdentifier() == identifier) return v;
    return nullptr;
}

void MapView::selectAnnotation(const std::shared_ptr<PointAnnotation>& annotation)
{
    // The selection is kept even when no callout can be shown for it.
    m_selected = annotation;
    AnnotationView* view = viewForAnnotation(annotation);
    if (!view || !view->canShowCallout || annotation->title.isEmpty()) {
        m_callout->hide();
        return;
    }
    m_callout->setText(annotation->title);
    // Places the callout over the pin before it is shown, so it does not appear at its old place
    // first.
    layoutPins();
    m_callout->show();
    m_callout->raise();
}

QString MapView::calloutText() const { return m_callout->isVisible() ? m_callout->text() : QString(); }

void MapView::layoutPins()
{
    for (const auto& e : m_entries) {
        if (!e.view) continue;
        const QPointF p = pointForCoordinate(e.annotation->coordinate);
        // The middle of the view's bottom edge marks the spot: a 20 by 30 pin for point (150, 100)
        // goes to (140, 70).
        e.view->move(int(std::lround(p.x() - e.view->width() / 2.0)), int(std::lround(p.y() - e.view->height())));
    }
    if (auto selected = m_selected.lock()) {
        if (AnnotationView* v = viewForAnnotation(selected)) {
            // The text gets 8 points on each side, up to the map's width less 8. At 24 high and 28
            // above the pin, the callout leaves a gap of 4.
            const int w = std::min(width() - 8, m_callout->fontMetrics().horizontalAdvance(selected->title) + 16);
            m_callout->setFrame(QRectF(v->x() + v->width() / 2.0 - w / 2.0, v->y() - 28, w, 24));
        }
    }
}

void MapView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutPins();
}

void MapView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), kLand);
    if (m_mapType == MapTypeNone) return;

    // A light grid every hundredth of a degree (about a kilometre), coarser when zoomed out.
    double step = 0.01;
    while (step * pointsPerDegreeLongitude() < 40) step *= 2;
    p.setPen(QPen(kGrid, 1));
    const Coordinate topLeft = coordinateForPoint(QPointF(0, 0));
    const Coordinate bottomRight = coordinateForPoint(QPointF(width(), height()));
    // Starting on a multiple of the step ties the lines to the ground while the map pans. At level
    // 14 the step doubles from 0.01 to 0.08, about 58 points, and a left edge at 104.01 starts the
    // lines at 104.00.
    for (double lon = std::floor(topLeft.longitude / step) * step; lon <= bottomRight.longitude; lon += step) {
        const double x = pointForCoordinate({m_center.latitude, lon}).x();
        p.drawLine(QPointF(x, 0), QPointF(x, height()));
    }
    for (double lat = std::floor(bottomRight.latitude / step) * step; lat <= topLeft.latitude; lat += step) {
        const double y = pointForCoordinate({lat, m_center.longitude}).y();
        p.drawLine(QPointF(0, y), QPointF(width(), y));
    }

    const OfflineMap& map = OfflineMap::shipped();
    QFont f = font();
    f.setPixelSize(11);
    p.setFont(f);
    for (const auto& d : map.districts()) {
        const QPointF pt = pointForCoordinate(d.center);
        // The margin exceeds half the size of the text box, so a name slides out over the edge
        // instead of vanishing when its centre leaves.
        if (!rect().adjusted(-60, -20, 60, 20).contains(pt.toPoint())) continue;
        p.setPen(kLabel);
        p.drawText(QRectF(pt.x() - 50, pt.y() - 8, 100, 16), Qt::AlignCenter, d.name);
    }

    if (m_showsUser) {
        // Read at paint time, so a new fix shows with the next repaint.
        if (auto fix = LocationSource::lastFix()) {
            const QPointF pt = pointForCoordinate(*fix);
            p.setPen(QPen(Qt::white, 2));
            p.setBrush(QColor(30, 130, 250));
            p.drawEllipse(pt, 7, 7);
        }
    }
}

void MapView::zoomAbout(const QPointF& point, double level)
{
    level = std::clamp(level, kMinZoom, kMaxZoom);
    // At either end of the range the level does not change, and the centre must not drift.
    if (level == m_zoom) return;
    // The place under the point stays put. One level in from 14, with the point 100 to the right
    // of the middle, it lies 0.137 degrees east before and 0.069 after, so the centre moves 0.069
    // east.
    const Coordinate before = coordinateForPoint(point);
    m_zoom = level;
    const Coordinate after = coordinateForPoint(point);
    m_center = {m_center.latitude + before.latitude - after.latitude,
                m_center.longitude + before.longitude - after.longitude};
    layoutPins();
    update();
}

void MapView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    m_pressPos = event->position();
    m_pressCenter = m_center;
    m_dragging = false;
}

void MapView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_scrollEnabled || !(event->buttons() & Qt::LeftButton)) return;
    const QPointF d = event->position() - m_pressPos;
    // Movement under 6 points still counts as a tap, so a slightly unsteady click closes the
    // callout instead of dragging.
    if (!m_dragging && std::hypot(d.x(), d.y()) < 6) return;
    m_dragging = true;
    // Worked out from the centre at the press, not from the previous move, so rounding does not
    // build up. Dragging down brings the north into view, so latitude rises with y.
    m_center = {m_pressCenter.latitude + d.y() / pointsPerDegreeLatitude(),
                m_pressCenter.longitude - d.x() / pointsPerDegreeLongitude()};
    layoutPins();
    update();
}

void MapView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    // A tap on the map itself closes the callout.
    if (!m_dragging) {
        m_selected.reset();
        m_callout->hide();
    }
    m_dragging = false;
}

void MapView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_zoomEnabled || event->button() != Qt::LeftButton) return;
    zoomAbout(event->position(), m_zoom + 1);
}

void MapView::wheelEvent(QWheelEvent* event)
{
    const QPoint turn = event->angleDelta();
    // A map that does not zoom, or a sideways turn, leaves the turn to what lies around it.
    if (!m_zoomEnabled || turn.y() == 0 || std::abs(turn.x()) > std::abs(turn.y())) {
        event->ignore();
        return;
    }
    // A level per mouse notch (120); a touchpad's small steps zoom by as much as they turn.
    zoomAbout(event->position(), m_zoom + turn.y() / 120.0);
    event->accept();
}

void MapView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // "+" is Shift+"=" on most keyboards: the "=" key alone zooms in too.
    const bool in = key == Qt::Key_Plus || key == Qt::Key_Equal;
    if (!m_zoomEnabled || (!in && key != Qt::Key_Minus)) return QWidget::keyPressEvent(event);
    // Keys have no pointer position, so the zoom is about the middle and the centre stays.
    zoomAbout(QPointF(width() / 2.0, height() / 2.0), m_zoom + (in ? 1 : -1));
    event->accept();
}

}  // namespace platform
