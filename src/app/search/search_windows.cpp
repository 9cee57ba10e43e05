#include "search/search_windows.hpp"

#include <QLabel>
#include <memory>

#include "search/categories.hpp"
#include "search/category_choosers.hpp"
#include "search/category_windows.hpp"
#include "search/deletion_windows.hpp"
#include "search/duplicates.hpp"
#include "search/ingredient_window.hpp"
#include "search/search_modes.hpp"
#include "search/wildcard_window.hpp"
#include "search/window_parts.hpp"
#include "shell/qtext.hpp"
#include "store/deletion.hpp"

namespace sap {

// Every window works on a copy of the main list, which replaces the list only
// when the window is done: the main window's model reads the list whenever
// it repaints, and it must not see rows it was not told about.
namespace {
// Runs a window that fills the list it is given and closes with Accepted
// when it did.
template <typename Window> bool run_on_copy(Session& session, Prompter& prompter, MainList& list, QWidget* parent) {
    MainList work = list;
    Window window(session, prompter, work, parent);
    if (window.exec() != QDialog::Accepted) return false;
    list = std::move(work);
    return true;
}
} // namespace

bool category_search_window(Session& session, Prompter& prompter, MainList& list, QWidget* parent) {
    if (!session.has_book()) return false;
    CategoryChooser chooser(session, parent);
    if (chooser.exec() != QDialog::Accepted) return false;
    MainList work = list;
    list_category(session.book(), work, chooser.choice(), prompter);
    list = std::move(work);
    return true;
}

bool subcategory_search_window(Session& session, Prompter&, MainList& list, QWidget* parent) {
    if (!session.has_book()) return false;
    SubCategoryChooser chooser(session, parent);
    chooser.exec();
    // Nothing chosen lists all recipes.
    MainList work = list;
    list_subcategory(session.book(), work, chooser.chosen());
    list = std::move(work);
    return true;
}

bool ingredient_search_window(Session& session, Prompter& prompter, MainList& list, QWidget* parent) {
    return session.has_book() && run_on_copy<IngredientSearchWindow>(session, prompter, list, parent);
}

bool wildcard_search_window(Session& session, Prompter& prompter, MainList& list, QWidget* parent) {
    return session.has_book() && run_on_copy<WildcardWindow>(session, prompter, list, parent);
}

bool find_duplicates_window(Session& session, Prompter& prompter, MainList& list, QWidget* parent) {
    if (!session.has_book()) return false;
    Cookbook& book = session.book();
    MainList work = list;
    bool compacted = false;
    std::unique_ptr<DuplicateSearchWindow> window;
    EventPump pump;
    auto remove_deleted = [&] { compacted = compaction_window(session, prompter, work, parent); };
    auto progress = [&](std::int64_t a, std::int64_t total) {
        // The window appears only once the user agreed and the search runs.
        if (!window) {
            window = std::make_unique<DuplicateSearchWindow>(session.settings, parent);
            window->setWindowModality(Qt::ApplicationModal);
            window->show();
            pump.step(true);
        }
        if (a % 10 == 0 || a == total) {
            window->lbl_status->setText(
                to_qstring(duplicate_status_text(static_cast<int>(a), static_cast<int>(total))));
            pump.step(a == total);
        }
        return !window->cancel_requested();
    };
    find_duplicates(book, work, prompter, remove_deleted, progress);
    window.reset();
    // With deleted recipes left the search never started and the list is as
    // it was, unless the removal itself relisted it.
    const bool changed = compacted || book.deleted_count == 0;
    if (changed) list = std::move(work);
    return changed;
}

void category_maintenance_window(Session& session, Prompter& prompter, QWidget* parent) {
    if (!session.has_book()) return;
    // The master list is the cookbook's Categories: the window's only way out
    // saves its rows there (and to cat.kbx), and whatever adds a category
    // elsewhere (recipe entry, import) adds it there too. Starting from them
    // each time therefore shows the list as the window left it, plus any
    // category added since.
    CategoryMaintenance maintenance(session.book().categories);
    CategoryMaintenanceWindow window(session, prompter, maintenance, parent);
    window.exec();
}

bool global_category_window(Session& session, Prompter& prompter, MainList&, QWidget* parent) {
    if (!session.has_book()) return false;
    CategoryMaintenance maintenance(session.book().categories);
    CategoryReplacementWindow window(session, prompter, maintenance, parent);
    window.exec();
    return false;
}

bool undelete_window(Session& session, Prompter& prompter, MainList& list, QWidget* parent) {
    return session.has_book() && has_deleted_recipes(session.book(), prompter) &&
           run_on_copy<UndeleteWindow>(session, prompter, list, parent);
}

bool compaction_window(Session& session, Prompter& prompter, MainList& list, QWidget* parent) {
    if (!session.has_book() || !confirm_remove_deleted(session.book(), prompter)) return false;
    MainList work = list;
    CompactionWindow window(session, prompter, work, parent);
    window.exec();
    if (!window.ran()) return false;
    list = std::move(work);
    return true;
}

} // namespace sap
