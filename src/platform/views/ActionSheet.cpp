/*
 * Puts a sheet of buttons at the bottom of an overlay and reports the tapped one by its index.
 * Drawing, the cancel index and both tap methods share one numbering, the order in which
 * buttonTitles() lists the titles. A tap goes from the button's target to tapButtonAtIndex(),
 * which dismisses the sheet first and then tells the delegate and onClick. m_widget marks the
 * sheet as up: show() sets it, and without it a tap does nothing.
 */
#include "platform/views/ActionSheet.h"
#include "platform/views/FocusMark.h"

#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/Overlay.h"
#include "platform/views/View.h"
#include "platform/screens/ViewController.h"
#include "platform/screens/WindowLayers.h"

#include <algorithm>

namespace platform {

std::shared_ptr<ActionSheet> ActionSheet::create(const QString& title, std::shared_ptr<ActionSheetDelegate> delegate,
                                                 const QString& cancelButtonTitle,
                                                 const QString& destructiveButtonTitle,
                                                 const QStringList& otherButtonTitles)
{
    std::shared_ptr<ActionSheet> s(new ActionSheet());
    s->m_title = title;
    // Held weakly, so the sheet does not keep its asker alive; once that is gone, a tap reaches
    // onClick alone.
    s->m_delegate = delegate;
    s->m_cancel = cancelButtonTitle;
    s->m_destructive = destructiveButtonTitle;
    s->m_others = otherButtonTitles;
    return s;
}

ActionSheet::~ActionSheet()
{
    if (m_widget) delete m_widget.data();
}

QStringList ActionSheet::buttonTitles() const
{
    QStringList all;
    if (!m_destructive.isEmpty()) all << m_destructive;
    all << m_others;
    if (!m_cancel.isEmpty()) all << m_cancel;
    return all;
}

// With a destructive button, two others and a cancel button there are four titles, so cancel is 3;
// without a cancel title it is -1, which matches no button.
int ActionSheet::cancelButtonIndex() const { return m_cancel.isEmpty() ? -1 : int(buttonTitles().size()) - 1; }

void ActionSheet::show()
{
    if (m_widget) return;
    answerOverlayKeys();
    auto* overlay = new Overlay(90, true);
    overlay->setObjectName(QStringLiteral("actionSheet"));
    m_widget = overlay;
    const int margin = 8, rowH = 50, width = overlay->width() - 2 * margin;
    const QStringList titles = buttonTitles();
    const int cancelIndex = cancelButtonIndex();
    auto* group = new View(overlay);
    group->setProperty(kKeepsItsRing, true);
    group->setBackgroundColor(rgb(250, 250, 250));
    group->setCornerRadius(10);
    int y = 0;
    if (!m_title.isEmpty()) {
        auto* l = new Label(QRectF(12, 0, width - 24, 44), group);
        l->setFontSize(13);
        l->setTextColor(rgb(143, 142, 148));
        l->setTextAlignment(Qt::AlignCenter);
        l->setText(m_title);
        y = 44;
    }
    // The buttons hold the sheet weakly, as a strong reference in its own widget would keep it
    // from being destroyed.
    std::weak_ptr<ActionSheet> weak = weak_from_this();
    auto makeButton = [&](QWidget* parent, int index, int top) {
        auto* b = new Button(QRectF(0, top, width, rowH), parent);
        b->setTitle(titles[index]);
        // Index 0 is the destructive button only if that title was given; otherwise it is the
        // first of the others, or cancel.
        const bool destructive = !m_destructive.isEmpty() && index == 0;
        b->setTitleColor(destructive ? rgb(255, 59, 48) : rgb(0, 122, 255));
        b->setFontSize(19, index == cancelIndex);
        b->setTag(index);
        b->addTarget([weak, index] { if (auto s = weak.lock()) s->tapButtonAtIndex(index); });
    };
    for (int i = 0; i < titles.size(); ++i) {
        if (i == cancelIndex) continue;
        if (y > 0) (new View(QRectF(0, y, width, 0.5), group))->setBackgroundColor(rgb(200, 199, 204));
        makeButton(group, i, y);
        y += rowH;
    }
    int bottom = overlay->height() - margin;
    if (cancelIndex >= 0) {
        auto* cancel = new View(QRectF(margin, bottom - rowH, width, rowH), overlay);
        cancel->setProperty(kKeepsItsRing, true);
        cancel->setBackgroundColor(Qt::white);
        cancel->setCornerRadius(10);
        makeButton(cancel, cancelIndex, 0);
        bottom -= rowH + margin;
    }
    // y is now the group's height: a title and three rows make 44 + 3 * 50 = 194, and above a
    // cancel button the group starts 260 from the overlay's bottom.
    group->setGeometry(margin, bottom - y, width, y);
    group->setVisible(y > 0);
    overlay->show();
    overlay->raise();
    ShownOverlays<ActionSheet>::add(shared_from_this(), m_widget);
    // A screen that asks it owns it, and it goes with that screen.
    const auto delegate = m_delegate.lock();
    // The cast gives null for a delegate that is no screen or has gone, and the claim then names
    // no owner. Closing this way sends no answer.
    WindowLayers::claim(m_widget, dynamic_cast<const ViewController*>(delegate.get()), [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->dismiss();
    });
}

void ActionSheet::tapButtonAtIndex(int index)
{
    // Also stops the -1 that tapButton() passes for an unknown title.
    if (!m_widget || index < 0 || index >= buttonTitles().size()) return;
    // Keeps the sheet alive to the end, even if dismissing or a handler drops the last other
    // reference.
    auto self = shared_from_this();
    dismiss();
    if (auto d = m_delegate.lock()) d->actionSheetClickedButtonAtIndex(*this, index);
    if (onClick) onClick(index);
}

void ActionSheet::tapButton(const QString& title) { tapButtonAtIndex(int(buttonTitles().indexOf(title))); }

void ActionSheet::dismiss() { ShownOverlays<ActionSheet>::remove(shared_from_this(), m_widget); }

std::vector<std::shared_ptr<ActionSheet>> ActionSheet::visibleSheets() { return ShownOverlays<ActionSheet>::list(); }
std::shared_ptr<ActionSheet> ActionSheet::topSheet() { return ShownOverlays<ActionSheet>::top(); }
void ActionSheet::dismissAll() { ShownOverlays<ActionSheet>::dismissAll(); }

}  // namespace platform
