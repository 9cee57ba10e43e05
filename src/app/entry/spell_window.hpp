#pragma once
// The spell checker (spell): checks a text word by word against dict.dct in
// the ProgramDir, with suggestions, Change, Ignore, Ignore All, Add, look-up
// by prefix and Delete Word. The dictionary stays open while it is open.
#include <memory>
#include <optional>
#include <string>

#include "entry/spell_check.hpp"
#include "shell/dialog.hpp"
#include "shell/prompter.hpp"
#include "shell/session.hpp"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace sap {

// Runs the spell checker modally on `text` (Windows-1252, CR LF line ends).
// Returns the checked text when the user chose Done, nothing otherwise.
std::optional<std::string> spell_check_window(Session& session, Prompter& prompter, const std::string& text,
                                              QWidget* parent);

class SpellWindow : public Dialog {
    Q_OBJECT
public:
    // Throws StoreError when dict.dct cannot be opened.
    SpellWindow(Session& session, Prompter& prompter, const std::string& text, QWidget* parent = nullptr);
    ~SpellWindow() override;

    bool done_used() const { return done_used_; }
    std::string checked_text() const;

    QPlainTextEdit* Text1;
    QLabel* lbl_word;
    QLineEdit* txt_change;
    QListWidget* lst_words;
    QLabel* lbl_lookup;
    QLineEdit* txt_lookup;
    QLabel* lbl_status;
    QPushButton* cmd_spell;
    QPushButton* cmd_change;
    QPushButton* cmd_ignore;
    QPushButton* cmd_ignore_all;
    QPushButton* cmd_add;
    QPushButton* cmd_delete;
    QPushButton* cmd_lookup;
    QPushButton* cmd_done;
    QPushButton* cmd_cancel;
    QCheckBox* chk_confirm;
    QCheckBox* chk_frames;

    void spell_check();
    void accept_change();
    void ignore();
    void ignore_all();
    void add_word();
    void delete_word();
    void lookup();
    void done_checking();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    void build();
    void show_text();
    void select_word(const SpellCheck::Unknown& u);
    void show_list(const Suggestions& s);
    void pick(int row, bool from_list);
    void set_replies_enabled(bool on);
    void updating(bool on);
    void lookup_entered();
    void apply_frames();
    void list_colour(bool yellow);

    Session& session_;
    Prompter& prompter_;
    std::unique_ptr<Dictionary> dict_;
    std::unique_ptr<SpellCheck> check_;
    std::optional<SpellCheck::Unknown> unknown_;
    bool done_used_ = false;
    bool shown_once_ = false;
    bool list_was_shown_ = true;
};

} // namespace sap
