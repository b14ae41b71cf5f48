#include "platform/core/ModuleLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QMutex>
#include <QPluginLoader>

namespace platform {

namespace {

struct LoaderState {
    QMutex mutex;
    QString folder;
    // Every file asked for, found or not, so a missing module is warned about once and not
    // looked for again on every use.
    QHash<QString, QObject*> loaded;
};

LoaderState& loaderState()
{
    static LoaderState s;
    return s;
}

}  // namespace

void ModuleLoader::setFolderForTesting(const QString& folder)
{
    QMutexLocker lock(&loaderState().mutex);
    loaderState().folder = folder;
}

void* ModuleLoader::interfaceOf(const QString& fileName, const char* iid, const char* withoutIt)
{
    auto& st = loaderState();
    QMutexLocker lock(&st.mutex);
    const QString folder = st.folder.isEmpty() ? QCoreApplication::applicationDirPath() : st.folder;
    // A bare file name only: anything with a folder in it could lead out of the program's folder.
    const bool bareName = !fileName.isEmpty() && !fileName.contains(QLatin1Char('/')) && fileName != QLatin1String("..");
    const QString path = QDir(folder).absoluteFilePath(fileName);
    auto it = st.loaded.constFind(path);
    if (it == st.loaded.cend()) {
        QObject* root = nullptr;
        QString why = QStringLiteral("not a file name of the program's folder");
        if (bareName && QDir::isAbsolutePath(folder)) {
            // An absolute path: the loader looks in that folder only.
            QPluginLoader loader(path);
            root = loader.instance();
            why = loader.errorString();
        }
        void* found = root ? root->qt_metacast(iid) : nullptr;
        if (root && !found) why = QStringLiteral("it offers no %1").arg(QLatin1String(iid));
        if (!found)
            qWarning("The module %s could not be loaded (%s); %s.", qPrintable(fileName), qPrintable(why), withoutIt);
        it = st.loaded.insert(path, found ? root : nullptr);
    }
    return *it ? (*it)->qt_metacast(iid) : nullptr;
}

}  // namespace platform
