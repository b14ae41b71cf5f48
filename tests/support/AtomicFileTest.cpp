// A file is replaced only when every byte reached the disk; a file system that cannot sync at all
// still keeps the app's files.
#include "support/AtomicFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>
#include <thread>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

namespace {

#if defined(__x86_64__)
constexpr unsigned kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kArch = AUDIT_ARCH_AARCH64;
#else
constexpr unsigned kArch = 0;
#endif

// Runs `write` on a thread of its own whose syncs (fsync, fdatasync) the kernel answers with
// `error`, as a file system gives it: one that offers no sync (a FUSE or network share) says
// EINVAL or ENOTSUP, one whose disk failed says EIO. The filter belongs to that thread alone and
// goes with it. False when the kernel takes no such filter.
bool withSyncAnswering(int error, const std::function<void()>& write)
{
    bool installed = false;
    std::thread thread([&] {
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fsync, 1, 0),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fdatasync, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (unsigned(error) & SECCOMP_RET_DATA)),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
        installed = kArch != 0 && ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
                    ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
        if (installed) write();
    });
    thread.join();
    return installed;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(AtomicFileTest, ASyncTheFileSystemDoesNotOfferIsNoFailureAndAFailedOneIs)
{
    const struct Row {
        const char* name;
        int error;
        bool saved;
    } rows[] = {
        {"a file system that takes no sync (EINVAL)", EINVAL, true},
        {"a file system that takes no sync (ENOTSUP)", ENOTSUP, true},
        {"a disk that lost the bytes", EIO, false},
        {"a disk that filled up late", ENOSPC, false},
        {"a quota that filled up late", EDQUOT, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("settings.json");
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("{\"lcity\": \"成都市\"}\n");
        }
        bool ok = false;
        QString error;
        if (!withSyncAnswering(row.error, [&] { ok = support::AtomicFile::replace(path, "{\"lcity\": \"重庆市\"}\n", {}, &error); }))
            GTEST_SKIP() << "the kernel takes no system-call filter from this test";
        EXPECT_EQ(ok, row.saved) << error.toStdString();
        EXPECT_EQ(fileBytes(path).toStdString(), row.saved ? "{\"lcity\": \"重庆市\"}\n" : "{\"lcity\": \"成都市\"}\n");
        if (!row.saved) {
            EXPECT_EQ(error.toStdString(), std::strerror(row.error));
        }
        // No temporary file is left beside it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(" ").toStdString(), "settings.json");
    }
}
