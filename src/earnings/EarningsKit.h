#pragma once

#include "api/HttpClient.h"

#include <QJsonObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace platform {
class TableView;
class View;
class ViewController;
}

// Small pieces the earnings screens share: their alerts, their pushes and their page layout.
namespace earnings {

// "提示" with the message and "确定".
void showTip(const QString& message);
// "提示" / "网络错误,请稍后重试" / "确定".
void showNetworkError();

// Pushes `screen` over `from` and keeps the tab bar hidden (when `hideTabBar`).
void pushFrom(platform::ViewController& from, const std::shared_ptr<platform::ViewController>& screen,
              bool hideTabBar = false);
// Pops `screen` when it is still on its stack.
void popScreen(platform::ViewController& screen);
// True while `screen` is the top of its navigation stack: a late answer opens nothing over a
// screen the broker has moved on to.
bool isTopScreen(const platform::ViewController& screen);

// Sends one request on a client of its own: `send` calls a request method on the client it is
// given, and whichever delegate callback carries the answer, the answer goes to `answered`, so it
// is never taken for the answer of another request of the same screen. The request holds its
// client and `answered` (with what it captures) until the answer has come.
using Answered = std::function<void(bool status, const api::Answer& answer)>;
void sendRequest(const std::function<void(api::HttpClient&)>& send, Answered answered);
// Asks whether the broker has a bank card bound, under a spinner without words that blocks touches
// and that only this answer ends.
void sendCardCheck(Answered answered);

// A profile or answer as one log line, with every value that names or reaches a person (names,
// phone numbers, card and ID numbers, addresses of pictures of the person) shown as "***".
QString maskedForLog(const QJsonObject& object);

// Runs `layout` now and whenever `root` changes size (the navigation bar takes its share of the
// screen only once the screen is shown).
void layoutOnResize(QWidget* root, std::function<void()> layout);

// A full-screen root in the wallet's page colour, and a table filling it (and following its size).
platform::View* pageRoot();
platform::TableView* pageTable(platform::View* root, bool grouped = false);

}  // namespace earnings
