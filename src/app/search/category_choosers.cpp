/*
 * Two dialogs let the user pick search terms from the book's active categories and sub-categories,
 * each list sorted ignoring case once when the dialog is built. CategoryChooser pairs each list
 * with a type-ahead box. Typing that finds a match, clicks, and arrow or page keys in a box all
 * lead to choose_category or choose_subcategory, which record the pick in choice_ and decide
 * whether OK is enabled. The include check box turns the sub-category half and the Or/And buttons
 * on and off, and show_status redraws the label whenever the include or And state changes.
 * SubCategoryChooser is a plain list whose selected row becomes chosen_ on OK, and Cancel in
 * either dialog leaves an empty result.
 */
#include "search/category_choosers.hpp"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "help/help_viewer.hpp"
#include "search/window_parts.hpp"
#include "shell/qtext.hpp"

namespace sap {

namespace {

// The main Return key and the keypad Enter key both count as Enter.
bool is_enter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

// Up, Down, PageUp and PageDown in a type-ahead box move through its list.
std::optional<int> moved_row(const QKeyEvent* k, const QListWidget* list) {
    // The arrows step 1 row and the page keys step 10, clamped to the list. With 12 rows and row 3
    // current, PageDown gives min(11, 13) = 11. With no current row (-1), Down gives 0 and Up
    // gives max(0, -2) = 0.
    const int n = list->count();
    // An empty list gives no row, so the key is not consumed and goes on to the box.
    if (n == 0) return std::nullopt;
    const int cur = list->currentRow();
    switch (k->key()) {
    case Qt::Key_Down: return std::min(n - 1, cur + 1);
    case Qt::Key_Up: return std::max(0, cur - 1);
    case Qt::Key_PageDown: return std::min(n - 1, cur + 10);
    case Qt::Key_PageUp: return std::max(0, cur - 10);
    // Any other key gives no row, so the line edit gets it as ordinary typing.
    default: return std::nullopt;
    }
}

} // namespace

// choose_category and choose_subcategory treat a list row as an index into categories_ and
// subcategories_, which are sorted copies taken once here.
CategoryChooser::CategoryChooser(Session& session, QWidget* parent)
    : Dialog(session.settings, "catsubsel", QString::fromLatin1(kCategoryChooserCaption), help_topic::category_chooser,
             parent),
      categories_(sorted_ignoring_case(session.book().active_categories)),
      subcategories_(sorted_ignoring_case(session.book().active_subcategories)) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(named<QLabel>(this, "lbl_active_categories", QStringLiteral("Active Categories:")), 0, 0);
    grid->addWidget(named<QLabel>(this, "lbl_active_subcategories", QStringLiteral("Active SubCategories:")), 0, 1);
    lst_cat = new QLineEdit(this);
    lst_cat->setObjectName(QStringLiteral("lst_cat"));
    lst_cat->setMaxLength(25);
    lst_subcat = new QLineEdit(this);
    lst_subcat->setObjectName(QStringLiteral("lst_subcat"));
    lst_subcat->setMaxLength(25);
    grid->addWidget(lst_cat, 1, 0);
    grid->addWidget(lst_subcat, 1, 1);
    lst_active_categories = category_list(this, "lst_active_categories", 2900);
    lst_act_subcat = category_list(this, "lst_act_subcat", 2900);
    fill_list(lst_active_categories, categories_);
    fill_list(lst_act_subcat, subcategories_);
    grid->addWidget(lst_active_categories, 2, 0);
    grid->addWidget(lst_act_subcat, 2, 1);

    chk_include_subcat = named<QCheckBox>(this, "chk_include_subcat", QStringLiteral("Include Sub Category in Search"));
    opt_or = named<QRadioButton>(this, "opt_or", QStringLiteral("Or"));
    opt_and = named<QRadioButton>(this, "opt_and", QStringLiteral("And"));
    // Or is checked before the toggled connection below exists, so nothing fires here; the
    // constructor calls show_status itself at the end.
    opt_or->setChecked(true);
    auto* options = control_group(this, "fra_subcategory_options", QStringLiteral("Subcategory Options:"),
                                  {opt_or, opt_and}, Qt::Horizontal);
    grid->addWidget(chk_include_subcat, 3, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(options, 3, 1);

    lbl_status = named<QLabel>(this, "lbl_status");
    lbl_status->setAlignment(Qt::AlignCenter);
    lbl_status->setProperty("framed", true);
    lbl_status->setMinimumHeight(lbl_status->fontMetrics().height() + 8);
    grid->addWidget(lbl_status, 4, 0, 1, 2);

    cmd_ok = named<QPushButton>(this, "cmd_ok", QStringLiteral("&OK"));
    cmd_cancel = named<QPushButton>(this, "cmd_cancel", QStringLiteral("&Cancel"));
    grid->addLayout(button_row({cmd_ok, cmd_cancel}), 5, 0, 1, 2);

    // The sub-category half waits for "Include Sub Category in Search".
    lst_subcat->setEnabled(false);
    lst_act_subcat->setEnabled(false);
    opt_or->setEnabled(false);
    opt_and->setEnabled(false);
    // Enter in a box means OK, not the default button.
    cmd_ok->setAutoDefault(false);
    cmd_cancel->setAutoDefault(false);

    connect(lst_cat, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Each edit asks type_ahead_in for a matching row; when it finds none, the current pick
        // stays as it was.
        if (auto row = type_ahead_in(lst_active_categories, categories_, t)) choose_category(*row);
    });
    connect(lst_subcat, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (auto row = type_ahead_in(lst_act_subcat, subcategories_, t)) choose_subcategory(*row);
    });
    connect(lst_active_categories, &QListWidget::itemClicked, this,
            [this] { choose_category(lst_active_categories->currentRow()); });
    // A double-click picks the row and then tries OK, which only closes the dialog if OK is
    // enabled, so not while a sub-category is still needed.
    connect(lst_active_categories, &QListWidget::itemDoubleClicked, this, [this] {
        choose_category(lst_active_categories->currentRow());
        ok();
    });
    connect(lst_act_subcat, &QListWidget::itemClicked, this, [this] {
        choose_subcategory(lst_act_subcat->currentRow());
        // After a click in the sub-category list, focus goes back to its box so typing and the
        // keys keep working there.
        lst_subcat->setFocus();
    });
    connect(chk_include_subcat, &QCheckBox::toggled, this, &CategoryChooser::include_toggled);
    // opt_or's toggled fires both when it gains and when it loses its check, so this one
    // connection also covers a click on And; reading opt_and records the new state either way.
    connect(opt_or, &QRadioButton::toggled, this, [this] {
        choice_.use_and = opt_and->isChecked();
        show_status();
    });
    connect(cmd_ok, &QPushButton::clicked, this, &CategoryChooser::ok);
    connect(cmd_cancel, &QPushButton::clicked, this, &CategoryChooser::cancel);
    // Key presses in both boxes and mouse releases in the category list's viewport are routed
    // through eventFilter.
    lst_cat->installEventFilter(this);
    lst_subcat->installEventFilter(this);
    lst_active_categories->viewport()->installEventFilter(this);

    // The first active category is chosen from the start.
    if (!categories_.empty()) {
        lst_active_categories->setCurrentRow(0);
        choice_.category = categories_.front();
    }
    cmd_ok->setEnabled(true);
    show_status();
    lst_cat->setFocus();
}

void CategoryChooser::choose_category(int row) {
    // Rows out of range, such as -1 from a list with no current row, are ignored and leave the
    // choice unchanged.
    if (row < 0 || row >= static_cast<int>(categories_.size())) return;
    choice_.category = categories_[static_cast<std::size_t>(row)];
    // With the sub-category included, OK still waits for one: an Or search
    // without it would list every recipe that has no sub-category at all.
    cmd_ok->setEnabled(!choice_.include_subcategory || !choice_.subcategory.empty());
}

void CategoryChooser::choose_subcategory(int row) {
    if (row < 0 || row >= static_cast<int>(subcategories_.size())) return;
    choice_.subcategory = subcategories_[static_cast<std::size_t>(row)];
    // Once a sub-category is picked, OK depends only on a category having been chosen.
    cmd_ok->setEnabled(!choice_.category.empty());
}

void CategoryChooser::include_toggled(bool on) {
    choice_.include_subcategory = on;
    lst_subcat->setEnabled(on);
    lst_act_subcat->setEnabled(on);
    opt_or->setEnabled(on);
    opt_and->setEnabled(on);
    if (on) {
        // A sub-category has to be picked before OK makes sense.
        cmd_ok->setEnabled(false);
    } else {
        // Turning the half off drops the sub-category pick completely, so choice_ keeps no stale
        // sub-category and switching back on starts from nothing.
        lst_act_subcat->clearSelection();
        lst_act_subcat->setCurrentRow(-1);
        lst_subcat->clear();
        choice_.subcategory.clear();
        // With the sub-category left out, OK needs only a category, as in choose_category.
        cmd_ok->setEnabled(!choice_.category.empty());
    }
    show_status();
}

void CategoryChooser::show_status() {
    // The label is built from the include and And flags alone; the chosen names do not appear in
    // it.
    lbl_status->setText(QString::fromLatin1(category_status_text(choice_.include_subcategory, choice_.use_and)));
}

bool CategoryChooser::eventFilter(QObject* o, QEvent* e) {
    // Only key presses in the two type-ahead boxes are handled here; every other event goes on to
    // Dialog.
    if (e->type() == QEvent::KeyPress && (o == lst_cat || o == lst_subcat)) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (is_enter(k)) {
            // Enter is consumed so it reaches neither the box nor a button; ok() still refuses
            // while OK is disabled.
            ok();
            return true;
        }
        // Each box drives the list beside it: the category box moves the category list, and the
        // sub-category box moves the sub-category list.
        QListWidget* list = o == lst_cat ? lst_active_categories : lst_act_subcat;
        if (auto row = moved_row(k, list)) {
            // Moving the current row also records the pick, so the keys have the same effect as a
            // click.
            list->setCurrentRow(*row);
            if (o == lst_cat)
                choose_category(*row);
            else
                choose_subcategory(*row);
            return true;
        }
    }
    // After a click in the category list, focus returns to its box so typing resumes there. The
    // event is not consumed, so the list still handles the click.
    if (o == lst_active_categories->viewport() && e->type() == QEvent::MouseButtonRelease) lst_cat->setFocus();
    return Dialog::eventFilter(o, e);
}

void CategoryChooser::ok() {
    // Enter and double-click reach this method too, so the enabled state of OK is the one gate for
    // closing with Accepted.
    if (!cmd_ok->isEnabled()) return;
    accept();
}

void CategoryChooser::cancel() {
    // Resetting choice_ means a caller that reads choice() after Rejected gets a default choice
    // rather than a half-made pick.
    choice_ = {};
    reject();
}

SubCategoryChooser::SubCategoryChooser(Session& session, QWidget* parent)
    : Dialog(session.settings, "frm_select_category", QString::fromLatin1(kSubCategoryChooserCaption),
             help_topic::category_chooser, parent),
      rows_(sorted_ignoring_case(session.book().active_subcategories)) {
    auto* box = new QVBoxLayout(this);
    box->addWidget(named<QLabel>(this, "lbl_heading", QString::fromLatin1(kSubCategoryChooserHeading)));
    lst_subcategories = category_list(this, "lst_subcategories", 2900);
    fill_list(lst_subcategories, rows_);
    box->addWidget(lst_subcategories);
    cmd_ok = named<QPushButton>(this, "cmd_ok", QStringLiteral("&OK"));
    cmd_cancel = named<QPushButton>(this, "cmd_cancel", QStringLiteral("&Cancel"));
    // OK stays off until a row is selected. It is the default button, so Enter presses it once it
    // is enabled.
    cmd_ok->setEnabled(false);
    cmd_ok->setDefault(true);
    box->addLayout(button_row({cmd_ok, cmd_cancel}));
    // A row chosen with the keys counts as much as a click.
    connect(lst_subcategories, &QListWidget::itemSelectionChanged, this,
            [this] { cmd_ok->setEnabled(!lst_subcategories->selectedItems().isEmpty()); });
    connect(lst_subcategories, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The double-clicked row is made current so that the selection ok() reads points at it.
        lst_subcategories->setCurrentItem(item);
        ok();
    });
    connect(cmd_ok, &QPushButton::clicked, this, &SubCategoryChooser::ok);
    connect(cmd_cancel, &QPushButton::clicked, this, [this] {
        // Clearing chosen_ makes chosen() return an empty string after Rejected.
        chosen_.clear();
        reject();
    });
}

void SubCategoryChooser::ok() {
    const auto selected = lst_subcategories->selectedItems();
    // With nothing selected, OK does nothing and the dialog stays open.
    if (selected.isEmpty()) return;
    const int row = lst_subcategories->row(selected.front());
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    // chosen_ is taken from rows_ by row index, not from the item's text, after rows past rows_
    // have been turned away.
    chosen_ = rows_[static_cast<std::size_t>(row)];
    accept();
}

} // namespace sap
