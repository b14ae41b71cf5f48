#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Usage analytics stand-in: remembers the key it was started with and writes page begin and end
// events as lines to analytics.log in the app's data folder.
class Analytics {
public:
    static void startWithAppkey(const QString& appKey);
    static void beginLogPageView(const QString& title);
    static void endLogPageView(const QString& title);
    static bool isStarted();
    // "begin 设置" / "end 设置", in order.
    static QStringList events();
    static void reset();
};

}  // namespace platform
