// The picture rule the tour and the walk run on every screen: it names a picture drawn out of its
// shape, however that came about, and leaves alone what keeps the shape or is made to stretch.
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/views/Button.h"
#include "platform/views/Image.h"
#include "platform/views/ImageView.h"
#include "rules/PictureRules.h"

#include <QPainter>
#include <functional>
#include <memory>

using namespace platform;
using Mode = ImageView::ContentMode;

namespace {

// A loaded picture, twice as wide as it is tall by default, with a mark in one corner.
QImage loadedPicture(QSize size = QSize(80, 40))
{
    // A new QImage holds uninitialised pixels, so the fill below has to come before anything is
    // drawn or shown.
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(40, 90, 160));
    // The painter is a temporary that ends with this statement, so painting is finished before the
    // picture is returned.
    QPainter(&picture).fillRect(4, 4, 16, 16, Qt::yellow);
    return picture;
}

// A button as a banner's page: a photo larger than the page, four by three.
Button* bannerPage(QWidget* parent, Button::ContentAlignment alignment)
{
    auto* b = new Button(QRectF(0, 80, 320, 160), parent);
    b->setContentAlignment(alignment);
    // Fitting 640 by 480 into 320 by 160 scales by the smaller of 1/2 and 1/3, giving about 213 by
    // 160. The 107 or so left over in width is what the alignment distributes.
    b->setImage(loadedPicture(QSize(640, 480)));
    return b;
}

ImageView* named(QWidget* parent, const QString& name, Mode mode, const QRect& frame)
{
    auto* view = new ImageView(QRectF(frame), parent);
    view->setContentMode(mode);
    view->setImageNamed(name);
    return view;
}

// One row of the table: make builds a single widget under the given parent, and the caller takes
// charge of deleting it.
struct Case {
    const char* what;
    std::function<QWidget*(QWidget* parent)> make;
    const char* named;  // the picture the rule names, or nothing when the screen keeps the rule
};

class PictureRulesTest : public qorvtest::AppFixture {};

// Puts one widget at a time in the app's window and runs the rule over the whole window. A row
// without a name must give no miss; a row with one must give exactly one miss, beginning with that
// name.
TEST_F(PictureRulesTest, NamesWhatIsDrawnOutOfShapeAndNothingElse)
{
    const Case cases[] = {
        {"a stage bar fitted into a taller frame",
         [](QWidget* p) { return named(p, "jindu1", Mode::AspectFit, {10, 80, 296, 48}); }, nullptr},
        {"a placeholder filling a round frame, cut at its sides",
         [](QWidget* p) {
             // The radius of 30 is half the 60 side, so the frame is a full circle.
             auto* v = named(p, "default_image2", Mode::AspectFill, {10, 80, 60, 60});
             v->setCornerRadius(30);
             return v;
         },
         nullptr},
        {"an arrow turned upside down",
         [](QWidget* p) {
             // A half turn swaps neither width nor height, so the turned picture keeps its
             // proportions.
             auto* v = new ImageView(QRectF(10, 80, 12, 12), p);
             v->setImage(Image::named("icon_xiala").transformed(QTransform().rotate(180)));
             return v;
         },
         nullptr},
        {"a hairline across its row", [](QWidget* p) { return named(p, "line_x", Mode::ScaleToFill, {0, 80, 200, 1}); },
         nullptr},
        {"a loaded picture fitted", [](QWidget* p) {
             // The 80 by 40 picture fits this square at 100 by 50, scaled by 1.25 both ways.
             auto* v = new ImageView(QRectF(10, 80, 100, 100), p);
             v->setContentMode(Mode::AspectFit);
             v->setImage(loadedPicture(), QStringLiteral("http://example.org/wide.png"));
             return v;
         },
         nullptr},
        {"a button's icon and its box made to stretch",
         [](QWidget* p) {
             auto* b = new Button(QRectF(10, 80, 90, 30), p);
             b->setImageNamed("back_n");
             b->setBackgroundImageNamed("btn_n");
             return b;
         },
         nullptr},
        {"an icon without a frame of its own shape, bare",
         [](QWidget* p) {
             auto* b = new Button(QRectF(10, 80, 60, 30), p);
             b->setImageNamed("collect_p");
             return b;
         },
         nullptr},
        {"a photo larger than its button, fitted and centred",
         [](QWidget* p) { return bannerPage(p, Button::ContentAlignment::Center); }, nullptr},
        {"a photo larger than its button, fitted at the side it is aligned to",
         [](QWidget* p) { return bannerPage(p, Button::ContentAlignment::Right); }, nullptr},
        // Out of shape:
        {"a stage bar stretched to its frame",
         [](QWidget* p) { return named(p, "jindu1", Mode::ScaleToFill, {10, 80, 296, 48}); }, "jindu1"},
        {"a loaded picture stretched", [](QWidget* p) {
             // No content mode is set here, so the view's default applies: 80 by 40 fills the
             // square, scaled 1.25 across but 2.5 down.
             auto* v = new ImageView(QRectF(10, 80, 100, 100), p);
             v->setImage(loadedPicture(), QStringLiteral("http://example.org/wide.png"));
             return v;
         },
         "http://example.org/wide.png"},
        {"artwork rendered for a frame of another shape, then fitted",
         [](QWidget* p) {
             // The frame and the rendered size are both 40 by 15, so fitting adds no distortion.
             // The miss has to come from the shape the artwork was rendered in.
             auto* v = new ImageView(QRectF(10, 80, 40, 15), p);
             v->setContentMode(Mode::AspectFit);
             v->setImage(Image::named("ok", QSize(40, 15)));
             return v;
         },
         "ok"},
        {"artwork rendered for a frame of another shape, on a button",
         [](QWidget* p) {
             auto* b = new Button(QRectF(10, 80, 60, 30), p);
             b->setImage(Image::named("ok", QSize(40, 15)));
             return b;
         },
         "ok"},
        {"a glyph as the background of a wide button",
         [](QWidget* p) {
             auto* b = new Button(QRectF(10, 80, 60, 30), p);
             b->setBackgroundImageNamed("collect_p");
             return b;
         },
         "collect_p"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Deleted at the end of each pass, which also takes it out of the window; a widget left
        // behind would add its misses to the next case.
        std::unique_ptr<QWidget> shown(c.make(app().window()));
        // A child added to a window already on screen stays hidden until it is shown.
        shown->show();
        qorvtest::processEvents();
        const QStringList misses = qorvtest::rules::picturesOffShape(app().window());
        if (!c.named) {
            EXPECT_TRUE(misses.isEmpty()) << misses.join('\n').toStdString();
        } else {
            // Stops the test here on a wrong count, since first() below must not be called on an
            // empty list.
            ASSERT_EQ(misses.size(), 1) << misses.join('\n').toStdString();
            // The " (" closes the name, so "ok" cannot match a longer name that merely starts with
            // it.
            EXPECT_TRUE(misses.first().startsWith(QString::fromUtf8(c.named) + " (")) << misses.first().toStdString();
        }
    }
}

}  // namespace
