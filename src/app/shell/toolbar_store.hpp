#pragma once
// The tool bars' layouts as the user arranged them, kept in toolbars.ini in
// the ProgramDir with the program's other files, one group per bar.
#include <QStringList>
#include <optional>
#include <string>

namespace sap {

inline constexpr const char* kToolbarLayoutFile = "toolbars.ini";

// The saved layout of `bar` (its buttons' names, "|" for a separator), or
// none when the user never arranged it.
std::optional<QStringList> saved_toolbar_layout(const std::string& program_dir, const QString& bar);
void save_toolbar_layout(const std::string& program_dir, const QString& bar, const QStringList& keys);

} // namespace sap
