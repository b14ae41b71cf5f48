#include "platform/views/ActionSheet.h"
#include "platform/views/AlertView.h"
#include "platform/views/Overlay.h"
#include "platform/views/View.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>
#include <vector>

namespace platform {

namespace {
struct EscapeLayer {
    QPointer<QWidget> layer;
    std::function<void()> close;
};

std::vector<EscapeLayer>& escapeLayers()
{
    static std::vector<EscapeLayer> layers;
    return layers;
}

// The key went to the window that holds the layer: to a widget of it, or to the window system's
// window under it, which hands keys on to the focused widget.
bool typedInto(const QObject* receiver, const QWidget* window)
{
    if (receiver->isWidgetType()) return static_cast<const QWidget*>(receiver)->window() == window;
    return receiver == window->windowHandle();
}

// The layer Escape closes now: the newest one that shows with nothing over it (a blocking
// spinner covers it) in the window the key went to. While a menu is open (a field's context
// menu), Qt hands it the keys, and Escape closes the menu alone.
const EscapeLayer* escapeLayerOnTop(const QObject* receiver)
{
    auto& layers = escapeLayers();
    std::erase_if(layers, [](const EscapeLayer& l) { return !l.layer; });
    if (QApplication::activePopupWidget()) return nullptr;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        if (it->layer->isVisible() && !isCovered(it->layer) && typedInto(receiver, it->layer->window())) return &*it;
    return nullptr;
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
        if (!escape && !enter) return false;
        // Before a window shortcut of a screen under the alert or sheet can take the key, the key
        // is claimed for them: it then comes here as a key press.
        if (shortcut) {
            if (!overlayOnTop() && !(escape && escapeLayerOnTop(watched))) return false;
            key->accept();
            return true;
        }
        if (auto alert = AlertView::topAlert(); alert && alert->isVisible()) {
            const int index = escape ? alert->escapeButtonIndex() : alert->returnButtonIndex();
            if (index >= 0 && !key->isAutoRepeat()) alert->tapButtonAtIndex(index);
            return true;
        }
        if (auto sheet = ActionSheet::topSheet(); sheet && sheet->isVisible()) {
            if (escape && !key->isAutoRepeat()) sheet->tapButtonAtIndex(sheet->cancelButtonIndex());
            return true;
        }
        if (!escape) return false;
        const EscapeLayer* layer = escapeLayerOnTop(watched);
        if (!layer) return false;
        if (!key->isAutoRepeat()) {
            // Closing may register or forget layers: the list is not touched after this.
            const auto close = layer->close;
            close();
        }
        return true;
    }

private:
    static bool overlayOnTop()
    {
        const auto alert = AlertView::topAlert();
        const auto sheet = ActionSheet::topSheet();
        return (alert && alert->isVisible()) || (sheet && sheet->isVisible());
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

void closeOnEscape(QWidget* layer, std::function<void()> close)
{
    if (!layer || !close) return;
    answerOverlayKeys();
    auto& layers = escapeLayers();
    std::erase_if(layers, [layer](const EscapeLayer& l) { return !l.layer || l.layer == layer; });
    layers.push_back({layer, std::move(close)});
}

}  // namespace platform
