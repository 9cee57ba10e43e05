#pragma once
// The recipe view window view_recipe: the recipe of the working copy in a
// header strip, an Ingredients and a Directions child window, a toolbar and
// a command strip; next and previous over the list it was chosen from.
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>

#include "shell/prompter.hpp"
#include "shell/session.hpp"

class QCheckBox;
class QLabel;
class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolBar;

namespace sap {

class RecipeView : public QMainWindow {
    Q_OBJECT
public:
    // The list the recipe was chosen from: how many entries it has, the
    // record number of an entry, and a call when an entry's mark changed.
    struct SourceList {
        std::function<int()> count;
        std::function<int(int)> record_at;
        std::function<void(int)> mark_changed;
        // A recipe was added (record); returns the entry the view goes on
        // from, given the one it was at.
        std::function<int(int, int)> recipe_added;
    };
    RecipeView(Session& session, Prompter& prompter, SourceList source, QWidget* parent = nullptr);
    ~RecipeView() override;

    // Loads and shows entry `index` of the source list.
    void show_entry(int index);
    void show_next_recipe();
    void show_previous_recipe();
    void toggle_servings();
    // Opens the nutrition window beside the view, or closes it.
    void toggle_nutrition_window();
    // Recomputes an open nutrition window for the recipe now shown.
    void refresh_nutrition();
    class NutritionWindow* nutrition_window() const;
    void edit_current_recipe();
    void open_conversions();
    void ask_save_directions();
    void close_recipe_view();
    // Shows a second recipe beside the first.
    void show_second_recipe(int record);
    void set_second_recipe_mode(bool on);
    bool second_recipe_mode() const { return second_mode_; }
    void copy_to_clipboard();
    void strip_or_restore_crlf();
    void first_letter_capitals();
    void all_capitals();
    void arrange(int how);
    void quick_edit_line(int row);
    // Fonts and colours of the window and its panes from the settings; the
    // arrangement is applied again.
    void apply_display_settings();

    int list_index() const { return list_index_; }
    bool directions_modified() const { return directions_modified_; }
    bool servings_adjusted() const { return servings_adjusted_; }
    QAction* menu_entry(int n) const;
    class RecipePictures* pictures() const { return pictures_; }

signals:
    // The user asked to pick a second recipe in the main window (or stopped).
    void second_recipe_requested(bool on);
    void closed();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void build();
    void build_menu();
    void build_toolbar();
    void apply_toolbar_layout(const QStringList& keys);
    void refresh();
    void refresh_lines();
    void show_directions(const std::string& text);
    std::string shown_directions() const;
    void show_hint(const QString& text, bool white);
    void step(bool forward);
    bool handle_key(QKeyEvent* k, bool release);
    void marked_box_left();
    void popup_options();
    void style_second_panes();
    // Makes the working copy the recipe shown, with the stored amounts when
    // `stored_amounts` (before anything is written).
    void hold_working_copy(bool stored_amounts);

    Session& session_;
    Prompter& prompter_;
    SourceList source_;
    int list_index_ = 0;
    bool directions_modified_ = false;
    bool servings_adjusted_ = false;
    bool second_mode_ = false;
    bool rearrange_pending_ = false;
    bool closing_ = false;
    bool loading_ = false;
    bool limiting_ = false;
    bool mark_pending_ = false;
    int shown_record_ = 0;
    int pressed_key_ = 0;
    std::string saved_directions_;
    bool crlf_stripped_ = false;

    QLabel* lbl_rn_ = nullptr;
    QLabel* lbl_cat_ = nullptr;
    QLabel* lbl_subcat_ = nullptr;
    QLabel* lbl_serves_ = nullptr;
    QLabel* lbl_serves_caption_ = nullptr;
    QLabel* lbl_hint_ = nullptr;
    QMdiArea* mdi_ = nullptr;
    QMdiSubWindow* frm_ingredients_ = nullptr;
    QMdiSubWindow* frm_directions_ = nullptr;
    QMdiSubWindow* ing2_ = nullptr;
    QMdiSubWindow* dir2_ = nullptr;
    QListWidget* lst_ingred_ = nullptr;
    QPlainTextEdit* txt_directions_ = nullptr;
    QListWidget* lst_ing2_ = nullptr;
    QPlainTextEdit* txt_dir2_ = nullptr;
    QCheckBox* chk_marked_ = nullptr;
    QPushButton* cmd_serves_ = nullptr;
    QPushButton* cmd_edit_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QMenu* menu_ = nullptr;
    std::map<int, QAction*> entries_;
    std::map<QString, QAction*> tools_;
    QTimer* timer_ = nullptr;
    QPushButton* cmd_cal_ = nullptr;
    QPointer<class NutritionWindow> nutrition_;
    bool auto_nutrition_checked_ = false;
    class RecipePictures* pictures_ = nullptr;
};

} // namespace sap
