#pragma once
#include "shell/app_style.hpp"
// Small pieces the entry windows share: named controls, the settings fonts,
// typed-character rules, list dragging.
#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <functional>
#include <initializer_list>
#include <vector>
#include <string>

class QComboBox;
class QDialog;
class QHBoxLayout;
class QLineEdit;
class QListWidget;

namespace sap {

class Prompter;
class Session;

QPushButton* named_button(QWidget* parent, const char* name, const QString& text);
QLabel* named_label(QWidget* parent, const char* name, const QString& text);

// The row of OK and Cancel at the foot of a small dialog, OK the default
// button and Cancel rejecting the dialog. Returns the row; `ok` receives OK.
QHBoxLayout* ok_cancel_row(QDialog* dialog, const char* ok_name, const QString& ok_text, QPushButton** ok);


// Applies rules to what the user types into a line edit: characters refused,
// and upper case (Windows-1252 letters included) while `upper` says so.
// Text set by the program is left alone.
void filter_typing(QLineEdit* edit, const QString& refused, std::function<bool()> upper);

// Moves the entries of a list by dragging with the left button. The list
// reports the start, each row passed over, and the drop; the owner decides.
class ListDragger : public QObject {
    Q_OBJECT
public:
    explicit ListDragger(QListWidget* list);
    std::function<void(int row)> started;
    std::function<void(int from, int over)> moving; // over -1: outside the rows
    std::function<void(int from, int to)> dropped;  // to == from when released on the start
    std::function<void()> hovering;                 // moved with no button down
    bool dragging() const { return from_ >= 0; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QListWidget* list_;
    int from_ = -1;
};

// Draws an ingredient line's amount, measure and description in columns
// instead of the raw TABs.
class IngredientLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Fills category boxes with the master list, sorted ignoring case, keeping
// what each box shows.
void fill_category_boxes(const std::vector<std::string>& categories, std::initializer_list<QComboBox*> boxes);

// The amount syntax error, with its beep, as every amount field shows it.
void show_amount_syntax_error(Prompter& prompter);

// Writes the settings file at once, telling the user when that fails.
void write_settings_or_tell(Session& session, Prompter& prompter);

} // namespace sap
