/*
 * Finds out how line edits show their clear button once Qt's fade is over. The waiting, the
 * comparison of pictures and the search for the button's place all work on live widgets. The
 * button is recognised by Qt's internal action name, so these helpers depend on that name staying
 * the same.
 */
#include "harness/Fades.h"

#include "harness/Ui.h"
#include "platform/views/TextField.h"

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QLineEdit>
#include <QToolButton>

namespace qorvtest {

namespace {
// findChildren() leaves out the root, so a root that is itself a line edit is added by hand. The
// match is exact: beside a text, opacity 0.9 still counts as fading.
bool fading(QWidget* root)
{
    QList<QLineEdit*> fields = root->findChildren<QLineEdit*>();
    if (auto* own = qobject_cast<QLineEdit*>(root)) fields.prepend(own);
    for (QLineEdit* field : fields) {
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
    // The fade's end is the button's opacity reaching the field's state; the loop sleeps on the
    // animation's own timer events meanwhile.
    return waitFor([root] { return !fading(root); });
}

bool drawsClearButton(platform::TextField* field)
{
    waitForFieldFades(field);
    const QImage drawn = field->grab().toImage();
    field->setClearButtonAlways(false);
    const QImage without = field->grab().toImage();
    // The button is left switched on, whatever it was before the call.
    field->setClearButtonAlways(true);
    waitForFieldFades(field);
    return drawn != without;
}

// Measures a temporary twin in the same window, so the field itself may be empty and stays
// untouched. Gives (-1, -1) when the twin has no such button.
QPoint clearButtonPoint(const platform::TextField* field)
{
    platform::TextField twin(field->window());
    twin.setGeometry(QRect(QPoint(0, 0), field->size()));
    twin.setFont(field->font());
    twin.setAlignment(field->alignment());
    twin.setText(QStringLiteral("1"));
    twin.setClearButtonAlways(true);
    twin.show();
    waitForPostedEvents();
    const auto* clear = twin.findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction"));
    for (const QToolButton* button : twin.findChildren<QToolButton*>())
        if (clear && button->defaultAction() == clear) return button->geometry().center();
    return QPoint(-1, -1);
}

}  // namespace qorvtest
