#pragma once
// The recipe header window (new_recipe), through which a recipe is added or
// edited as a whole, and the two ways the program opens it.
#include <QString>
#include <map>

#include "entry/recipe_header.hpp"
#include "shell/dialog.hpp"
#include "shell/prompter.hpp"
#include "shell/session.hpp"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sap {

class QuickIngredientList;

// Add: opens "Add New Recipe" on an empty working copy. Edit: opens "Edit
// Recipe" on the recipe in the working copy (already read with read_recipe).
// Returns true when the recipe was saved; `saved_as_new` tells whether an edit
// with a changed name was stored as a new recipe.
struct EntryResult {
    bool saved = false;
    bool saved_as_new = false;
    bool name_changed = false;
};
EntryResult add_recipe_window(Session& session, Prompter& prompter, QWidget* parent);
EntryResult edit_recipe_window(Session& session, Prompter& prompter, QWidget* parent);

class RecipeHeaderWindow : public Dialog {
    Q_OBJECT
public:
    RecipeHeaderWindow(Session& session, Prompter& prompter, RecipeEntry& entry, QWidget* parent = nullptr);
    EntryResult outcome() const { return outcome_; }

    QLineEdit* txt_recipename;
    QComboBox* Text1;
    QComboBox* Text2;
    QLineEdit* txt_serves;
    QLineEdit* txt_recipesource;
    QPushButton* cmd_add_ingred;
    QPushButton* cmd_add_dir;
    QPushButton* cmd_save;
    QPushButton* cmd_abort;

    void open_ingredients();
    void open_directions();
    void save();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    void build();
    void fill_categories();
    void settle(QWidget* field);
    void settle_all();
    HeaderFields fields() const;
    void show_source();

    Session& session_;
    Prompter& prompter_;
    RecipeEntry& entry_;
    QuickIngredientList* quick_ingredients_;
    QLabel* Label6_;
    // The text each field had when it was last settled: leaving a field that
    // did not change since asks nothing again.
    std::map<QWidget*, QString> settled_;
    EntryResult outcome_;
};

} // namespace sap
