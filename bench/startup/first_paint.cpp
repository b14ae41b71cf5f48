// Preloaded into a program whose start-up is timed. Once the first visible widget has painted (and
// the paint has reached the window), it writes "painted" on standard output and ends the program's
// event loop the ordinary way. With QORV_REPORT_PAINT=page it waits instead for a web page: the
// first paint on screen of a web view whose page has finished loading.
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <vector>

namespace {

class FirstPaint : public QObject {
    Q_OBJECT
public:
    explicit FirstPaint(bool page) : m_page(page) {}

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (m_seen || !object->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(object);
        // A web view is watched from before it first shows; the engine is a library of its own,
        // so it is known by its class name alone.
        if (m_page && event->type() == QEvent::Polish && object->inherits("QWebEngineView") && !m_watched.contains(object)) {
            m_watched.append(object);
            connect(object, SIGNAL(loadFinished(bool)), this, SLOT(pageLoaded(bool)));
        }
        if (event->type() == QEvent::Paint && widget->isVisible() && (!m_page || insideLoadedPage(widget))) {
            m_seen = true;
            // Queued: the backing store is flushed to the window after the paint events.
            QTimer::singleShot(0, qApp, [] {
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private slots:
    void pageLoaded(bool ok)
    {
        if (ok) m_loaded.emplace_back(qobject_cast<QWidget*>(sender()));
    }

private:
    bool insideLoadedPage(QWidget* widget) const
    {
        for (const QPointer<QWidget>& view : m_loaded)
            if (view && (view == widget || view->isAncestorOf(widget))) return true;
        return false;
    }

    bool m_page;
    bool m_seen = false;
    QList<QObject*> m_watched;
    std::vector<QPointer<QWidget>> m_loaded;
};

void install()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QCoreApplication::instance()->installEventFilter(new FirstPaint(qgetenv("QORV_REPORT_PAINT") == "page"));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(install)

#include "first_paint.moc"
