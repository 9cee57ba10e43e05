/*
 * Edits one ingredient line of the session's current recipe in three fields and writes the whole
 * recipe back at once. The constructor splits the stored line into amount, measure and
 * description, converting short form to long form first when the display uses it. OK joins the
 * fields, converts back when needed, replaces the line and saves. Delete shifts later lines up and
 * blanks the last slot. An event filter makes Enter walk from amount to measure to description and
 * then act as OK, and normalises the amount whenever that field is left.
 */
#include "viewing/quick_edit_dialog.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "amounts/amount.hpp"
#include "help/help_viewer.hpp"
#include "shell/qtext.hpp"
#include "viewing/view_text.hpp"

namespace sap {

QuickEditDialog::QuickEditDialog(Session& session, Prompter& prompter, int line, QWidget* parent)
    : Dialog(session.settings, "qieditf", QStringLiteral("Quick Ingredient Edit"), help_topic::quick_edit, parent),
      session_(session),
      prompter_(prompter),
      line_(line) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Amount"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Measure"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Ingredient"), this), 0, 2);
    add_amount = new QLineEdit(this);
    add_amount->setObjectName(QStringLiteral("add_amount"));
    add_amount->setMaxLength(7);
    add_measure = new QLineEdit(this);
    add_measure->setObjectName(QStringLiteral("add_measure"));
    add_measure->setMaxLength(6);
    add_ingred_desc = new QLineEdit(this);
    add_ingred_desc->setObjectName(QStringLiteral("add_ingred_desc"));
    add_ingred_desc->setMaxLength(50);
    add_ingred_desc->setMinimumWidth(320);
    grid->addWidget(add_amount, 1, 0);
    grid->addWidget(add_measure, 1, 1);
    grid->addWidget(add_ingred_desc, 1, 2);
    Label5_ = new QLabel(this);
    Label5_->setObjectName(QStringLiteral("Label5"));
    grid->addWidget(Label5_, 2, 2, Qt::AlignRight);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmd_ok"));
    auto* del = new QPushButton(QStringLiteral("Delete"), this);
    del->setObjectName(QStringLiteral("cmd_delete"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmd_cancel"));
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(del);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 3, 0, 1, 3);

    // Only what an amount is made of can be typed.
    const bool decimals = session.store().display.decimals;
    // The validator limits the characters only: digits and points with decimals on, or digits,
    // spaces and slashes for amounts such as "1 1/2". The amount's form is left to
    // normalise_amount.
    add_amount->setValidator(new QRegularExpressionValidator(
        QRegularExpression(decimals ? QStringLiteral("[0-9.]*") : QStringLiteral("[0-9 /]*")), add_amount));

    // at() throws when line is outside the vector, so the caller must pass a valid index.
    std::string text = session.store().current.ingredients.at(static_cast<std::size_t>(line));
    if (session.store().display.short_form) text = to_long_form(text);
    // A line without a tab leaves all three fields empty.
    if (text.find('\t') != std::string::npos) {
        IngredientParts parts = split_ingredient_line(text);
        add_amount->setText(to_qstring(trim_spaces(parts.amount)));
        add_measure->setText(to_qstring(parts.measure));
        add_ingred_desc->setText(to_qstring(parts.description));
    }
    auto count = [this] { Label5_->setText(QStringLiteral("%1 Characters").arg(add_ingred_desc->text().size())); };
    connect(add_ingred_desc, &QLineEdit::textChanged, this, count);
    // The counter is called once here for the loaded text, since setText ran before the connect.
    count();
    for (QLineEdit* e : {add_amount, add_measure, add_ingred_desc}) e->installEventFilter(this);
    connect(ok, &QPushButton::clicked, this, &QuickEditDialog::ok);
    connect(del, &QPushButton::clicked, this, &QuickEditDialog::delete_line);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    add_amount->setFocus();
    add_amount->selectAll();
}

bool QuickEditDialog::normalise_amount() {
    AmountEntryResult r = normalise_amount_entry(from_qstring(add_amount->text()), session_.store().display);
    // On a syntax error the field keeps the typed text and gets the focus back; the caller sees
    // false.
    if (r.syntax_error) {
        Message m{std::string(kAmountSyntaxErrorTitle), std::string(kAmountSyntaxErrorText), Icon::Error, Buttons::Ok};
        m.beep = true;
        prompter_.ask(m);
        add_amount->setFocus();
        return false;
    }
    add_amount->setText(to_qstring(r.text));
    return true;
}

bool QuickEditDialog::eventFilter(QObject* o, QEvent* e) {
    if (o == add_amount && e->type() == QEvent::FocusOut) {
        auto* f = static_cast<QFocusEvent*>(e);
        // A message box taking the focus is not the user leaving the field.
        if (f->reason() != Qt::ActiveWindowFocusReason && f->reason() != Qt::PopupFocusReason) normalise_amount();
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (o == add_amount) {
                if (normalise_amount()) add_measure->setFocus();
                // Returning true consumes Enter, so it never reaches the dialog's default button.
                return true;
            }
            if (o == add_measure) {
                add_ingred_desc->setFocus();
                return true;
            }
            if (o == add_ingred_desc) {
                ok();
                return true;
            }
        }
    }
    return Dialog::eventFilter(o, e);
}

bool QuickEditDialog::save() {
    RecipeStore& store = session_.store();
    // replace_mode is 1 only during this write and is reset on both paths, so later writes are not
    // affected. Only exceptions derived from std::exception are caught.
    store.replace_mode = 1;
    try {
        store.write_recipe();
    } catch (const std::exception& ex) {
        store.replace_mode = 0;
        prompter_.inform("Error", std::string("The recipe could not be saved: ") + ex.what(), Icon::Error);
        return false;
    }
    store.replace_mode = 0;
    return true;
}

void QuickEditDialog::ok() {
    // The amount is normalised again because Enter in the description reaches OK without the
    // amount field losing focus.
    if (!normalise_amount()) return;
    RecipeStore& store = session_.store();
    std::string line = join_ingredient_line(from_qstring(add_amount->text()), from_qstring(add_measure->text()),
                                            from_qstring(add_ingred_desc->text()));
    if (store.display.short_form) line = to_short_form(line);
    store.current.ingredients.at(static_cast<std::size_t>(line_)) = line;
    // If the save fails, the edited line stays in current and the dialog stays open.
    if (save()) accept();
}

void QuickEditDialog::delete_line() {
    RecipeStore& store = session_.store();
    CurrentRecipe& c = store.current;
    // Confirmation is asked only when the setting is 1. Answering no closes the dialog with
    // nothing changed.
    if (session_.settings.delete_confirmation == 1) {
        std::string shown = c.ingredients.at(static_cast<std::size_t>(line_));
        if (!prompter_.yes("CONFIRM", quick_edit_delete_question(trim_trailing_spaces(shown)))) {
            reject();
            return;
        }
    }
    for (int i = line_; i + 1 < c.ingredient_count; ++i)
        c.ingredients[static_cast<std::size_t>(i)] = c.ingredients[static_cast<std::size_t>(i + 1)];
    if (c.ingredient_count > 0) {
        c.ingredients[static_cast<std::size_t>(c.ingredient_count - 1)] = std::string(65, ' ');
        --c.ingredient_count;
    }
    if (save()) accept();
}

} // namespace sap
