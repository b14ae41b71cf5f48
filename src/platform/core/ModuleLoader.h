#pragma once

#include <QString>
#include <QtPlugin>

namespace platform {

// Loads the app's own modules (the web engine, the camera and QR reader, positioning): libraries
// that are costly to load and that most runs never need, so they are loaded on first use instead
// of with the program. A module is looked for in the program's own folder only, never on a search
// path someone else could put a library on.
class ModuleLoader {
public:
    // The module's interface T, or null (after one warning that says what `withoutIt` cannot do)
    // when the file is missing, cannot be loaded or does not offer T. Loaded once per run.
    template <class T>
    static T* load(const QString& fileName, const char* withoutIt)
    {
        return static_cast<T*>(interfaceOf(fileName, qobject_interface_iid<T*>(), withoutIt));
    }

    // Tests: the folder modules are looked for in (empty: the program's own).
    static void setFolderForTesting(const QString& folder);

private:
    static void* interfaceOf(const QString& fileName, const char* iid, const char* withoutIt);
};

}  // namespace platform
