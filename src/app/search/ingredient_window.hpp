#pragma once
// The ingredient search window ingsrch: four terms, each of which may exclude
// instead, And/Or, whole words, over all recipes or over the listed rows. The
// search runs inside the window with a progress bar; Cancel stops it and
// keeps what was found.
#include <array>

#include "search/ingredient_search.hpp"
#include "shell/dialog.hpp"
#include "shell/session.hpp"

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace sap {

class IngredientSearchWindow : public Dialog {
    Q_OBJECT
public:
    // `list` is filled by "&Search".
    IngredientSearchWindow(Session& session, Prompter& prompter, MainList& list, QWidget* parent = nullptr);

    bool running() const { return running_; }

    std::array<QLineEdit*, kIngredientTerms> txt_ingredient{};
    std::array<QCheckBox*, kIngredientTerms> chk_exclude{};
    QRadioButton* opt_all_recipes;
    QRadioButton* opt_selection_window;
    QCheckBox* chk_whole_word;
    QRadioButton* opt_and;
    QRadioButton* opt_or;
    QProgressBar* pb_search;
    QPushButton* cmd_search;
    QPushButton* cmd_help;
    QPushButton* cmd_cancel;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void first_box_changed();
    void search();
    void cancel();

    Session& session_;
    Prompter& prompter_;
    MainList& list_;
    bool running_ = false;
    bool cancel_requested_ = false;
};

} // namespace sap
