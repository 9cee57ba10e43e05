/*
 * Declares the window that assembles recipes from free text and the dialog that confirms one
 * ingredient line before it is kept. unformatted_import_window is the entry point that opens the
 * window modally. UnformattedImport keeps the recipe being built in recipe_ and hands ingredient
 * parts to its confirm method, whose result is an optional line. ConfirmIngredientDialog is built
 * from IngredientParts and a decimals flag, and it filters events on its own fields.
 */
#pragma once
// The unformatted import window (Impunform): recipes assembled from free
// text by highlighting their parts, and its Confirm Ingredient dialog
// (unfor_ing_ent).
#include <optional>
#include <string>

#include "entry/unformatted.hpp"
#include "shell/dialog.hpp"
#include "shell/prompter.hpp"
#include "shell/session.hpp"

// The Qt widget classes are only declared here because the header holds nothing but pointers to
// them.
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace sap {

// Only a forward declaration is needed because FileChooser is used by reference here.
class FileChooser;

// Opens the window modally. Returns the number of recipes written.
int unformatted_import_window(Session& session, Prompter& prompter, FileChooser& files, QWidget* parent);

class ConfirmIngredientDialog : public Dialog {
    Q_OBJECT
public:
    ConfirmIngredientDialog(const Settings& settings, Prompter& prompter, const IngredientParts& parts,
                            bool decimals, QWidget* parent = nullptr);
    // The confirmed line, or nothing for Cancel.
    std::optional<std::string> ask();

    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QCheckBox* Check1;
    QPushButton* cmd_ok;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    bool amount_ok();
    void move_measure(bool into_description);

    // This is a reference, so the Prompter given to the constructor must outlive the dialog.
    Prompter& prompter_;
    bool decimals_;
    std::string measure_;
    QLabel* Label4_;
};

class UnformattedImport : public Dialog {
    Q_OBJECT
public:
    UnformattedImport(Session& session, Prompter& prompter, FileChooser& files, QWidget* parent = nullptr);

    int written() const { return written_; }
    const UnformattedRecipe& recipe() const { return recipe_; }

    QPlainTextEdit* Text1;
    QLineEdit* txt_name;
    QComboBox* txt_cat;
    QComboBox* txt_sub;
    QLineEdit* txt_serves;
    QLineEdit* cmd_source;
    QListWidget* List1;
    QLabel* lbl_num_ingred;
    QPlainTextEdit* Text2;
    QLabel* Label3;
    QPushButton* cmd[8];
    QPushButton* cmd_delete;
    QPushButton* cmd_done;
    QCheckBox* chk_mark;
    QCheckBox* chk_conf;
    QCheckBox* Check1;

    void open_file();
    // The buttons 1 to 6 on the highlighted text.
    void take(int button);
    void write_recipe();
    void delete_ingredient();
    void edit_ingredient(int row);
    void clear_ingredients();
    void clear_directions();
    void clear_recipe();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;

private:
    void build();
    void build_menus(QVBoxLayout* outer);
    void fill_categories();
    std::string selection() const;
    void selection_changed();
    void show_lines();
    void show_directions_count();
    void show_directions(bool on);
    void category_left(QComboBox* box);
    void source_left();
    void update_write();
    // It takes the parts of one ingredient and yields the confirmed line, or nothing.
    std::optional<std::string> confirm(const IngredientParts& parts);

    // These three are references, so the session, prompter and chooser passed in must outlive the
    // window.
    Session& session_;
    Prompter& prompter_;
    FileChooser& files_;
    // This is the recipe being assembled, which recipe() exposes read-only.
    UnformattedRecipe recipe_;
    // The count starts at zero and is read through written().
    int written_ = 0;
    QLabel* lbl_loading_;
    QLabel* lbl_dir_caption_;
};

} // namespace sap
