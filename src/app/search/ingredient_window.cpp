/*
 * Builds and runs the ingredient search dialog: a grid of term boxes, each paired with an exclude
 * check box, then scope and And/Or choices, a progress bar and buttons. The later boxes and Search
 * stay disabled until the first box has text. search() gathers the terms and lets
 * prepare_whole_word rewrite them into the boxes. It then runs ingredient_search with a progress
 * callback that moves the bar, pumps events and returns false once Cancel has set
 * cancel_requested_. Cancel and reject share one path: during a search they only ask it to stop,
 * otherwise they close the window.
 */
#include "search/ingredient_window.hpp"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "help/help_viewer.hpp"
#include "search/window_parts.hpp"
#include "shell/app_style.hpp"
#include "shell/qtext.hpp"

namespace sap {

IngredientSearchWindow::IngredientSearchWindow(Session& session, Prompter& prompter, MainList& list, QWidget* parent)
    : Dialog(session.settings, "ingsrch", QStringLiteral("Ingredient Search"), help_topic::ingredient_search, parent),
      session_(session),
      prompter_(prompter),
      list_(list) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(
        named<QLabel>(this, "lbl_enter_ingredient", QStringLiteral("Enter Ingredient/Partial Ingredients or Sources:")),
        0, 0);
    auto* exclude_heading =
        named<QLabel>(this, "lbl_exclude", QStringLiteral("Exclude Recipes Containing Ingredient(s)"));
    exclude_heading->setWordWrap(true);
    exclude_heading->setAlignment(Qt::AlignCenter);
    grid->addWidget(exclude_heading, 0, 1);
    // Term row i sits at grid row i + 1, under the headings. Each box takes this window as its
    // event filter so that Return, Up and Down move between the boxes.
    for (std::size_t i = 0; i < kIngredientTerms; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txt_ingredient_%1").arg(i));
        box->setMinimumWidth(twips_to_pixels(this, 4600));
        box->installEventFilter(this);
        auto* exclude = new QCheckBox(this);
        exclude->setObjectName(QStringLiteral("chk_exclude_%1").arg(i));
        exclude->setToolTip(QStringLiteral("Exclude Recipes Containing Ingredient(s)"));
        grid->addWidget(box, static_cast<int>(i) + 1, 0);
        grid->addWidget(exclude, static_cast<int>(i) + 1, 1, Qt::AlignCenter);
        txt_ingredient[i] = box;
        chk_exclude[i] = exclude;
    }
    // Only the first box has a length limit.
    txt_ingredient[0]->setMaxLength(static_cast<int>(kFirstTermLength));

    opt_all_recipes = named<QRadioButton>(this, "opt_all_recipes", QStringLiteral("Search by ALL Recipes"));
    opt_selection_window =
        named<QRadioButton>(this, "opt_selection_window", QStringLiteral("Search by Recipe Selection Window"));
    chk_whole_word = named<QCheckBox>(this, "chk_whole_word", QStringLiteral("Whole Word Match Only"));
    opt_and = named<QRadioButton>(this, "opt_and", QStringLiteral("&And"));
    opt_or = named<QRadioButton>(this, "opt_or", QStringLiteral("&Or"));
    auto* choices = new QHBoxLayout();
    choices->addWidget(control_group(this, "fra_options", QStringLiteral("Options:"),
                                     {opt_all_recipes, opt_selection_window, chk_whole_word}),
                       1);
    choices->addWidget(control_group(this, "fra_operation", QStringLiteral("Operation:"), {opt_and, opt_or}));
    // Checked once in their groups, where each set excludes only its own.
    opt_all_recipes->setChecked(true);
    opt_and->setChecked(true);
    // Row 5 comes after the heading row and the term rows, and it spans both columns.
    grid->addLayout(choices, 5, 0, 1, 2);

    auto* progress = percent_bar(this, "pb_search", pb_search);
    grid->addLayout(progress, 6, 0, 1, 2);

    cmd_search = named<QPushButton>(this, "cmd_search", QStringLiteral("&Search"));
    cmd_help = named<QPushButton>(this, "cmd_help", QStringLiteral("&Help"));
    cmd_cancel = named<QPushButton>(this, "cmd_cancel", QStringLiteral("&Cancel"));
    grid->addLayout(button_row({cmd_search, cmd_help, cmd_cancel}), 7, 0, 1, 2);

    connect(txt_ingredient[0], &QLineEdit::textChanged, this, &IngredientSearchWindow::first_box_changed);
    connect(cmd_search, &QPushButton::clicked, this, &IngredientSearchWindow::search);
    connect(cmd_help, &QPushButton::clicked, this, [] { open_help(help_topic::ingredient_search); });
    connect(cmd_cancel, &QPushButton::clicked, this, &IngredientSearchWindow::cancel);
    // Called once by hand, because textChanged has not fired yet; this starts the later rows and
    // Search as disabled.
    first_box_changed();
    txt_ingredient[0]->setFocus();
}

// The other rows follow the first box. Search also needs no search to be running, so typing during
// a search cannot turn it back on.
void IngredientSearchWindow::first_box_changed() {
    const bool any = !txt_ingredient[0]->text().isEmpty();
    for (std::size_t i = 1; i < kIngredientTerms; ++i) {
        txt_ingredient[i]->setEnabled(any);
        chk_exclude[i]->setEnabled(any);
    }
    cmd_search->setEnabled(any && !running_);
}

// Only key presses in a term box are handled here. Other objects and other events go on to Dialog.
bool IngredientSearchWindow::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return Dialog::eventFilter(o, e);
    std::size_t box = kIngredientTerms;
    for (std::size_t i = 0; i < kIngredientTerms; ++i)
        if (o == txt_ingredient[i]) box = i;
    if (box == kIngredientTerms) return Dialog::eventFilter(o, e);
    // Box 1 stands for all later boxes, since first_box_changed enables them together. While they
    // are disabled, Return, Up and Down are still swallowed, but the focus stays where it is.
    const bool others = txt_ingredient[1]->isEnabled();
    auto* k = static_cast<QKeyEvent*>(e);
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return moves to the next box. From the last box it goes to Search when Search is
        // enabled, and otherwise back to the first box.
        if (box + 1 < kIngredientTerms) {
            if (others) txt_ingredient[box + 1]->setFocus();
        } else if (cmd_search->isEnabled()) {
            cmd_search->setFocus();
        } else {
            txt_ingredient[0]->setFocus();
        }
        return true;
    case Qt::Key_Down:
        // Up and Down wrap around. With four boxes, Down from index 3 gives (3 + 1) % 4 = 0, and
        // Up from 0 gives (0 + 4 - 1) % 4 = 3.
        if (others) txt_ingredient[(box + 1) % kIngredientTerms]->setFocus();
        return true;
    case Qt::Key_Up:
        if (others) txt_ingredient[(box + kIngredientTerms - 1) % kIngredientTerms]->setFocus();
        return true;
    default: return Dialog::eventFilter(o, e);
    }
}

void IngredientSearchWindow::search() {
    // The event pump can deliver another click or Return while a search runs; running_ keeps a
    // second search from starting inside the first.
    if (running_ || !cmd_search->isEnabled()) return;
    IngredientTerms terms;
    for (std::size_t i = 0; i < kIngredientTerms; ++i) {
        terms.text[i] = from_qstring(txt_ingredient[i]->text());
        terms.exclude[i] = chk_exclude[i]->isChecked();
    }
    terms.whole_word = chk_whole_word->isChecked();
    terms.use_or = opt_or->isChecked();
    // Whole words: the boxes show the terms as they are searched for, with
    // their one trailing space.
    prepare_whole_word(terms);
    for (std::size_t i = 0; i < kIngredientTerms; ++i) txt_ingredient[i]->setText(to_qstring(terms.text[i]));

    running_ = true;
    cancel_requested_ = false;
    cmd_search->setEnabled(false);
    pb_search->setValue(0);
    EventPump pump;
    auto progress = [&](std::int64_t done, std::int64_t total) {
        // For example, 37 done of 50 gives 100 * 37 / 50 = 74 percent; a total of 0 counts as 100.
        // The bar is set only when the percent changes. Returning false asks the search to stop.
        const int percent = total > 0 ? static_cast<int>(100 * done / total) : 100;
        if (percent != pb_search->value()) pb_search->setValue(percent);
        pump.step(done == total);
        return !cancel_requested_;
    };
    const SearchScope scope =
        opt_selection_window->isChecked() ? SearchScope::ListedRows : SearchScope::AllRecipes;
    try {
        ingredient_search(session_.book(), list_, terms, scope, session_.store().display, prompter_, progress);
    } catch (const std::exception& e) {
        running_ = false;
        prompter_.inform("Error", std::string("The recipes could not be read: ") + e.what(), Icon::Error);
        QDialog::reject();
        return;
    }
    // Reached both when the search finished and when Cancel stopped it. Accepting hands over the
    // rows found so far.
    running_ = false;
    accept();
}

void IngredientSearchWindow::cancel() {
    // During a search Cancel stops it after the recipe in hand; the search
    // then closes the window with what it found.
    if (running_) {
        cancel_requested_ = true;
        return;
    }
    QDialog::reject();
}

// Escape and the title-bar close come through here, so during a search they also only request a
// stop.
void IngredientSearchWindow::reject() { cancel(); }

} // namespace sap
