/*
 * Builds the wildcard name search dialog: an entry box, a fixed explanation, a scope choice, and
 * Ok and Cancel. Each user edit goes through typed(), which rewrites the box to wildcard_box_text
 * and keeps the cursor where it was. Ok is enabled only while the box has text. ok() runs
 * wildcard_search on the list it was given, and the outcome decides whether the window stays open
 * or closes with Accepted, the case in which the caller takes the list.
 */
#include "search/wildcard_window.hpp"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "help/help_viewer.hpp"
#include "search/wildcard.hpp"
#include "search/window_parts.hpp"
#include "shell/app_style.hpp"
#include "shell/qtext.hpp"

namespace sap {

namespace {
// The explanation under the box, line by line; the spacing inside the
// examples lines them up.
const char* const kExplanation[] = {
    "Enter Wildcard or Partial Recipe Name.",
    "Entering a PARTIAL name will find matches starting with the First character.",
    "Entering an ASTERISK plus partial name will find matches anywhere within",
    "the recipe name.",
    "EXAMPLES: ",
    "BAR    will list all the recipes starting with BAR.",
    "*BAR   will find all the recipes that contain BAR.",
    "H         will list all the recipes that begin with H.",
};
} // namespace

WildcardWindow::WildcardWindow(Session& session, Prompter& prompter, MainList& list, QWidget* parent)
    : Dialog(session.settings, "wildcard", QString::fromLatin1(kWildcardCaption), help_topic::wildcard_search, parent),
      session_(session),
      prompter_(prompter),
      list_(list) {
    auto* box = new QVBoxLayout(this);
    auto* entry = new QHBoxLayout();
    entry->addWidget(named<QLabel>(this, "lbl_enter_wildcard", QStringLiteral("Enter Wildcard:")));
    txt_wildcard = new QLineEdit(this);
    txt_wildcard->setObjectName(QStringLiteral("txt_wildcard"));
    // A recipe name is 40 characters; the asterisk may come first.
    txt_wildcard->setMaxLength(41);
    entry->addWidget(txt_wildcard, 1);
    box->addLayout(entry);

    auto* text = new QWidget(this);
    text->setObjectName(QStringLiteral("pic_explanation"));
    auto* tl = new QVBoxLayout(text);
    tl->setSpacing(0);
    // A copy of the window font, made smaller for the explanation only.
    QFont small = font();
    small.setPointSizeF(9.75);
    int row = 0;
    for (const char* line : kExplanation) {
        auto* l = new QLabel(QString::fromLatin1(line), text);
        l->setObjectName(QStringLiteral("lbl_explain_%1").arg(row++));
        l->setFont(small);
        // The examples keep their spacing.
        l->setTextFormat(Qt::PlainText);
        // row is already incremented by the object name, so row == 5 holds while adding the fifth
        // line, "EXAMPLES: ". Half a line of space goes above it.
        if (row == 5) tl->addSpacing(l->fontMetrics().height() / 2);
        tl->addWidget(l);
    }
    box->addWidget(text);

    opt_all_recipes = named<QRadioButton>(this, "opt_all_recipes", QStringLiteral("Search All Recipes"));
    opt_selection_window =
        named<QRadioButton>(this, "opt_selection_window", QStringLiteral("Search Recipe Selection Window Only"));
    opt_all_recipes->setChecked(true);
    box->addWidget(control_group(this, "fra_search_options", QStringLiteral("Search Options:"),
                                 {opt_all_recipes, opt_selection_window}));

    cmd_ok = named<QPushButton>(this, "cmd_ok", QStringLiteral("&Ok"));
    cmd_cancel = named<QPushButton>(this, "cmd_cancel", QStringLiteral("&Cancel"));
    cmd_ok->setDefault(true);
    cmd_ok->setEnabled(false);
    box->addLayout(button_row({cmd_ok, cmd_cancel}));

    // textEdited fires only on user edits, so the setText call in typed() does not call typed()
    // again. textChanged fires for both, which keeps Ok in step with the rewritten text.
    connect(txt_wildcard, &QLineEdit::textEdited, this, &WildcardWindow::typed);
    connect(txt_wildcard, &QLineEdit::textChanged, this,
            [this](const QString& t) { cmd_ok->setEnabled(!t.isEmpty()); });
    connect(cmd_ok, &QPushButton::clicked, this, &WildcardWindow::ok);
    connect(cmd_cancel, &QPushButton::clicked, this, &QDialog::reject);
    txt_wildcard->setFocus();
}

// A nonzero allow_lower_case_rsw is passed on as true. When the rewrite leaves the text unchanged,
// the box is left alone so the edit stands as typed.
void WildcardWindow::typed(const QString& text) {
    const QString shown =
        to_qstring(wildcard_box_text(from_qstring(text), session_.settings.allow_lower_case_rsw != 0));
    if (shown == text) return;
    const int at = txt_wildcard->cursorPosition();
    txt_wildcard->setText(shown);
    txt_wildcard->setCursorPosition(at);
}

// Ignored leaves the window as it is, and KeepOpen puts the focus back in the box. Only Close
// accepts, and by then wildcard_search has filled the list.
void WildcardWindow::ok() {
    const SearchScope scope =
        opt_selection_window->isChecked() ? SearchScope::ListedRows : SearchScope::AllRecipes;
    switch (wildcard_search(session_.book(), list_, from_qstring(txt_wildcard->text()), scope, prompter_)) {
    case WildcardOutcome::Ignored: return;
    case WildcardOutcome::KeepOpen: txt_wildcard->setFocus(); return;
    case WildcardOutcome::Close: accept(); return;
    }
}

} // namespace sap
