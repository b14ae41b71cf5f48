// A label's text as the person sees it, read off what it draws by the rules the tour runs: it ends
// inside the label's frame, a wrap leaves no character or two alone on a line, and a caption made
// of words breaks between them.
#include "harness/AppFixture.h"
#include "platform/views/Label.h"
#include "platform/views/View.h"
#include "rules/TextFitRules.h"

#include <QFontMetricsF>

#include <cmath>
#include <functional>
#include <memory>

using namespace platform;

// Named rather than anonymous: the test files are compiled in batches.
namespace labeltexttest {

const QString kTen = QStringLiteral("一二三四五六七八九十");

struct Case {
    const char* what;
    std::function<void(Label& l)> make;
};

// The lines of dark letters `image` shows: runs of rows with letters, a gap of a few blank rows
// (between the strokes of "二") within one.
int linesDrawn(const QImage& image)
{
    int lines = 0, blank = 4;
    for (int y = 0; y < image.height(); ++y) {
        bool dark = false;
        for (int x = 0; x < image.width() && !dark; ++x) dark = qGray(image.pixel(x, y)) < 128;
        if (dark && blank >= 4) ++lines;
        blank = dark ? 0 : blank + 1;
    }
    return lines;
}

class LabelTextTest : public qorvtest::AppFixture {};

TEST_F(LabelTextTest, TheTextEndsInsideItsFrameAndAWrapLeavesNoCharacterAlone)
{
    const qreal em = 15;
    const qreal tenWide = std::ceil(QFontMetricsF(Label::systemFont(em)).horizontalAdvance(kTen)) + 1;
    const Case cases[] = {
        {"a paragraph whose wrap would leave one character on its last line",
         [&](Label& l) {
             l.setNumberOfLines(0);
             l.setFrame(20, 100, tenWide, 80);
             l.setText(kTen + QStringLiteral("一"));
         }},
        {"a paragraph whose wrap would leave one character and a full stop",
         [&](Label& l) {
             l.setNumberOfLines(0);
             l.setFrame(20, 100, tenWide, 80);
             l.setText(kTen + QStringLiteral("一。"));
         }},
        {"a paragraph of three lines in a frame that holds two",
         [&](Label& l) {
             l.setNumberOfLines(0);
             l.setFrame(20, 100, tenWide, 44);
             l.setText(kTen + kTen + kTen);
         }},
        {"one line in a frame lower than the font's line box",
         [&](Label& l) {
             l.setFrame(20, 100, 200, 18);
             l.setText(QStringLiteral("[青羊区]熊猫雅苑"));
         }},
        {"a caption of words, wider than its frame",
         [&](Label& l) {
             l.setNumberOfLines(2);
             l.setTextAlignment(Qt::AlignCenter);
             l.setFrame(20, 100, 150, 50);
             l.setTextInParts({QStringLiteral("A户型 "), QStringLiteral("1室1厅1卫,"), QStringLiteral("67平米")});
         }},
    };
    QWidget* window = app().window();
    auto* page = new View(QRectF(0, 90, 320, 200), window);
    page->setBackgroundColor(Qt::white);
    page->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList cutBefore = qorvtest::rules::textsCut(window, qorvtest::rules::textGrab(window));
        const QStringList shortBefore = qorvtest::rules::shortLinesLeftByAWrap(window);
        auto label = std::make_unique<Label>(window);
        label->setFontSize(em);
        c.make(*label);
        label->show();
        QStringList cut = qorvtest::rules::textsCut(window, qorvtest::rules::textGrab(window));
        QStringList alone = qorvtest::rules::shortLinesLeftByAWrap(window);
        for (const QString& m : cutBefore) cut.removeOne(m);
        for (const QString& m : shortBefore) alone.removeOne(m);
        EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
        EXPECT_TRUE(alone.isEmpty()) << alone.join('\n').toStdString();
    }
    // The caption's second line is its last word, whole: the wrap comes after the comma.
    Label caption(window);
    caption.setFontSize(em);
    caption.setNumberOfLines(2);
    caption.setFrame(20, 100, 150, 50);
    caption.setTextInParts({QStringLiteral("A户型 "), QStringLiteral("1室1厅1卫,"), QStringLiteral("67平米")});
    QImage drawn(caption.size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    caption.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(linesDrawn(drawn), 2);
    const QFontMetricsF fm(caption.font());
    EXPECT_LE(caption.sizeThatFits(QSizeF(150, 0)).width(), fm.horizontalAdvance(QStringLiteral("A户型 1室1厅1卫,")) + 1);
}

}  // namespace labeltexttest
