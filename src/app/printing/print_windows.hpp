#pragma once
// The smaller print windows: the progress window pdialog, the print choice
// pchoice, the cover sheet margins Margins, the recipe list Dirlist and the
// print preview ppview.
#include <QImage>
#include <functional>

#include "search/main_list.hpp"
#include "shell/dialog.hpp"
#include "shell/prompter.hpp"
#include "shell/session.hpp"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace sap {

struct CurrentRecipe;

class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* parent = nullptr);
    void set_recipe(const QString& name);
    void set_copy(const QString& text);

private:
    QLabel* label1_;
    QLabel* label2_;
};

class PrintChoiceWindow : public Dialog {
    Q_OBJECT
public:
    PrintChoiceWindow(Session& session, Prompter& prompter, const MainList& main_list, int selected_record,
                      QWidget* parent = nullptr);

private:
    void run(const std::function<void()>& action);
    Session& session_;
    Prompter& prompter_;
    QLabel* lbl_wait_;
};

class MarginsWindow : public Dialog {
    Q_OBJECT
public:
    MarginsWindow(Session& session, QWidget* parent = nullptr);

private:
    Session& session_;
    QLineEdit* txt_left_;
    QLineEdit* txt_right_;
};

class RecipeListWindow : public Dialog {
    Q_OBJECT
public:
    RecipeListWindow(Session& session, Prompter& prompter, const MainList& main_list, QWidget* parent = nullptr);

private:
    void print();
    Session& session_;
    Prompter& prompter_;
    const MainList& main_list_;
    QRadioButton* opt_alpha_;
    QRadioButton* opt_category_;
    QCheckBox* chk_ptf_;
};

class PrintPreviewWindow : public Dialog {
    Q_OBJECT
public:
    // `recipe` is the working copy to show. `picture_only`: opened while the
    // picture's size is being set, where the picture page is all there is to see.
    PrintPreviewWindow(Session& session, Prompter& prompter, const CurrentRecipe& recipe, bool from_main,
                       QWidget* parent = nullptr, bool picture_only = false);
    const QImage& page() const { return page_; }
    void draw_recipe();
    void draw_picture();

protected:
    void showEvent(QShowEvent* e) override;

private:
    Session& session_;
    Prompter& prompter_;
    const CurrentRecipe& recipe_;
    bool from_main_;
    bool picture_only_;
    bool drawn_ = false;
    QLabel* picture1_;
    QRadioButton* opt_recipe_;
    QRadioButton* opt_picture_;
    QImage page_;
};

} // namespace sap
