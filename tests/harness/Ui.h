#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace platform {
class Button;
class TextField;
class Label;
}  // namespace platform

namespace qorvtest {

// Runs the event loop for a moment (posted events, deferred deletes, network replies ready now).
void processEvents(int rounds = 3);
// Runs the event loop until `done` is true or `timeoutMs` of real time passed (network answers).
bool waitFor(const std::function<bool()>& done, int timeoutMs = 30000);

// The visible widgets of the app's window (overlays included), searched front to back.
QWidget* window();
platform::Button* findButton(const QString& title, QWidget* root = nullptr);
platform::Button* findButtonWithTag(int tag, QWidget* root = nullptr);
platform::Label* findLabel(const QString& text, QWidget* root = nullptr);
platform::TextField* findTextField(const QString& placeholder, QWidget* root = nullptr);
// Taps with a real mouse press and release in the middle of the widget. False when not found or hidden.
bool tap(QWidget* widget);
bool tapButton(const QString& title, QWidget* root = nullptr);
bool tapButtonWithTag(int tag, QWidget* root = nullptr);
// Focuses the field and types as the keyboard would.
void typeInto(platform::TextField* field, const QString& text);

// The alert on top: its title, message, and a tap on a button by title or index.
bool alertShown();
QString alertTitle();
QString alertMessage();
bool tapAlertButton(const QString& title);
bool tapAlertButtonAtIndex(int index);

// The progress indicator.
bool hudVisible();
QString hudStatus();
QString hudKind();  // "hidden", "spinner", "success", "error"

// Moves the fake clock on (fires timers).
void advance(double seconds);

// Saves the window as a PNG. Returns false on failure.
bool savePng(const QString& path);

// Every visible text in the window (labels, buttons, fields), for "shows no <null>" checks.
QStringList visibleTexts(QWidget* root = nullptr);

}  // namespace qorvtest
