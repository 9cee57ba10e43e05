#pragma once
// The directions editor (Add_directions): one free text of at most 6000
// characters, with its own cut buffer and the recipe date command.
#include <string>

#include "shell/dialog.hpp"
#include "shell/prompter.hpp"
#include "shell/session.hpp"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace sap {

class DirectionsEditor : public Dialog {
    Q_OBJECT
public:
    DirectionsEditor(Session& session, Prompter& prompter, const std::string& directions, QWidget* parent = nullptr);

    // The text as Done left it, with CR LF line ends.
    std::string directions() const;
    // The length as the recipe stores it (line ends count two).
    int stored_length() const;

    QPlainTextEdit* txt_directions;
    QAction* editoptions[5];
    QAction* insdate;
    QPushButton* cmd_spell;

    void cut();
    void copy();
    void paste();
    void clear_clipboard();
    void insert_date();
    // The spell checker on the text; Done there puts the checked text back.
    void spell();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    void changed(int position, int removed, int added);
    void update_menu();
    // Cut (remove) or Copy: the selection to the cut buffer and the clipboard.
    void take_selection(bool remove);
    void insert_text(const QString& text);

    Session& session_;
    Prompter& prompter_;
    QString cut_buffer_;
    bool limiting_ = false;
    QLabel* lbl_charcount_;
    QLabel* Label4_;
    QMenu* menuedit_;
};

} // namespace sap
