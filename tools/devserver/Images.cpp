/*
 * Draws the pictures the server hands out, so that none need to be stored as files. A request path
 * is parsed into a base path and a width, the folder in the base path selects the kind of drawing,
 * and a generator seeded from the base path fills in the details, so every size of a picture shows
 * the same scene. A second route scales a picture the caller supplies. Both keep their encoded
 * results in one cache, whose mutex is held for lookups and insertions but not while drawing.
 */
#include "devserver/Images.h"

#include "devserver/Crypto.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdint>

namespace devserver {
namespace {

// Counts the encoded pictures only, not their keys.
constexpr size_t kCacheLimit = 64u * 1024u * 1024u;

struct PictureRng {
    uint64_t state;
    uint32_t next()
    {
        // A linear congruential step with wrapping arithmetic. The low bits of such a generator
        // repeat after short periods, so the result is taken from the top 31.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(state >> 33);
    }
    // Both ends are included, and lo must not exceed hi: range(3, 6) gives 3, 4, 5 or 6.
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint32_t>(hi - lo + 1)); }
};

// Reads the first 16 hex digits of the MD5 as a 64-bit number; the letters must be lower case.
// "1f" at the start would count as 1 * 16 + 15 = 31.
uint64_t seedOf(const std::string& s)
{
    const std::string h = md5Hex(s);
    uint64_t v = 0;
    for (int i = 0; i < 16; ++i)
        v = v * 16 + static_cast<uint64_t>(h[i] <= '9' ? h[i] - '0' : h[i] - 'a' + 10);
    return v;
}

void drawBuilding(QPainter& p, int w, int h, PictureRng& rng)
{
    QLinearGradient sky(0, 0, 0, h);
    const int hue = rng.range(180, 230);
    sky.setColorAt(0, QColor::fromHsv(hue, 90, 250));
    // At most 240, well inside the 0 to 359 that fromHsv accepts.
    sky.setColorAt(1, QColor::fromHsv(hue + 10, 40, 255));
    p.fillRect(0, 0, w, h, sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 170));
    p.drawEllipse(QPointF(w * 0.82, h * 0.2), w * 0.07, w * 0.07);
    p.fillRect(0, int(h * 0.82), w, h, QColor(110, 170, 100));
    const int towers = rng.range(3, 6);
    const double slot = double(w) / towers;
    for (int i = 0; i < towers; ++i) {
        // A tower takes 50 to 80 percent of its slot and is centred in it, so neighbours do not
        // touch. With w = 640 and four towers a slot is 160; a draw of 10 makes the tower 96 wide
        // with 32 free on each side.
        const double bw = slot * (0.5 + rng.range(0, 30) / 100.0);
        const double bh = h * (0.35 + rng.range(0, 40) / 100.0);
        const double x = i * slot + (slot - bw) / 2;
        const double y = h * 0.82 - bh;
        QColor wall = QColor::fromHsv(rng.range(0, 40), rng.range(10, 50), rng.range(170, 235));
        p.setBrush(wall);
        p.drawRect(QRectF(x, y, bw, bh));
        p.setBrush(QColor(90, 130, 180, 200));
        const double cw = bw / 5, ch = bh / 12;
        // Steps of 1.8 and 1.4 cells leave gaps between windows. Rows start at 1, 2.8 and so on up
        // to 10 cells, columns at 0.6, 2 and 3.4, so a tower of any size has six rows of three.
        for (double wy = y + ch; wy < y + bh - ch; wy += ch * 1.8)
            for (double wx = x + cw * 0.6; wx < x + bw - cw; wx += cw * 1.4)
                p.drawRect(QRectF(wx, wy, cw * 0.8, ch));
    }
}

void drawPlan(QPainter& p, int w, int h, PictureRng& rng)
{
    p.fillRect(0, 0, w, h, QColor(250, 250, 246));
    QPen wall(QColor(60, 60, 60));
    wall.setWidthF(w / 80.0);
    p.setPen(wall);
    const QRectF outer(w * 0.08, h * 0.08, w * 0.84, h * 0.84);
    p.setBrush(Qt::NoBrush);
    p.drawRect(outer);
    const double vx = outer.left() + outer.width() * (0.35 + rng.range(0, 25) / 100.0);
    const double hy = outer.top() + outer.height() * (0.4 + rng.range(0, 20) / 100.0);
    p.drawLine(QPointF(vx, outer.top()), QPointF(vx, outer.bottom()));
    // This wall stops at the vertical one, which makes three rooms: two on the left and one of
    // full height on the right.
    p.drawLine(QPointF(outer.left(), hy), QPointF(vx, hy));
    p.setPen(Qt::NoPen);
    const QColor rooms[] = {QColor(255, 228, 196, 160), QColor(200, 230, 255, 160), QColor(210, 240, 210, 160)};
    // The tints are translucent, so walls already drawn show through. The two rooms may draw the
    // same colour, and the lower left one keeps the background.
    p.setBrush(rooms[rng.range(0, 2)]);
    p.drawRect(QRectF(outer.left(), outer.top(), vx - outer.left(), hy - outer.top()));
    p.setBrush(rooms[rng.range(0, 2)]);
    p.drawRect(QRectF(vx, outer.top(), outer.right() - vx, outer.height()));
}

void drawNews(QPainter& p, int w, int h, PictureRng& rng)
{
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor::fromHsv(rng.range(0, 359), 120, 230));
    g.setColorAt(1, QColor::fromHsv(rng.range(0, 359), 160, 180));
    p.fillRect(0, 0, w, h, g);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 8; ++i) {
        p.setBrush(QColor(255, 255, 255, rng.range(30, 90)));
        // The radius is 4 to 16 percent of the width and the centre may lie on an edge, where the
        // image clips the circle.
        const double r = w * rng.range(4, 16) / 100.0;
        p.drawEllipse(QPointF(w * rng.range(0, 100) / 100.0, h * rng.range(0, 100) / 100.0), r, r);
    }
}

void drawAvatar(QPainter& p, int w, int h, PictureRng& rng)
{
    const QColor bg = QColor::fromHsv(rng.range(0, 359), 90, 235);
    p.fillRect(0, 0, w, h, bg);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromHsv(rng.range(0, 359), 60, 120));
    p.drawEllipse(QPointF(w / 2.0, h * 0.4), w * 0.2, w * 0.2);
    QPainterPath body;
    // Centred on the bottom edge, so only the upper half shows, as shoulders. In a square picture
    // they start at 0.62 of the height, just below the head, which ends at 0.6.
    body.addEllipse(QPointF(w / 2.0, h * 1.0), w * 0.38, h * 0.38);
    p.drawPath(body);
}

std::string encode(const QImage& img, bool png)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    // When the JPEG cannot be written, the picture goes out as PNG instead, so the bytes may not
    // match the extension asked for. Clearing and rewinding drops whatever the failed attempt
    // wrote.
    if (png || !img.save(&buf, "JPG", 85)) {
        out.clear();
        buf.seek(0);
        img.save(&buf, "PNG");
    }
    return out.toStdString();
}

} // namespace

std::optional<Images::Request> Images::parse(const std::string& path)
{
    if (path.rfind("/upload/", 0) != 0 || path.find("..") != std::string::npos)
        return std::nullopt;
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || dot < 8)
        return std::nullopt;
    const std::string ext = path.substr(dot);
    if (ext != ".jpg" && ext != ".png")
        return std::nullopt;
    Request r;
    r.png = ext == ".png";
    std::string stem = path.substr(0, dot);
    static const std::pair<const char*, int> sizes[] = {{"_tiny", 160}, {"_small", 320}, {"_medium", 480}, {"_large", 640}};
    for (const auto& [suffix, width] : sizes) {
        const std::string sfx = suffix;
        // "/upload/house/1_small.jpg" gives the base path "/upload/house/1.jpg" and width 320. At
        // most one suffix is removed; without one the width is left as Request sets it.
        if (stem.size() > sfx.size() && stem.compare(stem.size() - sfx.size(), sfx.size(), sfx) == 0) {
            stem.resize(stem.size() - sfx.size());
            r.width = width;
            break;
        }
    }
    r.basePath = stem + ext;
    return r;
}

std::string Images::cached(const std::string& key)
{
    std::lock_guard lock(mutex_);
    auto it = cache_.find(key);
    // An empty string stands for a miss, so an empty result that was stored is simply made again.
    return it == cache_.end() ? std::string() : it->second;
}

void Images::store(const std::string& key, const std::string& bytes)
{
    std::lock_guard lock(mutex_);
    // The whole cache is emptied rather than its oldest entries; a dropped picture is made again
    // when next asked for.
    if (cacheBytes_ + bytes.size() > kCacheLimit) {
        cache_.clear();
        cacheBytes_ = 0;
    }
    // Two threads may have made the same picture at once. The second insertion does nothing, and
    // its bytes must not be counted.
    if (cache_.emplace(key, bytes).second)
        cacheBytes_ += bytes.size();
}

std::string Images::render(const Request& r)
{
    const std::string key = r.basePath + "@" + std::to_string(r.width);
    if (std::string hit = cached(key); !hit.empty())
        return hit;
    const bool square = r.basePath.find("/avatar/") != std::string::npos;
    const int w = r.width > 0 ? r.width : 640;
    // Avatars are square and everything else is 4:3: 640 gives 480 and 160 gives 120.
    const int h = square ? w : w * 3 / 4;
    QImage img(w, h, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    img.fill(Qt::white);
    {
        // The inner block ends the painter before the image is encoded.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // The base path has no size suffix, so the thumbnail and the large picture make the same
        // draws; the sizes in the drawing code are fractions of w and h for the same reason.
        PictureRng rng{seedOf(r.basePath)};
        if (r.basePath.find("/house/") != std::string::npos)
            drawBuilding(p, w, h, rng);
        else if (r.basePath.find("/type/") != std::string::npos)
            drawPlan(p, w, h, rng);
        else if (square)
            drawAvatar(p, w, h, rng);
        else
            drawNews(p, w, h, rng);
    }
    std::string bytes = encode(img, r.png);
    store(key, bytes);
    return bytes;
}

std::string Images::scaled(const std::string& key, const std::string& jpeg, const Request& r)
{
    // The bytes of `jpeg` are not part of the key: a changed picture needs a new `key`, or the
    // earlier scaling is returned.
    const std::string k = key + "@" + std::to_string(r.width);
    if (std::string hit = cached(k); !hit.empty())
        return hit;
    QImage img;
    // Bytes that Qt cannot decode give an empty string, and nothing is cached.
    if (!img.loadFromData(QByteArray::fromStdString(jpeg)))
        return {};
    // The height follows from the proportions, so r.width must be positive. JPEG is tried first
    // here whatever r.png says.
    std::string bytes = encode(img.scaledToWidth(r.width, Qt::SmoothTransformation), false);
    store(k, bytes);
    return bytes;
}

} // namespace devserver
