#include "app/Launcher.h"

#include "api/HttpClient.h"
#include "app/AppDelegate.h"
#include "app/AppTexts.h"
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
#include <QTemporaryFile>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace app {

namespace {
// A start that cannot go on, said where the broker can see it: on stderr, and in a box when a
// window can show (never offscreen, where nobody could close it). The first line is the broker's,
// in Chinese; the rest names the file, key or folder for whoever looks further. Plain text: a
// path may hold anything.
int refuse(const QString& headline, const QString& details, int exitCode, bool box)
{
    const QString message = headline + QLatin1Char('\n') + details;
    std::fprintf(stderr, "qorvagent: %s\n", qPrintable(message));
    if (box) {
        QMessageBox dialog(exitCode == 1 ? QMessageBox::Information : QMessageBox::Critical,
                           QStringLiteral("qorvagent"), message, QMessageBox::NoButton);
        dialog.setTextFormat(Qt::PlainText);
        dialog.addButton(texts::ok(), QMessageBox::AcceptRole);
        dialog.exec();
    }
    return exitCode;
}

// Why files cannot be written in the folder, in the system's words, or nothing when a small file
// can be.
QString writeProblem(const QString& folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".qorvagent-write-check-XXXXXX")));
    if (!probe.open()) return probe.errorString();
    if (probe.write("x", 1) != 1 || !probe.flush()) return probe.errorString();
    return QString();
}

// What is wrong with a configured address, or nothing. The address is quoted without its
// user name and password, which are never printed.
QString addressProblem(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool web = url.isValid() && !url.host().isEmpty() &&
                     (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
    const QString shown = url.isValid() ? url.toString(QUrl::RemoveUserInfo)
                          : text.contains(QLatin1Char('@')) ? QStringLiteral("…") : text;
    const QString quoted = QLatin1Char('"') + shown + QLatin1Char('"');
    if (!web) return quoted + QStringLiteral(" is not an http or https address");
    if (!url.userInfo().isEmpty())
        return quoted + QStringLiteral(" holds a user name or password (not shown); the app's server takes none");
    if (url.hasQuery() || url.hasFragment())
        return quoted + QStringLiteral(" ends in a query (?...) or fragment (#...), which every request's path "
                                       "would follow; give the address without it");
    return QString();
}

// "FILE: key ", "QORV_KEY (key) " or "key ": where the configured value came from.
QString configured(const platform::Config& config, const QString& key)
{
    const QString origin = config.origin(key);
    if (origin.startsWith(QLatin1String("QORV_"))) return origin + QStringLiteral(" (") + key + QStringLiteral(") ");
    if (!origin.isEmpty()) return origin + QStringLiteral(": ") + key + QLatin1Char(' ');
    return key + QLatin1Char(' ');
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
    // Every configured address gets the same checks: a web address with a host, and nothing that
    // would send requests astray (a query or fragment the request paths are appended after) or
    // put credentials into every logged request line.
    for (const char* key : {"apiBaseUrl", "apiHost", "webHost", "imageHost", "websiteUrl"}) {
        const QString why = addressProblem(config->value(QLatin1String(key)));
        if (!why.isEmpty()) {
            start.error = configured(*config, QLatin1String(key)) + why;
            return start;
        }
    }
    // Request paths are appended to the base URL.
    const QString base = config->apiBaseUrl();
    if (!base.endsWith(QLatin1Char('/'))) config->set(QStringLiteral("apiBaseUrl"), base + QLatin1Char('/'));
    const QString fixed = config->value(QStringLiteral("fixedLocation"));
    if (!fixed.isEmpty() && !platform::LocationSource::parseFixedLocation(fixed)) {
        start.error = configured(*config, QStringLiteral("fixedLocation")) +
                      QStringLiteral("\"%1\" is not \"latitude,longitude\", e.g. \"30.663420,104.072227\"").arg(fixed);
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

Launcher::Begun Launcher::begin(const QStringList& args, const QProcessEnvironment& env,
                                const QString& defaultConfigFile, bool boxes)
{
    Begun begun;
    const Start start = prepare(args, env, defaultConfigFile);
    if (!start.error.isEmpty()) {
        begun.exitCode = refuse(texts::configurationUnusable(), start.error, 2, boxes);
        return begun;
    }
    begun.options = start.options;
    begun.secretService = start.secretService;
    const QString folder = QDir::toNativeSeparators(start.options.dataDir);
    auto folderUnusable = [&](const QString& why) {
        begun.exitCode = refuse(texts::dataFolderUnusable(), QStringLiteral("The data folder %1 %2.").arg(folder, why),
                                2, boxes);
        return std::move(begun);
    };

    // A folder that cannot be made, locked or written would save nothing and keep no second copy
    // out: the start stops and says why.
    std::error_code made;
    std::filesystem::create_directories(QFile::encodeName(start.options.dataDir).toStdString(), made);
    const QFileInfo info(start.options.dataDir);
    if (info.exists() && !info.isDir()) return folderUnusable(QStringLiteral("is a file, not a folder"));
    if (made || !info.isDir())
        return folderUnusable(QStringLiteral("cannot be created (%1)").arg(QString::fromLocal8Bit(made.message())));

    // One copy of the app per data folder: two would each write their own copy of the settings
    // over the other's. The lock is held until the process ends.
    const QString lockPath = QDir(start.options.dataDir).filePath(QStringLiteral("qorvagent.lock"));
    begun.lock = std::make_unique<QLockFile>(lockPath);
    QLockFile& lock = *begun.lock;
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0) && lock.error() == QLockFile::LockFailedError) {
        // Qt trusts the process id the lock holds, which may belong to no copy of the app at all:
        // an empty or damaged lock, this very process's id (a sandbox that starts the app at the
        // same small id after a crash), another machine's, or one reused by a copy running on
        // another folder. A running copy also holds the system's lock on the file for as long
        // as it lives; a lock whose system lock is free belongs to nobody and is taken over.
        if (lock.removeStaleLockFile()) lock.tryLock(0);
    }
    if (lock.isLocked()) return begun;
    if (lock.error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host, program;
        lock.getLockInfo(&pid, &host, &program);
        begun.exitCode = refuse(texts::alreadyRunning(),
                                QStringLiteral("qorvagent is already running with the data folder %1 (process %2); "
                                               "this copy exits and leaves its settings alone. The lock file %3 "
                                               "may be removed only when no copy of qorvagent runs with that folder.")
                                    .arg(folder)
                                    .arg(pid)
                                    .arg(QDir::toNativeSeparators(lockPath)),
                                1, boxes);
        begun.lock.reset();
        return begun;
    }
    begun.lock.reset();
    QString why = writeProblem(start.options.dataDir);
    if (why.isEmpty())
        why = lock.error() == QLockFile::PermissionError ? QStringLiteral("permission denied")
                                                         : QStringLiteral("unknown error");
    return folderUnusable(QStringLiteral("cannot be written (%1)").arg(why));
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

    const QString platformName = QGuiApplication::platformName();
    Begun begun = begin(QApplication::arguments(), QProcessEnvironment::systemEnvironment(),
                        QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
                            .filePath(QStringLiteral("config.json")),
                        platformName != QLatin1String("offscreen") && platformName != QLatin1String("minimal"));
    if (begun.exitCode != 0) return begun.exitCode;
    const platform::Application::Options& options = begun.options;
    QDir().mkpath(options.cacheDir);

    platform::Application application(options);
    // The settings file lives in the app's data folder; secrets go to the system keyring. The
    // first screen never waits for the keyring: the stored secrets are read in the background and
    // the login screen takes them when they arrive.
    auto secrets = std::make_shared<platform::KeychainSecretStore>(begun.secretService);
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
