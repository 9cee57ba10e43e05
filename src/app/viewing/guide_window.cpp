/*
 * Runs the single cooking guide window and the functions that open it on a built-in or custom
 * guide, reusing the one live window when there is one. The window and the custom guide dialogs
 * share GuideState, which names the file shown. display() and choose_guide() read that file into
 * the text box, Quick Edit makes the text editable and marks it changed, and ask_save() writes
 * changes back before a switch or close. Activating the window reads the file again when it has
 * changed since it was last read or saved. Closing stores the window's place and size in the
 * settings and clears the shared file name.
 */
#include "viewing/guide_window.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenuBar>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "help/help_viewer.hpp"
#include "shell/app_style.hpp"
#include "shell/qtext.hpp"
#include "viewing/custom_guides.hpp"
#include "viewing/guides.hpp"
#include "viewing/loading_window.hpp"
#include "viewing/rich_text_qt.hpp"

namespace sap {

namespace {

// Becomes null once the window deletes itself on close, so it tells whether a window is open.
QPointer<GuideWindow> g_window;
// Both stay empty unless set: an empty launcher falls back to the desktop's default program, and
// an empty player hides the media menu entry and makes play_link do nothing.
GuideEditorLauncher g_launcher;
GuideMediaPlayer g_player;

constexpr const char* kQuickEditSuffix = " (QUICK EDIT IS ON)";
constexpr int kMinHeightTwips = 4815;
constexpr int kMinWidthTwips = 5430;

// Twips are pixels * 1440 / dpi, so 800 px at 96 dpi gives 12000; results outside the 16-bit range
// are clamped to its ends rather than wrapped.
std::int16_t to_twips(int pixels, qreal dpi) {
    return static_cast<std::int16_t>(std::clamp(pixels * 1440.0 / dpi, -32768.0, 32767.0));
}

} // namespace

// Created on first use and lives for the rest of the program, so it outlasts any window.
GuideState& guide_state() {
    static GuideState state;
    return state;
}

void set_guide_editor_launcher(GuideEditorLauncher launcher) { g_launcher = std::move(launcher); }
void set_guide_media_player(GuideMediaPlayer player) { g_player = std::move(player); }

bool launch_guide_editor(Prompter& prompter, const std::string& program_dir, const std::string& file) {
    // Only a plain file name ever reaches the outside program: the folder is the ProgramDir.
    if (file.empty() || file.find('/') != std::string::npos || file == "." || file == "..") return false;
    const std::string path = find_guide_path(program_dir, file);
    // A false result from either the set launcher or the desktop open call gives the error message
    // and a false return.
    const bool started = g_launcher ? g_launcher(path)
                                    : QDesktopServices::openUrl(QUrl::fromLocalFile(to_qstring(path)));
    if (!started)
        prompter.inform("Cooking Guide Error",
                        "No program could be started to edit or print " + file +
                            ".  Set a program for Rich Text Format files in your desktop's settings.",
                        Icon::Error);
    return started;
}

GuideWindow* cooking_guide_window() { return g_window.data(); }

GuideWindow* show_cooking_guide(Session& session, Prompter& prompter, int index, QWidget* parent) {
    // An out-of-range index is pinned to the ends, e.g. -3 gives 0 and 99 gives the last built-in
    // guide.
    index = std::clamp(index, 0, static_cast<int>(kBuiltinGuides.size()) - 1);
    if (g_window) {
        // A request from another window shows the guide asked for.
        g_window->choose_guide(index);
    } else {
        // Cleared before construction so display() shows built-in guide `index` and not a leftover
        // custom file.
        guide_state().custom_guide_mode = false;
        g_window = new GuideWindow(session, prompter, index, parent);
        g_window->show();
        // display() sets shown_once_, so activations before this point read nothing a second time.
        g_window->display();
    }
    g_window->raise();
    g_window->activateWindow();
    return g_window.data();
}

GuideWindow* show_custom_guide(Session& session, Prompter& prompter, QWidget* parent) {
    guide_state().custom_guide_mode = true;
    // A new window's index 0 is unused in custom mode; display() runs in both branches because the
    // caller has just set guide_file.
    if (!g_window) {
        g_window = new GuideWindow(session, prompter, 0, parent);
        g_window->show();
    }
    g_window->display();
    g_window->raise();
    g_window->activateWindow();
    return g_window.data();
}

GuideWindow::GuideWindow(Session& session, Prompter& prompter, int index, QWidget* parent)
    : QMainWindow(parent), session_(session), prompter_(prompter), guide_index_(index) {
    setObjectName(QStringLiteral("Cookdict"));
    // The window deletes itself on close, which is what nulls g_window.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    text_ = new QTextEdit(this);
    text_->setObjectName(QStringLiteral("RichTextBox1"));
    text_->setAcceptRichText(false);
    QPalette p = text_->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    text_->setPalette(p);
    // Key events reach the edit and mouse double-clicks reach its viewport, so both are filtered.
    text_->installEventFilter(this);
    text_->viewport()->installEventFilter(this);
    // A little white space round the text, as on a page.
    text_->document()->setDocumentMargin(twips_to_pixels(this, 180));
    setCentralWidget(text_);
    // Fires for changes made in code too, which is why load() turns Quick Edit off while it fills
    // the text.
    connect(text_->document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (quick_edit_on_ && (removed > 0 || added > 0)) guide_modified_ = true;
    });
    build_menus();

    const Settings& s = session_.settings;
    setMinimumSize(twips_to_pixels(this, kMinWidthTwips), twips_to_pixels(this, kMinHeightTwips));
    fit_to_screen(this, QSize(twips_to_pixels(this, s.guide_width), twips_to_pixels(this, s.guide_height)));
    // Zero for both left and top means no place was saved, so the window is centred.
    if (s.guide_left == 0 && s.guide_top == 0) centre_window(this);
    else move(twips_to_pixels(this, s.guide_left), twips_to_pixels(this, s.guide_top));
    guide_modified_ = false;
    guide_state().skip_guide_reload = false;
    set_quick_edit(false);
    text_->setFocus();
}

GuideWindow::~GuideWindow() = default;

// Finds actions by the object names build_menus gives them, such as "quickedit" or "guides_3".
QAction* GuideWindow::entry(const char* name) const { return findChild<QAction*>(QString::fromLatin1(name)); }

void GuideWindow::build_menus() {
    // A null menu puts the action directly on the menu bar, as for Help, media and About.
    auto add = [this](QMenu* menu, const char* name, const QString& text, const std::function<void()>& run) {
        QAction* a = menu ? menu->addAction(text) : menuBar()->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, run);
        return a;
    };
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Print/Edit"));
    edit->setObjectName(QStringLiteral("mnu_print_edit"));
    add(edit, "quickedit", QStringLiteral("&Quick Edit"), [this] { set_quick_edit(!quick_edit_on_); })->setCheckable(true);
    add(edit, "mprint", QStringLiteral("&Wordpad Print/Edit"), [this] {
        if (!prompter_.yes("INFORMATION",
                           "WORDPAD will be loaded to Edit or Print the Guide.\r\n\r\nIf you make editing changes to "
                           "the guide, they will not be displayed until the guide is unloaded, and then reloaded."
                           "\r\n\r\nDo you want to continue with the EDIT/PRINT operation?",
                           Icon::Information))
            return;
        // A failed launch has already been reported by launch_guide_editor, so only a success gets
        // the reload reminder.
        if (!launch_guide_editor(prompter_, session_.program_dir(), guide_state().guide_file)) return;
        prompter_.inform("Returning From Wordpad.", "To see your changes, you must reload the Cooking Guide");
    });
    edit->addSeparator();
    add(edit, "mclose", QStringLiteral("&Close"), [this] { close(); });

    QMenu* guides = menuBar()->addMenu(QStringLiteral("&Guides"));
    guides->setObjectName(QStringLiteral("mnu_guides"));
    // guides_[i] stays paired with kBuiltinGuides[i]; display() and choose_guide() rely on that
    // pairing to set the check marks.
    for (std::size_t i = 0; i < kBuiltinGuides.size(); ++i) {
        const std::string name = "guides_" + std::to_string(i);
        QAction* a = add(guides, name.c_str(), QString::fromLatin1(kBuiltinGuides[i].window_menu),
                         [this, i] { choose_guide(static_cast<int>(i)); });
        a->setCheckable(true);
        guides_.push_back(a);
    }
    guides->addSeparator();
    add(guides, "mnu_custom", QStringLiteral("&Custom Cooking Guides"), [this] {
        ask_save("Question", "You have changed the contents of the displayed file. Do you want to save the changes?");
        // Changes the user chose not to save are dropped before the selection dialog opens.
        guide_modified_ = false;
        set_quick_edit(false);
        open_custom_guides(session_, prompter_, parentWidget());
    });

    add(nullptr, "menuhelp", QStringLiteral("&Help"), [] { open_help(help_topic::cooking_guides); });
    QAction* media = add(nullptr, "menumedia", QStringLiteral("&How to Play Media"), [this] {
        prompter_.inform("Media Help", "You can play a media file by Double Clicking anywhere on the name of the "
                                       "media file that is enclosed by < > signs.");
    });
    media->setVisible(static_cast<bool>(g_player));
    add(nullptr, "mabout", QStringLiteral("&About"), [this] {
        const GuideState& st = guide_state();
        prompter_.inform("About the Cooking Guide",
                         st.custom_guide_mode ? std::string("Custom Cooking Guide")
                                              : std::string(kBuiltinGuides[guide_index_].title) +
                                                    ": written for The Saporia 2000 by its own cooks.");
    });
}

// A missing file gives (false, null time), so a file deleted or created after reading also counts
// as changed.
std::pair<bool, QDateTime> GuideWindow::file_stamp(const std::string& file) const {
    QFileInfo f(to_qstring(find_guide_path(session_.program_dir(), file)));
    return {f.isFile(), f.isFile() ? f.lastModified() : QDateTime()};
}

bool GuideWindow::load(const std::string& file) {
    // Recorded even when reading fails, so activation does not retry a bad file until it changes.
    loaded_file_ = file;
    loaded_stamp_ = file_stamp(file);
    auto doc = load_guide(session_.program_dir(), file);
    if (!doc) return false;
    // Filling fires contentsChange; with Quick Edit off for the moment it is not counted as an
    // edit.
    const bool was_on = quick_edit_on_;
    quick_edit_on_ = false; // filling the text is no edit
    fill_text_document(*text_->document(), *doc, logicalDpiX());
    quick_edit_on_ = was_on;
    text_->moveCursor(QTextCursor::Start);
    return true;
}

void GuideWindow::show_caption() {
    setWindowTitle(quick_edit_on_ ? guide_caption_ + QString::fromLatin1(kQuickEditSuffix) : guide_caption_);
}

void GuideWindow::display() {
    GuideState& st = guide_state();
    shown_once_ = true;
    QString caption = guide_caption_;
    // In built-in mode the file and title come from guide_index_; in custom mode the file already
    // in GuideState is used.
    if (!st.custom_guide_mode) {
        st.guide_file = kBuiltinGuides[guide_index_].file;
        caption = QString::fromLatin1(kBuiltinGuides[guide_index_].title);
        setWindowTitle(caption);
        for (std::size_t i = 0; i < guides_.size(); ++i) guides_[i]->setChecked(static_cast<int>(i) == guide_index_);
    }
    // With skip_guide_reload set the text is left as it is and only the caption is updated.
    if (!st.skip_guide_reload && !load(st.guide_file)) {
        prompter_.inform("Cooking Guide Error",
                         "The Guide \"" + st.guide_file +
                             "\" cannot be found, or it is not in Rich Text Format.  To convert the guide to Rich "
                             "Text Format, load the guide into Wordpad, use the SAVE AS option and specify RICH TEXT "
                             "FORMAT as file type.",
                         Icon::Error);
        return;
    }
    // A custom guide's caption is its file name, and no built-in entry stays checked.
    if (st.custom_guide_mode) {
        caption = to_qstring(st.guide_file);
        for (QAction* a : guides_) a->setChecked(false);
    }
    guide_caption_ = caption;
    show_caption();
}

void GuideWindow::choose_guide(int i) {
    GuideState& st = guide_state();
    const std::string file = kBuiltinGuides[i].file;
    // Asking for the guide already shown does nothing, so unsaved quick edits and Quick Edit
    // itself are kept.
    if (file == st.guide_file) return;
    ask_save("Question", "You have changed the contents of the displayed file. Do you want to save the changes?");
    set_quick_edit(false);
    st.custom_guide_mode = false;
    st.skip_guide_reload = false;
    // On failure the text, guide_file and guide_index_ stay as they were.
    if (!load(file)) {
        prompter_.inform("File Not Found", "Cannot Find Requested Guide File.", Icon::Error);
        return;
    }
    st.guide_file = file;
    guide_caption_ = QString::fromLatin1(kBuiltinGuides[i].title);
    show_caption();
    for (std::size_t k = 0; k < guides_.size(); ++k) guides_[k]->setChecked(static_cast<int>(k) == i);
    guide_modified_ = false;
    guide_index_ = i;
}

void GuideWindow::set_quick_edit(bool on) {
    quick_edit_on_ = on;
    entry("quickedit")->setChecked(on);
    text_->setReadOnly(!on);
    // Read-only still allows selecting with mouse or keys, so copying keeps working.
    if (!on) text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    show_caption();
}

void GuideWindow::ask_save(const std::string& title, const std::string& question) {
    // Asks only when something changed; declining keeps the edits in the text, and each caller
    // then clears guide_modified_.
    if (guide_modified_ && prompter_.yes(title, question)) save();
}

void GuideWindow::save() {
    const std::string& file = guide_state().guide_file;
    if (file.empty()) return;
    try {
        // The stamp is taken again after saving so the window's own save is not taken for an
        // outside change on the next activation.
        save_guide(session_.program_dir(), file, from_text_document(*text_->document(), logicalDpiX()));
        loaded_file_ = file;
        loaded_stamp_ = file_stamp(file);
    } catch (const std::exception& e) {
        prompter_.inform("Cooking Guide Error", "The guide " + file + " could not be saved: " + e.what(), Icon::Error);
    }
}

bool GuideWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && shown_once_) {
        // Coming back to the window shows what an outside editor saved; a
        // file that did not change, or unsaved quick edits, are left alone.
        const GuideState& st = guide_state();
        // In built-in mode the expected file follows guide_index_, so a guide switch also counts
        // as a change.
        const std::string wanted = st.custom_guide_mode ? st.guide_file : kBuiltinGuides[guide_index_].file;
        const bool unchanged = wanted == loaded_file_ && file_stamp(wanted) == loaded_stamp_;
        if (!st.skip_guide_reload && !unchanged && !guide_modified_) display();
    }
    return QMainWindow::event(e);
}

bool GuideWindow::eventFilter(QObject* o, QEvent* e) {
    // ShortcutOverride is handled too, so that in read-only mode editing shortcuts never reach the
    // text.
    if (o == text_ && (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride)) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (e->type() == QEvent::KeyPress && k->key() == Qt::Key_F1) {
            // F1 always opens help; with Quick Edit on it also marks the guide changed.
            if (quick_edit_on_) guide_modified_ = true;
            open_help(help_topic::cooking_guides);
            return true;
        }
        if (quick_edit_on_) {
            // Every key press counts as a change, even moving the caret.
            if (e->type() == QEvent::KeyPress) guide_modified_ = true;
            return false;
        }
        switch (k->key()) {
        case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
        case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Home: case Qt::Key_End:
            return false;
        default:
            // Copying changes nothing, so it is let through too.
            if (k->matches(QKeySequence::Copy)) return false;
            if (e->type() == QEvent::ShortcutOverride) return false; // the menus' keys still work
            // Any other key is swallowed, keeping the guide unchanged.
            return true;
        }
    }
    if (o == text_->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        // The caret goes just after the character under the mouse, so that
        // a double-click anywhere on a name finds it.
        const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
        const QTextCursor near = text_->cursorForPosition(at);
        // The cursor found sits at the nearest character edge; a click left of that edge means the
        // character before it, e.g. near at 10 with the click to its left gives clicked 9 and
        // play_link(10).
        const int clicked = at.x() < text_->cursorRect(near).x() ? near.position() - 1 : near.position();
        // Deferred to the event loop so the double-click finishes its own handling before the
        // player runs.
        QTimer::singleShot(0, this, [this, clicked] { play_link(clicked + 1); });
    }
    return QMainWindow::eventFilter(o, e);
}

void GuideWindow::play_link(int caret) {
    if (!g_player || caret < 0) return;
    // The loading window is shown before the link is searched for and closed on every path out.
    show_loading_window(this);
    const std::string text = from_qstring(text_->document()->toPlainText());
    // The caret is a character offset into the plain text; without a link name there, nothing is
    // played.
    auto name = media_link_at(text, static_cast<std::size_t>(caret));
    if (!name) {
        close_loading_window();
        return;
    }
    GuideState& st = guide_state();
    // Set only while the player runs; it returns only when it is done.
    st.media_from_guide = true;
    setCursor(Qt::BusyCursor);
    g_player(*name, this);
    close_loading_window();
    st.media_from_guide = false;
    // Drops the selection the double-click made.
    QTextCursor c = text_->textCursor();
    c.clearSelection();
    text_->setTextCursor(c);
    unsetCursor();
}

void GuideWindow::closeEvent(QCloseEvent* e) {
    // Asks first, so a saved guide is written before the settings.
    ask_save("Save Changes?", "You have made changes the to Guide.  Do you want to save the changes?");
    guide_modified_ = false;
    set_quick_edit(false);
    Settings& s = session_.settings;
    const qreal dpi = logicalDpiX();
    // Saved in twips; the constructor turns them back into pixels for the screen's dpi.
    s.guide_width = to_twips(width(), dpi);
    s.guide_height = to_twips(height(), dpi);
    s.guide_left = to_twips(x(), dpi);
    s.guide_top = to_twips(y(), dpi);
    session_.write_settings();
    GuideState& st = guide_state();
    // An empty guide_file marks the window as closed for the shared state.
    st.custom_guide_mode = false;
    st.guide_file.clear();
    e->accept();
}

} // namespace sap
