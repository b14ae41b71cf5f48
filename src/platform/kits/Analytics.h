#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Usage analytics stand-in: remembers the key it was started with and writes page begin and end
// events as lines to analytics.log in the app's data folder. The log stays under kLogLimitBytes:
// a line that would take it past that starts a new one, and the full one is kept as
// analytics.log.1 (replacing the one kept before).
class Analytics {
public:
    static constexpr qint64 kLogLimitBytes = 1024 * 1024;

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
    // "begin 设置" / "end 设置", oldest first: the newest lines of this run (the file has them all).
    static QStringList events();
    static void reset();
};

}  // namespace platform
