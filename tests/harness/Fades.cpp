#include "harness/Fades.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QThread>
#include <QToolButton>

namespace qorvtest {

namespace {
bool fading(QWidget* root)
{
    for (QLineEdit* field : root->findChildren<QLineEdit*>()) {
        const auto* clear = field->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction"));
        if (!clear || !field->isVisible()) continue;
        for (QToolButton* button : field->findChildren<QToolButton*>()) {
            if (button->defaultAction() != clear) continue;
            const qreal shown = field->text().isEmpty() ? 0.0 : 1.0;
            if (button->property("opacity").toReal() != shown) return true;
        }
    }
    return false;
}
}  // namespace

bool waitForFieldFades(QWidget* root)
{
    QElapsedTimer waited;
    waited.start();
    while (fading(root)) {
        if (waited.elapsed() > 5000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

}  // namespace qorvtest
