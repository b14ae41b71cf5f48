/*
 * Provides the helpers that send requests with a callback per call, mask JSON for logs, show
 * alerts, move along the navigation stack and lay out a page. They build on one another:
 * sendCardCheck goes through sendRequest, showNetworkError through showTip, and pageTable through
 * layoutOnResize. Nothing here keeps state between calls; lifetimes rest on ownership instead,
 * with a relay object owning the callback of its request and a resize watcher belonging to the
 * widget it watches.
 */
#include "earnings/EarningsKit.h"

#include "earnings/EarningsStyle.h"
#include "earnings/EarningsTexts.h"
#include "platform/core/Application.h"
#include "platform/lists/TableView.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/AlertView.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/View.h"
#include "ui/CustomTabBarController.h"

#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

#include <utility>

namespace earnings {

namespace {
// Runs a function on each resize of one widget. It is a child of that widget, so it needs no other
// owner and is deleted along with it.
class ResizeWatcher final : public QObject {
public:
    ResizeWatcher(QWidget* watched, std::function<void()> layout) : QObject(watched), m_layout(std::move(layout))
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) m_layout();
        // False passes the event on, so the widget still handles its own resize. Its geometry is
        // already the new one when the filter sees the event.
        return false;
    }

private:
    std::function<void()> m_layout;
};

// The answer of one request, whatever callback it comes through, to the function it was sent with.
class EarningsAnswerRelay final : public api::HttpClientDlegate {
public:
    explicit EarningsAnswerRelay(Answered answered) : m_answered(std::move(answered)) {}

// Stamps out one override per delegate callback, each leading to deliver, so the caller need not
// know which callback its request answers through. A request whose callback is not listed below
// never reaches `answered`.
#define QORV_EARNINGS_RELAY(name) \
    void name(bool status, const api::Answer& result) override { deliver(status, result); }
    QORV_EARNINGS_RELAY(getuserGetwalletWithStatus)
    QORV_EARNINGS_RELAY(getwealthAccounttransferWithStatus)
    QORV_EARNINGS_RELAY(getwealthGetincomelistWithStatus)
    QORV_EARNINGS_RELAY(getwealthGettransferlistWithStatus)
    QORV_EARNINGS_RELAY(getwealthgetdebitcardinfoWithStatus)
    QORV_EARNINGS_RELAY(getwealthAdddebitcardWithStatus)
    QORV_EARNINGS_RELAY(getwealthGetsharinglistWithStatus)
    QORV_EARNINGS_RELAY(getwealthShareactivityWithStatus)
    QORV_EARNINGS_RELAY(getwealthgetrankinglistWithStatus)
    QORV_EARNINGS_RELAY(getShopInformationWithStatus)
    QORV_EARNINGS_RELAY(getAlreadyBuildingsWithStatus)
#undef QORV_EARNINGS_RELAY

private:
    // The exchange empties m_answered before the call, so a second callback finds nothing to run.
    // Holding the function in a local also keeps it alive through its own call, even if that call
    // lets go of the relay. An empty function is skipped.
    void deliver(bool status, const api::Answer& result)
    {
        // One answer per request.
        if (auto f = std::exchange(m_answered, nullptr)) f(status, result);
    }
    Answered m_answered;
};

// Declared ahead because the two functions call each other to walk nested objects and arrays.
QJsonValue maskedLogValue(const QJsonValue& value);

QJsonObject maskedLogObject(const QJsonObject& object)
{
    QJsonObject out;
    for (auto it = object.begin(); it != object.end(); ++it) {
        // A personal key hides its whole value, be it text, number, object or array. Null and
        // empty text stay visible, so the log still tells a missing value from a present one:
        // under such a key "abc" becomes "***" while "" stays "".
        const bool hide = api::isPersonalField(it.key()) && !it.value().isNull() && !it.value().isUndefined()
                          && !(it.value().isString() && it.value().toString().isEmpty());
        out.insert(it.key(), hide ? QJsonValue(QStringLiteral("***")) : maskedLogValue(it.value()));
    }
    return out;
}

// Descends into objects and arrays. A plain value is returned unchanged, because hiding is decided
// by key, in maskedLogObject.
QJsonValue maskedLogValue(const QJsonValue& value)
{
    if (value.isObject()) return maskedLogObject(value.toObject());
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue& v : value.toArray()) out.append(maskedLogValue(v));
        return out;
    }
    return value;
}

}  // namespace

void sendRequest(const std::function<void(api::HttpClient&)>& send, Answered answered)
{
    auto client = api::HttpClient::create();
    auto relay = std::make_shared<EarningsAnswerRelay>(std::move(answered));
    // The delegate must be in place before `send` runs, or the request would go out with nobody to
    // answer to.
    client->setDelegate(relay);
    // The request takes the relay (and with it `answered`) as it goes out; this copy covers the call.
    send(*client);
}

// `answered` must hold a function: it is called here without a test, inside a wrapper that
// sendRequest always sees as filled.
void sendCardCheck(Answered answered)
{
    const platform::ProgressHUD::Ticket ticket = platform::ProgressHUD::show();
    sendRequest([](api::HttpClient& c) { c.postwealthgetdebitcardinfo(); },
                [ticket, answered = std::move(answered)](bool status, const api::Answer& result) {
                    // The spinner goes first, so that an alert or screen opened by `answered` does
                    // not come up beneath it. The ticket names the spinner shown by this call.
                    platform::ProgressHUD::dismiss(ticket);
                    answered(status, result);
                });
}

QString maskedForLog(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(maskedLogObject(object)).toJson(QJsonDocument::Compact));
}

// Does nothing without a root or a function. The first layout runs before the function is moved
// into the watcher; afterwards the local one may no longer be called. A second call on the same
// root adds another watcher and leaves the first working.
void layoutOnResize(QWidget* root, std::function<void()> layout)
{
    if (!root || !layout) return;
    layout();
    new ResizeWatcher(root, std::move(layout));
}

void showTip(const QString& message)
{
    platform::AlertView::create(texts::tip(), message, nullptr, texts::ok())->show();
}

void showNetworkError()
{
    showTip(texts::networkError());
}

// Without a navigation controller or a screen nothing happens, and the tab bar is left alone too.
void pushFrom(platform::ViewController& from, const std::shared_ptr<platform::ViewController>& screen,
              bool hideTabBar)
{
    auto nav = from.navigationController();
    if (!nav || !screen) return;
    nav->pushViewController(screen, true);
    if (hideTabBar)
        if (auto tabs = ui::customTabBarController(&from)) tabs->hidesTabBar(true, true);
}

// Popping takes away whatever is on top, so the screen must be the top one itself. If B lies over
// A, popScreen(A) leaves both where they are.
void popScreen(platform::ViewController& screen)
{
    if (auto nav = screen.navigationController())
        if (nav->topViewController().get() == &screen) nav->popViewController(true);
}

// Also false for a screen that has no navigation controller.
bool isTopScreen(const platform::ViewController& screen)
{
    auto nav = screen.navigationController();
    return nav && nav->topViewController().get() == &screen;
}

// The view is created without a parent, so the caller has to hand it on, for instance to setView.
platform::View* pageRoot()
{
    auto* root = new platform::View(
        QRectF(0, 0, platform::Application::screenWidth(), platform::Application::screenHeight()));
    root->setBackgroundColor(style::page());
    return root;
}

platform::TableView* pageTable(platform::View* root, bool grouped)
{
    auto* table = new platform::TableView(QRectF(0, 0, root->width(), root->height()),
                                          grouped ? platform::TableViewStyle::Grouped : platform::TableViewStyle::Plain,
                                          root);
    table->setBackgroundColor(style::page());
    table->setTableFooterView(new platform::View(QRectF(0, 0, root->width(), 0)));
    // The table may be deleted before the root, hence the guarded pointer. The root can be
    // captured plainly, because the watcher holding this function is its child and goes with it.
    QPointer<platform::TableView> weak = table;
    layoutOnResize(root, [weak, root] {
        if (weak) weak->setGeometry(0, 0, root->width(), root->height());
    });
    return table;
}

}  // namespace earnings
