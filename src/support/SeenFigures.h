#pragma once

#include <QString>

#include <optional>

namespace support {

// The figures the server last gave the signed-in broker in this run (a balance, a count), by a
// name of the screen's own ("wallet.balance"). A screen whose load fails shows the figure it last
// saw, or kUnknown when it saw none: never a 0 or a caption that no answer gave. Each broker has
// figures of their own, so another broker signed in on the same app never sees them; nothing is
// written to disk.
class SeenFigures {
public:
    // What a figure shows when no answer has given it.
    static QString unknown() { return QStringLiteral("--"); }

    // A figure as an answer gives it, or unknown() when it is not a finite number ("inf", "nan":
    // a number too large for a double reads as infinite), which is no figure at all.
    static QString figure(const QString& value);
    // An answer gave this figure; one that is not a finite number gave none, so what was seen is
    // forgotten.
    static void remember(const QString& name, const QString& value);
    // The figure last given for this broker, if any.
    static std::optional<QString> lastSeen(const QString& name);
    // The figure last given, or unknown().
    static QString shown(const QString& name);
    // The broker's own act changed what this figure counts (a withdrawal moved the balance): what
    // was seen is no longer known.
    static void forget(const QString& name);
    // Every broker's figures go (a test's fresh start).
    static void forgetAll();
};

}  // namespace support
