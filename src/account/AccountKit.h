#pragma once

#include "api/Answer.h"
#include "platform/screens/BarButtonItem.h"

#include <QColor>
#include <QJsonValue>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class Button;
class TableView;
class TapGestureRecognizer;
class TextField;
class View;
class ViewController;
}

// Small pieces the account screens share: answer readers, the session keys, the usual alerts and
// bar items.
namespace account {

// ---- Answers ----
QJsonValue answerValue(const api::Answer& answer, const QString& key);
qint64 answerInt(const api::Answer& answer, const QString& key);
bool answerBool(const api::Answer& answer, const QString& key);
// The "message" as display text ("" when missing).
QString answerMessage(const api::Answer& answer);
// "result" is 1 and "errcode" is 0, each read as an integer.
bool answerAccepted(const api::Answer& answer);
// The usual reading of the answer to a form's request: dismisses the spinner, keeps the session
// value the answer carries and shows the network error (also for a body that is not a JSON
// object) or the server's message. True only when the exchange worked and "result" is true.
bool takeFormAnswer(bool status, const api::Answer& answer);

// Whether `typedPassword` signs `name` in now: how a form whose answer was lost, and whose repeat
// was refused, learns that the password it sent took effect. The request carries the stored name
// and hash, so they are set to these for it: `done` gets the accepted answer (an answer with
// "result" 1, "errcode" 0 and the broker's "userid", and the name and hash stay stored), or
// nothing (and the stored ones are put back).
void trySignIn(const QString& name, const QString& typedPassword, std::function<void(const api::Answer&)> done);

// ---- New passwords whose answer was lost ----
// A change or reset of the password whose answer never came may have taken effect on the server,
// which then ends the broker's sessions. Its new password (as typed) is kept here, in memory and
// for this run only, so that when the session ends the login can learn, by signing in with it,
// whether it is the one in effect, and say what the act says when it went through (`done`).
struct PasswordInDoubt {
    QString typed;
    QString done;
};
void passwordMayHaveChanged(const QString& typedPassword, const QString& done);
// The passwords in doubt, the newest last, forgotten as they are taken.
std::vector<PasswordInDoubt> takePasswordsInDoubt();
// A sign-in or a logout settles them: none is in doubt any more.
void forgetPasswordsInDoubt();

// ---- Settings store ----
QString storedText(const QString& key);
void storeText(const QString& key, const QString& value);
// Stores the session value an answer carries at its top level; otherwise the stored value stays.
void storeSessionFrom(const api::Answer& answer);

// ---- Alerts and marks ----
// "提示" with the message and "确定".
void showTip(const QString& message);
void showNetworkError();

// ---- Navigation-bar items ----
// The common back button: the image "back_n.png" (20 × 30), or a plain "返回" when the image is
// not packaged.
std::shared_ptr<platform::BarButtonItem> backItem(std::function<void()> action);
std::shared_ptr<platform::BarButtonItem> textItem(const QString& text, const QColor& color,
                                                  std::function<void()> action);

// ---- Screens ----
// The light grey full-screen root view the account screens lay out on.
platform::View* screenRoot();
// A grouped table filling `root`.
platform::TableView* groupedTableFilling(platform::View* root);

// ---- Forms ----
// The red of the account screens' action buttons and marks.
QColor actionRed();

// A white form of two 44-point rows: a borderless field in each and the grey hairline between them.
struct TwoRowForm {
    platform::View* view = nullptr;
    platform::TextField* first = nullptr;
    platform::TextField* second = nullptr;
};
// The form `top` points down `root`, both fields starting at `fieldX`.
TwoRowForm twoRowForm(platform::View* root, qreal top, qreal fieldX, qreal firstWidth, qreal secondWidth);
// The usual one: 20 points under the bar, fields inset 15 points on both sides.
TwoRowForm twoRowForm(platform::View* root);

// The full-width red button with a white title and rounded corners that sends a form.
platform::Button* redButton(platform::View* parent, const QRectF& frame, const QString& title,
                            std::function<void()> action);

// A tap on the empty part of `view` calls `closeKeyboard`; the taps still reach what lies under
// them, so buttons and fields keep working.
platform::TapGestureRecognizer* closeKeyboardOnTap(platform::View* view, std::function<void()> closeKeyboard);

// The app's own web addresses on the API host.
QString apiHostPage(const QString& path);

}  // namespace account
