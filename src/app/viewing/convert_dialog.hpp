#pragma once
// convert: converts the shown recipe's lines from one unit to another.
#include <array>

#include "shell/dialog.hpp"
#include "shell/prompter.hpp"
#include "shell/session.hpp"

class QListWidget;
class QPushButton;
class QRadioButton;

namespace sap {

class ConvertDialog : public Dialog {
    Q_OBJECT
public:
    ConvertDialog(Session& session, Prompter& prompter, QWidget* parent = nullptr);
    // The user chose UNDO: the caller reloads the stored recipe.
    bool undo_chosen() const { return undo_; }

    QListWidget* lst_from;
    QListWidget* lst_to;
    QPushButton* cmd_ok;
    std::array<QRadioButton*, 4> opt_flour{};

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void from_chosen();
    void ok();

    Session& session_;
    Prompter& prompter_;
    bool undo_ = false;
};

} // namespace sap
