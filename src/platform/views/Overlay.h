#pragma once

#include <QWidget>
#include <functional>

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

// Escape closes this layer (a dropped list, a card or a viewer over the screen) while it shows
// and nothing lies over it, as a click on its dimmed area does: `close` runs once a press, and
// only when no alert or sheet is on top (those answer Escape first). Keys typed into another
// window (a file dialog, a menu) are left to it. The layer is forgotten when it is destroyed.
void closeOnEscape(QWidget* layer, std::function<void()> close);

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
    static void add(std::shared_ptr<T> item) { list().push_back(std::move(item)); }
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
