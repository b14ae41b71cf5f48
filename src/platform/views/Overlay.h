#pragma once

#include <QWidget>
#include <functional>
#include <optional>

namespace platform {

// A full-window layer above every screen (alerts, action sheets, the progress indicator). One that
// blocks takes the keys from the field under it: an input method's composition in that field is
// committed (or, where the input method commits nothing, dropped) before it shows, so the commit
// is not lost under it and the field draws only its text.
class Overlay : public QWidget {
    Q_OBJECT
public:
    // dimAlpha: 0..255 of black behind the content. blocking: swallows touches.
    Overlay(int dimAlpha, bool blocking);
    void setBlocking(bool blocking);
    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_dim;
};

// From the first alert or sheet on: Return and Escape answer the alert on top, as a desktop
// dialog's keys do, and Escape cancels an action sheet, wherever the keyboard focus was left.
void answerOverlayKeys();

// The scrolling keys as they move a highlighted row: Up, Down, Page Up, Page Down, Home, End.
enum class RowKey { Previous, Next, PageBack, PageOn, First, Last };

// What a layer over the screen (a picker, a panel, a dropped list, a card, a viewer, a presented
// list) does with the keys while it shows and nothing lies over it: only when no alert or sheet
// is on top (those answer the keys first), never under a blocking spinner or an open menu, and
// never with keys typed into another window (a file dialog). A held key's repeats move the row
// on but neither cancel nor confirm again. The layer is forgotten when it is destroyed.
struct LayerKeys {
    // Escape: what its cancel does (取消, a click on its dimmed area), once a press.
    std::function<void()> cancel;
    // Return and Enter: what its confirm does (确定, the highlighted row); none: they go on.
    std::function<void()> confirm;
    // The scrolling keys without a modifier: its row moves, a row a press; none: they go on.
    std::function<void(RowKey)> move;
    // Alt+Left and the mouse's back button cancel it too, as Escape does.
    bool closesOnBack = false;
};
void answerKeys(QWidget* layer, LayerKeys keys);

// Escape closes this layer (a dropped list, a card or a viewer over the screen) as a click on its
// dimmed area does; no other key is its.
void closeOnEscape(QWidget* layer, std::function<void()> close);

// When the layer closes (hidden, taken out of the window or destroyed), the keys go back to the
// widget that had them as it showed, where that still shows on top; when it has gone or been
// hidden meanwhile (its form built again), to the first field of its screen, where that screen is
// still on top. Only when the keys went nowhere or stayed in the closing layer: a field the
// person, the layer's choice or its form chose meanwhile keeps them, and so does a screen the
// choice pushed; nobody gets them when nobody had them. answerKeys and closeOnEscape do this for
// their layers, alerts and sheets as they show.
void giveKeysBackOnClose(QWidget* layer);

// The back keys' turn: the layer on top in the window, when it closes on back, is cancelled as
// Escape cancels it. True when one was.
bool cancelLayerOnBack(QWidget* window);

// The row move a scrolling key stands for (Up, Down, Page Up, Page Down, Home, End), if any.
std::optional<RowKey> rowKeyOf(int key);

// The row a move leads to in a list of `count` rows from `current` (-1: none highlighted yet,
// where every move but Last starts at the first row), a page being `page` rows. -1 when empty.
int rowAfter(RowKey key, int current, int count, int page);

}  // namespace platform

#include <QPointer>
#include <algorithm>
#include <memory>
#include <vector>

namespace platform {

// The alerts or sheets of one kind on screen, oldest first. Each keeps itself alive while shown.
template <class T>
class ShownOverlays {
public:
    static std::vector<std::shared_ptr<T>>& list()
    {
        static std::vector<std::shared_ptr<T>> shown;
        return shown;
    }
    static void add(std::shared_ptr<T> item, QWidget* widget)
    {
        giveKeysBackOnClose(widget);
        list().push_back(std::move(item));
    }
    // Hides and releases the overlay widget and forgets the item.
    static void remove(const std::shared_ptr<T>& item, QPointer<QWidget>& widget)
    {
        if (widget) {
            widget->hide();
            widget->deleteLater();
            widget = nullptr;
        }
        auto& l = list();
        l.erase(std::remove(l.begin(), l.end(), item), l.end());
    }
    static std::shared_ptr<T> top() { return list().empty() ? nullptr : list().back(); }
    static void dismissAll()
    {
        auto copy = list();
        for (auto& item : copy) item->dismiss();
    }
};

}  // namespace platform
