#pragma once

#include <string>

namespace qorvtest {

// While one lives, the C library writes and reads numbers with a decimal comma, as on a German,
// French or Russian desktop, where Qt's application takes LC_NUMERIC from the environment when it
// starts. Made before the screens under test run; the locale in force before comes back when it
// goes. The machine may have no such locale (scripts/setup generates de_DE.UTF-8): then
// available() is false and why() says so.
class DecimalComma {
public:
    DecimalComma();
    ~DecimalComma();
    DecimalComma(const DecimalComma&) = delete;
    DecimalComma& operator=(const DecimalComma&) = delete;

    bool available() const { return !m_name.empty(); }
    // The locale in force ("de_DE.UTF-8").
    const std::string& name() const { return m_name; }
    std::string why() const;

private:
    std::string m_previous;
    std::string m_name;
};

}  // namespace qorvtest
