#pragma once
// The shopping list window shop2: the list built from recipes (or typed by
// hand, or loaded), edited row by row, saved to and loaded from .shl files in
// the program folder, printed as a check list and copied to the clipboard;
// and shopdel, which deletes saved lists.
#include <QListWidget>
#include <functional>
#include <string>
#include <vector>

#include "shell/dialog.hpp"
#include "shell/prompter.hpp"
#include "shell/session.hpp"
#include "shopping/recipe_selection.hpp"
#include "shopping/shopping_list.hpp"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sap {

class FileChooser;

// Builds the list on the window's first showing, reporting each recipe.
using ShoppingBuilder = std::function<ShoppingList(const std::function<void(const std::string&)>& status)>;

class ShoppingListWindow : public Dialog {
    Q_OBJECT
public:
    ShoppingListWindow(Session& session, Prompter& prompter, FileChooser& files, ShoppingStart start,
                       ShoppingBuilder builder, QWidget* parent = nullptr);

    // The rows as listed, Windows-1252.
    std::vector<std::string> rows() const;
    bool totalling() const { return totalling_; }

    QListWidget* lst_shoping;
    QLineEdit* txt_ing;
    QLineEdit* txt_amt;
    QLineEdit* txt_meas;
    QPushButton* cmd_add;
    QPushButton* cmd_edit;
    QPushButton* cmd_delete;
    QPushButton* cmd_cancel;
    QLabel* lbl_count;
    QLabel* lbl_status;
    QLabel* lbl_amount;
    QLabel* lbl_measure;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Command {
        const char* menu_name; // nullptr: speed bar only
        const char* menu_text;
        const char* bar_name;
        const char* bar_text;
        void (ShoppingListWindow::*run)();
    };
    static const std::vector<Command>& commands();

    void build();
    void add();
    void edit();
    void remove_row();
    void clear_list();
    void save();
    void load();
    void delete_files();
    void to_clipboard();
    void print();
    void add_pending();
    void insert_row(const std::string& row);
    void update_commands();
    // The status line while a row is dragged to another place.
    void show_drag_status(QEvent* e);
    void set_enabled(const char* name, bool on);

    Session& session_;
    Prompter& prompter_;
    FileChooser& files_;
    ShoppingStart start_;
    ShoppingBuilder builder_;
    bool totalling_;
    bool lists_; // the program folder holds a saved list
    bool built_ = false;
    bool replacing_ = false;
    int count_ = 0;
    bool save_allowed_ = true;
    int drag_row_ = -1;
};

// shopdel: the .shl files of the program folder, one deleted at a time.
class ShoppingDeleteWindow : public Dialog {
    Q_OBJECT
public:
    ShoppingDeleteWindow(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    QListWidget* lst_files;
    QPushButton* cmd_delete;
    QPushButton* cmd_close;

private:
    void delete_chosen();
    void fill();

    Session& session_;
    Prompter& prompter_;
};

// The selection window's shopping mode from the main window: chosen recipes
// build the list; hand entry and loading start it empty.
void open_shopping_list(Session& session, Prompter& prompter, const MainList& main_list, QWidget* parent);

// The chooser shop2 uses for its file dialogs; replaceable in tests.
FileChooser*& shopping_file_chooser();

inline constexpr const char* kDragStatus = " Drag Mouse to Move Ingredient";
inline constexpr const char* kDragStartStatus = " Ingredient Starting Position";
inline constexpr const char* kShoppingFilter = "Shopping Lists (*.shl)|*.shl|";

} // namespace sap
