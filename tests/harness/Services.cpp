/*
 * Puts the app's process-wide services back to a known state between cases, and lets tests see and
 * end the app's network exchanges. Exchanges are found by walking the QNetworkAccessManagers below
 * the application object and the replies below those, so a manager parented elsewhere is not seen.
 * A reply counts as out until it reports itself finished. The idle checks look once and return, so
 * a test polls them, for instance inside waitFor().
 */
#include "harness/Services.h"

#include "account/AccountKit.h"
#include "harness/Ui.h"

#include "api/HttpClient.h"
#include "platform/core/CallLog.h"
#include "platform/core/Clock.h"
#include "platform/core/Config.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Timer.h"
#include "platform/kits/Analytics.h"
#include "platform/kits/ImagePicker.h"
#include "platform/kits/MapKit.h"
#include "platform/kits/PushClient.h"
#include "platform/kits/ShareKit.h"
#include "platform/lists/RefreshHeader.h"
#include "platform/web/WebView.h"
#include "platform/views/ActionSheet.h"
#include "platform/views/AlertView.h"
#include "platform/views/Animation.h"
#include "platform/views/ProgressHUD.h"
#include "property/ClientScreenHooks.h"
#include "support/LumagrabManager.h"
#include "support/SeenFigures.h"
#include "support/SettingsStore.h"
#include "support/UnsettledActs.h"
#include "support/ZephImageCache.h"
#include "ui/RemoteImage.h"
#include "ui/UrlImageView.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QWidget>

namespace qorvtest {

void resetProcessServices()
{
    // A request still out belongs to the case that sent it: its answer must not reach the screens,
    // alerts or progress indicator of a later one. Nobody hears of it; the next request opens a
    // fresh connection.
    api::HttpClient::closeNetwork();
    platform::AlertView::dismissAll();
    platform::ActionSheet::dismissAll();
    platform::ProgressHUD::reset();
    platform::TimerScheduler::reset();
    platform::Clock::install(nullptr);
    platform::Animation::setInstant(false);

    support::SettingsStore::instance().close();
    // Drops what a case changed in the current Config. A ServerGone still alive would write its
    // saved address over these defaults when it goes.
    platform::Config::setCurrent(platform::Config::defaults());
    platform::RefreshHeader::resetDateStore();
    support::SeenFigures::forgetAll();
    support::UnsettledActs::forgetAll();

    // The image manager listens to the centre, so it subscribes again after the centre is emptied.
    platform::NotificationCenter::defaultCenter().removeAllObservers();
    ui::UrlImageView::setManager(nullptr);
    support::LumagrabManager::sharedManager().reset();
    support::ZephImageCache& images = support::ZephImageCache::sharedImageCache();
    images.setCacheRoot(QString());
    images.clearMemory();
    ui::RemoteImage::clearCache();

    platform::Analytics::reset();
    platform::ImagePicker::reset();
    platform::MapKit::reset();
    platform::PushClient::reset();
    platform::ShareKit::reset();
    platform::CallLog::clear();
    property::ClientScreenHooks::reset();
    account::forgetPasswordsInDoubt();

    api::HttpClient::setExchangeEndedHook(nullptr);
    // Undoes setApiTransferTimeoutMs(), so a short timeout set for one case does not cut off
    // requests of the next.
    api::HttpClient::setDefaultTransferTimeoutMs(api::HttpClient::kTimeoutMs);
    api::HttpClient::setConnectionIdleLimitMs(api::HttpClient::kConnectionIdleLimitMs);
}

void setApiTransferTimeoutMs(int ms) { api::HttpClient::setDefaultTransferTimeoutMs(ms); }

// Returns how many exchanges were out when it looked, and does not wait for what the aborts set
// off.
int giveUpOnNow(const std::string& path)
{
    // The leading slash makes the match start at a whole path segment: "list" matches
    // ".../home/list" but not ".../home/houselist".
    const QString tail = QLatin1Char('/') + QString::fromStdString(path);
    // Collected before any abort, because abort() emits finished() at once and its handlers may
    // delete replies or start new ones. The QPointer turns null for a reply deleted before its
    // turn.
    QList<QPointer<QNetworkReply>> out;
    for (const QNetworkAccessManager* manager : QCoreApplication::instance()->findChildren<QNetworkAccessManager*>())
        for (QNetworkReply* reply : manager->findChildren<QNetworkReply*>())
            if (!reply->isFinished() && reply->url().path().endsWith(tail)) out << reply;
    for (const QPointer<QNetworkReply>& reply : out)
        if (reply) reply->abort();
    return int(out.size());
}

int giveUpOn(const std::string& path)
{
    const int ended = giveUpOnNow(path);
    // Lets what the aborts queued in the event loop run, so the caller sees the app after it has
    // taken the failure.
    waitForPostedEvents();
    return ended;
}

bool networkIdle() { return exchangesInFlight() == 0; }

// Counts exchanges of every path, unlike giveUpOnNow(), which picks those of one.
int exchangesInFlight()
{
    int out = 0;
    for (const QNetworkAccessManager* manager : QCoreApplication::instance()->findChildren<QNetworkAccessManager*>())
        for (const QNetworkReply* reply : manager->findChildren<QNetworkReply*>())
            if (!reply->isFinished()) ++out;
    return out;
}

// The two loaders keep separate counts, so both must be at zero.
bool picturesIdle()
{
    return support::LumagrabManager::sharedManager().loadsInFlight() == 0
           && ui::UrlImageView::manager().loadsInFlight() == 0;
}

// A null root counts as idle. findChildren() looks only below the root, so a WebView passed as the
// root is not itself checked.
bool pagesIdle(QWidget* root)
{
    if (!root) return true;
    for (const platform::WebView* web : root->findChildren<platform::WebView*>())
        if (web->isVisible() && (web->isLoading() || web->awaitsPage())) return false;
    return true;
}

}  // namespace qorvtest
