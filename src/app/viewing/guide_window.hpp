#pragma once
// The cooking guide window Cookdict: one guide at a time, read-only unless
// Quick Edit is on, real editing and printing handed to the desktop's program
// for rich-text files.
#include <QMainWindow>
#include <QDateTime>
#include <functional>
#include <string>

#include "shell/prompter.hpp"
#include "shell/session.hpp"

class QTextEdit;
class QAction;

namespace sap {

// What the guide window shares with the custom guide dialogs and the media player.
struct GuideState {
    bool custom_guide_mode = false; // a custom guide is shown
    std::string guide_file;         // the file shown, no folder; empty while the window is closed
    bool skip_guide_reload = false; // set by the media player: activation reads nothing
    bool media_from_guide = false;  // the media player is open on a guide's link
};
GuideState& guide_state();

// Starts the desktop's program for rich-text files on a guide; false when
// none could be started. Tests put a recorder in its place.
using GuideEditorLauncher = std::function<bool(const std::string& path)>;
void set_guide_editor_launcher(GuideEditorLauncher launcher);
// Starts the editor on ProgramDir + file (a plain file name); reports a failure.
bool launch_guide_editor(Prompter& prompter, const std::string& program_dir, const std::string& file);

// Plays a media clip named in a guide (relative to the ProgramDir), modally.
// Until the program has a media player, double-clicks on links play nothing
// and the menu's media entry is hidden.
using GuideMediaPlayer = std::function<void(const std::string& name, QWidget* guide_window)>;
void set_guide_media_player(GuideMediaPlayer player);

class GuideWindow;
// Opens the guide window on built-in guide `index` (0..11), or brings the
// open one to the front showing that guide.
GuideWindow* show_cooking_guide(Session& session, Prompter& prompter, int index, QWidget* parent = nullptr);
// Shows the custom guide named by guide_state().guide_file (custom mode on).
GuideWindow* show_custom_guide(Session& session, Prompter& prompter, QWidget* parent = nullptr);
// The open guide window, if any.
GuideWindow* cooking_guide_window();

class GuideWindow : public QMainWindow {
    Q_OBJECT
public:
    GuideWindow(Session& session, Prompter& prompter, int index, QWidget* parent);
    ~GuideWindow() override;

    int guide_index() const { return guide_index_; }
    bool quick_edit_on() const { return quick_edit_on_; }
    bool guide_modified() const { return guide_modified_; }
    QTextEdit* text() const { return text_; }
    QAction* entry(const char* name) const;

    // The display step: shows the current guide, reading it from its file.
    void display();
    // Chooses built-in guide i from the window's own menu.
    void choose_guide(int i);
    void set_quick_edit(bool on);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void build_menus();
    bool load(const std::string& file);
    void save();
    void ask_save(const std::string& title, const std::string& question);
    void play_link(int caret);
    void show_caption();
    std::pair<bool, QDateTime> file_stamp(const std::string& file) const;

    Session& session_;
    Prompter& prompter_;
    QTextEdit* text_ = nullptr;
    std::vector<QAction*> guides_;
    int guide_index_ = 0;
    bool quick_edit_on_ = false;
    bool guide_modified_ = false;
    bool shown_once_ = false;
    QString guide_caption_;
    // The file and its change time when last read: activating the window
    // reads it again only when it has changed since.
    std::string loaded_file_;
    std::pair<bool, QDateTime> loaded_stamp_;
};

} // namespace sap
