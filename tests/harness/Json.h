#pragma once

#include <QJsonDocument>
#include <QJsonObject>

namespace qorvtest {

// A JSON object written out in a test, as a server record would arrive.
inline QJsonObject jsonObject(const char* text) { return QJsonDocument::fromJson(text).object(); }

}  // namespace qorvtest
