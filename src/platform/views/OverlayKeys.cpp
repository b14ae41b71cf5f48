#include "platform/lists/TableView.h"
#include "platform/views/ActionSheet.h"
#include "platform/views/AlertView.h"
#include "platform/views/Overlay.h"
#include "platform/views/View.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <vector>

namespace platform {

namespace {
struct KeyLayer {
    QPointer<QWidget> layer;
    LayerKeys keys;
};

std::vector<KeyLayer>& keyLayers()
{
    static std::vector<KeyLayer> layers;
    return layers;
}

// The key went to the window that holds the layer: to a widget of it, or to the window system's
// window under it, which hands keys on to the focused widget.
bool typedInto(const QObject* receiver, const QWidget* window)
{
    if (receiver->isWidgetType()) return static_cast<const QWidget*>(receiver)->window() == window;
    return receiver == window->windowHandle();
}

// The layer that answers the keys now: the newest one that shows with nothing over it (a
// blocking spinner covers it) in the window the key went to. While a menu is open (a field's
// context menu), Qt hands it the keys, and Escape closes the menu alone.
const KeyLayer* keyLayerOnTop(const QObject* receiver)
{
    auto& layers = keyLayers();
    std::erase_if(layers, [](const KeyLayer& l) { return !l.layer; });
    if (QApplication::activePopupWidget()) return nullptr;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        if (it->layer->isVisible() && !isCovered(it->layer) && typedInto(receiver, it->layer->window())) return &*it;
    return nullptr;
}

// The scrolling keys pressed alone (a keypad's count as the others).
std::optional<RowKey> rowKeyPressedAlone(const QKeyEvent& key)
{
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return std::nullopt;
    return rowKeyOf(key.key());
}

// While an alert or a sheet shows, the field behind it keeps the focus but gets neither key.
class OverlayKeys : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool shortcut = event->type() == QEvent::ShortcutOverride;
        if (event->type() != QEvent::KeyPress && !shortcut) return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        const bool escape = key->key() == Qt::Key_Escape;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const std::optional<RowKey> row = rowKeyPressedAlone(*key);
        if (!escape && !enter && !row) return false;
        // A button the person has Tabbed to (one of an alert's, a sheet's or a layer's own)
        // takes Return itself: it is pressed, not the alert's or the layer's usual one.
        if (enter && buttonWithTheKeys(watched)) return false;
        // A list Tabbed to in a layer (the contact picker's) moves and opens its own current row.
        if ((enter || row) && listWithTheKeys(watched)) return false;
        // Before a window shortcut of a screen under the alert, sheet or layer can take the key,
        // the key is claimed for them: it then comes here as a key press.
        if (shortcut) {
            if (!(overlayOnTop() && (escape || enter)) && !answers(keyLayerOnTop(watched), escape, enter, row))
                return false;
            key->accept();
            return true;
        }
        if (escape || enter) {
            if (auto alert = AlertView::topAlert(); alert && alert->isVisible()) {
                const int index = escape ? alert->escapeButtonIndex() : alert->returnButtonIndex();
                if (index >= 0 && !key->isAutoRepeat()) alert->tapButtonAtIndex(index);
                return true;
            }
            if (auto sheet = ActionSheet::topSheet(); sheet && sheet->isVisible()) {
                if (escape && !key->isAutoRepeat()) sheet->tapButtonAtIndex(sheet->cancelButtonIndex());
                return true;
            }
        }
        const KeyLayer* layer = keyLayerOnTop(watched);
        if (!answers(layer, escape, enter, row)) return false;
        // Answering may register or forget layers: the list is not touched after this.
        const LayerKeys keys = layer->keys;
        if (row) keys.move(*row);
        else if (!key->isAutoRepeat()) (escape ? keys.cancel : keys.confirm)();
        return true;
    }

private:
    static bool buttonWithTheKeys(const QObject* receiver)
    {
        QWidget* focus = QApplication::focusWidget();
        return focus && qobject_cast<QAbstractButton*>(focus) && focus->isEnabled() && !isCovered(focus) &&
               typedInto(receiver, focus->window());
    }
    static bool listWithTheKeys(const QObject* receiver)
    {
        QWidget* focus = QApplication::focusWidget();
        return focus && qobject_cast<TableView*>(focus) && !isCovered(focus) && typedInto(receiver, focus->window());
    }
    static bool overlayOnTop()
    {
        const auto alert = AlertView::topAlert();
        const auto sheet = ActionSheet::topSheet();
        return (alert && alert->isVisible()) || (sheet && sheet->isVisible());
    }
    static bool answers(const KeyLayer* layer, bool escape, bool enter, const std::optional<RowKey>& row)
    {
        if (!layer) return false;
        return escape || (enter && layer->keys.confirm) || (row && layer->keys.move);
    }
};
}  // namespace

void answerOverlayKeys()
{
    static QPointer<OverlayKeys> keys;
    if (keys || !QCoreApplication::instance()) return;
    keys = new OverlayKeys();
    keys->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(keys);
}

void answerKeys(QWidget* layer, LayerKeys keys)
{
    if (!layer || !keys.cancel) return;
    answerOverlayKeys();
    giveKeysBackOnClose(layer);
    auto& layers = keyLayers();
    std::erase_if(layers, [layer](const KeyLayer& l) { return !l.layer || l.layer == layer; });
    layers.push_back({layer, std::move(keys)});
}

void closeOnEscape(QWidget* layer, std::function<void()> close)
{
    LayerKeys keys;
    keys.cancel = std::move(close);
    answerKeys(layer, std::move(keys));
}

bool cancelLayerOnBack(QWidget* window)
{
    if (!window || !window->windowHandle()) return false;
    const KeyLayer* layer = keyLayerOnTop(window->windowHandle());
    if (!layer || !layer->keys.closesOnBack) return false;
    const auto cancel = layer->keys.cancel;
    cancel();
    return true;
}

std::optional<RowKey> rowKeyOf(int key)
{
    switch (key) {
    case Qt::Key_Up: return RowKey::Previous;
    case Qt::Key_Down: return RowKey::Next;
    case Qt::Key_PageUp: return RowKey::PageBack;
    case Qt::Key_PageDown: return RowKey::PageOn;
    case Qt::Key_Home: return RowKey::First;
    case Qt::Key_End: return RowKey::Last;
    default: return std::nullopt;
    }
}

int rowAfter(RowKey key, int current, int count, int page)
{
    if (count <= 0) return -1;
    if (key == RowKey::Last) return count - 1;
    if (current < 0 || current >= count) return 0;
    page = std::max(1, page);
    switch (key) {
    case RowKey::Previous: return std::max(0, current - 1);
    case RowKey::Next: return std::min(count - 1, current + 1);
    case RowKey::PageBack: return std::max(0, current - page);
    case RowKey::PageOn: return std::min(count - 1, current + page);
    case RowKey::First: return 0;
    case RowKey::Last: break;
    }
    return count - 1;
}

}  // namespace platform
