#pragma once

#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <memory>

namespace platform {

class Timer;
class Overlay;

// The one shared progress indicator: a spinner with a status text, or a success or error mark
// that stays 0.06 s per character of its text plus 0.5 s and then hides.
//
// Several screens can have requests out at once (the Home and Clients tabs load together), so a
// spinner belongs to whoever showed it: show() hands back a ticket, and dismiss(ticket) ends only
// that spinner. While another spinner is still out the indicator goes on showing the newest of
// them. A mark reports an answer that has come: it replaces every spinner out, and a spinner shown
// later replaces the mark. A text flashed alone (a letter touched in an index) shows for a moment
// over whatever the indicator shows and then gives it back.
class ProgressHUD {
public:
    enum class Kind { Hidden, Spinner, Success, Error, Text };
    // 0 is no ticket: dismissing it does nothing.
    using Ticket = quint64;

    static Ticket show(const QString& status = QString(), bool blocking = true);
    static Ticket showWithStatus(const QString& status) { return show(status, true); }
    static void showSuccessWithStatus(const QString& status);
    static void showErrorWithStatus(const QString& status);
    // The text alone, no spinner and no mark, as long as a mark of it would stay; it ends no
    // spinner, the newest one still out shows again after it.
    static void showTextWithStatus(const QString& status);
    // Ends the spinner this ticket stands for; the others stay.
    static void dismiss(Ticket ticket);
    // Ends every spinner and any mark (for code that owns the whole indicator, such as leaving a
    // full-screen page). An answer to a request dismisses its own ticket instead.
    static void dismiss();
    // Whether this ticket's spinner is still out.
    static bool isPending(Ticket ticket);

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
    static void showCurrent();
};

}  // namespace platform
