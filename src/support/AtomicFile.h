#pragma once

#include "platform/core/WriteError.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace support {

// Every file the app keeps is replaced whole or not at all. The bytes go to a temporary file
// beside it; each write, the flush of what is buffered and the sync to the disk are checked before
// the temporary file takes the file's place, and any failure (a full disk, a file-size limit, a
// sync that lost bytes) throws the temporary file away and leaves the old file as it was. A file
// system that offers no sync at all (it answers EINVAL or ENOTSUP) is no failure. A bare commit is not enough:
// the final flush of buffered bytes may fail unseen, and an empty or cut file would replace a good
// one.
class AtomicFile {
public:
    // Writes `bytes` as the whole of the file at `path`, with `permissions` when they are given
    // and the file system takes them (set before any byte is written). The folder must exist. On failure, `error` (when given)
    // says why, in the system's words, with the error number of the step that failed: the broker
    // is told a full disk apart from a folder that takes no writes.
    static bool replace(const QString& path, const QByteArray& bytes,
                        QFileDevice::Permissions permissions = {}, platform::WriteError* error = nullptr);
};

}  // namespace support
