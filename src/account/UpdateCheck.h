#pragma once

#include "api/Answer.h"

#include <QJsonObject>
#include <QString>

namespace account {

// What an answer to "common/updateapp" means. The login screen and the settings screen each
// act on it in their own way.
struct UpdateDecision {
    enum class Kind {
        ErrorMark,  // no usable "data", or errcode 1001: show `message` as an error mark
        Current,    // the server's version text equals the app's
        Forced,     // a different version, "constraint" 1
        Optional,   // a different version, any other "constraint"
    };
    Kind kind = Kind::ErrorMark;
    QString message;        // for ErrorMark: the answer's "message", or the network error without an answer
    QString url;            // the normalised download address (may be empty)
    QString serverVersion;  // the normalised server version
};

// The fields of the request: "apptype" 2 and "curversion" the app's version text.
QJsonObject updateRequestFields();
// The app's version text as the check sends and compares it.
QString appVersionText();
UpdateDecision decideUpdate(const api::Answer& answer);
// True when the running build is the sibling app, which skips the check.
bool isSiblingBundle(const QString& bundleIdentifier);

}  // namespace account
