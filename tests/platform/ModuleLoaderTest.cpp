// The modules loaded on first use: they are found in the program's own folder only, and a run
// without them goes on without a camera, a QR reader or a position source instead of failing.
#include "harness/AppFixture.h"
#include "harness/Ui.h"
#include "platform/core/Config.h"
#include "platform/core/ModuleLoader.h"
#include "platform/kits/ImagePicker.h"
#include "platform/kits/LocationKit.h"
#include "platform/kits/LocationService.h"
#include "platform/kits/MediaKit.h"
#include "platform/kits/QrScanner.h"
#include "platform/web/WebEngine.h"
#include "support/QRCodeGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace platform;
using namespace qorvtest;

namespace {

class ModuleLoaderTest : public AppFixture {
protected:
    void TearDown() override
    {
        ModuleLoader::setFolderForTesting(QString());
        AppFixture::TearDown();
    }
};

}  // namespace

TEST_F(ModuleLoaderTest, EachModuleBesideTheProgramOffersItsInterfaceAndNothingElseIsLoaded)
{
    EXPECT_NE(ModuleLoader::load<MediaKit>(QORV_MEDIA_MODULE_FILE, "test"), nullptr);
    EXPECT_NE(ModuleLoader::load<LocationKit>(QORV_LOCATION_MODULE_FILE, "test"), nullptr);
    EXPECT_NE(ModuleLoader::load<WebEngine>(QORV_WEB_MODULE_FILE, "test"), nullptr);
    // A module that is there but serves something else is not taken for the one asked for.
    EXPECT_EQ(ModuleLoader::load<LocationKit>(QORV_MEDIA_MODULE_FILE, "test"), nullptr);

    // Copies of the media module in a folder and in its subfolder: a name with a folder in it
    // reaches neither from the other, and a folder given without its full path is not used.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    const QString appDir = QCoreApplication::applicationDirPath();
    for (const QString& to : {dir.path(), dir.path() + "/sub"})
        ASSERT_TRUE(QFile::copy(appDir + "/" QORV_MEDIA_MODULE_FILE, to + "/" QORV_MEDIA_MODULE_FILE));
    ModuleLoader::setFolderForTesting(dir.path());
    EXPECT_EQ(ModuleLoader::load<MediaKit>("sub/" QORV_MEDIA_MODULE_FILE, "test"), nullptr);
    ModuleLoader::setFolderForTesting(dir.path() + "/sub");
    EXPECT_EQ(ModuleLoader::load<MediaKit>("../" QORV_MEDIA_MODULE_FILE, "test"), nullptr);
    ModuleLoader::setFolderForTesting(QDir(appDir).relativeFilePath(dir.path() + "/sub"));
    EXPECT_EQ(ModuleLoader::load<MediaKit>(QORV_MEDIA_MODULE_FILE, "test"), nullptr);
}

TEST_F(ModuleLoaderTest, WithoutTheModulesThereIsNoCameraNoQrReadingAndNoSystemPosition)
{
    const QImage qr = support::QRCodeGenerator::qrImageForString("https://example.com/a", 270);
    ASSERT_EQ(QrScanner::decode(qr), QStringList({"https://example.com/a"}));

    QTemporaryDir empty;
    ModuleLoader::setFolderForTesting(empty.path());
    EXPECT_TRUE(QrScanner::decode(qr).isEmpty());
    EXPECT_FALSE(QrScanner::hasCamera());
    QrScanner scanner;
    EXPECT_FALSE(scanner.startRunning());
    EXPECT_FALSE(scanner.hasTorch());
    scanner.setTorchOn(true);
    EXPECT_FALSE(ImagePicker::isSourceTypeAvailable(ImagePicker::Source::Camera));

    // A camera pick still answers, once, later: with nothing taken.
    int answers = 0;
    QImage taken(1, 1, QImage::Format_RGB32);
    ImagePicker::pick(ImagePicker::Source::Camera, nullptr, [&](const QImage& image) {
        ++answers;
        taken = image;
    });
    EXPECT_EQ(answers, 0);
    ASSERT_TRUE(waitFor([&] { return answers > 0; }));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(taken.isNull());

    // Locating fails as without a position source, or uses the configured fixed position.
    LocationSource::setSystemSourceEnabled(true);
    for (const QString& fixed : {QString(), QStringLiteral("30.5728,104.0668")}) {
        Config config = Config::current();
        config.set("fixedLocation", fixed);
        Config::setCurrent(config);
        std::optional<Coordinate> fix;
        std::optional<LocationError> error;
        LocationService service;
        service.didUpdateLocation = [&](const Coordinate& c) { fix = c; };
        service.didFailToLocate = [&](const LocationError& e) { error = e; };
        service.startUserLocationService();
        ASSERT_TRUE(waitFor([&] { return fix || error; })) << fixed.toStdString();
        if (fixed.isEmpty()) {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code, LocationError::LocationUnknown);
        } else {
            ASSERT_TRUE(fix);
            EXPECT_DOUBLE_EQ(fix->latitude, 30.5728);
            EXPECT_DOUBLE_EQ(fix->longitude, 104.0668);
        }
    }
}
