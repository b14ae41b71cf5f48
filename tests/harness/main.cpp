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
    // The app's own Chromium switches, and one process for the pages: a renderer, a network and a
    // storage process started for every test program (and again after each program's pages close)
    // cost more processor time than all the checks together. What the checks look at, our web
    // view's signals, frames and keys, is the same either way; the app itself keeps Chromium's
    // usual processes, as the end-to-end tests that start it do. QORV_TEST_CHROMIUM_FLAGS replaces
    // the addition ("--no-zygote" to run the pages as the app does).
    QByteArray flags(platform::kChromiumFlags);
    const QByteArray more = qEnvironmentVariableIsSet("QORV_TEST_CHROMIUM_FLAGS") ? qgetenv("QORV_TEST_CHROMIUM_FLAGS")
                                                                                 : QByteArray("--single-process");
    if (!more.isEmpty()) flags += ' ' + more;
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
