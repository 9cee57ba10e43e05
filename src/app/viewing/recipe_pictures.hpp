#pragma once
// The recipe view's picture and media commands: the Picture and Play Media
// boxes, Attach Picture, Lock Picture, Attach Media, the picture options and
// the picture window that follows the recipe shown.
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

#include "shell/prompter.hpp"
#include "shell/session.hpp"

class QAction;
class QCheckBox;
class QWidget;

namespace sap {

class FileChooser;
class PictureWindow;

// The file dialog of the attach commands; tests put their own in.
FileChooser*& attach_file_chooser();

class RecipePictures : public QObject {
    Q_OBJECT
public:
    RecipePictures(Session& session, Prompter& prompter, QWidget* view);
    // The two boxes of the command strip, in one small column.
    QWidget* make_boxes(QWidget* strip);
    struct Tool {
        const char* key;
        const char* text;
        const char* tip;
        std::function<void()> run;
    };
    std::vector<Tool> tools();
    void set_actions(QAction* lock_entry, QAction* lock_tool, QAction* unlock_tool, QAction* opts_tool,
                     QAction* view_tool);

    // The view shows `record`: its picture settings are taken, the boxes and
    // commands follow its attachments, the picture window follows it.
    void recipe_shown(int record, const std::string& name);
    void attach_picture();
    void toggle_lock();
    void attach_media();
    void open_options(bool size_mode);
    void play_media();
    void close_picture();
    PictureWindow* picture_window() const { return window_; }

    // Next/Prev/Done and F4/F5 of the picture window act on the view.
    std::function<void(bool forward)> step;
    std::function<void()> done;
    // A right click on the picture pops up the view's options menu.
    std::function<void()> options_menu;

private:
    void update_states();
    void show_picture(bool on);

    Session& session_;
    Prompter& prompter_;
    QWidget* view_;
    int record_ = 0;
    std::string name_;
    QCheckBox* chk_pict_ = nullptr;
    QCheckBox* chk_med_ = nullptr;
    QAction* lock_entry_ = nullptr;
    QAction* lock_tool_ = nullptr;
    QAction* unlock_tool_ = nullptr;
    QAction* opts_tool_ = nullptr;
    QAction* view_tool_ = nullptr;
    QPointer<PictureWindow> window_;
};

} // namespace sap
