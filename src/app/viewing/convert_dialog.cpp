/*
 * Shows two unit lists built from units_by_name, with an extra UNDO entry only in the "from" list,
 * and four flour radio buttons whose choice is written to the settings at once. The "to" list
 * stays disabled until a "from" unit is chosen by click, double-click or Enter, and choosing UNDO
 * sets undo_ and accepts without converting. ok resolves both unit names with unit_from_name,
 * converts the current recipe's first ingredient_count lines with convert_lines and writes the
 * result over those lines before accepting. A refused conversion shows a warning and leaves the
 * recipe and the dialog as they were.
 */
#include "viewing/convert_dialog.hpp"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "amounts/conversion.hpp"
#include "help/help_viewer.hpp"
#include "shell/qtext.hpp"

namespace sap {

namespace {
// from_chosen recognises the UNDO row by its text alone, so a unit whose name equals this text
// would act as UNDO.
const QString kUndo = QStringLiteral("UNDO");
}

ConvertDialog::ConvertDialog(Session& session, Prompter& prompter, QWidget* parent)
    : Dialog(session.settings, "convert", QStringLiteral("Measure Conversions"), help_topic::conversions, parent),
      session_(session),
      prompter_(prompter) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Convert From:"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Convert To:"), this), 0, 1);
    lst_from = new QListWidget(this);
    lst_from->setObjectName(QStringLiteral("lst_from"));
    lst_to = new QListWidget(this);
    lst_to->setObjectName(QStringLiteral("lst_to"));
    // Both lists get the same units in the same order, so a given row is the same unit in each.
    for (Unit u : units_by_name()) {
        lst_from->addItem(QString::fromLatin1(unit_name(u)));
        lst_to->addItem(QString::fromLatin1(unit_name(u)));
    }
    // UNDO goes last and only into the from list, so every unit row still lines up with lst_to.
    lst_from->addItem(kUndo);
    lst_from->setCurrentRow(0);
    lst_to->setCurrentRow(0);
    // Enabled in from_chosen once a source unit is picked, so a target cannot be chosen first.
    lst_to->setEnabled(false);
    grid->addWidget(lst_from, 1, 0);
    grid->addWidget(lst_to, 1, 1);

    auto* flour = new QGroupBox(QStringLiteral("Ounces of Flour to a Cup:"), this);
    flour->setObjectName(QStringLiteral("fra_flour"));
    auto* fl = new QHBoxLayout(flour);
    const char* captions[4] = {"4", "4 1/2", "5", "8"};
    // Button i stores i as convert_option, so the captions map to 0..3 in order; for example,
    // clicking "5" saves 2.
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(captions[i]), flour);
        b->setObjectName(QStringLiteral("opt_flour_%1").arg(i));
        fl->addWidget(b);
        opt_flour[static_cast<std::size_t>(i)] = b;
        connect(b, &QRadioButton::clicked, this, [this, i] {
            session_.settings.convert_option = static_cast<std::int16_t>(i);
            try {
                // Each click writes the settings at once; if writing fails, the error is shown but
                // the in-memory option keeps the new value, so conversions still use it.
                session_.write_settings();
            } catch (const std::exception& e) {
                prompter_.inform("Error", std::string("The settings could not be saved: ") + e.what(), Icon::Error);
            }
        });
    }
    // A stored option outside 0..3 leaves no button checked, but ok still passes that value to
    // convert_lines.
    const int option = session.settings.convert_option;
    if (option >= 0 && option < 4) opt_flour[static_cast<std::size_t>(option)]->setChecked(true);
    grid->addWidget(flour, 2, 0, 1, 2);

    cmd_ok = new QPushButton(QStringLiteral("&OK"), this);
    cmd_ok->setObjectName(QStringLiteral("cmd_ok"));
    // Enabled only when a target unit is clicked or Enter is pressed in the from list.
    cmd_ok->setEnabled(false);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("cmd_help"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmd_cancel"));
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(cmd_ok);
    buttons->addWidget(help);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 3, 0, 1, 2);

    connect(lst_from, &QListWidget::itemClicked, this, [this] { from_chosen(); });
    connect(lst_from, &QListWidget::itemDoubleClicked, this, [this] { from_chosen(); });
    connect(lst_to, &QListWidget::itemClicked, this, [this] { cmd_ok->setEnabled(true); });
    // A double-click on a target converts at once, without OK.
    connect(lst_to, &QListWidget::itemDoubleClicked, this, [this] { ok(); });
    connect(cmd_ok, &QPushButton::clicked, this, &ConvertDialog::ok);
    connect(help, &QPushButton::clicked, this, [] { open_help(help_topic::conversions); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    lst_from->installEventFilter(this);
    lst_to->installEventFilter(this);
}

void ConvertDialog::from_chosen() {
    if (lst_from->currentItem() && lst_from->currentItem()->text() == kUndo) {
        undo_ = true;
        accept();
        return;
    }
    lst_to->setEnabled(true);
}

bool ConvertDialog::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (o == lst_from) {
                from_chosen();
                // After UNDO the dialog has already been accepted, so focus is not moved.
                if (!undo_) {
                    lst_to->setFocus();
                    cmd_ok->setEnabled(true);
                }
                // Returning true consumes Enter, so the dialog itself never receives this key
                // press.
                return true;
            }
            if (o == lst_to) {
                ok();
                return true;
            }
        }
    }
    return Dialog::eventFilter(o, e);
}

void ConvertDialog::ok() {
    auto from = unit_from_name(from_qstring(lst_from->currentItem() ? lst_from->currentItem()->text() : QString()));
    auto to = unit_from_name(from_qstring(lst_to->currentItem() ? lst_to->currentItem()->text() : QString()));
    // If either name does not resolve to a unit, nothing happens and the dialog stays open.
    if (!from || !to) return;
    CurrentRecipe& c = session_.store().current;
    // Only the first ingredient_count lines are converted, and they are copied, so a refusal
    // leaves the recipe untouched.
    std::vector<std::string> lines(c.ingredients.begin(), c.ingredients.begin() + c.ingredient_count);
    ConversionResult r = convert_lines(lines, *from, *to, session_.settings.convert_option, session_.store().display);
    if (r.refused) {
        Message m{kConversionRefusedTitle, kConversionRefusedText, Icon::Warning, Buttons::Ok};
        m.beep = true;
        prompter_.ask(m);
        return;
    }
    // The converted lines overwrite the recipe's lines starting at the first slot.
    std::copy(r.lines.begin(), r.lines.end(), c.ingredients.begin());
    accept();
}

} // namespace sap
