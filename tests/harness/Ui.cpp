#include "harness/Ui.h"

#include "platform/views/AlertView.h"
#include "platform/core/Application.h"
#include "platform/views/Button.h"
#include "platform/core/Clock.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/TextField.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QThread>

namespace qorvtest {

void processEvents(int rounds)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

QWidget* window()
{
    auto* app = platform::Application::instance();
    return app ? app->window() : nullptr;
}

static bool reallyVisible(QWidget* w)
{
    if (!w || !w->isVisible()) return false;
    QWidget* top = window();
    return top && (w == top || top->isAncestorOf(w));
}

// Later children are in front: search overlays (the last children of the window) first.
template <class T>
static T* findFrontmost(QWidget* root, const std::function<bool(T*)>& match)
{
    if (!root) root = window();
    if (!root) return nullptr;
    QList<T*> all = root->findChildren<T*>();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (reallyVisible(*it) && match(*it)) return *it;
    }
    return nullptr;
}

platform::Button* findButton(const QString& title, QWidget* root)
{
    return findFrontmost<platform::Button>(root, [&](platform::Button* b) {
        return b->currentTitle() == title || b->title() == title;
    });
}

platform::Button* findButtonWithTag(int tag, QWidget* root)
{
    return findFrontmost<platform::Button>(root, [&](platform::Button* b) { return b->tag() == tag; });
}

platform::Label* findLabel(const QString& text, QWidget* root)
{
    return findFrontmost<platform::Label>(root, [&](platform::Label* l) { return l->text() == text; });
}

platform::TextField* findTextField(const QString& placeholder, QWidget* root)
{
    return findFrontmost<platform::TextField>(root,
                                              [&](platform::TextField* f) { return f->placeholderText() == placeholder; });
}

bool tap(QWidget* widget)
{
    if (!reallyVisible(widget)) return false;
    const QPoint c = widget->rect().center();
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, c);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, c);
    processEvents(1);
    return true;
}

bool tapButton(const QString& title, QWidget* root) { return tap(findButton(title, root)); }
bool tapButtonWithTag(int tag, QWidget* root) { return tap(findButtonWithTag(tag, root)); }

void typeInto(platform::TextField* field, const QString& text)
{
    if (!field) return;
    field->setFocus();
    field->becomeFirstResponder();
    QTest::keyClicks(field, text);
}

bool alertShown() { return platform::AlertView::topAlert() != nullptr; }
QString alertTitle()
{
    auto a = platform::AlertView::topAlert();
    return a ? a->title() : QString();
}
QString alertMessage()
{
    auto a = platform::AlertView::topAlert();
    return a ? a->message() : QString();
}

bool tapAlertButton(const QString& title)
{
    auto a = platform::AlertView::topAlert();
    if (!a) return false;
    const int index = int(a->buttonTitles().indexOf(title));
    if (index < 0) return false;
    return tapAlertButtonAtIndex(index);
}

bool tapAlertButtonAtIndex(int index)
{
    auto a = platform::AlertView::topAlert();
    if (!a || !a->widget()) return false;
    auto* b = findButtonWithTag(index, a->widget());
    if (!b) return false;
    return tap(b);
}

bool hudVisible() { return platform::ProgressHUD::isVisible(); }
QString hudStatus() { return platform::ProgressHUD::status(); }
QString hudKind()
{
    switch (platform::ProgressHUD::kind()) {
    case platform::ProgressHUD::Kind::Hidden: return "hidden";
    case platform::ProgressHUD::Kind::Spinner: return "spinner";
    case platform::ProgressHUD::Kind::Success: return "success";
    case platform::ProgressHUD::Kind::Error: return "error";
    }
    return {};
}

void advance(double seconds)
{
    if (auto* fake = dynamic_cast<platform::FakeClock*>(&platform::Clock::current())) fake->advanceSeconds(seconds);
    processEvents(1);
}

bool savePng(const QString& path)
{
    QWidget* w = window();
    if (!w) return false;
    processEvents(2);
    return w->grab().save(path, "PNG");
}

QStringList visibleTexts(QWidget* root)
{
    if (!root) root = window();
    QStringList out;
    if (!root) return out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!reallyVisible(w)) continue;
        if (auto* l = qobject_cast<platform::Label*>(w)) out << l->text();
        else if (auto* b = qobject_cast<platform::Button*>(w)) out << b->currentTitle();
        else if (auto* f = qobject_cast<platform::TextField*>(w)) out << f->text();
    }
    return out;
}

}  // namespace qorvtest
