#pragma once

#include <QString>
#include <QUrl>

namespace platform {

// The phone's prompting dial: nothing is dialled before the user confirms. The number shows in an
// alert with "呼叫" and "取消", and "呼叫" hands the tel: address to the app's URL opener. Numbers
// are never written to the log.
class Dialer {
public:
    // Asks to call a "tel:" address (made by the app's dial helper, dial characters only). False,
    // and no alert, for anything else or an empty number.
    static bool dial(const QUrl& telUrl);
};

}  // namespace platform
