/*
 * Edits a recipe's directions in a plain text box inside a dialog. Stored text uses CR LF line
 * breaks, while the box holds single LF breaks, so text is converted on the way in (shown_text)
 * and on the way out (stored_text). Every edit in the box reaches changed(), which trims what came
 * in past the length limit and updates the character count. Cut, copy and paste from the menu and
 * from the keyboard all go through take_selection() and paste(), which keep the window's own cut
 * buffer. Date insertion and the spelling check rewrite the box text, and every way of closing the
 * dialog accepts it.
 */
#include "entry/directions_editor.hpp"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include "entry/directions.hpp"
#include "entry/directions_limit.hpp"
#include "entry/entry_widgets.hpp"
#include "entry/spell_window.hpp"
#include "help/help_viewer.hpp"
#include "shell/qtext.hpp"
#include "store/text.hpp"

namespace sap {

namespace {

// The box uses single LF breaks, so for example "a\r\nb" is shown as "a\nb".
QString shown_text(const std::string& stored) {
    QString t = to_qstring(stored);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

// Every LF becomes CR LF, so "a\nb" (3 characters) is stored as "a\r\nb" (4 bytes).
std::string stored_text(QString shown) {
    shown.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return from_qstring(shown);
}

} // namespace

DirectionsEditor::DirectionsEditor(Session& session, Prompter& prompter, const std::string& directions,
                                   QWidget* parent)
    : Dialog(session.settings, "Add_directions", QStringLiteral("Add Directions"), help_topic::directions_editor,
             parent),
      session_(session),
      prompter_(prompter) {
    const Settings& s = session.settings;
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menubar"));
    menuedit_ = bar->addMenu(QStringLiteral("&Edit Options"));
    menuedit_->setObjectName(QStringLiteral("menuedit"));
    // The null entry at index 3 becomes a separator, so editoptions[3] is never connected; the
    // actions at indices 0, 1, 2 and 4 are.
    const char* texts[] = {"&Cut", "C&opy", "&Paste", nullptr, "C&lear Clipboard"};
    const QKeySequence keys[] = {QKeySequence(QStringLiteral("Ctrl+X")), QKeySequence(QStringLiteral("Ctrl+C")),
                                 QKeySequence(QStringLiteral("Ctrl+V")), QKeySequence(), QKeySequence()};
    for (int i = 0; i < 5; ++i) {
        // addSeparator also returns an action, so all five slots are filled and the loop can name
        // each one and set its shortcut.
        editoptions[i] = texts[i] ? menuedit_->addAction(QString::fromLatin1(texts[i])) : menuedit_->addSeparator();
        editoptions[i]->setObjectName(QStringLiteral("editoptions_%1").arg(i));
        editoptions[i]->setShortcut(keys[i]);
    }
    connect(editoptions[0], &QAction::triggered, this, &DirectionsEditor::cut);
    connect(editoptions[1], &QAction::triggered, this, &DirectionsEditor::copy);
    connect(editoptions[2], &QAction::triggered, this, &DirectionsEditor::paste);
    connect(editoptions[4], &QAction::triggered, this, &DirectionsEditor::clear_clipboard);
    // Enabled states are worked out again each time the menu opens, from the selection and
    // clipboard at that moment.
    connect(menuedit_, &QMenu::aboutToShow, this, &DirectionsEditor::update_menu);
    insdate = bar->addAction(QStringLiteral("&Insert Date"));
    insdate->setObjectName(QStringLiteral("insdate"));
    connect(insdate, &QAction::triggered, this, &DirectionsEditor::insert_date);
    outer->setMenuBar(bar);

    outer->addWidget(named_label(this, "Label1", QStringLiteral("Enter Recipe Directions:")));
    txt_directions = new QPlainTextEdit(this);
    txt_directions->setObjectName(QStringLiteral("txt_directions"));
    txt_directions->setFont(settings_font(s.directions_font_name, s.directions_font_size, s.directions_font_bold,
                                          s.directions_font_italic));
    txt_directions->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Trailing spaces are trimmed on load, so directions() can differ from the text passed in even
    // when nothing is edited.
    txt_directions->setPlainText(shown_text(trim_trailing_spaces(directions)));
    // The filter lets eventFilter intercept the box's clipboard keys before the box handles them.
    txt_directions->installEventFilter(this);
    outer->addWidget(txt_directions, 1);

    auto* row = new QHBoxLayout();
    row->addWidget(named_label(this, "Label2", QStringLiteral("Maximum Characters:  6000")));
    row->addSpacing(24);
    row->addWidget(named_label(this, "Label3", QStringLiteral("Entered Characters: ")));
    lbl_charcount_ = named_label(this, "lbl_charcount", QString());
    row->addWidget(lbl_charcount_);
    Label4_ = named_label(this, "Label4", QStringLiteral("Loading Dictionary..."));
    Label4_->setVisible(false);
    row->addWidget(Label4_);
    row->addStretch();
    cmd_spell = named_button(this, "cmd_spell", QStringLiteral("&Spell"));
    auto* help = named_button(this, "cmd_help", QStringLiteral("&Help"));
    auto* done = named_button(this, "cmd_dir_done", QStringLiteral("&Done"));
    row->addWidget(cmd_spell);
    row->addWidget(help);
    row->addWidget(done);
    outer->addLayout(row);

    connect(cmd_spell, &QPushButton::clicked, this, &DirectionsEditor::spell);
    connect(help, &QPushButton::clicked, this, [] { open_help(help_topic::directions_editor); });
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    connect(txt_directions->document(), &QTextDocument::contentsChange, this, &DirectionsEditor::changed);
    lbl_charcount_->setText(QString::number(stored_length()));
    update_menu();
    resize(640, 480);
    txt_directions->setFocus();
}

std::string DirectionsEditor::directions() const { return stored_text(txt_directions->toPlainText()); }

int DirectionsEditor::stored_length() const { return stored_directions_size(txt_directions->toPlainText()); }

void DirectionsEditor::changed(int position, int /*removed*/, int added) {
    // keep_directions_within_limit edits the document, which fires contentsChange again; the flag
    // makes that nested call return at once.
    if (limiting_) return;
    // Typing and pasting stop at the limit: the end of what came in goes.
    limiting_ = true;
    const DirectionsFit fit = keep_directions_within_limit(txt_directions, position, added);
    limiting_ = false;
    lbl_charcount_->setText(QString::number(fit.stored_length));
    // The full message shows when text was cut, or when an addition lands exactly on
    // kMaxDirectionsLength. Deleting at the limit (added 0) shows nothing.
    if (fit.cut || (fit.stored_length == static_cast<int>(kMaxDirectionsLength) && added > 0))
        tell_directions_full(prompter_);
}

void DirectionsEditor::update_menu() {
    const bool selection = txt_directions->textCursor().hasSelection();
    const bool clip = !QApplication::clipboard()->text().isEmpty();
    editoptions[0]->setEnabled(selection);
    editoptions[1]->setEnabled(selection);
    editoptions[2]->setEnabled(clip);
    editoptions[4]->setEnabled(clip);
}

void DirectionsEditor::cut() { take_selection(true); }

void DirectionsEditor::copy() { take_selection(false); }

// The selection goes to both the cut buffer and the clipboard. Afterwards, with no selection left,
// cut and copy are disabled while paste and clear are enabled.
void DirectionsEditor::take_selection(bool remove) {
    QTextCursor c = txt_directions->textCursor();
    if (c.hasSelection()) {
        cut_buffer_ = c.selection().toPlainText();
        QApplication::clipboard()->setText(cut_buffer_);
        if (remove) {
            c.removeSelectedText();
        } else {
            c.clearSelection();
            txt_directions->setTextCursor(c);
        }
    }
    editoptions[0]->setEnabled(false);
    editoptions[1]->setEnabled(false);
    editoptions[2]->setEnabled(true);
    editoptions[4]->setEnabled(true);
    txt_directions->setFocus();
}

// The clipboard wins when it holds text, with CR LF reduced to LF. Otherwise the text kept from
// the last cut or copy is pasted, even after the clipboard was cleared.
void DirectionsEditor::paste() {
    const QString clip = QApplication::clipboard()->text();
    if (!clip.isEmpty()) {
        cut_buffer_ = clip;
        cut_buffer_.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    if (!cut_buffer_.isEmpty()) insert_text(cut_buffer_);
    txt_directions->setFocus();
}

void DirectionsEditor::insert_text(const QString& text) {
    QTextCursor c = txt_directions->textCursor();
    // Inserting fires contentsChange, so pasted text is also held to the length limit by
    // changed().
    c.insertText(text);
    txt_directions->setTextCursor(c);
}

void DirectionsEditor::clear_clipboard() {
    // Answering No leaves the clipboard and menu states unchanged.
    if (!prompter_.yes("Confirmation", "Do you want to clear the Windows Clipboard?")) return;
    QApplication::clipboard()->clear();
    for (int i : {0, 1, 2, 4}) editoptions[i]->setEnabled(false);
}

void DirectionsEditor::insert_date() {
    const QDate today = QDate::currentDate();
    // The stored text decides the outcome. An existing date does nothing, and too little room
    // shows the full message without editing.
    DateInsert d = insert_recipe_date(directions(), today.year(), today.month(), today.day());
    if (d.result == DateInsert::Result::AlreadyDated) return;
    if (d.result == DateInsert::Result::NoRoom) {
        tell_directions_full(prompter_);
        return;
    }
    QTextCursor c(txt_directions->document());
    c.movePosition(QTextCursor::Start);
    // The date line and a break go in at the very start, and changed() still checks the length
    // afterwards.
    c.insertText(to_qstring(recipe_date_line(today.year(), today.month(), today.day())) + QLatin1Char('\n'));
    // The caret is placed at the position insert_recipe_date reported.
    c.setPosition(static_cast<int>(d.caret));
    txt_directions->setTextCursor(c);
    txt_directions->setFocus();
}

void DirectionsEditor::spell() {
    Label4_->setVisible(true);
    // Repainting at once lets the label show before spell_check_window takes over.
    Label4_->repaint();
    // The hourglass shows while the dictionary opens.
    std::optional<std::string> checked = spell_check_window(session_, prompter_, directions(), this);
    Label4_->setVisible(false);
    // An empty result leaves the box as it was. A checked text is converted back to single LF
    // breaks for display.
    if (checked) txt_directions->setPlainText(shown_text(*checked));
    txt_directions->setFocus();
}

bool DirectionsEditor::eventFilter(QObject* o, QEvent* e) {
    // Accepting ShortcutOverride stops the menu shortcut from firing and lets the key arrive as a
    // KeyPress. Returning true for either event keeps the box's own clipboard handling from
    // running.
    if (o == txt_directions && (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride)) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The box's own clipboard keys would bypass the window's cut buffer.
        void (DirectionsEditor::*run)() = nullptr;
        if (k->matches(QKeySequence::Cut)) run = &DirectionsEditor::cut;
        if (k->matches(QKeySequence::Copy)) run = &DirectionsEditor::copy;
        if (k->matches(QKeySequence::Paste)) run = &DirectionsEditor::paste;
        if (run) {
            if (e->type() == QEvent::ShortcutOverride) {
                e->accept();
            } else {
                (this->*run)();
            }
            return true;
        }
    }
    return Dialog::eventFilter(o, e);
}

void DirectionsEditor::keyPressEvent(QKeyEvent* e) {
    // F10 closes the dialog the same way Done does.
    if (e->key() == Qt::Key_F10) {
        accept();
        return;
    }
    Dialog::keyPressEvent(e);
}

// Esc and the close box leave as Done does: the text is never thrown away.
void DirectionsEditor::reject() { accept(); }

} // namespace sap
