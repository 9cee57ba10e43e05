/*
 * Builds shoplist, a multi-select recipe list whose side and bottom controls depend on the mode,
 * and records what the user chose without acting on it. fill() loads the rows for the chosen
 * option, storing each recipe's record in Qt::UserRole, and a one-second timer refreshes the count
 * and enables the action button. The action, Hand Enter and Load buttons go through act(), which
 * counts afresh, disables the controls and either runs action_hook with the window still open or
 * accepts. Callers then read chosen_records, chosen_rows, destination and shopping_start.
 * SelectionList supplies the click-to-toggle and Shift-range behaviour.
 */
#include "shopping/recipe_selection.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelection>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <unordered_set>

#include "exchange/window_look.hpp"
#include "help/help_viewer.hpp"
#include "shell/app_style.hpp"
#include "shell/named.hpp"
#include "shell/qtext.hpp"

namespace sap {

namespace {

// A mode's window caption and its action button's text, with & marking the Alt letter.
struct ModeTexts {
    const char* caption;
    const char* action;
};

// Copy RSW, Cover and Cancel all claimed C, Select All and Select S, Delete
// and Deselect All D; each Alt letter now names one control in every mode.
ModeTexts mode_texts(SelectionMode mode) {
    switch (mode) {
    case SelectionMode::Shopping: return {"Create Shopping List", "&Build"};
    case SelectionMode::Export: return {"Select Recipes For Export", "&Export"};
    case SelectionMode::GroupDelete: return {"Select Recipes For Group Delete", "De&lete"};
    case SelectionMode::Print: return {"Select Recipes For Group Print", "&Print"};
    case SelectionMode::Cookbook: return {"Select Recipes For Cookbook", "C&over"};
    }
    // Reached only for a value outside the enum; both texts are then empty.
    return {"", ""};
}

// The modes without controls under the list give the list their room.
int list_height_twips(SelectionMode mode) {
    // Heights in twips, turned into pixels by twips_to_pixels; Shopping and Export keep the
    // shorter 3600 because they add rows under the list.
    return mode == SelectionMode::Shopping || mode == SelectionMode::Export ? 3600 : 4740;
}

} // namespace

// --- lst_shop ------------------------------------------------------------------

void SelectionList::mousePressEvent(QMouseEvent* e) {
    // Shift and a left click with a valid anchor select the whole range between the anchor and the
    // clicked row and skip the base handler, so the range is added and no row is toggled off; for
    // example anchor 2 and a click on row 5 select rows 2 to 5.
    const QModelIndex at = indexAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton && at.isValid() && (e->modifiers() & Qt::ShiftModifier) && anchor_ >= 0 &&
        anchor_ < count()) {
        const int from = std::min(anchor_, at.row());
        const int to = std::max(anchor_, at.row());
        selectionModel()->select(QItemSelection(model()->index(from, 0), model()->index(to, 0)),
                                 QItemSelectionModel::Select);
        // NoUpdate moves the current row to the clicked one without disturbing the selection just
        // made.
        selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
        // The clicked row becomes the anchor for the next Shift-click.
        anchor_ = at.row();
        e->accept();
        return;
    }
    // Other clicks keep the MultiSelection toggle; any valid row clicked becomes the new anchor.
    QListWidget::mousePressEvent(e);
    if (at.isValid()) anchor_ = at.row();
}

void SelectionList::mouseMoveEvent(QMouseEvent* e) {
    // A click toggles one row; dragging over others must not toggle them too.
    e->accept();
}

// --- shoplist -------------------------------------------------------------------

RecipeSelectionWindow::RecipeSelectionWindow(Session& session, Prompter& prompter, const MainList& main_list,
                                             SelectionMode mode, QWidget* parent)
    : Dialog(session.settings, "shoplist", QString::fromLatin1(mode_texts(mode).caption), help_topic::recipe_selection,
             parent),
      session_(session),
      prompter_(prompter),
      main_list_(main_list),
      mode_(mode) {
    auto* grid = new QGridLayout(this);

    lst_shop = named(new SelectionList(this), "lst_shop");
    // MultiSelection makes a plain click toggle one row without clearing the others.
    lst_shop->setSelectionMode(QAbstractItemView::MultiSelection);
    lst_shop->setUniformItemSizes(true);
    // Names are padded to 40 characters and the mark stands after them.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    lst_shop->setFont(fixed);
    // Room for 44 wide characters plus 24 pixels, enough for the 40-character padded name and the
    // mark after it.
    const int list_width = QFontMetrics(fixed).horizontalAdvance(QString(44, QLatin1Char('M'))) + 24;
    lst_shop->setMinimumSize(list_width, twips_to_pixels(this, list_height_twips(mode)));
    grid->addWidget(lst_shop, 0, 0, 2, 1);

    // Right: the choice of rows, the selection helpers and the count.
    auto* side = new QVBoxLayout();
    auto* options = named(new QGroupBox(QStringLiteral("Options:"), this), "fra_options");
    auto* ol = new QVBoxLayout(options);
    opt_all = named(new QRadioButton(QStringLiteral("&All Recipes"), options), "opt_all");
    opt_marked = named(new QRadioButton(QStringLiteral("&Marked Only"), options), "opt_marked");
    opt_copy_rsw = named(new QRadioButton(QStringLiteral("Copy &RSW"), options), "opt_copy_rsw");
    opt_copy_rsw->setToolTip(QStringLiteral("The recipes of the main list as it shows them now."));
    ol->addWidget(opt_all);
    ol->addWidget(opt_marked);
    ol->addWidget(opt_copy_rsw);
    side->addWidget(options);

    chk_select_all = named(new QCheckBox(QStringLiteral("Selec&t All"), this), "chk_select_all");
    chk_deselect_all = named(new QCheckBox(QStringLiteral("&Deselect All"), this), "chk_deselect_all");
    side->addWidget(chk_select_all);
    side->addWidget(chk_deselect_all);
    side->addSpacing(8);

    auto* count_row = new QHBoxLayout();
    count_row->addWidget(named(new QLabel(QStringLiteral("Selected Recipes:"), this), "lbl_selected_caption"));
    lbl_selected = named(new QLabel(QStringLiteral("0"), this), "lbl_selected");
    lbl_selected->setProperty("framed", true);
    lbl_selected->setAutoFillBackground(true);
    lbl_selected->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl_selected->setMinimumWidth(56);
    count_row->addWidget(lbl_selected);
    count_row->addStretch();
    side->addLayout(count_row);
    side->addStretch();

    cmd_select = named(new QPushButton(QStringLiteral("&Select"), this), "cmd_select");
    cmd_select->setToolTip(QStringLiteral("Select the current recipe and move to the next."));
    cmd_action = named(new QPushButton(QString::fromLatin1(mode_texts(mode).action), this), "cmd_action");
    // Stays disabled until show_count sees at least one selected row.
    cmd_action->setEnabled(false);
    cmd_action->setDefault(true);
    cmd_cancel = named(new QPushButton(QStringLiteral("&Cancel"), this), "cmd_cancel");
    side->addWidget(cmd_select);
    side->addWidget(cmd_action);
    side->addWidget(cmd_cancel);
    grid->addLayout(side, 0, 1, 2, 1);

    int row = 2;
    // Hidden until set_status gives it text; it sits directly under the list in every mode.
    lbl_status = named(new QLabel(this), "lbl_status");
    lbl_status->hide();
    grid->addWidget(lbl_status, row++, 0, 1, 2);
    if (mode == SelectionMode::Export) {
        auto* dest = named(new QGroupBox(QStringLiteral("Select Export Destination:"), this), "fra_destination");
        auto* dl = new QVBoxLayout(dest);
        opt_ascii = named(new QRadioButton(QStringLiteral("ASCII File For Import/Export Operations (Text Only)"), dest),
                          "opt_ascii");
        opt_web = named(new QRadioButton(QStringLiteral("Create Web Pages (HTML) From Recipes, Export Recipes With "
                                                        "Pictures and Media"),
                                         dest),
                        "opt_web");
        opt_mealmaster = named(
            new QRadioButton(QStringLiteral("Meal-Master File (Read By Most &Other Recipe Programs)"), dest),
            "opt_mealmaster");
        // Text file is the default destination; destination() also falls back to it.
        opt_ascii->setChecked(true);
        dl->addWidget(opt_ascii);
        dl->addWidget(opt_web);
        dl->addWidget(opt_mealmaster);
        grid->addWidget(dest, row++, 0, 1, 2);
    }
    if (mode == SelectionMode::Shopping) {
        chk_total = named(new QCheckBox(QStringLiteral("Total Amounts For Ingredients With Identical Measures"), this),
                          "chk_total");
        // The box mirrors total_like_measures, where 1 means on.
        chk_total->setChecked(session.settings.total_like_measures == 1);
        grid->addWidget(chk_total, row++, 0, 1, 2);
        auto* hint = named(new QLabel(QStringLiteral("Select recipes from the list above to automatically build your "
                                                     "shopping list, or choose one of the buttons below:"),
                                      this),
                           "lbl_shop_hint");
        hint->setWordWrap(true);
        grid->addWidget(hint, row++, 0, 1, 2);
        auto* buttons = new QHBoxLayout();
        cmd_hand = named(new QPushButton(QStringLiteral("Hand &Enter Ingredients"), this), "cmd_hand");
        cmd_load = named(new QPushButton(QStringLiteral("&Load Existing Shopping List"), this), "cmd_load");
        buttons->addWidget(cmd_hand);
        buttons->addWidget(cmd_load);
        buttons->addStretch();
        grid->addLayout(buttons, row++, 0, 1, 2);
        // Each toggle writes the settings at once; a failed write is reported, but the box and the
        // in-memory setting keep the new value.
        connect(chk_total, &QCheckBox::toggled, this, [this](bool on) {
            session_.settings.total_like_measures = on ? 1 : 0;
            try {
                session_.write_settings();
            } catch (const std::exception& e) {
                prompter_.inform("Error", std::string("The settings could not be saved: ") + e.what(), Icon::Error);
            }
        });
        connect(cmd_hand, &QPushButton::clicked, this, [this] { act(ShoppingStart::HandEnter); });
        connect(cmd_load, &QPushButton::clicked, this, [this] { act(ShoppingStart::LoadExisting); });
        // Hand Enter and Load Existing are enabled only while no row is selected.
        connect(lst_shop, &QListWidget::itemSelectionChanged, this, [this] {
            const bool none = !lst_shop->selectionModel()->hasSelection();
            cmd_hand->setEnabled(none);
            cmd_load->setEnabled(none);
        });
    }

    connect(opt_all, &QRadioButton::clicked, this, [this] { fill(SelectionRows::AllRecipes); });
    connect(opt_marked, &QRadioButton::clicked, this, [this] { fill(SelectionRows::MarkedOnly); });
    connect(opt_copy_rsw, &QRadioButton::clicked, this, [this] { fill(SelectionRows::CopyMainList); });
    // Select All and Deselect All act as one-shot buttons: checking one unchecks the other and
    // applies it, unchecking does nothing, and fill() unchecks both.
    connect(chk_select_all, &QCheckBox::clicked, this, [this](bool checked) {
        if (!checked) return;
        chk_deselect_all->setChecked(false);
        lst_shop->selectAll();
    });
    connect(chk_deselect_all, &QCheckBox::clicked, this, [this](bool checked) {
        if (!checked) return;
        chk_select_all->setChecked(false);
        lst_shop->clearSelection();
    });
    // Select never toggles a row off: it selects the current row and moves current to the next row
    // without selecting it, staying on the last row at the end.
    connect(cmd_select, &QPushButton::clicked, this, [this] {
        const int current = lst_shop->currentRow();
        if (current < 0) {
            // With no current row, Select only makes row 0 current and selected.
            if (lst_shop->count() > 0) lst_shop->setCurrentRow(0, QItemSelectionModel::Select);
            return;
        }
        lst_shop->item(current)->setSelected(true);
        if (current + 1 < lst_shop->count())
            lst_shop->setCurrentRow(current + 1, QItemSelectionModel::NoUpdate);
        lst_shop->scrollToItem(lst_shop->currentItem());
        lst_shop->setFocus();
    });
    connect(cmd_action, &QPushButton::clicked, this, [this] { act(ShoppingStart::Build); });
    connect(cmd_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The count is refreshed by this timer, not by the selection signal, so lbl_selected and
    // cmd_action can lag a click by up to a second.
    timer = named(new QTimer(this), "Timer1");
    timer->setInterval(1000);
    connect(timer, &QTimer::timeout, this, &RecipeSelectionWindow::show_count);
    timer->start();

    // setChecked emits no clicked signal, so the list is filled explicitly.
    opt_all->setChecked(true);
    fill(SelectionRows::AllRecipes);
}

void RecipeSelectionWindow::showEvent(QShowEvent* e) {
    Dialog::showEvent(e);
    grey_disabled_text(this);
}

void RecipeSelectionWindow::fill(SelectionRows which) {
    lst_shop->clear();
    // Rows come from the open cookbook filtered by which; CopyMainList takes them from main_list_
    // as it stands.
    const auto rows = selection_window_rows(session_.book(), which, main_list_);
    for (const ListRow& r : rows) {
        auto* item = new QListWidgetItem(to_qstring(r.text));
        // The record number rides in UserRole; the shown text is for display and for chosen_rows.
        item->setData(Qt::UserRole, r.record);
        lst_shop->addItem(item);
    }
    chk_select_all->setChecked(false);
    chk_deselect_all->setChecked(false);
    // NoUpdate makes the first row current without selecting it, so Select starts at the top.
    if (lst_shop->count() > 0) lst_shop->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void RecipeSelectionWindow::show_count() {
    // selectedIndexes counts rows because the list has one column; a recipe listed twice counts
    // twice here but is chosen once.
    const auto selected = lst_shop->selectionModel()->selectedIndexes().size();
    lbl_selected->setText(QString::number(selected));
    cmd_action->setEnabled(selected != 0);
}

std::vector<int> RecipeSelectionWindow::chosen_records() const {
    std::vector<int> out;
    for (const ListRow& r : chosen_rows()) out.push_back(r.record);
    return out;
}

std::vector<ListRow> RecipeSelectionWindow::chosen_rows() const {
    std::vector<ListRow> out;
    std::unordered_set<int> seen;
    for (int i = 0; i < lst_shop->count(); ++i) {
        const QListWidgetItem* item = lst_shop->item(i);
        if (!item->isSelected()) continue;
        const int record = item->data(Qt::UserRole).toInt();
        // insert(...).second is false for a record already taken, so a recipe listed twice is
        // chosen once, at its first selected row.
        if (seen.insert(record).second) out.push_back({record, from_qstring(item->text())});
    }
    return out;
}

ExportDestination RecipeSelectionWindow::destination() const {
    // opt_web and opt_mealmaster are null outside Export mode, so every other mode reports
    // TextFile.
    if (opt_web && opt_web->isChecked()) return ExportDestination::WebPages;
    if (opt_mealmaster && opt_mealmaster->isChecked()) return ExportDestination::MealMaster;
    return ExportDestination::TextFile;
}

void RecipeSelectionWindow::act(ShoppingStart start) {
    // The count may be up to a second old; the action counts afresh.
    selected_at_action_ = static_cast<int>(lst_shop->selectionModel()->selectedIndexes().size());
    // Build needs at least one selected row; Hand Enter and Load Existing go on with none.
    if (start == ShoppingStart::Build && selected_at_action_ == 0) return;
    start_ = start;
    // Stopped so show_count cannot re-enable cmd_action while the rest of the window is disabled.
    timer->stop();
    // Only direct children are disabled; the radio buttons inside the group boxes follow their
    // disabled box.
    const QList<QWidget*> controls = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : controls) w->setEnabled(false);
    // A hook that returns false gets every control re-enabled and the timer restarted, leaving the
    // window open for another try.
    if (action_hook && !action_hook(*this)) {
        for (QWidget* w : controls) w->setEnabled(true);
        timer->start();
        return;
    }
    // Reached with no hook or after the hook returned true.
    accept();
}

void RecipeSelectionWindow::set_status(const QString& text) {
    lbl_status->setText(text);
    lbl_status->setEnabled(true);
    lbl_status->show();
    // processEvents lets the label repaint while the caller's long work keeps the event loop busy.
    QApplication::processEvents();
}

std::optional<std::vector<int>> choose_recipes(Session& session, Prompter& prompter, const MainList& main_list,
                                               SelectionMode mode, QWidget* parent) {
    RecipeSelectionWindow w(session, prompter, main_list, mode, parent);
    // The window lives on the stack, so the records are read before it is destroyed.
    if (w.exec() != QDialog::Accepted) return std::nullopt;
    return w.chosen_records();
}

} // namespace sap
