#include "ui/FormFocus.h"

#include "platform/views/TextField.h"
#include "platform/views/View.h"

namespace ui {

void FormFocus::giveTo(platform::TextField* field, Text text)
{
    if (!field || !field->isVisible() || !field->isEnabled() || field->isReadOnly() ||
        field->focusPolicy() == Qt::NoFocus || !platform::isUserInteractionEnabled(field))
        return;
    if (!field->hasFocus() && !field->becomeFirstResponder()) return;
    if (text == Text::Selected) field->selectAll();
}

}  // namespace ui
