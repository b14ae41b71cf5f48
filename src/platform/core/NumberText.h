#pragma once

#include <QString>

namespace platform {

// Numbers as text for the wire, links and the screen. Qt's application sets the C library's locale
// from the environment, so printf and its kin write "30,653894" on a decimal-comma desktop; these
// are built on std::to_chars, which always writes ".".
struct NumberText {
    // value with a fixed number of decimals (clamped to 0...20), rounded as "%.Nf" rounds the
    // binary value; "nan", "inf" and "-inf" as such.
    static QString fixed(double value, int decimals);
};

}  // namespace platform
