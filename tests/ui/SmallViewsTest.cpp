// The small shared views: the summary table's rows and taps, the dimming mask's clear window and
// the one-call caption label.
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/views/Label.h"
#include "platform/lists/TableViewCell.h"
#include "ui/ExpendTableView.h"
#include "ui/JOQCustomizeLabel.h"
#include "ui/MaskLayerView.h"

using namespace qorvtest;

namespace {

// Checks three small widgets on their own. The table is put in the app window and tapped, with
// TapRecorder collecting what its delegate is told, while the mask and an empty caption are judged
// by the pixels they paint into an image. The table test is one sequence on one view: it fills the
// table, taps it, refills it with fewer rows and then drops the delegate, so its later steps
// depend on the earlier ones.
struct TapRecorder : ui::ExpendDelegate {
    QStringList texts;
    void clooseTab(const QString& text) override { texts << text; }
};

class SmallViewsTest : public AppFixture {};

// Collects the labels at any depth below the content view, since findChildren() searches
// recursively. The caller reads index 0 as the name and index 1 as the value, so the order in
// which a cell holds its labels matters. The cell must not be null.
std::vector<platform::Label*> rowLabels(platform::TableViewCell* cell)
{
    std::vector<platform::Label*> labels;
    for (auto* label : cell->contentView()->findChildren<platform::Label*>()) labels.push_back(label);
    return labels;
}

TEST_F(SmallViewsTest, SummaryTableShowsNameAndValueRowsAndReportsTaps)
{
    auto* view = new ui::ExpendTableView(QRectF(0, 100, 320, 144), app().window());
    EXPECT_EQ(view->expendTab()->geometry(), QRect(10, 10, 300, 30));
    TapRecorder recorder;
    view->setNameAry({QStringLiteral("贷款总额"), QStringLiteral("还款月数"), QStringLiteral("月均还款")});
    view->setDataAry({QStringLiteral("100万"), QStringLiteral("240月"), QStringLiteral("6544.44元")});
    view->setExpendDelegate(&recorder);
    // Three rows of 38 take 114 of this height, which leaves 30 over.
    EXPECT_EQ(view->tableHeight(), 144);
    // The table starts 30 high, less than one 38 high row, and does not scroll, so it gets the
    // full height before rows are looked up and tapped.
    view->expendTab()->setFrame(10, 10, 300, view->tableHeight());
    view->show();
    processEvents();

    auto* table = view->expendTab();
    ASSERT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_FALSE(table->isScrollEnabled());
    EXPECT_EQ(table->rectForRow(platform::IndexPath::forRow(2, 0)).height(), 38);
    platform::TableViewCell* second = table->cellForRowAtIndexPath(platform::IndexPath::forRow(1, 0));
    ASSERT_TRUE(second);
    auto labels = rowLabels(second);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->text(), QStringLiteral("还款月数"));
    EXPECT_EQ(labels[0]->geometry(), QRect(10, 9, 100, 20));
    EXPECT_EQ(labels[0]->font(), platform::Label::systemFont(18));
    EXPECT_EQ(labels[1]->text(), QStringLiteral("240月"));
    EXPECT_EQ(labels[1]->geometry(), QRect(140, 10, 120, 18));
    EXPECT_EQ(labels[1]->font(), platform::Label::systemFont(16));
    EXPECT_EQ(labels[1]->textColor(), QColor(Qt::blue));
    EXPECT_TRUE(labels[1]->alignment() & Qt::AlignRight);

    // Every row sends the same text.
    tap(second);
    tap(table->cellForRowAtIndexPath(platform::IndexPath::forRow(0, 0)));
    EXPECT_EQ(recorder.texts, QStringList({QStringLiteral("点击"), QStringLiteral("点击")}));

    // A reused row shows only its new name and value.
    view->setNameAry({QStringLiteral("首付"), QStringLiteral("利息")});
    view->setDataAry({QStringLiteral("30万"), QStringLiteral("57万")});
    processEvents();
    // The cell is fetched again because the pointer from before the refill may no longer stand for
    // row 1. Exactly two labels in it show that no old ones were left beside the new.
    platform::TableViewCell* again = table->cellForRowAtIndexPath(platform::IndexPath::forRow(1, 0));
    ASSERT_TRUE(again);
    labels = rowLabels(again);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->text(), QStringLiteral("利息"));
    EXPECT_EQ(labels[1]->text(), QStringLiteral("57万"));

    // Without a delegate a tap does nothing.
    view->setExpendDelegate(nullptr);
    tap(again);
    EXPECT_EQ(recorder.texts.size(), 2);
}

TEST_F(SmallViewsTest, MaskDimsEverythingButTheClearWindowInsideIt)
{
    ui::MaskLayerView mask(QRectF(0, 0, 100, 80));
    QImage whole = mask.render();
    // An alpha of 102 is 40 % of 255.
    EXPECT_EQ(qAlpha(whole.pixel(0, 0)), 102);
    EXPECT_EQ(qAlpha(whole.pixel(99, 79)), 102);
    EXPECT_EQ(qAlpha(whole.pixel(50, 40)), 102);

    mask.setClearRect(QRectF(60, -20, 80, 50));  // partly outside the view
    // The window spans x 60 to 140 and y -20 to 30, so inside the 100 × 80 view it clears x 60 to
    // 99 and y 0 to 29. The samples at x = 59 and y = 31 lie just outside and must stay dimmed.
    QImage windowed = mask.render();
    EXPECT_EQ(qAlpha(windowed.pixel(70, 10)), 0);
    EXPECT_EQ(qAlpha(windowed.pixel(99, 0)), 0);
    EXPECT_EQ(qAlpha(windowed.pixel(59, 10)), 102);
    EXPECT_EQ(qAlpha(windowed.pixel(70, 31)), 102);
    EXPECT_EQ(qRed(windowed.pixel(10, 70)), 0);
}

TEST_F(SmallViewsTest, CaptionLabelIsLeftAlignedOnAClearBackground)
{
    QFont font = platform::Label::systemFont(15);
    ui::JOQCustomizeLabel label(QRectF(10, 20, 90, 30), QStringLiteral("贷款类别"), font);
    EXPECT_EQ(label.geometry(), QRect(10, 20, 90, 30));
    EXPECT_EQ(label.text(), QStringLiteral("贷款类别"));
    EXPECT_EQ(label.font(), font);
    EXPECT_TRUE(label.alignment() & Qt::AlignLeft);
    EXPECT_EQ(label.textColor(), platform::Label().textColor());

    // An empty caption draws nothing over what lies beneath.
    ui::JOQCustomizeLabel empty(QRectF(0, 0, 40, 20), QString(), font);
    QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it is cleared before anything is drawn on it.
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps render() from adding the window's
    // background, which would cover the pixel whatever the label paints.
    empty.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(qAlpha(image.pixel(20, 10)), 0);
}

}  // namespace
