#include "platform/views/AlertView.h"
#include "platform/views/FocusMark.h"

#include "platform/core/Application.h"
#include "platform/screens/ViewController.h"
#include "platform/screens/WindowLayers.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/Overlay.h"
#include "platform/views/View.h"

#include <QFontMetricsF>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <utility>

namespace platform {

std::shared_ptr<AlertView> AlertView::create(const QString& title, const QString& message,
                                             std::shared_ptr<AlertViewDelegate> delegate,
                                             const QString& cancelButtonTitle, const QStringList& otherButtonTitles)
{
    std::shared_ptr<AlertView> a(new AlertView());
    a->m_title = title;
    a->m_message = message;
    a->m_delegate = delegate;
    a->m_cancel = cancelButtonTitle;
    a->m_others = otherButtonTitles;
    return a;
}

AlertView::~AlertView()
{
    if (m_widget) delete m_widget.data();
}

QStringList AlertView::buttonTitles() const
{
    QStringList all;
    if (!m_cancel.isEmpty()) all << m_cancel;
    all << m_others;
    return all;
}

void AlertView::show()
{
    if (isVisible()) return;
    for (const auto& up : visibleAlerts()) {
        if (up.get() != this && asksTheSameAs(*up)) {
            m_host = up;
            up->m_joined.push_back(shared_from_this());
            return;
        }
    }
    answerOverlayKeys();
    build();
    ShownOverlays<AlertView>::add(shared_from_this(), m_widget);
    // A screen that asks it owns it: it goes with that screen, the alerts that joined it too, their
    // callers being gone with it.
    const auto delegate = m_delegate.lock();
    WindowLayers::claim(m_widget, dynamic_cast<const ViewController*>(delegate.get()), [weak = weak_from_this()] {
        if (auto self = weak.lock()) {
            self->takeJoined();
            self->dismiss();
        }
    });
}

bool AlertView::asksTheSameAs(const AlertView& other) const
{
    return m_title == other.m_title && m_message == other.m_message && m_cancel == other.m_cancel
           && m_others == other.m_others;
}

bool AlertView::isVisible() const
{
    if (m_widget) return true;
    const auto host = m_host.lock();
    return host && host->isVisible();
}

QWidget* AlertView::widget() const
{
    if (m_widget) return m_widget;
    const auto host = m_host.lock();
    return host ? host->widget() : nullptr;
}

int AlertView::returnButtonIndex() const
{
    // Only an alert with a single answer besides cancelling has an obvious default.
    if (m_others.size() == 1) return cancelButtonIndex() + 1;
    return m_others.isEmpty() && !m_cancel.isEmpty() ? 0 : -1;
}

int AlertView::escapeButtonIndex() const
{
    if (!m_cancel.isEmpty()) return 0;
    return m_others.size() == 1 ? 0 : -1;
}

void AlertView::build()
{
    auto* overlay = new Overlay(100, true);
    overlay->setObjectName(QStringLiteral("alert"));
    m_widget = overlay;
    const int width = 270;
    auto* box = new View(overlay);
    box->setProperty(kKeepsItsRing, true);
    box->setBackgroundColor(rgb(248, 248, 248));
    box->setCornerRadius(10);
    // Title and message scroll inside a limited area, so that a long server text never pushes
    // the buttons off the screen (the overlay blocks every other touch until one is tapped).
    auto* scroll = new QScrollArea(box);
    scroll->setObjectName(QStringLiteral("alertText"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(false);
    // Text to read, not to type into: a click on it leaves the keyboard focus with the field
    // behind the alert, which has it again when the alert goes.
    scroll->setFocusPolicy(Qt::NoFocus);
    // The scroll area paints the box's own colour under the text: left see-through, it shows as
    // a dark hole wherever the overlay is composed without the box behind it.
    QPalette boxColour = scroll->palette();
    boxColour.setColor(QPalette::Window, box->backgroundColor());
    boxColour.setColor(QPalette::Base, box->backgroundColor());
    scroll->setPalette(boxColour);
    scroll->setAutoFillBackground(true);
    scroll->viewport()->setPalette(boxColour);
    scroll->viewport()->setAutoFillBackground(true);
    auto* content = new QWidget();
    content->setAutoFillBackground(false);
    int textH = 0;
    auto addLabel = [&](const QString& text, qreal size, bool bold, const char* name) {
        if (text.isEmpty()) return;
        auto* l = new Label(content);
        l->setObjectName(QLatin1String(name));
        l->setFont(Label::systemFont(size, bold));
        l->setNumberOfLines(0);
        l->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l->setText(text);
        const QSizeF s = l->sizeThatFits(QSizeF(width - 32, 0));
        const int h = int(std::ceil(s.height())) + 2;
        l->setGeometry(16, textH, width - 32, h);
        textH += h + 6;
    };
    addLabel(m_title, 17, true, "alertTitle");
    addLabel(m_message, 13, false, "alertMessage");
    content->resize(width, textH);
    scroll->setWidget(content);
    const QStringList titles = buttonTitles();
    const bool sideBySide = titles.size() == 2;
    const int rowH = 44;
    const int buttonsH = sideBySide ? rowH : rowH * int(titles.size());
    const int margin = 20;
    const int top = 18;
    const int maxTextH = std::max(rowH, overlay->height() - 2 * margin - top - 10 - buttonsH);
    const int shownTextH = std::min(textH, maxTextH);
    scroll->setVerticalScrollBarPolicy(textH > shownTextH ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    scroll->setGeometry(0, top, width, shownTextH);
    int y = top + shownTextH;
    y += 10;
    auto* line = new View(QRectF(0, y, width, 0.5), box);
    line->setBackgroundColor(rgb(200, 199, 204));
    std::weak_ptr<AlertView> weak = weak_from_this();
    for (int i = 0; i < titles.size(); ++i) {
        auto* b = new Button(box);
        b->setTitle(titles[i]);
        b->setTitleColor(rgb(0, 122, 255));
        b->setFontSize(17, i == 0 && !m_cancel.isEmpty() && titles.size() > 1 ? false : titles.size() == 1);
        b->setTag(i);
        b->setObjectName(QStringLiteral("alertButton%1").arg(i));
        if (sideBySide) {
            b->setGeometry(i * width / 2, y, width / 2, rowH);
        } else {
            b->setGeometry(0, y + i * rowH, width, rowH);
            if (i > 0) (new View(QRectF(0, y + i * rowH, width, 0.5), box))->setBackgroundColor(rgb(200, 199, 204));
        }
        b->addTarget([weak, i] {
            if (auto self = weak.lock()) self->tapButtonAtIndex(i);
        });
    }
    if (sideBySide) (new View(QRectF(width / 2.0, y, 0.5, rowH), box))->setBackgroundColor(rgb(200, 199, 204));
    y += buttonsH;
    const QSize screen = overlay->size();
    box->setGeometry((screen.width() - width) / 2, (screen.height() - y) / 2, width, y);
    overlay->show();
    overlay->raise();
}

void AlertView::tapButtonAtIndex(int index)
{
    if (auto host = m_host.lock()) {
        // The broker answers the box on screen, which is the other alert's.
        host->tapButtonAtIndex(index);
        return;
    }
    if (!m_widget || index < 0 || index >= buttonTitles().size()) return;
    auto self = shared_from_this();  // the delegate may drop its reference
    // The joined alerts are answered, not handed the place this one leaves.
    auto joined = takeJoined();
    dismiss();
    answer(index, std::move(joined));
}

void AlertView::answer(int index, std::vector<std::shared_ptr<AlertView>> joined)
{
    if (auto d = m_delegate.lock()) d->alertViewClickedButtonAtIndex(*this, index);
    if (onClick) onClick(index);
    for (const auto& other : joined) other->answer(index, other->takeJoined());
}

std::vector<std::shared_ptr<AlertView>> AlertView::takeJoined()
{
    auto joined = std::exchange(m_joined, {});
    for (const auto& other : joined) other->m_host.reset();
    return joined;
}

void AlertView::tapButton(const QString& title)
{
    tapButtonAtIndex(int(buttonTitles().indexOf(title)));
}

void AlertView::dismiss()
{
    auto self = shared_from_this();
    if (auto host = m_host.lock()) {
        std::erase(host->m_joined, self);
        m_host.reset();
        return;
    }
    auto joined = takeJoined();
    ShownOverlays<AlertView>::remove(self, m_widget);
    // Its words were the others' too, and their callers still wait for an answer.
    if (joined.empty()) return;
    auto heir = joined.front();
    heir->show();
    for (size_t i = 1; i < joined.size(); ++i) joined[i]->show();
}

std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts() { return ShownOverlays<AlertView>::list(); }

std::shared_ptr<AlertView> AlertView::topAlert() { return ShownOverlays<AlertView>::top(); }

void AlertView::dismissAll()
{
    for (const auto& up : visibleAlerts()) up->takeJoined();
    ShownOverlays<AlertView>::dismissAll();
}

}  // namespace platform
