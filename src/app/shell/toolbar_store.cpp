/*
 * Reads and writes each bar's button layout as a string list under the key "<bar>/layout" in an
 * INI file in the program directory.
 */
#include "shell/toolbar_store.hpp"

#include <QSettings>

namespace sap {

namespace {
const QString kLayoutKey = QStringLiteral("layout");

QString store_path(const std::string& program_dir) {
    // Plain concatenation, so program_dir must already end with a path separator.
    return QString::fromStdString(program_dir) + QString::fromLatin1(kToolbarLayoutFile);
}
} // namespace

std::optional<QStringList> saved_toolbar_layout(const std::string& program_dir, const QString& bar) {
    QSettings store(store_path(program_dir), QSettings::IniFormat);
    QVariant saved = store.value(bar + QLatin1Char('/') + kLayoutKey);
    // An absent key yields no value rather than an empty list.
    if (!saved.isValid()) return std::nullopt;
    return saved.toStringList();
}

void save_toolbar_layout(const std::string& program_dir, const QString& bar, const QStringList& keys) {
    QSettings store(store_path(program_dir), QSettings::IniFormat);
    store.setValue(bar + QLatin1Char('/') + kLayoutKey, keys);
}

} // namespace sap
