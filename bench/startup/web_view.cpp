// The least a Qt program does to show the app's packaged guide page: start the web engine and load
// the page into a phone-sized web view, drawn the way the app draws its web views. The baseline of
// the guide's start-up.
#include "platform/web/WebEngine.h"

#include <QApplication>
#include <QFile>
#include <QUrl>
#include <QWebEngineView>

int main(int argc, char** argv)
{
    // The app's own Chromium switches and rendering choices (see app::Launcher), so that only the
    // app's own work differs.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", platform::kChromiumFlags);
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QWidget window;
    window.resize(320, 568);
    auto* view = new QWebEngineView(&window);
    view->resize(window.size());
    QFile page(QStringLiteral(":/html/index.html"));
    if (!page.open(QIODevice::ReadOnly)) return 1;
    view->setHtml(QString::fromUtf8(page.readAll()), QUrl(QStringLiteral("qrc:/html/")));
    window.show();
    return QApplication::exec();
}
