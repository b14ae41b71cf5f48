#include "support/QRCodeGenerator.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <ZXing/ReadBarcode.h>
#include <ZXing/TextUtfEncoding.h>

using support::QRCodeGenerator;

namespace {

// The image as a screen shows it: on white.
QImage onWhite(const QImage& image)
{
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, image);
    p.end();
    return out.convertToFormat(QImage::Format_Grayscale8);
}

std::string decode(const QImage& image)
{
    const QImage grey = onWhite(image);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    const ZXing::Result result = ZXing::ReadBarcode(
        ZXing::ImageView(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                         int(grey.bytesPerLine())),
        hints);
    return result.isValid() ? ZXing::TextUtfEncoding::ToUtf8(result.text()) : std::string();
}

bool dark(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y)) > 128;
}

const QString kShopLink =
    "http://m.example.com/qorvagent/html/SharingShop.html?markcode=A1b2C3d4&style=1";

}  // namespace

TEST(QRCodeGenerator, PlainAndStyledImagesDecodeToTheSameText)
{
    const QImage plain = QRCodeGenerator::qrImageForString(kShopLink, 270);
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(plain.size(), QSize(270, 270));
    EXPECT_EQ(decode(plain), kShopLink.toStdString());
    // Round data modules with square finders, in a colour. (Round finder patterns too are
    // beyond what common readers find, so that style is checked by its pixels below.)
    const QImage styled =
        QRCodeGenerator::qrImageForString(kShopLink, 270, 1, 1, QColor(20, 90, 200, 128));
    ASSERT_FALSE(styled.isNull());
    EXPECT_EQ(decode(styled), kShopLink.toStdString());
    const QImage squareStyled = QRCodeGenerator::qrImageForString(kShopLink, 270, 0, 0, Qt::darkGreen);
    EXPECT_EQ(decode(squareStyled), kShopLink.toStdString());
    const QString chinese = QString::fromUtf8("经纪人小店 Shop");
    EXPECT_EQ(decode(QRCodeGenerator::qrImageForString(chinese, 200)), chinese.toStdString());
}

TEST(QRCodeGenerator, GeometryOfAVersionOneSymbol)
{
    // "HELLO" needs the 21-module symbol: at 270 each module is 10 pixels behind a 30-pixel zone.
    const QImage image = QRCodeGenerator::qrImageForString("HELLO", 270);
    ASSERT_FALSE(image.isNull());
    for (int i = 0; i < 270; ++i) {
        for (int edge : {0, 29, 240, 269}) {
            EXPECT_EQ(qAlpha(image.pixel(i, edge)), 0);
            EXPECT_EQ(qAlpha(image.pixel(edge, i)), 0);
        }
    }
    // Finder patterns at the top-left, top-right and bottom-left, each 70 pixels wide.
    EXPECT_TRUE(dark(image, 30, 30));
    EXPECT_TRUE(dark(image, 99, 99));
    EXPECT_FALSE(dark(image, 45, 45));  // the light ring
    EXPECT_TRUE(dark(image, 65, 65));   // the centre
    EXPECT_TRUE(dark(image, 239, 30));
    EXPECT_TRUE(dark(image, 30, 239));
    EXPECT_FALSE(dark(image, 235, 235) && dark(image, 205, 205) && !dark(image, 220, 220));
    EXPECT_EQ(image.pixel(31, 31), qRgba(0, 0, 0, 255));

    // Fractional and unround sides.
    EXPECT_EQ(QRCodeGenerator::qrImageForString("HELLO", 150.5).size(), QSize(150, 150));
    EXPECT_EQ(QRCodeGenerator::qrImageForString("HELLO", 100).size(), QSize(100, 100));
}

TEST(QRCodeGenerator, RoundModulesAndSquareFinders)
{
    const QImage roundAll = QRCodeGenerator::qrImageForString("HELLO", 270, 1, 0, QColor());
    const QImage squareFinders = QRCodeGenerator::qrImageForString("HELLO", 270, 1, 1, QColor());
    // The finder's top-left module corner: cut off by a circle, filled by a square.
    EXPECT_FALSE(dark(roundAll, 30, 30));
    EXPECT_TRUE(dark(squareFinders, 30, 30));
    EXPECT_TRUE(dark(roundAll, 35, 35));

    const QImage coloured = QRCodeGenerator::qrImageForString("HELLO", 270, 0, 0,
                                                              QColor(255, 0, 0, 128));
    EXPECT_EQ(coloured.pixel(35, 35), qRgba(255, 0, 0, 255));
}

// Square modules are written straight into the image; they must give, pixel for pixel, what an
// antialiased fill of the modules' outline gives, at module sides that fall between pixels, at
// whole ones, and at ones whose edges round differently from run to run.
TEST(QRCodeGenerator, SquareModulesMatchThePaintersAntialiasedFill)
{
    struct Case {
        QString text;
        double size;
        int positionType;
        QColor color;
    };
    const QString link = "http://m.example.com/qorvagent/html/SharingShop.html?mc=A1b2";
    std::vector<Case> cases = {
        {link, 270, 0, Qt::black},
        {kShopLink, 270, 0, Qt::black},
        {"HELLO", 270, 0, Qt::black},          // 10-pixel modules
        {"HELLO", 27, 0, Qt::black},           // 1-pixel modules
        {"HELLO", 150.5, 1, QColor(20, 90, 200, 128)},
        {link, 1000.25, 1, Qt::darkGreen},
        {QString(600, u'x'), 333, 0, QColor(255, 0, 0)},
        {QString::fromUtf8("经纪人小店 Shop"), 200, 0, QColor()},
    };
    for (int size = 52; size <= 420; size += 17)  // from about 1.3-pixel modules up
        cases.push_back({link, size + 0.3 * (size % 3), 0, Qt::black});

    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 at %2").arg(c.text.left(20)).arg(c.size).toStdString());
        const QImage image = QRCodeGenerator::qrImageForString(c.text, c.size, 0, c.positionType, c.color);
        ASSERT_FALSE(image.isNull());

        const QByteArray bytes = c.text.toUtf8();
        QRcode* code = QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
        ASSERT_NE(code, nullptr);
        QImage painted(image.size(), QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        QPainter painter(&painted);
        painter.setRenderHint(QPainter::Antialiasing, true);
        QRCodeGenerator::drawQRCode(code, painter, c.size, 0, c.positionType, c.color);
        painter.end();
        QRcode_free(code);

        ASSERT_EQ(image.format(), painted.format());
        int differing = 0;
        QPoint firstDifference;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != painted.pixel(x, y) && differing++ == 0)
                    firstDifference = QPoint(x, y);
        EXPECT_EQ(differing, 0) << "first at " << firstDifference.x() << "," << firstDifference.y()
                                << ": " << std::hex << image.pixel(firstDifference)
                                << " against " << painted.pixel(firstDifference);
    }
}

TEST(QRCodeGenerator, NoImageOrAnEmptyOne)
{
    EXPECT_TRUE(QRCodeGenerator::qrImageForString("", 270).isNull());
    EXPECT_TRUE(QRCodeGenerator::qrImageForString(QString(2954, u'a'), 2000).isNull());
    EXPECT_FALSE(QRCodeGenerator::qrImageForString(QString(2953, u'a'), 2000).isNull());
    // Modules below one pixel.
    EXPECT_TRUE(QRCodeGenerator::qrImageForString("HELLO", 26).isNull());
    EXPECT_FALSE(QRCodeGenerator::qrImageForString("HELLO", 27).isNull());
    EXPECT_TRUE(QRCodeGenerator::qrImageForString("HELLO", 0).isNull());
    EXPECT_TRUE(QRCodeGenerator::qrImageForString("HELLO", -5).isNull());

    // Unknown styles give a transparent image of the size asked for.
    for (auto style : {std::pair{2, 0}, std::pair{0, 2}}) {
        const QImage image =
            QRCodeGenerator::qrImageForString("HELLO", 100, style.first, style.second, Qt::black);
        ASSERT_EQ(image.size(), QSize(100, 100));
        bool anyInk = false;
        for (int y = 0; y < 100 && !anyInk; ++y)
            for (int x = 0; x < 100 && !anyInk; ++x)
                anyInk = qAlpha(image.pixel(x, y)) != 0;
        EXPECT_FALSE(anyInk);
    }
}
