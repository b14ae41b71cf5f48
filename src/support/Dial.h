#pragma once

#include <QString>

namespace support {

// Numbers handed to the phone's dialler. Only dial characters (digits, "+" and "-") go through,
// so a stored or server-sent number can never carry other URL parts.
class Dial {
public:
    // The number's dial characters, in order; empty when it has none.
    static QString dialCharacters(const QString& number);
    // "tel:" followed by the dial characters; empty when there are none (nothing to dial).
    static QString urlFor(const QString& number);
};

}  // namespace support
