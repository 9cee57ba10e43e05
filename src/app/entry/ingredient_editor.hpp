/*
 * Declares three dialogs used for editing an ingredient list. HeaderTitleDialog returns its result
 * from ask(), and FindReplaceDialog edits a vector that the caller owns and passes in.
 * IngredientEditor keeps its own IngredientList, built from the lines it is given, and hands the
 * edited result back through lines(). It shares the Session and Prompter with the other dialogs,
 * and it can open a QuickIngredientList that the caller passes in.
 */
#pragma once
// The ingredient editor (add_recipe) with its Find/Replace (ingfr) and header
// title (inphead) dialogs.
#include <optional>
#include <string>
#include <vector>

#include "entry/ingredient_list.hpp"
#include "shell/dialog.hpp"
#include "shell/prompter.hpp"
#include "shell/session.hpp"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace sap {

class QuickIngredientList;

// "Header Title Input": a header line for the ingredient list, or nothing.
class HeaderTitleDialog : public Dialog {
    Q_OBJECT
public:
    HeaderTitleDialog(Session& session, Prompter& prompter, QWidget* parent = nullptr);
    // Returns an empty optional when no header line is to be added.
    std::optional<std::string> ask();
    QLineEdit* txt_title;
    QCheckBox* chk_caps;
};

// "Find/Replace" over the lines of the ingredient list.
class FindReplaceDialog : public Dialog {
    Q_OBJECT
public:
    // The lines are bound by reference, so the vector must outlive the dialog and receives its
    // replacements directly.
    FindReplaceDialog(const Settings& settings, Prompter& prompter, std::vector<std::string>& lines,
                      QWidget* parent = nullptr);
    QLineEdit* txt_search;
    QLineEdit* txt_replace;
    QPushButton* cmd_ok;

private:
    void ok();
    Prompter& prompter_;
    // A reference to the caller's vector, not a copy, so nothing needs copying back after the
    // dialog closes.
    std::vector<std::string>& lines_;
};

class IngredientEditor : public Dialog {
    Q_OBJECT
public:
    // The lines are taken by value, so the caller's vector stays as it was; read the edited result
    // through lines() afterwards.
    IngredientEditor(Session& session, Prompter& prompter, std::vector<std::string> lines, bool quicking_search_on,
                     QuickIngredientList* quick_ingredients, QWidget* parent = nullptr);

    // The list as Done left it.
    const std::vector<std::string>& lines() const { return list_.lines(); }

    QComboBox* add_amount;
    QComboBox* add_measure;
    QLineEdit* add_ingred_desc;
    QListWidget* lst_ingredients;
    QPushButton* cmd_add;
    QPushButton* cmd_edit;
    QPushButton* cmd_delete;
    QPushButton* cmd_header;
    QPushButton* cmd_quick;
    QPushButton* cmd_spell;
    QPushButton* cmd_add_done;

    // The commands, as the buttons and menus run them.
    void add_line();
    void edit_line();
    void delete_line();
    void header_title();
    // With add_after_pick left false, the default is used.
    void quick_entry(bool add_after_pick = false);
    void find_replace();
    void spell_check();
    void configure_quick_amounts();
    void configure_user_measures();
    void done_editing();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;

private:
    void build_fields();
    void build_list();
    void fill_amounts();
    void fill_measures();
    void show_lines(std::optional<int> current = std::nullopt);
    void show_state();
    bool normalise_amount();
    bool fields_empty() const;
    void put_line(const std::string& line);
    void clicked_line(int row);
    void field_entered(QObject* field);
    void field_left(QObject* field);
    void description_entered();
    bool measure_is_source() const;
    void hint(const QString& text, const QColor& back = QColor());
    bool pick_measure();
    bool pick_ingredient();

    // Both references are kept for the editor's whole life, so the session and prompter must
    // outlive it.
    Session& session_;
    Prompter& prompter_;
    IngredientList list_;
    bool quicking_search_on_;
    // This pointer comes from the caller and is not created here.
    QuickIngredientList* quick_ingredients_;
    // Stays null until a field has been entered.
    QObject* last_entry_field_ = nullptr;
    bool measure_list_shown_ = false;
    bool ingredient_list_shown_ = false;
    bool edit_enabled_ = false;
    bool showing_lines_ = false;
    std::string drag_description_;
    QLabel* lbl_ing_count_;
    QLabel* Label8_;
    QLabel* label7_;
    QCheckBox* chk_emq_;
    QCheckBox* chk_eiq_;
};

} // namespace sap
