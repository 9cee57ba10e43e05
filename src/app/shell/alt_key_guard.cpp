#include "shell/alt_key_guard.hpp"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace sap {
namespace {

bool takes_typing(const QObject* o) {
    return qobject_cast<const QLineEdit*>(o) || qobject_cast<const QPlainTextEdit*>(o) ||
           qobject_cast<const QTextEdit*>(o) || qobject_cast<const QAbstractSpinBox*>(o);
}

class AltKeyGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // Shortcuts and mnemonics have had their turn by now (they match on
        // the override event that comes first), so what arrives here is
        // unclaimed. Ctrl+Alt stays: some keyboards type characters with it.
        if (e->type() == QEvent::KeyPress && takes_typing(o)) {
            const auto* k = static_cast<const QKeyEvent*>(e);
            const auto mods = k->modifiers();
            if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !k->text().isEmpty() &&
                k->text().front().isPrint())
                return true;
        }
        return QObject::eventFilter(o, e);
    }
};

} // namespace

void install_alt_key_guard() {
    static AltKeyGuard* guard = nullptr;
    if (guard || !qApp) return;
    guard = new AltKeyGuard(qApp);
    qApp->installEventFilter(guard);
}

} // namespace sap
