#include "api/HttpClient.h"
#include "devserver/DevServer.h"
#include "harness/Servers.h"
#include "platform/web/WebEngine.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>

// One QApplication for the whole test program, offscreen, so that widgets, timers and the network
// all run on this thread's event loop exactly as in the app.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                   : qgetenv("QT_QPA_PLATFORM"));
    if (!qEnvironmentVariableIsSet("QORV_SOURCE_DIR")) qputenv("QORV_SOURCE_DIR", QORV_SOURCE_DIR_DEFAULT);
    if (!qEnvironmentVariableIsSet("QORV_BINARY_DIR")) qputenv("QORV_BINARY_DIR", QORV_BINARY_DIR_DEFAULT);
    // Chromium refuses to start its sandbox as root (CI runs as root).
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The app's own Chromium switches, with any a run adds (QORV_TEST_CHROMIUM_FLAGS). Chromium's
    // renderer and service processes cost most of the suite's processor time, but its
    // "--single-process" is no way out: on a crowded machine a child test's exit could hang on a
    // full file system, and LeakSanitizer's check at a program's exit could crash on its threads.
    QByteArray flags(platform::kChromiumFlags);
    if (const QByteArray more = qgetenv("QORV_TEST_CHROMIUM_FLAGS"); !more.isEmpty()) flags += ' ' + more;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName("qorvagent-tests");
    ::testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        // Declared after the QApplication, so the shared devservers stop before it goes.
        qorvtest::SharedServers servers;
        result = RUN_ALL_TESTS();
        // A test may end with a request still out; Qt's network thread must release it now.
        api::HttpClient::closeNetwork();
    }
    // A server still running here would go on working while Qt's globals are torn down.
    if (const int left = devserver::DevServer::runningCount(); left != 0) {
        std::fprintf(stderr, "%d devserver(s) outlived the tests that started them\n", left);
        return 1;
    }
    return result;
}
