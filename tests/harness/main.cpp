#include <gtest/gtest.h>

#include <QApplication>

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
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu --disable-background-networking");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName("qorvagent-tests");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
