#pragma once
// The cover sheet window coversht, where the cover of a printed cookbook is
// designed (five text lines and a picture) and the cookbook run is started,
// and the cover preview window that draws the cover at about four tenths of
// its size.
#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "printing/cookbook_printer.hpp"
#include "search/main_list.hpp"
#include "shell/dialog.hpp"
#include "shell/prompter.hpp"
#include "shell/session.hpp"

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QPainter;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace sap {

class FileChooser;

inline constexpr const char* kCoverPictureFilter =
    "All Picture Files |*.jpg;*.jpeg;*.gif;*.bmp;*.ico;*.wmf;*.pcx";

// The preview's scale of the printed cover.
inline constexpr double kCoverPreviewScale = 0.39093;

// Draws the cover preview (hint, ruler, margin bands and words, picture,
// lines) with the painter, whose device is `canvas_twips` wide and high;
// `pixels_per_twip` turns twips into the device's pixels. `picture` is the
// cover picture, or null when none is printed or it cannot be read.
void paint_cover_preview(QPainter& painter, const Settings& s, double pixels_per_twip, QSizeF canvas_twips,
                         const QImage* picture);

class CoverSheetWindow : public Dialog {
    Q_OBJECT
public:
    // `recipes` are the run's recipes: the selector's selected rows in list order.
    CoverSheetWindow(Session& session, Prompter& prompter, FileChooser& files, std::vector<CookbookEntry> recipes,
                     QWidget* parent = nullptr);

    struct LineRow {
        QRadioButton* choose;
        QCheckBox* center;
        QLineEdit* x;
        QSpinBox* x_spin;
        QLineEdit* y;
        QSpinBox* y_spin;
        QPushButton* font;
    };
    struct Box {
        QLineEdit* edit;
        QSpinBox* spin;
        float* setting;
    };

    // The line whose text Text1 edits, 1 to 5.
    int current_line() const { return current_line_; }
    // Asks "Do you want to print the cover page?" and prints it on Yes.
    void print_cover_command();
    // What the last run printed; empty until a run has ended.
    const std::optional<CookbookResult>& result() const { return result_; }

protected:
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void build_lines(QGridLayout* grid);
    void build_picture(QGroupBox* frame);
    void build_options(QGroupBox* frame);
    void choose_line(int k, bool store_previous);
    void choose_font(int k);
    void show_line_font(int k);
    void update_pict_controls();
    void update_commands();
    void browse();
    void show_thumbnail();
    void leave_y(int k);
    void leave_box(const Box& b);
    // The boxes, centre boxes and picture choice into the cover settings.
    void store_boxes();
    // What Preview and Print Cover print from: Text1 into its line, then the boxes.
    void store_for_print();
    void run();

    Session& session_;
    Prompter& prompter_;
    FileChooser& files_;
    std::vector<CookbookEntry> recipes_;
    int current_line_ = 1;
    std::array<LineRow, 5> lines_{};
    std::array<Box, 4> picture_boxes_{};
    QLineEdit* text1_ = nullptr;
    QCheckBox* chk_picture_ = nullptr;
    QPushButton* cmd_browse_ = nullptr;
    QLabel* label6_ = nullptr;
    QLabel* picture1_ = nullptr;
    QCheckBox* chk_toconly_ = nullptr;
    QCheckBox* chk_reconly_ = nullptr;
    QCheckBox* chk_range_ = nullptr;
    QLineEdit* txt_from_ = nullptr;
    QLineEdit* txt_to_ = nullptr;
    QPushButton* cmd_ok_ = nullptr;
    QPushButton* cmd_preview_ = nullptr;
    QPushButton* cmd_print_cover_ = nullptr;
    QList<QWidget*> picture_controls_;
    std::optional<CookbookResult> result_;
};

// The cover preview window: the cover as the settings hold it now.
class CoverPreviewWindow : public Dialog {
    Q_OBJECT
public:
    // `print_cover` runs the cover window's Print Cover.
    CoverPreviewWindow(Session& session, std::function<void()> print_cover, QWidget* parent = nullptr);
    // The preview as drawn on the screen.
    QImage grab_cover() const;

private:
    QWidget* canvas_;
};

// Print > Cookbook: the recipe selector in cookbook mode, whose "&Cover"
// opens the cover sheet window with the selected recipes.
void print_cookbook_from_main(Session& session, Prompter& prompter, FileChooser& files, const MainList& main_list,
                              QWidget* parent);

} // namespace sap
