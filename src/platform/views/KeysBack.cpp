#include "platform/core/Application.h"
#include "platform/lists/ScrollView.h"
#include "platform/views/KeyOrder.h"
#include "platform/views/Overlay.h"
#include "platform/views/TextField.h"
#include "platform/views/View.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <utility>

namespace platform {

namespace {

const char* const kGivesKeysBack = "qorvGivesKeysBack";

QWidget* appWindow()
{
    const Application* app = Application::instance();
    return app ? app->window() : nullptr;
}

// Shown in the app's window with nothing over it but `ignored` and the overlays that leave the
// keys where they are.
bool onTop(const QWidget* widget, const QWidget* ignored = nullptr)
{
    QWidget* window = appWindow();
    return widget && window && widget->window() == window && widget->isVisible() &&
           // An alert, a sheet or the progress indicator leaves a field the keys, which they hold
           // back until they go.
           !liesUnderAnotherView(widget, [ignored](const QWidget* above) {
               return above == ignored || above->property("qorvOverlay").toBool();
           });
}

// Where a person could click and type: on top, enabled, taking the focus and touches.
bool takesKeys(const QWidget* widget, const QWidget* ignored = nullptr)
{
    return onTop(widget, ignored) && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus &&
           isUserInteractionEnabled(widget);
}

// The first field of the screen in the order Tab takes from nowhere.
QWidget* firstField(const QWidget* screen)
{
    QWidget* window = appWindow();
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (screen->isAncestorOf(w) && takesTyping(w) && takesKeys(w)) return w;
    return nullptr;
}

// The keys went nowhere: no widget of the window has them, or one that is hidden (the window's
// own handling of a hidden focus leaves them there while another program has the keys), or one
// of the closing layer.
bool keysAreNowhere(const QWidget* closing)
{
    QWidget* window = appWindow();
    QWidget* now = window ? window->focusWidget() : nullptr;
    if (!now || now == window || !now->isVisible()) return true;
    return closing && (now == closing || closing->isAncestorOf(now));
}

void giveKeysTo(QWidget* widget, bool intoView)
{
    if (auto* field = qobject_cast<TextField*>(widget)) {
        if (!field->becomeFirstResponder()) return;
    } else {
        widget->setFocus(Qt::OtherFocusReason);
    }
    // A field the person did not leave the keys in comes into view, as one Tab moves to does; the
    // one they left them in stays where they last saw it.
    if (intoView) bringIntoView(widget);
}

// The keys to the widget that had them, else to the first field of its screen, when they went
// nowhere or stayed in the closing layer.
void giveBack(QWidget* had, QWidget* screen, const QWidget* closing)
{
    if (!keysAreNowhere(closing)) return;
    if (had && takesKeys(had)) {
        giveKeysTo(had, false);
        return;
    }
    if (screen && onTop(screen))
        if (QWidget* first = firstField(screen)) giveKeysTo(first, true);
}

void onceHandled(std::function<void()> call)
{
    if (QCoreApplication* app = QCoreApplication::instance()) QTimer::singleShot(0, app, std::move(call));
}

// What one layer keeps from its showing to its closing: the widget that had the keys, and its
// screen.
class KeysBack : public QObject {
public:
    explicit KeysBack(QWidget* layer) : QObject(layer), m_layer(layer)
    {
        layer->setProperty(kGivesKeysBack, true);
        layer->installEventFilter(this);
        if (layer->isVisible()) remember();
    }

    ~KeysBack() override
    {
        // The layer is being destroyed while it shows (nothing hid it first): the keys go back
        // once it has gone. Nothing of the layer is touched here.
        if (!m_showing || !m_hadKeys) return;
        onceHandled([had = m_had, screen = m_screen] { giveBack(had, screen, nullptr); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_layer) return false;
        switch (event->type()) {
        case QEvent::ShowToParent: remember(); break;
        case QEvent::HideToParent: closed(); break;
        case QEvent::ParentChange:
            if (m_layer->window() != appWindow()) closed();
            break;
        default: break;
        }
        return false;
    }

private:
    void remember()
    {
        m_showing = true;
        m_hadKeys = false;
        m_had = nullptr;
        m_screen = nullptr;
        QWidget* window = appWindow();
        QWidget* now = window ? window->focusWidget() : nullptr;
        // Nobody's keys (none had them, or a field of a screen under the one on top had them) are
        // given to nobody.
        if (!now || now == window || now == m_layer || m_layer->isAncestorOf(now) || !takesKeys(now, m_layer)) return;
        m_hadKeys = true;
        m_had = now;
        m_screen = screenViewOf(now);
    }

    void closed()
    {
        if (!std::exchange(m_showing, false) || !std::exchange(m_hadKeys, false)) return;
        const QPointer<QWidget> had = std::exchange(m_had, nullptr);
        const QPointer<QWidget> screen = std::exchange(m_screen, nullptr);
        giveBack(had, screen, m_layer);
        // What closed the layer may go on to build its form again (a contact picked fills it
        // anew), taking away the field that just got the keys: once it has returned, the first
        // field of the form has them if nobody does.
        onceHandled([had, screen] {
            if (!had || !takesKeys(had)) giveBack(nullptr, screen, nullptr);
        });
    }

    QPointer<QWidget> m_layer;
    QPointer<QWidget> m_had;
    QPointer<QWidget> m_screen;
    bool m_showing = false;
    // A widget had the keys as it showed (it may have gone since).
    bool m_hadKeys = false;
};

}  // namespace

void giveKeysBackOnClose(QWidget* layer)
{
    if (!layer || layer->property(kGivesKeysBack).toBool()) return;
    new KeysBack(layer);
}

}  // namespace platform
