#include "platform/core/CallLog.h"

namespace platform {

namespace {
QStringList& log()
{
    static QStringList l;
    return l;
}
}  // namespace

void CallLog::record(const QString& call) { log().push_back(call); }
QStringList CallLog::calls() { return log(); }
void CallLog::clear() { log().clear(); }

}  // namespace platform
