#pragma once

#include <QString>

#include <cerrno>

namespace platform {

// Why a file could not be written: the reason in the system's words, and the system's error
// number (errno) of the write that failed, 0 when no write said one (another copy of the app holds
// the folder, say). Empty when nothing stands in the way.
struct WriteError {
    QString message;
    int code = 0;

    bool isEmpty() const { return message.isEmpty(); }
    // The folder takes no writes at all (a read-only mount, its permissions), as against a disk
    // with no room left (ENOSPC, EDQUOT, a file-size limit), which the broker frees himself.
    bool folderNotWritable() const { return code == EROFS || code == EACCES || code == EPERM; }
};

}  // namespace platform
