// The text rules the tour runs on every screen: each names a text that does not end inside its
// screen, however that came about, and leaves alone the texts that do, those cut on purpose with
// an ellipsis or running on in a strip that scrolls sideways included.
#include "harness/AppFixture.h"
#include "platform/lists/ScrollView.h"
#include "platform/views/Label.h"
#include "platform/views/View.h"
#include "rules/TextFitRules.h"

#include <QFontMetricsF>

#include <cmath>
#include <functional>
#include <memory>

using namespace platform;

// Named rather than anonymous: the test files are compiled in batches.
namespace textfitrulestest {

const QString kTen = QStringLiteral("一二三四五六七八九十");

Label* label(QWidget* parent, const QRectF& frame, const QString& text, const QColor& color = Qt::black)
{
    auto* l = new Label(frame, parent);
    l->setFontSize(15);
    l->setTextColor(color);
    l->setText(text);
    return l;
}

// A white page under the screen's own views.
View* page(QWidget* parent, const QColor& color = Qt::white)
{
    auto* v = new View(QRectF(0, 100, 320, 200), parent);
    v->setBackgroundColor(color);
    return v;
}

enum class Rule { Cut, ShortLine, Edge };

struct Case {
    const char* what;
    std::function<QWidget*(QWidget* parent)> make;
    Rule rule;
    bool named;  // whether the rule names the text
};

QStringList missesOf(Rule rule, QWidget* window)
{
    switch (rule) {
    case Rule::Cut: return qorvtest::rules::textsCut(window, qorvtest::rules::textGrab(window));
    case Rule::ShortLine: return qorvtest::rules::shortLinesLeftByAWrap(window);
    case Rule::Edge: return qorvtest::rules::textsAtTheWindowsEdge(window);
    }
    return {};
}

class TextFitRulesTest : public qorvtest::AppFixture {};

TEST_F(TextFitRulesTest, NamesATextThatDoesNotEndInsideItsScreenAndNothingElse)
{
    const Case cases[] = {
        // Cut by what holds it, or vanishing into what it lies on.
        {"a label wider than the view that holds it",
         [](QWidget* p) {
             auto* v = page(p);
             auto* holder = new View(QRectF(10, 10, 100, 30), v);
             label(holder, QRectF(0, 0, 200, 30), kTen);
             return v;
         },
         Rule::Cut, true},
        {"a label too low for its letters", [](QWidget* p) { auto* v = page(p); label(v, QRectF(20, 10, 200, 9), kTen); return v; },
         Rule::Cut, true},
        {"white letters on a white page beside their picture",
         [](QWidget* p) {
             auto* v = page(p);
             auto* picture = new View(QRectF(100, 10, 120, 60), v);
             picture->setBackgroundColor(QColor(60, 120, 60));
             label(v, QRectF(20, 40, 200, 30), kTen, Qt::white);
             return v;
         },
         Rule::Cut, true},
        {"a one-line label cut with an ellipsis",
         [](QWidget* p) { auto* v = page(p); label(v, QRectF(20, 10, 60, 30), kTen); return v; }, Rule::Cut, false},
        {"a label run past the edge of a strip that scrolls sideways",
         [](QWidget* p) {
             auto* v = page(p);
             auto* strip = new ScrollView(QRectF(0, 10, 320, 40), v);
             strip->setContentSize(QSizeF(640, 40));
             strip->addSubview(label(nullptr, QRectF(260, 5, 160, 30), kTen));
             return v;
         },
         Rule::Cut, false},
        {"white letters on a dark page",
         [](QWidget* p) { auto* v = page(p, QColor(30, 30, 30)); label(v, QRectF(20, 10, 200, 30), kTen, Qt::white); return v; },
         Rule::Cut, false},
        {"white letters on a white page under a grey panel drawn over them",
         [](QWidget* p) {
             auto* v = page(p);
             label(v, QRectF(20, 10, 200, 30), kTen, Qt::white);
             (new View(QRectF(0, 0, 320, 60), v))->setBackgroundColor(Qt::lightGray);
             return v;
         },
         Rule::Cut, false},
        // A wrap that leaves one or two characters alone.
        {"a caption whose last part is one character alone on its line",
         [](QWidget* p) {
             auto* v = page(p);
             auto* l = new Label(QRectF(20, 10, 160, 50), v);
             l->setFontSize(15);
             l->setNumberOfLines(2);
             l->setTextInParts({kTen, QStringLiteral("米")});
             return v;
         },
         Rule::ShortLine, true},
        {"a paragraph the label wraps, whose natural wrap would leave one character",
         [](QWidget* p) {
             auto* v = page(p);
             auto* l = label(v, QRectF(20, 10, 160, 60), kTen + QStringLiteral("一"));
             l->setNumberOfLines(0);
             l->resize(int(std::ceil(QFontMetricsF(l->font()).horizontalAdvance(kTen))) + 1, 60);
             return v;
         },
         Rule::ShortLine, false},
        {"a short line the text's own line break begins",
         [](QWidget* p) {
             auto* v = page(p);
             label(v, QRectF(20, 10, 200, 60), QStringLiteral("一二三四五\n米"))->setNumberOfLines(0);
             return v;
         },
         Rule::ShortLine, false},
        // Nearer the window's edge than the margin.
        {"a figure right-aligned against the window's right edge",
         [](QWidget* p) {
             auto* v = page(p);
             label(v, QRectF(200, 10, 118, 30), QStringLiteral("68757.92"))->setTextAlignment(Qt::AlignRight);
             return v;
         },
         Rule::Edge, true},
        {"a row's text at the margin", [](QWidget* p) { auto* v = page(p); label(v, QRectF(15, 10, 200, 30), kTen); return v; },
         Rule::Edge, false},
        {"a banner's title, bound to stand 5 points in",
         [](QWidget* p) {
             auto* v = page(p, QColor(30, 30, 30));
             label(v, QRectF(5, 10, 200, 30), kTen, Qt::white)->setObjectName(QStringLiteral("bannerTitle"));
             return v;
         },
         Rule::Edge, false},
    };
    QWidget* window = app().window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // What the window shows without the case, for the case's own misses to stand apart.
        const QStringList before = missesOf(c.rule, window);
        std::unique_ptr<QWidget> shown(c.make(window));
        shown->raise();
        shown->show();
        QStringList misses = missesOf(c.rule, window);
        for (const QString& m : before) misses.removeOne(m);
        if (!c.named) {
            EXPECT_TRUE(misses.isEmpty()) << misses.join('\n').toStdString();
        } else {
            EXPECT_EQ(misses.size(), 1) << misses.join('\n').toStdString();
        }
    }
}

}  // namespace textfitrulestest
