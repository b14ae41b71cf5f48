#include "support/AtomicFile.h"

#include <QSaveFile>

#include <cerrno>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace support {

#if defined(Q_OS_UNIX)
namespace {
// The errors of a file system that offers no sync, as against one whose sync failed (EIO,
// ENOSPC, EDQUOT and the like).
bool syncUnsupported(int error)
{
    return error == EINVAL || error == EROFS || error == ENOTSUP || error == EOPNOTSUPP;
}
}  // namespace
#endif

bool AtomicFile::replace(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions,
                         platform::WriteError* error)
{
    QSaveFile file(path);
    // Says why with the error number the failing step left (Qt's own error is only a kind and a
    // text: an open that failed names neither EROFS nor ENOSPC), read before anything can change it.
    auto fail = [&] {
        const int code = errno;
        if (error)
            *error = {file.error() != QFileDevice::NoError ? file.errorString() : qt_error_string(code), code};
        // The temporary file goes with `file`; the old file is never touched.
        file.cancelWriting();
        return false;
    };
    // Unbuffered: each write reaches the file at once and says there whether it did; nothing is
    // left for the commit's own flush, whose failure Qt does not report.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return fail();
    // Best effort, as before: some file systems (a FAT stick, some network shares) take no
    // permissions at all, and the file must still be written there.
    if (permissions) file.setPermissions(permissions);
    // A write that stops short (the disk filled up midway) is continued, so that the next one
    // fails with the reason.
    for (qsizetype written = 0; written < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) return fail();
        written += n;
    }
    if (!file.flush()) return fail();
#if defined(Q_OS_UNIX)
    // Some file systems (network ones, those that allocate late) say only now that the disk is
    // full, or that a write was lost. Others cannot sync at all and say so: their files are
    // written as well as they can be, and the commit goes on, as Qt's own does.
    if (::fsync(file.handle()) != 0 && !syncUnsupported(errno)) return fail();
#endif
    if (!file.commit()) return fail();
    return true;
}

}  // namespace support
