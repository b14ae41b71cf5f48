// A file is replaced only when every byte reached the disk; a file system that cannot sync at all
// still keeps the app's files.
#include "harness/FileSizeLimit.h"
#include "harness/UnwritableFolder.h"
#include "support/AtomicFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>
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
        platform::WriteError error;
        if (!withSyncAnswering(row.error, [&] { ok = support::AtomicFile::replace(path, "{\"lcity\": \"重庆市\"}\n", {}, &error); }))
            GTEST_SKIP() << "the kernel takes no system-call filter from this test";
        EXPECT_EQ(ok, row.saved) << error.message.toStdString();
        EXPECT_EQ(fileBytes(path).toStdString(), row.saved ? "{\"lcity\": \"重庆市\"}\n" : "{\"lcity\": \"成都市\"}\n");
        if (!row.saved) {
            EXPECT_EQ(error.message.toStdString(), std::strerror(row.error));
            EXPECT_EQ(error.code, row.error);
        }
        // No temporary file is left beside it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(" ").toStdString(), "settings.json");
    }
}

// A write the disk or the folder refuses says which, by the system's own error number, as the
// broker is told: a disk with no room left (here no file may grow past 16 bytes) frees up by
// itself, a folder that takes no new files (its permissions, also to the superuser) does not.
// Either way the old file stays whole.
TEST(AtomicFileTest, AWriteTheDiskOrTheFolderRefusesCarriesTheSystemsErrorNumber)
{
    const struct Row {
        const char* name;
        bool folderRefuses;  // false: the disk takes no more bytes
        int error;
    } rows[] = {
        {"a disk that takes no more bytes", false, EFBIG},
        {"a folder that takes no new files", true, EACCES},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("settings.json");
        const QByteArray before = "{\"lcity\": \"成都市\"}\n";
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        platform::WriteError error;
        bool ok = true;
        {
            std::optional<qorvtest::FileSizeLimit> full;
            std::optional<qorvtest::UnwritableFolder> refusing;
            if (row.folderRefuses) refusing.emplace(dir.path());
            else full.emplace(16);
            ok = support::AtomicFile::replace(path, "{\"lcity\": \"重庆市\", \"lname\": \"张三\"}\n", {}, &error);
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(error.code, row.error) << error.message.toStdString();
        EXPECT_EQ(error.message.toStdString(), std::strerror(row.error));
        EXPECT_EQ(error.folderNotWritable(), row.folderRefuses);
        EXPECT_EQ(fileBytes(path).toStdString(), before.toStdString());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(" ").toStdString(), "settings.json");
    }
}
