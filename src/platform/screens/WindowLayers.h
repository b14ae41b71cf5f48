#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class ViewController;

// What lies over the window beside its root screen: alerts, action sheets, presented screens and
// the layers screens put on the window itself (a card, a picture viewer, a filter). Each belongs
// to screens: to the one that put it up where that is known and still in the window (an alert's
// or a sheet's delegate, a presented screen's presenter), else to the screen on top as it came,
// each with the screens it lies in (its navigation stack, the tab container). When screens go for
// good (the tab container at a logout or at the end of a session), their layers go with them in
// one sweep, newest first, and one that such a screen puts up later (an answer that arrives
// after) goes as it comes: nobody finds a layer of a gone screen over the window, nor gives it a
// key or a click. The progress indicator is the app's own and belongs to no screen.
//
// The application object installs one for its window; every widget put directly on the window
// is taken in as a layer when it arrives there.
class WindowLayers : public QObject {
public:
    explicit WindowLayers(QWidget* window);
    ~WindowLayers() override;

    // The layer belongs to `owner` where that screen is in the window (else it stays with the
    // screens on top as it came), and goes by `close` (none: it is hidden and deleted). A layer
    // whose owner has gone for good goes at once.
    static void claim(QWidget* layer, const ViewController* owner, std::function<void()> close = {});
    // The layer is the app's own (the progress indicator): no screen's going takes it away.
    static void claimForApp(QWidget* layer);
    // `screen` and the screens inside it go for good: every layer that belongs to one of them goes
    // now, and any they put up from now on goes as it comes.
    static void takeAway(const ViewController& screen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Layer {
        QPointer<QWidget> widget;
        // The screens it belongs to, innermost first.
        std::vector<std::weak_ptr<ViewController>> over;
        std::function<void()> close;
        bool appWide = false;
    };
    static WindowLayers* current();
    Layer& entryFor(QWidget* widget);
    bool isGone(const std::vector<std::weak_ptr<ViewController>>& chain) const;
    void closeLayer(const QPointer<QWidget>& widget);

    QPointer<QWidget> m_window;
    std::vector<Layer> m_layers;
    // The screens that went for good, and those inside them as they went.
    std::vector<std::weak_ptr<ViewController>> m_gone;
};

}  // namespace platform
