/*
 * Collects the accessibility events Qt sends and puts them into words for test messages. Qt asks
 * the statically registered plugin for its bridge and passes each event to it; the bridge copies
 * the event's details into a list shared through one global pointer. An EventRecording creates
 * that list and deletes it at its end, so events sent outside a recording are dropped.
 */
#include "rules/AccessibleEvents.h"

#include <QAccessibleBridge>
#include <QAccessibleBridgePlugin>
#include <QtPlugin>

namespace qorvtest::rules {

namespace {

// Null while no recording runs, which is how the bridge, which outlives every recording, knows to
// keep nothing.
std::vector<HeardEvent>* g_recorded = nullptr;

class RecordingBridge : public QAccessibleBridge {
public:
    void setRootObject(QAccessibleInterface*) override {}
    void notifyAccessibilityUpdate(QAccessibleEvent* event) override
    {
        if (!g_recorded || !event) return;
        HeardEvent heard;
        heard.type = event->type();
        heard.object = event->object();
        heard.iface = event->accessibleInterface();
        // The type decides which subclass the event is, so each cast must stay behind its own
        // check.
        if (event->type() == QAccessible::StateChanged)
            heard.changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
        if (event->type() == QAccessible::ValueChanged)
            heard.value = static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
        g_recorded->push_back(heard);
    }
};

}  // namespace

// The bridge Qt loads as the first event is sent, among the accessibility bridge plugins.
class RecordingBridgePlugin : public QAccessibleBridgePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QAccessibleBridgeFactoryInterface" FILE "AccessibleEvents.json")
public:
    // Qt keeps its bridges for the life of the process and never deletes them: one of ours lives as
    // long.
    QAccessibleBridge* create(const QString&) override
    {
        static RecordingBridge bridge;
        return &bridge;
    }
};

EventRecording::EventRecording()
{
    delete g_recorded;
    g_recorded = new std::vector<HeardEvent>();
}

EventRecording::~EventRecording()
{
    delete g_recorded;
    g_recorded = nullptr;
}

// The reference is to the live list: later events and clear() change it, and it ends with the
// recording. Copy it to keep a snapshot.
const std::vector<HeardEvent>& EventRecording::events() const { return *g_recorded; }

void EventRecording::clear() { g_recorded->clear(); }

QString describeEvent(const HeardEvent& event)
{
    QString type;
    switch (event.type) {
    case QAccessible::Focus: type = QStringLiteral("Focus"); break;
    case QAccessible::StateChanged: {
        QStringList states;
        if (event.changed.checked) states << QStringLiteral("checked");
        if (event.changed.selected) states << QStringLiteral("selected");
        if (event.changed.focused) states << QStringLiteral("focused");
        // With checked and focused changed this gives "StateChanged(checked,focused)"; a change of
        // other states alone gives "StateChanged()".
        type = QStringLiteral("StateChanged(%1)").arg(states.join(','));
        break;
    }
    case QAccessible::ValueChanged: type = QStringLiteral("ValueChanged(%1)").arg(event.value); break;
    case QAccessible::NameChanged: type = QStringLiteral("NameChanged"); break;
    case QAccessible::Selection: type = QStringLiteral("Selection"); break;
    case QAccessible::ObjectShow: type = QStringLiteral("ObjectShow"); break;
    case QAccessible::ObjectHide: type = QStringLiteral("ObjectHide"); break;
    default: type = QStringLiteral("event 0x%1").arg(int(event.type), 0, 16); break;
    }
    // A null or invalid interface gives an empty name, as in "Focus on ''".
    QString name = event.iface && event.iface->isValid() ? event.iface->text(QAccessible::Name).simplified() : QString();
    if (name.size() > 24) name = name.left(24) + QStringLiteral("…");
    // Both arguments go in at one pass, so a "%2" inside an event's value stays as text.
    return QStringLiteral("%1 on '%2'").arg(type, name);
}

}  // namespace qorvtest::rules

Q_IMPORT_PLUGIN(RecordingBridgePlugin)

#include "AccessibleEvents.moc"
