/*
 * Moves widgets' frames and alphas, or a number handed to a caller's function, along a timing
 * curve. A widget animation is found by comparing snapshots taken before and after the caller's
 * changes, and each difference becomes a track. The run joins one shared list and gets a repeating
 * timer, whose ticks recompute progress from the clock until it reaches 1; the run then leaves the
 * list and calls its completion. Nothing locks the list, and Qt widgets belong to the GUI thread,
 * so calls must stay there.
 */
#include "platform/views/Animation.h"

#include "platform/core/Clock.h"
#include "platform/core/Timer.h"
#include "platform/views/View.h"

#include <QApplication>
#include <QEasingCurve>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace platform {

namespace {

bool g_instant = false;

// About sixty frames a second, on the platform timer (so the fake clock drives it in tests).
constexpr double kFrameSeconds = 1.0 / 60.0;

// What an animation moves of one widget: its frame, and its alpha when it is a View.
struct WidgetState {
    QRect frame;
    qreal alpha = 1.0;
    bool hasAlpha = false;
};

// The QPointer turns null when the widget is destroyed, so a widget deleted mid-run is skipped by
// apply().
struct Track {
    QPointer<QWidget> widget;
    WidgetState from;
    WidgetState to;
};

struct Running {
    std::vector<Track> tracks;
    std::function<void(double)> value;  // animateValue's setter, when there is one
    qint64 startMs = 0;
    double duration = 0;
    QEasingCurve curve;
    std::function<void(bool)> completion;
    std::shared_ptr<Timer> timer;
    // Set before the completion runs, so a nested finishAll() and the outer loop over its copied
    // list cannot complete a run twice.
    bool done = false;
};

std::vector<std::shared_ptr<Running>>& running()
{
    static std::vector<std::shared_ptr<Running>> list;
    return list;
}

QEasingCurve easing(Animation::Curve curve)
{
    // The phone's timing curves, as cubic Béziers through (0, 0) and (1, 1).
    QEasingCurve c(QEasingCurve::BezierSpline);
    switch (curve) {
    case Animation::Curve::EaseInOut:
        c.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        break;
    case Animation::Curve::EaseIn:
        c.addCubicBezierSegment(QPointF(0.42, 0), QPointF(1, 1), QPointF(1, 1));
        break;
    case Animation::Curve::EaseOut:
        c.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
        break;
    case Animation::Curve::Linear:
        return QEasingCurve(QEasingCurve::Linear);
    }
    return c;
}

WidgetState stateOf(QWidget* w)
{
    WidgetState s;
    s.frame = w->geometry();
    if (auto* v = qobject_cast<View*>(w)) {
        s.alpha = v->alpha();
        s.hasAlpha = true;
    }
    return s;
}

// qFuzzyCompare is relative and useless near zero, hence the + 1: alphas 0 and 1e-13 compare as
// equal only once shifted to about 1.
bool sameState(const WidgetState& a, const WidgetState& b)
{
    return a.frame == b.frame && (!a.hasAlpha || qFuzzyCompare(a.alpha + 1, b.alpha + 1));
}

// Rounds to the nearest pixel: mix(10, 20, 0.26) is 12.6, which gives 13.
int mix(int a, int b, double t) { return int(std::lround(a + (b - a) * t)); }

void apply(const Track& track, double t)
{
    QWidget* w = track.widget;
    if (!w) return;
    const QRect& a = track.from.frame;
    const QRect& b = track.to.frame;
    const QRect frame(mix(a.x(), b.x(), t), mix(a.y(), b.y(), t), mix(a.width(), b.width(), t),
                      mix(a.height(), b.height(), t));
    // A track that differs only in alpha still writes its frame, so a move made elsewhere during
    // the run is undone on the next tick.
    if (w->geometry() != frame) w->setGeometry(frame);
    if (track.from.hasAlpha) {
        if (auto* v = qobject_cast<View*>(w)) v->setAlpha(track.from.alpha + (track.to.alpha - track.from.alpha) * t);
    }
}

// Every widget of every window, so that whatever the changes move is found.
std::vector<QPointer<QWidget>> allWidgets()
{
    std::vector<QPointer<QWidget>> out;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        out.emplace_back(top);
        // A dialog with a parent is listed twice, as a window and as a child; its two tracks are
        // equal and write the same values.
        for (QWidget* child : top->findChildren<QWidget*>()) out.emplace_back(child);
    }
    return out;
}

// A newer animation of a widget takes it over from the older ones, from where it stands.
void takeOver(const std::vector<Track>& tracks)
{
    // An older run stripped of its tracks stays in the list, so its completion still comes at its
    // own end time.
    for (const auto& r : running()) {
        auto& old = r->tracks;
        old.erase(std::remove_if(old.begin(), old.end(),
                                 [&](const Track& o) {
                                     return std::any_of(tracks.begin(), tracks.end(),
                                                        [&](const Track& n) { return n.widget == o.widget; });
                                 }),
                  old.end());
    }
}

void step(const std::shared_ptr<Running>& r)
{
    if (r->done) return;
    const double elapsed = (Clock::current().nowMs() - r->startMs) / 1000.0;
    // With a duration of 0.3, 150 ms elapsed gives 0.5; a late tick is clamped to 1, and a zero
    // duration ends on the first step.
    const double progress = r->duration > 0 ? std::clamp(elapsed / r->duration, 0.0, 1.0) : 1.0;
    const double t = r->curve.valueForProgress(progress);
    for (const Track& track : r->tracks) apply(track, progress >= 1.0 ? 1.0 : t);
    if (r->value) r->value(progress >= 1.0 ? 1.0 : t);
    if (progress < 1.0) return;
    r->done = true;
    if (r->timer) r->timer->invalidate();
    auto& list = running();
    // This drops the list's own reference, so r must be a shared_ptr held by the caller, not an
    // element of running() itself.
    list.erase(std::remove(list.begin(), list.end(), r), list.end());
    if (r->completion) r->completion(true);
}

void run(const std::shared_ptr<Running>& r, double duration, Animation::Curve curve)
{
    r->duration = duration;
    r->curve = easing(curve);
    r->startMs = Clock::current().nowMs();
    auto& list = running();
    // Animations whose timer was dropped from outside (tests reset the timers) are over.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const std::shared_ptr<Running>& o) { return o->timer && !o->timer->isValid(); }),
               list.end());
    list.push_back(r);
    // The changes have already put the widgets at their end state; without this they would show it
    // until the first tick.
    for (const Track& track : r->tracks) apply(track, 0.0);
    // The run owns its timer, so a strong capture in the timer's callback would make a cycle that
    // keeps both alive.
    std::weak_ptr<Running> weak = r;
    r->timer = Timer::scheduled(kFrameSeconds, true, [weak](Timer&) {
        if (auto self = weak.lock()) step(self);
    });
}

void start(double duration, const std::function<void()>& changes, std::function<void(bool)> completion,
           Animation::Curve curve)
{
    // Record what every widget looks like, let the changes set the end state, then move from the
    // one to the other: the changes need not know they are animated.
    const std::vector<QPointer<QWidget>> widgets = allWidgets();
    std::vector<WidgetState> before;
    before.reserve(widgets.size());
    // A null widget gets a blank state rather than being skipped, to keep before[i] paired with
    // widgets[i].
    for (const auto& w : widgets) before.push_back(w ? stateOf(w) : WidgetState{});
    if (changes) changes();
    auto r = std::make_shared<Running>();
    r->completion = std::move(completion);
    // Widgets created by the changes are not in this list, so they appear in their end state at
    // once.
    for (size_t i = 0; i < widgets.size(); ++i) {
        QWidget* w = widgets[i];
        if (!w) continue;
        const WidgetState after = stateOf(w);
        if (!sameState(before[i], after)) r->tracks.push_back(Track{w, before[i], after});
    }
    // Must come before run() adds r to the list, or r would lose its own tracks here.
    takeOver(r->tracks);
    // Runs even with no tracks, so the completion waits for the full duration when nothing moved.
    run(r, duration, curve);
}

}  // namespace

void Animation::setInstant(bool instant) { g_instant = instant; }
bool Animation::isInstant() { return g_instant; }

void Animation::animate(double duration, const std::function<void()>& changes,
                        std::function<void(bool)> completion, Curve curve, double delay)
{
    if (g_instant || duration + delay <= 0) {
        if (changes) changes();
        if (completion) completion(true);
        return;
    }
    // The start state is recorded when the delay ends, not now. Until then the animation is not in
    // running(), so finishAll() and runningCount() pass it by, and turning instant on meanwhile
    // does not affect it.
    if (delay > 0) {
        Timer::after(delay, [changes, completion, duration, curve] {
            if (duration <= 0) {
                if (changes) changes();
                if (completion) completion(true);
                return;
            }
            start(duration, changes, completion, curve);
        });
        return;
    }
    start(duration, changes, std::move(completion), curve);
}

void Animation::animateValue(double duration, const std::function<void(double t)>& apply,
                             std::function<void(bool)> completion, Curve curve)
{
    if (g_instant || duration <= 0) {
        if (apply) apply(1.0);
        if (completion) completion(true);
        return;
    }
    auto r = std::make_shared<Running>();
    r->value = apply;
    r->completion = std::move(completion);
    // run() places only tracks at their start, so the value's start is given here.
    if (apply) apply(0.0);
    run(r, duration, curve);
}

void Animation::finishAll()
{
    // Copies: a completion may start another animation.
    const auto list = running();
    for (const auto& r : list) {
        // Backdates the start past the whole duration: for 0.25 s it is 251 ms ago, so step() sees
        // progress 1. Runs started by a completion are not in the copy and keep going.
        r->startMs = Clock::current().nowMs() - qint64(std::ceil(r->duration * 1000)) - 1;
        step(r);
    }
}

int Animation::runningCount() { return int(running().size()); }

}  // namespace platform
