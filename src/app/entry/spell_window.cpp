/*
 * Runs a modal spell check over a piece of text. spell_check_window builds a SpellWindow, which
 * opens the dictionary file, seeds it when empty and wraps the text in a SpellCheck. Each Spell
 * Check press asks SpellCheck::next for the next unknown word, selects it in the read-only text
 * view, fills the suggestion list and enables the reply buttons; Accept Change, Ignore and Ignore
 * All each deal with that word and then look for the next one. unknown_ holds the word under
 * review, and the replies do nothing without it. The checked text goes back to the caller only
 * when Done closed the window.
 */
#include "entry/spell_window.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "entry/entry_widgets.hpp"
#include "help/help_viewer.hpp"
#include "shell/qtext.hpp"
#include "store/record_file.hpp"

namespace sap {

namespace {

// Style sheets for lbl_word: yellow while an unknown word is being reviewed, white otherwise.
const QString kYellow = QStringLiteral("background-color: yellow;");
const QString kWhite = QStringLiteral("background-color: white;");

// The text view shows each CR LF pair as a single newline; shown_position converts offsets in the
// checked text to positions in this form.
QString shown(const std::string& text) {
    QString t = to_qstring(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

// Where a byte of the checked text stands in the box, which shows each CR LF
// as one line break.
int shown_position(const std::string& text, std::size_t at) {
    // Counts the CR LF pairs that begin before `at` and subtracts them. For "a\r\nbc", at = 4 (the
    // 'c') counts the pair at 1 and returns 3, which is 'c' in "a\nbc".
    int pairs = 0;
    for (std::size_t i = 0; i + 1 < text.size() && i < at; ++i)
        if (text[i] == '\r' && text[i + 1] == '\n') ++pairs;
    return static_cast<int>(at) - pairs;
}

// The hourglass for the length of a scope.
struct Busy {
    Busy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Busy() { QApplication::restoreOverrideCursor(); }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
};

} // namespace

std::optional<std::string> spell_check_window(Session& session, Prompter& prompter, const std::string& text,
                                              QWidget* parent) {
    // The wait cursor covers only the construction, which opens the dictionary, and it is restored
    // before the error message or exec(). Any std::exception thrown there is reported and gives
    // nullopt. Closing the window without Done also gives nullopt.
    std::unique_ptr<SpellWindow> w;
    try {
        Busy busy;
        w = std::make_unique<SpellWindow>(session, prompter, text, parent);
    } catch (const std::exception& e) {
        prompter.inform("Spell Checker", std::string("The dictionary cannot be opened: ") + e.what(), Icon::Error);
        return std::nullopt;
    }
    w->exec();
    if (!w->done_used()) return std::nullopt;
    return w->checked_text();
}

// Order matters: the dictionary is opened and seeded before SpellCheck uses it, and check_ exists
// before build() reads its text. Exceptions from any of these propagate to spell_check_window.
SpellWindow::SpellWindow(Session& session, Prompter& prompter, const std::string& text, QWidget* parent)
    : Dialog(session.settings, "spell", QString::fromLatin1(kSpellCaption), help_topic::spell_checker, parent),
      session_(session),
      prompter_(prompter) {
    dict_ = std::make_unique<Dictionary>(session.program_dir() + kDictionaryFile);
    seed_dictionary_if_empty(*dict_, prompter_);
    check_ = std::make_unique<SpellCheck>(*dict_, text);
    build();
}

SpellWindow::~SpellWindow() = default;

void SpellWindow::build() {
    const Settings& s = session_.settings;
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout();

    auto* word_row = new QHBoxLayout();
    word_row->addWidget(named_label(this, "Label1", QStringLiteral("Not in Dictionary:")));
    lbl_word = named_label(this, "lbl_word", QString());
    lbl_word->setFrameShape(QFrame::Panel);
    lbl_word->setFrameShadow(QFrame::Sunken);
    lbl_word->setMinimumWidth(180);
    // Event filters: a double-click on lbl_word or txt_change, Enter and the list-moving keys in
    // txt_change, and Enter in lst_words and txt_lookup are all handled in eventFilter.
    lbl_word->setStyleSheet(kWhite);
    lbl_word->installEventFilter(this);
    word_row->addWidget(lbl_word, 1);
    left->addLayout(word_row);

    auto* change_row = new QHBoxLayout();
    auto* change_label = named_label(this, "Label2", QStringLiteral("Change &To:"));
    change_row->addWidget(change_label);
    txt_change = new QLineEdit(this);
    txt_change->setObjectName(QStringLiteral("txt_change"));
    txt_change->setMaxLength(static_cast<int>(kMaxDictionaryWord));
    txt_change->installEventFilter(this);
    change_label->setBuddy(txt_change);
    change_row->addWidget(txt_change, 1);
    left->addLayout(change_row);

    lst_words = new QListWidget(this);
    lst_words->setObjectName(QStringLiteral("lst_words"));
    lst_words->setSelectionMode(QAbstractItemView::SingleSelection);
    lst_words->installEventFilter(this);
    left->addWidget(lst_words, 1);

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Text1->setPlainText(shown(check_->text()));
    left->addWidget(Text1, 2);
    lbl_lookup = named_label(this, "lbl_lookup", QString::fromLatin1(kSpellLookupCaption));
    txt_lookup = new QLineEdit(this);
    txt_lookup->setObjectName(QStringLiteral("txt_lookup"));
    txt_lookup->setMaxLength(static_cast<int>(kMaxDictionaryWord));
    txt_lookup->installEventFilter(this);
    left->addWidget(lbl_lookup);
    left->addWidget(txt_lookup);
    // The lookup row starts hidden; lookup() shows it in place of the text view and show_text()
    // swaps back.
    lbl_lookup->hide();
    txt_lookup->hide();
    // Shown by updating() while the dictionary is being changed.
    lbl_status = named_label(this, "lbl_status", QString::fromLatin1(kSpellUpdating));
    lbl_status->hide();
    left->addWidget(lbl_status);

    auto* checks = new QHBoxLayout();
    chk_confirm = new QCheckBox(QStringLiteral("Add Word Confimation"), this);
    chk_confirm->setObjectName(QStringLiteral("chk_confirm"));
    chk_confirm->setChecked(s.spell_add_confirm != 0);
    chk_frames = new QCheckBox(QStringLiteral("Hide Control Frames"), this);
    chk_frames->setObjectName(QStringLiteral("chk_frames"));
    chk_frames->setChecked(s.spell_option_nf != 0);
    checks->addWidget(chk_confirm);
    checks->addWidget(chk_frames);
    checks->addStretch();
    left->addLayout(checks);
    outer->addLayout(left, 1);

    auto* buttons = new QVBoxLayout();
    cmd_spell = named_button(this, "cmd_spell", QStringLiteral("&Spell Check"));
    cmd_change = named_button(this, "cmd_change", QStringLiteral("Accept C&hange"));
    cmd_ignore = named_button(this, "cmd_ignore", QStringLiteral("&Ignore"));
    cmd_ignore_all = named_button(this, "cmd_ignore_all", QStringLiteral("Ig&nore All"));
    cmd_add = named_button(this, "cmd_add", QStringLiteral("&Add"));
    cmd_delete = named_button(this, "cmd_delete", QStringLiteral("Delete &Word"));
    cmd_lookup = named_button(this, "cmd_lookup", QStringLiteral("&Lookup"));
    cmd_done = named_button(this, "cmd_done", QStringLiteral("&Done"));
    cmd_cancel = named_button(this, "cmd_cancel", QStringLiteral("&Cancel"));
    auto* help = named_button(this, "cmd_help", QStringLiteral("&Help"));
    for (QPushButton* b : {cmd_spell, cmd_change, cmd_ignore, cmd_ignore_all, cmd_add, cmd_delete, cmd_lookup})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {cmd_done, cmd_cancel, help}) buttons->addWidget(b);
    outer->addLayout(buttons);

    connect(cmd_spell, &QPushButton::clicked, this, &SpellWindow::spell_check);
    connect(cmd_change, &QPushButton::clicked, this, &SpellWindow::accept_change);
    connect(cmd_ignore, &QPushButton::clicked, this, &SpellWindow::ignore);
    connect(cmd_ignore_all, &QPushButton::clicked, this, &SpellWindow::ignore_all);
    connect(cmd_add, &QPushButton::clicked, this, &SpellWindow::add_word);
    connect(cmd_delete, &QPushButton::clicked, this, &SpellWindow::delete_word);
    connect(cmd_lookup, &QPushButton::clicked, this, &SpellWindow::lookup);
    connect(cmd_done, &QPushButton::clicked, this, &SpellWindow::done_checking);
    connect(cmd_cancel, &QPushButton::clicked, this, &SpellWindow::reject);
    connect(help, &QPushButton::clicked, this, [] { open_help(help_topic::spell_checker); });
    // Add Word Confirmation changes the setting only in memory, while Hide Control Frames also
    // writes the settings and restyles the buttons at once.
    connect(chk_confirm, &QCheckBox::clicked, this, [this](bool on) { session_.settings.spell_add_confirm = on ? 1 : 0; });
    connect(chk_frames, &QCheckBox::clicked, this, [this](bool on) {
        session_.settings.spell_option_nf = on ? 1 : 0;
        write_settings_or_tell(session_, prompter_);
        apply_frames();
    });
    // A single click tints the list yellow and copies the word into Change To; a double click also
    // accepts it.
    connect(lst_words, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        list_colour(true);
        pick(lst_words->row(item), true);
    });
    connect(lst_words, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        pick(lst_words->row(item), true);
        accept_change();
    });
    // Delete Word acts on the list's highlighted word: it is offered while the
    // list has the focus (and while its own button takes it).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Entering the list enables Delete only when a row is current. Moving elsewhere in this
        // window disables it, except onto the Delete button itself, so that clicking it still
        // works. Focus going to another window, or to nothing, leaves it as it is.
        if (now == lst_words) cmd_delete->setEnabled(lst_words->currentRow() >= 0);
        else if (now && now != cmd_delete && now->window() == this) cmd_delete->setEnabled(false);
    });
    // No unknown word is under review yet, so the replies start disabled.
    apply_frames();
    set_replies_enabled(false);
    resize(620, 480);
}

// Yellow, or this window's own base colour, used as the list's background.
void SpellWindow::list_colour(bool yellow) {
    QPalette p = lst_words->palette();
    p.setColor(QPalette::Base, yellow ? QColor(Qt::yellow) : palette().color(QPalette::Base));
    lst_words->setPalette(p);
}

// Affects every push button in the window, Help included.
void SpellWindow::apply_frames() {
    const bool flat = session_.settings.spell_option_nf != 0;
    for (QPushButton* b : findChildren<QPushButton*>()) b->setFlat(flat);
}

// Runs only on the first showing: it empties the word, the change field and the list, and focuses
// Change To.
void SpellWindow::showEvent(QShowEvent* e) {
    Dialog::showEvent(e);
    if (shown_once_) return;
    shown_once_ = true;
    lbl_word->clear();
    txt_change->clear();
    lst_words->clear();
    txt_change->setFocus();
}

std::string SpellWindow::checked_text() const { return check_->text(); }

void SpellWindow::set_replies_enabled(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{cmd_change, cmd_ignore, cmd_ignore_all, cmd_add, cmd_delete,
                                                      lst_words})
        w->setEnabled(on);
}

void SpellWindow::show_text() {
    lbl_lookup->hide();
    txt_lookup->hide();
    Text1->show();
}

// The unknown word's start and length are offsets into the checked text; both ends are converted
// to view positions, and moving the second with KeepAnchor selects the range between them.
void SpellWindow::select_word(const SpellCheck::Unknown& u) {
    const std::string& text = check_->text();
    QTextCursor c(Text1->document());
    c.setPosition(shown_position(text, u.start));
    c.setPosition(shown_position(text, u.start + u.length), QTextCursor::KeepAnchor);
    Text1->setTextCursor(c);
    Text1->ensureCursorVisible();
}

// A highlighted suggestion, when there is one, becomes the current row, is scrolled to the centre
// and is copied into Change To.
void SpellWindow::show_list(const Suggestions& s) {
    lst_words->clear();
    for (const std::string& w : s.words) lst_words->addItem(to_qstring(w));
    lst_words->show();
    if (s.highlighted) {
        lst_words->setCurrentRow(*s.highlighted);
        lst_words->scrollToItem(lst_words->currentItem(), QAbstractItemView::PositionAtCenter);
        pick(*s.highlighted, false);
    }
}

// Rows out of range are ignored, such as the -1 that currentRow gives when nothing is selected.
// from_list means the row is already current because the user chose it, so it is not set again.
void SpellWindow::pick(int row, bool from_list) {
    if (row < 0 || row >= lst_words->count()) return;
    txt_change->setText(lst_words->item(row)->text());
    txt_change->selectAll();
    if (!from_list) lst_words->setCurrentRow(row);
}

// Resets the word, the list and the change field, and keeps the four main buttons disabled until
// next() has answered. When a word is found, Spell Check becomes Continue, the word is selected
// and suggested, replies are enabled except Delete, and the app beeps. Otherwise completion is
// announced and the caption is restored.
void SpellWindow::spell_check() {
    show_text();
    lst_words->clear();
    lst_words->hide();
    list_colour(false);
    lbl_word->clear();
    lbl_word->setStyleSheet(kWhite);
    txt_change->clear();
    set_replies_enabled(false);
    for (QPushButton* b : {cmd_spell, cmd_lookup, cmd_done, cmd_cancel}) b->setEnabled(false);

    unknown_ = check_->next();
    if (unknown_) {
        cmd_spell->setText(QStringLiteral("Continue &Spell Check"));
        select_word(*unknown_);
        lbl_word->setText(to_qstring(unknown_->word));
        lbl_word->setStyleSheet(kYellow);
        show_list(suggestions_for(*dict_, unknown_->word));
        set_replies_enabled(true);
        cmd_delete->setEnabled(false);
        for (QPushButton* b : {cmd_spell, cmd_lookup, cmd_done, cmd_cancel}) b->setEnabled(true);
        txt_change->setFocus();
        txt_change->selectAll();
        QApplication::beep();
        return;
    }
    prompter_.inform("Task Completed", "Spelling Check Complete");
    cmd_spell->setText(QStringLiteral("&Spell Check"));
    for (QPushButton* b : {cmd_spell, cmd_lookup, cmd_done, cmd_cancel}) b->setEnabled(true);
    cmd_spell->setFocus();
}

void SpellWindow::accept_change() {
    if (!unknown_) return;
    // Hands the Change To text to check_, then rebuilds the view from the changed text so that
    // later selections line up with it.
    check_->change(from_qstring(txt_change->text()));
    unknown_.reset();
    Text1->setPlainText(shown(check_->text()));
    spell_check();
}

void SpellWindow::ignore() {
    // Records nothing in check_; it only moves on to the next unknown word.
    if (!unknown_) return;
    spell_check();
}

void SpellWindow::ignore_all() {
    if (!unknown_) return;
    // The word is passed to check_->ignore_all before the search goes on.
    check_->ignore_all(unknown_->word);
    spell_check();
}

// The callback for the add and delete helpers. On: remembers whether the list was visible, hides
// it, shows the status line with the wait cursor and repaints at once, because the update runs
// before control returns to the event loop. Off: undoes all of this. Calls must come in on/off
// pairs, since override cursors stack.
void SpellWindow::updating(bool on) {
    if (on) {
        list_was_shown_ = lst_words->isVisible();
        lst_words->hide();
        lbl_status->show();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        lbl_status->repaint();
    } else {
        QApplication::restoreOverrideCursor();
        lbl_status->hide();
        lst_words->setVisible(list_was_shown_);
    }
}

// The word added is lbl_word's text, which a double-click on the label can replace with the Change
// To text. Errors from the dictionary are reported and leave everything as it was.
void SpellWindow::add_word() {
    AddOutcome out;
    try {
        out = add_word_asking(*dict_, from_qstring(lbl_word->text()), session_.settings.spell_add_confirm != 0,
                              prompter_, [this](bool on) { updating(on); });
    } catch (const std::exception& e) {
        prompter_.inform("Spell Checker", std::string("The dictionary could not be updated: ") + e.what(), Icon::Error);
        return;
    }
    // TooLong, Declined and Blank change nothing. Otherwise, during a check the search moves on;
    // outside one the fields are cleared and Add is disabled.
    if (out == AddOutcome::TooLong || out == AddOutcome::Declined || out == AddOutcome::Blank) return;
    if (unknown_) {
        spell_check();
        return;
    }
    lbl_word->clear();
    txt_change->clear();
    cmd_add->setEnabled(false);
}

// Works on the list's current item. A deletion marks the session's dictionary as changed and
// removes the item from the list. Delete is disabled afterwards whether or not anything was
// deleted.
void SpellWindow::delete_word() {
    QListWidgetItem* item = lst_words->currentItem();
    if (!item) return;
    bool deleted = false;
    try {
        deleted = delete_word_asking(*dict_, from_qstring(item->text()), session_.dictionary_markers, prompter_,
                                     [this](bool on) { updating(on); });
    } catch (const std::exception& e) {
        prompter_.inform("Spell Checker", std::string("The dictionary could not be updated: ") + e.what(), Icon::Error);
        return;
    }
    if (deleted) {
        session_.dictionary_changed = true;
        delete lst_words->takeItem(lst_words->row(item));
    }
    cmd_delete->setEnabled(false);
    txt_change->setFocus();
}

// The text view gives way to the lookup field; the list is emptied until a lookup fills it.
void SpellWindow::lookup() {
    Text1->hide();
    lbl_lookup->show();
    txt_lookup->show();
    lst_words->clear();
    txt_lookup->setFocus();
}

// Reached by pressing Enter in the lookup field; the text view comes back first. An empty entry
// searches nothing. An entry with no match beeps with an error and returns focus to Change To. A
// match fills the list, enabling it even outside a check, and enables Delete, because a lookup
// list is where words get deleted.
void SpellWindow::lookup_entered() {
    const std::string entry = from_qstring(txt_lookup->text());
    show_text();
    lst_words->setFocus();
    if (entry.empty()) {
        cmd_delete->setEnabled(false);
        return;
    }
    std::optional<Suggestions> found = lookup_prefix(*dict_, entry);
    if (!found) {
        Message m{"WORD NOT FOUND", "\"" + entry + "\" is not in the Dictionary.", Icon::Error, Buttons::Ok};
        m.beep = true;
        prompter_.ask(m);
        txt_change->setFocus();
        return;
    }
    lst_words->setEnabled(true);
    show_list(*found);
    cmd_delete->setEnabled(true);
    txt_lookup->clear();
    lst_words->setFocus();
}

void SpellWindow::done_checking() {
    // spell_check_window reads this flag after exec() to decide whether to return the text, and
    // reject() reads it to skip the discard question.
    done_used_ = true;
    Dialog::accept();
}

// Cancel, Esc and closing the window all reach here; unless Done was used, the window closes only
// after the user agrees to discard the changes.
void SpellWindow::reject() {
    if (!done_used_ &&
        !prompter_.yes("CANCEL SPELL CHECK", "Do you want to DISCARD the changes you made?", Icon::Question))
        return;
    Dialog::reject();
}

// Handles double-clicks on Change To and on lbl_word, Enter in the lookup field, the list and
// Change To, and the list-moving keys in Change To. Every other event goes on to the dialog.
bool SpellWindow::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonDblClick) {
        // A double-click in Change To puts the original unknown word back.
        if (o == txt_change && unknown_) {
            txt_change->setText(to_qstring(unknown_->word));
            txt_change->selectAll();
            return true;
        }
        if (o == lbl_word) {
            // An edited spelling becomes the word that Add puts in.
            lbl_word->setText(txt_change->text());
            cmd_add->setEnabled(!txt_change->text().trimmed().isEmpty());
            return true;
        }
    }
    if (e->type() != QEvent::KeyPress) return Dialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (o == txt_lookup && enter) {
        lookup_entered();
        return true;
    }
    if (o == lst_words && enter) {
        pick(lst_words->currentRow(), true);
        list_colour(false);
        txt_change->setFocus();
        return true;
    }
    if (o == txt_change) {
        if (enter) {
            accept_change();
            return true;
        }
        // Up and Down wrap around: with 5 rows, Down from row 4 goes to 0, and Up with no current
        // row (-1) goes to 4. PageUp and PageDown move 10 rows, clamped at the ends, so PageDown
        // from row 2 goes to 4. Insert only moves the caret to the end.
        const int n = lst_words->count();
        const int cur = lst_words->currentRow();
        int next = -1;
        switch (k->key()) {
        case Qt::Key_Down: next = cur + 1 >= n ? 0 : cur + 1; break;
        case Qt::Key_Up: next = cur - 1 < 0 ? n - 1 : cur - 1; break;
        case Qt::Key_PageDown: next = std::min(cur + 10, n - 1); break;
        case Qt::Key_PageUp: next = std::max(cur - 10, 0); break;
        case Qt::Key_Home: next = 0; break;
        case Qt::Key_End: next = n - 1; break;
        case Qt::Key_Insert: txt_change->end(false); return true;
        default: return Dialog::eventFilter(o, e);
        }
        // These keys are consumed even when the list is empty or disabled; they move the list and
        // update Change To only when there are rows to move through.
        if (n > 0 && lst_words->isEnabled()) {
            lst_words->setCurrentRow(next);
            pick(next, false);
        }
        return true;
    }
    return Dialog::eventFilter(o, e);
}

} // namespace sap
