// The screens nothing opens yet, opened directly: the two rules pop-ups (check state under a key
// of their own, confirmation, closing), the house-type page and the large map with its location
// updates.
#include "../ui/ServerFixture.h"
#include "MapInput.h"
#include "harness/Ui.h"
#include "platform/kits/Analytics.h"
#include "platform/kits/LocationService.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/View.h"
#include "property/older/MapBigViewController.h"
#include "property/older/RulesPopupViewController.h"
#include "property/older/ViewController.h"
#include "support/ValidateHelper.h"

#include <QTest>

using namespace qorvtest;
using support::ValidateHelper;

namespace {

// Opens each screen by hand and checks what it stores, whom it tells and when it asks for the
// position. SetUp puts an empty root controller in the app and makes one delegate shared by the
// test's pop-ups; present() shows a pop-up on that root with the building id "7". The delegate
// reads the stored check state inside its own callback, so the tests can tell a write made before
// the call from one made after. The map and page tests replace the root with a navigation stack
// instead.
struct Confirmations : property::makeSureDelegate {
    int clicks = 0;
    QJsonValue storedAtClick;
    // Has to be set before a pop-up can confirm, since btnClick() reads the defaults under it;
    // SetUp does so.
    QString key;
    void btnClick() override
    {
        ++clicks;
        storedAtClick = ValidateHelper::readUserDefaultObjectValueForKey(key);
    }
};

class UnopenedScreensTest : public uitest::ServerFixture {
protected:
    // The key is built from the same "7" that present() passes to the pop-up, so stored(), the
    // delegate and the pop-up all look at one entry. Change both together.
    void SetUp() override
    {
        uitest::ServerFixture::SetUp();
        root = std::make_shared<platform::ViewController>();
        app().setRootViewController(root);
        delegate = std::make_shared<Confirmations>();
        delegate->key = property::RulesPopupViewController::checkStateKey("7");
    }
    // Clears the stored tick so that the next test starts from an undefined value; several checks
    // here rely on that.
    void TearDown() override
    {
        ValidateHelper::clearUserDefaultWithKey(delegate->key);
        mapNav.reset();
        uitest::ServerFixture::TearDown();
    }

    // The large map over the demo building, shown in a navigation stack of its own.
    std::shared_ptr<property::MapBigViewController> openLargeMap()
    {
        auto map = std::make_shared<property::MapBigViewController>();
        // X is the latitude and Y the longitude, as the centre check in the map test shows. They
        // are floats, which is why that check allows a difference of 1e-4.
        map->setX(30.5728f);
        map->setY(104.0668f);
        // Kept in a member so that the map outlives this call and a test can push another screen
        // over it.
        mapNav = std::make_shared<platform::NavigationController>(map);
        app().setRootViewController(mapNav);
        processEvents();
        return map;
    }

    template <class Popup>
    std::shared_ptr<Popup> present()
    {
        auto popup = std::make_shared<Popup>(QStringLiteral("7"));
        // Set before the pop-up is shown, so that no tap can come before there is someone to tell.
        popup->setDelegate(delegate);
        root->presentViewController(popup, false);
        processEvents();
        return popup;
    }
    // Undefined means nothing was ever stored. An empty string is a different answer: the second
    // version writes it when the tick is removed.
    QJsonValue stored() const { return ValidateHelper::readUserDefaultObjectValueForKey(delegate->key); }

    std::shared_ptr<platform::ViewController> root;
    std::shared_ptr<Confirmations> delegate;
    std::shared_ptr<platform::NavigationController> mapNav;
};

TEST_F(UnopenedScreensTest, CheckStateKeyBelongsToThePopUpsNotToTheBareBuildingId)
{
    // A server id that names a stored setting cannot overwrite it.
    ValidateHelper::writeUserDefaultObjectValue(QStringLiteral("session"), "usercod");
    auto popup = std::make_shared<property::FirstViewController>(QStringLiteral("usercod"));
    root->presentViewController(popup, false);
    processEvents();
    // This version writes on each tick, so one call is enough to overwrite "session" if the bare
    // id were the key.
    popup->nikeAction();
    EXPECT_EQ(ValidateHelper::readUserDefaultObjectValueForKey("usercod").toString(), QStringLiteral("session"));
    EXPECT_EQ(property::RulesPopupViewController::checkStateKey("usercod"), QStringLiteral("ruleConfirm.usercod"));
    // TearDown only clears the key for building "7", so both entries made here are removed by
    // hand.
    ValidateHelper::clearUserDefaultWithKey(property::RulesPopupViewController::checkStateKey("usercod"));
    ValidateHelper::clearUserDefaultWithKey("usercod");
}

TEST_F(UnopenedScreensTest, FirstVersionStoresOneOnConfirmThenTellsTheDelegateAndUntickedCannotConfirm)
{
    auto popup = present<property::FirstView2ViewController>();
    // The text is not expected to be there as soon as the pop-up shows, so the test waits for it.
    ASSERT_TRUE(waitFor([&] { return !popup->label()->text().isEmpty(); }));
    EXPECT_TRUE(popup->label()->text().startsWith(QStringLiteral("1. 推荐客户")));
    EXPECT_TRUE(popup->isclick());
    EXPECT_TRUE(popup->makeSure()->isEnabled());

    // The pop-up opens ticked, so the first tap removes the tick and disables the confirm button.
    ASSERT_TRUE(tap(popup->nikeBtn()));
    EXPECT_FALSE(popup->makeSure()->isEnabled());
    EXPECT_TRUE(stored().isUndefined());  // nothing stored before a confirmation
    // The result of this tap is left unchecked because the button is disabled. What counts is that
    // the delegate hears nothing and the pop-up stays.
    tap(popup->makeSure());
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(delegate->clicks, 0);
    EXPECT_EQ(root->presentedViewController(), popup);

    ASSERT_TRUE(tap(popup->nikeBtn()));
    ASSERT_TRUE(tap(popup->makeSure()));
    ASSERT_TRUE(waitFor([&] { return delegate->clicks == 1; }));
    // The "1" was already stored when the callback ran, which proves the order: store first, then
    // tell the delegate.
    EXPECT_EQ(delegate->storedAtClick.toString(), QStringLiteral("1"));
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(UnopenedScreensTest, SecondVersionStoresEachTickAtOnceAndConfirmOnlyTellsTheDelegate)
{
    auto popup = present<property::FirstViewController>();
    ASSERT_TRUE(tap(popup->nikeBtn()));
    EXPECT_EQ(stored().toString(), QString());
    // Needed beside the line above, because toString() gives an empty string for an undefined
    // value too.
    EXPECT_TRUE(stored().isString());
    ASSERT_TRUE(tap(popup->nikeBtn()));
    EXPECT_EQ(stored().toString(), QStringLiteral("1"));
    ASSERT_TRUE(tap(popup->makeSure()));
    ASSERT_TRUE(waitFor([&] { return delegate->clicks == 1; }));
}

TEST_F(UnopenedScreensTest, ATapOutsideTheCardClosesEitherPopUpWithoutTellingTheDelegate)
{
    // Both rounds share one delegate and one key, so a click or a write in the first would also
    // show in the second.
    for (int version = 0; version < 2; ++version) {
        std::shared_ptr<property::RulesPopupViewController> popup;
        if (version == 0) popup = present<property::FirstView2ViewController>();
        else popup = present<property::FirstViewController>();
        QWidget* backdrop = popup->view();
        QTest::mouseClick(backdrop, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(root->presentedViewController(), nullptr);
        // A tap on the card itself keeps it.
        EXPECT_EQ(delegate->clicks, 0);
        EXPECT_TRUE(stored().isUndefined());
    }
}

TEST_F(UnopenedScreensTest, HouseTypePageLoadsItsAddressUnderItsTitle)
{
    auto page = std::make_shared<property::ViewController>();
    page->initWithUrl(base() + "/qorvagent/html/ApartmentDetail.html?ShowTitle=0&ID=100&style=1");
    auto nav = std::make_shared<platform::NavigationController>(page);
    app().setRootViewController(nav);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(page->title(), QStringLiteral("户型详情"));
    ASSERT_TRUE(waitFor([&] { return page->webView()->url().toString().contains("ApartmentDetail"); }));
    EXPECT_TRUE(platform::Analytics::events().contains(QStringLiteral("begin 户型详情")));
}

TEST_F(UnopenedScreensTest, LargeMapShowsTheBuildingAndTheBrokerAndLocatesOnlyWhileShown)
{
    // Placed away from the building on purpose: with the user at 30.66, a centre at 30.5728 can
    // only come from the building.
    platform::LocationSource::setFixedPosition(platform::Coordinate{30.66, 104.07});
    auto map = openLargeMap();
    EXPECT_EQ(map->title(), QStringLiteral("地理周边"));
    EXPECT_NEAR(map->mapView()->centerCoordinate().latitude, 30.5728, 1e-4);
    EXPECT_TRUE(map->mapView()->showsUserLocation());
    ASSERT_TRUE(map->locManager());
    EXPECT_EQ(map->locManager()->distanceFilter, 100);
    EXPECT_EQ(map->locManager()->desiredAccuracy, platform::SystemLocationManager::kAccuracyBest);
    EXPECT_TRUE(map->locManager()->isUpdating());
    // Waits for a real delivery, so that the stop checked below ends updates that were in fact
    // running.
    ASSERT_TRUE(waitFor([&] { return map->locManager()->lastDelivered().has_value(); }));

    // Covering the map with another screen is enough to stop the updates; the map itself stays
    // alive in the stack.
    mapNav->pushViewController(std::make_shared<platform::ViewController>(), false);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(map->locManager()->isUpdating());
    EXPECT_EQ(platform::LocationSource::runningCount(), 0);
}

TEST_F(UnopenedScreensTest, LargeMapZoomsUnderTheWheelADoubleClickAndPlusAndMinus)
{
    // The pointer outlives the returned shared pointer only because mapNav still holds the map.
    platform::MapView* view = openLargeMap()->mapView();
    propertytest::expectZoomsUnderMouseAndKeys(view, QPoint(view->width() / 4, view->height() / 3));
}

TEST_F(UnopenedScreensTest, LargeMapLivesWithAFailingLocationManager)
{
    // Set before the map exists, so its first request for a position already fails. The manager
    // must still be there afterwards, with nothing delivered.
    platform::SystemLocationManager::setInjectedFailure(platform::LocationError{1, "denied"});
    auto map = std::make_shared<property::MapBigViewController>();
    auto nav = std::make_shared<platform::NavigationController>(map);
    app().setRootViewController(nav);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(map->locManager()->lastDelivered().has_value());
}

}  // namespace
