#pragma once

#include <QAccessible>
#include <QPointer>
#include <QString>

#include <vector>

// What a screen reader is told as the window changes: every accessibility event the app sends,
// kept while a recording runs. Qt hands each event to the platform's accessibility bridges whether
// or not a screen reader is active (QAccessible::isActive() is false offscreen, and Qt then calls
// no handler installed with QAccessible::installUpdateHandler): the tests add a bridge of their
// own, which keeps them.
namespace qorvtest::rules {

struct HeardEvent {
    QAccessible::Event type = QAccessible::InvalidEvent;
    QPointer<QObject> object;             // the widget it names, if any
    QAccessibleInterface* iface = nullptr;  // what it names (a widget's interface or a part's)
    QAccessible::State changed;            // for a state change: which states
    QString value;                         // for a value change: the new value
};

// Records from its making until its end; one at a time.
class EventRecording {
public:
    EventRecording();
    ~EventRecording();
    EventRecording(const EventRecording&) = delete;
    EventRecording& operator=(const EventRecording&) = delete;
    const std::vector<HeardEvent>& events() const;
    void clear();
};

// How an event reads in a miss: "StateChanged(checked) on CheckBox '性别'".
QString describeEvent(const HeardEvent& event);

}  // namespace qorvtest::rules
