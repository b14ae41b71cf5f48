#pragma once

#include <QString>

namespace calculator {

// Receives the option picker's confirmed choice: the chosen text and the picker's title.
class choseRequestDelegate {
public:
    virtual ~choseRequestDelegate() = default;
    virtual void requestWithNSString(const QString& text, const QString& type) = 0;
};

}  // namespace calculator
