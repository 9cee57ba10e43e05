#pragma once
// Driving the program's windows in tests: finding a control by its name and
// acting on a modal window once it is open.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <QtTest>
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

// Runs `act` on the modal window called `name` once it is open and active;
// a window `act` leaves open (a failed check returns early) is closed so
// that the test ends.
inline void when_modal_named(const char* name, const std::function<void(QWidget*)>& act) {
    QTimer::singleShot(0, [name, act] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->objectName() != QLatin1String(name)) {
            when_modal_named(name, act);
            return;
        }
        QApplication::setActiveWindow(w);
        act(w);
        if (w->isVisible()) static_cast<QDialog*>(w)->done(QDialog::Rejected);
    });
}

// Keys pressed on whatever has the focus, as the user presses them.
inline void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* w = QApplication::focusWidget();
    if (!w) qFatal("nothing has the focus");
    QTest::keyClick(w, k, mods);
}
inline void type(const QString& text) {
    QWidget* w = QApplication::focusWidget();
    if (!w) qFatal("nothing has the focus");
    QTest::keyClicks(w, text);
}
// A button's Alt key: the button clicks itself a moment later, as on screen;
// a window it opened and closed hands the activation back, as the window
// manager does.
inline void alt(Qt::Key k) {
    key(k, Qt::AltModifier);
    QTest::qWait(150);
    if (QWidget* top = QApplication::activeModalWidget()) QApplication::setActiveWindow(top);
}

// Ends the run when a test leaves a window waiting for ever.
class Watchdog {
public:
    Watchdog() {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [] { qFatal("a window was left open"); });
        timer_.start(60000);
    }

private:
    QTimer timer_;
};

} // namespace sap::test
