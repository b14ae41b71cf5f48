/*
 * Switches LC_NUMERIC for the whole process to a locale with a decimal comma, and back. The
 * constructor keeps the first name that works; an empty m_name marks failure, and then the
 * destructor has nothing to restore.
 */
#include "harness/DecimalComma.h"

#include <clocale>
#include <cstring>

namespace qorvtest {

namespace {
bool writesDecimalComma()
{
    const std::lconv* conv = std::localeconv();
    return conv && conv->decimal_point && std::strcmp(conv->decimal_point, ",") == 0;
}
}  // namespace

DecimalComma::DecimalComma()
{
    // Copied at once, since a later setlocale() call may overwrite the returned string.
    if (const char* current = std::setlocale(LC_NUMERIC, nullptr)) m_previous = current;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8", "ru_RU.utf8",
                             "de_DE", "fr_FR"}) {
        if (std::setlocale(LC_NUMERIC, name) && writesDecimalComma()) {
            m_name = name;
            return;
        }
    }
    // A locale that was accepted but writes no comma would otherwise stay in force.
    std::setlocale(LC_NUMERIC, m_previous.c_str());
}

DecimalComma::~DecimalComma()
{
    if (available()) std::setlocale(LC_NUMERIC, m_previous.c_str());
}

std::string DecimalComma::why() const
{
    return available() ? std::string()
                       : "no decimal-comma locale is installed (de_DE.UTF-8, fr_FR.UTF-8 or ru_RU.UTF-8); "
                         "scripts/setup --tests generates de_DE.UTF-8";
}

}  // namespace qorvtest
