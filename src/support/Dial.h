#pragma once

#include <QString>

namespace support {

// Numbers handed to the phone's dialler. A telephone text is often more than one number: an
// extension ("028-80021074转8012", "…;ext=9"), a second number or a note after it. The number is
// the text up to the first character that cannot be part of it; of that, only the dial
// characters (digits, "+" and "-") go through, so a stored or server-sent text never dials
// another number and never carries other URL parts.
class Dial {
public:
    // The number's dial characters, in order; empty when the text starts with none.
    static QString dialCharacters(const QString& number);
    // "tel:" followed by the dial characters; empty when there are none (nothing to dial).
    static QString urlFor(const QString& number);
};

}  // namespace support
