/*
 * Builds and runs the recipe header window through which a whole recipe is added or edited.
 * add_recipe_window and edit_recipe_window each wrap a RecipeEntry of the chosen kind in a
 * RecipeHeaderWindow, run it modally and return what it reports. The window holds the name,
 * category, sub-category, servings and source, and hands ingredients and directions to their own
 * editors. Each tracked text field is "settled" (checked, and possibly rewritten or cleared) when
 * focus really leaves it, and all of them are settled before an editor opens or a save runs. Save
 * and cancel go through the RecipeEntry, whose answer decides whether the window closes.
 */
#include "entry/recipe_entry.hpp"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "entry/directions_editor.hpp"
#include "entry/entry_widgets.hpp"
#include "entry/ingredient_editor.hpp"
#include "entry/quick_dialogs.hpp"
#include "help/help_viewer.hpp"
#include "shell/qtext.hpp"
#include "store/text.hpp"

namespace sap {

namespace {

// The RecipeEntry lives in this frame and the window keeps only a reference to it, so it must
// outlive exec(); the outcome is read after exec() returns.
EntryResult run_entry(Session& session, Prompter& prompter, QWidget* parent, RecipeEntry::Kind kind) {
    RecipeEntry entry(session.store(), kind);
    RecipeHeaderWindow window(session, prompter, entry, parent);
    window.exec();
    return window.outcome();
}

// Returns false when focus left because the whole window lost activation or a popup opened, such
// as a combo box's own drop-down. Those are not real departures from a field, so no settling
// happens for them.
bool real_leave(QEvent* e) {
    auto reason = static_cast<QFocusEvent*>(e)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// Editable, but with insertion and completion turned off, so typed text is never added to the list
// by Qt itself; new categories are added only through leave_category_field in settle, and the text
// is capped at 25 characters.
QComboBox* category_box(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);
    c->lineEdit()->setMaxLength(25);
    c->setMinimumWidth(190);
    c->setMaxVisibleItems(20);
    return c;
}

} // namespace

EntryResult add_recipe_window(Session& session, Prompter& prompter, QWidget* parent) {
    return run_entry(session, prompter, parent, RecipeEntry::Kind::Add);
}

EntryResult edit_recipe_window(Session& session, Prompter& prompter, QWidget* parent) {
    return run_entry(session, prompter, parent, RecipeEntry::Kind::Edit);
}

// build() must run first, because every control the rest of the constructor fills is created
// there.
RecipeHeaderWindow::RecipeHeaderWindow(Session& session, Prompter& prompter, RecipeEntry& entry, QWidget* parent)
    : Dialog(session.settings, "new_recipe",
             entry.kind() == RecipeEntry::Kind::Add ? QStringLiteral("Add New Recipe") : QStringLiteral("Edit Recipe"),
             help_topic::header_editor, parent),
      session_(session),
      prompter_(prompter),
      entry_(entry) {
    build();
    // Ready for the ingredient editor, but shown only from there.
    quick_ingredients_ = new QuickIngredientList(session_, this);

    const HeaderFields f = entry_.initial_fields(session_.book());
    txt_recipename->setText(to_qstring(f.name));
    fill_categories();
    Text1->setEditText(to_qstring(f.category));
    Text2->setEditText(to_qstring(f.subcategory));
    // The limit is widened to the length of the stored value when that is longer, so setText does
    // not cut it short; a stored value with one digit more than kServingsDigits keeps all its
    // digits.
    txt_serves->setMaxLength(std::max(kServingsDigits, static_cast<int>(f.serves.size())));
    txt_serves->setText(to_qstring(f.serves));
    txt_recipesource->setText(to_qstring(f.source));
    // Records each tracked field's starting text as already settled, so leaving a field unchanged
    // raises no check. Combo boxes give currentText and line edits give text. txt_serves is not
    // tracked and is never settled.
    for (QWidget* w : {static_cast<QWidget*>(txt_recipename), static_cast<QWidget*>(Text1),
                       static_cast<QWidget*>(Text2), static_cast<QWidget*>(txt_recipesource)})
        settled_[w] = w == Text1 ? Text1->currentText() : w == Text2 ? Text2->currentText()
                                                                      : static_cast<QLineEdit*>(w)->text();
    // Save needs a non-empty name; the textChanged connection made in build keeps this in step
    // afterwards.
    cmd_save->setEnabled(!txt_recipename->text().isEmpty());
    txt_recipename->setFocus();
}

void RecipeHeaderWindow::build() {
    const Settings& s = session_.settings;
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(10);
    grid->addWidget(named_label(this, "Label1", QStringLiteral("Recipe Name:")), 0, 0);
    txt_recipename = new QLineEdit(this);
    txt_recipename->setObjectName(QStringLiteral("txt_recipename"));
    txt_recipename->setMaxLength(static_cast<int>(kRecipeNameLength));
    // Minimum width is three quarters of a row of kRecipeNameLength wide 'W' characters.
    txt_recipename->setMinimumWidth(
        txt_recipename->fontMetrics().horizontalAdvance(QString(static_cast<int>(kRecipeNameLength), QLatin1Char('W'))) * 3 / 4);
    // The lambda holds the settings by reference, so allow_lower_case_rsw is read each time
    // filter_typing calls it rather than fixed when the window is built; the source field passes
    // nullptr instead.
    filter_typing(txt_recipename, QStringLiteral("\"\t"), [&s] { return s.allow_lower_case_rsw == 0; });
    grid->addWidget(txt_recipename, 0, 1, 1, 4);

    grid->addWidget(named_label(this, "Label2", QStringLiteral("Category:")), 1, 0);
    Text1 = category_box(this, "Text1");
    grid->addWidget(Text1, 1, 1, 1, 2);
    grid->addWidget(named_label(this, "Label3", QStringLiteral("Sub-Category:")), 1, 3);
    Text2 = category_box(this, "Text2");
    grid->addWidget(Text2, 1, 4);

    grid->addWidget(named_label(this, "Label4", QStringLiteral("Serves:")), 2, 0);
    txt_serves = new QLineEdit(this);
    txt_serves->setObjectName(QStringLiteral("txt_serves"));
    // Only digits, or nothing at all, are accepted; the length limit is set in the constructor.
    txt_serves->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txt_serves));
    txt_serves->setFixedWidth(txt_serves->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    auto* spin1 = new QWidget(this);
    spin1->setObjectName(QStringLiteral("spin1"));
    auto* spin_layout = new QVBoxLayout(spin1);
    spin_layout->setContentsMargins(0, 0, 0, 0);
    spin_layout->setSpacing(0);
    // Two stacked arrow buttons act as the servings spinner. Each is half the field's height,
    // takes no focus so the caret stays where it was, and auto-repeats while held. A click passes
    // the field's current text and the direction to step_servings and writes the result back.
    for (bool up : {true, false}) {
        auto* b = new QToolButton(spin1);
        b->setObjectName(up ? QStringLiteral("spin1_up") : QStringLiteral("spin1_down"));
        b->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        b->setFixedSize(18, txt_serves->sizeHint().height() / 2);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        connect(b, &QToolButton::clicked, this, [this, up] {
            txt_serves->setText(to_qstring(step_servings(from_qstring(txt_serves->text()), up)));
        });
        spin_layout->addWidget(b);
    }
    auto* serves_row = new QHBoxLayout();
    serves_row->setSpacing(2);
    serves_row->addWidget(txt_serves);
    serves_row->addWidget(spin1);
    serves_row->addStretch();
    grid->addLayout(serves_row, 2, 1);

    grid->addWidget(named_label(this, "Label5", QStringLiteral("Source:")), 2, 3);
    txt_recipesource = new QLineEdit(this);
    txt_recipesource->setObjectName(QStringLiteral("txt_recipesource"));
    txt_recipesource->setMaxLength(static_cast<int>(kSourceLength));
    filter_typing(txt_recipesource, QStringLiteral("\"\t"), nullptr);
    grid->addWidget(txt_recipesource, 2, 4);
    grid->setColumnStretch(4, 1);
    outer->addLayout(grid);

    // Status line that shows the "hint" of whichever filtered control last took the focus (set in
    // eventFilter).
    Label6_ = named_label(this, "Label6", QString());
    Label6_->setFrameShape(QFrame::Panel);
    Label6_->setFrameShadow(QFrame::Sunken);
    Label6_->setMinimumHeight(Label6_->fontMetrics().height() + 8);
    outer->addSpacing(6);
    outer->addWidget(Label6_);

    auto* buttons = new QHBoxLayout();
    cmd_add_ingred = named_button(this, "cmd_add_ingred", QStringLiteral("&Ingredients"));
    cmd_add_dir = named_button(this, "cmd_add_dir", QStringLiteral("&Directions"));
    cmd_save = named_button(this, "cmd_save", QStringLiteral("&Save"));
    cmd_abort = named_button(this, "cmd_abort", QStringLiteral("&Cancel"));
    auto* help = named_button(this, "cmd_help", QStringLiteral("F1  &Help"));
    cmd_add_ingred->setToolTip(QStringLiteral("F2"));
    cmd_add_dir->setToolTip(QStringLiteral("F3"));
    cmd_save->setToolTip(QStringLiteral("F10"));
    cmd_abort->setToolTip(QStringLiteral("Esc"));
    buttons->addWidget(cmd_add_ingred);
    buttons->addWidget(cmd_add_dir);
    buttons->addStretch();
    buttons->addWidget(cmd_save);
    buttons->addWidget(cmd_abort);
    buttons->addWidget(help);
    outer->addLayout(buttons);

    // Each hint is stored as the widget's "hint" property. Installing this window as the event
    // filter also gives it the focus-out and Enter handling of the tracked fields and txt_serves.
    const std::pair<QWidget*, const char*> hints[] = {
        {txt_recipename, "Enter up to 40 characters for the Recipe Name"},
        {Text1, "Use the pulldown to select existing categories, or type in a NEW Category."},
        {Text2, "Use the pulldown to select existing sub-categories, or type in a NEW Sub-Category."},
        {txt_serves, "Enter the number of servings this recipe will yield (0-999)."},
        {txt_recipesource, "Enter the Source for this recipe (optional)."},
        {cmd_add_ingred, "Enter or Edit recipe ingredients."},
        {cmd_add_dir, "Enter or Edit recipe directions."},
        {cmd_save, "Save the Recipe."},
        {cmd_abort, "Cancel any changes for this recipe."},
        {help, "Get Help for this Window"},
    };
    for (const auto& [w, text] : hints) {
        w->setProperty("hint", QString::fromLatin1(text));
        w->installEventFilter(this);
    }

    connect(txt_recipename, &QLineEdit::textChanged, this,
            [this](const QString& t) { cmd_save->setEnabled(!t.isEmpty()); });
    connect(cmd_add_ingred, &QPushButton::clicked, this, &RecipeHeaderWindow::open_ingredients);
    connect(cmd_add_dir, &QPushButton::clicked, this, &RecipeHeaderWindow::open_directions);
    connect(cmd_save, &QPushButton::clicked, this, &RecipeHeaderWindow::save);
    // Goes through the overridden reject, so entry_.cancel can keep the window open.
    connect(cmd_abort, &QPushButton::clicked, this, &RecipeHeaderWindow::reject);
    connect(help, &QPushButton::clicked, this, [] { open_help(help_topic::header_editor); });
    setMinimumWidth(620);
}

// Reloads both combo boxes from the book's category list; settle calls it again after a category
// has been added.
void RecipeHeaderWindow::fill_categories() { fill_category_boxes(session_.book().categories, {Text1, Text2}); }

// Reads the fields exactly as shown, without settling them; save settles them first.
HeaderFields RecipeHeaderWindow::fields() const {
    return {from_qstring(txt_recipename->text()), from_qstring(Text1->currentText()), from_qstring(Text2->currentText()),
            from_qstring(txt_serves->text()), from_qstring(txt_recipesource->text())};
}

// For a combo box the text is read from its embedded line edit. The new text is recorded as
// settled before any prompt appears, so an answer that leaves the text as it is will not trigger
// the same question on the next leave. Each branch then records the text as it ends up, so its own
// rewrite does not count as a change.
void RecipeHeaderWindow::settle(QWidget* field) {
    QLineEdit* edit = field == Text1 || field == Text2 ? static_cast<QComboBox*>(field)->lineEdit()
                                                      : static_cast<QLineEdit*>(field);
    const QString text = edit->text();
    auto it = settled_.find(field);
    if (it != settled_.end() && it->second == text) return;
    settled_[field] = text;

    if (field == txt_recipename) {
        // The name is checked only for a recipe that is new. If the check fails, the field is
        // cleared, the empty text is recorded and focus returns to it.
        if (entry_.is_new_recipe() && !check_new_recipe_name(session_.book(), from_qstring(text), prompter_)) {
            txt_recipename->clear();
            settled_[field] = QString();
            txt_recipename->setFocus();
        }
    } else if (field == Text1 || field == Text2) {
        std::string value = from_qstring(text);
        // Whatever value holds after the call is written back to the box. Added refreshes both
        // lists so the new category appears. Cleared puts the focus back in the box.
        CategoryLeave r = leave_category_field(session_.book().categories, value, prompter_);
        auto* box = static_cast<QComboBox*>(field);
        box->setEditText(to_qstring(value));
        settled_[field] = box->currentText();
        if (r == CategoryLeave::Added) fill_categories();
        if (r == CategoryLeave::Cleared) box->setFocus();
    } else if (field == txt_recipesource) {
        // The source is upper-cased on leaving, and the upper-cased text is what gets recorded.
        txt_recipesource->setText(to_qstring(upper_case_cp1252(from_qstring(text))));
        settled_[field] = txt_recipesource->text();
    }
}

// Settles the four tracked fields in screen order, so every prompt they raise comes before an
// editor opens or a save runs.
void RecipeHeaderWindow::settle_all() {
    for (QWidget* w : {static_cast<QWidget*>(txt_recipename), static_cast<QWidget*>(Text1),
                       static_cast<QWidget*>(Text2), static_cast<QWidget*>(txt_recipesource)})
        settle(w);
}

// When the entry reports a source to show, it replaces the field and is recorded as settled, so it
// is not re-checked or upper-cased on the next leave.
void RecipeHeaderWindow::show_source() {
    if (auto source = entry_.source_shown()) {
        txt_recipesource->setText(to_qstring(*source));
        settled_[txt_recipesource] = txt_recipesource->text();
    }
}

// After settling, the source is trimmed of spaces and written back before being passed to the
// entry, which returns the editor's starting lines. The editor shares the quick ingredient list
// built in the constructor. Its lines go back to the entry when it closes, and focus moves on to
// the Directions button.
void RecipeHeaderWindow::open_ingredients() {
    settle_all();
    const std::string source = trim_spaces(from_qstring(txt_recipesource->text()));
    txt_recipesource->setText(to_qstring(source));
    settled_[txt_recipesource] = txt_recipesource->text();
    std::vector<std::string> lines =
        entry_.open_ingredients(source, session_.settings, session_.no_quicking_file, prompter_);
    IngredientEditor editor(session_, prompter_, std::move(lines), entry_.quicking_search_on(), quick_ingredients_,
                            this);
    editor.exec();
    entry_.ingredients_done(editor.lines());
    show_source();
    cmd_add_dir->setFocus();
}

void RecipeHeaderWindow::open_directions() {
    settle_all();
    // Refers directly to the working copy's directions; whatever the editor reports after exec()
    // is assigned back into it.
    std::string& directions = session_.store().current.directions;
    DirectionsEditor editor(session_, prompter_, directions, this);
    editor.exec();
    directions = editor.directions();
    cmd_add_ingred->setFocus();
}

// Settling can clear the name, so the empty check comes after it. Saved records the outcome and
// closes the window. FocusName clears the name and FocusCategory moves to the category box, both
// leaving the window open. Stopped and Failed change nothing.
void RecipeHeaderWindow::save() {
    settle_all();
    if (txt_recipename->text().isEmpty()) return;
    switch (entry_.save(fields(), session_.book(), prompter_)) {
    case RecipeEntry::SaveResult::Saved:
        outcome_.saved = true;
        outcome_.saved_as_new = entry_.saved_as_new();
        outcome_.name_changed = entry_.name_changed();
        txt_recipesource->clear();
        Dialog::accept();
        return;
    case RecipeEntry::SaveResult::FocusName:
        txt_recipename->clear();
        txt_recipename->setFocus();
        return;
    case RecipeEntry::SaveResult::FocusCategory: Text1->setFocus(); return;
    case RecipeEntry::SaveResult::Stopped:
    case RecipeEntry::SaveResult::Failed: return;
    }
}

void RecipeHeaderWindow::reject() {
    if (entry_.cancel(session_.settings, prompter_)) Dialog::reject();
}

// F2 and F3 open the editors directly. F10 obeys Save's enabled state, so a recipe with an empty
// name cannot be saved by key either.
void RecipeHeaderWindow::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F2: open_ingredients(); return;
    case Qt::Key_F3: open_directions(); return;
    case Qt::Key_F10:
        if (cmd_save->isEnabled()) save();
        return;
    default: break;
    }
    Dialog::keyPressEvent(e);
}

// Every filtered widget shows its hint on FocusIn. A real focus-out from a tracked field schedules
// a settle. Enter in a tracked field or in txt_serves moves focus to the next control and is
// consumed there.
bool RecipeHeaderWindow::eventFilter(QObject* o, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(o);
    if (w && e->type() == QEvent::FocusIn) Label6_->setText(w->property("hint").toString());
    const bool field = o == txt_recipename || o == Text1 || o == Text2 || o == txt_recipesource;
    if (field && e->type() == QEvent::FocusOut && real_leave(e)) {
        // Settled once the focus has arrived where it was going, so a message
        // shown now does not fight the move.
        QTimer::singleShot(0, this, [this, w] { settle(w); });
    }
    // Return and Enter are both handled, and the event goes no further, so the key acts only as a
    // Tab.
    if ((field || o == txt_serves) && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return Dialog::eventFilter(o, e);
}

} // namespace sap
