/*
 * Saves the folder's mode and the thread's capability sets before changing either, then undoes
 * both in reverse order; a failed system call aborts the process.
 */
#include "harness/UnwritableFolder.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace qorvtest {

namespace {
// Pid 0 means the calling thread.
__user_cap_header_struct header() { return {_LINUX_CAPABILITY_VERSION_3, 0}; }

void orAbort(bool ok, const char* what)
{
    if (ok) return;
    std::perror(what);
    std::abort();
}
}  // namespace

UnwritableFolder::UnwritableFolder(const QString& folder) : m_folder(folder)
{
    const QByteArray name = QFile::encodeName(folder);
    struct stat st {};
    orAbort(::stat(name.constData(), &st) == 0, "stat");
    // Drops the file type bits: 040755 becomes 0755.
    m_mode = st.st_mode & 07777;
    orAbort(::chmod(name.constData(), 0555) == 0, "chmod");
    auto h = header();
    orAbort(::syscall(SYS_capget, &h, m_capabilities) == 0, "capget");
    __user_cap_data_struct none[2] = {m_capabilities[0], m_capabilities[1]};
    // The permitted sets stay as they were, so the destructor can raise the effective ones again.
    none[0].effective = 0;
    none[1].effective = 0;
    orAbort(::syscall(SYS_capset, &h, none) == 0, "capset");
}

UnwritableFolder::~UnwritableFolder()
{
    auto h = header();
    // Capabilities come back first: chmod on a folder another user owns needs CAP_FOWNER.
    orAbort(::syscall(SYS_capset, &h, m_capabilities) == 0, "capset");
    orAbort(::chmod(QFile::encodeName(m_folder).constData(), m_mode) == 0, "chmod");
}

}  // namespace qorvtest
