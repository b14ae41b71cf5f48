/*
 * Static calls share one record, built on first use, so a call can be logged even during another
 * file's static initialisation.
 */
#include "platform/core/CallLog.h"

#include "platform/core/RecentRecord.h"

namespace platform {

namespace {
RecentRecord<QString>& log()
{
    static RecentRecord<QString> l;
    return l;
}
}  // namespace

void CallLog::record(const QString& call) { log().append(call); }
QStringList CallLog::calls() { return log().entries(); }
void CallLog::clear() { log().clear(); }
qsizetype CallLog::limit() { return log().limit(); }

}  // namespace platform
