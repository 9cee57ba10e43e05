#pragma once
// The wildcard window: a partial recipe name, or with an asterisk a text
// anywhere in the name, over all recipes or within the listed rows.
#include "search/main_list.hpp"
#include "shell/dialog.hpp"
#include "shell/session.hpp"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace sap {

class WildcardWindow : public Dialog {
    Q_OBJECT
public:
    // `list` is filled by "&Ok".
    WildcardWindow(Session& session, Prompter& prompter, MainList& list, QWidget* parent = nullptr);

    QLineEdit* txt_wildcard;
    QRadioButton* opt_all_recipes;
    QRadioButton* opt_selection_window;
    QPushButton* cmd_ok;
    QPushButton* cmd_cancel;

private:
    void typed(const QString& text);
    void ok();

    Session& session_;
    Prompter& prompter_;
    MainList& list_;
};

} // namespace sap
