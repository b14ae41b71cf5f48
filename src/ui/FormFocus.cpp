#include "ui/FormFocus.h"

#include "platform/lists/ScrollView.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/TextField.h"
#include "platform/views/View.h"

#include <QScrollArea>

namespace ui {

namespace {
// Every scrolling view around the field, the innermost first, moves until the field shows whole
// in it: what is typed next is seen where it goes.
void bringIntoView(platform::TextField* field)
{
    for (QWidget* around = field->parentWidget(); around && !around->isWindow(); around = around->parentWidget()) {
        if (auto* list = qobject_cast<platform::ScrollView*>(around)) list->ensureWidgetVisible(field);
        else if (auto* area = qobject_cast<QScrollArea*>(around); area && area->widget() &&
                 area->widget()->isAncestorOf(field))
            area->ensureWidgetVisible(field);
    }
}
}  // namespace

void FormFocus::giveTo(platform::TextField* field, Text text)
{
    if (!field || !field->isVisible() || !field->isEnabled() || field->isReadOnly() ||
        field->focusPolicy() == Qt::NoFocus || !platform::isUserInteractionEnabled(field))
        return;
    if (!field->hasFocus() && !field->becomeFirstResponder()) return;
    bringIntoView(field);
    if (text == Text::Selected) field->selectAll();
}

void FormFocus::refuse(const QString& message, platform::TextField* field)
{
    platform::ProgressHUD::showErrorWithStatus(message);
    giveTo(field);
}

}  // namespace ui
