#pragma once

#include <QJsonObject>
#include <optional>

namespace api {

// The parsed answer of one exchange: the top-level JSON object of the body, or nothing when the
// exchange failed or the body was not UTF-8 text holding a JSON object. Screens read "result",
// "errcode", "message", "data" (and "usercod" / "fileurl") from it themselves.
using Answer = std::optional<QJsonObject>;

}  // namespace api
