#pragma once
// The Options (defaults), Colors (color) and Fonts (fonts) windows. What each
// control sets lives in shell/display_options; the windows show it, and every
// change of a colour or font reaches every open window at once.
#include <QPointer>
#include <map>
#include <string>

#include "shell/dialog.hpp"
#include "shell/prompter.hpp"
#include "shell/session.hpp"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMediaPlayer;
class QPushButton;
class QRadioButton;
class QSlider;

namespace sap {

class FileChooser;

// Paints every open window anew from the settings: colours and frames, the
// banner and list fonts of the main window, the recipe view's panes and the
// nutrition window.
void restyle_open_windows(const Settings& s);

class OptionsDialog : public Dialog {
    Q_OBJECT
public:
    OptionsDialog(Session& session, Prompter& prompter, FileChooser& files, QWidget* parent = nullptr);
    ~OptionsDialog() override;

protected:
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* display_tab();
    QWidget* entry_tab();
    QWidget* program_tab();
    void set_decimals(bool decimals);
    void allow_lower_case(bool allow);
    void disclaimer_clicked(bool checked);
    void play_or_stop();
    void browse_sound();
    void refresh_sound_buttons();
    void stop_sound();
    void write();

    Session& session_;
    Prompter& prompter_;
    FileChooser& files_;
    bool loading_ = true;
    std::map<std::string, QAbstractButton*> switches_;
    QRadioButton* rb_fract_[2]{};
    QCheckBox* chk_short_ = nullptr;
    QComboBox* com_type_ = nullptr;
    QCheckBox* chk_disc_ = nullptr;
    QLineEdit* txt_user_name_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QLineEdit* text3_ = nullptr;
    QPushButton* cmd_play_ = nullptr;
    QPushButton* cmd_clear_ = nullptr;
    QPushButton* cmd_browse_ = nullptr;
    QMediaPlayer* player_ = nullptr;
};

class ColoursDialog : public Dialog {
    Q_OBJECT
public:
    ColoursDialog(Session& session, Prompter& prompter, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void choose_item(int item);
    void choose_style(int style);
    void changed();

    Session& session_;
    Prompter& prompter_;
    QListWidget* lst_items_ = nullptr;
    QSlider* sld_width_ = nullptr;
    QLabel* lbl_width_ = nullptr;
    QWidget* samples_ = nullptr;
};

class FontsDialog : public Dialog {
    Q_OBJECT
public:
    FontsDialog(Session& session, QWidget* parent = nullptr);

private:
    void select_font();

    Session& session_;
    QListWidget* lst_items_ = nullptr;
    QPushButton* cmd_select_ = nullptr;
};

// The windows as the menus open them.
void options_window(Session& session, Prompter& prompter, FileChooser& files, QWidget* parent);
void colours_window(Session& session, Prompter& prompter, QWidget* parent);
void fonts_window(Session& session, QWidget* parent);

} // namespace sap
