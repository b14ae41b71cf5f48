#pragma once

#include <string>

namespace devserver {

std::string md5Hex(const std::string& data);
std::string sha256Hex(const std::string& data);
std::string randomHex(int bytes);
int randomBelow(int n);   // uniform in [0, n)
// What the app sends as the password: MD5 hex of MD5 hex of MD5 hex of the typed text.
std::string tripleMd5(const std::string& typed);
// The stored form of what the app sends: SHA-256 over salt and value.
std::string passwordHash(const std::string& salt, const std::string& sentHash);
bool constantTimeEqual(const std::string& a, const std::string& b);

} // namespace devserver
