#pragma once

#include "api/Answer.h"
#include "platform/screens/BarButtonItem.h"

#include <QJsonValue>
#include <QString>
#include <functional>
#include <memory>

namespace platform {
class TableView;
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

// The app's own web addresses on the API host.
QString apiHostPage(const QString& path);

}  // namespace account
