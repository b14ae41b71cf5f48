#include "app/Launcher.h"

#include "api/HttpClient.h"
#include "app/AppDelegate.h"
#include "app/AppTexts.h"
#include "app/DataFolderLock.h"
#include "app/QuitSignals.h"
#include "platform/core/Clock.h"
#include "platform/core/SecretStore.h"
#include "platform/kits/LocationService.h"
#include "platform/lists/RefreshHeader.h"
#include "platform/web/WebEngine.h"
#include "support/SettingsStore.h"
#include "support/ValidateHelper.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QMessageBox>
#include <QUrl>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QStandardPaths>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <unistd.h>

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

// An http or https address with a host.
bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// A configured address as messages quote it: without its user name and password, which are
// never printed.
QString quoted(const QString& text, const QUrl& url)
{
    const QString shown = url.isValid() ? url.toString(QUrl::RemoveUserInfo)
                          : text.contains(QLatin1Char('@')) ? QStringLiteral("…") : text;
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// What is wrong with a configured server address, or nothing.
QString serverAddressProblem(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!isWebAddress(url)) return quoted(text, url) + QStringLiteral(" is not an http or https address");
    if (!url.userInfo().isEmpty())
        return quoted(text, url) +
               QStringLiteral(" holds a user name or password (not shown); the app's server takes none");
    if (url.hasQuery() || url.hasFragment())
        return quoted(text, url) +
               QStringLiteral(" ends in a query (?...) or fragment (#...), which every request's path "
                              "would follow; give the address without it");
    return QString();
}

// What is wrong with a configured link (the website the shares carry), or nothing: any web
// address with a host will do, or none at all.
QString linkProblem(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || isWebAddress(url)) return QString();
    return quoted(text, url) + QStringLiteral(" is not an http or https address");
}

// "FILE: key ", "QORV_KEY (key) " or "key ": where the configured value came from.
QString configured(const platform::Config& config, const QString& key)
{
    const QString origin = config.origin(key);
    if (origin.startsWith(QLatin1String("QORV_"))) return origin + QStringLiteral(" (") + key + QStringLiteral(") ");
    if (!origin.isEmpty()) return origin + QStringLiteral(": ") + key + QLatin1Char(' ');
    return key + QLatin1Char(' ');
}

// A folder's path with every link resolved, also for a folder not made yet (the part that
// exists is resolved, the rest follows as written): one name for each folder, whichever path
// reaches it.
QString resolvedFolder(const QString& path)
{
    std::error_code failed;
    const std::filesystem::path resolved =
        std::filesystem::weakly_canonical(QFile::encodeName(QDir(path).absolutePath()).toStdString(), failed);
    if (failed) return QDir::cleanPath(QDir(path).absolutePath());
    return QDir::cleanPath(QFile::decodeName(QByteArray::fromStdString(resolved.string())));
}

// The keyring entries of a data folder, each folder's its own, named by its resolved path. The
// default folder keeps the name all folders shared before, so the secrets stored under it are
// found after an update.
QString secretServiceFor(const QString& bundleId, const QString& dataDir, const QString& defaultDataDir)
{
    const QString shared = QStringLiteral("qorvagent/") + bundleId;
    const QString folder = resolvedFolder(dataDir);
    return folder == resolvedFolder(defaultDataDir) ? shared : shared + QLatin1Char(':') + folder;
}

// The data folder of the run in the event loop, for letFolderGoAtExit; not owned.
DataFolderLock* g_folderAtExit = nullptr;

// A run ended by exit() (the display went away): what is unsaved is saved while the folder is
// still held, the store forgets the folder (so nothing after this writes there or takes the lock
// again), and the lock is let go. The keyring is not waited for: a session that lost its display
// is ending, and the settings already name the secrets it never took.
void letFolderGoAtExit()
{
    DataFolderLock* lock = std::exchange(g_folderAtExit, nullptr);
    if (!lock) return;
    support::SettingsStore::instance().close();
    lock->release();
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
                               env, &configError, &start.warnings);
    if (!config) {
        start.error = configError;
        return start;
    }
    // Every server address gets the same checks: a web address with a host, and nothing that
    // would send requests astray (a query or fragment the request paths are appended after) or
    // put credentials into every logged request line. The website is a link the shares carry,
    // never a server: a share link's query ("?from=app") is its own, and it may be left empty.
    for (const char* key : {"apiBaseUrl", "apiHost", "webHost", "imageHost", "websiteUrl"}) {
        const QString text = config->value(QLatin1String(key));
        const QString why = qstrcmp(key, "websiteUrl") == 0 ? linkProblem(text) : serverAddressProblem(text);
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

    // The moment "now" is at the start, with its zone: a time without one would move with the
    // desktop's zone.
    const QString startTime = config->value(QStringLiteral("startTime")).trimmed();
    if (!startTime.isEmpty()) {
        const QDateTime at = QDateTime::fromString(startTime, Qt::ISODateWithMs);
        if (!at.isValid() || at.timeSpec() == Qt::LocalTime) {
            start.error = configured(*config, QStringLiteral("startTime")) +
                          QStringLiteral("\"%1\" is not a date and time with its zone, e.g. \"2026-03-10T09:15:00+08:00\"")
                              .arg(startTime);
            return start;
        }
        start.startTimeMs = at.toMSecsSinceEpoch();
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
    for (const QString& warning : start.warnings) std::fprintf(stderr, "qorvagent: %s\n", qPrintable(warning));
    begun.options = start.options;
    begun.secretService = start.secretService;
    // The clock starts where the configuration says before anything reads it: the data folder's
    // lock, below, tells a copy taking it now by the lock file's age.
    if (start.startTimeMs) platform::Clock::install(std::make_shared<platform::ShiftedClock>(*start.startTimeMs));
    const QString folder = QDir::toNativeSeparators(start.options.dataDir);
    auto folderUnusable = [&](const QString& why) {
        begun.exitCode = refuse(texts::dataFolderUnusable(), QStringLiteral("The data folder %1 %2.").arg(folder, why),
                                2, boxes);
        return std::move(begun);
    };

    // A folder that cannot be made or read would start the app on empty settings, and a file
    // in its place on nothing at all: the start stops and says why.
    const QByteArray path = QFile::encodeName(start.options.dataDir);
    std::error_code made;
    std::filesystem::create_directories(path.toStdString(), made);
    const QFileInfo info(start.options.dataDir);
    if (info.exists() && !info.isDir()) return folderUnusable(QStringLiteral("is a file, not a folder"));
    if (made || !info.isDir())
        return folderUnusable(QStringLiteral("cannot be created (%1)").arg(QString::fromLocal8Bit(made.message())));
    if (::access(path.constData(), R_OK | X_OK) != 0)
        return folderUnusable(QStringLiteral("cannot be read (%1)").arg(QString::fromLocal8Bit(std::strerror(errno))));

    // One copy of the app per data folder: two would each write their own copy of the settings
    // over the other's. The lock is held until the run ends.
    auto lock = std::make_shared<DataFolderLock>(start.options.dataDir);
    const QString lockFile = QDir::toNativeSeparators(lock->filePath());
    const DataFolderLock::State state = lock->take();
    const QString process = lock->holderPid() > 0 ? QStringLiteral(" (process %1)").arg(lock->holderPid()) : QString();
    switch (state) {
    case DataFolderLock::State::Held:
    case DataFolderLock::State::NotWritable:
        break;
    case DataFolderLock::State::HeldByCopy: {
        // A copy on a folder it cannot write holds the folder's own lock, and no lock file.
        const QString removable = QFileInfo::exists(lock->filePath())
            ? QStringLiteral(" The lock file %1 may be removed only when no copy of qorvagent runs with that folder.")
                  .arg(lockFile)
            : QString();
        begun.exitCode = refuse(texts::alreadyRunning(),
                                QStringLiteral("qorvagent is already running with the data folder %1%2; this copy exits "
                                               "and leaves its settings alone.%3")
                                    .arg(folder, process, removable),
                                1, boxes);
        return begun;
    }
    case DataFolderLock::State::HeldElsewhere:
        // The system's lock of a copy on another machine may not reach this one: only the broker
        // can tell whether it still runs there.
        begun.exitCode = refuse(texts::runningOnAnotherMachine(),
                                QStringLiteral("qorvagent runs with the data folder %1 on the machine \"%2\"%3; this "
                                               "copy exits and leaves its settings alone. The lock file %4 may be "
                                               "removed when qorvagent does not run there.")
                                    .arg(folder, lock->holderHost(), process, lockFile),
                                1, boxes);
        return begun;
    }
    if (!lock->folderLockProblem().isEmpty())
        std::fprintf(stderr,
                     "qorvagent: the data folder %s cannot be locked against a second copy (%s); only its lock file "
                     "keeps one out, and only while the folder can be written.\n",
                     qPrintable(folder), qPrintable(lock->folderLockProblem()));
    if (!lock->isHeld()) {
        // A full or read-only folder: the broker works on what it holds, and the settings are
        // saved once the folder takes them again (the app says so when a save fails).
        QString why = DataFolderLock::writeProblem(start.options.dataDir).message;
        if (why.isEmpty()) why = QStringLiteral("its lock file cannot be written");
        std::fprintf(stderr,
                     "qorvagent: the data folder %s cannot be written (%s); the app starts on the settings it holds "
                     "and saves them once the folder can be written again.\n",
                     qPrintable(folder), qPrintable(why));
    }
    // Nothing is written in the folder by a copy that does not hold it: it takes the lock first,
    // when it can (space is back, or the copy that held it has gone).
    begun.options.dataDirWriteCheck = [weak = std::weak_ptr<DataFolderLock>(lock)]() -> platform::WriteError {
        const std::shared_ptr<DataFolderLock> held = weak.lock();
        if (!held) return {QStringLiteral("the data folder is no longer held")};
        return held->mayWrite();
    };
    begun.lock = std::move(lock);
    return begun;
}

void Launcher::openDataFolder(const Begun& begun, std::shared_ptr<platform::SecretStore> secrets)
{
    const platform::Application::Options& options = begun.options;
    // The settings file lives in the app's data folder; secrets go to the secret store.
    support::SettingsStore::instance().open(QDir(options.dataDir).filePath(QStringLiteral("settings.json")),
                                            std::move(secrets), options.dataDirWriteCheck);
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
    // A session's end (SIGTERM), a closed terminal (SIGHUP) and Ctrl+C end the run as a quit does.
    const QuitSignals quitSignals;

    platform::Application application(options);
    // Secrets go to the system keyring. The first screen never waits for it: the stored secrets
    // are read in the background and the login screen takes them when they arrive.
    auto secrets = std::make_shared<platform::KeychainSecretStore>(begun.secretService);
    openDataFolder(begun, secrets);
    application.setDelegate(std::make_shared<AppDelegate>());
    application.launch();
    QObject::connect(&qapp, &QApplication::aboutToQuit, [&application] {
        application.terminate();
        api::HttpClient::closeNetwork();
    });
    // The display going away ends the process from inside the event loop: Qt's X11 connection
    // says "The X11 connection broke" and calls exit(), which unwinds nothing, so the lock's
    // owner here never lets the folder go. An exit-time routine does what the lines after exec()
    // do for the folder. Registered after the start has made the services it uses, it runs
    // before their own ends. It owns nothing: the lock stays this function's, and the pointer to
    // it is cleared whenever this function returns, so on a normal end nothing outlives main().
    g_folderAtExit = begun.lock.get();
    const auto noFolderAtExit = qScopeGuard([] { g_folderAtExit = nullptr; });
    static const bool endsAtExit = std::atexit(letFolderGoAtExit) == 0;
    Q_UNUSED(endsAtExit);
    const int rc = QApplication::exec();
    // What the last turn and the quit itself wrote is saved before the process ends.
    support::SettingsStore::instance().flush();
    // Secrets written in the last moments reach the keyring before the process ends.
    secrets->flush();
    return rc;
}

}  // namespace app
