#pragma once

#include <QJsonObject>

#include "devserver/DevServer.h"
#include "rules/ScreenRules.h"

#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>

namespace platform {
class ViewController;
}

namespace qorvtest {

// How a walk goes. The environment can override each (see fromEnvironment), so a failing seed can be
// walked again by hand and scripts/stress can walk longer.
struct WalkOptions {
    std::uint64_t seed = 1;     // QORV_WALK_SEED
    int steps = 100;            // QORV_WALK_STEPS
    double fuzzRate = 0.25;     // QORV_WALK_FUZZ: share of server answers changed (0 = none)
    double minutes = 0;         // QORV_WALK_MINUTES: > 0 walks this long in real time, steps ignored
    QString logPath;            // QORV_WALK_LOG: every action, one a line, and a picture on failure
    bool keepGoing = false;     // QORV_WALK_KEEP_GOING=1: note every fault and walk on (a survey)
#if defined(__SANITIZE_ADDRESS__)
    // Sanitized code runs several times slower.
    int stallMs = 10000;        // QORV_WALK_STALL_MS: the most processor time one event may take
#else
    int stallMs = 5000;         // QORV_WALK_STALL_MS: the most processor time one event may take
#endif
    double hudLimitSeconds = 45;   // the longest a spinner may stay up, in app time
    int apiTimeoutMs = 1000;    // the app's transfer timeout during the walk
    static WalkOptions fromEnvironment(WalkOptions defaults);
    QString replayCommand(int steps) const;
};

// What the walker asks of the test that launched the app.
struct WalkHooks {
    std::function<bool()> signedIn;   // the broker's tabs are up
    std::function<bool()> atLogin;    // the login form is what shows
    std::function<void()> signIn;     // types the demo broker's name and password and taps the button
    std::function<void()> signOut;    // the broker signs out, as the settings' button does
    // Texts a form accepts (the demo broker's number and password), and the SMS code the server
    // last sent to a number: now and then the walk types these, so screens behind a right answer
    // (a new password after a code, a finished registration) are reached too.
    QStringList rightTexts;
    std::function<QString(const QString& phone)> smsCode;
    // The right answers for one field, told by its placeholder (a number, a code, a password), and
    // the number a code went to last (or was typed last); none: any of rightTexts.
    std::function<QStringList(const QString& placeholder, const QString& lastPhone)> answersFor;
};

// Walks the running app at random: taps what a finger could reach (buttons, rows, tabs, bar items,
// alert and sheet buttons, segments, switches), types into fields, goes back, pulls lists down,
// scrolls them to the end, swipes, turns the mouse wheel over lists, presses the keys that move
// lists (Page Down, End...), lets app time pass, delivers pushes and sends the app to the
// background and back. After every action it waits until the server and the app have no request in
// flight and checks the screen and what was sent. It knows no screen by name, so screens added
// later are walked as they become reachable. To get everywhere in a few minutes it prefers controls
// it has not tried on a screen, and controls that led to screens with untried ones; it stays on a
// screen a few steps before going back, signs out now and then to walk the screens before the
// login, and types the SMS code the server has just sent, as a broker reading it would.
class Walker {
public:
    Walker(WalkOptions options, devserver::DevServer& server, WalkHooks hooks);

    // Walks; the first fault found (all of them, one a line, when keeping going), or nothing when
    // the walk passed.
    std::optional<QString> run();

    const QStringList& log() const { return m_log; }
    // The titles of the screens that showed (their navigation bar's title).
    const QSet<QString>& screens() const { return m_screens; }
    // The screen classes that showed, and every screen class the app has.
    const QSet<QString>& screenClassesReached() const { return m_classes; }
    static QStringList allScreenClasses();
    // A screen that showed before the walk began (the first launch's guide).
    void reached(const QString& screenClass) { m_classes.insert(screenClass); }
    int stepsTaken() const { return m_step; }

    // Whether a text is the printed form of a list, an object or a missing value, which a screen
    // must never show nor send.
    static bool looksPrinted(const QString& text);

    // The fault table on whatever the app shows now (a screen that a test brought up): each
    // control a finger reaches there, and each list's pull and end, not tried so before on a
    // screen of its class, is done under each way a request fails (the server gone, the connection
    // dropped after the request went, a 500, a body that is not JSON) when it sends one, and is
    // undone otherwise (a layer closed, the way back taken, a mark tapped off); nothing is done as
    // it is. An empty field the hooks have a right answer for is filled in first. A question (an
    // alert with a cancel) or a sheet of choices that a tap raises is answered with its choice
    // that goes on, as part of the try; a list goes back to where it was after its pull or end, and
    // once what shows is tried the rows at the end of each list are. A control that sent nothing
    // is tried again on a later screen of its class whose form holds other entries. Each failure
    // must leave the screen on top with what it held (or close it back to the one below) and put
    // up one alert at most, with each figure shown kept or reading "--" and a list's rows in sight
    // after its failed pull or end; a screen a control opened whose loads (reads only) failed is
    // opened once more as the server answers and once from an answer of zeros, and must not show a
    // figure the zeroed one shows; misses collect as faults(). False when the screen is no longer on top
    // (a try closed it for good) or a try wants the screen set up again (see hasUnfinishedTries).
    bool failEachRequestHere();
    // Each screen and path whose request failed so ("Screen path").
    const QSet<QString>& requestsFailed() const { return m_requestsFailed; }
    const QStringList& faults() const { return m_faults; }
    // Whether a try left its screen for good before it went through every failure (or a failure
    // dropped what the screen held for its request): it goes on when a screen of that class shows
    // again.
    bool hasUnfinishedTries() const;

private:
    struct Target {
        QPointer<QWidget> widget;
        QPoint point;        // in window coordinates
        QString what;
    };

    void step();
    std::vector<Target> tapTargets() const;
    std::vector<Target> fieldTargets() const;
    std::vector<Target> backTargets() const;
    std::vector<Target> scrollTargets(bool withRefreshOnly) const;
    bool reachable(QWidget* w, QPoint* point) const;
    QString describe(QWidget* w) const;

    void tapAt(QPoint windowPoint);
    void typeInto(const Target& field);
    void drag(QWidget* w, QPoint from, QPoint to);
    void pull(const Target& list);
    void scrollToEnd(const Target& list);
    void scrollOnePage(const Target& list);
    void swipe(const Target& list);
    // Turns the mouse wheel over the list by `notches` (> 0 on toward its end).
    void turnWheel(const Target& list, int notches);
    // Presses and releases a key on the focused widget (the window when nothing has focus).
    void pressKey(Qt::Key key);
    void letTimePass(double seconds);
    void deliverPush();
    void backgroundAndBack();
    void pickersAnswerAtRandom();
    // Does the action with `fault` set on every path (none: the server gone), and tells whether it
    // sent a request. False when the walk could not get back to the screen after.
    bool actFailing(const QString& what, const QString& failure, const std::optional<devserver::Fault>& fault,
                    const std::function<void()>& action, bool* sent);
    // The hook of every exchange while an action is done failing: looks at the screen on top just
    // before and after its outcome is delivered.
    void failureDelivered(const QString& path, const std::function<void()>& deliver);
    // Presses Escape as the keyboard does, to what has the keys in the window.
    void escape();
    // Whether a screen of that class is on top or lies under it (in its stack, or under the
    // screen that presented it).
    static bool lies(const QString& screen);
    // Closes what a try opened over the screen of that class (Escape, then the back button);
    // false when it is not on top after.
    bool returnTo(const QString& screen);
    // Scrolls the first list on the screen that does not show its end to its end; false when
    // every list shows its end.
    bool scrollOnToEnd();
    // Whether the screen on top has a way back (it was pushed over another, or presented).
    static bool canGoBack();
    // The alerts and sheets up now.
    static QSet<const void*> layersUp();
    // Answers a question (an alert with a cancel) or a sheet of choices that came up since
    // `before` with its first choice that goes on; false when none came.
    bool answerRaisedLayer(const QSet<const void*>& before);
    void noteScreenClasses();
    QString randomText();
    QString topScreenClass() const;
    static std::shared_ptr<platform::ViewController> topScreen();
    static bool showing(const platform::ViewController& vc);
    static QString fieldText(QWidget* w);
    void noteSmsCodes();
    QString touchKey(const Target& t) const;
    // What the server holds now, field by field, as it answers the reads the app sent last.
    rules::FieldFigures serverHolds() const;

    // Runs app code (an event, the event loop, timers) and notes a stall.
    void timed(const QString& what, const std::function<void()>& work);
    void settle();
    void check();
    void fail(const QString& why);
    void note(const QString& line);
    void noteServerChanges();

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

    WalkOptions m_options;
    devserver::DevServer& m_server;
    WalkHooks m_hooks;
    std::mt19937_64 m_rng;
    QStringList m_log;
    QSet<QString> m_screens;
    QSet<QString> m_classes;
    int m_addressBook = -1;    // which address book the contact picker reads now
    QString m_lastPhone;      // the last mobile number the walk typed
    std::optional<QString> m_failure;   // set: the walk stops
    QStringList m_faults;
    QSet<QString> m_seenFaults;
    QHash<QString, int> m_touched;
    size_t m_changesNoted = 0;
    int m_step = 0;
    size_t m_requestsChecked = 0;
    std::optional<qint64> m_spinnerSinceMs;
    int m_stepsSignedOut = 0;
    int m_signedOutFor = 12;   // steps signed out before the walk signs in again
    QString m_topScreen;       // the innermost screen showing at this step
    QHash<QString, QString> m_codesSeen;   // the last SMS code the server sent to each number
    QString m_freshCode;       // the code sent last, typed for a few steps after it came
    QString m_freshPhone;      // the number it went to
    int m_freshCodeSteps = 0;
    QString m_lastKey;                    // the control acted on last
    QHash<QString, QString> m_leadsTo;    // the screen a control opened
    QHash<QString, int> m_freshOn;        // untried controls a screen had when last seen
    int m_stepsOnScreen = 0;
    QSet<const void*> m_alertsNoted;
    QSet<QString> m_keysChecked;   // the screens the keys were walked over
    QHash<QString, int> m_failuresTried;   // the actions tried by the fault table: the failures gone through
    QHash<QString, QSet<QString>> m_quietWith;   // the entries of the form with which an action sent nothing
    bool m_actionLeftScreen = false;       // the action tried last opened a screen or closed its own
    QStringList m_pathsFailed;             // the paths the action tried last asked for
    QHash<QString, QString> m_firstPathOf;   // the first path an action asked for under its first failure
    QSet<QString> m_setUpAgain;            // the actions and failures whose stop was run again for them
    bool m_stopSpoiled = false;            // a try wants its stop run again
    QSet<QString> m_requestsFailed;
    // A screen an action opened under a failure: its class, the failure and what it drew.
    struct FailedOpen {
        QString screen, failure;
        QHash<QString, QString> texts;
    };
    std::optional<FailedOpen> m_failedOpen;
    QSet<QString> m_zeroModelled;   // the actions whose screen was opened from an answer of zeros
    bool m_tryingList = false;      // the try is a list's pull or its end
    // Opens the screen an action opened under failures again from an answer of zeros and empty
    // lists, and fails where a failed one looks the same.
    void compareWithZeros(const QString& screen, const QString& what, const std::vector<FailedOpen>& failed,
                          const std::function<void()>& action);
    QString m_failing;                 // the failure and action now being tried; empty: none
    rules::FieldFigures m_heldBefore;  // what the server held before each try on this screen
    size_t m_heldAt = 0;               // the requests the server had logged at the last look
    int m_failedExchanges = 0;
};

}  // namespace qorvtest
