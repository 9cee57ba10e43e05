/*
 * Builds the Import window and drives an Importer from it. start reads the option boxes once and
 * wraps the outer Prompter in a WindowPrompter, so the per-recipe question is answered by the
 * window's own Yes and No buttons; it then runs import_file synchronously. The Importer calls
 * progress between steps; progress refreshes the recipe fields and processes events, which it does
 * only now and then under Express. state_ carries the user's answer (Waiting, Yes, No or Cancel)
 * from the button slots into the running import, and running_ and started_ decide how Cancel
 * closes the window. finish shows the summary and then either closes the window or leaves it open
 * with Report.
 */
#include "exchange/import_window.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "exchange/file_chooser.hpp"
#include "exchange/import_report_window.hpp"
#include "exchange/window_look.hpp"
#include "help/help_viewer.hpp"
#include "shell/named.hpp"
#include "shell/qtext.hpp"

namespace sap {

namespace {

// This makes a read-only value field: text interaction is off, the background is filled, and the
// width is at least 60 pixels.
QLabel* value_label(QWidget* parent, const char* name, const QString& text) {
    auto* l = named(new QLabel(text, parent), name);
    l->setProperty("framed", true);
    l->setAutoFillBackground(true);
    l->setMinimumWidth(60);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

QString qs(std::string_view s) { return to_qstring(std::string(s)); }

} // namespace

// Answers the question asked per recipe with the window's own label and
// buttons; every other message goes to the program's message boxes.
class ImportWindow::WindowPrompter : public Prompter {
public:
    WindowPrompter(ImportWindow& w, Prompter& outer) : w_(w), outer_(outer) {}
    Answer ask(const Message& m) override {
        // The question is recognised by exact title and text. If the Importer's wording changes,
        // the question falls through to a message box.
        if (m.title == kImportCaption && m.text == kImportThisRecipe) return w_.ask_this_recipe();
        // This message still goes to the outer prompter, but it sets fatal_, which makes finish
        // leave the window open.
        if (m.title == kNotDelimitedTitle) w_.fatal_ = true;
        return outer_.ask(m);
    }

private:
    ImportWindow& w_;
    Prompter& outer_;
};

ImportWindow::ImportWindow(Session& session, Prompter& prompter, const QString& path, bool track, QWidget* parent)
    : Dialog(session.settings, "Import", qs(kImportCaption), help_topic::importing, parent),
      session_(session),
      prompter_(prompter),
      path_(path),
      track_(track) {
    auto* layout = new QVBoxLayout(this);

    lbl_intro = named(new QLabel(qs(kImportIntro), this), "lbl_intro");
    QFont big = lbl_intro->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    lbl_intro->setFont(big);
    lbl_intro->setAlignment(Qt::AlignCenter);
    QSizePolicy intro_policy = lbl_intro->sizePolicy();
    // Keeping the size when hidden means hiding the intro in start does not shrink the window.
    intro_policy.setRetainSizeWhenHidden(true);
    lbl_intro->setSizePolicy(intro_policy);
    layout->addWidget(lbl_intro);
    lbl_status = named(new QLabel(qs(kImportStatusStart), this), "lbl_status");
    lbl_status->setAlignment(Qt::AlignCenter);
    layout->addWidget(lbl_status);
    auto* file = named(new QLabel(path, this), "lbl_file");
    file->setAlignment(Qt::AlignCenter);
    file->setToolTip(path);
    file->setWordWrap(true);
    layout->addWidget(file);

    auto* options = named(new QGroupBox(QStringLiteral("Options"), this), "fra_options");
    auto* og = new QGridLayout(options);
    chk_non_stop = named(new QCheckBox(QStringLiteral("Non Stop mode"), options), "chk_non_stop");
    chk_non_stop->setChecked(true);
    chk_updcat = named(new QCheckBox(QStringLiteral("Auto Update Category List"), options), "chk_updcat");
    chk_updcat->setChecked(true);
    Check1 = named(new QCheckBox(QStringLiteral("Stop on Duplicate Names"), options), "Check1");
    chk_express = named(new QCheckBox(QStringLiteral("Use Express Import"), options), "chk_express");
    og->addWidget(chk_non_stop, 0, 0);
    og->addWidget(chk_updcat, 0, 1);
    og->addWidget(Check1, 1, 0);
    og->addWidget(chk_express, 1, 1);
    layout->addWidget(options);

    auto* recipe = named(new QGroupBox(QStringLiteral("Recipe"), this), "fra_recipe");
    auto* rg = new QGridLayout(recipe);
    lbl_rn = value_label(recipe, "lbl_rn", QString());
    // The name field is wide enough for 40 'N' characters, so long names do not resize the layout.
    lbl_rn->setMinimumWidth(lbl_rn->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('N'))));
    lbl_cat = value_label(recipe, "lbl_cat", QString());
    lbl_subcat = value_label(recipe, "lbl_subcat", QString());
    lbl_serves = value_label(recipe, "lbl_serves", QStringLiteral("0"));
    lbl_imported = value_label(recipe, "lbl_imported", QStringLiteral("0"));
    lbl_tr = value_label(recipe, "lbl_tr", QStringLiteral("0"));
    for (QLabel* l : {lbl_serves, lbl_imported, lbl_tr}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rg->addWidget(new QLabel(QStringLiteral("Recipe Name:"), recipe), 0, 0);
    rg->addWidget(lbl_rn, 0, 1, 1, 3);
    rg->addWidget(new QLabel(QStringLiteral("Category:"), recipe), 1, 0);
    rg->addWidget(lbl_cat, 1, 1);
    rg->addWidget(new QLabel(QStringLiteral("Sub Category:"), recipe), 1, 2);
    rg->addWidget(lbl_subcat, 1, 3);
    rg->addWidget(new QLabel(QStringLiteral("Serves:"), recipe), 2, 0);
    rg->addWidget(lbl_serves, 2, 1);
    rg->addWidget(new QLabel(QStringLiteral("Recipes Imported:"), recipe), 3, 0);
    rg->addWidget(lbl_imported, 3, 1);
    rg->addWidget(new QLabel(QStringLiteral("Recipes in Cookbook:"), recipe), 3, 2);
    rg->addWidget(lbl_tr, 3, 3);
    rg->setColumnStretch(1, 1);
    rg->setColumnStretch(3, 1);
    layout->addWidget(recipe);

    Label8 = named(new QLabel(qs(kExpressNotice), this), "Label8");
    Label8->setAlignment(Qt::AlignCenter);
    QFont bold = Label8->font();
    bold.setBold(true);
    Label8->setFont(bold);
    Label8->hide();
    layout->addWidget(Label8);

    // The question per recipe: hidden until a recipe waits for it.
    auto* ask = new QHBoxLayout();
    lbl_itr = named(new QLabel(qs(kImportThisRecipe), this), "lbl_itr");
    lbl_itr->setFont(bold);
    // The blink shortens the caption; a fixed width keeps the buttons still.
    lbl_itr->setMinimumWidth(lbl_itr->fontMetrics().horizontalAdvance(lbl_itr->text()) + 8);
    cmd_yes = named(new QPushButton(QStringLiteral("&Yes"), this), "cmd_yes");
    cmd_no = named(new QPushButton(QStringLiteral("&No"), this), "cmd_no");
    ask->addStretch();
    ask->addWidget(lbl_itr);
    ask->addWidget(cmd_yes);
    ask->addWidget(cmd_no);
    ask->addStretch();
    layout->addLayout(ask);
    // Hidden controls keep their room so the window does not jump.
    for (QWidget* w : std::initializer_list<QWidget*>{lbl_itr, cmd_yes, cmd_no, Label8}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
        w->hide();
    }

    auto* buttons = new QHBoxLayout();
    cmd_start = named(new QPushButton(QStringLiteral("&Start"), this), "cmd_start");
    cmd_start->setDefault(true);
    cmd_cancel = named(new QPushButton(QStringLiteral("&Cancel"), this), "cmd_cancel");
    buttons->addStretch();
    buttons->addWidget(cmd_start);
    buttons->addWidget(cmd_cancel);
    cmd_report = named(new QPushButton(QStringLiteral("&Report"), this), "cmd_report");
    cmd_report->hide();
    buttons->addWidget(cmd_report);
    buttons->addStretch();
    layout->addLayout(buttons);

    Timer1 = named(new QTimer(this), "Timer1");
    Timer1->setInterval(kImportBlinkMilliseconds);
    // The blink timer runs from construction. It toggles the caption each interval, but the user
    // only sees this while the question is shown.
    connect(Timer1, &QTimer::timeout, this, [this] {
        lbl_itr->setText(lbl_itr->text() == qs(kImportThisRecipe) ? qs(kImportThisRecipeBlink) : qs(kImportThisRecipe));
    });
    Timer1->start();

    connect(chk_express, &QCheckBox::clicked, this, [this](bool on) {
        // This only warns; both boxes may stay checked, and start clears Check1 when Express is
        // on.
        if (on && Check1->isChecked()) warn_conflict();
    });
    connect(Check1, &QCheckBox::clicked, this, [this](bool on) {
        if (on && chk_express->isChecked()) warn_conflict();
    });
    connect(cmd_start, &QPushButton::clicked, this, &ImportWindow::start);
    connect(cmd_cancel, &QPushButton::clicked, this, &ImportWindow::cancel_pressed);
    connect(cmd_report, &QPushButton::clicked, this, [this] {
        DialogFileChooser dialogs;
        // files_ can be null, in which case the report uses the program's own dialogs through a
        // local chooser.
        ImportReportWindow report(session_.settings, prompter_, files_ ? *files_ : dialogs, summary_,
                                  from_qstring(path_), this);
        report.exec();
    });
    // These set state_, which ends the waiting loop in ask_this_recipe.
    connect(cmd_yes, &QPushButton::clicked, this, [this] { state_ = Yes; });
    connect(cmd_no, &QPushButton::clicked, this, [this] { state_ = No; });
    lbl_tr->setText(QString::number(session.book().total_recipes));
    // shown_total_ lets show_recipe repaint the total only when it changes.
    shown_total_ = session.book().total_recipes;
    setMinimumWidth(560);
}

ImportWindow::~ImportWindow() = default;

void ImportWindow::showEvent(QShowEvent* e) {
    Dialog::showEvent(e);
    grey_disabled_text(this);
}

void ImportWindow::warn_conflict() {
    prompter_.inform(std::string(kConflictTitle), std::string(kConflictText), Icon::Warning);
}

void ImportWindow::cancel_pressed() {
    state_ = Cancel;
    // While the import runs it sees the state between lines (or in the
    // question per recipe) and stops; the window closes after it.
    if (running_) return;
    // Before Start, Cancel rejects. After an import, Cancel (labelled Ok when the import
    // completes) accepts.
    if (started_)
        accept();
    else
        QDialog::reject();
}

void ImportWindow::reject() {
    // Escape and the frame's close box are the Cancel button, when it can be pressed.
    if (!cmd_cancel->isEnabled()) return;
    cancel_pressed();
}

void ImportWindow::start() {
    // A second Start is ignored.
    if (started_) return;
    started_ = true;
    ImportOptions options;
    options.non_stop = chk_non_stop->isChecked();
    options.update_categories = chk_updcat->isChecked();
    options.stop_on_duplicates = Check1->isChecked();
    options.express = chk_express->isChecked();
    options.track = track_;
    if (options.express) {
        cmd_cancel->setEnabled(false);
        Label8->show();
        // Express forces Non Stop on and Stop on Duplicates off, which settles the conflict
        // warn_conflict reported.
        chk_non_stop->setChecked(true);
        Check1->setChecked(false);
    }
    // The options are read once; changing them now would change nothing.
    for (QCheckBox* c : {chk_non_stop, chk_updcat, Check1, chk_express}) c->setEnabled(false);
    state_ = Waiting;
    cmd_start->setEnabled(false);
    lbl_intro->hide();

    WindowPrompter asker(*this, prompter_);
    // The asker and the importer live on this stack frame. importer_ points to the importer only
    // until import_file returns, and show_recipe does nothing while it is null.
    Importer importer(session_.store(), options, asker, [this](std::int64_t, std::int64_t) { return progress(); });
    importer_ = &importer;
    running_ = true;
    since_paint_.start();
    // The window must show its new state before an express import holds it still.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    summary_ = importer.import_file(path_.toStdString());
    running_ = false;
    // This runs before importer_ is cleared, so the final counts are shown.
    show_recipe();
    importer_ = nullptr;
    finish();
}

bool ImportWindow::progress() {
    if (chk_express->isChecked()) {
        // Express: no events per line or per recipe; a repaint now and then
        // shows the counts move and keeps the window alive.
        if (since_paint_.elapsed() >= kImportBlinkMilliseconds) {
            show_recipe();
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            since_paint_.restart();
        }
        // An Express import cannot be cancelled from here.
        return true;
    }
    show_recipe();
    // All events are processed, so clicks on Cancel, Yes and No arrive. Returning false asks the
    // importer to stop.
    QApplication::processEvents();
    return state_ != Cancel;
}

void ImportWindow::show_recipe() {
    if (!importer_) return;
    const ImportedRecipe& r = importer_->recipe();
    const ImportSummary& s = importer_->summary();
    // The format line is set once, after the format is known and the file is not refused.
    if (!status_shown_ && s.format != ImportFormat::Unknown && s.format != ImportFormat::ForeignWebPage) {
        lbl_status->setText(QString::fromLatin1(import_status_text(s.format)));
        status_shown_ = true;
    }
    // Each field is repainted only when its text has changed since it was last shown.
    auto update = [](QLabel* l, std::string& shown, const std::string& now) {
        if (shown == now) return;
        shown = now;
        l->setText(to_qstring(now));
    };
    // The name is compared and shown in upper case with trailing spaces trimmed.
    update(lbl_rn, shown_name_, trim_trailing_spaces(upper_case_cp1252(r.name)));
    update(lbl_cat, shown_cat_, r.category);
    update(lbl_subcat, shown_subcat_, r.subcategory);
    update(lbl_serves, shown_serves_, r.serves);
    if (s.imported != shown_imported_) {
        shown_imported_ = s.imported;
        lbl_imported->setText(QString::number(s.imported));
    }
    const int total = session_.book().total_recipes;
    if (total != shown_total_) {
        shown_total_ = total;
        lbl_tr->setText(QString::number(total));
    }
}

Answer ImportWindow::ask_this_recipe() {
    show_recipe();
    state_ = Waiting;
    // This resets the caption, which the blink timer may have left in its other form.
    lbl_itr->setText(qs(kImportThisRecipe));
    lbl_itr->show();
    cmd_yes->show();
    cmd_no->show();
    cmd_yes->setFocus();
    while (state_ == Waiting) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    lbl_itr->hide();
    cmd_yes->hide();
    cmd_no->hide();
    switch (state_) {
    case Yes: return Answer::Yes;
    case No: return Answer::No;
    // Any state but Yes or No, which in practice is Cancel, answers Cancel.
    default: return Answer::Cancel;
    }
}

void ImportWindow::finish() {
    // A file of unknown format or a foreign web page counts as refused, and no summary is shown
    // for it.
    const bool refused = summary_.format == ImportFormat::Unknown || summary_.format == ImportFormat::ForeignWebPage;
    const bool user_cancelled = state_ == Cancel;
    // A refused file, an error and the Cancel button close the window; the
    // fatal ingredient line leaves it open to be read and closed.
    if (!refused) prompter_.ask(import_summary_message(summary_, user_cancelled));
    // The window closes on a refused file, on a cancel, or on a failure that did not come from the
    // not-delimited message.
    if (refused || user_cancelled || (summary_.failed && !fatal_)) {
        accept();
        return;
    }
    Label8->hide();
    state_ = Waiting;
    // Cancel is enabled again because an Express import disabled it.
    cmd_cancel->setEnabled(true);
    cmd_report->show();
    // After the fatal message the window stays open with Report visible, and Cancel keeps its
    // caption.
    if (fatal_) return;
    lbl_intro->setText(qs(kImportComplete));
    lbl_intro->show();
    cmd_cancel->setText(QStringLiteral("&Ok"));
    cmd_cancel->setDefault(true);
    cmd_cancel->setFocus();
    QApplication::beep();
}

Message import_summary_message(const ImportSummary& s, bool cancelled_by_user) {
    // A cancel by the user or by the importer reads as cancelled. Otherwise a failure reads as
    // stopped, and anything else as complete.
    std::string head = cancelled_by_user || s.cancelled ? "The import was cancelled."
                       : s.failed                       ? "The import stopped."
                                                        : "The import is complete.";
    Message m;
    m.title = "Import Summary";
    m.text = head + "\r\n\r\nRecipes imported: " + std::to_string(s.imported) +
             "\r\nRecipes skipped: " + std::to_string(s.skipped) +
             "\r\nRecipes truncated: " + std::to_string(s.truncated);
    // A failure gets the warning icon even when the head says cancelled.
    m.icon = s.failed ? Icon::Warning : Icon::Information;
    m.buttons = Buttons::Ok;
    return m;
}

} // namespace sap
