// scripts/run's start of the devserver (scripts/devserver.sh): a devserver that cannot start, its
// port taken by another program, is said so and stops the script, which never goes on to open the
// app against whatever answers on that port. The check runs alone: nothing is built or opened.
#include "harness/Ui.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Ran {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// start_devserver on the port, then (when it returned) a word that the script went on, and the
// server stopped again.
Ran startDevserver(int port, const QString& db)
{
    const QString script = qEnvironmentVariable("QORV_SOURCE_DIR") + "/scripts/devserver.sh";
    const QString program = qEnvironmentVariable("QORV_BINARY_DIR") + "/qorv-devserver";
    QProcess shell;
    shell.start("bash", {"-c",
                         "set -euo pipefail; source \"$1\"; start_devserver \"$2\" \"$3\" \"$4\"; echo went-on; "
                         "kill \"$server\"; wait \"$server\" || true",
                         "run-check", script, program, QString::number(port), db});
    Ran ran;
    if (!shell.waitForFinished(60000)) {
        shell.kill();
        shell.waitForFinished(5000);
        return ran;
    }
    ran.exitCode = shell.exitStatus() == QProcess::NormalExit ? shell.exitCode() : -1;
    ran.out = shell.readAllStandardOutput();
    ran.err = shell.readAllStandardError();
    return ran;
}

}  // namespace

TEST(RunScriptTest, ADevserverWhosePortIsTakenStopsTheScriptWithAMessage)
{
    if (!QFile::exists(qEnvironmentVariable("QORV_BINARY_DIR") + "/qorv-devserver"))
        GTEST_SKIP() << "qorv-devserver is not built";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    // Another program listens on the port (and would answer any connection).
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    const int taken = other.serverPort();
    const Ran refused = startDevserver(taken, dir.filePath("taken.db"));
    EXPECT_EQ(refused.exitCode, 1) << refused.out.toStdString() << refused.err.toStdString();
    EXPECT_FALSE(refused.out.contains("went-on"));
    EXPECT_TRUE(refused.err.contains(QStringLiteral("could not start on 127.0.0.1:%1").arg(taken).toUtf8()))
        << refused.err.toStdString();

    // On a free port it starts, says where, and the script goes on.
    other.close();
    const Ran started = startDevserver(taken, dir.filePath("free.db"));
    EXPECT_EQ(started.exitCode, 0) << started.err.toStdString();
    EXPECT_TRUE(started.out.contains(QStringLiteral("http://127.0.0.1:%1").arg(taken).toUtf8()))
        << started.out.toStdString();
    EXPECT_TRUE(started.out.contains("went-on"));
}
