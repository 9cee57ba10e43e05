#pragma once
// Every control carries its name as objectName, so windows build them with
// `named(new QPushButton(...), "cmd_ok")`.
#include <QString>

namespace sap {

template <typename W> W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}
template <typename W> W* named(W* w, const char* name) { return named(w, QString::fromLatin1(name)); }

} // namespace sap
