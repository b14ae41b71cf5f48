#pragma once

#include <QPointer>
#include <QString>
#include <memory>

namespace platform {

class Timer;
class Overlay;

// The one shared progress indicator: a spinner with a status text, or a success or error mark
// that stays 0.06 s per character of its text plus 0.5 s and then hides.
class ProgressHUD {
public:
    enum class Kind { Hidden, Spinner, Success, Error };

    static void show(const QString& status = QString(), bool blocking = true);
    static void showWithStatus(const QString& status) { show(status, true); }
    static void showSuccessWithStatus(const QString& status);
    static void showErrorWithStatus(const QString& status);
    static void dismiss();

    static bool isVisible();
    static Kind kind();
    static QString status();
    static bool isBlocking();
    // Seconds a mark with this text stays.
    static double displayDuration(const QString& text);
    // Forgets everything (tests, between cases).
    static void reset();

private:
    static void present(Kind kind, const QString& status, bool blocking);
};

}  // namespace platform
