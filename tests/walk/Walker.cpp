#include "walk/Walker.h"

#include <QJsonDocument>

#include "rules/KeyboardRules.h"
#include "rules/PictureRules.h"
#include "rules/ScreenRules.h"

#include "api/HttpClient.h"
#include "harness/Servers.h"
#include "harness/Services.h"
#include "harness/Ui.h"

#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/kits/ImagePicker.h"
#include "platform/kits/PeoplePicker.h"
#include "platform/kits/MessageComposeViewController.h"
#include "platform/lists/RefreshControl.h"
#include "platform/lists/RefreshHeader.h"
#include "platform/lists/ScrollView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/screens/NavigationController.h"
#include "platform/screens/ViewController.h"
#include "platform/views/ActionSheet.h"
#include "platform/views/AlertView.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/PageControl.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/SegmentedControl.h"
#include "platform/views/Switch.h"
#include "platform/views/TapGestureRecognizer.h"
#include "platform/views/TextField.h"
#include "platform/views/TextView.h"
#include "platform/web/WebView.h"
#include "ui/QVSwitch.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <typeinfo>

namespace qorvtest {
namespace {

constexpr int kBarHeight = 64;      // status and navigation bar
constexpr int kTabBarHeight = 49;
// The most lists of one screen the fault table scrolls on to their end, after what shows is tried.
constexpr int kMostLists = 6;

QWidget* appWindow()
{
    auto* app = platform::Application::instance();
    return app ? app->window() : nullptr;
}

QRect inWindow(QWidget* w)
{
    return QRect(w->mapTo(appWindow(), QPoint(0, 0)), w->size());
}

template <class T>
T envNumber(const char* name, T fallback)
{
    const QByteArray v = qgetenv(name);
    if (v.isEmpty()) return fallback;
    T out{};
    auto r = std::from_chars(v.constData(), v.constData() + v.size(), out);
    return r.ec == std::errc() ? out : fallback;
}

qint64 appNowMs() { return platform::Clock::current().nowMs(); }

// A screen's own class, without its namespace, whether or not it declares itself to Qt's meta
// objects.
QString screenClass(const platform::ViewController& vc) { return rules::screenClassName(vc); }

// The address books the contact picker may find: a few ordinary people, people a phone's export
// can hold (no name, no number, several numbers, a very long name, odd characters, folded lines),
// and none at all.
QByteArray addressBook(int which)
{
    switch (which) {
    case 0:
        return "BEGIN:VCARD\nVERSION:3.0\nFN:韩梅梅\nTEL;TYPE=CELL:13900001111\nEND:VCARD\n"
               "BEGIN:VCARD\nVERSION:2.1\nN:Green;Lily\nTEL;CELL:138-1111-2222\nTEL;HOME:028-8888 6666\nEND:VCARD\n"
               "BEGIN:VCARD\nVERSION:4.0\nFN:张 三\nTEL;VALUE=uri:tel:+86-136-0000-9999\nEND:VCARD\n";
    case 1: {
        QByteArray odd = "BEGIN:VCARD\nVERSION:3.0\nTEL:13700000000\nEND:VCARD\n"
                         "BEGIN:VCARD\nVERSION:3.0\nFN:没有号码\nEND:VCARD\n"
                         "BEGIN:VCARD\nVERSION:3.0\nFN:\xf0\x9f\x98\x80\xe2\x80\xae\xe5\x8f\x8d O\\'Brien\\, \"co\"\n"
                         "TEL:+86 (138) 0013 8000 ext. 12\nTEL:%@%s\nTEL:;;;\nEND:VCARD\n"
                         "BEGIN:VCARD\nVERSION:3.0\nFN:很长的名字\n ";
        odd += QByteArray(3000, 'x');
        odd += "\nTEL:1\nEND:VCARD\nBEGIN:VCARD\nFN:没有结尾\nTEL:13811112222\n";
        return odd;
    }
    default: return {};
    }
}

}  // namespace

QStringList Walker::allScreenClasses()
{
    static const QStringList all = {
#include "walk/ScreenClasses.inc"
    };
    return all;
}

WalkOptions WalkOptions::fromEnvironment(WalkOptions d)
{
    d.seed = envNumber<std::uint64_t>("QORV_WALK_SEED", d.seed);
    d.steps = envNumber<int>("QORV_WALK_STEPS", d.steps);
    d.fuzzRate = envNumber<double>("QORV_WALK_FUZZ", d.fuzzRate);
    d.minutes = envNumber<double>("QORV_WALK_MINUTES", d.minutes);
    d.stallMs = envNumber<int>("QORV_WALK_STALL_MS", d.stallMs);
    if (qEnvironmentVariableIsSet("QORV_WALK_LOG")) d.logPath = qEnvironmentVariable("QORV_WALK_LOG");
    d.keepGoing = d.keepGoing || qEnvironmentVariable("QORV_WALK_KEEP_GOING") == QLatin1String("1");
    return d;
}

QString WalkOptions::replayCommand(int stepsTaken) const
{
    char fuzz[32];
    std::snprintf(fuzz, sizeof fuzz, "%g", fuzzRate);
    // The same build folder that walked, so that the walk runs again under the same checks.
#if defined(__SANITIZE_ADDRESS__)
    const QString program = QStringLiteral("build-asan/tests/walk_tests");
#else
    const QString program = QStringLiteral("build/tests/walk_tests");
#endif
    return QStringLiteral("QORV_WALK_SEED=%1 QORV_WALK_FUZZ=%2 QORV_WALK_STEPS=%3 QORV_WALK_LOG=/tmp/walk.log %4")
        .arg(QString::number(seed), QString::fromLatin1(fuzz), QString::number(stepsTaken), program);
}

bool Walker::looksPrinted(const QString& text) { return rules::looksPrinted(text); }

Walker::Walker(WalkOptions options, devserver::DevServer& server, WalkHooks hooks)
    : m_options(std::move(options)), m_server(server), m_hooks(std::move(hooks)), m_rng(m_options.seed)
{
}

void Walker::note(const QString& line)
{
    m_log << line;
    if (m_options.logPath.isEmpty()) return;
    QFile f(m_options.logPath);
    if (f.open(QIODevice::Append | QIODevice::Text)) f.write((line + '\n').toUtf8());
}

void Walker::noteServerChanges()
{
    const auto changes = m_server.fuzzChanges();
    for (; m_changesNoted < changes.size(); ++m_changesNoted)
        note(QStringLiteral("       server changed ") + QString::fromStdString(changes[m_changesNoted]));
}

void Walker::fail(const QString& why)
{
    if (m_failure || m_seenFaults.contains(why)) return;
    m_seenFaults.insert(why);
    const QString fault = QStringLiteral("step %1: %2").arg(m_step).arg(why);
    noteServerChanges();
    note(QStringLiteral("FAILED ") + fault);
    if (!m_options.logPath.isEmpty() && m_faults.isEmpty())
        if (QWidget* w = appWindow()) w->grab().save(m_options.logPath + QStringLiteral(".png"), "PNG");
    m_faults << fault;
    if (!m_options.keepGoing) m_failure = fault;
}

static qint64 threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void Walker::timed(const QString& what, const std::function<void()>& work)
{
    // Busy is the main thread's own processor time: on a machine crowded with other test programs
    // a turn can wait seconds for a core without the app doing anything wrong. A turn that waits
    // far longer than that is blocked on something and fails too.
    QElapsedTimer t;
    t.start();
    const qint64 cpuBefore = threadCpuMs();
    work();
    const qint64 cpu = threadCpuMs() - cpuBefore, wall = t.elapsed();
    if (cpu > m_options.stallMs || wall > 4 * qint64(m_options.stallMs))
        fail(QStringLiteral("the main thread was busy %1 ms (%2 ms of processor time) with %3").arg(wall).arg(cpu).arg(what));
}

std::optional<QString> Walker::run()
{
    QFile::remove(m_options.logPath);
    m_server.setFuzz(devserver::FuzzOptions{m_options.seed, m_options.fuzzRate, m_options.apiTimeoutMs + 300});
    note(QStringLiteral("walk: seed %1, fuzz %2, %3")
             .arg(m_options.seed)
             .arg(m_options.fuzzRate)
             .arg(m_options.minutes > 0 ? QStringLiteral("%1 minutes").arg(m_options.minutes)
                                        : QStringLiteral("%1 steps").arg(m_options.steps)));
    QElapsedTimer wall;
    wall.start();
    settle();
    check();
    while (!m_failure) {
        if (m_options.minutes > 0 ? wall.elapsed() > qint64(m_options.minutes * 60000) : m_step >= m_options.steps)
            break;
        step();
        ++m_step;
    }
    // What the walk reached, for whoever reads the log.
    QStringList seen(m_screens.begin(), m_screens.end());
    seen.sort();
    note(QStringLiteral("screens seen (%1): %2").arg(seen.size()).arg(seen.join(QStringLiteral(" | "))));
    QStringList reached, unreached;
    for (const QString& c : allScreenClasses()) (m_classes.contains(c) ? reached : unreached) << c;
    note(QStringLiteral("screen classes reached (%1 of %2): %3")
             .arg(reached.size())
             .arg(allScreenClasses().size())
             .arg(reached.join(' ')));
    note(QStringLiteral("screen classes not reached (%1): %2").arg(unreached.size()).arg(unreached.join(' ')));
    note(QStringLiteral("%1 steps in %2 s, %3 server answers changed")
             .arg(m_step)
             .arg(wall.elapsed() / 1000)
             .arg(m_server.fuzzChanges().size()));
    m_server.setFuzz(devserver::FuzzOptions{});
    platform::PeoplePicker::setFileChooser({});
    if (m_faults.isEmpty()) return std::nullopt;
    return m_faults.join('\n') + QStringLiteral("\nwalk it again: ") + m_options.replayCommand(m_step + 1);
}

// ---- what a finger can reach ----

bool Walker::reachable(QWidget* w, QPoint* point) const
{
    return pressable(appWindow(), w, point);
}

QString Walker::describe(QWidget* w) const
{
    QString text;
    if (auto* b = qobject_cast<platform::Button*>(w)) text = b->currentTitle();
    else if (auto* l = qobject_cast<platform::Label*>(w)) text = l->text();
    else if (auto* f = qobject_cast<platform::TextField*>(w)) text = f->placeholderText();
    if (text.isEmpty())
        for (auto* l : w->findChildren<platform::Label*>())
            if (l->isVisible() && !l->text().trimmed().isEmpty()) {
                text = l->text();
                break;
            }
    text = text.simplified();
    if (text.size() > 24) text = text.left(24) + QStringLiteral("…");
    const QRect r = inWindow(w);
    return QStringLiteral("%1 '%2' at %3,%4").arg(QString::fromLatin1(w->metaObject()->className()), text).arg(r.x()).arg(r.y());
}

std::vector<Walker::Target> Walker::tapTargets() const
{
    std::vector<Target> out;
    QWidget* win = appWindow();
    if (!win) return out;
    auto add = [&](QWidget* w) {
        QPoint p;
        if (reachable(w, &p)) out.push_back({w, p, describe(w)});
    };
    for (QWidget* w : win->findChildren<QWidget*>()) {
        if (auto* cell = qobject_cast<platform::TableViewCell*>(w)) {
            QPoint p;
            if (!reachable(cell, &p)) continue;
            // A row's middle often holds its field or button; a finger selects the row on its
            // caption, at the left.
            const QRect r = inWindow(cell) & win->rect();
            const QPoint left(r.x() + std::max(8, r.width() / 8), p.y());
            QWidget* hit = win->childAt(left);
            const bool plain = hit && (hit == cell || cell->isAncestorOf(hit)) && !qobject_cast<platform::TextField*>(hit)
                               && !qobject_cast<platform::Button*>(hit) && !qobject_cast<platform::TextView*>(hit);
            out.push_back({cell, plain ? left : p, describe(cell)});
        } else if (qobject_cast<platform::Button*>(w) || qobject_cast<platform::Switch*>(w)
                   || qobject_cast<ui::QVSwitch*>(w) || qobject_cast<platform::PageControl*>(w)) {
            add(w);
        } else if (auto* s = qobject_cast<platform::SegmentedControl*>(w)) {
            QPoint p;
            if (!reachable(s, &p) || s->numberOfSegments() <= 0) continue;
            const QRect r = inWindow(s);
            for (int i = 0; i < s->numberOfSegments(); ++i) {
                const QPoint at(r.x() + (2 * i + 1) * r.width() / (2 * s->numberOfSegments()), r.center().y());
                QWidget* hit = win->childAt(at);
                if (hit == s || s->isAncestorOf(hit))
                    out.push_back({s, at, QStringLiteral("segment '%1'").arg(s->titleForSegment(i))});
            }
        }
    }
    for (auto* g : win->findChildren<platform::TapGestureRecognizer*>())
        if (g->view()) add(g->view());
    return out;
}

std::vector<Walker::Target> Walker::fieldTargets() const
{
    std::vector<Target> out;
    QWidget* win = appWindow();
    if (!win) return out;
    for (QWidget* w : win->findChildren<QWidget*>()) {
        if (!qobject_cast<platform::TextField*>(w) && !qobject_cast<platform::TextView*>(w)) continue;
        QPoint p;
        if (reachable(w, &p)) out.push_back({w, p, describe(w)});
    }
    return out;
}

std::vector<Walker::Target> Walker::backTargets() const
{
    std::vector<Target> out;
    for (const Target& t : tapTargets()) {
        auto* b = qobject_cast<platform::Button*>(t.widget.data());
        if (b && t.point.y() < kBarHeight && t.point.x() < 100) out.push_back(t);
    }
    return out;
}

std::vector<Walker::Target> Walker::scrollTargets(bool withRefreshOnly) const
{
    std::vector<Target> out;
    QWidget* win = appWindow();
    if (!win) return out;
    for (auto* s : win->findChildren<platform::ScrollView*>()) {
        if (withRefreshOnly && !platform::RefreshHeader::of(s) && !s->findChild<platform::RefreshControl*>()) continue;
        // Reachable where the finger lands: inside the list, over a row or the list itself.
        if (!s->isVisible() || !win->isAncestorOf(s)) continue;
        const QRect r = inWindow(s) & win->rect();
        if (r.height() < 40 || r.width() < 40) continue;
        const QPoint c = r.center();
        QWidget* hit = win->childAt(c);
        if (!hit || (hit != s && !s->isAncestorOf(hit))) continue;
        out.push_back({s, c, describe(s)});
    }
    return out;
}

// ---- actions ----

void Walker::tapAt(QPoint at)
{
    QWidget* win = appWindow();
    QPointer<QWidget> hit = win->childAt(at);
    if (!hit) hit = win;
    const QPoint local = hit->mapFrom(win, at);
    timed(QStringLiteral("a press"), [&] { QTest::mousePress(hit, Qt::LeftButton, Qt::NoModifier, local); });
    if (hit) timed(QStringLiteral("a release"), [&] { QTest::mouseRelease(hit, Qt::LeftButton, Qt::NoModifier, local); });
}

QString Walker::randomText()
{
    static const QString chinese = QStringLiteral("张三李四王五赵六成都市锦江区春熙路号楼单元室房价首付月供客户");
    static const QStringList emoji = {QStringLiteral("😀"), QStringLiteral("👍🏽"), QStringLiteral("🏠"),
                                      QStringLiteral("👨‍👩‍👧"), QStringLiteral("🇨🇳")};
    QString s;
    switch (pick(8)) {
    case 0:
        for (int i = 1 + pick(20); i > 0; --i) s += QChar('0' + pick(10));
        break;
    case 1:
        s = QStringLiteral("138");
        for (int i = 0; i < 8; ++i) s += QChar('0' + pick(10));
        break;
    case 2:
        for (int i = 1 + pick(12); i > 0; --i) s += chinese.at(pick(int(chinese.size())));
        break;
    case 3:
        for (int i = 1 + pick(5); i > 0; --i) s += emoji.at(pick(int(emoji.size())));
        break;
    case 4: s = QStringList{QStringLiteral("12.50"), QStringLiteral("-5"), QStringLiteral("0.000001"),
                            QStringLiteral("1e9"), QStringLiteral("00"), QStringLiteral("99999999999")}
                    .at(pick(6));
        break;
    case 5: s = QStringList{QStringLiteral("a@b.c"), QStringLiteral("  "), QStringLiteral("%@%s"),
                            QStringLiteral("\u202e反向"), QStringLiteral("O'Brien & \"co\"")}
                    .at(pick(5));
        break;
    case 6:
        while (s.size() < 300) s += QStringLiteral("很长的输入 long input 123 ");
        break;
    default:
        for (int i = 1 + pick(10); i > 0; --i) s += QChar('a' + pick(26));
        break;
    }
    return s;
}

void Walker::typeInto(const Target& field)
{
    tapAt(field.point);
    QPointer<QWidget> w = field.widget;
    if (!w) return;
    if (auto* f = qobject_cast<platform::TextField*>(w.data())) {
        timed(QStringLiteral("focusing a field"), [&] {
            f->setFocus();
            f->becomeFirstResponder();
        });
    } else {
        w->setFocus();
    }
    // A code just sent: the broker reads it off the message and types it, most of the time.
    const bool typesCode = m_freshCodeSteps > 0 && pick(10) < 8;
    const int how = typesCode ? 2 : pick(10);
    if (how == 0) {
        // A very long paste.
        QString text;
        while (text.size() < 20000) text += QStringLiteral("粘贴的很长文本 pasted 0123456789 ");
        QGuiApplication::clipboard()->setText(text);
        note(QStringLiteral("       paste %1 characters").arg(text.size()));
        if (w) timed(QStringLiteral("a paste"), [&] { QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier); });
        return;
    }
    if (how == 1) {
        note(QStringLiteral("       backspace x5"));
        for (int i = 0; i < 5 && w; ++i) timed(QStringLiteral("a backspace"), [&] { QTest::keyClick(w, Qt::Key_Backspace); });
        return;
    }
    QString text = randomText();
    if (how <= 5) {
        // A right answer: a number, the password, or the code just sent to the number typed last.
        // A form that fills in the number itself (the logged-in reset) wants the code sent to
        // one of the known numbers, not to the number typed last.
        QStringList right = m_hooks.rightTexts;
        QStringList phones{m_lastPhone};
        for (const QString& t : m_hooks.rightTexts)
            if (!phones.contains(t)) phones << t;
        for (const QString& phone : phones) {
            const QString code = m_hooks.smsCode && !phone.isEmpty() ? m_hooks.smsCode(phone) : QString();
            if (!code.isEmpty()) right << code << code;
        }
        if (!right.isEmpty()) text = right.at(pick(int(right.size())));
        if (typesCode) text = m_freshCode;
        auto* f = qobject_cast<platform::TextField*>(w.data());
        const QStringList fits = m_hooks.answersFor && f ? m_hooks.answersFor(f->placeholderText(), m_freshCodeSteps > 0 ? m_freshPhone : m_lastPhone) : QStringList();
        if (!fits.isEmpty()) text = fits.at(pick(int(fits.size())));
        // A right answer replaces what the field held, as a broker who knows it would.
        // Select all as the phone's menu offers it (a test's Ctrl+A arrives as the letter a).
        note(QStringLiteral("       select all, delete"));
        if (w) timed(QStringLiteral("selecting all"), [&] {
            if (auto* f = qobject_cast<QLineEdit*>(w.data())) f->selectAll();
            else if (auto* v = qobject_cast<QPlainTextEdit*>(w.data())) v->selectAll();
        });
        if (w) timed(QStringLiteral("a delete"), [&] { QTest::keyClick(w, Qt::Key_Backspace); });
    }
    static const QRegularExpression mobile(QStringLiteral("^1\\d{10}$"));
    if (mobile.match(text).hasMatch()) m_lastPhone = text;
    note(QStringLiteral("       text \"%1\"").arg(text.size() > 40 ? text.left(40) + QStringLiteral("…") : text));
    // ASCII as key presses, everything else as the input method commits it.
    QString ascii;
    auto flushAscii = [&] {
        for (QChar c : ascii)
            if (w) timed(QStringLiteral("a key"), [&] { QTest::keyClick(w, c.toLatin1()); });
        ascii.clear();
    };
    QString wide;
    auto flushWide = [&] {
        if (wide.isEmpty() || !w) return;
        QInputMethodEvent e;
        e.setCommitString(wide);
        timed(QStringLiteral("an input method commit"), [&] { QCoreApplication::sendEvent(w, &e); });
        wide.clear();
    };
    for (QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
            flushWide();
            ascii += c;
        } else {
            flushAscii();
            wide += c;
        }
    }
    flushAscii();
    flushWide();
    if (how <= 5 && w && fieldText(w) != text)
        note(QStringLiteral("       the field holds \"%1\"").arg(fieldText(w).left(40)));
    if (w && pick(4) == 0) {
        note(QStringLiteral("       return"));
        timed(QStringLiteral("the return key"), [&] { QTest::keyClick(w, Qt::Key_Return); });
    }
}

void Walker::drag(QWidget* w, QPoint from, QPoint to)
{
    QPointer<QWidget> guard(w);
    timed(QStringLiteral("a drag"), [&] {
        QTest::mousePress(guard, Qt::LeftButton, Qt::NoModifier, from, 16);
        for (int i = 1; i <= 8 && guard; ++i) QTest::mouseMove(guard, from + (to - from) * i / 8, 16);
        // A pause before lifting the finger: the content stops instead of flinging.
        if (guard) QTest::mouseRelease(guard, Qt::LeftButton, Qt::NoModifier, to, 400);
    });
}

void Walker::pull(const Target& list)
{
    auto* s = qobject_cast<platform::ScrollView*>(list.widget.data());
    if (!s) return;
    timed(QStringLiteral("scrolling to the top"), [&] { s->setContentOffset(s->minimumContentOffset()); });
    if (!list.widget) return;
    const int x = s->width() / 2;
    drag(s, QPoint(x, 20), QPoint(x, std::min(s->height() - 5, 220)));
}

void Walker::scrollToEnd(const Target& list)
{
    auto* s = qobject_cast<platform::ScrollView*>(list.widget.data());
    if (!s) return;
    timed(QStringLiteral("scrolling to the end"), [&] { s->setContentOffset(s->maximumContentOffset()); });
    if (!list.widget) return;
    const int x = s->width() / 2;
    // And past it, as a thumb does.
    drag(s, QPoint(x, s->height() - 10), QPoint(x, std::max(10, s->height() - 200)));
}

void Walker::scrollOnePage(const Target& list)
{
    auto* s = qobject_cast<platform::ScrollView*>(list.widget.data());
    if (!s) return;
    // Rows in the middle of a long screen show only this way: the end skips past them.
    const int x = s->width() / 2;
    const int from = std::max(20, s->height() - 20);
    drag(s, QPoint(x, from), QPoint(x, std::max(10, from - s->height() * 2 / 3)));
}

void Walker::turnWheel(const Target& list, int notches)
{
    QWidget* win = appWindow();
    if (!win || !list.widget) return;
    // The pointer rests where the list was found; each notch goes to whatever lies there then.
    for (int i = 0; i < std::abs(notches) && !m_failure; ++i) {
        QPointer<QWidget> hit = win->childAt(list.point);
        if (!hit) hit = win;
        const QPointF local = hit->mapFrom(win, list.point);
        QWheelEvent e(local, hit->mapToGlobal(local), QPoint(), QPoint(0, notches > 0 ? -120 : 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&e);
        timed(QStringLiteral("a wheel notch"), [&] { if (hit) qApp->notify(hit, &e); });
    }
}

void Walker::pressKey(Qt::Key key)
{
    QPointer<QWidget> to = QApplication::focusWidget();
    if (!to) to = appWindow();
    if (!to) return;
    timed(QStringLiteral("a key"), [&] { if (to) QTest::keyClick(to, key); });
}

void Walker::swipe(const Target& list)
{
    auto* s = list.widget.data();
    if (!s) return;
    const QPoint local = s->mapFrom(appWindow(), list.point);
    const int w = s->width();
    const bool left = pick(2) == 0;
    drag(s, QPoint(left ? w * 4 / 5 : w / 5, local.y()), QPoint(left ? w / 5 : w * 4 / 5, local.y()));
}

void Walker::letTimePass(double seconds)
{
    auto* fake = dynamic_cast<platform::FakeClock*>(&platform::Clock::current());
    if (!fake) return;
    // A second at a time, so that timers fire in their order and the screen is looked at between.
    for (double done = 0; done < seconds && !m_failure; done += 1.0) {
        const double now = std::min(1.0, seconds - done);
        timed(QStringLiteral("app time passing"), [&] { fake->advanceSeconds(now); });
        settle();
        check();
    }
}

void Walker::deliverPush()
{
    static const QStringList alerts = {QString(), QStringLiteral("   "), QStringLiteral("您有新的客户消息"),
                                       QStringLiteral("\u202e消息")};
    QVariantMap aps;
    switch (pick(5)) {
    case 0: aps[QStringLiteral("alert")] = alerts.at(pick(int(alerts.size()))); break;
    case 1: aps[QStringLiteral("alert")] = QString(3000, QChar(0x6D88)); break;
    case 2: aps[QStringLiteral("alert")] = QVariantList{1, 2}; break;
    case 3: aps[QStringLiteral("alert")] = QVariantMap{{QStringLiteral("body"), QVariant()}}; break;
    default: aps[QStringLiteral("title")] = QStringLiteral("标题"); aps[QStringLiteral("badge")] = -3; break;
    }
    note(QStringLiteral("       push %1").arg(aps.keys().join(',')));
    timed(QStringLiteral("a push"), [&] {
        platform::Application::instance()->deliverRemoteNotification({{QStringLiteral("aps"), aps}});
    });
}

void Walker::backgroundAndBack()
{
    auto* app = platform::Application::instance();
    timed(QStringLiteral("going to the background"), [&] { app->enterBackground(); });
    letTimePass(1 + pick(120));
    timed(QStringLiteral("coming back"), [&] { app->enterForeground(); });
}

void Walker::pickersAnswerAtRandom()
{
    // What the picture picker and the composer hand back if the next tap opens them.
    switch (pick(4)) {
    case 0: platform::ImagePicker::setTestImage(QImage()); break;   // cancelled
    case 1: {
        QImage photo(1600, 1000, QImage::Format_RGB32);
        photo.fill(QColor(40 + pick(200), 90, 160));
        platform::ImagePicker::setTestImage(photo);
        break;
    }
    case 2: {
        QImage tall(3, 2000, QImage::Format_ARGB32);
        tall.fill(Qt::transparent);
        platform::ImagePicker::setTestImage(tall);
        break;
    }
    default: platform::ImagePicker::setTestImage(QImage(20, 20, QImage::Format_RGB32)); break;
    }
    platform::ImagePicker::setCameraAvailableForTesting(pick(2) == 0);
    using R = platform::MessageComposeViewController::Result;
    platform::MessageComposeViewController::setTestSendResult(std::vector<R>{R::Sent, R::Cancelled, R::Failed}[size_t(pick(3))]);

    // The contact picker lists the address book it finds when it opens: ordinary people, odd ones
    // or nobody. With nobody it offers another file: the broker picks the odd one or cancels. The
    // walk picks a person, cancels or opens the file by tapping the picker like any screen.
    const int book = pick(3);
    const QString bookPath = platform::PeoplePicker::addressBookPath();
    if (book != m_addressBook && !bookPath.isEmpty()) {
        m_addressBook = book;
        QFile::remove(bookPath);
        QFile f(bookPath);
        if (book != 2 && f.open(QIODevice::WriteOnly)) f.write(addressBook(book));
    }
    const QString otherPath = bookPath.isEmpty() ? QString() : bookPath + QStringLiteral(".other.vcf");
    if (!otherPath.isEmpty() && !QFile::exists(otherPath)) {
        QFile f(otherPath);
        if (f.open(QIODevice::WriteOnly)) f.write(addressBook(1));
    }
    const bool choosesFile = pick(2) == 0;
    platform::PeoplePicker::setFileChooser([otherPath, choosesFile] { return choosesFile ? otherPath : QString(); });
}

void Walker::noteScreenClasses()
{
    auto* app = platform::Application::instance();
    if (!app) return;
    std::vector<std::shared_ptr<platform::ViewController>> todo{app->rootViewController()};
    while (!todo.empty()) {
        auto vc = todo.back();
        todo.pop_back();
        if (!vc) continue;
        if (showing(*vc) && !m_classes.contains(screenClass(*vc))) {
            m_classes.insert(screenClass(*vc));
            note(QStringLiteral("       reached %1").arg(screenClass(*vc)));
        }
        for (const auto& child : vc->childViewControllers()) todo.push_back(child);
        todo.push_back(vc->presentedViewController());
    }
}

void Walker::noteSmsCodes()
{
    if (m_freshCodeSteps > 0) --m_freshCodeSteps;
    if (!m_hooks.smsCode) return;
    QStringList phones{m_lastPhone};
    for (const QString& t : m_hooks.rightTexts)
        if (!phones.contains(t)) phones << t;
    for (const QString& phone : phones) {
        if (phone.isEmpty()) continue;
        const QString code = m_hooks.smsCode(phone);
        if (code.isEmpty() || m_codesSeen.value(phone) == code) continue;
        m_codesSeen[phone] = code;
        m_freshCode = code;
        m_freshPhone = phone;
        m_freshCodeSteps = 20;
        note(QStringLiteral("       the server sent %1 the code %2").arg(phone, code));
    }
}

QString Walker::fieldText(QWidget* w)
{
    if (auto* f = qobject_cast<platform::TextField*>(w)) return f->text();
    if (auto* v = qobject_cast<platform::TextView*>(w)) return v->toPlainText();
    return {};
}

bool Walker::showing(const platform::ViewController& vc)
{
    if (vc.isVisible()) return true;
    // A screen a parent lays into its own view (a picker over a form) has no appearance of its
    // own: it shows while its view does.
    const platform::View* view = vc.viewIfLoaded();
    QWidget* win = appWindow();
    return vc.parentViewController() && view && win && view->isVisible() && win->isAncestorOf(view);
}

std::shared_ptr<platform::ViewController> Walker::topScreen()
{
    auto* app = platform::Application::instance();
    if (!app) return nullptr;
    std::shared_ptr<platform::ViewController> top;
    int topDepth = -1;
    std::vector<std::pair<std::shared_ptr<platform::ViewController>, int>> todo{{app->rootViewController(), 0}};
    while (!todo.empty()) {
        auto [vc, depth] = todo.back();
        todo.pop_back();
        if (!vc) continue;
        if (showing(*vc) && depth > topDepth) {
            top = vc;
            topDepth = depth;
        }
        for (const auto& child : vc->childViewControllers()) todo.push_back({child, depth + 1});
        todo.push_back({vc->presentedViewController(), depth + 1});
    }
    return top;
}

QString Walker::topScreenClass() const
{
    const auto top = topScreen();
    return top ? screenClass(*top) : QString();
}

// ---- the fault table ----

namespace {

struct RequestFailure {
    const char* name;
    std::optional<devserver::Fault> fault;  // none: the server is gone
};

const std::vector<RequestFailure>& requestFailures()
{
    static const std::vector<RequestFailure> all = {
        {"the server gone", std::nullopt},
        {"dropped after it was sent", fault([](devserver::Fault& f) { f.drop = true; })},
        {"status 500", fault([](devserver::Fault& f) { f.httpStatus = 500; })},
        {"a body that is not JSON", fault([](devserver::Fault& f) { f.body = devserver::Fault::Body::NotJson; })},
    };
    return all;
}

// The requests that only read what the server holds: a screen they open may be opened again
// from another answer without doing anything twice.
bool onlyReads(const QStringList& paths)
{
    static const QSet<QString> reads = {
        QStringLiteral("home/citylist"),          QStringLiteral("home/houselist"),
        QStringLiteral("home/newslist"),          QStringLiteral("home/arealist"),
        QStringLiteral("home/housedetail"),       QStringLiteral("home/activityrule"),
        QStringLiteral("home/msglist"),           QStringLiteral("home/getnewmsgno"),
        QStringLiteral("customer/getcustomerlist"), QStringLiteral("customer/getcustomerdetail"),
        QStringLiteral("wealth/getwallet"),       QStringLiteral("wealth/getincomelist"),
        QStringLiteral("wealth/gettransferlist"), QStringLiteral("wealth/getdebitcardinfo"),
        QStringLiteral("wealth/getsharinglist"),  QStringLiteral("wealth/getrankinglist"),
        QStringLiteral("user/getuserinfo"),
    };
    return !paths.isEmpty() && std::all_of(paths.begin(), paths.end(), [](const QString& p) { return reads.contains(p); });
}

}  // namespace

void Walker::compareWithZeros(const QString& screen, const QString& what, const std::vector<FailedOpen>& failed,
                              const std::function<void()>& action)
{
    // The screen opened as the server answers, then from an answer of zeros and empty lists: a
    // figure is a place where the two differ (a count of the broker's own picks is no answer's).
    const QString opened = failed.front().screen;
    std::optional<rules::PlacedTexts> answered, zeroed;
    for (const bool zeros : {false, true}) {
        const QSet<const void*> layersBefore = layersUp();
        if (zeros) {
            devserver::Fault fault;
            fault.body = devserver::Fault::Body::Zeroed;
            for (const std::string& path : devserver::DevServer::apiPaths()) m_server.setFault(path, fault);
        }
        action();
        settle();
        m_server.clearFaults();
        const auto top = topScreen();
        if (top && screenClass(*top) == opened) (zeros ? zeroed : answered) = rules::textsByPlace(*top);
        // What the answers raised is no part of the table.
        for (const auto& alert : platform::AlertView::visibleAlerts())
            if (!layersBefore.contains(alert.get())) alert->dismiss();
        if (platform::ProgressHUD::isVisible() && platform::ProgressHUD::kind() != platform::ProgressHUD::Kind::Spinner)
            platform::ProgressHUD::dismiss();
        settle();
        if (!returnTo(screen)) return;
    }
    if (!answered || !zeroed) {
        note(QStringLiteral("table: %1 did not open %2 again").arg(what, opened));
        return;
    }
    note(QStringLiteral("table: %1 opened %2 from its answer and from an answer of zeros").arg(what, opened));
    rules::PlacedTexts figures;
    for (auto it = zeroed->begin(); it != zeroed->end(); ++it)
        if (answered->value(it.key()) != it.value()) figures.insert(it.key(), it.value());
    for (const FailedOpen& f : failed)
        for (const QString& miss : rules::figuresAsIfZero(f.texts, figures))
            fail(QStringLiteral("%1 (%2) on %3: %4 looks loaded from zeros: a figure %5")
                     .arg(f.failure, what, screen, opened, miss));
}

bool Walker::actFailing(const QString& what, const QString& failure, const std::optional<devserver::Fault>& fault,
                        const std::function<void()>& action, bool* sent)
{
    const QString screen = topScreenClass();
    QSet<const void*> alertsBefore;
    for (const auto& alert : platform::AlertView::visibleAlerts()) alertsBefore.insert(alert.get());
    const int exchanges = m_failedExchanges;
    m_pathsFailed.clear();
    // The server's figures before the act: a figure the failure changed must be one of their
    // fields as the server now holds it. Nothing asked since the last look: nothing to add.
    if (const size_t asked = m_server.requests().size(); asked != m_heldAt) {
        rules::addFigures(m_heldBefore, serverHolds());
        m_heldAt = asked;
    }
    {
        // Whatever the screen asks meanwhile fails the same way, as it would with that server.
        std::optional<ServerGone> gone;
        if (fault)
            for (const std::string& path : devserver::DevServer::apiPaths()) m_server.setFault(path, *fault);
        else
            gone.emplace();
        m_failing = QStringLiteral("%1 (%2)").arg(failure, what);
        action();
        settle();
        m_failing.clear();
        // A screen the action opened, as its failed load left it, for the model of zeros.
        m_failedOpen.reset();
        if (const auto top = topScreen(); top && screenClass(*top) != screen && lies(screen))
            m_failedOpen = FailedOpen{screenClass(*top), failure, rules::textsByPlace(*top)};
        m_server.clearFaults();
    }
    *sent = m_failedExchanges > exchanges;
    m_actionLeftScreen = topScreenClass() != screen;
    if (!*sent) return true;
    QStringList raised;
    std::vector<std::shared_ptr<platform::AlertView>> toClose;
    for (const auto& alert : platform::AlertView::visibleAlerts()) {
        if (alertsBefore.contains(alert.get())) continue;
        raised << QStringLiteral("\"%1\" / \"%2\"").arg(alert->title(), alert->message());
        toClose.push_back(alert);
    }
    for (const QString& said : raised) note(QStringLiteral("       alert %1").arg(said));
    if (platform::ProgressHUD::isVisible() && platform::ProgressHUD::kind() != platform::ProgressHUD::Kind::Spinner)
        note(QStringLiteral("       mark \"%1\"").arg(platform::ProgressHUD::status()));
    if (raised.size() > 1)
        fail(QStringLiteral("%1 on %2: %3 alerts for one failure: %4")
                 .arg(failure + QStringLiteral(" (") + what + ')', screen)
                 .arg(raised.size())
                 .arg(raised.join(QStringLiteral(", "))));
    for (const QString& twice : rules::alertsSaidTwice()) fail(twice);
    // A mark the failure left on the progress indicator goes with the app time the walk lets pass.
    if (platform::ProgressHUD::isVisible() && platform::ProgressHUD::kind() != platform::ProgressHUD::Kind::Spinner)
        platform::ProgressHUD::dismiss();
    // The broker closes them, with their cancel or their one button.
    for (const auto& alert : toClose) {
        if (!alert->isVisible() || !alert->widget()) continue;
        const int index = std::max(0, alert->cancelButtonIndex());
        auto* button = alert->widget()->findChild<platform::Button*>(QStringLiteral("alertButton%1").arg(index));
        QPoint at;
        if (button && reachable(button, &at)) tapAt(at);
    }
    settle();
    m_actionLeftScreen = topScreenClass() != screen;
    // Back where the action was done, for the next failure.
    return returnTo(screen);
}

void Walker::escape()
{
    // As the keyboard gives it: to the window, which hands it to whatever has the keys there.
    timed(QStringLiteral("the escape key"), [] { key(Qt::Key_Escape); });
}

bool Walker::lies(const QString& screen)
{
    for (auto vc = topScreen(); vc;) {
        if (screenClass(*vc) == screen) return true;
        const auto nav = vc->navigationController();
        if (nav)
            for (const auto& under : nav->viewControllers())
                if (under && screenClass(*under) == screen) return true;
        auto presenting = nav ? nav->presentingViewController() : nullptr;
        vc = presenting ? presenting : vc->presentingViewController();
    }
    return false;
}

bool Walker::returnTo(const QString& screen)
{
    // A picker or a presented list closes with Escape, a pushed screen with its back button; a
    // screen that is gone (a picker that closed on its pick) is not looked for further back.
    for (int tries = 0; topScreenClass() != screen && lies(screen) && tries < 3; ++tries) {
        escape();
        settle();
        if (topScreenClass() == screen) break;
        const auto backs = backTargets();
        if (backs.empty()) continue;
        tapAt(backs.front().point);
        settle();
    }
    return topScreenClass() == screen;
}

bool Walker::scrollOnToEnd()
{
    for (const Target& t : scrollTargets(false)) {
        auto* list = qobject_cast<platform::ScrollView*>(t.widget.data());
        if (!list) continue;
        const QPointF at = list->contentOffset(), end = list->maximumContentOffset();
        if (end.y() - at.y() < 1) continue;
        note(QStringLiteral("table: on to the end of ") + t.what);
        // Without the fling that asks for the next page there.
        timed(QStringLiteral("scrolling to the end"), [&] { list->setContentOffset(QPointF(at.x(), end.y())); });
        settle();
        return true;
    }
    return false;
}

bool Walker::hasUnfinishedTries() const
{
    const int kinds = int(requestFailures().size());
    return std::any_of(m_failuresTried.begin(), m_failuresTried.end(), [kinds](int done) { return done < kinds; });
}

bool Walker::canGoBack()
{
    const auto top = topScreen();
    if (!top) return false;
    if (top->presentingViewController()) return true;
    const auto nav = top->navigationController();
    if (!nav) return false;
    return nav->viewControllers().size() > 1 || nav->presentingViewController() != nullptr;
}

QSet<const void*> Walker::layersUp()
{
    QSet<const void*> up;
    for (const auto& alert : platform::AlertView::visibleAlerts()) up.insert(alert.get());
    for (const auto& sheet : platform::ActionSheet::visibleSheets()) up.insert(sheet.get());
    return up;
}

bool Walker::answerRaisedLayer(const QSet<const void*>& before)
{
    QWidget* win = appWindow();
    if (!win) return false;
    // A question: a cancel and a choice that goes on (the first after the cancel).
    for (const auto& alert : platform::AlertView::visibleAlerts()) {
        if (before.contains(alert.get()) || !alert->widget()) continue;
        const int cancel = alert->cancelButtonIndex();
        if (cancel < 0 || alert->buttonTitles().size() < 2) continue;
        const int index = cancel == 0 ? 1 : 0;
        auto* button = alert->widget()->findChild<platform::Button*>(QStringLiteral("alertButton%1").arg(index));
        QPoint at;
        if (!button || !reachable(button, &at)) continue;
        note(QStringLiteral("       answer \"%1\" with %2").arg(alert->title(), button->currentTitle()));
        tapAt(at);
        settle();
        return true;
    }
    // A sheet: its first choice that is not the cancel.
    for (const auto& sheet : platform::ActionSheet::visibleSheets()) {
        if (before.contains(sheet.get())) continue;
        const QStringList titles = sheet->buttonTitles();
        const int cancel = sheet->cancelButtonIndex();
        const int index = cancel == 0 ? 1 : 0;
        if (index >= titles.size() || index == cancel) continue;
        for (auto* b : win->findChildren<platform::Button*>()) {
            if (b->currentTitle() != titles.at(index)) continue;
            bool inSheet = false;
            for (QWidget* p = b->parentWidget(); p && p != win && !inSheet; p = p->parentWidget())
                inSheet = p->objectName() == QLatin1String("actionSheet");
            QPoint at;
            if (!inSheet || !reachable(b, &at)) continue;
            note(QStringLiteral("       choose %1").arg(b->currentTitle()));
            tapAt(at);
            settle();
            return true;
        }
    }
    return false;
}

bool Walker::failEachRequestHere()
{
    api::HttpClient::setExchangeEndedHook(
        [this](const QString& path, const std::function<void()>& deliver) { failureDelivered(path, deliver); });
    settle();
    const QString screen = topScreenClass();
    m_topScreen = screen;
    m_heldBefore.clear();
    m_heldAt = 0;
    QWidget* win = appWindow();
    bool home = !screen.isEmpty() && win;
    // A form is filled in with right answers where the walk knows them (and the field is empty),
    // so that its main button sends what it is for.
    if (home && m_hooks.answersFor) {
        for (const Target& t : fieldTargets()) {
            auto* f = qobject_cast<platform::TextField*>(t.widget.data());
            if (!f || !f->text().isEmpty()) continue;
            // A list's search is no entry of a form (and a list being searched takes no taps).
            bool search = false;
            for (QWidget* p = f->parentWidget(); p && !search; p = p->parentWidget()) search = p->inherits("platform::SearchBar");
            if (search) continue;
            const QStringList fits = m_hooks.answersFor(f->placeholderText(), m_lastPhone);
            if (fits.isEmpty()) continue;
            tapAt(t.point);
            if (!t.widget) continue;
            f->setFocus();
            timed(QStringLiteral("typing"), [&] { typeKeys(fits.first()); });
            static const QRegularExpression mobile(QStringLiteral("^1\\d{10}$"));
            if (mobile.match(fits.first()).hasMatch()) m_lastPhone = fits.first();
            settle();
        }
    }
    // What the screen's form holds now: a control that asked nothing of the server with other
    // entries (a booking's submit before its client was picked) is tried again with these.
    QStringList entries;
    if (const auto top = home ? topScreen() : nullptr)
        for (const QString& line : rules::heldState(*top))
            if (line.startsWith(QLatin1String("field ")) || line.startsWith(QLatin1String("text #"))
                || line.startsWith(QLatin1String("switch ")) || line.startsWith(QLatin1String("segment "))
                || line.startsWith(QLatin1String("selected ")))
                entries << line;
    const QString form = entries.join('\n');
    int listsScrolled = 0;
    while (home && !m_failure) {
        // The targets are found again after each try: a try may build the screen's views anew.
        struct Try {
            QString key, what;
            Target target;
            std::function<void(const Target&)> action;
            bool tap = false;   // a list's pull or end otherwise
        };
        std::vector<Try> tries;
        // The lists first: a tap may close the screen for good. A list is the same one whatever
        // row it shows first: it is told by its place.
        auto listKey = [this](const Target& t) {
            const QRect r = inWindow(t.widget);
            return QStringLiteral("%1|%2 at %3,%4").arg(m_topScreen, QString::fromLatin1(t.widget->metaObject()->className()))
                .arg(r.x()).arg(r.y());
        };
        for (const Target& t : scrollTargets(true))
            tries.push_back({QStringLiteral("pull ") + listKey(t), QStringLiteral("a pull of ") + t.what, t,
                             [this](const Target& at) { pull(at); }});
        for (const Target& t : scrollTargets(false))
            tries.push_back({QStringLiteral("end ") + listKey(t), QStringLiteral("a scroll to the end of ") + t.what, t,
                             [this](const Target& at) { scrollToEnd(at); }});
        for (const Target& t : tapTargets()) {
            // Neither back nor another tab can be undone; an alert or a sheet up is the tour's own.
            // The bar's left button goes back only where there is a way back: at the root of a
            // tab it is the screen's own (the messages).
            bool skip = t.point.y() < kBarHeight && t.point.x() < 100 && canGoBack();
            for (QWidget* p = t.widget; p && !skip; p = p->parentWidget())
                skip = p->inherits("ui::CustomTabBar") || p->inherits("platform::Overlay");
            if (skip) continue;
            // The rows of a list of records do alike: a row, or a control in a row, is tried once
            // for all of its kind on that screen.
            QString key = touchKey(t);
            for (QWidget* p = t.widget; p; p = p->parentWidget())
                if (auto* cell = qobject_cast<platform::TableViewCell*>(p);
                    // A menu's plain rows each do something else.
                    cell && !cell->inherits("ui::TableViewCell") && qstrcmp(cell->metaObject()->className(), "platform::TableViewCell") != 0) {
                    auto* b = qobject_cast<platform::Button*>(t.widget.data());
                    key = QStringLiteral("%1|%2 in %3 %4")
                              .arg(m_topScreen, QString::fromLatin1(t.widget->metaObject()->className()),
                                   QString::fromLatin1(cell->metaObject()->className()),
                                   b ? b->currentTitle() : QString());
                    break;
                }
            tries.push_back({QStringLiteral("tap ") + key, QStringLiteral("a tap on ") + t.what, t,
                             [this](const Target& at) { tapAt(at.point); }, true});
        }
        const int kinds = int(requestFailures().size());
        const auto next = std::find_if(tries.begin(), tries.end(), [&](const Try& t) {
            if (m_failuresTried.value(t.key) < kinds) return true;
            const auto quiet = m_quietWith.constFind(t.key);
            return quiet != m_quietWith.constEnd() && !quiet->contains(form);
        });
        if (next == tries.end()) {
            // Everything in view is tried: on to the rows and buttons at the end of a list.
            if (listsScrolled++ < kMostLists && scrollOnToEnd()) continue;
            break;
        }
        const Try t = *next;
        // A try that left its screen for good under one failure goes on with the next ones
        // when the screen shows again.
        const int firstKind = m_failuresTried.value(t.key) < kinds ? m_failuresTried.value(t.key) : 0;
        const auto top = topScreen();
        const QStringList held = top ? rules::heldState(*top) : QStringList();
        // What a finger can reach now: a layer that opens changes it (a layer raised over the
        // screen and hidden again may leave the views in another order).
        auto reach = [this] {
            QStringList all;
            for (const Target& target : tapTargets()) all << target.what;
            all.sort();
            return all;
        };
        const QStringList reachBefore = reach();
        const QSet<const void*> layersBeforeTry = layersUp();
        // A list is scrolled back to where the tour left it after its pull or end, so that the
        // rows the tour brought into view are tried too.
        auto* list = t.tap ? nullptr : qobject_cast<platform::ScrollView*>(t.target.widget.data());
        const QPointF offsetBefore = list ? list->contentOffset() : QPointF();
        QPointer<platform::ScrollView> listTried = list;
        // A question or a sheet of choices that the tap raises stands between the control and
        // its request: it is answered with its choice that goes on, as part of the try.
        bool answered = false;
        const std::function<void()> action = [&] {
            const int exchanges = m_failedExchanges;
            QSet<const void*> layersBefore = layersUp();
            t.action(t.target);
            if (!t.tap) return;
            for (int layers = 0; layers < 2 && m_failedExchanges == exchanges; ++layers) {
                settle();
                if (!answerRaisedLayer(layersBefore)) break;
                answered = true;
                layersBefore = layersUp();
            }
        };
        std::vector<FailedOpen> opened;   // the screens the control opened whose loads failed
        for (int kind = firstKind; kind < kinds; ++kind) {
            const RequestFailure& failure = requestFailures()[size_t(kind)];
            m_failuresTried[t.key] = kind + 1;
            bool sent = false;
            m_tryingList = !t.tap;
            home = actFailing(t.what, QString::fromUtf8(failure.name), failure.fault, action, &sent);
            m_tryingList = false;
            if (m_failedOpen && sent && onlyReads(m_pathsFailed)) opened.push_back(*m_failedOpen);
            note(QStringLiteral("table: %1 on %2 under %3: %4").arg(t.what, screen, QString::fromUtf8(failure.name),
                                                                 sent ? QStringLiteral("sent") : QStringLiteral("nothing sent")));
            if (!home || m_failure) break;
            if (sent) {
                m_quietWith.remove(t.key);
                // A failure may drop, as the screen is meant to, what made the request (a picked
                // photo goes back when its upload fails): the next failure then asks something
                // else. The stop sets the screen up again for it, once.
                const auto firstBefore = m_firstPathOf.constFind(t.key);
                if (firstBefore == m_firstPathOf.constEnd()) {
                    m_firstPathOf.insert(t.key, m_pathsFailed.value(0));
                } else if (!m_pathsFailed.contains(*firstBefore) && !m_setUpAgain.contains(QStringLiteral("%1|%2").arg(t.key).arg(kind))) {
                    m_setUpAgain.insert(QStringLiteral("%1|%2").arg(t.key).arg(kind));
                    note(QStringLiteral("table: %1 asked %2 and not %3: its stop sets it up again")
                             .arg(t.what, m_pathsFailed.join(','), *firstBefore));
                    m_failuresTried[t.key] = kind;
                    m_stopSpoiled = true;
                    home = false;
                    break;
                }
                continue;
            }
            m_failuresTried[t.key] = kinds;
            m_quietWith[t.key].insert(form);
            // It asks nothing of the server: what it did is undone. A list stays where it went
            // (a drag on a short menu may have chosen its row); a layer a tap opened is closed,
            // a screen it opened is left, and a mark it set (or a menu it dropped) is tapped off;
            // a question answered is not asked again.
            if (!t.tap) {
                home = returnTo(screen);
                break;
            }
            auto leftOver = [&] {
                return answered ? !(layersUp() - layersBeforeTry).isEmpty() : reach() != reachBefore;
            };
            for (int layers = 0; layers < 2 && topScreenClass() == screen && leftOver(); ++layers) {
                escape();
                settle();
            }
            returnTo(screen);
            // Only where the control still lies: a cancel that hid itself is not tapped through
            // to what lay under it.
            QPoint still;
            if (!answered && !m_actionLeftScreen && topScreenClass() == screen
                && (reach() != reachBefore || (topScreen() && rules::heldState(*topScreen()) != held))
                && reachable(t.target.widget, &still) && still == t.target.point) {
                t.action(t.target);
                settle();
            }
            if (platform::ProgressHUD::isVisible() && platform::ProgressHUD::kind() != platform::ProgressHUD::Kind::Spinner)
                platform::ProgressHUD::dismiss();
            // A question answered did what it asked (the cache emptied): the screen may show
            // other figures now, but nothing of the try is left over it.
            home = topScreenClass() == screen && !leftOver();
            break;
        }
        if (home && !m_failure && !opened.empty() && !m_zeroModelled.contains(t.key)) {
            m_zeroModelled.insert(t.key);
            compareWithZeros(screen, t.what, opened, action);
            home = topScreenClass() == screen;
        }
        if (listTried && home) {
            timed(QStringLiteral("scrolling back"), [&] {
                const QPointF lo = listTried->minimumContentOffset(), hi = listTried->maximumContentOffset();
                listTried->setContentOffset(QPointF(std::clamp(offsetBefore.x(), lo.x(), std::max(lo.x(), hi.x())),
                                                    std::clamp(offsetBefore.y(), lo.y(), std::max(lo.y(), hi.y()))));
            });
            settle();
        }
    }
    api::HttpClient::setExchangeEndedHook(nullptr);
    if (!screen.isEmpty() && topScreenClass() != screen)
        note(QStringLiteral("table: the tries on %1 left %2 on top").arg(screen, topScreenClass()));
    // A try whose screen changed (a mark that stayed set) ends the tries here; only a screen that
    // is gone, or one to be set up again, ends them for the screens after it.
    const bool spoiled = std::exchange(m_stopSpoiled, false);
    return !screen.isEmpty() && topScreenClass() == screen && !spoiled;
}

void Walker::failureDelivered(const QString& path, const std::function<void()>& deliver)
{
    if (m_failing.isEmpty()) return deliver();
    ++m_failedExchanges;
    m_pathsFailed << path;
    const auto screen = topScreen();
    const QString where = screen ? screenClass(*screen) : QStringLiteral("no screen");
    m_requestsFailed.insert(where + ' ' + path);
    const QStringList before = screen ? rules::heldState(*screen) : QStringList();
    const rules::PlacedTexts textsBefore = screen ? rules::textsByPlace(*screen) : rules::PlacedTexts();
    // The screens under it: some close back to the one below on a failure, as their Parts say.
    std::vector<std::weak_ptr<platform::ViewController>> under;
    if (const auto nav = screen ? screen->navigationController() : nullptr)
        for (const auto& vc : nav->viewControllers())
            if (vc != screen) under.push_back(vc);
    deliver();
    const QString head = QStringLiteral("%1 × %2 on %3: ").arg(path, m_failing, where);
    const auto after = topScreen();
    const bool closedBack = after && std::any_of(under.begin(), under.end(), [&](const auto& vc) { return vc.lock() == after; });
    if (after != screen && !closedBack)
        fail(head + QStringLiteral("the screen on top is now ") + (after ? screenClass(*after) : QStringLiteral("none")));
    else if (after == screen && screen) {
        // A figure it showed stays, or says it is not known, or shows what the server now holds:
        // a broker's act (a withdrawal) that went through before a reload failed leaves the app
        // knowing the new figure from another answer.
        const rules::PlacedTexts textsAfter = rules::textsByPlace(*screen);
        QStringList figureMisses = rules::figuresChangedByFailure(textsBefore, textsAfter);
        const bool figuresChanged = !figureMisses.isEmpty();
        if (figuresChanged) figureMisses = rules::figuresChangedByFailure(textsBefore, textsAfter, m_heldBefore, serverHolds());
        const bool onlyTrueFigures = figuresChanged && figureMisses.isEmpty();
        if (onlyTrueFigures) note(QStringLiteral("       figures changed as the server now holds them"));
        if (const QString changes = rules::heldStateChanges(before, rules::heldState(*screen)); !changes.isEmpty() && !onlyTrueFigures)
            fail(head + changes);
        for (const QString& miss : figureMisses) fail(head + QStringLiteral("a figure ") + miss);
        // A pull or a next page that failed leaves the rows it had in sight: the full-page
        // placeholder is for a list that has none.
        if (m_tryingList)
            for (const QString& miss : rules::placeholderOverRows(*screen)) fail(head + miss);
    }
}

rules::FieldFigures Walker::serverHolds() const
{
    // The reads the app sent last, each asked again in-process (never an act: asking it again
    // would do it again). A screen's figures come from its latest loads.
    const std::vector<devserver::LoggedRequest> logged = m_server.requests();
    rules::FieldFigures held;
    QSet<QString> asked;
    int looked = 0;
    for (auto it = logged.rbegin(); it != logged.rend() && looked < 60; ++it, ++looked) {
        const QString path = QString::fromStdString(it->path);
        if (!onlyReads({path})) continue;
        QString key = path;
        for (const auto& [name, value] : it->fields) key += QLatin1Char('&') + QString::fromStdString(name + '=' + value);
        if (asked.contains(key)) continue;
        asked.insert(key);
        rules::addFigures(held, rules::fieldFigures(path, m_server.readBack(it->path, it->fields)));
    }
    return held;
}

QString Walker::touchKey(const Target& t) const
{
    // A control is the same one wherever its list has scrolled it; one without a caption is told
    // apart by where it stands.
    // Counts in a caption (a countdown, a balance) change without making it another control.
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    QString what = t.what;
    if (!what.contains(QLatin1String("'' at"))) what = what.section(QLatin1String(" at "), 0, -2).replace(digits, QStringLiteral("#"));
    return m_topScreen + QLatin1Char('|') + what;
}

void Walker::step()
{
    pickersAnswerAtRandom();
    const QString head = QStringLiteral("%1 ").arg(m_step, 4, 10, QChar('0'));

    // Signed out for a while: the broker goes back to the login form and signs in again, so the
    // walk does not spend the rest of its steps on registration and password screens.
    const QString top = topScreenClass();
    // Where the last tap led, for the way back to screens with untried controls.
    if (!m_lastKey.isEmpty() && top != m_topScreen) m_leadsTo[m_lastKey] = top;
    m_lastKey.clear();
    m_stepsOnScreen = top == m_topScreen ? m_stepsOnScreen + 1 : 0;
    m_topScreen = top;
    noteSmsCodes();
    const bool in = !m_hooks.signedIn || m_hooks.signedIn();
    if (!in) ++m_stepsSignedOut;
    else m_stepsSignedOut = 0;
    const bool wantsIn = m_stepsSignedOut > m_signedOutFor && pick(2) == 0;
    if (in && m_hooks.signOut && pick(300) == 0) {
        // Now and then the broker signs out and looks around the registration and password
        // screens before signing in again.
        note(head + QStringLiteral("sign out"));
        m_signedOutFor = 60;
        timed(QStringLiteral("signing out"), [&] { m_hooks.signOut(); });
        if (!m_failure) letTimePass(0.5);
        return;
    }
    const auto wayBack = wantsIn ? backTargets() : std::vector<Target>{};
    if (wantsIn && m_hooks.atLogin && m_hooks.atLogin()) {
        note(head + QStringLiteral("sign in as the demo broker"));
        m_stepsSignedOut = 0;
        m_signedOutFor = 12;
        timed(QStringLiteral("signing in"), [&] { m_hooks.signIn(); });
    } else if (!wayBack.empty()) {
        const Target& t = wayBack.front();
        note(head + QStringLiteral("back to sign in ") + t.what);
        tapAt(t.point);
    } else {
        auto taps = tapTargets();
        if (m_freshCodeSteps > 0)
            // Waiting for a code, the broker stays on the form: no back button.
            taps.erase(std::remove_if(taps.begin(), taps.end(),
                                      [](const Target& t) {
                                          return qobject_cast<platform::Button*>(t.widget.data()) && t.point.y() < kBarHeight
                                                 && t.point.x() < 100;
                                      }),
                       taps.end());
        auto fields = fieldTargets();
        if (m_freshCodeSteps > 0) {
            // The broker fills in what the form still lacks, not a field that holds a right answer.
            std::vector<Target> open;
            for (const Target& t : fields) {
                const QString text = fieldText(t.widget);
                if (text != m_freshCode && !m_hooks.rightTexts.contains(text)) open.push_back(t);
            }
            if (!open.empty()) fields = open;
            else fields.clear();   // all filled in: what is left is to go on
        }
        const auto backs = backTargets();
        const auto lists = scrollTargets(false);
        const auto refreshable = scrollTargets(true);
        struct Choice { int weight; std::function<void()> act; };
        std::vector<Choice> choices;
        // Targets touched less often are likelier, and one never touched on this screen far more,
        // so the walk spreads to screens it has not seen yet instead of circling the first ones.
        auto fresh = [this](const std::vector<Target>& ts) {
            return std::count_if(ts.begin(), ts.end(), [this](const Target& t) { return !m_touched.contains(touchKey(t)); });
        };
        // A control that led to a screen with untried controls leads there again, so deep screens
        // are reached through the ones already seen.
        auto one = [this](const std::vector<Target>& ts) {
            std::vector<double> weights;
            for (const Target& t : ts) {
                const QString key = touchKey(t);
                const int n = m_touched.value(key);
                const auto to = m_leadsTo.constFind(key);
                const bool towardsNew = to != m_leadsTo.constEnd() && m_freshOn.value(*to) > 0;
                weights.push_back(n == 0 ? 25.0 : towardsNew ? 6.0 : 1.0 / (1 + n));
            }
            const Target& t = ts[std::discrete_distribution<size_t>(weights.begin(), weights.end())(m_rng)];
            ++m_touched[touchKey(t)];
            m_lastKey = touchKey(t);
            return t;
        };
        // A screen whose every control has been tried is left sooner, once the walk has spent a
        // few steps on it (a form needs several), and one with new controls is tried more.
        m_freshOn[m_topScreen] = int(fresh(taps));
        const bool tried = fresh(taps) == 0 && m_stepsOnScreen >= 6;
        if (!taps.empty())
            choices.push_back({tried ? 40 : 70, [&] {
                const Target t = one(taps);
                note(head + QStringLiteral("tap ") + t.what);
                tapAt(t.point);
            }});
        if (!fields.empty())
            choices.push_back({m_freshCodeSteps > 0 ? 90 : 12, [&] {
                const Target t = one(fields);
                note(head + QStringLiteral("type into ") + t.what);
                typeInto(t);
            }});
        // Waiting for a code, the broker stays on the form.
        if (!backs.empty() && m_freshCodeSteps == 0)
            choices.push_back({tried ? 24 : 6, [&] {
                const Target t = one(backs);
                note(head + QStringLiteral("back ") + t.what);
                tapAt(t.point);
            }});
        if (!refreshable.empty())
            choices.push_back({6, [&] {
                const Target t = one(refreshable);
                note(head + QStringLiteral("pull down ") + t.what);
                pull(t);
            }});
        if (!lists.empty()) {
            choices.push_back({7, [&] {
                const Target t = one(lists);
                note(head + QStringLiteral("scroll to the end of ") + t.what);
                scrollToEnd(t);
            }});
            choices.push_back({tried ? 10 : 4, [&] {
                const Target t = one(lists);
                note(head + QStringLiteral("scroll a page down ") + t.what);
                scrollOnePage(t);
            }});
            choices.push_back({4, [&] {
                const Target t = one(lists);
                note(head + QStringLiteral("swipe across ") + t.what);
                swipe(t);
            }});
            choices.push_back({6, [&] {
                const Target t = one(lists);
                // Mostly on toward the end, now and then back up and past the top.
                const int notches = pick(3) == 0 ? -(1 + pick(8)) : 1 + pick(12);
                note(head + QStringLiteral("turn the wheel %1 over ").arg(notches) + t.what);
                turnWheel(t, notches);
            }});
        }
        choices.push_back({4, [&] {
            static const std::vector<std::pair<Qt::Key, const char*>> keys = {
                {Qt::Key_PageDown, "Page Down"}, {Qt::Key_End, "End"}, {Qt::Key_PageUp, "Page Up"},
                {Qt::Key_Home, "Home"}, {Qt::Key_Down, "Down"}};
            // The keys that move lists, Page Down and End the likeliest.
            const auto& [key, name] = keys[size_t(std::min(pick(7), 4))];
            note(head + QStringLiteral("press ") + QString::fromLatin1(name));
            pressKey(key);
        }});
        choices.push_back({8, [&] {
            const double s = std::vector<double>{0.5, 1, 2, 5, 15, 30}[size_t(pick(6))];
            note(head + QStringLiteral("let %1 s pass").arg(s));
            letTimePass(s);
        }});
        choices.push_back({2, [&] {
            note(head + QStringLiteral("push"));
            deliverPush();
        }});
        choices.push_back({1, [&] {
            note(head + QStringLiteral("background and back"));
            backgroundAndBack();
        }});
        int total = 0;
        for (const auto& c : choices) total += c.weight;
        int r = pick(total);
        for (const auto& c : choices) {
            if (r < c.weight) {
                c.act();
                break;
            }
            r -= c.weight;
        }
    }
    if (m_failure) return;
    // A finger takes a moment between two touches.
    letTimePass(0.5);
}

// ---- waiting and looking ----

void Walker::settle()
{
    auto appBusy = [] {
        // The API's network manager belongs to the application object, and so do its replies.
        if (!qorvtest::networkIdle()) return true;
        for (auto* reply : QCoreApplication::instance()->findChildren<QNetworkReply*>())
            if (reply->isRunning()) return true;
        // A page loads in the browser's own process, in real time: app time must not run past
        // the page's spinner while the page is still on its way.
        return !qorvtest::pagesIdle(appWindow());
    };
    // The walk's limit for one step, only to end a step whose work never ends: the checks after it
    // look at a screen at rest, so a busy machine is waited out, never guessed.
    const qint64 cap = std::max<qint64>(30000, 3 * (m_options.apiTimeoutMs + 300) + 2000);
    QElapsedTimer t;
    t.start();
    // Each turn sleeps until an event comes; the ticks wake it for the server's count, which its
    // own thread keeps.
    QTimer tick;
    tick.start(5);
    // Every request answered at both ends and every page loaded, and still so once the events
    // posted meanwhile have run (an answer that sends the next request, a layout that asks for
    // a page): a marker posted behind them all has arrived.
    // A request the server took and answered between two looks counts as work too.
    std::optional<qorvtest::PostedMarker> marker;
    size_t seen = m_server.requests().size();
    while (t.elapsed() < cap) {
        const size_t now = m_server.requests().size();
        const bool busy = m_server.activeRequests() != 0 || now != seen || appBusy();
        seen = now;
        if (busy) marker.reset();
        else if (!marker) marker.emplace();
        else if (marker->arrived()) break;
        timed(QStringLiteral("the event loop"), [] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (auto* dispatcher = QAbstractEventDispatcher::instance())
                dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
    }
    if (!marker || !marker->arrived())
        fail(QStringLiteral("the app was still busy after %1 s: %2")
                 .arg(cap / 1000)
                 .arg(appBusy() ? qorvtest::busyWith() : QStringLiteral("the server's requests")));
    noteServerChanges();
}

void Walker::check()
{
    if (m_failure) return;
    QWidget* win = appWindow();
    if (!win) return fail(QStringLiteral("the window is gone"));
    const QRect screen = win->rect();

    // Alerts say something and can be answered.
    for (const auto& alert : platform::AlertView::visibleAlerts()) {
        if (alert->title().trimmed().isEmpty() && alert->message().trimmed().isEmpty())
            return fail(QStringLiteral("an alert with neither title nor message (buttons: %1)")
                            .arg(alert->buttonTitles().join(',')));
        if (!alert->widget()) continue;
        for (auto* b : alert->widget()->findChildren<platform::Button*>())
            if (b->isVisible() && !screen.contains(inWindow(b)))
                return fail(QStringLiteral("the alert button '%1' is off screen at %2,%3")
                                .arg(b->currentTitle())
                                .arg(inWindow(b).x())
                                .arg(inWindow(b).y()));
    }
    if (const QStringList twice = rules::alertsSaidTwice(); !twice.isEmpty())
        return fail(twice.join(QStringLiteral("; ")));
    for (auto* b : win->findChildren<platform::Button*>()) {
        if (!b->isVisible()) continue;
        // A sheet with many choices must not push its buttons off the window's bottom edge.
        for (QWidget* p = b->parentWidget(); p && p != win; p = p->parentWidget())
            if (p->objectName() == QLatin1String("actionSheet") && !screen.contains(inWindow(b)))
                return fail(QStringLiteral("the sheet button '%1' is off screen").arg(b->currentTitle()));
    }

    // No printed list, object or missing value on screen.
    std::vector<std::pair<QString, QWidget*>> texts;
    for (QWidget* w : win->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        if (auto* l = qobject_cast<platform::Label*>(w)) texts.emplace_back(l->text(), w);
        else if (auto* b = qobject_cast<platform::Button*>(w)) texts.emplace_back(b->currentTitle(), w);
        else if (auto* f = qobject_cast<platform::TextField*>(w)) {
            texts.emplace_back(f->text(), w);
            texts.emplace_back(f->placeholderText(), w);
        } else if (auto* v = qobject_cast<platform::TextView*>(w)) {
            texts.emplace_back(v->toPlainText(), w);
        }
    }
    for (const auto& alert : platform::AlertView::visibleAlerts()) {
        texts.emplace_back(alert->title(), nullptr);
        texts.emplace_back(alert->message(), nullptr);
    }
    texts.emplace_back(platform::ProgressHUD::status(), nullptr);
    for (const auto& [text, w] : texts) {
        if (!looksPrinted(text)) continue;
        QString where = w ? describe(w) : QStringLiteral("an alert or the progress indicator");
        for (QWidget* p = w ? w->parentWidget() : nullptr; p && p != win; p = p->parentWidget())
            if (!QString::fromLatin1(p->metaObject()->className()).startsWith(QLatin1String("Q")))
                where += QStringLiteral(" in ") + QString::fromLatin1(p->metaObject()->className());
        return fail(QStringLiteral("the screen shows \"%1\" (%2)").arg(text.left(80), where));
    }

    // Every picture keeps its own proportions.
    if (const QStringList off = rules::picturesOffShape(win); !off.isEmpty())
        return fail(QStringLiteral("a picture out of shape: %1").arg(off.first()));

    // Every control a click reaches, a key reaches and shows its mark: once on each screen the
    // walk comes to (with the layers over it), as Tab goes round it, down its lists and along
    // their rows. Which screen it is, is asked after the walk's own spinners have gone.
    if (!platform::ProgressHUD::isBlocking()) {
        const QString screenKey = rules::keyboardScreenKey(win);
        if (!m_keysChecked.contains(screenKey)) {
            m_keysChecked.insert(screenKey);
            rules::KeyboardCheck keys;
            keys.server = &m_server;
            keys.compareWithClicks = false;
            QStringList missed;
            timed(QStringLiteral("the keyboard check"), [&] { missed = rules::keyboardMisses(win, screenKey, keys); });
            if (!missed.isEmpty()) return fail(QStringLiteral("by keys: %1").arg(missed.first()));
        }
    }

    // Nothing sent back that the server never gave as text.
    const auto requests = m_server.requests();
    for (; m_requestsChecked < requests.size(); ++m_requestsChecked) {
        const auto& r = requests[m_requestsChecked];
        for (const auto& [key, value] : r.fields)
            if (looksPrinted(QString::fromStdString(value)))
                return fail(QStringLiteral("%1 sent %2=\"%3\"")
                                .arg(QString::fromStdString(r.path), QString::fromStdString(key),
                                     QString::fromStdString(value).left(80)));
    }

    // A spinner does not stay up for good.
    if (platform::ProgressHUD::kind() == platform::ProgressHUD::Kind::Spinner) {
        if (!m_spinnerSinceMs) m_spinnerSinceMs = appNowMs();
        else if (appNowMs() - *m_spinnerSinceMs > qint64(m_options.hudLimitSeconds * 1000))
            return fail(QStringLiteral("the progress indicator \"%1\" has been up %2 s of app time")
                            .arg(platform::ProgressHUD::status())
                            .arg((appNowMs() - *m_spinnerSinceMs) / 1000));
    } else {
        m_spinnerSinceMs.reset();
    }

    // What an alert says, for whoever replays the walk.
    QSet<const void*> alertsNow;
    for (const auto& alert : platform::AlertView::visibleAlerts()) {
        alertsNow.insert(alert.get());
        if (m_alertsNoted.contains(alert.get())) continue;
        const QString said = alert->title() + QStringLiteral(" / ") + alert->message();
        note(QStringLiteral("       alert \"%1\"").arg(said.simplified().left(60)));
    }
    m_alertsNoted = alertsNow;

    // The screen's title and class, for the record of where the walk went.
    noteScreenClasses();
    for (auto* l : win->findChildren<platform::Label*>()) {
        if (!l->isVisible() || l->text().trimmed().isEmpty() || l->parentWidget()->inherits("platform::RefreshView")) continue;
        const QRect r = inWindow(l);
        if (r.bottom() < kBarHeight && r.top() >= 14 && std::abs(r.center().x() - screen.center().x()) < 30) {
            m_screens.insert(l->text().simplified().left(30));
            break;
        }
    }

    // Once the spinner is down and nothing is loading, the area between the bars shows something.
    if (platform::ProgressHUD::isVisible() || !platform::AlertView::visibleAlerts().empty()
        || !platform::ActionSheet::visibleSheets().empty())
        return;
    const QRect content(0, kBarHeight, screen.width(), screen.height() - kBarHeight - kTabBarHeight);
    QStringList shown;
    for (QWidget* w : win->findChildren<QWidget*>()) {
        if (!w->isVisible() || !(inWindow(w) & content).isValid()) continue;
        if (auto* l = qobject_cast<platform::Label*>(w)) {
            if (!l->text().trimmed().isEmpty()) return;
        } else if (qobject_cast<platform::Button*>(w) || qobject_cast<platform::TextField*>(w)
                   || qobject_cast<platform::TextView*>(w) || qobject_cast<platform::ImageView*>(w)
                   || qobject_cast<platform::TableViewCell*>(w) || qobject_cast<platform::WebView*>(w)
                   || qobject_cast<platform::SegmentedControl*>(w)) {
            return;
        }
        shown << QString::fromLatin1(w->metaObject()->className());
    }
    shown.removeDuplicates();
    fail(QStringLiteral("the screen is blank between its bars (showing only: %1)").arg(shown.join(',')));
}

}  // namespace qorvtest
