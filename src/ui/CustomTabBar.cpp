/*
 * Shows a row of tab buttons and turns a tap into a selection: the delegate may refuse it first,
 * then the button is marked, the marker slides and the delegate is told. A button's tag is its tab
 * index and matches its position in the list, so inserting and removing renumber the tags before
 * the row is laid out again.
 */
#include "ui/CustomTabBar.h"

#include "platform/views/Animation.h"

#include <algorithm>

namespace ui {

CustomTabBar::CustomTabBar(const QRectF& frame, const std::vector<TabImageDic>& buttonImages, QWidget* parent)
    : platform::View(frame, parent)
{
    setBackgroundColor(Qt::white);
    m_backgroundView = new platform::ImageView(QRectF(0, 0, frame.width(), frame.height()), this);
    for (int i = 0; i < int(buttonImages.size()); ++i)
        m_buttons.push_back(makeButton(buttonImages[size_t(i)], i, true));
    layoutButtons();
}

platform::Button* CustomTabBar::makeButton(const TabImageDic& dic, int tag, bool withSelectedHighlighted)
{
    auto* b = new platform::Button(this);
    b->setTag(tag);
    b->setActsAsTab(true);
    if (dic.contains("Default")) b->setImageNamed(dic.value("Default"), platform::Button::Normal);
    if (dic.contains("Highlighted")) b->setImageNamed(dic.value("Highlighted"), platform::Button::Highlighted);
    if (dic.contains("Selected")) b->setImageNamed(dic.value("Selected"), platform::Button::Selected);
    if (withSelectedHighlighted && dic.contains("Selected|Highlighted"))
        b->setImageNamed(dic.value("Selected|Highlighted"),
                         platform::Button::State(platform::Button::Selected | platform::Button::Highlighted));
    QPointer<platform::Button> weak = b;
    b->addTarget([this, weak] {
        if (weak) tabTapped(weak);
    });
    b->show();
    return b;
}

void CustomTabBar::setBackgroundImage(const QString& imageName)
{
    m_backgroundView->setFrame(QRectF(0, 0, width(), height()));
    m_backgroundView->setImageNamed(imageName);
}

void CustomTabBar::tabTapped(platform::Button* button)
{
    const int index = button->tag();
    // Asked for taps alone; a selection made through selectTabAtIndex is not put to the delegate.
    if (m_delegate && !m_delegate->tabBarShouldSelectIndex(*this, index)) return;
    selectTabAtIndex(index);
}

void CustomTabBar::selectTabAtIndex(int index)
{
    platform::Button* chosen = nullptr;
    for (auto& b : m_buttons) {
        if (!b) continue;
        b->setSelected(false);
        if (b->tag() == index) chosen = b;
    }
    // An index with no button leaves all buttons unmarked, and the delegate hears nothing.
    if (!chosen) return;
    chosen->setSelected(true);
    if (m_animatedView) {
        const QRect target = chosen->geometry();
        QPointer<QWidget> marker = m_animatedView;
        platform::Animation::animate(0.2, [marker, target] {
            if (marker) marker->setGeometry(target);
        });
    }
    // Told even when the tab was already selected, which lets the delegate act on a second tap.
    if (m_delegate) m_delegate->tabBarDidSelectIndex(*this, chosen->tag());
}

void CustomTabBar::changeTabAtIndex(int index)
{
    for (auto& b : m_buttons)
        if (b) b->setSelected(b->tag() == index);
}

void CustomTabBar::insertTabWithImageDic(const TabImageDic& dic, int index)
{
    index = std::clamp(index, 0, int(m_buttons.size()));
    // The tags from the index up make room first: inserting at 1 turns 0, 1, 2 into 0, 2, 3, and
    // the new button takes 1.
    for (auto& b : m_buttons)
        if (b && b->tag() >= index) b->setTag(b->tag() + 1);
    m_buttons.insert(m_buttons.begin() + index, makeButton(dic, index, false));
    layoutButtons();
}

void CustomTabBar::removeTabAtIndex(int index)
{
    if (index < 0 || index >= int(m_buttons.size())) return;
    auto it = std::find_if(m_buttons.begin(), m_buttons.end(), [index](const auto& b) { return b && b->tag() == index; });
    if (it == m_buttons.end()) return;
    // The list holds guarded pointers and does not own the buttons, so erasing the entry alone
    // would leave the button in the bar.
    delete it->data();
    m_buttons.erase(it);
    // Closes the gap: removing 1 from 0, 1, 2 leaves 0, 2, which becomes 0, 1.
    for (auto& b : m_buttons)
        if (b && b->tag() > index) b->setTag(b->tag() - 1);
    layoutButtons();
}

void CustomTabBar::setAnimatedView(QWidget* view)
{
    m_animatedView = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
}

void CustomTabBar::layoutButtons()
{
    const int n = int(m_buttons.size());
    if (n == 0) return;
    // Divided as a real number, so no width is lost: four tabs across 375 get 93.75 each.
    const qreal w = qreal(width()) / n;
    for (int i = 0; i < n; ++i)
        if (m_buttons[size_t(i)]) m_buttons[size_t(i)]->setFrame(QRectF(i * w, 0, w, height()));
    // Keeps the background image beneath the buttons, including ones just added.
    m_backgroundView->lower();
}

}  // namespace ui
