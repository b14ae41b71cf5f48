#pragma once

#include <QtGlobal>
#include <csignal>
#include <sys/resource.h>

namespace qorvtest {

// A disk that fills up, for real and without mounting anything: while one lives, no file this
// process writes grows past `bytes`. The write that would go further fails as on a full disk
// (EFBIG; SIGXFSZ, which would end the process, is ignored meanwhile), after the bytes that still
// fit went in. The limit belongs to this process (all its threads, no other process), so test
// programs running side by side never feel it; it is put back when this goes. Output to a file
// (a test program run whole into a log) is cut off meanwhile too: check what a test saw after.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    struct sigaction m_previousAction{};
};

}  // namespace qorvtest
