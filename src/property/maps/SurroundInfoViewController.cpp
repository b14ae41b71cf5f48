/*
 * Shows a building on a map and searches for places of one category around it. `viewDidLoad`
 * builds the map and the strip of buttons, and `viewWillAppear` centres the map, adds the
 * building's pin and starts the search for the selected category. A button click moves the
 * highlight, stores the index and searches again. Each answer goes to `searchAnswered`, which
 * swaps the place pins but keeps the building's, and the map asks `viewForAnnotation` for the
 * picture of a pin. The building's coordinates must be set before the screen first appears, since
 * its pin is made once from them.
 */
#include "property/maps/SurroundInfoViewController.h"
#include "ui/UiTexts.h"

#include "platform/core/Application.h"
#include "platform/lists/ScrollView.h"
#include "platform/screens/BarButtonItem.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "property/maps/CustomPointAnnotation.h"
#include "property/maps/MapTexts.h"

#include <QDebug>

namespace property {

namespace mapTexts = maps::texts;

namespace {
const QColor kSelectedRed(237, 36, 44);
const QColor kDarkGrey = QColor::fromRgbF(0.2, 0.2, 0.2);
constexpr qreal kStripHeight = 49;
const QString kReuseIdentifier = QStringLiteral("annotation");
}  // namespace

SurroundInfoViewController::SurroundInfoViewController() = default;

// The map view is tracked by a `QPointer`, so it may already be null here; if it is still there,
// it must not keep this screen as its delegate.
SurroundInfoViewController::~SurroundInfoViewController()
{
    if (m_mapView) m_mapView->setDelegate({});
}

// The order matters: a position in this list is the button's index, its tag offset and the index
// given to `search`. The strip's layout divides the width by a fixed 6, so a change in the number
// of entries needs that divisor changed too.
QStringList SurroundInfoViewController::surroundSource()
{
    return {QStringLiteral("超市"), QStringLiteral("公交"), QStringLiteral("医院"),
            QStringLiteral("学校"), QStringLiteral("银行"), QStringLiteral("餐饮")};
}

void SurroundInfoViewController::viewDidLoad()
{
    platform::View* root = view();
    root->setBackgroundColor(Qt::white);
    setTitle(mapTexts::surroundTitle());
    navigationItem().title = mapTexts::surroundTitle();

    auto* backButton = new platform::Button(QRectF(0, 0, 20, 40));
    backButton->setImageNamed(QStringLiteral("back_n"));
    backButton->setAccessibleName(ui::texts::backName());
    // The callbacks hold this guarded pointer instead of `this`, so one that fires after the
    // screen is destroyed does nothing.
    QPointer<SurroundInfoViewController> self = this;
    backButton->addTarget([self] {
        if (self) self->back();
    });
    navigationItem().leftBarButtonItem = std::make_shared<platform::BarButtonItem>(backButton);
    navigationItemChanged();

    const qreal W = root->width(), H = root->height();
    m_mapView = new platform::MapView(QRectF(0, 0, W, H - kStripHeight), root);
    m_mapView->show();

    m_scrollView = new platform::ScrollView(QRectF(0, H - kStripHeight, W, kStripHeight), root);
    m_scrollView->setBackgroundColor(Qt::white);
    m_scrollView->setContentSize(QSizeF(W, kStripHeight));
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    const QStringList names = surroundSource();
    for (int i = 0; i < names.size(); ++i) {
        // Each button takes a sixth of the width: on a 360 wide view the button at index 2 starts
        // at 120 and is 60 wide.
        auto* button = new platform::Button(QRectF(W / 6 * i, 0, W / 6, kStripHeight));
        button->setTitle(names[i]);
        button->setTitle(names[i], platform::Button::Selected);
        button->setFontSize(15);
        button->setTitleColor(i == 0 ? kSelectedRed : kDarkGrey);
        // One of a row of kinds: a screen reader hears which one the map shows.
        button->setActsAsTab(true);
        button->setSelected(i == 0);
        // `highlight` finds the buttons again by this tag, 100 for the first and 105 for the last.
        button->setTag(kFirstTag + i);
        button->addTarget([self, i] {
            if (self) self->settingsClick(i);
        });
        m_scrollView->addSubview(button);
        button->show();
    }
    // The red underline fills the bottom row of the 49 high strip, at y 48, and starts under the
    // first button to match the initial selection.
    m_selectLabel = new platform::Label(QRectF(0, 48, W / 6, 1));
    m_selectLabel->setBackgroundColor(Qt::red);
    m_scrollView->addSubview(m_selectLabel);
    m_selectLabel->show();
    m_scrollView->show();

    connect(root, &platform::View::layoutChanged, this, [self] {
        if (self) self->layoutViews();
    });
}

// Runs on each layout change and before the screen appears. It returns early while the view isn't
// loaded or once the map is gone. On a 667 high view the map gets 618 and the strip the last 49.
void SurroundInfoViewController::layoutViews()
{
    platform::View* root = viewIfLoaded();
    if (!root || !m_mapView) return;
    const qreal W = root->width(), H = root->height();
    m_mapView->setGeometry(QRectF(0, 0, W, H - kStripHeight).toRect());
    m_scrollView->setFrame(QRectF(0, H - kStripHeight, W, kStripHeight));
}

void SurroundInfoViewController::viewWillAppear(bool)
{
    layoutViews();
    // Set on each appearance because `viewWillDisappear` clears it, and before the pin is added,
    // so that `viewForAnnotation` can supply the pin's picture.
    m_mapView->setDelegate(weakAs<SurroundInfoViewController>());
    m_mapView->setMapType(platform::MapView::MapTypeStandard);
    // x is the latitude and y the longitude, the order in which `Coordinate` takes them.
    const platform::Coordinate building{double(m_x), double(m_y)};
    m_mapView->setCenterCoordinate(building, true);
    m_mapView->setZoomLevel(kZoom);
    if (!m_buildingPin) {
        auto pin = std::make_shared<CustomPointAnnotation>();
        pin->tag = CustomPointAnnotation::kBuildingTag;
        pin->coordinate = building;
        m_buildingPin = pin;
        m_mapView->addAnnotation(pin);
    }
    // Leaving the screen dropped the search, so coming back starts a new one for the category that
    // was selected last.
    search(m_selected);
}

void SurroundInfoViewController::viewWillDisappear(bool)
{
    // Answers that come after the screen has gone are dropped with their search.
    if (m_mapView) m_mapView->setDelegate({});
    m_poiSearch.reset();
}

void SurroundInfoViewController::back()
{
    if (auto nav = navigationController()) nav->popViewController(true);
}

// Sets both states on every button, so the earlier choice is cleared in the same pass. Needs the
// views made in `viewDidLoad`.
void SurroundInfoViewController::highlight(int index)
{
    for (platform::Button* button : m_scrollView->contentView()->findChildren<platform::Button*>()) {
        button->setTitleColor(button->tag() == kFirstTag + index ? kSelectedRed : kDarkGrey);
        button->setSelected(button->tag() == kFirstTag + index);
    }
    const qreal W = m_scrollView->width();
    m_selectLabel->setFrame(QRectF(W / 6 * index, 48, W / 6, 1));
}

void SurroundInfoViewController::settingsClick(int index)
{
    // An index outside the list is ignored before anything changes, so `m_selected` stays a valid
    // position for the next appearance.
    if (index < 0 || index >= surroundSource().size()) return;
    highlight(index);
    m_selected = index;
    search(index);
}

void SurroundInfoViewController::search(int index)
{
    // A new search object per search: dropping the previous one drops its answer.
    m_poiSearch = std::make_unique<platform::PoiSearch>();
    // Capturing `this` is tied to the search object's life: this screen owns the object that holds
    // the handler, and replacing or resetting it destroys the handler as well.
    m_poiSearch->onGetPoiResult = [this](const platform::PoiResult& result, int error) {
        searchAnswered(result, error);
    };
    platform::PoiSearch::NearbySearchOption option;
    option.keyword = surroundSource().value(index);
    option.location = {double(m_x), double(m_y)};
    option.pageIndex = 1;
    option.pageCapacity = kPageCapacity;
    if (m_poiSearch->poiSearchNearBy(option)) qInfo().noquote() << mapTexts::searchSent();
    else qInfo().noquote() << mapTexts::searchRefused();
}

void SurroundInfoViewController::searchAnswered(const platform::PoiResult& result, int error)
{
    if (!m_mapView) return;
    // Pins to remove are collected first and removed in one call, so the annotations aren't
    // changed while they are being walked. Whatever isn't the building's pin goes, including
    // annotations of another type.
    std::vector<std::shared_ptr<platform::PointAnnotation>> places;
    for (const auto& a : m_mapView->annotations()) {
        auto custom = std::dynamic_pointer_cast<CustomPointAnnotation>(a);
        if (!custom || custom->tag != CustomPointAnnotation::kBuildingTag) places.push_back(a);
    }
    m_mapView->removeAnnotations(places);
    // The old pins are already gone at this point, so an empty category leaves just the building
    // on the map. Other error codes go on to the loop with whatever places the answer holds.
    if (error == platform::MapSearchNotFound) {
        platform::ProgressHUD::showSuccessWithStatus(mapTexts::noSurroundings());
        return;
    }
    for (const platform::PoiInfo& info : result.poiInfoList) {
        auto pin = std::make_shared<CustomPointAnnotation>();
        pin->tag = CustomPointAnnotation::kPlaceTag;
        pin->title = info.name;
        pin->coordinate = info.pt;
        m_mapView->addAnnotation(pin);
    }
}

platform::AnnotationView* SurroundInfoViewController::viewForAnnotation(
    platform::MapView& mapView, const std::shared_ptr<platform::PointAnnotation>& annotation)
{
    auto custom = std::dynamic_pointer_cast<CustomPointAnnotation>(annotation);
    // Annotations of another type get no view from here.
    if (!custom) return nullptr;
    platform::AnnotationView* view = mapView.dequeueReusableAnnotationView(kReuseIdentifier);
    if (!view) {
        view = new platform::AnnotationView(annotation, kReuseIdentifier);
        view->animatesDrop = true;
    }
    view->canShowCallout = true;
    // Set for reused views as well as new ones, since a dequeued view may last have shown the
    // other kind of pin.
    view->setImageNamed(custom->tag == CustomPointAnnotation::kBuildingTag ? QStringLiteral("location2")
                                                                            : QStringLiteral("map_near"));
    return view;
}

}  // namespace property
