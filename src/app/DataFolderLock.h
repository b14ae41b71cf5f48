#pragma once

#include <QLockFile>
#include <QString>

namespace app {

// One copy of the app per data folder: the lock file "qorvagent.lock" in it, held while the copy
// runs. It is Qt's lock file: the file names the process, program and machine, and its holder
// keeps the system's lock on it as well. A lock is taken over only when it is provably left
// behind: this machine's with its process gone (Qt's own check), or a file that nobody holds the
// system's lock on and that was written more than a few seconds ago (an empty or damaged one
// too). Another machine's lock is never taken: the system's lock of a copy running there may not
// be seen here (a network folder mounted without locks, a synced folder).
class DataFolderLock {
public:
    enum class State {
        Held,           // this copy holds the lock
        HeldByCopy,     // a copy of the app on this machine holds it, or is taking it now
        HeldElsewhere,  // the lock names another machine
        NotWritable,    // the lock file cannot be written: a full or read-only folder
    };
    // Qt makes the lock file a moment before it takes the system's lock on it: a younger file that
    // nobody holds the system's lock on may be a copy's that is starting.
    static constexpr qint64 kSettleMs = 10000;

    explicit DataFolderLock(const QString& folder);
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock when it is free or left behind; held already, it stays held.
    State take();
    bool isHeld() const { return m_lock.isLocked(); }
    QString filePath() const { return m_path; }
    // What the lock file names, after a take() that found it held.
    qint64 holderPid() const { return m_holderPid; }
    QString holderHost() const { return m_holderHost; }

private:
    enum class Removal { Removed, InUse, CannotRemove };
    // Removes the lock file when it is left behind: old, or its holder (this machine's) is gone.
    Removal removeIfLeftBehind(bool holderGone);

    QString m_path;
    QLockFile m_lock;
    qint64 m_holderPid = 0;
    QString m_holderHost;
};

}  // namespace app
