/*
 * Moves keyboard focus to a form field. refuse shows the error and then hands over to giveTo,
 * which scrolls to the field and selects its text only once that field has the focus.
 */
#include "ui/FormFocus.h"

#include "platform/lists/ScrollView.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/TextField.h"
#include "platform/views/View.h"

namespace ui {

void FormFocus::giveTo(platform::TextField* field, Text text)
{
    if (!field || !field->isVisible() || !field->isEnabled() || field->isReadOnly() ||
        field->focusPolicy() == Qt::NoFocus || !platform::isUserInteractionEnabled(field))
        return;
    // A field that already has the focus is still scrolled to and selected.
    if (!field->hasFocus() && !field->becomeFirstResponder()) return;
    platform::bringIntoView(field);
    if (text == Text::Selected) field->selectAll();
}

void FormFocus::refuse(const QString& message, platform::TextField* field)
{
    platform::ProgressHUD::showErrorWithStatus(message);
    giveTo(field);
}

}  // namespace ui
