#pragma once
// Driving the program's windows in tests: finding a control by its name and
// acting on a modal window once it is open.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace sap::test {

// The control of that name inside w; a missing one ends the test run.
template <typename T> T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c) qFatal("no control %s", name);
    return c;
}

// Runs `act` on the next modal window once it is open: call it just before
// the call that opens the window.
inline void when_modal(const std::function<void(QWidget*)>& act) {
    QTimer::singleShot(0, [act] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) {
            when_modal(act);
            return;
        }
        act(w);
    });
}

} // namespace sap::test
