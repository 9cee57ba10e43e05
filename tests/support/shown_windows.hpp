#pragma once
// Records the names of the windows shown while it lives, for windows that
// come and go inside one call (a "please wait" window).
#include <QApplication>
#include <QEvent>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace sap::test {

class ShownWindows : public QObject {
public:
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    QStringList names;
    bool shown(const char* name) const { return names.contains(QString::fromLatin1(name)); }
    // Called with each window as it is shown.
    std::function<void(QWidget*)> on_show;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow() &&
            !o->objectName().isEmpty())
        {
            names << o->objectName();
            if (on_show) on_show(static_cast<QWidget*>(o));
        }
        return false;
    }
};

} // namespace sap::test
