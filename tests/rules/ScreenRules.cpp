#include "rules/ScreenRules.h"

#include "platform/lists/ScrollView.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/screens/ViewController.h"
#include "platform/views/AlertView.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/SegmentedControl.h"
#include "platform/views/Switch.h"
#include "platform/views/TextField.h"
#include "platform/views/TextView.h"
#include "ui/QVSwitch.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace qorvtest::rules {

bool looksPrinted(const QString& text)
{
    if (text.contains(QLatin1String("<null>")) || text.contains(QLatin1String("(null)"))) return true;
    static const QRegularExpression printed(QStringLiteral(
        // a line that is only an opening bracket ("(\n    a,\n)" or "{\n    k = v;\n}"), a key = value;
        // line, or Qt's own printing of a JSON value or a variant
        R"((^|\n)\s*[\(\{\[]\s*\n|\n\s*\w+ = .*;\s*(\n|$)|QJson(Value|Array|Object|Document)\(|QVariant(Map|List)?\()"
        // anywhere in a text, glued to other words or not: an empty list or object ("[]13800138000"
        // is a list printed where a city belongs), a list of objects, texts, lists or plain values,
        // an object with a quoted key. A lone number in brackets is not one: a city the server sends
        // as a number shows as that number before the phone ("[0]13800138000").
        R"(|\[\s*\]|\{\s*\}|\[\s*[\{\["]|\[\s*(null|true|false)\s*(,|\])|\[\s*-?\d+(\.\d+)?\s*,|\{\s*"[^"]*"\s*:)"));
    return printed.match(text).hasMatch();
}

QStringList alertsSaidTwice()
{
    QMap<QString, int> boxes;
    QStringList order;
    for (const auto& alert : platform::AlertView::visibleAlerts()) {
        const QString words = QStringLiteral("\"%1\" / \"%2\"").arg(alert->title(), alert->message());
        if (!boxes.contains(words)) order << words;
        ++boxes[words];
    }
    QStringList misses;
    for (const QString& words : order)
        if (boxes.value(words) > 1) misses << QStringLiteral("%1 alerts up at once say %2").arg(boxes.value(words)).arg(words);
    return misses;
}

QStringList heldState(const platform::ViewController& screen)
{
    QStringList lines;
    QWidget* root = screen.viewIfLoaded();
    if (!root) return lines;
    // Each thing is named by its kind and its place among the screen's things of that kind, so
    // that two fields with the same placeholder stay apart and a view added meanwhile (a
    // placeholder) renames nothing.
    QHash<const char*, int> counts;
    int n = 0;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        n = ++counts[w->metaObject()->className()];
        if (auto* f = qobject_cast<platform::TextField*>(w)) {
            lines << QStringLiteral("field \"%1\" #%2: \"%3\"").arg(f->placeholderText()).arg(n).arg(f->text());
        } else if (auto* v = qobject_cast<platform::TextView*>(w)) {
            lines << QStringLiteral("text #%1: \"%2\"").arg(n).arg(v->toPlainText());
        } else if (auto* s = qobject_cast<platform::Switch*>(w)) {
            lines << QStringLiteral("switch #%1: %2").arg(n).arg(s->isOn());
        } else if (auto* q = qobject_cast<ui::QVSwitch*>(w)) {
            lines << QStringLiteral("switch #%1: %2").arg(n).arg(q->isOn());
        } else if (auto* seg = qobject_cast<platform::SegmentedControl*>(w)) {
            lines << QStringLiteral("segment #%1: %2").arg(n).arg(seg->selectedSegmentIndex());
        } else if (auto* b = qobject_cast<platform::Button*>(w)) {
            // A mark in a row is told with its row.
            bool inRow = false;
            for (QWidget* p = b->parentWidget(); p && p != root && !inRow; p = p->parentWidget())
                inRow = qobject_cast<platform::TableViewCell*>(p) != nullptr;
            if (b->isSelected() && !inRow) lines << QStringLiteral("selected \"%1\" #%2").arg(b->currentTitle()).arg(n);
        } else if (auto* l = qobject_cast<platform::Label*>(w)) {
            // A figure the screen shows outside its rows (a total under a list), by its text (the
            // view holding it may be built anew): one in a row is told with its row, a list's
            // refresh header tells the time, and a list's placeholders come and go with answers.
            bool apart = !l->isVisibleTo(root) || l->text().isEmpty();
            for (QWidget* p = l->parentWidget(); p && p != root && !apart; p = p->parentWidget())
                apart = qobject_cast<platform::TableViewCell*>(p) || p->inherits("platform::RefreshView")
                        || p->inherits("ui::wifiView") || p->inherits("ui::NoResurceView");
            if (!apart) lines << QStringLiteral("label: \"%1\"").arg(l->text());
        } else if (auto* t = qobject_cast<platform::TableView*>(w)) {
            QStringList rows;
            for (int section = 0; section < t->numberOfSections(); ++section)
                rows << QString::number(t->numberOfRowsInSection(section));
            lines << QStringLiteral("list #%1 rows: %2").arg(n).arg(rows.join(','));
            for (const platform::IndexPath& path : t->indexPathsForVisibleRows()) {
                platform::TableViewCell* cell = t->cellForRowAtIndexPath(path);
                if (!cell) continue;
                QStringList said;
                for (auto* l : cell->findChildren<platform::Label*>())
                    if (l->isVisibleTo(cell) && !l->text().isEmpty()) said << l->text();
                for (auto* b : cell->findChildren<platform::Button*>())
                    if (b->isSelected()) said << QStringLiteral("[selected]");
                lines << QStringLiteral("list #%1 row %2.%3: %4").arg(n).arg(path.section).arg(path.row).arg(said.join('|'));
            }
        }
    }
    return lines;
}

QString heldStateChanges(const QStringList& before, const QStringList& after)
{
    // A row that scrolled into view or out of it is no change: only one on screen both times is
    // compared.
    static const QRegularExpression rowLine(QStringLiteral("^(list #\\d+ row \\d+\\.\\d+): "));
    auto rowOf = [](const QString& line) {
        const auto m = rowLine.match(line);
        return m.hasMatch() ? m.captured(1) : QString();
    };
    auto shownIn = [&](const QString& row, const QStringList& lines) {
        return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return rowOf(l) == row; });
    };
    // A text shown outside the rows may come (a placeholder's, a message); one that goes was lost.
    auto isLabel = [](const QString& line) { return line.startsWith(QLatin1String("label: ")); };
    QStringList said;
    for (const QString& line : before)
        if (before.count(line) > after.count(line) && (rowOf(line).isEmpty() || shownIn(rowOf(line), after)))
            said << QStringLiteral("was %1").arg(line.left(100));
    for (const QString& line : after)
        if (!isLabel(line) && !before.contains(line) && (rowOf(line).isEmpty() || shownIn(rowOf(line), before)))
            said << QStringLiteral("now %1").arg(line.left(100));
    said.removeDuplicates();
    if (said.size() > 6) said = said.mid(0, 6) << QStringLiteral("...");
    return said.join(QStringLiteral("; "));
}

namespace {

QString placeOf(const QWidget* w)
{
    // In a list, its place in the list's content: a pull that moved the list moved no figure.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* list = qobject_cast<const platform::ScrollView*>(p)) {
            const QPoint at = w->mapTo(list, QPoint(0, 0)) + list->contentOffset().toPoint();
            return QStringLiteral("%1,%2 %3x%4 in the list at %5")
                .arg(at.x()).arg(at.y()).arg(w->width()).arg(w->height()).arg(placeOf(list));
        }
    const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
    return QStringLiteral("%1,%2 %3x%4").arg(at.x()).arg(at.y()).arg(w->width()).arg(w->height());
}

bool inIndicator(const QWidget* w, const QWidget* root)
{
    for (const QWidget* p = w; p && p != root; p = p->parentWidget())
        if (p->inherits("platform::RefreshView") || p->inherits("platform::RefreshHeader")
            || p->inherits("platform::RefreshFooter") || p->inherits("platform::RefreshControl"))
            return true;
    return false;
}

}  // namespace

PlacedTexts textsByPlace(const platform::ViewController& screen)
{
    PlacedTexts texts;
    QWidget* root = screen.viewIfLoaded();
    if (!root) return texts;
    const QRect window = root->window()->rect();
    // The cells a list shows now: one it let go on a reload may live on a moment where it stood.
    QSet<const QWidget*> cells;
    for (auto* t : root->findChildren<platform::TableView*>())
        for (const platform::IndexPath& path : t->indexPathsForVisibleRows())
            if (platform::TableViewCell* cell = t->cellForRowAtIndexPath(path)) cells.insert(cell);
    auto current = [&](const QWidget* w) {
        for (const QWidget* p = w; p && p != root; p = p->parentWidget())
            if (qobject_cast<const platform::TableViewCell*>(p)) return cells.contains(p);
        return true;
    };
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!current(w)) continue;
        QString text;
        if (auto* l = qobject_cast<platform::Label*>(w)) text = l->text();
        else if (auto* b = qobject_cast<platform::Button*>(w)) text = b->currentTitle();
        else continue;
        // What a person sees: shown, inside the window, not an indicator's time.
        if (!w->isVisibleTo(root) || inIndicator(w, root)) continue;
        const QRect r(w->mapTo(w->window(), QPoint(0, 0)), w->size());
        if (!window.intersects(r)) continue;
        QString place = placeOf(w);
        // A button's own title label stands where its button does: the first text keeps the place.
        if (texts.contains(place)) {
            if (texts.value(place) == text) continue;
            place += QStringLiteral(" #2");
        }
        texts.insert(place, text);
    }
    return texts;
}

bool showsFigure(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

namespace {

// Every number a value holds, by where it lies under `at`: a number, or a text that reads as one
// ("1234.50"), in it or in its lists and objects, however deep.
void numbersIn(const QJsonValue& v, const QString& at, FieldFigures& out)
{
    if (v.isDouble()) {
        out[at] << v.toDouble();
    } else if (v.isString()) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok) out[at] << d;
    } else if (v.isArray()) {
        const QJsonArray a = v.toArray();
        for (qsizetype i = 0; i < a.size(); ++i) numbersIn(a.at(i), at + QLatin1Char('/') + QString::number(i), out);
    } else if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) numbersIn(it.value(), at + QLatin1Char('/') + it.key(), out);
    }
}

// The same amount, to the cent a screen shows.
bool sameNumber(double a, double b) { return std::abs(a - b) < 0.005; }

bool holds(const QList<double>& values, double n)
{
    return std::any_of(values.begin(), values.end(), [&](double v) { return sameNumber(v, n); });
}

}  // namespace

FieldFigures fieldFigures(const QString& path, const QJsonObject& answer)
{
    FieldFigures out;
    numbersIn(answer.value(QStringLiteral("data")), path + QStringLiteral("|/data"), out);
    return out;
}

void addFigures(FieldFigures& a, const FieldFigures& b)
{
    for (auto it = b.begin(); it != b.end(); ++it) {
        QList<double>& values = a[it.key()];
        for (double v : it.value())
            if (!holds(values, v)) values << v;
    }
}

QStringList figuresChangedByFailure(const PlacedTexts& before, const PlacedTexts& after, const FieldFigures& heldBefore,
                                    const FieldFigures& heldNow)
{
    static const QRegularExpression number(QStringLiteral("\\d+(?:\\.\\d+)?"));
    QStringList misses;
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (!showsFigure(it.value()) || !after.contains(it.key())) continue;
        const QString now = after.value(it.key());
        if (now == it.value() || now.contains(QLatin1String("--"))) continue;
        // A figure the server now holds in the field that held the old one, as a broker's own act
        // left it, is true however it came.
        const QRegularExpressionMatch was = number.match(it.value()), is = number.match(now);
        if (was.hasMatch() && is.hasMatch()) {
            const double old = was.captured().toDouble(), shown = is.captured().toDouble();
            bool same = false;
            for (auto f = heldBefore.begin(); f != heldBefore.end() && !same; ++f)
                same = holds(f.value(), old) && holds(heldNow.value(f.key()), shown);
            if (same) continue;
        }
        misses << QStringLiteral("at %1: was \"%2\", now \"%3\"").arg(it.key(), it.value(), now);
    }
    misses.sort();
    return misses;
}

QStringList figuresAsIfZero(const PlacedTexts& failed, const PlacedTexts& zeroed)
{
    QStringList misses;
    // A figure the answer of zeros gave shows nought for its number; one that shows another (a
    // figure an earlier screen handed on, a fixed text) did not come from that answer.
    auto fromZeros = [](const QString& text) {
        return showsFigure(text)
               && std::all_of(text.begin(), text.end(), [](QChar c) { return !c.isDigit() || c == u'0'; });
    };
    for (auto it = zeroed.begin(); it != zeroed.end(); ++it) {
        if (!fromZeros(it.value()) || !failed.contains(it.key())) continue;
        const QString shown = failed.value(it.key());
        if (shown.isEmpty()) continue;   // nothing drawn there
        // The same words as the zeroed screen's, with a nought however written ("0" where it shows
        // "0.00"), or its words with the number left out.
        static const QRegularExpression figure(QStringLiteral("[-+]?\\d[\\d.,:]*"));
        QString bare = it.value();
        bare.remove(figure);
        QString shownBare = shown;
        shownBare.remove(figure);
        const bool same = shown == it.value() || (fromZeros(shown) && shownBare == bare);
        const bool wordsAlone = !showsFigure(shown) && !shown.contains(QLatin1String("--")) && shown == bare;
        if (same || wordsAlone)
            misses << QStringLiteral("at %1: failed shows \"%2\", an answer of zeros shows \"%3\"")
                          .arg(it.key(), shown, it.value());
    }
    misses.sort();
    return misses;
}

QStringList placeholderOverRows(const platform::ViewController& screen)
{
    QStringList misses;
    QWidget* root = screen.viewIfLoaded();
    if (!root) return misses;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->inherits("ui::wifiView") || !w->isVisibleTo(root)) continue;
        const QRect over(w->mapTo(root, QPoint(0, 0)), w->size());
        for (auto* t : root->findChildren<platform::TableView*>()) {
            if (!t->isVisibleTo(root) || w->isAncestorOf(t)) continue;
            int rows = 0;
            for (int section = 0; section < t->numberOfSections(); ++section) rows += t->numberOfRowsInSection(section);
            const QRect list(t->mapTo(root, QPoint(0, 0)), t->size());
            if (rows > 0 && over.intersects(list))
                misses << QStringLiteral("the network-error placeholder at %1 covers %2 rows of a list at %3")
                              .arg(placeOf(w)).arg(rows).arg(placeOf(t));
        }
    }
    return misses;
}

}  // namespace qorvtest::rules
