#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Usage analytics stand-in: remembers the key it was started with and writes page begin and end
// events as lines to analytics.log in the app's data folder.
class Analytics {
public:
    // The client's own logging, the app version it reports, and its start with the report policy
    // and channel (none); each is recorded in the call log.
    static void setLogEnabled(bool enabled);
    static void setAppVersion(const QString& version);
    static void startWithAppkey(const QString& appKey, int reportPolicy = 0, const QString& channelId = QString());
    // Asks for the online configuration; the stand-in has none to fetch.
    static void updateOnlineConfig();
    static void beginLogPageView(const QString& title);
    static void endLogPageView(const QString& title);
    static bool isStarted();
    // "begin 设置" / "end 设置", in order.
    static QStringList events();
    static void reset();
};

}  // namespace platform
