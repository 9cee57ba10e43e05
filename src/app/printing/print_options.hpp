#pragma once
// The print options window printopt and the windows it opens: the custom
// header designer prthead and the print fonts pfonts.
#include <QColor>
#include <QFont>
#include <array>
#include <functional>
#include <optional>

#include "shell/dialog.hpp"
#include "shell/prompter.hpp"
#include "shell/session.hpp"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace sap {

struct CurrentRecipe;

// What the print path tells the window about the run.
struct PrintContext {
    bool shopping_print = false; // a multiple-recipe run
    bool cookbook_print = false;
    bool nutrition_available = true; // food values and a calculation to print from
    // Opens the preview for the options as they stand; empty: no preview.
    std::function<void(QWidget*)> preview;
    // The system's printer setup dialog.
    std::function<void(QWidget*)> setup;
    // The picture options of the recipe being printed; empty when its
    // record names no picture.
    std::function<void(QWidget*)> picture_options;
};

// The font dialog with the text colour, replaceable in tests. Empty when cancelled.
struct FontChoice {
    QFont font;
    QColor colour;
};
using FontChooser = std::function<std::optional<FontChoice>(const FontChoice& initial, const QString& title,
                                                            QWidget* parent)>;
FontChooser& font_chooser();
// Inches as the option boxes show them: one decimal, none for a whole number, no leading 0.
QString tenths(double v);

inline constexpr const char* kTextFileNutritionTitle = "INFORMATION";

class PrintOptionsWindow : public Dialog {
    Q_OBJECT
public:
    PrintOptionsWindow(Session& session, Prompter& prompter, PrintContext context, QWidget* parent = nullptr);

    bool confirmed() const { return confirmed_; }
    bool to_file() const { return to_file_; }
    int copies() const { return copies_; }

    void update_status();

    // The margin and page-length boxes.
    struct Box {
        QLineEdit* edit;
        QSpinBox* spin;
        float* setting;
        double low, high;
        const char* low_text;
        const char* high_text;
        const char* error;
        const char* reset;
    };

protected:
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void build();
    void nutrition_clicked(int k);
    void take_window_options();
    void take_boxes();
    void set_description();
    void show_picture_status();

    Session& session_;
    Prompter& prompter_;
    PrintContext context_;
    std::array<Box, 5> boxes_{};
    QLineEdit* txt_copies_ = nullptr;
    QSpinBox* spn_copies_ = nullptr;
    std::array<QLabel*, 7> status_{};
    QLabel* label15_ = nullptr;
    QLabel* label13_ = nullptr;
    QLabel* label14_ = nullptr;
    QLabel* lbl_description_ = nullptr;
    QPushButton* cmd_nutrient_columns_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    std::array<QRadioButton*, 2> opt_format_{};
    std::array<QRadioButton*, 2> opt_paper_{};
    std::array<QRadioButton*, 5> opt_nutrition_{};
    QCheckBox* chk_file_ = nullptr;
    QCheckBox* chk_strip_ = nullptr;
    QCheckBox* chk_custom_ = nullptr;
    QCheckBox* chk_two_column_ = nullptr;
    QCheckBox* chk_first_page_ = nullptr;
    QRadioButton* opt_sep_char_ = nullptr;
    QRadioButton* opt_sep_line_ = nullptr;
    QLineEdit* txt_sep_char_ = nullptr;
    QLineEdit* txt_header_ = nullptr;
    QCheckBox* chk_bw_ = nullptr;
    bool confirmed_ = false;
    bool to_file_ = false;
    int copies_ = 1;
    bool leaving_ = false;
};

// The custom header designer.
class HeaderDesigner : public Dialog {
    Q_OBJECT
public:
    HeaderDesigner(Session& session, Prompter& prompter, QWidget* parent = nullptr);
    // The sample of the header as laid out now.
    const QImage& sample() const;

protected:
    void accept() override;

private:
    void redraw();
    void item_clicked(int item);
    void end_order_mode(bool cancelled);
    void show_names();

    Session& session_;
    Prompter& prompter_;
    struct Row {
        QPushButton* name;
        QCheckBox *print, *center, *blank, *crlf;
        QLineEdit* pos;
        QSpinBox* spin;
        QPushButton* font;
    };
    std::array<Row, 5> rows_{};
    QLabel* sample_ = nullptr;
    QLabel* lbl_note_ = nullptr;
    QPushButton* cmd_order_ = nullptr;
    QPushButton* cmd_ok_ = nullptr;
    bool ordering_ = false;
    int placed_ = 0;
    std::array<std::int16_t, 5> new_order_{};
    QImage* image_ = nullptr;
};

// The print fonts window.
class PrintFontsWindow : public Dialog {
    Q_OBJECT
public:
    PrintFontsWindow(Session& session, Prompter& prompter, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void choose(int set);
    void show_set(int set);

    Session& session_;
    Prompter& prompter_;
    std::array<QLabel*, 4> labels_{};
    std::array<QCheckBox*, 4> buttons_{};
};

// The one-line description of a font set: name, "     Size: ", size, " Bold", " Italic".
QString font_set_text(const std::string& name, int size, int bold, int italic);

} // namespace sap
