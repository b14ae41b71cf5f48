#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QMap>
#include <QRectF>
#include <functional>
#include <vector>

namespace platform {

// A button with per-state titles, title colours, images and background images, a selected and an
// enabled state, a tag and touch-up-inside targets.
class Button : public QAbstractButton {
    Q_OBJECT
public:
    enum State { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 4 };
    enum class ContentAlignment { Center, Left, Right };

    explicit Button(QWidget* parent = nullptr);
    Button(const QRectF& frame, QWidget* parent = nullptr);

    void setFrame(const QRectF& frame) { setGeometry(frame.toRect()); }
    void setFrame(qreal x, qreal y, qreal w, qreal h) { setFrame(QRectF(x, y, w, h)); }

    void setTitle(const QString& title, State state = Normal);
    void setTitleColor(const QColor& color, State state = Normal);
    void setImage(const QImage& image, State state = Normal);
    void setImageNamed(const QString& name, State state = Normal);
    void setBackgroundImage(const QImage& image, State state = Normal);
    void setBackgroundImageNamed(const QString& name, State state = Normal);
    void setBackgroundColor(const QColor& color) { m_background = color; update(); }
    void setCornerRadius(qreal r) { m_cornerRadius = r; update(); }
    void setBorder(qreal width, const QColor& color) { m_borderWidth = width; m_borderColor = color; update(); }
    QColor backgroundColor() const { return m_background; }
    qreal cornerRadius() const { return m_cornerRadius; }
    qreal borderWidth() const { return m_borderWidth; }
    void setTitleFont(const QFont& font) { m_font = font; update(); }
    void setFontSize(qreal points, bool bold = false);
    QFont titleFont() const { return m_font; }
    void setContentAlignment(ContentAlignment a) { m_alignment = a; update(); }
    ContentAlignment contentAlignment() const { return m_alignment; }
    void setContentInsets(qreal left, qreal right) { m_insetLeft = left; m_insetRight = right; update(); }
    qreal contentInsetLeft() const { return m_insetLeft; }
    qreal contentInsetRight() const { return m_insetRight; }
    // Image left of the title (default) or above it.
    void setImageAboveTitle(bool above) { m_imageAbove = above; update(); }

    QString title(State state = Normal) const;
    QString currentTitle() const;
    QColor currentTitleColor() const;
    QImage currentImage() const;
    QImage currentBackgroundImage() const;

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // Whether the button looks different while selected (its own title, colour or picture for
    // it, other than its pressed one): a screen reader hears such a button as checked or not (a
    // tick, a star), or as a tab. One whose selected look is its pressed look is a plain button.
    bool hasSelectedLook() const;
    // One of a row of tabs: heard as a tab, chosen while selected, rather than as a toggle.
    void setActsAsTab(bool on) { m_actsAsTab = on; }
    bool actsAsTab() const { return m_actsAsTab; }
    // A button that ticks what a picture under it shows (a row's whole left edge over its tick):
    // heard as a check box, checked while selected, though it draws nothing itself.
    void setTicks(bool on) { m_ticks = on; }
    bool ticks() const { return m_ticks; }
    void setEnabled(bool enabled) { QAbstractButton::setEnabled(enabled); update(); }
    void setTag(int tag);
    int tag() const;

    // Touch-up-inside. Targets run in the order added.
    void addTarget(std::function<void()> action);
    void removeAllTargets() { m_targets.clear(); }
    // What a tap does (tests call it through a real mouse click normally).
    void sendActions();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintButton();
    int currentState() const;
    template <class T>
    T pick(const QMap<int, T>& map) const;

    QMap<int, QString> m_titles;
    QMap<int, QColor> m_titleColors;
    QMap<int, QImage> m_images;
    QMap<int, QImage> m_backgrounds;
    QColor m_background = Qt::transparent;
    qreal m_cornerRadius = 0;
    qreal m_borderWidth = 0;
    QColor m_borderColor;
    QFont m_font;
    ContentAlignment m_alignment = ContentAlignment::Center;
    qreal m_insetLeft = 0, m_insetRight = 0;
    bool m_imageAbove = false;
    bool m_selected = false;
    bool m_actsAsTab = false;
    bool m_ticks = false;
    std::vector<std::function<void()>> m_targets;
};

}  // namespace platform
