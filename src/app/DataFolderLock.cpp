#include "app/DataFolderLock.h"

#include "platform/core/Clock.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

namespace {

// What a lock file says of its holder, read as Qt writes it: the process id, the program, the
// machine's name, the machine's id and the boot's id, a line each.
struct Holder {
    bool named = false;  // a process id could be read
    qint64 pid = 0;
    QString host;
    bool sameMachine = true;
};

Holder readHolder(const QString& path)
{
    Holder holder;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return holder;
    auto line = [&file] {
        QByteArray text = file.readLine(4096);
        if (text.endsWith('\n')) text.chop(1);
        return text;
    };
    bool ok = false;
    const qint64 pid = line().toLongLong(&ok);
    line();  // the program
    const QByteArray host = line();
    const QByteArray machineId = line();
    const QByteArray bootId = line();
    if (!ok || pid <= 0) return holder;  // empty or damaged: nothing it says can be trusted
    holder.named = true;
    holder.pid = pid;
    holder.host = QString::fromUtf8(host);
    // As Qt decides it: the machine's id where both sides know one, else the machine's name.
    holder.sameMachine = holder.host.isEmpty() || holder.host == QSysInfo::machineHostName();
    const QByteArray ours = QSysInfo::machineUniqueId();
    if (!machineId.isEmpty() && !ours.isEmpty()) holder.sameMachine = machineId == ours;
    // Written during this boot of this system's kernel, whatever name and id the machine gave:
    // another container of this system (whose name and id may change with every start), which
    // shares this kernel and so its locks. No other machine writes this boot's random id.
    const QByteArray ourBoot = QSysInfo::bootUniqueId();
    if (!bootId.isEmpty() && bootId == ourBoot) holder.sameMachine = true;
    return holder;
}

bool processGone(qint64 pid)
{
    if (pid <= 0 || pid != qint64(pid_t(pid))) return false;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

qint64 modifiedMs(const struct stat& st)
{
    return qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

DataFolderLock::DataFolderLock(const QString& folder)
    : m_folder(folder), m_path(QDir(folder).filePath(QStringLiteral("qorvagent.lock"))), m_lock(m_path)
{
    // A copy holds its lock for as long as it runs, however long that is.
    m_lock.setStaleLockTime(0);
}

DataFolderLock::~DataFolderLock()
{
    if (m_folderFd >= 0) ::close(m_folderFd);
}

void DataFolderLock::release()
{
    m_released = true;
    m_lock.unlock();
    if (m_folderFd >= 0) ::close(m_folderFd);
    m_folderFd = -1;
}

std::optional<DataFolderLock::State> DataFolderLock::takeFolderLock()
{
    if (m_folderLock != FolderLock::Untried) return std::nullopt;
    const QByteArray name = QFile::encodeName(m_folder);
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        m_folderFd = fd;
        m_folderLock = FolderLock::Held;
        return std::nullopt;
    }
    const int error = errno;
    if (fd >= 0) ::close(fd);
    if (error == EWOULDBLOCK) return State::HeldByCopy;
    m_folderLock = FolderLock::Unavailable;
    m_folderLockProblem = QString::fromLocal8Bit(std::strerror(error));
    return std::nullopt;
}

DataFolderLock::State DataFolderLock::take()
{
    if (m_released) return State::NotWritable;
    if (m_lock.isLocked()) return State::Held;
    if (const std::optional<State> folder = takeFolderLock()) {
        // A copy on this system holds the folder: its lock file may not even be there.
        m_holderPid = 0;
        m_holderHost.clear();
        return *folder;
    }
    // Qt removes a lock of this machine whose process is gone (or whose id another program has
    // taken since), when nobody holds the system's lock on it.
    if (m_lock.tryLock(0)) return State::Held;
    if (m_lock.error() != QLockFile::LockFailedError) return State::NotWritable;

    const Holder holder = readHolder(m_path);
    m_holderPid = holder.pid;
    m_holderHost = holder.host;
    if (holder.named && !holder.sameMachine) return State::HeldElsewhere;
    // Another container's process id may name no process here although it runs there: the
    // system's lock, checked before anything is removed, still keeps its file, since Qt writes
    // the names into a lock file only once it holds that lock.
    switch (removeIfLeftBehind(holder.named && processGone(holder.pid))) {
    case Removal::InUse: return State::HeldByCopy;
    case Removal::CannotRemove: return State::NotWritable;
    case Removal::Removed: break;
    }
    if (m_lock.tryLock(0)) return State::Held;
    // Another copy took it in the meantime.
    return m_lock.error() == QLockFile::LockFailedError ? State::HeldByCopy : State::NotWritable;
}

platform::WriteError DataFolderLock::mayWrite()
{
    // After release() nothing is taken again, nor tried in the folder.
    if (m_released) return {QStringLiteral("the data folder is no longer held")};
    switch (take()) {
    case State::Held: return {};
    case State::NotWritable: {
        platform::WriteError why = writeProblem(m_folder);
        if (why.isEmpty()) why.message = QStringLiteral("its lock file cannot be written");
        why.message = QStringLiteral("the data folder cannot be written (%1)").arg(why.message);
        return why;
    }
    case State::HeldByCopy: return {QStringLiteral("another copy of qorvagent holds the data folder")};
    case State::HeldElsewhere:
        return {QStringLiteral("qorvagent runs with the data folder on the machine \"%1\"").arg(m_holderHost)};
    }
    return {};
}

platform::WriteError DataFolderLock::writeProblem(const QString& folder)
{
    // Qt's lock file keeps the system's error to itself; this file says it.
    QByteArray name = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".qorvagent-write-check-XXXXXX")));
    Descriptor file;
    file.fd = ::mkostemp(name.data(), O_CLOEXEC);
    int error = file.fd < 0 ? errno : 0;
    if (file.fd >= 0) {
        if (::write(file.fd, "x", 1) != 1) error = errno;
        ::unlink(name.constData());
    }
    if (error == 0) return {};
    return {QString::fromLocal8Bit(std::strerror(error)), error};
}

DataFolderLock::Removal DataFolderLock::removeIfLeftBehind(bool holderGone)
{
    const QByteArray name = QFile::encodeName(m_path);
    struct stat seen {};
    if (::stat(name.constData(), &seen) != 0) return errno == ENOENT ? Removal::Removed : Removal::InUse;
    // A date far off either way is no copy taking the lock now (a clock set back counts too).
    const bool old = std::llabs(platform::Clock::current().nowMs() - modifiedMs(seen)) > kSettleMs;
    if (!old && !holderGone) return Removal::InUse;

    // The system's lock as Qt's holder takes it (both kinds: one for local file systems, one for
    // network ones): taking it proves nobody holds it, and keeps a copy that comes now from taking
    // the file while it goes.
    Descriptor file;
    bool writable = true;
    file.fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (file.fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM)) {
        writable = false;
        file.fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    }
    if (file.fd < 0) return errno == ENOENT ? Removal::Removed : Removal::CannotRemove;
    if (::flock(file.fd, LOCK_EX | LOCK_NB) != 0) return Removal::InUse;
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    if (writable ? ::fcntl(file.fd, F_SETLK, &range) != 0
                 : ::fcntl(file.fd, F_GETLK, &range) == 0 && range.l_type != F_UNLCK)
        return Removal::InUse;
    // The file judged is the one locked: a copy that replaced it meanwhile keeps its new one.
    struct stat locked {};
    if (::fstat(file.fd, &locked) != 0 || !sameFile(seen, locked)) return Removal::InUse;
    if (::unlink(name.constData()) != 0) return errno == ENOENT ? Removal::Removed : Removal::CannotRemove;
    return Removal::Removed;
}

}  // namespace app
