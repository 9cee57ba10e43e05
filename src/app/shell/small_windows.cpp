/*
 * Builds the program's small dialogs on Dialog: the init and closing progress windows, the
 * disclaimer, the user-name prompt, delete protection and About, plus the shared program icon.
 * Each constructor builds its controls with object names and wires them with lambdas. The
 * disclaimer and name dialogs write straight into the Settings they are given by reference, and
 * leave saving to the caller. The protection dialog hands every decision to ProtectionSteps and
 * only shows its results and saves the settings.
 */
#include "shell/small_windows.hpp"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "help/help_viewer.hpp"
#include "shell/qtext.hpp"

namespace sap {

namespace {
// Buttons get an object name from a Latin-1 name so they can be found by that name.
QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// A null name leaves the object name unset, as for the About window's captions.
QLabel* label(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    if (name) l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Shown read-only through QString::fromLatin1.
const char* kDisclaimer =
    "By using The Saporia Software, I am agreeing that the Author/Developer of The Saporia cannot be held "
    "responsible for any weight gain or loss, or any health problems that may arise from the use of this program "
    "and its many functions.  I understand that The Saporia is simply a content manager, and that the "
    "Author/Developer of The Saporia has no control over the recipes that I may enter and that I may try.  I also "
    "understand that the Author/Developer has no control over the data that I may input into the nutrition "
    "calculator, and that the Author/Developer cannot be held responsible for any health problems or weight "
    "gain/loss from the use of this or any other program function. I also understand that the recipes included "
    "with The Saporia have not been tested by the Author/Developer of The Saporia, and are not endorsed by the "
    "Author/Developer of The Saporia.  They are included so that the user can test all of the program functions "
    "without having to key in dozens of recipes.  I agree that I am using these recipes at my own risk.";
} // namespace

// --- init --------------------------------------------------------------------

InitWindow::InitWindow(const Settings& s, QWidget* parent)
    : Dialog(s, "init", QStringLiteral("The Saporia 2000"), help_topic::starting, parent) {
    auto* layout = new QVBoxLayout(this);
    // Sized to its contents: nothing in it gains from a bigger window.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* text = label(this, "lbl_init", QStringLiteral("Initializing Program.  Please wait...."));
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    // 0 to 100 matches the percent that Program::start passes in.
    bar_->setRange(0, 100);
    layout->addWidget(bar_);
    setWindowIcon(program_icon());
    setMinimumWidth(360);
}

// QProgressBar leaves its value unchanged for numbers outside 0..100.
void InitWindow::set_progress(int percent) { bar_->setValue(percent); }

// --- agree -------------------------------------------------------------------

DisclaimerDialog::DisclaimerDialog(Settings& s, QWidget* parent)
    : Dialog(s, "agree", QStringLiteral("Software Agreement"), help_topic::starting, parent), s_(s) {
    auto* layout = new QVBoxLayout(this);
    auto* text = new QPlainTextEdit(QString::fromLatin1(kDisclaimer), this);
    text->setObjectName(QStringLiteral("txt_agreement"));
    text->setReadOnly(true);
    layout->addWidget(text, 1);
    // The long choice wraps in a label beside its button; a click on the label chooses it.
    opt_yes = new QRadioButton(this);
    opt_yes->setObjectName(QStringLiteral("opt_yes"));
    auto* yes_text = new QLabel(
        QStringLiteral("Yes, by using The Saporia I agree to the above statement that relieves the program Author "
                       "from any responsibility for my health, weight gain or weight loss."),
        this);
    yes_text->setObjectName(QStringLiteral("lbl_yes"));
    yes_text->setWordWrap(true);
    // Releases on the label pass through eventFilter, which clicks opt_yes.
    yes_text->installEventFilter(this);
    // The button has no text of its own, so the label's text becomes its accessible name.
    opt_yes->setAccessibleName(yes_text->text());
    opt_no = new QRadioButton(QStringLiteral("No, I do not agree"), this);
    opt_no->setObjectName(QStringLiteral("opt_no"));
    // Neither choice is made at first; exclusivity is kept by hand.
    opt_yes->setAutoExclusive(false);
    opt_no->setAutoExclusive(false);
    chk_agree = new QCheckBox(QStringLiteral("I agree.  Do not show this agreement again."), this);
    chk_agree->setObjectName(QStringLiteral("chk_agree"));
    // Program::start only opens this dialog while the value is 0, so there the box starts clear.
    chk_agree->setChecked(s.disclaimer_accepted == 1);
    cmd_ok = button(this, "cmd_ok", QStringLiteral("&Ok"));
    // Stays disabled until one of the three click handlers below enables it.
    cmd_ok->setEnabled(false);
    cmd_ok->setDefault(true);
    auto* yes_row = new QHBoxLayout();
    yes_row->addWidget(opt_yes, 0, Qt::AlignTop);
    yes_row->addWidget(yes_text, 1);
    layout->addLayout(yes_row);
    layout->addWidget(opt_no);
    layout->addWidget(chk_agree);
    auto* row = new QHBoxLayout();
    row->addStretch();
    row->addWidget(cmd_ok);
    row->addStretch();
    layout->addLayout(row);

    // Auto-exclusivity is off, so each answer unchecks the other by hand.
    connect(opt_yes, &QRadioButton::clicked, this, [this] {
        opt_yes->setChecked(true);
        opt_no->setChecked(false);
        cmd_ok->setEnabled(true);
    });
    connect(opt_no, &QRadioButton::clicked, this, [this] {
        opt_no->setChecked(true);
        opt_yes->setChecked(false);
        // Clearing the box fires toggled, which sets disclaimer_accepted back to 0.
        chk_agree->setChecked(false);
        cmd_ok->setEnabled(true);
    });
    // Checking the box also picks Yes. Clearing it unchecks Yes without picking No, so refused()
    // stays false.
    connect(chk_agree, &QCheckBox::clicked, this, [this](bool checked) {
        cmd_ok->setEnabled(true);
        if (checked) {
            opt_yes->setChecked(true);
            opt_no->setChecked(false);
        } else {
            opt_yes->setChecked(false);
        }
    });
    // toggled also fires on changes made in code, such as the No handler's, so the setting follows
    // the box however it changes.
    connect(chk_agree, &QCheckBox::toggled, this, [this](bool checked) { s_.disclaimer_accepted = checked ? 1 : 0; });
    // Ok gives Rejected only when No is checked.
    connect(cmd_ok, &QPushButton::clicked, this, [this] { done(refused() ? QDialog::Rejected : QDialog::Accepted); });
    resize(600, 440);
}

bool DisclaimerDialog::refused() const { return opt_no->isChecked(); }

bool DisclaimerDialog::eventFilter(QObject* o, QEvent* e) {
    // The label is recognised by its object name. Acting on release, not press, matches a normal
    // click. Returning true stops the event there.
    if (o->objectName() == QLatin1String("lbl_yes") && e->type() == QEvent::MouseButtonRelease) {
        opt_yes->click();
        return true;
    }
    return Dialog::eventFilter(o, e);
}

// Program::start then sees refused() true and ends the program.
void DisclaimerDialog::closeEvent(QCloseEvent* e) {
    // Closing the window without an answer is not agreeing.
    opt_no->setChecked(true);
    opt_yes->setChecked(false);
    Dialog::closeEvent(e);
}

// --- Closing -----------------------------------------------------------------

ClosingWindow::ClosingWindow(const Settings& s, QWidget* parent)
    : Dialog(s, "Closing", QStringLiteral("Closing Program"), help_topic::starting, parent) {
    auto* layout = new QVBoxLayout(this);
    // Sized to its contents: nothing in it gains from a bigger window.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* text = label(this, "lbl_closing", QStringLiteral("Ending Program.  Cleaning up....."));
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    status_ = label(this, "lbl_status", QString());
    status_->setAlignment(Qt::AlignCenter);
    layout->addWidget(status_);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    bar_->setRange(0, 100);
    // Hidden until the first set_progress call, so a status-only close shows no empty bar.
    bar_->hide();
    layout->addWidget(bar_);
    setMinimumWidth(360);
}

void ClosingWindow::set_status(const QString& text) { status_->setText(text); }

void ClosingWindow::set_progress(int percent) {
    bar_->show();
    bar_->setValue(percent);
}

// --- getname -----------------------------------------------------------------

NameDialog::NameDialog(Settings& s, QLabel* banner, QWidget* parent)
    : Dialog(s, "getname", QStringLiteral("Customize The Saporia"), help_topic::user_name, parent),
      s_(s),
      banner_(banner),
      remembered_(banner->text()) {
    auto* layout = new QVBoxLayout(this);
    // Sized to its contents: nothing in it gains from a bigger window.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(label(this, "lbl_prompt", QStringLiteral("Enter Your Name Here !")));
    // remembered_ keeps this starting text so Cancel can restore it.
    txt_name = new QLineEdit(banner->text(), this);
    txt_name->setObjectName(QStringLiteral("txt_name"));
    layout->addWidget(txt_name);
    auto* row = new QHBoxLayout();
    auto* ok = button(this, "cmd_ok", QStringLiteral("&OK"));
    auto* cancel = button(this, "cmd_cancel", QStringLiteral("&Cancel"));
    ok->setDefault(true);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    // The banner follows every keystroke, so the name shows live while typing.
    connect(txt_name, &QLineEdit::textChanged, banner_, &QLabel::setText);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(380);
}

// Cancel first puts back the remembered banner. Either way trailing spaces are cut and an empty
// name becomes the default: "Ann  " gives "Ann", and "   " gives kDefaultUserName. The result goes
// to both the banner and the settings, converted to Windows-1252. Nothing is written to disk here.
void NameDialog::done(int r) {
    if (r != QDialog::Accepted) banner_->setText(remembered_);
    QString text = banner_->text();
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    if (text.isEmpty()) text = QString::fromLatin1(kDefaultUserName);
    banner_->setText(text);
    s_.user_name = from_qstring(text);
    Dialog::done(r);
}

// --- delprot -----------------------------------------------------------------

ProtectionDialog::ProtectionDialog(Session& session, Prompter& prompter, QWidget* parent)
    : Dialog(session.settings, "delprot", QStringLiteral("Delete Protection"), help_topic::protection, parent),
      session_(session),
      prompter_(prompter),
      steps_(session.settings) {
    auto* layout = new QVBoxLayout(this);
    // Sized to its contents: nothing in it gains from a bigger window.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    lbl_status_ = label(this, "lbl_status", QString());
    QFont f = lbl_status_->font();
    f.setBold(true);
    lbl_status_->setFont(f);
    layout->addWidget(lbl_status_);
    lbl_prompt_ = label(this, "lbl_prompt", QString());
    layout->addWidget(lbl_prompt_);
    txt_password = new QLineEdit(this);
    txt_password->setObjectName(QStringLiteral("txt_password"));
    txt_password->setEchoMode(QLineEdit::Password);
    layout->addWidget(txt_password);
    chk_change = new QCheckBox(QStringLiteral("Change Password"), this);
    chk_change->setObjectName(QStringLiteral("chk_change"));
    layout->addWidget(chk_change);
    auto* row = new QHBoxLayout();
    cmd_accept = button(this, "cmd_accept", QStringLiteral("&Accept"));
    auto* help = button(this, "cmd_help", QStringLiteral("&Help"));
    auto* cancel = button(this, "cmd_cancel", QStringLiteral("&Cancel"));
    cmd_accept->setDefault(true);
    row->addWidget(cmd_accept);
    row->addWidget(help);
    row->addWidget(cancel);
    layout->addLayout(row);
    connect(cmd_accept, &QPushButton::clicked, this, &ProtectionDialog::accept_password);
    // Enter reaches Accept as the default button, and only so: a second
    // connection would verify the emptied box at once.
    connect(help, &QPushButton::clicked, this, [] { open_help(help_topic::protection); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Switching modes clears any half-typed password and lets ProtectionSteps choose the new
    // status and prompt.
    connect(chk_change, &QCheckBox::clicked, this, [this](bool checked) {
        steps_.set_change(checked);
        txt_password->clear();
        refresh();
    });
    refresh();
    setMinimumWidth(340);
}

void ProtectionDialog::refresh() {
    lbl_status_->setText(to_qstring(steps_.status_text()));
    lbl_prompt_->setText(to_qstring(steps_.prompt()));
    chk_change->setEnabled(steps_.change_enabled());
    // Blocks the box's signals while its check state is set from ProtectionSteps.
    QSignalBlocker block(chk_change);
    chk_change->setChecked(steps_.change_checked());
    // Focus goes back to the password box after each step.
    txt_password->setFocus();
}

// ProtectionSteps checks the entry, may prompt, and says whether to clear the box, save the
// settings and close. A failed save is reported and does not stop the step. Unless it says Close,
// refresh shows the next status and prompt.
void ProtectionDialog::accept_password() {
    auto out = steps_.accept(from_qstring(txt_password->text()), prompter_);
    if (out.clear_box) txt_password->clear();
    if (out.settings_changed) {
        try {
            session_.write_settings();
        } catch (const std::exception& e) {
            prompter_.inform("Error", std::string("The settings could not be saved: ") + e.what(), Icon::Error);
        }
    }
    if (out.after == ProtectionSteps::After::Close) {
        accept();
        return;
    }
    refresh();
}

// --- frmabout ----------------------------------------------------------------

namespace {
// A label that runs on_click on a left-button release, and does nothing while on_click is empty.
class ClickLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> on_click;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && on_click) on_click();
    }
};
} // namespace

AboutDialog::AboutDialog(const Settings& s, const std::string& program_dir, Prompter& prompter, QWidget* parent)
    : Dialog(s, "frmabout", QStringLiteral("About"), help_topic::about, parent) {
    auto* layout = new QGridLayout(this);
    // Sized to its contents: nothing in it gains from a bigger window.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* icon = label(this, "pic_icon", QString());
    icon->setPixmap(program_icon().pixmap(64, 64));
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    auto* name = label(this, "lbl_title", QStringLiteral("The Saporia 2000"));
    QFont f = name->font();
    // Scales the inherited size: a 10-point font becomes 16 points, in bold.
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    name->setFont(f);
    layout->addWidget(name, 0, 1);
    auto* version = new ClickLabel(QStringLiteral("Version 5.3"), this);
    version->setObjectName(QStringLiteral("lbl_version"));
    version->setCursor(Qt::PointingHandCursor);
    // Captures prompter by reference, so the prompter has to outlive the dialog.
    version->on_click = [&prompter] { prompter.inform("KBX32", "Internal Version 5.32", Icon::Information); };
    layout->addWidget(version, 1, 1);
    auto* where = new QGridLayout;
    // Puts a caption and a mouse-selectable path on one row of the inner grid, so the path can be
    // copied.
    auto add_place = [&](int row, const char* control, const QString& caption, const std::string& dir) {
        where->addWidget(label(this, nullptr, caption), row, 0, Qt::AlignTop);
        auto* value = label(this, control, to_qstring(dir));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        where->addWidget(value, row, 1);
    };
    add_place(0, "lbl_program_dir", QStringLiteral("Program files:"), program_dir);
    add_place(1, "lbl_cookbook_dir", QStringLiteral("Cookbook:"), s.cookbook_dir);
    layout->addLayout(where, 2, 1);
    auto* ok = button(this, "cmd_ok", QStringLiteral("&Ok"));
    ok->setDefault(true);
    layout->addWidget(ok, 3, 1, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// Loads seven sizes from resources under one icon. Qt picks the closest size for each use, so the
// About window's 64 by 64 pixmap comes from icon-64.
QIcon program_icon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/icon-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace sap
