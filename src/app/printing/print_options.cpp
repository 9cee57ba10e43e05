/*
 * Three print dialogs and their helpers, all reading and writing the shared session settings.
 * PrintOptionsWindow holds margins, format, paper, nutrition, header and separator choices. Most
 * of its controls write into session_.settings as soon as they change, and done() saves the
 * settings for accept and reject alike. From it the user opens HeaderDesigner, which lays out the
 * custom header and previews it, PrintFontsWindow, which picks the four print fonts, and the
 * context's picture and setup callbacks. The designer and the fonts window both get fonts and
 * colours from the one font_chooser().
 */
#include "printing/print_options.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "exchange/window_look.hpp"
#include "help/help_viewer.hpp"
#include "nutrition/nutrition_window.hpp"
#include "printing/number_format.hpp"
#include "printing/print_engine.hpp"
#include "printing/qt_surfaces.hpp"
#include "shell/app_style.hpp"
#include "shell/named.hpp"
#include "shell/qtext.hpp"
#include "store/recipe.hpp"

namespace sap {

namespace {

// One text per nutrition radio button, in the same order as opt_nutrition_; set_description
// indexes it with the checked button's position.
const char* const kNutritionDescriptions[5] = {
    "No nutrition values will be included in the recipe printout.",
    "A 5 column nutrition summary report will be printed at the end of the recipe.",
    "The ingredients section will also contain a 5 column nutrition report, along with the nutrition summary. "
    "This format saves space on the recipe printout.",
    "A detailed (by ingredient) 5 column nutrition report will be printed at the end of the recipe, along with "
    "the nutrition summary.",
    "A detailed (by ingredient) 10 column nutrition report will be printed at the end of the recipe, along with "
    "the nutrition summary. Printer font is fixed at Courier new, 8 point.",
};
// Short status lines indexed by settings.nutrition_print_option after clamping it to 0..4, so an
// out-of-range stored value still finds a text.
const char* const kNutritionStatus[5] = {"Nutrition: Not Printed", "Nutrition: Summary Report",
                                         "Nutrition: Ingred Section", "Nutrition: Detailed 5 Col",
                                         "Nutrition: Detailed 10 Col"};
const char* const kLineChar = "\x97"; // the long dash of the Windows code page

} // namespace

// Formats a value in tenths: rounds to one decimal, drops a trailing ".0" and a leading "0". For
// example 2.46 becomes "2.5", 3.0 becomes "3", and 0.5 becomes ".5".
QString tenths(double v) {
    QString t = QString::number(std::round(v * 10) / 10, 'f', 1);
    if (t.endsWith(QLatin1String(".0"))) t.chop(2);
    if (t.startsWith(QLatin1String("0."))) t.remove(0, 1);
    return t;
}

// A single chooser built on first use and then returned by reference to every caller. It returns
// nullopt when the dialog is cancelled.
FontChooser& font_chooser() {
    static FontChooser chooser = [](const FontChoice& initial, const QString& title,
                                    QWidget* parent) -> std::optional<FontChoice> {
        // The font dialog has no colour of its own; a colour button sits below it.
        QDialog dialog(parent);
        dialog.setWindowTitle(title);
        auto* v = new QVBoxLayout(&dialog);
        // The font dialog is embedded as a plain child widget with no buttons of its own, so this
        // dialog's OK and Cancel decide the result.
        auto* fonts = new QFontDialog(initial.font, &dialog);
        fonts->setWindowFlags(Qt::Widget);
        fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
        v->addWidget(fonts);
        // The lambdas below capture this local by reference. That holds only because exec() is
        // modal and returns before the local goes out of scope.
        QColor colour = initial.colour;
        auto* colour_button = new QPushButton(QStringLiteral("&Colour..."), &dialog);
        // Shows the current colour as the button's text colour, so the user sees the pick without
        // a sample area.
        auto show_colour = [colour_button, &colour] {
            colour_button->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
        };
        show_colour();
        QObject::connect(colour_button, &QPushButton::clicked, &dialog, [&] {
            // A cancelled colour dialog returns an invalid colour, which leaves the previous
            // colour in place.
            QColor c = QColorDialog::getColor(colour, &dialog, QStringLiteral("Colour"));
            if (c.isValid()) colour = c;
            show_colour();
        });
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        auto* row = new QHBoxLayout();
        row->addWidget(colour_button);
        row->addStretch();
        row->addWidget(buttons);
        v->addLayout(row);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        // The font is read from the embedded dialog only after OK, so browsing fonts and then
        // cancelling changes nothing.
        return FontChoice{fonts->currentFont(), colour};
    };
    return chooser;
}

// Builds the label text for a font set. For example, "Arial", size 10, bold set and italic clear
// gives "Arial     Size: 10 Bold". Any non-zero bold or italic value counts as set.
QString font_set_text(const std::string& name, int size, int bold, int italic) {
    QString t = to_qstring(name) + QStringLiteral("     Size: ") + QString::number(size);
    if (bold) t += QStringLiteral(" Bold");
    if (italic) t += QStringLiteral(" Italic");
    return t;
}

// --- printopt -------------------------------------------------------------------

PrintOptionsWindow::PrintOptionsWindow(Session& session, Prompter& prompter, PrintContext context, QWidget* parent)
    : Dialog(session.settings, "printopt", QStringLiteral("Print Options"), help_topic::print_options, parent),
      session_(session), prompter_(prompter), context_(std::move(context)) {
    // Stored margins outside their usable range are reset before the boxes are built. A left
    // margin above 3 or below 0.1 becomes 0.1, a right margin above 14 becomes 7.5, and one below
    // 3 becomes 11.
    Settings& s = session_.settings;
    if (s.left_margin > 3 || s.left_margin < 0.1f) s.left_margin = 0.1f;
    if (s.right_margin > 14) s.right_margin = 7.5f;
    if (s.right_margin < 3) s.right_margin = 11;
    // Without the quicking file no nutrition report can be chosen, so the option is forced to None
    // before the radio buttons read it.
    if (session_.no_quicking_file) s.nutrition_print_option = 0;
    build();
}

// Creates every control and wires its signals. The opening state is set from the settings before
// the change handlers are connected, so that setting it does not run the handlers.
void PrintOptionsWindow::build() {
    Settings& s = session_.settings;
    auto* main = new QHBoxLayout(this);

    // Left: copies and the status column.
    auto* left = new QVBoxLayout();
    left->addWidget(new QLabel(QStringLiteral("# Copies"), this));
    auto* copies_row = new QHBoxLayout();
    // The copies edit and spin box mirror each other. The spin writes its value into the edit,
    // while edits are clamped in place to 1..99; the count is read again when Print is pressed.
    txt_copies_ = named(new QLineEdit(QStringLiteral("1"), this), "txt_copies");
    txt_copies_->setMaximumWidth(48);
    spn_copies_ = named(new QSpinBox(this), "spn_copies");
    spn_copies_->setRange(1, 99);
    spn_copies_->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    spn_copies_->setMaximumWidth(18);
    copies_row->addWidget(txt_copies_);
    copies_row->addWidget(spn_copies_);
    copies_row->addStretch();
    left->addLayout(copies_row);
    connect(spn_copies_, &QSpinBox::valueChanged, this, [this](int v) { txt_copies_->setText(QString::number(v)); });
    connect(txt_copies_, &QLineEdit::textEdited, this, [this](const QString& t) {
        // An empty edit is left alone so the user can clear the box and type a new number.
        if (t.isEmpty()) return;
        double v = t.toDouble();
        if (v > 99) txt_copies_->setText(QStringLiteral("99"));
        else if (v < 1) txt_copies_->setText(QStringLiteral("1"));
    });
    // The status column has seven summary lines plus lines for ingredient columns and for
    // thumbnail and directions pictures. update_status and show_picture_status fill them.
    auto* status_box = named(new QGroupBox(QStringLiteral("Status:"), this), "fra_status");
    auto* sl = new QVBoxLayout(status_box);
    for (int i = 0; i < 7; ++i) {
        status_[static_cast<std::size_t>(i)] = named(new QLabel(status_box), QStringLiteral("Label12_%1").arg(i));
        sl->addWidget(status_[static_cast<std::size_t>(i)]);
    }
    label15_ = named(new QLabel(status_box), "Label15");
    label15_->setWordWrap(true);
    sl->addWidget(label15_);
    label13_ = named(new QLabel(status_box), "Label13");
    label14_ = named(new QLabel(status_box), "Label14");
    sl->addWidget(label13_);
    sl->addWidget(label14_);
    left->addWidget(status_box);
    left->addStretch();
    main->addLayout(left);

    // Right: the tabs, the header title, black and white, the commands.
    auto* right = new QVBoxLayout();
    tabs_ = named(new QTabWidget(this), "SSTab1");
    tabs_->setUsesScrollButtons(false);

    auto* margins = new QWidget(tabs_);
    auto* mg = new QGridLayout(margins);
    // One row per margin box. The setting pointer is written directly as the box changes; low and
    // high bound the value, the texts replace a value outside the bounds, and error and reset are
    // used when the box is left holding zero.
    struct Spec {
        const char* name;
        const char* label;
        float* setting;
        double low, high;
        const char* low_text;
        const char* high_text;
        const char* error;
        const char* reset;
    };
    const Spec specs[5] = {
        {"txt_lmarg", "Left Margin:", &s.left_margin, 0, 3, "0", "3", "Illegal value for Left Margin.", ".1"},
        {"txt_charline", "Right Margin:", &s.right_margin, 3, 14, "3", "14", "Illegal value for Right Margin.", "7.5"},
        {"txt_topm", "Top Margin:", &s.top_margin, 0.1, 3, ".1", "3", "Illegal value for Top Margin.", ".1"},
        {"txt_botm", "Bot Margin:", &s.bottom_margin, 0.1, 3, ".1", "3", "Illegal value for Bottom Margin.", ".1"},
        {"txt_lines", "Page Length:", &s.page_length, 3, 11, "3", "11", "Illegal value for Page Length.", "11"},
    };
    for (int i = 0; i < 5; ++i) {
        const Spec& sp = specs[i];
        Box& b = boxes_[static_cast<std::size_t>(i)];
        // Each Box keeps its own copy of the limits and texts, because the specs array is local to
        // build() and is gone once the lambdas run.
        b = {named(new QLineEdit(tenths(*sp.setting), margins), sp.name),
             named(new QSpinBox(margins), QString::fromLatin1(sp.name).replace(QLatin1String("txt_"), QLatin1String("spn_"))),
             sp.setting, sp.low, sp.high, sp.low_text, sp.high_text, sp.error, sp.reset};
        b.edit->setMaximumWidth(64);
        // The spin works in tenths of an inch. Right Margin (3 to 14) gets a range of 30..140, and
        // a stored 7.5 starts the spin at 75.
        b.spin->setRange(static_cast<int>(std::lround(sp.low * 10)), static_cast<int>(std::lround(sp.high * 10)));
        b.spin->setValue(static_cast<int>(std::lround(*sp.setting * 10)));
        b.spin->setMaximumWidth(18);
        // The dialog filters the edit's focus-out to reject a value of zero; see eventFilter.
        b.edit->installEventFilter(this);
        mg->addWidget(new QLabel(QString::fromLatin1(sp.label), margins), i, 0);
        mg->addWidget(b.edit, i, 1);
        mg->addWidget(b.spin, i, 2);
        // The lambdas keep a pointer into boxes_, a member array, so it stays valid for the
        // dialog's life.
        Box* bp = &b;
        connect(b.spin, &QSpinBox::valueChanged, this, [this, bp](int v) {
            // Skips updates while eventFilter is showing its error and restoring a box, so a spin
            // change cannot overwrite the reset value.
            if (leaving_) return;
            // A spin value of 25 shows "2.5" in the edit and stores 2.5 in the setting.
            bp->edit->setText(tenths(v / 10.0));
            *bp->setting = static_cast<float>(v / 10.0);
        });
        connect(b.edit, &QLineEdit::textEdited, this, [bp](const QString& t) {
            // Empty text or a lone "." is an unfinished entry, such as the start of ".5", and is
            // not stored yet.
            if (t.isEmpty() || t == QLatin1String(".")) return;
            double v = t.toDouble();
            // An out-of-range entry is replaced by the bound's text, and the setting is then read
            // from the edit. Typing 20 into Left Margin shows "3" and stores 3.
            if (v < bp->low) bp->edit->setText(QString::fromLatin1(bp->low_text));
            else if (v > bp->high) bp->edit->setText(QString::fromLatin1(bp->high_text));
            *bp->setting = static_cast<float>(bp->edit->text().toDouble());
        });
    }
    auto* note = new QLabel(QStringLiteral("All margins and page length are entered in inches, in increments of one "
                                           "tenth of an inch."), margins);
    note->setWordWrap(true);
    mg->addWidget(note, 5, 0, 1, 3);
    tabs_->addTab(margins, QStringLiteral("Print &Margins"));

    // Builds a tab holding a group of n radio buttons named "<prefix>_<i>" and stores them in
    // out[0..n-1]. An optional note goes below the group. The page is returned so the caller can
    // add more widgets to it.
    auto option_tab = [this](const QString& caption, const QString& frame, const char* const* texts, int n,
                             QRadioButton** out, const char* prefix, const QString& note_text) {
        auto* page = new QWidget(tabs_);
        auto* v = new QVBoxLayout(page);
        auto* box = new QGroupBox(frame, page);
        auto* bl = new QVBoxLayout(box);
        for (int i = 0; i < n; ++i) {
            out[i] = named(new QRadioButton(QString::fromLatin1(texts[i]), box), QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(i));
            bl->addWidget(out[i]);
        }
        v->addWidget(box);
        if (!note_text.isEmpty()) {
            auto* l = new QLabel(note_text, page);
            l->setWordWrap(true);
            v->addWidget(l);
        }
        v->addStretch();
        tabs_->addTab(page, caption);
        return page;
    };
    const char* formats[] = {"&Normal", "&Index"};
    option_tab(QStringLiteral("Print &Format"), QStringLiteral("Print Format:"), formats, 2, opt_format_.data(),
               "opt_format",
               QStringLiteral("Use Normal for general printing. Use Index when printing on small cards, which will "
                              "remove formatting lines from the printout to save space."));
    const char* papers[] = {"Continuous", "Single Sheet"};
    option_tab(QStringLiteral("&Paper Options"), QStringLiteral("Paper Options:"), papers, 2, opt_paper_.data(),
               "opt_paper",
               QStringLiteral("Use Continuous for  printers that are using an autofeed device. Use Single Sheet if you "
                              "must feed each sheet into the printer by hand."));
    // Without a note the nutrition tab's layout holds just the group box and a stretch. The
    // description and the columns button are inserted at positions 1 and 2, between the two.
    const char* nutritions[] = {"None", "Summary", "Ingredient Section", "Detailed 5 Column", "Detailed 10 Column"};
    QWidget* ntab = option_tab(QStringLiteral("&Nutrition Print Options"), QStringLiteral("Nutrition Options:"),
                               nutritions, 5, opt_nutrition_.data(), "opt_nutrition", QString());
    lbl_description_ = named(new QLabel(ntab), "lbl_description");
    lbl_description_->setWordWrap(true);
    static_cast<QVBoxLayout*>(ntab->layout())->insertWidget(1, lbl_description_);
    cmd_nutrient_columns_ = named(new QPushButton(QStringLiteral("Select Nutrient Columns"), ntab), "cmd_nutrient_columns");
    static_cast<QVBoxLayout*>(ntab->layout())->insertWidget(2, cmd_nutrient_columns_, 0, Qt::AlignLeft);
    // The nutrient columns window is modal and works on the same session, so anything it changes
    // is already in the settings when it closes.
    connect(cmd_nutrient_columns_, &QPushButton::clicked, this, [this] {
        NutrientColumnsWindow columns(session_, prompter_, this);
        columns.exec();
    });

    auto* fmt = new QWidget(tabs_);
    auto* fl = new QVBoxLayout(fmt);
    chk_file_ = named(new QCheckBox(QStringLiteral("Print To ASCII File (Recipe.txt)"), fmt), "chk_file");
    chk_strip_ = named(new QCheckBox(QStringLiteral("Strip CRLF"), fmt), "chk_strip");
    chk_custom_ = named(new QCheckBox(QStringLiteral("Use Custom Print Header"), fmt), "chk_custom");
    chk_two_column_ = named(new QCheckBox(QStringLiteral("Two Column Ingredient Layout"), fmt), "chk_two_column");
    chk_first_page_ = named(new QCheckBox(QStringLiteral("Print Header on Page 1 only"), fmt), "chk_first_page");
    auto* cmd_configure = named(new QPushButton(QStringLiteral("Configure Custom Print Header"), fmt), "cmd_configure_header");
    // The controls are added in this order, top to bottom, on the format tab.
    for (QWidget* w : {static_cast<QWidget*>(chk_file_), static_cast<QWidget*>(chk_strip_),
                       static_cast<QWidget*>(chk_custom_), static_cast<QWidget*>(chk_two_column_),
                       static_cast<QWidget*>(chk_first_page_), static_cast<QWidget*>(cmd_configure)})
        fl->addWidget(w);
    auto* sep = named(new QGroupBox(QStringLiteral("Separator Line Options:"), fmt), "fra_separator");
    auto* sepl = new QHBoxLayout(sep);
    opt_sep_char_ = named(new QRadioButton(QStringLiteral("Character:"), sep), "opt_sep_char");
    txt_sep_char_ = named(new QLineEdit(sep), "txt_sep_char");
    // The separator is a single character; a line is chosen with the other radio button instead.
    txt_sep_char_->setMaxLength(1);
    txt_sep_char_->setMaximumWidth(32);
    opt_sep_line_ = named(new QRadioButton(QStringLiteral("Line"), sep), "opt_sep_line");
    sepl->addWidget(opt_sep_char_);
    sepl->addWidget(txt_sep_char_);
    sepl->addWidget(opt_sep_line_);
    sepl->addStretch();
    fl->addWidget(sep);
    auto* cmd_pictures = named(new QPushButton(QStringLiteral("Picture Options"), fmt), "cmd_picture_options");
    // Enabled only when the context supplies a picture-options callback. The callback can change
    // the picture settings, so both status areas are refreshed after it returns.
    cmd_pictures->setEnabled(static_cast<bool>(context_.picture_options));
    connect(cmd_pictures, &QPushButton::clicked, this, [this] {
        context_.picture_options(this);
        show_picture_status();
        update_status();
    });
    fl->addWidget(cmd_pictures, 0, Qt::AlignLeft);
    fl->addStretch();
    tabs_->addTab(fmt, QStringLiteral("&Format Options"));
    right->addWidget(tabs_);

    auto* header_row = new QHBoxLayout();
    header_row->addWidget(new QLabel(QStringLiteral("Recipe Header Title:"), this));
    txt_header_ = named(new QLineEdit(to_qstring(s.print_header_title), this), "txt_header");
    // The title is stored only when take_window_options runs, that is on Preview or Print.
    txt_header_->setMaxLength(60);
    header_row->addWidget(txt_header_);
    right->addLayout(header_row);
    chk_bw_ = named(new QCheckBox(QStringLiteral("Print Text Black and White Only"), this), "chk_bw");
    right->addWidget(chk_bw_);
    auto* buttons = new QHBoxLayout();
    auto* cmd_print = named(new QPushButton(QStringLiteral("&Print"), this), "cmd_print");
    auto* cmd_preview = named(new QPushButton(QStringLiteral("Pre&view"), this), "cmd_preview");
    auto* cmd_fonts = named(new QPushButton(QStringLiteral("&Fonts"), this), "cmd_fonts");
    auto* cmd_setup = named(new QPushButton(QStringLiteral("&Setup"), this), "cmd_setup");
    auto* cmd_help = named(new QPushButton(QStringLiteral("&Help"), this), "cmd_help");
    auto* cmd_cancel = named(new QPushButton(QStringLiteral("&Cancel"), this), "cmd_cancel");
    // No button is an auto default, so Enter triggers only Print, the single default button.
    for (QPushButton* b : {cmd_print, cmd_preview, cmd_fonts, cmd_setup, cmd_help, cmd_cancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    cmd_print->setDefault(true);
    right->addLayout(buttons);
    main->addLayout(right, 1);

    // Opening state.
    opt_format_[s.print_format == 1 ? 1 : 0]->setChecked(true);
    // The format and paper radios pick the second button only when the stored value is exactly 1,
    // and the first for any other value.
    opt_paper_[s.paper_option == 1 ? 1 : 0]->setChecked(true);
    // The nutrition value is clamped before indexing, so a bad stored value checks None or
    // Detailed 10 Column instead of reading past the array.
    opt_nutrition_[static_cast<std::size_t>(std::clamp<int>(s.nutrition_print_option, 0, 4))]->setChecked(true);
    chk_strip_->setChecked(s.strip_crlf == 1);
    chk_custom_->setChecked(s.use_custom_header == 1);
    chk_two_column_->setChecked(s.two_column_ingredients == 1);
    chk_first_page_->setChecked(s.header_first_page_only == 1);
    chk_bw_->setChecked(s.print_black_white == 1);
    // An empty stored separator shows "*", the same fallback the separator handlers use.
    txt_sep_char_->setText(to_qstring(s.separator_char.empty() ? std::string("*") : s.separator_char));
    // A separator_use_char value of 1 means a character; any other value opens with Line chosen
    // and the character box disabled.
    if (s.separator_use_char == 1) {
        opt_sep_char_->setChecked(true);
    } else {
        opt_sep_line_->setChecked(true);
        txt_sep_char_->setEnabled(false);
    }
    // Shopping prints get neither a preview nor the header designer. Cookbook prints also give up
    // file output and the copy count.
    if (context_.shopping_print) {
        cmd_preview->setEnabled(false);
        cmd_configure->setEnabled(false);
    }
    if (context_.cookbook_print) {
        chk_file_->setEnabled(false);
        cmd_preview->setEnabled(false);
        txt_copies_->setEnabled(false);
        spn_copies_->setEnabled(false);
    }
    // Preview stays disabled whenever the context has no preview callback, even if nothing else
    // turned it off.
    if (!context_.preview) cmd_preview->setEnabled(false);
    // The nutrition radios stay visible but cannot be changed, so the stored option, forced to
    // None when the quicking file is missing, is what prints.
    if (session_.no_quicking_file || !context_.nutrition_available)
        for (QRadioButton* r : opt_nutrition_) r->setEnabled(false);
    // Fills the description and both status areas once the opening state is set, before any event
    // is connected.
    set_description();
    show_picture_status();
    update_status();

    // Events.
    for (int k = 0; k < 5; ++k)
        connect(opt_nutrition_[static_cast<std::size_t>(k)], &QRadioButton::clicked, this,
                [this, k] { nutrition_clicked(k); });
    // Format and paper are read from the radios by update_status rather than from the settings, so
    // a toggle is enough to refresh the status.
    for (QRadioButton* r : {opt_format_[0], opt_format_[1], opt_paper_[0], opt_paper_[1]})
        connect(r, &QRadioButton::toggled, this, [this] { update_status(); });
    // Turning on two columns while Ingredient Section is chosen asks which to keep. Declining
    // unchecks two columns; keeping it sets nutrition to None. The outcome is then stored and
    // saved at once.
    connect(chk_two_column_, &QCheckBox::clicked, this, [this](bool checked) {
        Settings& st = session_.settings;
        if (checked && opt_nutrition_[2]->isChecked()) {
            bool keep = prompter_.yes("Option Conflict",
                                      "Nutrition print option \"Ingredient Section\"is selected and is not compatible "
                                      "with the Two Column Ingredient print format.\r\n\r\nDo you want to keep the Two "
                                      "Column Ingredient format option?",
                                      Icon::Warning);
            if (!keep) {
                chk_two_column_->setChecked(false);
            } else {
                opt_nutrition_[0]->setChecked(true);
                st.nutrition_print_option = 0;
                set_description();
                prompter_.inform("Message", "The Nutrition Print Option has been set to None.  Please click the "
                                            "Nutrition Print Option Tab if you wish to select another Nutrition Print "
                                            "Option.",
                                 Icon::None);
            }
        }
        // Read from the box rather than from `checked`, because the conflict answer may have
        // unchecked it.
        st.two_column_ingredients = chk_two_column_->isChecked() ? 1 : 0;
        update_status();
        session_.write_settings();
    });
    // File output cannot print Ingredient Section or Detailed 10 Column. Choosing file output
    // while either is selected moves nutrition to Detailed 5 Column after showing the message, and
    // any file choice is followed by a note on lost formatting.
    connect(chk_file_, &QCheckBox::clicked, this, [this](bool checked) {
        if (checked && (opt_nutrition_[2]->isChecked() || opt_nutrition_[4]->isChecked())) {
            prompter_.ask(text_file_nutrition_message());
            opt_nutrition_[3]->setChecked(true);
            session_.settings.nutrition_print_option = 3;
            set_description();
        }
        if (checked)
            prompter_.inform("INFORMATION - Limited Formatting Available",
                             "When printing to an ASCII file many formatting features (such as fonts and font size) "
                             "will be lost.  Printing to an ASCII file does not allow two column ingredients, and it "
                             "does not allow for all of the nutrition format options.");
        update_status();
    });
    // Strip CRLF and the custom header go into the settings at once, and the status line shows
    // them from there.
    connect(chk_strip_, &QCheckBox::clicked, this, [this](bool c) {
        session_.settings.strip_crlf = c ? 1 : 0;
        update_status();
    });
    connect(chk_custom_, &QCheckBox::clicked, this, [this](bool c) {
        session_.settings.use_custom_header = c ? 1 : 0;
        update_status();
    });
    // This box is saved to disk as soon as it is clicked, not only when the dialog closes.
    connect(chk_first_page_, &QCheckBox::clicked, this, [this](bool c) {
        session_.settings.header_first_page_only = c ? 1 : 0;
        session_.write_settings();
    });
    connect(chk_bw_, &QCheckBox::clicked, this, [this](bool c) { session_.settings.print_black_white = c ? 1 : 0; });
    // Choosing a character stores 1 and the box's current text, falling back to "*" when the box
    // is empty. It then selects the text so the next key replaces it.
    connect(opt_sep_char_, &QRadioButton::clicked, this, [this] {
        txt_sep_char_->setEnabled(true);
        session_.settings.separator_use_char = 1;
        session_.settings.separator_char = from_qstring(txt_sep_char_->text());
        if (session_.settings.separator_char.empty()) session_.settings.separator_char = "*";
        txt_sep_char_->selectAll();
        txt_sep_char_->setFocus();
    });
    // Choosing Line stores 2 and the line character. Setting the box's text also fires
    // textChanged, which stores that same character again.
    connect(opt_sep_line_, &QRadioButton::clicked, this, [this] {
        txt_sep_char_->setEnabled(false);
        session_.settings.separator_use_char = 2;
        session_.settings.separator_char = kLineChar;
        txt_sep_char_->setText(to_qstring(kLineChar));
    });
    // Clearing the box puts "*" back. That setText fires this handler again with "*", and that
    // second call stores it.
    connect(txt_sep_char_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.isEmpty()) {
            txt_sep_char_->setText(QStringLiteral("*"));
            return;
        }
        session_.settings.separator_char = from_qstring(t);
    });
    connect(cmd_configure, &QPushButton::clicked, this, [this] {
        // The wait cursor covers only the designer's construction, which renders a sample header;
        // it is restored before the dialog runs.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        HeaderDesigner designer(session_, prompter_, this);
        QApplication::restoreOverrideCursor();
        designer.exec();
    });
    connect(cmd_fonts, &QPushButton::clicked, this, [this] {
        PrintFontsWindow fonts(session_, prompter_, this);
        fonts.exec();
    });
    connect(cmd_setup, &QPushButton::clicked, this, [this] {
        if (context_.setup) context_.setup(this);
    });
    connect(cmd_help, &QPushButton::clicked, this, [] { open_help(help_topic::print_options); });
    // Window options and box values are copied into the settings first, so the preview uses what
    // is on screen, including margin text that focus-out has not checked yet.
    connect(cmd_preview, &QPushButton::clicked, this, [this] {
        take_window_options();
        take_boxes();
        if (context_.preview) context_.preview(this);
    });
    connect(cmd_print, &QPushButton::clicked, this, [this] {
        take_boxes();
        confirmed_ = true;
        to_file_ = chk_file_->isChecked();
        // The copy count is rounded and clamped again here, because the edit may hold text such as
        // "2.6", which becomes 3.
        copies_ = std::clamp(static_cast<int>(std::lround(txt_copies_->text().toDouble())), 1, 99);
        take_window_options();
        // accept() goes through done(), which reads the boxes again and saves the settings.
        accept();
    });
    // Cancel also reaches done(), so settings the controls have already changed are saved even
    // when the dialog is cancelled.
    connect(cmd_cancel, &QPushButton::clicked, this, [this] {
        confirmed_ = false;
        reject();
    });
}

// k ends as the last checked nutrition button, or 0 when none is checked, and picks the
// description text.
void PrintOptionsWindow::set_description() {
    int k = 0;
    for (int i = 0; i < 5; ++i)
        if (opt_nutrition_[static_cast<std::size_t>(i)]->isChecked()) k = i;
    lbl_description_->setText(QString::fromLatin1(kNutritionDescriptions[k]));
    // The ten-column table prints every nutrient: there is nothing to choose.
    cmd_nutrient_columns_->setEnabled(k != 4);
}

// Applies the two rules on nutrition choices. File output turns Ingredient Section or Detailed 10
// Column into Detailed 5 Column, and Ingredient Section with two columns asks which one to drop.
// The resulting index is stored.
void PrintOptionsWindow::nutrition_clicked(int k) {
    Settings& s = session_.settings;
    // The file rule runs first, so a redirected choice (k becomes 3) never reaches the two-column
    // check.
    if ((k == 2 || k == 4) && chk_file_->isChecked()) {
        prompter_.ask(text_file_nutrition_message());
        opt_nutrition_[3]->setChecked(true);
        k = 3;
    }
    if (k == 2 && chk_two_column_->isChecked()) {
        bool off = prompter_.yes("Option Conflict",
                                 "The Ingredient Section option is not compatible with the Two Column Ingredient "
                                 "Format option.\n\r\n\r Do you want to turn off the Two Column Ingredient format "
                                 "option?",
                                 Icon::Information);
        // Refusing to drop two columns moves nutrition back to None instead.
        if (!off) {
            opt_nutrition_[0]->setChecked(true);
            k = 0;
        } else {
            chk_two_column_->setChecked(false);
            s.two_column_ingredients = 0;
        }
    }
    set_description();
    // Stores k after any redirection, so the setting always matches the radio button left checked.
    s.nutrition_print_option = static_cast<std::int16_t>(k);
    update_status();
}

// Picture lines come only from the settings, which the picture-options callback may have changed.
// Thumbnail on and scanned on read "Printing Thumbnail as Scanned Recipe".
void PrintOptionsWindow::show_picture_status() {
    const Settings& s = session_.settings;
    label13_->setText(QString::fromLatin1(s.pict_thumbnail != 0 ? "Printing Thumbnail " : "Thumbnail Printing Off") +
                      (s.pict_scanned ? QStringLiteral("as Scanned Recipe") : QString()));
    label14_->setText(s.pict_directions ? QStringLiteral("Printing Directions Picture")
                                        : QStringLiteral("Directions Picture Off"));
}

// Mixes two sources: output, format and paper come from the controls, and the rest from the
// settings, which those controls' handlers keep current.
void PrintOptionsWindow::update_status() {
    const Settings& s = session_.settings;
    status_[0]->setText(chk_file_->isChecked() ? QStringLiteral("Output: File") : QStringLiteral("Output: Printer"));
    status_[1]->setText(opt_format_[1]->isChecked() ? QStringLiteral("Format: Index") : QStringLiteral("Format: Normal"));
    status_[2]->setText(opt_paper_[1]->isChecked() ? QStringLiteral("Single Sheet") : QStringLiteral("Continuous"));
    status_[3]->setText(QString::fromLatin1(kNutritionStatus[std::clamp<int>(s.nutrition_print_option, 0, 4)]));
    status_[4]->setText(s.strip_crlf == 1 ? QStringLiteral("Strip CRLF") : QStringLiteral("Print CRLF"));
    status_[5]->setText(s.use_custom_header == 1 ? QStringLiteral("Custom Header") : QStringLiteral("Standard Header"));
    status_[6]->setText(s.pict_last_page ? QStringLiteral("Print Pictures") : QStringLiteral("No Pictures"));
    label15_->setText(s.two_column_ingredients == 1 ? QStringLiteral("Two Ingredient Column Format")
                                                    : QStringLiteral("One Ingredient Column Format"));
}

// Copies the radio and header choices that have no handler of their own into the settings; Preview
// and Print call it.
void PrintOptionsWindow::take_window_options() {
    Settings& s = session_.settings;
    s.print_format = opt_format_[1]->isChecked() ? 1 : 0;
    s.paper_option = opt_paper_[1]->isChecked() ? 1 : 0;
    // With no nutrition radio checked, the stored option is left as it was.
    for (int i = 0; i < 5; ++i)
        if (opt_nutrition_[static_cast<std::size_t>(i)]->isChecked()) s.nutrition_print_option = static_cast<std::int16_t>(i);
    s.print_header_title = from_qstring(txt_header_->text());
}

// Stores each margin box's text. Empty or "." boxes keep their previous value, so an unfinished
// entry is not saved as 0.
void PrintOptionsWindow::take_boxes() {
    for (Box& b : boxes_) {
        QString t = b.edit->text();
        if (!t.isEmpty() && t != QLatin1String(".")) *b.setting = static_cast<float>(t.toDouble());
    }
}

// On leaving a margin box, empty text becomes "0", and a value of exactly zero is then rejected.
// The error is shown, the box gets its reset text, the setting is updated and focus returns to the
// box. This happens even for Left Margin, whose range starts at 0.
bool PrintOptionsWindow::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut && !leaving_) {
        for (Box& b : boxes_) {
            if (o != b.edit) continue;
            QString t = b.edit->text();
            if (t.isEmpty() || t == QLatin1String(".")) b.edit->setText(QStringLiteral("0"));
            // Any non-zero value is accepted here, since textEdited has already clamped it to the
            // box's range.
            if (b.edit->text().toDouble() != 0) break;
            // The message box takes focus and causes another focus-out. leaving_ makes that nested
            // event, and spin updates, skip the check until the box is restored.
            leaving_ = true;
            prompter_.ask({"Data Entry Error", b.error, Icon::Error, Buttons::Ok});
            b.edit->setText(QString::fromLatin1(b.reset));
            *b.setting = static_cast<float>(b.edit->text().toDouble());
            b.edit->setFocus();
            leaving_ = false;
        }
    }
    // The event is always passed on, so focus handling is left to the dialog.
    return Dialog::eventFilter(o, e);
}

// Runs for both accept and reject, so margin text is stored and the settings are written whichever
// way the dialog closes.
void PrintOptionsWindow::done(int r) {
    take_boxes();
    session_.write_settings();
    Dialog::done(r);
}

// --- prthead --------------------------------------------------------------------

namespace {
// Header item names indexed by item number 0..4. header_item_order lists these numbers by printing
// place.
const char* const kItemNames[5] = {"Recipe Name", "Header Title", "Category", "Sub Category", "Serves"};
}

// Builds one row per header item with print, centre, position, blank-line, CRLF and font controls.
// Checkbox and position changes redraw the sample at once. The controls are copied into the
// settings only on OK.
HeaderDesigner::HeaderDesigner(Session& session, Prompter& prompter, QWidget* parent)
    : Dialog(session.settings, "prthead", QStringLiteral("Configure Print Header"), help_topic::print_options, parent),
      session_(session), prompter_(prompter) {
    Settings& s = session_.settings;
    auto* v = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    // Column headings for the eight row widgets; the first column is the item name and the fifth
    // the position spin box.
    const char* heads[] = {"", "Print:", "Center:", "Pos:", "", "Add BL:", "CRLF", "Font:"};
    for (int c = 0; c < 8; ++c) grid->addWidget(new QLabel(QString::fromLatin1(heads[c]), this), 0, c);
    // If no item is set to print, Recipe Name is switched on so the header is never empty.
    bool any = false;
    for (int i = 0; i < 5; ++i) any = any || s.header_item_print[static_cast<std::size_t>(i)] == 1;
    if (!any) s.header_item_print[0] = 1;
    for (int i = 0; i < 5; ++i) {
        auto u = static_cast<std::size_t>(i);
        Row& r = rows_[u];
        r.name = named(new QPushButton(this), QStringLiteral("lbl_item_%1").arg(i));
        r.name->setFlat(true);
        r.print = named(new QCheckBox(this), QStringLiteral("chk_print_%1").arg(i));
        r.center = named(new QCheckBox(this), QStringLiteral("chk_center_%1").arg(i));
        // The position edit and spin work in tenths of an inch, so the spin's 0..140 covers 0 to
        // 14.0 inches.
        r.pos = named(new QLineEdit(tenths(s.header_item_pos[u]), this), QStringLiteral("txt_pos_%1").arg(i));
        r.pos->setMaximumWidth(48);
        r.spin = named(new QSpinBox(this), QStringLiteral("spn_pos_%1").arg(i));
        r.spin->setRange(0, 140);
        r.spin->setValue(static_cast<int>(std::lround(s.header_item_pos[u] * 10)));
        r.spin->setMaximumWidth(18);
        r.blank = named(new QCheckBox(this), QStringLiteral("chk_blank_%1").arg(i));
        r.crlf = named(new QCheckBox(this), QStringLiteral("chk_crlf_%1").arg(i));
        r.font = named(new QPushButton(this), QStringLiteral("cmd_font_%1").arg(i));
        r.print->setChecked(s.header_item_print[u] == 1);
        r.center->setChecked(s.header_item_center[u] == 1);
        r.blank->setChecked(s.header_item_blank_line[u] == 1);
        r.crlf->setChecked(s.header_item_crlf[u] == 1);
        int col = 0;
        for (QWidget* w : {static_cast<QWidget*>(r.name), static_cast<QWidget*>(r.print),
                           static_cast<QWidget*>(r.center), static_cast<QWidget*>(r.pos), static_cast<QWidget*>(r.spin),
                           static_cast<QWidget*>(r.blank), static_cast<QWidget*>(r.crlf), static_cast<QWidget*>(r.font)})
            grid->addWidget(w, i + 1, col++);
        // Each checkbox shows Yes or No as its own text. The toggle handler keeps that text
        // current and redraws the sample.
        auto yes_no = [this](QCheckBox* c) {
            c->setText(c->isChecked() ? QStringLiteral("Yes") : QStringLiteral("No"));
            connect(c, &QCheckBox::toggled, this, [this, c](bool on) {
                c->setText(on ? QStringLiteral("Yes") : QStringLiteral("No"));
                redraw();
            });
        };
        for (QCheckBox* c : {r.print, r.center, r.blank, r.crlf}) yes_no(c);
        // A centred item has no position and always ends its line, so centring checks CRLF and
        // locks it and the position controls.
        auto centre_rule = [&r] {
            bool c = r.center->isChecked();
            r.pos->setEnabled(!c);
            r.spin->setEnabled(!c);
            if (c) r.crlf->setChecked(true);
            r.crlf->setEnabled(!c);
        };
        // Run once for the opening state. Checking CRLF here fires its toggle and redraws while
        // later rows are not built yet; redraw stops at those rows.
        centre_rule();
        connect(r.center, &QCheckBox::toggled, this, centre_rule);
        // Spin value 35 writes "3.5" into the edit. Typing in the edit does not move the spin, and
        // only the edit text is read as the position.
        connect(r.spin, &QSpinBox::valueChanged, this, [this, &r](int val) {
            r.pos->setText(tenths(val / 10.0));
            redraw();
        });
        connect(r.pos, &QLineEdit::textEdited, this, [this] { redraw(); });
        connect(r.name, &QPushButton::clicked, this, [this, i] { item_clicked(i); });
        // Opens the chooser on the item's font. An empty font name or a zero size falls back to
        // the ingredient print font, and bold, italic and underline are stored as -1 for on and 0
        // for off.
        connect(r.font, &QPushButton::clicked, this, [this, i] {
            Settings& st = session_.settings;
            auto k = static_cast<std::size_t>(i);
            QFont f(to_qstring(st.header_item_font[k].empty() ? st.ingredient_print_font_name : st.header_item_font[k]));
            f.setPointSizeF(st.header_item_size[k] == 0 ? st.ingredient_print_font_size : st.header_item_size[k]);
            f.setBold(st.header_item_bold[k] == -1);
            f.setItalic(st.header_item_italic[k] == -1);
            f.setUnderline(st.header_item_underline[k] == -1);
            auto chosen = font_chooser()({f, stored_colour(st.header_item_color[k])},
                                         QStringLiteral("Select Font for ") + rows_[k].name->text(), this);
            // A cancelled chooser leaves every font setting unchanged.
            if (!chosen) return;
            st.header_item_font[k] = from_qstring(chosen->font.family());
            st.header_item_size[k] = static_cast<float>(chosen->font.pointSizeF());
            st.header_item_bold[k] = chosen->font.bold() ? -1 : 0;
            st.header_item_italic[k] = chosen->font.italic() ? -1 : 0;
            st.header_item_underline[k] = chosen->font.underline() ? -1 : 0;
            st.header_item_color[k] = colour_to_store(chosen->colour);
            // Strikethrough is not stored at all; the message only tells the user it is dropped.
            if (chosen->font.strikeOut())
                prompter_.inform("Information", "Font Strikethrough is not supported in the custom header section. "
                                                "This attribute will be set to false.");
            show_names();
            redraw();
        });
    }
    v->addLayout(grid);
    sample_ = named(new QLabel(this), "pic_sample");
    sample_->setFrameShape(QFrame::Box);
    sample_->setMinimumHeight(140);
    sample_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    v->addWidget(sample_);
    lbl_note_ = named(new QLabel(QStringLiteral("Click on each Header Item name in the order that you want it to "
                                                "appear in the Recipe Header."), this), "lbl_note");
    lbl_note_->setWordWrap(true);
    lbl_note_->hide();
    v->addWidget(lbl_note_);
    auto* buttons = new QHBoxLayout();
    cmd_ok_ = named(new QPushButton(QStringLiteral("&OK"), this), "cmd_ok");
    cmd_order_ = named(new QPushButton(QStringLiteral("&Re-order"), this), "cmd_order");
    auto* help = named(new QPushButton(QStringLiteral("&Help"), this), "cmd_help");
    buttons->addStretch();
    for (QPushButton* b : {cmd_ok_, cmd_order_, help}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);
    connect(cmd_ok_, &QPushButton::clicked, this, &HeaderDesigner::accept);
    connect(help, &QPushButton::clicked, this, [] { open_help(help_topic::print_options); });
    // The same button starts and stops ordering. While ordering, the sample is hidden, OK is
    // disabled and the names are highlighted so that clicks on them record the new order.
    connect(cmd_order_, &QPushButton::clicked, this, [this] {
        if (!ordering_) {
            ordering_ = true;
            placed_ = 0;
            sample_->hide();
            lbl_note_->show();
            cmd_order_->setText(QStringLiteral("&Cancel"));
            cmd_ok_->setEnabled(false);
            for (Row& r : rows_) r.name->setStyleSheet(QStringLiteral("color: green; background: white;"));
        } else {
            // Pressing the button again during ordering counts as cancelling it.
            end_order_mode(true);
        }
    });
    show_names();
    redraw();
}

// Labels each item with its place in header_item_order, formatted by numeric_item and trimmed,
// such as "Category(3)". Each font button shows its font name, size and styles.
void HeaderDesigner::show_names() {
    const Settings& s = session_.settings;
    for (int place = 0; place < 5; ++place) {
        int item = s.header_item_order[static_cast<std::size_t>(place)];
        // An order entry outside 0..4 is skipped, and that item's name keeps its previous text.
        if (item < 0 || item > 4) continue;
        rows_[static_cast<std::size_t>(item)].name->setText(QString::fromLatin1(kItemNames[item]) + QStringLiteral("(") +
                                                            QString::fromStdString(trim_trailing_spaces(numeric_item(place + 1))) +
                                                            QStringLiteral(")"));
    }
    for (int i = 0; i < 5; ++i) {
        auto u = static_cast<std::size_t>(i);
        // An empty font name shows the ingredient print font's name, but the stored size is shown
        // as it is.
        QString t = to_qstring(s.header_item_font[u].empty() ? s.ingredient_print_font_name : s.header_item_font[u]) +
                    QStringLiteral(" ") + QString::number(s.header_item_size[u]);
        if (s.header_item_bold[u] == -1) t += QStringLiteral(" Bold");
        if (s.header_item_italic[u] == -1) t += QStringLiteral(" Italic");
        if (s.header_item_underline[u] == -1) t += QStringLiteral(" Und");
        rows_[u].font->setText(t);
    }
}

// While ordering, each click places the clicked item next, so clicking Serves first labels it
// "Serves( 1)". Clicking a name that is already placed records it again. The fifth click stores
// the new order and ends ordering.
void HeaderDesigner::item_clicked(int item) {
    if (!ordering_) return;
    // Clicks are recorded in new_order_ only; the stored order changes only after all five places
    // are filled.
    new_order_[static_cast<std::size_t>(placed_)] = static_cast<std::int16_t>(item);
    ++placed_;
    rows_[static_cast<std::size_t>(item)].name->setText(QString::fromLatin1(kItemNames[item]) + QStringLiteral("( ") +
                                                        QString::number(placed_) + QStringLiteral(")"));
    if (placed_ == 5) {
        session_.settings.header_item_order = new_order_;
        end_order_mode(false);
    }
}

void HeaderDesigner::end_order_mode(bool cancelled) {
    Settings& s = session_.settings;
    // A cancel after one to four clicks falls back to the order 0..4. A cancel before any click
    // keeps the stored order.
    if (cancelled && placed_ > 0 && placed_ < 5) {
        prompter_.ask({"Incomplete Order", "Item order is not complete.  The order will default to Sequential.",
                       Icon::Warning, Buttons::Ok, 0, true});
        s.header_item_order = {0, 1, 2, 3, 4};
    }
    // Leaves ordering mode: restores the sample, the button text and the name styles, then shows
    // the names and redraws.
    ordering_ = false;
    placed_ = 0;
    lbl_note_->hide();
    sample_->show();
    cmd_order_->setText(QStringLiteral("&Order"));
    cmd_ok_->setEnabled(true);
    for (Row& r : rows_) r.name->setStyleSheet(QString());
    show_names();
    redraw();
}

// Renders the header from the window's current boxes onto a preview image. It works on a copy of
// the settings, so unconfirmed edits never reach the stored settings.
void HeaderDesigner::redraw() {
    // The header laid out from the window's boxes, at 0.7 of its printed size.
    Settings s = session_.settings;
    for (int i = 0; i < 5; ++i) {
        auto u = static_cast<std::size_t>(i);
        const Row& r = rows_[u];
        // Rows not yet created during construction have no print box; stopping here keeps a redraw
        // fired mid-construction from reading them.
        if (!r.print) return;
        s.header_item_print[u] = r.print->isChecked() ? 1 : 0;
        s.header_item_center[u] = r.center->isChecked() ? 1 : 0;
        s.header_item_blank_line[u] = r.blank->isChecked() ? 1 : 0;
        s.header_item_crlf[u] = r.crlf->isChecked() ? 1 : 0;
        s.header_item_pos[u] = static_cast<float>(r.pos->text().toDouble());
    }
    // The sample always shows the custom header in Normal format, starting 0.25 inch from the top,
    // whatever the stored choices are.
    s.use_custom_header = 1;
    s.print_format = 0;
    s.top_margin = 0.25f;
    const double scale = 0.7;
    // The surface is the right margin plus 0.3 inch wide and 2.2 inches tall, drawn at 0.7 scale.
    PreviewSurface surface(QSizeF(s.right_margin + 0.3, 2.2), scale);
    CurrentRecipe sample;
    sample.name = "Recipe Name";
    sample.category = "Category";
    sample.subcategory = "Sub Category";
    sample.serves = "4";
    // An empty header title would draw nothing, so the sample shows the item's own name instead.
    if (s.print_header_title.empty()) s.print_header_title = "Header Title";
    // A prompter that answers Ok to every message, so printing the sample never opens a dialog.
    class Quiet : public Prompter {
    public:
        Answer ask(const Message&) override { return Answer::Ok; }
    } quiet;
    RecipePrinter printer(s, quiet, "");
    QImage img = surface.page();
    printer.print_header_only(surface, sample);
    surface.finish();
    img = surface.page();
    QPainter p(&img);
    p.setFont(QFont(QStringLiteral("Courier New"), 8));
    // Draws ruler digits 0..9 above the header, 1008/15 = 67.2 pixels apart and shifted right by
    // the left margin times the same step. A 0.5 inch margin puts "0" at x = 33.6.
    for (int i = 0; i < 10; ++i)
        p.drawText(QPointF((1008.0 * i + 1008.0 * s.left_margin) / 15 * 1.0, 12), QString::number(i));
    p.end();
    sample_->setPixmap(QPixmap::fromImage(img));
}

// Copies each row's boxes into the settings and saves them. Fonts and order were already stored
// when they were chosen.
void HeaderDesigner::accept() {
    Settings& s = session_.settings;
    for (int i = 0; i < 5; ++i) {
        auto u = static_cast<std::size_t>(i);
        const Row& r = rows_[u];
        s.header_item_print[u] = r.print->isChecked() ? 1 : 0;
        s.header_item_center[u] = r.center->isChecked() ? 1 : 0;
        s.header_item_blank_line[u] = r.blank->isChecked() ? 1 : 0;
        s.header_item_crlf[u] = r.crlf->isChecked() ? 1 : 0;
        s.header_item_pos[u] = static_cast<float>(r.pos->text().toDouble());
    }
    session_.write_settings();
    Dialog::accept();
}

// --- pfonts -----------------------------------------------------------------------

namespace {
// Pointers to the five settings of one print font, so one piece of code can show and change any of
// the four font sets.
struct FontSet {
    std::string* name;
    std::int16_t *size, *bold, *italic;
    std::int32_t* color;
};
// Sets 0..3 are header, ingredient, directions and calorie fonts. Any other value also gives the
// calorie set.
FontSet font_set(Settings& s, int set) {
    switch (set) {
    case 0: return {&s.header_print_font_name, &s.header_print_font_size, &s.header_print_font_bold,
                    &s.header_print_font_italic, &s.header_print_color};
    case 1: return {&s.ingredient_print_font_name, &s.ingredient_print_font_size, &s.ingredient_print_font_bold,
                    &s.ingredient_print_font_italic, &s.ingredient_print_color};
    case 2: return {&s.directions_print_font_name, &s.directions_print_font_size, &s.directions_print_font_bold,
                    &s.directions_print_font_italic, &s.directions_print_color};
    default: return {&s.calorie_print_font_name, &s.calorie_print_font_size, &s.calorie_print_font_bold,
                     &s.calorie_print_font_italic, &s.calorie_print_color};
    }
}
} // namespace

// Each font set has a checkbox that works as a button and a framed label showing the current font
// in its colour. Checking the box, or clicking the label, opens the chooser.
PrintFontsWindow::PrintFontsWindow(Session& session, Prompter& prompter, QWidget* parent)
    : Dialog(session.settings, "pfonts", QStringLiteral("Select Recipe Print Fonts"), help_topic::print_options, parent),
      session_(session), prompter_(prompter) {
    auto* grid = new QGridLayout(this);
    const char* captions[4] = {"Header Font:", "&Ingredient Font:", "&Directions Font:", "&Calorie Font:"};
    const char* names[4] = {"chk_header", "chk_ingredient", "chk_directions", "chk_calorie"};
    for (int i = 0; i < 4; ++i) {
        auto u = static_cast<std::size_t>(i);
        buttons_[u] = named(new QCheckBox(QString::fromLatin1(captions[i]), this), names[i]);
        labels_[u] = named(new QLabel(this), QStringLiteral("lbl_font_%1").arg(i));
        labels_[u]->setFrameShape(QFrame::Box);
        labels_[u]->setMinimumWidth(280);
        // Label clicks come through eventFilter, which clicks the matching checkbox.
        labels_[u]->installEventFilter(this);
        grid->addWidget(buttons_[u], i, 0);
        grid->addWidget(labels_[u], i, 1);
        // Only a click that checks the box opens the chooser. choose() unchecks the box again
        // afterwards, so the next click checks it again.
        connect(buttons_[u], &QCheckBox::clicked, this, [this, i](bool on) {
            if (on) choose(i);
        });
        show_set(i);
    }
    // With the 10-column nutrition report the calorie font cannot be changed, which matches the
    // fixed printer font that option's description gives.
    if (session_.settings.nutrition_print_option == 4) {
        buttons_[3]->setEnabled(false);
        labels_[3]->setEnabled(false);
    }
    auto* ok = named(new QPushButton(QStringLiteral("&OK"), this), "cmd_ok");
    grid->addWidget(ok, 4, 1, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// A mouse release on an enabled set's label clicks its checkbox, so the label works like the
// checkbox. Events are always passed on to the dialog.
bool PrintFontsWindow::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease)
        for (int i = 0; i < 4; ++i)
            if (o == labels_[static_cast<std::size_t>(i)] && buttons_[static_cast<std::size_t>(i)]->isEnabled())
                buttons_[static_cast<std::size_t>(i)]->click();
    return Dialog::eventFilter(o, e);
}

// Shows a set's font name, size and styles as text, drawn in the set's stored colour.
void PrintFontsWindow::show_set(int set) {
    FontSet f = font_set(session_.settings, set);
    QLabel* l = labels_[static_cast<std::size_t>(set)];
    l->setText(font_set_text(*f.name, *f.size, *f.bold, *f.italic));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, stored_colour(*f.color));
    l->setPalette(p);
}

// Opens the chooser on the set's current font. On OK it stores the family, the size rounded to
// whole points, bold and italic as -1 or 0, and the colour, then refreshes the label.
void PrintFontsWindow::choose(int set) {
    FontSet f = font_set(session_.settings, set);
    QFont initial(to_qstring(*f.name));
    initial.setPointSize(*f.size);
    // Any non-zero stored value counts as on when read, although this window writes -1 for on.
    initial.setBold(*f.bold != 0);
    initial.setItalic(*f.italic != 0);
    auto chosen = font_chooser()({initial, stored_colour(*f.color)}, QStringLiteral("Printer Fonts"), this);
    if (chosen) {
        *f.name = from_qstring(chosen->font.family());
        *f.size = static_cast<std::int16_t>(std::lround(chosen->font.pointSizeF()));
        *f.bold = chosen->font.bold() ? -1 : 0;
        *f.italic = chosen->font.italic() ? -1 : 0;
        *f.color = colour_to_store(chosen->colour);
        // Underline and strikethrough are not stored; the message only tells the user they are
        // dropped.
        if (chosen->font.strikeOut() || chosen->font.underline())
            prompter_.inform("Information", "Font Strikethrough and Underlining are not supported on the printed "
                                            "recipe. These attributes will be set to false.");
        show_set(set);
    }
    // The checkbox is unchecked whether the chooser was accepted or cancelled, so it always acts
    // as a push button.
    buttons_[static_cast<std::size_t>(set)]->setChecked(false);
}

} // namespace sap
