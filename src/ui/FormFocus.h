#pragma once

#include <QString>

namespace platform {
class TextField;
}

namespace ui {

// Where the keys go in a form on a desktop: they stay in its fields while it is on top. A check
// that refuses what was typed gives them to the field its message is about, so the next keys
// mend it and Return tries again; a failed request leaves them where they were.
struct FormFocus {
    enum class Text { Kept, Selected };
    // Gives the keys to the field (its text selected, so the next keys replace it), first bringing
    // it into view in a form that scrolls; a field already in view moves nothing. A field a person
    // could not click into (hidden, locked, read-only) is left alone, and so are the keys.
    static void giveTo(platform::TextField* field, Text text = Text::Kept);
    // A check's refusal: its message as an error, and the keys to the field it is about.
    static void refuse(const QString& message, platform::TextField* field);
};

}  // namespace ui
