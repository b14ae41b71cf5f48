#pragma once

#include "platform/core/WriteError.h"

#include <QLockFile>
#include <QString>
#include <optional>

namespace app {

// One copy of the app per data folder, held while the copy runs, by two locks:
// - the system's lock on the folder itself (flock on the folder opened for reading), which needs
//   no writing: it keeps a second copy on this system out also when the folder is read-only or
//   full, whichever path (a link, a bind mount) reaches the folder, and copies in other
//   containers of this system too. The system lets it go with the process, however it ends. A
//   file system that offers no such lock leaves the lock file alone to do it (folderLockProblem);
// - the lock file "qorvagent.lock" in the folder, Qt's lock file, which names the process,
//   program, machine and boot, and whose holder keeps the system's lock on it as well. It is what
//   another machine sharing the folder sees, and the copy that holds it is the one that writes.
// A lock file is taken over only when it is provably left behind: this system's (this machine's,
// or one written during this boot whatever machine name it carries: another container) with its
// process gone, or a file that nobody holds the system's lock on and that was written more than a
// few seconds ago (an empty or damaged one too). Another machine's lock is never taken: the
// system's lock of a copy running there may not be seen here (a network folder mounted without
// locks, a synced folder).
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
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the folder's lock (HeldByCopy while another copy on this system holds it), then the
    // lock file when it is free or left behind; held already, it stays held. Without the lock
    // file (NotWritable) the folder's lock is still held: no second copy starts meanwhile.
    State take();
    // Why this copy may not write in the folder now, after a take(): empty when it holds the
    // lock. A folder that takes no lock file answers with what the system said to a small file
    // written there (writeProblem), so a read-only folder is told apart from a full disk.
    platform::WriteError mayWrite();
    // Why no file can be written in the folder: the error of creating and writing a small file
    // there (removed again at once); empty when one can be.
    static platform::WriteError writeProblem(const QString& folder);
    bool isHeld() const { return m_lock.isLocked(); }
    QString filePath() const { return m_path; }
    // Why the folder itself could not be locked (its file system offers no such lock), after the
    // first take(); empty when it is held.
    QString folderLockProblem() const { return m_folderLockProblem; }
    // What the lock file names, after a take() that found it held.
    qint64 holderPid() const { return m_holderPid; }
    QString holderHost() const { return m_holderHost; }
    // Lets the folder go for good: the lock file is removed and the folder's lock released, and
    // a later take() takes neither again (NotWritable).
    void release();

private:
    enum class Removal { Removed, InUse, CannotRemove };
    // Removes the lock file when it is left behind: old, or its holder (this machine's) is gone.
    Removal removeIfLeftBehind(bool holderGone);

    enum class FolderLock { Untried, Held, Unavailable };
    // The system's lock on the folder: Held or taken now, else the state to report.
    std::optional<State> takeFolderLock();

    QString m_folder;
    QString m_path;
    QLockFile m_lock;
    int m_folderFd = -1;
    FolderLock m_folderLock = FolderLock::Untried;
    QString m_folderLockProblem;
    bool m_released = false;
    qint64 m_holderPid = 0;
    QString m_holderHost;
};

}  // namespace app
