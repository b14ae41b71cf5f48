#include "app/Launcher.h"

#include "api/HttpClient.h"
#include "app/AppDelegate.h"
#include "platform/core/SecretStore.h"
#include "platform/kits/LocationService.h"
#include "platform/lists/RefreshHeader.h"
#include "platform/web/WebEngine.h"
#include "support/SettingsStore.h"
#include "support/ValidateHelper.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QMessageBox>
#include <QUrl>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <charconv>
#include <clocale>
#include <cstdio>

namespace app {

namespace {
// A start-up failure, said where the user can see it: on stderr, and in a message box when a
// window can show (never offscreen, where nobody could close it).
void tellUser(const QString& message)
{
    std::fprintf(stderr, "qorvagent: %s\n", qPrintable(message));
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        QMessageBox::critical(nullptr, QStringLiteral("qorvagent"), message);
}

// The keyring entries of a data folder, each folder's its own. The default folder keeps the name
// all folders shared before, so the secrets stored under it are found after an update.
QString secretServiceFor(const QString& bundleId, const QString& dataDir, const QString& defaultDataDir)
{
    const QString shared = QStringLiteral("qorvagent/") + bundleId;
    const QString folder = QDir::cleanPath(QDir(dataDir).absolutePath());
    return folder == QDir::cleanPath(QDir(defaultDataDir).absolutePath()) ? shared : shared + QLatin1Char(':') + folder;
}

bool parseSize(const QString& text, QSize& out)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2) return false;
    int w = 0, h = 0;
    const QByteArray a = parts[0].toLatin1(), b = parts[1].toLatin1();
    auto r1 = std::from_chars(a.data(), a.data() + a.size(), w);
    auto r2 = std::from_chars(b.data(), b.data() + b.size(), h);
    if (r1.ec != std::errc() || r2.ec != std::errc() || r1.ptr != a.data() + a.size() ||
        r2.ptr != b.data() + b.size() || w < 200 || h < 300 || w > 4000 || h > 4000)
        return false;
    out = QSize(w, h);
    return true;
}
}  // namespace

Launcher::Arguments Launcher::parse(const QStringList& args)
{
    Arguments a;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        auto next = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
        if (arg == QLatin1String("--screen")) {
            if (!parseSize(next(), a.screenSize)) {
                a.ok = false;
                a.error = QStringLiteral("--screen takes WIDTHxHEIGHT, e.g. 320x568");
            }
        } else if (arg == QLatin1String("--bundle-id")) {
            a.bundleId = next();
        } else if (arg == QLatin1String("--config")) {
            a.configFile = next();
            if (a.configFile.isEmpty()) {
                a.ok = false;
                a.error = QStringLiteral("--config takes a FILE");
            }
        } else if (arg == QLatin1String("--data-dir")) {
            a.dataDir = next();
        } else if (arg == QLatin1String("--cache-dir")) {
            a.cacheDir = next();
        }
    }
    return a;
}

Launcher::Start Launcher::prepare(const QStringList& argList, const QProcessEnvironment& env,
                                  const QString& defaultConfigFile)
{
    Start start;
    const Arguments args = parse(argList);
    if (!args.ok) {
        start.error = args.error;
        return start;
    }
    // A configuration that cannot be read stops the start: running on the shipped defaults would
    // send the stored sign-in to a server the broker never chose.
    const bool named = !args.configFile.isEmpty();
    QString configError;
    std::optional<platform::Config> config =
        platform::Config::load(named ? args.configFile : defaultConfigFile,
                               named ? platform::Config::UserFile::Required : platform::Config::UserFile::Optional,
                               env, &configError);
    if (!config) {
        start.error = configError;
        return start;
    }
    const QString base = config->apiBaseUrl();
    const QUrl baseUrl(base, QUrl::StrictMode);
    const QString scheme = baseUrl.scheme().toLower();
    if (!baseUrl.isValid() || baseUrl.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        start.error = QStringLiteral("apiBaseUrl (QORV_APIBASEURL) \"%1\" is not an http or https address").arg(base);
        return start;
    }
    // Request paths are appended to the base URL.
    if (!base.endsWith(QLatin1Char('/'))) config->set(QStringLiteral("apiBaseUrl"), base + QLatin1Char('/'));
    const QString fixed = config->value(QStringLiteral("fixedLocation"));
    if (!fixed.isEmpty() && !platform::LocationSource::parseFixedLocation(fixed)) {
        start.error = QStringLiteral("fixedLocation (QORV_FIXEDLOCATION) \"%1\" is not \"latitude,longitude\", "
                                     "e.g. \"30.663420,104.072227\"").arg(fixed);
        return start;
    }

    platform::Application::Options& options = start.options;
    options.screenSize = args.screenSize;
    options.config = *config;
    options.bundleIdentifier = args.bundleId.isEmpty() ? options.config.value("bundleId") : args.bundleId;
    const QString suffix = options.bundleIdentifier.isEmpty() ? QStringLiteral("default") : options.bundleIdentifier;
    const QString defaultDataDir =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath("qorvagent/" + suffix);
    options.dataDir = args.dataDir.isEmpty() ? defaultDataDir : args.dataDir;
    start.secretService = secretServiceFor(options.bundleIdentifier, options.dataDir, defaultDataDir);
    options.cacheDir = args.cacheDir.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/qorvagent"
        : args.cacheDir;
    return start;
}

int Launcher::run(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", platform::kChromiumFlags);
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The web views draw through Qt Quick; its software renderer works on every display, with or
    // without a GPU, and a phone-sized window needs no more.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
    // With that renderer and Chromium's GPU off, the window system's OpenGL is never drawn with,
    // yet on X11 the web engine makes a shared GL context at start, which loads the software GL
    // driver (and its compiler) before the first screen can paint. Nothing looks different without it.
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION")) qputenv("QT_XCB_GL_INTEGRATION", "none");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication qapp(argc, argv);
    // The application has set the C library's locale from the environment; its numbers keep the
    // C locale's ".", as Qt advises, so that nothing written through it reads "30,653894".
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("qorvagent"));

    const Start start = prepare(QApplication::arguments(), QProcessEnvironment::systemEnvironment(),
                                QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
                                    .filePath(QStringLiteral("config.json")));
    if (!start.error.isEmpty()) {
        tellUser(start.error);
        return 2;
    }
    const platform::Application::Options& options = start.options;
    QDir().mkpath(options.dataDir);
    QDir().mkpath(options.cacheDir);

    // One copy of the app per data folder: two would each write their own copy of the settings
    // over the other's. The lock is held until the process ends; one left by a copy that was
    // killed is found stale (its process is gone) and taken over.
    QLockFile lock(QDir(options.dataDir).filePath(QStringLiteral("qorvagent.lock")));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        if (lock.error() == QLockFile::LockFailedError) {
            qint64 pid = 0;
            QString host, program;
            lock.getLockInfo(&pid, &host, &program);
            // The broker reads the app in Chinese; the rest names the folder for whoever looks further.
            tellUser(QStringLiteral("汀岚经纪人已在运行，请使用已打开的窗口。\n"
                                    "qorvagent is already running with the data folder %1 (process %2); "
                                    "this copy exits and leaves its settings alone.")
                         .arg(QDir::toNativeSeparators(options.dataDir))
                         .arg(pid));
            return 1;
        }
        // A folder that cannot be written saves no settings either; the app still runs.
        qWarning("The data folder %s cannot be locked; another copy of the app could use it too.",
                 qPrintable(QDir::toNativeSeparators(options.dataDir)));
    }

    platform::Application application(options);
    // The settings file lives in the app's data folder; secrets go to the system keyring. The
    // first screen never waits for the keyring: the stored secrets are read in the background and
    // the login screen takes them when they arrive.
    auto secrets = std::make_shared<platform::KeychainSecretStore>(start.secretService);
    support::SettingsStore::instance().open(QDir(options.dataDir).filePath(QStringLiteral("settings.json")), secrets);
    support::ValidateHelper::setDocumentsFolder(options.dataDir);
    support::ValidateHelper::setScreenWidth(options.screenSize.width());
    // Lists remember when they were last refreshed in the settings store, as ISO text.
    platform::RefreshHeader::setDateStore({
        [](const QString& key) {
            const QJsonValue v = support::ValidateHelper::readUserDefaultObjectValueForKey(key);
            return v.isString() ? QDateTime::fromString(v.toString(), Qt::ISODateWithMs) : QDateTime();
        },
        [](const QString& key, const QDateTime& time) {
            support::ValidateHelper::writeUserDefaultObjectValue(time.toString(Qt::ISODateWithMs), key);
        },
    });
    application.setDelegate(std::make_shared<AppDelegate>());
    application.launch();
    QObject::connect(&qapp, &QApplication::aboutToQuit, [&application] {
        application.terminate();
        api::HttpClient::closeNetwork();
    });
    const int rc = QApplication::exec();
    // What the last turn and the quit itself wrote is saved before the process ends.
    support::SettingsStore::instance().flush();
    // Secrets written in the last moments reach the keyring before the process ends.
    secrets->flush();
    return rc;
}

}  // namespace app
