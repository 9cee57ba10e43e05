/*
 * Builds the small print windows from Qt widgets with object names set through named(), and
 * connects their buttons to the functions in print_paths. The progress window is shown and updated
 * only from ProgramPrinter's hooks. The choice window disables itself around printing the selected
 * recipe and opens the multiple-recipe and recipe-list windows modally. The margins window writes
 * the left and right margins into the session settings when Ok is pressed. The list window writes
 * a file or prints on the shared printer. The preview window renders the recipe or its picture
 * page into a PreviewSurface image, first when it is shown and again when the radio choice
 * changes.
 */
#include "printing/print_windows.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "help/help_viewer.hpp"
#include "printing/print_engine.hpp"
#include "printing/print_paths.hpp"
#include "printing/qt_surfaces.hpp"
#include "printing/recipe_list.hpp"
#include "shell/app_style.hpp"
#include "shell/named.hpp"
#include "shell/qtext.hpp"
#include "store/recipe.hpp"

namespace sap {

// --- pdialog --------------------------------------------------------------------

ProgressWindow::ProgressWindow(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("pdialog"));
    setWindowTitle(QString::fromLatin1(kProgressCaption));
    // Non-modal: the progress hook opens it with show() and updates it while printing goes on, and
    // the engine's pump repaints it.
    setModal(false);
    auto* v = new QVBoxLayout(this);
    label2_ = named(new QLabel(this), "Label2");
    label2_->setFrameShape(QFrame::Box);
    label2_->setAlignment(Qt::AlignCenter);
    // Label1 carries the copy line that progress_copy replaces, and Label2 carries the recipe
    // name.
    label1_ = named(new QLabel(QStringLiteral("Printing copy 1 of 1"), this), "Label1");
    QFont f = label1_->font();
    f.setPointSize(12);
    f.setBold(true);
    label1_->setFont(f);
    label1_->setAlignment(Qt::AlignCenter);
    v->addWidget(label2_);
    v->addWidget(label1_);
    setCursor(Qt::WaitCursor);
}

void ProgressWindow::set_recipe(const QString& name) { label2_->setText(name); }
void ProgressWindow::set_copy(const QString& text) { label1_->setText(text); }

// --- pchoice --------------------------------------------------------------------

PrintChoiceWindow::PrintChoiceWindow(Session& session, Prompter& prompter, const MainList& main_list,
                                     int selected_record, QWidget* parent)
    : Dialog(session.settings, "pchoice", QStringLiteral("Choose Printer Option"), help_topic::print_options, parent),
      session_(session), prompter_(prompter) {
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Selected Recipe:"), this));
    QString row;
    // Scans every row. When several rows have the record, the last one wins. When none has it, the
    // label stays empty.
    for (const ListRow& r : main_list.rows)
        if (r.record == selected_record) row = to_qstring(r.text);
    auto* selected = named(new QLabel(row.trimmed(), this), "lbl_selected");
    selected->setFrameShape(QFrame::Box);
    v->addWidget(selected);
    auto* one = named(new QCheckBox(QStringLiteral("Print Selected Recipe"), this), "chk_selected");
    auto* many = named(new QCheckBox(QStringLiteral("Print Multiple Recipes"), this), "chk_multiple");
    auto* list = named(new QCheckBox(QStringLiteral("Print Recipe List"), this), "chk_list");
    for (QCheckBox* c : {one, many, list}) v->addWidget(c);
    // Printing the selected recipe is offered only for a positive record number.
    one->setEnabled(selected_record > 0);
    lbl_wait_ = named(new QLabel(QStringLiteral("Printing, please wait"), this), "lbl_wait");
    QFont f = lbl_wait_->font();
    f.setPointSize(18);
    lbl_wait_->setFont(f);
    lbl_wait_->hide();
    v->addWidget(lbl_wait_);
    auto* done = named(new QPushButton(QStringLiteral("&Done"), this), "cmd_done");
    v->addWidget(done, 0, Qt::AlignRight);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    const MainList* ml = &main_list;
    connect(one, &QCheckBox::clicked, this, [this, one, selected_record] {
        // Unchecked at once so the box acts as a button and every click starts a new print.
        one->setChecked(false);
        // Wrapped in run() so the window is disabled while printing. from_main is true on this
        // path.
        run([this, selected_record] { print_selected_recipe(session_, prompter_, selected_record, true, this); });
    });
    connect(many, &QCheckBox::clicked, this, [this, many, ml] {
        many->setChecked(false);
        // Not wrapped in run(): these calls open their own modal windows, which block this one.
        print_multiple_from_main(session_, prompter_, *ml, this);
    });
    connect(list, &QCheckBox::clicked, this, [this, list, ml] {
        list->setChecked(false);
        open_recipe_list(session_, prompter_, *ml, this);
    });
}

void PrintChoiceWindow::run(const std::function<void()>& action) {
    // Direct children only. The list is taken before disabling, so the same widgets are enabled
    // again afterwards.
    QList<QWidget*> controls = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : controls) w->setEnabled(false);
    // lbl_wait_ is one of those children, so it is enabled again so that it does not show greyed
    // out.
    lbl_wait_->setEnabled(true);
    lbl_wait_->show();
    // Runs synchronously. The print path's modal windows return before the controls are restored.
    action();
    for (QWidget* w : controls) w->setEnabled(true);
    lbl_wait_->hide();
}

// --- Margins --------------------------------------------------------------------

MarginsWindow::MarginsWindow(Session& session, QWidget* parent)
    : Dialog(session.settings, "Margins", QStringLiteral("Change Margins"), help_topic::print_options, parent),
      session_(session) {
    auto* v = new QVBoxLayout(this);
    // Builds one row of caption, edit and spinner, and returns the edit, which Ok reads.
    auto box = [this, v](const char* caption, const char* name, float value) {
        auto* row = new QHBoxLayout();
        row->addWidget(new QLabel(QString::fromLatin1(caption), this));
        auto* edit = named(new QLineEdit(QString::number(value, 'g', 3), this), name);
        auto* spin = new QSpinBox(this);
        // Named after the edit with txt_ replaced by spn_, so txt_left gives spn_left.
        spin->setObjectName(QString::fromLatin1(name).replace(QLatin1String("txt_"), QLatin1String("spn_")));
        spin->setRange(0, 140);
        // The spinner counts tenths within 0 to 140, that is 0 to 14.0. A margin of 0.75 gives
        // lround(7.5) = 8, and moving the spinner to 9 writes "0.9" into the edit.
        spin->setValue(static_cast<int>(std::lround(value * 10)));
        spin->setMaximumWidth(18);
        // One way only: the spinner writes to the edit, typing in the edit does not move the
        // spinner, and the edit is what is saved.
        connect(spin, &QSpinBox::valueChanged, edit, [edit](int t) { edit->setText(QString::number(t / 10.0, 'g', 3)); });
        row->addWidget(edit);
        row->addWidget(spin);
        v->addLayout(row);
        return edit;
    };
    txt_left_ = box("Left Margin", "txt_left", session.settings.left_margin);
    txt_right_ = box("Right Margin", "txt_right", session.settings.right_margin);
    auto* note = new QLabel(QStringLiteral("Caution: changes to the left and right margins will also apply to  recipe "
                                           "printing."), this);
    note->setWordWrap(true);
    v->addWidget(note);
    auto* ok = named(new QPushButton(QStringLiteral("&Ok"), this), "cmd_ok");
    v->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, [this] {
        session_.settings.left_margin = static_cast<float>(txt_left_->text().toDouble());
        session_.settings.right_margin = static_cast<float>(txt_right_->text().toDouble());
        accept();
    });
}

// --- Dirlist --------------------------------------------------------------------

RecipeListWindow::RecipeListWindow(Session& session, Prompter& prompter, const MainList& main_list, QWidget* parent)
    : Dialog(session.settings, "Dirlist", QStringLiteral("Print Recipe List"), help_topic::recipe_list, parent),
      session_(session), prompter_(prompter), main_list_(main_list) {
    auto* v = new QVBoxLayout(this);
    opt_alpha_ = named(new QRadioButton(QStringLiteral("Alphabetical List"), this), "rb_opt_0");
    opt_category_ = named(new QRadioButton(QStringLiteral("Sort by Category"), this), "rb_opt_1");
    chk_ptf_ = named(new QCheckBox(QStringLiteral("Print to File (alphabet.txt)"), this), "chk_ptf");
    v->addWidget(opt_alpha_);
    v->addWidget(opt_category_);
    v->addWidget(chk_ptf_);
    opt_alpha_->setChecked(true);
    // The file name in the caption follows the chosen order.
    connect(opt_alpha_, &QRadioButton::toggled, this, [this](bool alpha) {
        chk_ptf_->setText(alpha ? QStringLiteral("Print to File (alphabet.txt)") : QStringLiteral("Print to File (category.txt)"));
    });
    auto* buttons = new QHBoxLayout();
    auto* print = named(new QPushButton(QStringLiteral("&Print"), this), "cmd_print");
    auto* cancel = named(new QPushButton(QStringLiteral("&Cancel"), this), "cmd_cancel");
    auto* help = named(new QPushButton(QStringLiteral("&Help"), this), "cmd_help");
    print->setDefault(true);
    for (QPushButton* b : {print, cancel, help}) buttons->addWidget(b);
    v->addLayout(buttons);
    connect(print, &QPushButton::clicked, this, [this, print, cancel] {
        // Disabled while printing so a second click cannot start another print. The window accepts
        // afterwards whatever the result.
        print->setEnabled(false);
        cancel->setEnabled(false);
        this->print();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { open_help(help_topic::recipe_list); });
}

void RecipeListWindow::print() {
    const ListOrder order = opt_alpha_->isChecked() ? ListOrder::Alphabetical : ListOrder::ByCategory;
    // The records of the main list in its own order; the chosen ListOrder decides the printed
    // order.
    const std::vector<int> records = main_list_.records();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        if (chk_ptf_->isChecked()) {
            // The file path skips the print dialog.
            write_recipe_list_file(session_.book(), records, order);
        } else if (printer_chooser()(shared_printer(), this)) {
            PrinterSurface surface(shared_printer());
            print_recipe_list(surface, session_.book(), records, order, session_.settings);
            if (!surface.finish())
                prompter_.ask({"Printing", "The printer could not print the list.", Icon::Error, Buttons::Ok});
        }
    } catch (const std::exception& e) {
        prompter_.ask({"Printing", e.what(), Icon::Error, Buttons::Ok});
    }
    // Restored after the catch, so an error does not leave the wait cursor on.
    QApplication::restoreOverrideCursor();
}

// --- ppview ---------------------------------------------------------------------

PrintPreviewWindow::PrintPreviewWindow(Session& session, Prompter& prompter, const CurrentRecipe& recipe,
                                       bool from_main, QWidget* parent, bool picture_only)
    : Dialog(session.settings, "ppview", QStringLiteral("Print Preview"), help_topic::print_preview, parent),
      session_(session), prompter_(prompter), recipe_(recipe), from_main_(from_main), picture_only_(picture_only) {
    auto* h = new QHBoxLayout(this);
    picture1_ = named(new QLabel(this), "Picture1");
    // The page label's size is given in twips and converted for this widget.
    picture1_->setFixedSize(twips_to_pixels(this, 4812), twips_to_pixels(this, 6252));
    picture1_->setAutoFillBackground(true);
    picture1_->setStyleSheet(QStringLiteral("background: white;"));
    picture1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    h->addWidget(picture1_);
    auto* side = new QVBoxLayout();
    auto* frame = named(new QGroupBox(QStringLiteral("Preview:"), this), "fra_preview");
    auto* fl = new QVBoxLayout(frame);
    opt_recipe_ = named(new QRadioButton(QStringLiteral("&Recipe"), frame), "opt_recipe");
    opt_picture_ = named(new QRadioButton(QStringLiteral("&Picture"), frame), "opt_picture");
    fl->addWidget(opt_recipe_);
    fl->addWidget(opt_picture_);
    opt_recipe_->setChecked(true);
    side->addWidget(frame);
    side->addStretch();
    auto* help = named(new QPushButton(QStringLiteral("&Help"), this), "cmd_help");
    auto* close = named(new QPushButton(QStringLiteral("&Close"), this), "cmd_close");
    side->addWidget(help);
    side->addWidget(close);
    h->addLayout(side);
    // The Preview frame is enabled only when the record's picture options put the picture on the
    // last page, the picture file name is not blank and it is not the deleted mark. A failed read
    // leaves the flag false.
    bool picture_page = false;
    if (session_.has_book() && session_.book().has_record(recipe.current_record)) {
        try {
            PictureRecord rec = session_.book().read_picture(recipe.current_record);
            auto opts = PicturePrintOptions::from_record(rec);
            picture_page = opts.last_page && !trim_spaces(rec.picture_file).empty() &&
                           rec.picture_file != kDeletedPictureMark;
        } catch (const std::exception&) {
        }
    }
    // In picture_only mode the frame is disabled and Picture is preselected, since only the
    // picture page can be shown.
    frame->setEnabled(picture_page && !picture_only_);
    if (picture_only_) opt_picture_->setChecked(true);
    // In picture_only mode even Recipe redraws the picture.
    connect(opt_recipe_, &QRadioButton::clicked, this, [this] { picture_only_ ? draw_picture() : draw_recipe(); });
    connect(opt_picture_, &QRadioButton::clicked, this, [this] { draw_picture(); });
    connect(help, &QPushButton::clicked, this, [] { open_help(help_topic::print_preview); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void PrintPreviewWindow::showEvent(QShowEvent* e) {
    Dialog::showEvent(e);
    // Renders only on the first show. Later shows keep the image drawn last.
    if (!drawn_) {
        drawn_ = true;
        picture_only_ ? draw_picture() : draw_recipe();
    }
}

namespace {
// The label's 4812 by 6252 twips in inches, divided by the scale so that painting at that scale
// fills the label. The width is 4812/1440 ≈ 3.34 inches before the division, which PreviewSurface
// turns into about 321 pixels.
QSizeF preview_page_inches() { return QSizeF(4812 / 1440.0 / kPreviewScale, 6252 / 1440.0 / kPreviewScale); }
} // namespace

void PrintPreviewWindow::draw_recipe() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A fresh white page and a fresh engine on each draw, so nothing from the previous render
    // remains.
    PreviewSurface surface(preview_page_inches(), kPreviewScale);
    RecipePrinter printer(session_.settings, prompter_, session_.book().dir());
    printer.book = &session_.book();
    printer.nutrition = print_nutrition_source();
    // Marks the run as a preview; no copies, file or printer state is set.
    printer.state.preview = true;
    printer.state.print_from_main = from_main_;
    printer.print_recipe(&surface, recipe_);
    // Ends the painter so the image is complete before it is copied.
    surface.finish();
    // Kept so page() can return the image last drawn.
    page_ = surface.page();
    picture1_->setPixmap(QPixmap::fromImage(page_));
    QApplication::restoreOverrideCursor();
}

void PrintPreviewWindow::draw_picture() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PreviewSurface surface(preview_page_inches(), kPreviewScale);
    RecipePrinter printer(session_.settings, prompter_, session_.book().dir());
    printer.book = &session_.book();
    // Lays out only the picture page; no nutrition source is given on this path.
    printer.preview_picture_page(surface, recipe_);
    surface.finish();
    page_ = surface.page();
    picture1_->setPixmap(QPixmap::fromImage(page_));
    QApplication::restoreOverrideCursor();
    // Focus moves to Picture, even when the Recipe radio triggered the draw in picture_only mode.
    opt_picture_->setFocus();
}

} // namespace sap
