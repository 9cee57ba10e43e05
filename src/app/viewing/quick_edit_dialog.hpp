#pragma once
// qieditf: changes or deletes one ingredient line of the shown recipe and
// saves the recipe at once.
#include "shell/dialog.hpp"
#include "shell/prompter.hpp"
#include "shell/session.hpp"

class QLabel;
class QLineEdit;
class QPushButton;

namespace sap {

class QuickEditDialog : public Dialog {
    Q_OBJECT
public:
    QuickEditDialog(Session& session, Prompter& prompter, int line, QWidget* parent = nullptr);
    QLineEdit* add_amount;
    QLineEdit* add_measure;
    QLineEdit* add_ingred_desc;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool normalise_amount();
    void ok();
    void delete_line();
    bool save();

    Session& session_;
    Prompter& prompter_;
    int line_;
    QLabel* Label5_;
};

} // namespace sap
