#pragma once

#include <map>
#include <optional>
#include <string>

namespace devserver {

class Api;

// The operator's web pages the app opens: plain pages that show what they were asked for.
// Every value taken from the query or the database is HTML-escaped.
std::optional<std::string> renderPage(const Api& api, const std::string& path,
                                      const std::multimap<std::string, std::string>& query);

std::string htmlEscape(const std::string& text);

} // namespace devserver
