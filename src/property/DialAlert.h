#pragma once

#include <QString>

namespace property {

// A building's telephone as the phone offers it before dialling: the whole text the server sent
// (an extension or a note after the number included), then "取消" or "呼叫"; only "呼叫" dials,
// and it dials the number alone (support::Dial).
class DialAlert {
public:
    // Shows the alert. False, and nothing shown, when the text holds no number to dial.
    static bool show(const QString& telephone);
};

}  // namespace property
