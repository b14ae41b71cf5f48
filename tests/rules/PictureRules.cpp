#include "rules/PictureRules.h"

#include "platform/kits/MapView.h"
#include "platform/views/Button.h"
#include "platform/views/FocusMark.h"
#include "platform/views/Image.h"
#include "platform/views/ImageView.h"
#include "ui/UrlImageButton.h"
#include "ui/UrlImageView.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QImageReader>
#include <QSet>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QPainterPath>
#include <QtMath>
#include <cmath>

namespace qorvtest::rules {

namespace {

using Mode = platform::ImageView::ContentMode;

// Artwork that is stretched to its frame on purpose, and why. It is not content.
bool madeToStretch(const QString& name)
{
    static const QSet<QString> names = {
        // A control's or a bar's background: a box or a line with nothing inside that a stretch
        // would distort.
        QStringLiteral("btn_n"), QStringLiteral("btn_p"), QStringLiteral("btn_red_n"), QStringLiteral("btn_red_p"),
        QStringLiteral("btn_clear_p"), QStringLiteral("bg01_n"), QStringLiteral("bg01_p"),
        QStringLiteral("selling_point_n"), QStringLiteral("selling_point_p"),
        QStringLiteral("FangDai_titileBtn_L_n"), QStringLiteral("FangDai_titileBtn_L_p"),
        QStringLiteral("FangDai_titileBtn_R_n"), QStringLiteral("FangDai_titileBtn_R_p"),
        QStringLiteral("bottom_bg"), QStringLiteral("line"), QStringLiteral("line_x"), QStringLiteral("FangDai_input"),
        // The scanner's aiming frame: its screen spans the corner marks over the screen's width
        // less 120 at every width, while the artwork is the square of a 320-point phone.
        QStringLiteral("pick_bg"),
    };
    return names.contains(name);
}

const QString kByGrab = QStringLiteral(" (as its grab shows)");

// A key colour no artwork of the app uses.
const QColor kKey(13, 250, 187);

double aspect(QSizeF s) { return s.width() / s.height(); }

// Whether a picture of shape `own` drawn in `drawn` keeps its proportions: within 4 %, or within a
// pixel of the proportional size (a small icon's frame is whole points).
bool sameShape(QSizeF drawn, QSizeF own, qreal slack = 1.0)
{
    if (drawn.isEmpty() || own.isEmpty()) return true;
    if (std::abs(aspect(drawn) / aspect(own) - 1) <= 0.04) return true;
    return std::abs(drawn.width() - aspect(own) * drawn.height()) <= slack ||
           std::abs(drawn.height() - drawn.width() / aspect(own)) <= slack;
}

QString shape(QSizeF s)
{
    return QStringLiteral("%1x%2").arg(std::round(s.width() * 10) / 10).arg(std::round(s.height() * 10) / 10);
}

// Where a picture of shape `own` lies in `bounds` by a content mode, as the phone's image views
// place it (the picture may spill past the bounds).
QRectF placed(Mode mode, const QRectF& bounds, QSizeF own)
{
    QSizeF s = own;
    switch (mode) {
    case Mode::ScaleToFill: s = bounds.size(); break;
    case Mode::AspectFit: s.scale(bounds.size(), Qt::KeepAspectRatio); break;
    case Mode::AspectFill: s.scale(bounds.size(), Qt::KeepAspectRatioByExpanding); break;
    case Mode::Center: break;
    }
    return QRectF(bounds.center() - QPointF(s.width() / 2, s.height() / 2), s);
}

// Whether two colours plainly differ (`by` of 255 in a channel); ink is told from a plain
// background by 48, a picture from its expected look by less, as faint artwork (a light grey
// mountain on a lighter grey) must count.
bool differs(QRgb a, QRgb b, int by = 48)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))}) > by;
}

// The box, in points, of the pixels that differ from both plain colours.
QRectF inkBox(const QImage& image, QColor plain, QColor other)
{
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    int left = img.width(), top = img.height(), right = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (!differs(line[x], plain.rgb()) || !differs(line[x], other.rgb())) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {};
    const qreal r = image.devicePixelRatio();
    return QRectF(left / r, top / r, (right - left + 1) / r, (bottom - top + 1) / r);
}

// The widget's own drawing, without its children, over a plain colour.
QImage drawnAlone(QWidget* w)
{
    const qreal dpr = w->devicePixelRatioF();
    QImage img(QSize(qCeil(w->width() * dpr), qCeil(w->height() * dpr)), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(kKey);
    w->render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    return img;
}

// The picture's ink as a share of its own size ((0,0,1,1) when it covers it all), over `plain`.
QRectF inkShare(const QImage& picture, QColor plain)
{
    QImage over(picture.size(), QImage::Format_ARGB32_Premultiplied);
    over.setDevicePixelRatio(picture.devicePixelRatio());
    over.fill(plain);
    {
        QPainter p(&over);
        p.drawImage(QPoint(0, 0), picture);
    }
    const QRectF box = inkBox(over, plain, plain);
    if (box.isEmpty()) return {};
    const QSizeF size = picture.deviceIndependentSize();
    return QRectF(box.x() / size.width(), box.y() / size.height(), box.width() / size.width(),
                  box.height() / size.height());
}

QColor over(QColor top, QColor below)
{
    QImage one(1, 1, QImage::Format_ARGB32_Premultiplied);
    one.fill(below);
    QPainter p(&one);
    p.fillRect(0, 0, 1, 1, top);
    p.end();
    return one.pixelColor(0, 0);
}

// The part of the widget inside every view around it, in window coordinates.
QRect shownPart(QWidget* w, QWidget* window)
{
    QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        r &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    return r & window->rect();
}

QString where(QWidget* w, QWidget* window)
{
    QString owner;
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        const QString cls = QString::fromLatin1(p->metaObject()->className());
        if (!cls.startsWith(QLatin1Char('Q')) && !cls.startsWith(QLatin1String("platform::"))) {
            owner = cls;
            break;
        }
    }
    const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    return QStringLiteral("%1%2 at %3,%4 %5x%6")
        .arg(QString::fromLatin1(w->metaObject()->className()), owner.isEmpty() ? QString() : QStringLiteral(" in ") + owner)
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

// ---- Packaged artwork, read from its file apart from the app's loader ----

// The artwork's name without its file type and scale ("back_n@2x.png" is "back_n").
QString artworkName(const QString& name)
{
    QString n = name.trimmed();
    const qsizetype dot = n.lastIndexOf(u'.');
    if (dot > 0 && n.size() - dot <= 4 && !n.contains(u'/')) n.truncate(dot);
    if (n.endsWith(QLatin1String("@2x")) || n.endsWith(QLatin1String("@3x"))) n.chop(3);
    return n;
}

// The package's file of the artwork, or empty.
QString artworkFile(const QString& name)
{
    const QString base = artworkName(name);
    if (base.isEmpty() || base.contains(u':')) return {};
    for (const char* type : {".svg", ".png", ".jpg"}) {
        for (const char* scale : {"", "@2x", "@3x"}) {
            const QString path = QStringLiteral(":/images/") + base + QLatin1String(scale) + QLatin1String(type);
            if (QFile::exists(path)) return path;
        }
    }
    return {};
}

bool isSvg(const QString& path) { return path.endsWith(QLatin1String(".svg")); }

// The first numbers of an attribute ("0 0 24 12", "24px").
QList<double> numbersIn(QStringView text)
{
    QList<double> numbers;
    for (const QStringView part : text.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts)) {
        qsizetype end = 0;
        while (end < part.size() && (part[end].isDigit() || part[end] == u'.' || part[end] == u'-')) ++end;
        bool ok = false;
        const double value = part.left(end).toDouble(&ok);
        if (ok) numbers << value;
    }
    return numbers;
}

// The artwork's own shape in points: an SVG's view box (else its width and height), a raster's
// pixels over the scale its name gives.
QSizeF fileShape(const QString& path)
{
    if (isSvg(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        QXmlStreamReader xml(&file);
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("svg")) break;
            const QXmlStreamAttributes a = xml.attributes();
            const QList<double> box = numbersIn(a.value(QLatin1String("viewBox")));
            if (box.size() == 4) return QSizeF(box[2], box[3]);
            const QList<double> w = numbersIn(a.value(QLatin1String("width")));
            const QList<double> h = numbersIn(a.value(QLatin1String("height")));
            if (!w.isEmpty() && !h.isEmpty()) return QSizeF(w[0], h[0]);
            break;
        }
        return {};
    }
    const QSize pixels = QImageReader(path).size();
    const qreal scale = path.contains(QLatin1String("@3x")) ? 3 : path.contains(QLatin1String("@2x")) ? 2 : 1;
    return QSizeF(pixels) / scale;
}

// The artwork drawn at `points`, `ratio` pixels a point, by Qt's SVG renderer or image reader.
QImage fileImage(const QString& path, QSizeF points, qreal ratio)
{
    const QSize pixels = (points * ratio).toSize().expandedTo(QSize(1, 1));
    QImage image;
    if (isSvg(path)) {
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QSvgRenderer renderer(path);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(pixels)));
    } else {
        image = QImageReader(path).read().scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    image.setDevicePixelRatio(ratio);
    return image;
}

// A picture and the shape of what it shows: packaged artwork by its file (whatever size or shape
// the image in hand was loaded at), anything else by the image itself.
struct Own {
    QString name;
    QImage image;  // at its own shape
    QSizeF size;   // in points
    QString file;  // packaged artwork's
};

Own ownOf(const QImage& shown, const QString& source)
{
    Own own{source.isEmpty() ? QStringLiteral("an unnamed picture") : source, shown, shown.deviceIndependentSize(), {}};
    const QString packaged = source.isEmpty() ? platform::Image::nameOf(shown) : source;
    const QString file = packaged.isEmpty() ? QString() : artworkFile(packaged);
    const QSizeF size = file.isEmpty() ? QSizeF() : fileShape(file);
    if (!size.isEmpty()) {
        own.name = artworkName(packaged);
        own.file = file;
        own.size = size;
        own.image = fileImage(file, size, std::max<qreal>(2.0, qApp->devicePixelRatio()));
    }
    return own;
}

class Checker {
public:
    explicit Checker(QWidget* window) : m_window(window) {}
    QStringList misses;

    void imageView(platform::ImageView* v)
    {
        if (v->image().isNull()) return;
        // scaleToSize() stretches the picture to the size its caller asks for: that is what it is for.
        if (auto* remote = qobject_cast<ui::UrlImageView*>(v); remote && remote->isScale()) return;
        const Own own = ownOf(v->image(), v->imageSource());
        if (madeToStretch(own.name)) return;
        const QRectF bounds(QPointF(0, 0), QSizeF(v->size()));
        const QRectF drawn = placed(v->contentMode(), bounds, own.size);
        if (!sameShape(drawn.size(), own.size)) return miss(v, own, drawn.size(), QString());
        grabbed(v, own, drawn, v->backgroundColor(), v->cornerRadius());
    }

    void button(platform::Button* b)
    {
        const QImage image = b->currentImage();
        if (!image.isNull()) {
            auto* remote = qobject_cast<ui::UrlImageButton*>(b);
            const QString url = remote && !remote->isBackgroundImage() ? remote->url().toString() : QString();
            const Own own = ownOf(image, url.isEmpty() ? platform::Image::nameOf(image) : url);
            // A button draws its image at the image's own shape, fitted into its bounds.
            const QSizeF drawn = image.deviceIndependentSize();
            if (!sameShape(drawn, own.size)) return miss(b, own, drawn, QString());
            // With nothing else drawn, its ink lies where a button puts its image: fitted into the
            // button's insets where it is larger, centred (or at the side its alignment names).
            // The focus mark, drawn over a button the keys reached, is no part of its picture.
            if (b->currentTitle().isEmpty() && b->currentBackgroundImage().isNull() && b->borderWidth() <= 0 &&
                !platform::showsFocusMark(b)) {
                const QRectF area = QRectF(QPointF(0, 0), QSizeF(b->size()))
                                        .adjusted(b->contentInsetLeft(), 0, -b->contentInsetRight(), 0);
                QSizeF s = own.size;
                s.scale(drawn, Qt::KeepAspectRatio);
                if (s.width() > area.width() || s.height() > area.height()) s.scale(area.size(), Qt::KeepAspectRatio);
                qreal x = area.left() + (area.width() - s.width()) / 2;
                if (b->contentAlignment() == platform::Button::ContentAlignment::Left) x = area.left();
                if (b->contentAlignment() == platform::Button::ContentAlignment::Right) x = area.right() - s.width();
                const QRectF placedAt(x, area.top() + (area.height() - s.height()) / 2, s.width(), s.height());
                // Only where it lies and its proportions are compared, not its colours: a bar's icon
                // is tinted, and a pressed or disabled button dims its image.
                grabbed(b, own, placedAt, b->backgroundColor(), b->cornerRadius(), false);
                return;
            }
        }
        const QImage background = b->currentBackgroundImage();
        if (background.isNull()) return;
        auto* remote = qobject_cast<ui::UrlImageButton*>(b);
        const QString source = remote && remote->isBackgroundImage() ? remote->url().toString() : platform::Image::nameOf(background);
        // A background drawn by code for its button has no shape of its own.
        if (source.isEmpty() || madeToStretch(artworkName(source))) return;
        const Own own = ownOf(background, source);
        if (!sameShape(QSizeF(b->size()), own.size))
            miss(b, own, QSizeF(b->size()), QStringLiteral(" (the button's background)"));
    }

    void pin(platform::AnnotationView* a)
    {
        if (a->image().isNull()) return;
        const Own own = ownOf(a->image(), a->imageName());
        const QRectF bounds(QPointF(0, 0), QSizeF(a->size()));
        if (!sameShape(bounds.size(), own.size)) return miss(a, own, bounds.size(), QString());
        grabbed(a, own, bounds, Qt::transparent, 0);
    }

private:

    // `seen` says how the picture is drawn ("drawn 296x48"), `note` how that was found.
    void miss(QWidget* w, const Own& own, QSizeF drawn, const QString& note = QString())
    {
        missSeen(w, own, QStringLiteral("drawn ") + shape(drawn), note);
    }
    void missSeen(QWidget* w, const Own& own, const QString& seen, const QString& note)
    {
        misses << QStringLiteral("%1 (%2): %3, its own shape %4%5").arg(own.name, where(w, m_window), seen, shape(own.size), note);
    }

    // What the widget draws alone must lie where the picture's shape puts it, and, where the
    // picture is whole in its frame, have the proportions of the picture's own ink; and it must look
    // like the picture drawn there at its own shape (a picture that fills its frame shows no edges
    // to measure).
    void grabbed(QWidget* w, const Own& own, const QRectF& drawn, QColor background, qreal radius, bool look = true)
    {
        const QColor plain = over(background, kKey);
        const QRectF share = inkShare(own.image, plain);
        if (share.isEmpty()) return;
        const QImage alone = drawnAlone(w);
        const QRectF bounds(QPointF(0, 0), QSizeF(w->size()));
        const QRectF inkOwn(drawn.x() + share.x() * drawn.width(), drawn.y() + share.y() * drawn.height(),
                            share.width() * drawn.width(), share.height() * drawn.height());
        const QRectF expected = inkOwn & bounds;
        if (expected.width() < 2 || expected.height() < 2) return;
        const QRectF ink = inkBox(alone, kKey, plain);
        if (ink.isEmpty()) return missSeen(w, own, QStringLiteral("not drawn"), kByGrab);
        auto near = [](qreal a, qreal b, qreal size) { return std::abs(a - b) <= 1.5 + 0.03 * size; };
        const bool inPlace = near(ink.left(), expected.left(), expected.width()) &&
                             near(ink.right(), expected.right(), expected.width()) &&
                             near(ink.top(), expected.top(), expected.height()) &&
                             near(ink.bottom(), expected.bottom(), expected.height());
        if (!inPlace)
            return missSeen(w, own,
                            QStringLiteral("drawn %1 at %2,%3").arg(shape(ink.size())).arg(ink.x(), 0, 'f', 1).arg(ink.y(), 0, 'f', 1),
                            QStringLiteral(" (as its grab shows; its shape puts its ink at %1,%2 %3)")
                                .arg(expected.x(), 0, 'f', 1)
                                .arg(expected.y(), 0, 'f', 1)
                                .arg(shape(expected.size())));
        const bool whole = bounds.adjusted(-0.5, -0.5, 0.5, 0.5).contains(inkOwn);
        const QSizeF ownInk(share.width() * own.size.width(), share.height() * own.size.height());
        if (whole && !sameShape(ink.size(), ownInk, 2.0)) return miss(w, own, ink.size(), kByGrab);
        if (!look) return;
        // A picture turned upside down (an arrow that points the other way) keeps its shape too.
        const double unlike = std::min(unlikeShare(alone, atOwnShape(alone, own, drawn, background, radius, false)),
                                       unlikeShare(alone, atOwnShape(alone, own, drawn, background, radius, true)));
        if (unlike > 0.03)
            missSeen(w, own, QStringLiteral("%1 % of its grab unlike the picture at its own shape").arg(std::round(unlike * 100)),
                     QString());
    }

    // The picture as it should look in the widget: at its own shape where its mode puts it, over
    // the widget's background, within its rounded corners.
    static QImage atOwnShape(const QImage& like, const Own& own, const QRectF& drawn, QColor background, qreal radius,
                             bool upsideDown)
    {
        QImage img(like.size(), QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(like.devicePixelRatio());
        img.fill(kKey);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF bounds(QPointF(0, 0), like.deviceIndependentSize());
        if (radius > 0) {
            QPainterPath path;
            path.addRoundedRect(bounds, radius, radius);
            p.setClipPath(path);
        }
        if (background.alpha() > 0) p.fillRect(bounds, background);
        if (upsideDown) {
            p.translate(drawn.center());
            p.rotate(180);
            p.translate(-drawn.center());
        }
        // Packaged artwork drawn sharp at its size, as the views draw it (not a filled hairline's huge one).
        const QSize pixels = drawn.size().toSize();
        const bool sharp = !own.file.isEmpty() && !pixels.isEmpty() &&
                           pixels.width() <= 4 * std::max(bounds.width(), 64.0) &&
                           pixels.height() <= 4 * std::max(bounds.height(), 64.0);
        p.drawImage(drawn, sharp ? fileImage(own.file, QSizeF(pixels), std::max<qreal>(2.0, like.devicePixelRatio())) : own.image);
        return img;
    }

    // The share of pixels that plainly differ between two pictures of one size, each averaged over
    // squares of two pixels a side first: how smoothly a picture is resampled is not its shape.
    static double unlikeShare(const QImage& a, const QImage& b)
    {
        const QSize half = (a.size() / 2).expandedTo(QSize(1, 1));
        const QImage x = a.scaled(half, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32);
        const QImage y = b.scaled(half, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32);
        qint64 unlike = 0;
        for (int row = 0; row < x.height(); ++row) {
            const auto* l = reinterpret_cast<const QRgb*>(x.constScanLine(row));
            const auto* r = reinterpret_cast<const QRgb*>(y.constScanLine(row));
            for (int col = 0; col < x.width(); ++col) unlike += differs(l[col], r[col], 12);
        }
        return x.isNull() ? 0.0 : double(unlike) / (double(x.width()) * x.height());
    }

    QWidget* m_window;
};

}  // namespace

QStringList picturesOffShape(QWidget* window)
{
    Checker checker(window);
    if (!window) return checker.misses;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() <= 0 || w->height() <= 0 || shownPart(w, window).isEmpty()) continue;
        if (auto* v = qobject_cast<platform::ImageView*>(w)) checker.imageView(v);
        else if (auto* b = qobject_cast<platform::Button*>(w)) checker.button(b);
        else if (auto* a = qobject_cast<platform::AnnotationView*>(w)) checker.pin(a);
    }
    return checker.misses;
}

}  // namespace qorvtest::rules
