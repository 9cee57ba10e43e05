#pragma once
// Small pieces the search windows share: named controls, filling a list from
// the core's rows, type-ahead in a list, and keeping a window alive during a
// long loop.
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

class QProgressBar;

namespace sap {

// A control of kind T (a button, label, check box, option button or group
// box) with its text and the name the window knows it by.
template <typename T> T* named(QWidget* parent, const char* name, const QString& text = QString()) {
    auto* w = new T(text, parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A framed, captioned group of controls, one under the other or side by side.
QGroupBox* control_group(QWidget* parent, const char* name, const QString& caption,
                         std::initializer_list<QWidget*> controls, Qt::Orientation orientation = Qt::Vertical);

// The buttons of a window in a row at its right-hand side.
QHBoxLayout* button_row(std::initializer_list<QPushButton*> buttons);

// A progress bar from 0 to 100 between the captions "0%" and "100%".
QHBoxLayout* percent_bar(QWidget* parent, const char* name, QProgressBar*& bar);

// A list of single rows, at least `height_twips` high and wide enough for a
// 25-character category.
QListWidget* category_list(QWidget* parent, const char* name, int height_twips);

// Replaces the rows of a list with these values (Windows-1252).
void fill_list(QListWidget* list, const std::vector<std::string>& rows);

// Type-ahead in a list of these rows: selects the first row beginning with
// the typed text ignoring case and scrolls so that the row four above it is
// the top row. Returns the row, or nothing when none begins so.
std::optional<int> type_ahead_in(QListWidget* list, const std::vector<std::string>& rows, const QString& typed);

// Lets the window system catch up during a loop of the core without slowing
// it: events are processed at most every `interval_ms` milliseconds (and
// always on the first and last step), so a search over thousands of recipes
// keeps its speed while its window repaints and its Cancel button works.
class EventPump {
public:
    explicit EventPump(int interval_ms = 25) : interval_(interval_ms) { clock_.start(); }
    // True when events were processed now.
    bool step(bool force = false);

private:
    QElapsedTimer clock_;
    qint64 last_ = -1;
    int interval_;
};

} // namespace sap
