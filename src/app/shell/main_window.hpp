#pragma once
// The main window fmain: the type-ahead name box over the sorted recipe list,
// the search-mode buttons, the counters, the hint line, the user-name banner,
// the menus and the speed bar.
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <map>
#include <memory>

#include "search/main_list.hpp"
#include "shell/prompter.hpp"
#include "shell/session.hpp"

class QAction;
class QLabel;
class QLineEdit;
class QListView;
class QMediaPlayer;
class QPushButton;
class QTimer;
class QToolBar;

namespace sap {

class RecipeListModel;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(Session& session, Prompter& prompter, QWidget* parent = nullptr);
    ~MainWindow() override;

    enum SearchMode { All = 0, Category = 1, SubCategory = 2, Ingredient = 3, Wildcard = 4, Marked = 5 };

    // Fills the list and the counters from the session's cookbook.
    void show_cookbook();
    void select_search_mode(int mode);
    int current_search_mode() const { return current_search_mode_; }
    void toggle_mark();
    void delete_selected_recipe();
    void start_new_recipe();
    void import_recipes(bool restore);
    // File dialogs; tests give a scripted chooser.
    void set_file_chooser(class FileChooser* files) { files_ = files; }
    void mark_all_listed(bool unmark);
    void update_commands();
    void view_selected();
    // Asks "Do you really want to exit ?"; Yes closes the window.
    void request_exit();
    void toggle_speed_bar();
    void play_opening_sound();

    RecipeListModel* list_model() const { return model_; }
    MainList& main_list() { return list_; }
    // Shows the main list anew after a command changed it.
    void show_list();
    QAction* action(const QString& name) const;

    // Opens the recipe view on entry `row` of the list.
    void open_recipe_view(int row);
    class RecipeView* recipe_view() const;
    // The record of the selected row of rsw; 0 when none is selected.
    int selected_record() const;

    static const QString kStandardHint;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void build_controls();
    void build_menus();
    void build_speed_bar();
    void apply_speed_bar_layout(const QStringList& keys);
    void configure_speed_bar();
    void open_nutrition_maintenance();
    void set_counters();
    void set_mark_in_row(std::size_t row);
    void select_row(int row);
    void type_ahead(const QString& text);
    bool txt_rsw_key(QKeyEvent* k);
    bool is_menu_key(const QKeyEvent* k) const;
    void on_activated();
    void on_timer();
    void show_hint(const QString& text);
    QString hint_with(const std::string& dir_or_name) const;
    void stop_opening_sound();
    void change_user_name();
    void open_protection();
    void apply_rsw_hscroll();
    void shut_down();

    Session& session_;
    Prompter& prompter_;
    MainList list_;
    RecipeListModel* model_ = nullptr;
    int current_search_mode_ = All;
    bool first_activation_ = true;
    bool shut_down_ = false;

    QLineEdit* txt_rsw_ = nullptr;
    QListView* rsw_ = nullptr;
    QPushButton* cmd_view_ = nullptr;
    QPushButton* cmd_tag_ = nullptr;
    std::array<QPushButton*, 6> sb_options_{};
    std::array<QLabel*, 6> sb_captions_{};
    std::array<QLabel*, 6> lbl_ind_{};
    QLabel* lbl_total_recipes_ = nullptr;
    QLabel* matching_recipes_ = nullptr;
    QLabel* marked_recipes_ = nullptr;
    QLabel* lbl_search_ = nullptr;
    QLabel* lbl_hint_ = nullptr;
    QLabel* lbl_user_name_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QTimer* timer_ = nullptr;
    std::map<QString, QAction*> actions_;
    QStringList speed_bar_keys_;
    QMediaPlayer* sound_ = nullptr;
    QPointer<class RecipeView> view_;
    std::unique_ptr<class FileChooser> own_files_;
    class FileChooser* files_ = nullptr;
    void after_list_command(bool changed);
    void close_recipe_view_first();
    bool second_wanted_ = false;
    bool caption_flash_ = false;
};

} // namespace sap
