/*
 * Keeps page events in one process-wide state and appends them to a size-limited log file; the
 * setup calls go to the call log instead. Both page calls run through write(), which stores in
 * memory before it tries the disk, so events() also holds lines the file never got. Events are
 * taken whether or not a start came first.
 */
#include "platform/kits/Analytics.h"

#include "platform/core/Application.h"
#include "platform/core/CallLog.h"
#include "platform/core/Clock.h"
#include "platform/core/RecentRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {
struct AnalyticsState {
    bool started = false;
    RecentRecord<QString> events;
};
AnalyticsState& analyticsState()
{
    static AnalyticsState s;
    return s;
}

void write(const QString& line)
{
    analyticsState().events.append(line);
    auto* app = Application::instance();
    if (!app || app->dataDir().isEmpty() || !app->mayWriteDataDir()) return;
    QDir().mkpath(app->dataDir());
    const QString path = QDir(app->dataDir()).filePath(QStringLiteral("analytics.log"));
    const QByteArray bytes = Clock::current().now().toString(Qt::ISODate).toUtf8() + ' ' + line.toUtf8() + '\n';
    const QFileInfo log(path);
    // The new line counts towards the limit before it is written: 1048570 bytes plus a line of 20
    // would pass 1048576, so the log is moved aside first.
    if (log.exists() && log.size() + bytes.size() > Analytics::kLogLimitBytes) {
        const QString older = path + QStringLiteral(".1");
        // QFile::rename does not overwrite an existing file, so the older log has to go first.
        QFile::remove(older);
        QFile::rename(path, older);
    }
    QFile f(path);
    if (f.open(QIODevice::Append | QIODevice::Text)) f.write(bytes);
}
}  // namespace

void Analytics::setLogEnabled(bool enabled)
{
    CallLog::record(QStringLiteral("Analytics.setLogEnabled ") + (enabled ? u'1' : u'0'));
}

void Analytics::setAppVersion(const QString& version)
{
    CallLog::record(QStringLiteral("Analytics.setAppVersion ") + version);
}

void Analytics::startWithAppkey(const QString& appKey, int reportPolicy, const QString& channelId)
{
    // An empty key leaves isStarted() false, even after an earlier start.
    analyticsState().started = !appKey.isEmpty();
    CallLog::record(QStringLiteral("Analytics.start policy=%1 channel=%2").arg(reportPolicy).arg(channelId));
}

void Analytics::updateOnlineConfig() { CallLog::record(QStringLiteral("Analytics.updateOnlineConfig")); }

void Analytics::beginLogPageView(const QString& title) { write(QStringLiteral("begin ") + title); }
void Analytics::endLogPageView(const QString& title) { write(QStringLiteral("end ") + title); }
bool Analytics::isStarted() { return analyticsState().started; }
QStringList Analytics::events() { return analyticsState().events.entries(); }
void Analytics::reset() { analyticsState() = AnalyticsState(); }

}  // namespace platform
