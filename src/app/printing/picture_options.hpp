#pragma once
// pictopts: how one recipe's picture is printed (last page, size, thumbnail,
// scanned recipe, directions picture, title font), stored in its
// PictureRecord and in the picture settings.
#include <array>

#include "shell/dialog.hpp"
#include "shell/prompter.hpp"
#include "shell/session.hpp"

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace sap {

class PictureOptionsWindow : public Dialog {
    Q_OBJECT
public:
    // `size_mode`: opened from the picture window's size command, where only
    // the last-page picture size can change.
    PictureOptionsWindow(Session& session, Prompter& prompter, int record, const std::string& recipe_name,
                         bool size_mode, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct Box {
        QLineEdit* edit = nullptr;
        QSpinBox* spin = nullptr;
        QLabel* label = nullptr;
        std::int16_t* setting = nullptr;
        int high = 90; // tenths
    };
    Box& add_box(QWidget* parent, QGridLayout* grid, int row, const char* name, const char* label,
                 std::int16_t* setting, int high);
    void apply_rules();
    void update_font_label();
    void choose_font();
    void store();

    Session& session_;
    Prompter& prompter_;
    int record_;
    bool size_mode_;
    std::array<Box, 8> boxes_; // txt_height, txt_width, txt_thumb(0..3), txt_dph(0..1)
    int box_count_ = 0;
    QRadioButton* yes_ = nullptr;
    QRadioButton* no_ = nullptr;
    QRadioButton* original_ = nullptr;
    QRadioButton* user_size_ = nullptr;
    QGroupBox* style_ = nullptr;
    QGroupBox* title_ = nullptr;
    QGroupBox* size_ = nullptr;
    QLabel* font_label_ = nullptr;
    QCheckBox* thumbnail_ = nullptr;
    QCheckBox* scanned_ = nullptr;
    QCheckBox* header_ = nullptr;
    QCheckBox* directions_ = nullptr;
    QLabel* status_last_ = nullptr;
    QLabel* status_size_ = nullptr;
    QLabel* status_thumb_ = nullptr;
    QLabel* status_dir_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace sap
