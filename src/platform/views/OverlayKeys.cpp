#include "platform/views/ActionSheet.h"
#include "platform/views/AlertView.h"
#include "platform/views/Overlay.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace platform {

namespace {
// While an alert or a sheet shows, the field behind it keeps the focus but gets neither key.
class OverlayKeys : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool shortcut = event->type() == QEvent::ShortcutOverride;
        if (event->type() != QEvent::KeyPress && !shortcut) return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        const bool escape = key->key() == Qt::Key_Escape;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!escape && !enter) return false;
        // Before a window shortcut of a screen under the alert or sheet can take the key, the key
        // is claimed for them: it then comes here as a key press.
        if (shortcut) {
            if (!overlayOnTop()) return false;
            key->accept();
            return true;
        }
        if (auto alert = AlertView::topAlert(); alert && alert->isVisible()) {
            const int index = escape ? alert->escapeButtonIndex() : alert->returnButtonIndex();
            if (index >= 0 && !key->isAutoRepeat()) alert->tapButtonAtIndex(index);
            return true;
        }
        if (auto sheet = ActionSheet::topSheet(); sheet && sheet->isVisible()) {
            if (escape && !key->isAutoRepeat()) sheet->tapButtonAtIndex(sheet->cancelButtonIndex());
            return true;
        }
        return false;
    }

private:
    static bool overlayOnTop()
    {
        const auto alert = AlertView::topAlert();
        const auto sheet = ActionSheet::topSheet();
        return (alert && alert->isVisible()) || (sheet && sheet->isVisible());
    }
};
}  // namespace

void answerOverlayKeys()
{
    static QPointer<OverlayKeys> keys;
    if (keys || !QCoreApplication::instance()) return;
    keys = new OverlayKeys();
    keys->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(keys);
}

}  // namespace platform
