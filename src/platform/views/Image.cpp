/*
 * Turns a picture's name into a QImage drawn from the application's resources. Each lookup first
 * reduces the name to a bare base, then tries that base as SVG, PNG and JPG in turn. What loads is
 * tagged with its base name and, for an SVG, the words it draws, and is kept in a cache that lasts
 * as long as the process; the tags travel inside the image, so they can be read back from it
 * later.
 */
#include "platform/views/Image.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

namespace platform {

QString Image::normalise(const QString& name)
{
    QString n = name.trimmed();
    for (const char* ext : {".png", ".jpg", ".svg"}) {
        if (n.endsWith(QLatin1String(ext), Qt::CaseInsensitive)) n.chop(4);
    }
    for (const char* scale : {"@2x", "@3x"}) {
        if (n.endsWith(QLatin1String(scale))) n.chop(3);
    }
    return n;
}

static QString pathFor(const QString& base, const char* ext)
{
    return QStringLiteral(":/images/") + base + QLatin1String(ext);
}

bool Image::exists(const QString& name)
{
    const QString base = normalise(name);
    if (base.isEmpty()) return false;
    return QFile::exists(pathFor(base, ".svg")) || QFile::exists(pathFor(base, ".png")) ||
           QFile::exists(pathFor(base, ".jpg"));
}

namespace {
const QString kNameKey = QStringLiteral("qorv.image.name");
const QString kWordsKey = QStringLiteral("qorv.image.words");

// The texts an SVG draws, in document order, each run's blanks folded.
QString wordsIn(const QString& svgPath)
{
    QFile file(svgPath);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QXmlStreamReader xml(&file);
    QStringList words;
    // Text in a nested element such as a tspan still counts, since only the outermost closing tag
    // ends a run: "Sold" and "out" split by a line break inside one text come out as "Sold out".
    int depth = 0;  // inside a <text>
    QString run;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("text")) {
            ++depth;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("text") && depth > 0) {
            if (--depth == 0 && !run.simplified().isEmpty()) words << run.simplified();
            if (depth == 0) run.clear();
        } else if (xml.isCharacters() && depth > 0) {
            run += xml.text();
        }
    }
    // A parse error drops even the words already gathered.
    return xml.hasError() ? QString() : words.join(QLatin1Char(' '));
}
}

QString Image::nameOf(const QImage& image) { return image.text(kNameKey); }
QString Image::wordsOf(const QImage& image) { return image.text(kWordsKey); }

QImage Image::named(const QString& name) { return named(name, QSize()); }

// The size matters only to an SVG; a PNG or JPG keeps its own pixels. An unset or empty size gives
// the SVG's default size.
QImage Image::named(const QString& name, QSize points)
{
    static QHash<QString, QImage> cache;
    const QString base = normalise(name);
    if (base.isEmpty()) return {};
    // The size is part of the key because an SVG is rendered anew for each one; an unset size
    // reads as "bell|-1x-1".
    const QString key = base + QLatin1Char('|') + QString::fromLatin1(std::to_string(points.width()) + "x" +
                                                                         std::to_string(points.height()));
    auto it = cache.constFind(key);
    if (it != cache.constEnd()) return *it;

    QImage image;
    const QString svg = pathFor(base, ".svg");
    if (QFile::exists(svg)) {
        QSvgRenderer renderer(svg);
        QSize size = points.isValid() && !points.isEmpty() ? points : renderer.defaultSize();
        const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
        // At a screen ratio of 1, a 24x24 request is painted on 48x48 pixels and then marked with
        // ratio 2, so it still lays out as 24x24.
        const qreal scale = std::max<qreal>(2.0, ratio);  // draw crisp even when scaled later
        image = QImage(size * scale, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p);
        p.end();
        image.setDevicePixelRatio(scale);
        if (!image.isNull()) {
            const QString words = wordsIn(svg);
            if (!words.isEmpty()) image.setText(kWordsKey, words);
        }
    } else {
        for (const char* ext : {".png", ".jpg"}) {
            const QString path = pathFor(base, ext);
            if (QFile::exists(path)) {
                image.load(path);
                if (!image.isNull() && image.width() >= 2 && path.contains(QLatin1String("@2x")))
                    image.setDevicePixelRatio(2.0);
                break;
            }
        }
    }
    // A failed load is not cached, so the next request looks again. The name is set before the
    // insert so that cached copies carry it too.
    if (!image.isNull()) {
        image.setText(kNameKey, base);
        cache.insert(key, image);
    }
    return image;
}

}  // namespace platform
