/*
 * Builds the dialog that adds one described ingredient to the quick ingredient file with a value
 * for each nutrient. The constructor lays out a bold description above two columns of five small
 * value boxes and the buttons. The event filter moves focus on Enter, selects a box's text on
 * entry and caps oversized numbers on leaving. Accept appends the record to the file at once,
 * keeps a copy in `added` and closes the dialog; if the write fails, the dialog stays open.
 */
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "entry/entry_widgets.hpp"
#include "help/help_viewer.hpp"
#include "nutrition/quick_windows.hpp"
#include "shell/qtext.hpp"
#include "store/text.hpp"

namespace sap {

QuickAddWindow::QuickAddWindow(Session& session, Prompter& prompter, const QString& description, QWidget* parent)
    : Dialog(session.settings, "qupdate", QStringLiteral("Add Ingredient to Quicking File"),
             help_topic::quick_maintenance, parent),
      session_(session),
      prompter_(prompter) {
    const Settings& s = session.settings;
    auto* grid = new QGridLayout(this);
    label7 = named_label(this, "label7", description);
    QFont bold = label7->font();
    bold.setBold(true);
    label7->setFont(bold);
    grid->addWidget(label7, 0, 0, 1, 4);
    // Object names and captions follow nutrient order, so index n in both arrays and in `boxes` is
    // the same nutrient.
    const char* names[kNutrientCount] = {"txt_cal",  "txt_fat",   "txt_chol",  "txt_sod",  "txt_prot",
                                         "txt_carb", "txt_sugar", "txt_user1", "txt_user2", "txt_cost"};
    const QString captions[kNutrientCount] = {
        QStringLiteral("Calories:"), QStringLiteral("Fat:"),   QStringLiteral("Cholesterol:"),
        QStringLiteral("Sodium:"),   QStringLiteral("Protein:"), QStringLiteral("Carbohydrate:"),
        QStringLiteral("Fiber:"),    to_qstring(trim_spaces(s.user_nutrient_1_name)) + QLatin1Char(':'),
        to_qstring(trim_spaces(s.user_nutrient_2_name)) + QLatin1Char(':'), QStringLiteral("Cost:")};
    // Each box starts as "?", holds at most five characters and is filtered by this dialog for
    // Enter and focus handling.
    for (int n = 0; n < kNutrientCount; ++n) {
        auto* box = new QLineEdit(QStringLiteral("?"), this);
        box->setObjectName(QString::fromLatin1(names[n]));
        box->setMaxLength(5);
        box->setMaximumWidth(90);
        box->installEventFilter(this);
        boxes[static_cast<std::size_t>(n)] = box;
        // The first five nutrients fill rows 1 to 5 in columns 0 and 1, and the rest fill the same
        // rows in columns 2 and 3; for example, n = 7 goes to row 3, with its caption in column 2
        // and its box in column 3.
        const int row = 1 + n % 5;
        const int col = n < 5 ? 0 : 2;
        grid->addWidget(new QLabel(captions[n], this), row, col);
        grid->addWidget(box, row, col + 1);
    }
    auto* note = named_label(this, "Label8", QString::fromLatin1(kQuickAddNote));
    note->setWordWrap(true);
    grid->addWidget(note, 6, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    cmd_accept = named_button(this, "cmd_accept", QStringLiteral("&Accept"));
    auto* cancel = named_button(this, "cmd_cancel", QStringLiteral("&Cancel"));
    auto* help = named_button(this, "cmd_help", QStringLiteral("&Help"));
    for (QPushButton* b : {cmd_accept, cancel, help}) {
        // With auto-default off, no button is pressed by Enter, which the event filter uses to
        // step between boxes.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 7, 0, 1, 4);
    connect(cmd_accept, &QPushButton::clicked, this, &QuickAddWindow::accept_record);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { open_help(help_topic::quick_maintenance); });
    // Focus starts on the first box.
    boxes[0]->setFocus();
}

bool QuickAddWindow::eventFilter(QObject* o, QEvent* e) {
    auto* box = qobject_cast<QLineEdit*>(o);
    if (box) {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Enter steps to the next widget and is consumed, so it never reaches a button.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
        } else if (e->type() == QEvent::FocusIn) {
            // Queued with a zero delay so the selection is made after the line edit has handled
            // the focus change itself.
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
        } else if (e->type() == QEvent::FocusOut) {
            // A leading number above 32767 is replaced by 32767 when the box loses focus.
            if (leading_number(from_qstring(box->text())) > 32767) box->setText(QStringLiteral("32767"));
        }
    }
    return Dialog::eventFilter(o, e);
}

void QuickAddWindow::accept_record() {
    QuickIngredientRecord r;
    // The record name comes from the description label, not from a box, so it matches the text
    // shown at the top.
    r.name = quick_name_from_entry(from_qstring(label7->text()));
    for (int n = 0; n < kNutrientCount; ++n)
        r.values[static_cast<std::size_t>(n)] =
            quick_value_from_entry(n, from_qstring(boxes[static_cast<std::size_t>(n)]->text()));
    try {
        // The record is appended to the file straight away; this dialog does not change the
        // maintenance grid.
        append_quick_record(session_.program_dir() + kQuickIngredientFile, r);
    } catch (const std::exception& e) {
        prompter_.inform("Error", std::string("The ingredient could not be added: ") + e.what(), Icon::Error);
        return;
    }
    // `added` is set only after a successful write, so callers can read it once the dialog is
    // accepted.
    added = r;
    accept();
}

} // namespace sap
