#include "harness/FileSizeLimit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace qorvtest {

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    // What the test program printed so far reaches its log before the log, too, may grow no more.
    std::fflush(stdout);
    std::fflush(stderr);
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &m_previousAction);
    ::getrlimit(RLIMIT_FSIZE, &m_previous);
    rlimit limited = m_previous;
    limited.rlim_cur = std::min(rlim_t(bytes), m_previous.rlim_max);
    if (::setrlimit(RLIMIT_FSIZE, &limited) != 0) {
        std::perror("setrlimit(RLIMIT_FSIZE)");
        std::abort();
    }
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_previous);
    ::sigaction(SIGXFSZ, &m_previousAction, nullptr);
}

}  // namespace qorvtest
