// An image view places a picture by its content mode at the shape of the picture's own artwork,
// whether its frame comes before or after the picture, as a person sees it in the window.
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/views/ImageView.h"

#include <QWidget>

using namespace platform;

namespace {

using Mode = ImageView::ContentMode;

// The orange of the stage bar's reached stages ("jindu1" reaches the first: one orange dot of
// radius 7 at (20, 12) in its 280 x 24 artwork).
bool orange(QRgb c) { return qRed(c) > 200 && qGreen(c) > 70 && qGreen(c) < 140 && qBlue(c) < 80; }

// Where the window shows orange inside the view's frame, in the frame's points.
QRect orangeIn(QWidget* window, const QRect& frame)
{
    const QImage shown = window->grab(frame).toImage();
    QRect box;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (orange(shown.pixel(x, y))) box |= QRect(x, y, 1, 1);
    return box;
}

struct Case {
    const char* name;
    Mode mode;
    QRect frame;
    QRectF dot;  // the first stage's dot, drawn by hand from the artwork's numbers
};

class ImageViewShapeTest : public qorvtest::AppFixture {};

TEST_F(ImageViewShapeTest, ANamedPictureKeepsItsShapeInEveryModeButScaleToFill)
{
    const Case cases[] = {
        // 280 x 24 fitted into 296 x 48: scaled by 296/280, centred with 11.3 above and below.
        {"aspect fit", Mode::AspectFit, QRect(10, 100, 296, 48), QRectF(13.7, 16.6, 14.8, 14.8)},
        // at its own size in the middle: 8 to its left, 12 above
        {"centre", Mode::Center, QRect(10, 100, 296, 48), QRectF(21, 17, 14, 14)},
        // filling 296 x 20: scaled by 296/280 too, 2.7 cut off at the top and at the bottom
        {"aspect fill", Mode::AspectFill, QRect(10, 100, 296, 20), QRectF(13.7, 2.6, 14.8, 14.8)},
        // the one mode that stretches: the dot becomes an oval twice as tall as it is wide
        {"scale to fill", Mode::ScaleToFill, QRect(10, 100, 296, 48), QRectF(13.7, 10, 14.8, 28)},
    };
    for (const Case& c : cases) {
        for (const bool frameFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (frameFirst ? ", frame first" : ", picture first"));
            auto* view = new ImageView(app().window());
            view->setContentMode(c.mode);
            if (frameFirst) view->setFrame(c.frame);
            view->setImageNamed(QStringLiteral("jindu1.png"));
            if (!frameFirst) view->setFrame(c.frame);
            view->show();
            qorvtest::processEvents();
            const QRect dot = orangeIn(app().window(), c.frame);
            EXPECT_NEAR(dot.x(), c.dot.x(), 1.0);
            EXPECT_NEAR(dot.y(), c.dot.y(), 1.0);
            EXPECT_NEAR(dot.width(), c.dot.width(), 1.5);
            EXPECT_NEAR(dot.height(), c.dot.height(), 1.5);
            delete view;
        }
    }
}

}  // namespace
