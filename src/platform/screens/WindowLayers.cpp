#include "platform/screens/WindowLayers.h"

#include "platform/core/Application.h"
#include "platform/screens/ViewController.h"

#include <QChildEvent>
#include <QEvent>
#include <algorithm>

namespace platform {

namespace {
WindowLayers* g_layers = nullptr;

std::vector<std::weak_ptr<ViewController>> weakLine(const std::vector<std::shared_ptr<ViewController>>& line)
{
    return {line.begin(), line.end()};
}
}  // namespace

WindowLayers::WindowLayers(QWidget* window) : m_window(window)
{
    g_layers = this;
    if (m_window) m_window->installEventFilter(this);
}

WindowLayers::~WindowLayers()
{
    if (m_window) m_window->removeEventFilter(this);
    if (g_layers == this) g_layers = nullptr;
}

WindowLayers* WindowLayers::current() { return g_layers; }

bool WindowLayers::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ChildAdded) {
        // A widget put on the window: a layer of the screens on top now, until it is claimed.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) {
            const auto top = ViewController::screenOnTop();
            Layer& layer = entryFor(static_cast<QWidget*>(child));
            layer.over = top ? weakLine(top->lineage()) : std::vector<std::weak_ptr<ViewController>>{};
            layer.close = {};
            layer.appWide = false;
        }
    } else if (event->type() == QEvent::ChildRemoved) {
        // Taken off the window (a presented screen dismissed, a viewer closed): no layer any more.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        std::erase_if(m_layers, [child](const Layer& l) { return !l.widget || l.widget.data() == child; });
    }
    return QObject::eventFilter(watched, event);
}

WindowLayers::Layer& WindowLayers::entryFor(QWidget* widget)
{
    std::erase_if(m_layers, [](const Layer& l) { return !l.widget; });
    for (Layer& l : m_layers)
        if (l.widget == widget) return l;
    m_layers.push_back(Layer{widget, {}, {}, false});
    return m_layers.back();
}

bool WindowLayers::isGone(const std::vector<std::weak_ptr<ViewController>>& chain) const
{
    for (const auto& weak : chain) {
        const auto screen = weak.lock();
        if (!screen) continue;
        for (const auto& gone : m_gone)
            if (gone.lock() == screen) return true;
    }
    return false;
}

void WindowLayers::claim(QWidget* layer, const ViewController* owner, std::function<void()> close)
{
    WindowLayers* self = current();
    if (!self || !layer || layer->parentWidget() != self->m_window) return;
    Layer& entry = self->entryFor(layer);
    entry.close = std::move(close);
    if (!owner) return;
    auto* app = Application::instance();
    const std::vector<std::shared_ptr<ViewController>> line = owner->lineage();
    if (self->isGone(weakLine(line))) {
        // An answer reaching a screen that went with its session: what it puts up has nobody to
        // answer it.
        self->closeLayer(layer);
        return;
    }
    // Its owner counts only while it is in the window; a screen already left (popped) leaves the
    // layer with the screens on top.
    if (app && !line.empty() && line.back() == app->rootViewController()) entry.over = weakLine(line);
}

void WindowLayers::claimForApp(QWidget* layer)
{
    WindowLayers* self = current();
    if (!self || !layer || layer->parentWidget() != self->m_window) return;
    Layer& entry = self->entryFor(layer);
    entry.over.clear();
    entry.appWide = true;
}

void WindowLayers::closeLayer(const QPointer<QWidget>& widget)
{
    if (!widget) return;
    std::function<void()> close;
    for (const Layer& l : m_layers)
        if (l.widget == widget) close = l.close;
    std::erase_if(m_layers, [&](const Layer& l) { return !l.widget || l.widget == widget; });
    if (close) {
        close();
        // A layer whose own way out leaves it on the window (or brings up an heir in its place)
        // is hidden all the same.
        if (widget && widget->parentWidget() == m_window) widget->hide();
        return;
    }
    widget->hide();
    widget->deleteLater();
}

void WindowLayers::takeAway(const ViewController& screen)
{
    WindowLayers* self = current();
    if (!self) return;
    // Every screen inside it goes too: one kept alive by an answer on its way has gone all the same.
    std::vector<std::shared_ptr<ViewController>> going{std::const_pointer_cast<ViewController>(screen.shared_from_this())};
    for (size_t i = 0; i < going.size(); ++i) {
        for (const auto& child : going[i]->childViewControllers()) going.push_back(child);
        if (auto presented = going[i]->presentedViewController()) going.push_back(presented);
    }
    std::erase_if(self->m_gone, [](const std::weak_ptr<ViewController>& s) { return s.expired(); });
    self->m_gone.insert(self->m_gone.end(), going.begin(), going.end());
    std::vector<QPointer<QWidget>> leaving;
    for (const Layer& l : self->m_layers)
        if (l.widget && !l.appWide && self->isGone(l.over)) leaving.push_back(l.widget);
    // Newest first: a layer goes before the one under it (an alert over a presented screen).
    for (auto it = leaving.rbegin(); it != leaving.rend(); ++it) self->closeLayer(*it);
}

}  // namespace platform
