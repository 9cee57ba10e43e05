#pragma once
// The one crossing between the core's Windows-1252 bytes and Qt's strings.
#include <QString>
#include <string>

#include "store/text.hpp"

namespace sap {

inline QString to_qstring(const std::string& cp1252) { return QString::fromStdString(cp1252_to_utf8(cp1252)); }
inline std::string from_qstring(const QString& s) { return utf8_to_cp1252(s.toStdString()); }

} // namespace sap
