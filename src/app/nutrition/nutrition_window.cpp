/*
 * Shows a recipe's nutrition report in a read-only text window and lets the user pick the nutrient
 * columns for printing. NutritionWindow computes the working copy's nutrition, and optionally the
 * second recipe's, in show_report, and keeps the report text for printing. It forwards the recipe
 * view's keys, hint and menu through callbacks and stores its geometry and font choice in the
 * settings when it closes. NutrientColumnsWindow edits the ten nutrient_columns flags, allows at
 * most five of them, and writes the settings on OK.
 */
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "entry/entry_widgets.hpp"
#include "help/help_viewer.hpp"
#include "nutrition/nutrition_window.hpp"
#include "nutrition/print_source.hpp"
#include "nutrition/report.hpp"
#include "shell/app_style.hpp"
#include "shell/qtext.hpp"
#include "store/text.hpp"

namespace sap {

namespace {

// Twips are 1/1440 inch, so at 96 dpi 100 pixels give 1500 twips; a dpi of zero or less counts as
// 1, so there is never a division by zero.
int to_twips(int pixels, int dpi) { return static_cast<int>(std::lround(pixels * 1440.0 / std::max(1, dpi))); }

} // namespace

NutritionWindow::NutritionWindow(Session& session, Prompter& prompter, QWidget* view)
    : QMainWindow(nullptr), session_(session), prompter_(prompter) {
    setObjectName(QStringLiteral("calorie1"));
    setAttribute(Qt::WA_DeleteOnClose);
    Q_UNUSED(view);
    const Settings& s = session.settings;
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setContextMenuPolicy(Qt::NoContextMenu);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(9.75);
    Text1->setFont(font);
    QPalette p = Text1->palette();
    p.setColor(QPalette::Text, stored_colour(s.calories_fore_color));
    p.setColor(QPalette::Base, stored_colour(s.calories_back_color));
    Text1->setPalette(p);
    // Both the editor and its viewport are filtered: keys arrive at the editor and mouse events at
    // the viewport, and mouse tracking lets moves without a pressed button reach the filter.
    Text1->installEventFilter(this);
    Text1->viewport()->installEventFilter(this);
    Text1->viewport()->setMouseTracking(true);
    setCentralWidget(Text1);

    QMenu* print = menuBar()->addMenu(QStringLiteral("&Print"));
    print->setObjectName(QStringLiteral("mnu_print"));
    QAction* print_entry = print->addAction(QStringLiteral("&Print"));
    print_entry->setObjectName(QStringLiteral("mnu_print_report"));
    connect(print_entry, &QAction::triggered, this, &NutritionWindow::print_report);
    QAction* close_entry = print->addAction(QStringLiteral("&Close"));
    close_entry->setObjectName(QStringLiteral("mnu_close"));
    connect(close_entry, &QAction::triggered, this, &QWidget::close);
    QMenu* sizes = menuBar()->addMenu(QStringLiteral("&Fontsize"));
    sizes->setObjectName(QStringLiteral("mnu_fontsize"));
    // Choices 1 to 5 map to point sizes 2*choice+4, that is 6, 8, 10, 12 and 14; the choice, not
    // the size, is what gets stored.
    for (int choice = 1; choice <= 5; ++choice) {
        QAction* a = sizes->addAction(QString::number(2 * choice + 4));
        a->setObjectName(QStringLiteral("mnu_size_%1").arg(2 * choice + 4));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, choice] { set_font_choice(choice); });
        sizes_[static_cast<std::size_t>(choice - 1)] = a;
    }

    resize(900, 460);
    centre_window(this);
    const auto& opts = s.nutrition_window_opts;
    // A -1 in the first stored value means no saved geometry: the window stays at 900x460,
    // centred, and the saved font choice is not applied either.
    if (opts[0] != -1) {
        const int dpi = logicalDpiY();
        auto px = [dpi](int twips) { return static_cast<int>(std::lround(twips * dpi / 1440.0)); };
        // The stored order is top, left, height, width in twips; at 96 dpi, for example, a stored
        // width of 1500 becomes 100 pixels and is raised to the 200-pixel minimum.
        setGeometry(px(opts[1]), px(opts[0]), std::max(200, px(opts[3])), std::max(120, px(opts[2])));
        const int choice = s.nutrition_window_font;
        // An out-of-range stored choice leaves the 9.75-point font in place and no size checked.
        if (choice >= 1 && choice <= 5) {
            QFont f = Text1->font();
            f.setPointSize(2 * choice + 4);
            Text1->setFont(f);
            sizes_[static_cast<std::size_t>(choice - 1)]->setChecked(true);
        }
    }
}

void NutritionWindow::set_font_choice(int choice) {
    for (int i = 0; i < 5; ++i) sizes_[static_cast<std::size_t>(i)]->setChecked(i == choice - 1);
    QFont f = Text1->font();
    f.setPointSize(2 * choice + 4);
    Text1->setFont(f);
    // Kept in memory only; it is written out with the rest of the settings when the window closes.
    session_.settings.nutrition_window_font = static_cast<std::int16_t>(choice);
}

bool NutritionWindow::show_report(bool second_recipe_shown, bool opening) {
    RecipeStore& store = session_.store();
    const CurrentRecipe& cur = store.current;
    setWindowTitle(QStringLiteral("Nutrition for ") + to_qstring(trim_trailing_spaces(cur.name)));
    // A recipe without ingredients has nothing to compute: when opening, the window closes; on a
    // refresh, the current text stays.
    if (cur.ingredient_count == 0) {
        if (opening) close();
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const FoodFile foods = FoodFile::load(session_.program_dir() + kQuickIngredientFile);
    NutritionTable table;
    // Only the Failed outcome stops the report; any other outcome goes on to build it from the
    // table.
    const bool failed =
        compute_recipe_nutrition(store, foods, false, prompter_, table) == NutritionOutcome::Failed;
    QApplication::restoreOverrideCursor();
    if (failed) {
        // When opening, a failure closes the window, which WA_DeleteOnClose then deletes; on a
        // refresh, the text and the kept report are emptied so Print shows nothing stale.
        if (opening) {
            close();
        } else {
            Text1->clear();
            report_.clear();
        }
        return false;
    }
    std::optional<SecondSummary> second;
    // The second recipe's figures are used only when its computation is Done; any other outcome
    // leaves out the comparison and shows the first recipe alone.
    if (second_recipe_shown) {
        SecondSummary sum{store.second.name, store.second.serves, {}};
        if (compute_second_recipe_nutrition(store, foods, false, prompter_, sum.table) == NutritionOutcome::Done)
            second = std::move(sum);
    }
    // report_ keeps its CRLF line ends for printing, while the copy shown on screen drops the CRs.
    report_ = nutrition_report(table, stored_servings(cur.serves), report_options(session_.settings), second);
    std::string text = report_;
    std::erase(text, '\r');
    Text1->setPlainText(to_qstring(text));
    show();
    return true;
}

void NutritionWindow::print_report() {
    if (!prompter_.yes("Print Nutrition Report", "Are you sure?")) return;
    std::vector<std::string> lines{"Nutrition Report for " + trim_trailing_spaces(session_.store().current.name), ""};
    // Splits report_ on CRLF: a trailing CRLF yields an empty last line, and an empty report
    // yields one empty line after the title and the blank line.
    std::size_t start = 0;
    while (true) {
        const std::size_t end = report_.find("\r\n", start);
        lines.push_back(report_.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    print_text_lines(lines, true, this);
}

bool NutritionWindow::eventFilter(QObject* o, QEvent* e) {
    // F2-F9 and Esc are the recipe view's keys, press and release alike (the
    // view acts on a release only when it saw the press).
    if (o == Text1 && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && view_key) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool release = e->type() == QEvent::KeyRelease;
        const bool f_key = k->key() >= Qt::Key_F2 && k->key() <= Qt::Key_F9 && !k->isAutoRepeat();
        if (f_key || (k->key() == Qt::Key_Escape && !release)) {
            view_key(k, release);
            return true;
        }
    }
    // Every mouse move over the text shows the nutrition hint through view_hint, and the event is
    // not consumed.
    if (o == Text1->viewport() && e->type() == QEvent::MouseMove && view_hint)
        view_hint(QString::fromLatin1(kNutritionHint));
    // A right-button press is consumed and opens the view's menu at the global pointer position,
    // since the editor has no context menu of its own.
    if (o == Text1->viewport() && e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton && view_menu) {
        view_menu(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
        return true;
    }
    return QMainWindow::eventFilter(o, e);
}

void NutritionWindow::closeEvent(QCloseEvent* e) {
    Settings& s = session_.settings;
    const int dpi = logicalDpiY();
    const QRect g = geometry();
    // Same top, left, height, width order the constructor reads back; each value is clamped into
    // the int16 range, and the sizes are never below zero.
    s.nutrition_window_opts = {static_cast<std::int16_t>(std::clamp(to_twips(g.top(), dpi), -32768, 32767)),
                               static_cast<std::int16_t>(std::clamp(to_twips(g.left(), dpi), -32768, 32767)),
                               static_cast<std::int16_t>(std::clamp(to_twips(g.height(), dpi), 0, 32767)),
                               static_cast<std::int16_t>(std::clamp(to_twips(g.width(), dpi), 0, 32767))};
    // The settings, including the font choice, are written before closed is emitted and the base
    // class handles the close.
    write_settings_or_tell(session_, prompter_);
    emit closed();
    QMainWindow::closeEvent(e);
}

// --- nutcolsel -----------------------------------------------------------------------------

NutrientColumnsWindow::NutrientColumnsWindow(Session& session, Prompter& prompter, QWidget* parent)
    : Dialog(session.settings, "nutcolsel", QStringLiteral("Select Nutrient Columns for Printing"),
             help_topic::nutrition, parent),
      session_(session),
      prompter_(prompter) {
    const Settings& s = session.settings;
    auto* v = new QVBoxLayout(this);
    auto* label = named_label(this, "Label1",
                              QStringLiteral("Please select up to 5 columns.  These columns will be included on the "
                                             "nutrition report section of the printed recipe."));
    label->setWordWrap(true);
    v->addWidget(label);
    const QString names[10] = {QStringLiteral("Calories"), QStringLiteral("Fat"),     QStringLiteral("Chol"),
                               QStringLiteral("Sodium"),   QStringLiteral("Protein"), QStringLiteral("Carb."),
                               QStringLiteral("Fiber"),    to_qstring(s.user_nutrient_1_name),
                               to_qstring(s.user_nutrient_2_name), QStringLiteral("Cost")};
    auto* grid = new QGridLayout;
    // Ten boxes in two columns of five, with row i%5 and column i/5, so box 7 goes to row 2,
    // column 1; only a stored value of 1 counts as checked.
    for (int i = 0; i < 10; ++i) {
        auto* box = new QCheckBox(names[i], this);
        box->setObjectName(QStringLiteral("Check1_%1").arg(i));
        box->setChecked(s.nutrient_columns[static_cast<std::size_t>(i)] == 1);
        connect(box, &QCheckBox::clicked, this, [this, i](bool on) { checked(i, on); });
        Check1[static_cast<std::size_t>(i)] = box;
        grid->addWidget(box, i % 5, i / 5);
    }
    v->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    auto* clear = named_button(this, "cmd_clear", QStringLiteral("Clear &All"));
    auto* ok = named_button(this, "cmd_ok", QStringLiteral("&OK"));
    auto* cancel = named_button(this, "cmd_cancel", QStringLiteral("&Cancel"));
    auto* help = named_button(this, "cmd_help", QStringLiteral("&Help"));
    for (QPushButton* b : {clear, ok, cancel, help}) buttons->addWidget(b);
    ok->setDefault(true);
    v->addLayout(buttons);
    connect(clear, &QPushButton::clicked, this, [this] {
        // Unchecking through setChecked does not emit clicked, so checked() does not run for Clear
        // All.
        for (QCheckBox* b : Check1) b->setChecked(false);
    });
    connect(ok, &QPushButton::clicked, this, &NutrientColumnsWindow::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { open_help(help_topic::nutrition); });
}

// Only a box being turned on is tested: if that makes six, the warning is shown and the box just
// clicked is unchecked again, so at most five stay checked; setChecked does not emit clicked, so
// this does not call itself again.
void NutrientColumnsWindow::checked(int i, bool on) {
    if (!on) return;
    int count = 0;
    for (QCheckBox* b : Check1) count += b->isChecked() ? 1 : 0;
    if (count <= 5) return;
    prompter_.ask({"Selection Error",
                   "You cannot select more the 5 columns. If you need to print all 10 nutrition columns, please "
                   "choose the 'Detailed 10 Column' option from the Print options Nutrition Tab.",
                   Icon::Warning, Buttons::Ok});
    Check1[static_cast<std::size_t>(i)]->setChecked(false);
}

void NutrientColumnsWindow::ok() {
    bool any = false;
    for (QCheckBox* b : Check1) any = any || b->isChecked();
    // With nothing selected, the user must confirm; declining leaves the window open and the
    // settings unchanged.
    if (!any && !prompter_.yes("Selection Warning", "No columns are selected. Are you sure?")) return;
    // Every flag is rewritten as 1 or 0 from its box before the settings are written and the
    // window accepts.
    for (std::size_t i = 0; i < Check1.size(); ++i)
        session_.settings.nutrient_columns[i] = Check1[i]->isChecked() ? 1 : 0;
    write_settings_or_tell(session_, prompter_);
    accept();
}

} // namespace sap
