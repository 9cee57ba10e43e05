/*
 * Ties the recipe view's Picture and Play Media check boxes, tool buttons and lock entries to the
 * picture and media records of the shown recipe. recipe_shown must be called each time the view
 * moves to a record: it closes a picture window left from another record, copies the record's
 * picture options into the settings, and refreshes which controls are enabled. Only one
 * PictureWindow is kept, and its closed signal clears the check box with signals blocked.
 * Attaching, removing and locking go through the cookbook functions and then refresh the controls.
 * make_boxes must run before recipe_shown and the tools, which use the check boxes without a null
 * check; set_actions is optional.
 */
#include "viewing/recipe_pictures.hpp"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>

#include "exchange/file_chooser.hpp"
#include "printing/picture_options.hpp"
#include "shell/qtext.hpp"
#include "store/text.hpp"
#include "viewing/loading_window.hpp"
#include "viewing/media_player.hpp"
#include "viewing/picture_window.hpp"
#include "viewing/pictures.hpp"

namespace sap {

// Both statics live for the whole program. The default is the dialog-based chooser, and the
// returned reference lets the pointer be replaced.
FileChooser*& attach_file_chooser() {
    static DialogFileChooser dialogs;
    static FileChooser* chooser = &dialogs;
    return chooser;
}

RecipePictures::RecipePictures(Session& session, Prompter& prompter, QWidget* view)
    : QObject(view), session_(session), prompter_(prompter), view_(view) {}

QWidget* RecipePictures::make_boxes(QWidget* strip) {
    auto* column = new QWidget(strip);
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    chk_pict_ = new QCheckBox(QStringLiteral("Picture"), column);
    chk_pict_->setObjectName(QStringLiteral("chk_pict"));
    chk_pict_->setProperty("hint", QStringLiteral("Display a Picture for this recipe."));
    chk_med_ = new QCheckBox(QStringLiteral("Play Media"), column);
    chk_med_->setObjectName(QStringLiteral("chk_med"));
    v->addWidget(chk_pict_);
    v->addWidget(chk_med_);
    connect(chk_pict_, &QCheckBox::toggled, this, [this](bool on) { show_picture(on); });
    // The media box acts only on being checked, and play_media unchecks it again at once.
    connect(chk_med_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) play_media();
    });
    return column;
}

std::vector<RecipePictures::Tool> RecipePictures::tools() {
    return {{"pictopts", "Pict. Options", "Picture Print Options", [this] { open_options(false); }},
            {"pictview", "Picture", "Show or Hide the Picture", [this] {
                 // The tool does nothing while the box is disabled; otherwise the toggle goes
                 // through toggled to show_picture.
                 if (chk_pict_->isEnabled()) chk_pict_->toggle();
             }}};
}

void RecipePictures::set_actions(QAction* lock_entry, QAction* lock_tool, QAction* unlock_tool, QAction* opts_tool,
                                 QAction* view_tool) {
    lock_entry_ = lock_entry;
    lock_entry_->setCheckable(true);
    lock_tool_ = lock_tool;
    unlock_tool_ = unlock_tool;
    opts_tool_ = opts_tool;
    view_tool_ = view_tool;
}

void RecipePictures::recipe_shown(int record, const std::string& name) {
    // On the same record, an open window stays as it is.
    if (record != record_) close_picture();
    record_ = record;
    name_ = name;
    PictureRecord rec = session_.book().read_picture(record_);
    const bool has = !picture_name(rec).empty();
    // A record without a picture leaves the settings holding the previous options.
    if (has) take_picture_settings(rec, session_.settings);
    update_states();
    // The picture opens by itself when auto display is 1 or the record is marked scanned, and no
    // window is up; setChecked fires toggled, which calls show_picture.
    if (has && !window_ && (session_.settings.auto_display_picture == 1 || (rec.picture_flags & kPictScanned)))
        chk_pict_->setChecked(true);
}

void RecipePictures::update_states() {
    PictureRecord rec = session_.book().read_picture(record_);
    const bool has = !picture_name(rec).empty();
    const bool locked = has && is_locked(rec);
    chk_pict_->setEnabled(has);
    chk_med_->setEnabled(!media_name(session_.book().read_media(record_)).empty());
    // The five actions are used only after set_actions has given all of them.
    if (lock_entry_) {
        lock_entry_->setEnabled(has);
        lock_entry_->setChecked(locked);
        // Exactly one of the two lock buttons shows while there is a picture.
        lock_tool_->setVisible(has && locked);
        unlock_tool_->setVisible(has && !locked);
        opts_tool_->setEnabled(has);
        view_tool_->setEnabled(has);
    }
}

void RecipePictures::show_picture(bool on) {
    if (!on) {
        close_picture();
        return;
    }
    if (window_) return;
    window_ = new PictureWindow(session_, prompter_, record_, name_, view_);
    window_->step = [this](bool forward) {
        if (step) step(forward);
    };
    window_->done = [this] {
        if (done) done();
    };
    window_->options_menu = [this] {
        if (options_menu) options_menu();
    };
    connect(window_, &PictureWindow::closed, this, [this] {
        // The blocker keeps the unchecking from calling close_picture again on a window that is
        // already closing.
        QSignalBlocker block(chk_pict_);
        chk_pict_->setChecked(false);
    });
    window_->show();
}

void RecipePictures::close_picture() {
    // close() triggers the window's delete-on-close, and its closed signal also clears the box.
    if (window_) window_->close();
    // Gone for this object at once, though Qt deletes it a moment later.
    window_ = nullptr;
    if (chk_pict_) {
        QSignalBlocker block(chk_pict_);
        chk_pict_->setChecked(false);
    }
}

void RecipePictures::attach_picture() {
    PictureRecord rec = session_.book().read_picture(record_);
    if (!picture_name(rec).empty()) {
        // Yes removes the picture and stops there; No goes on to choose a replacement; Cancel does
        // nothing.
        Answer a = prompter_.ask({"QUESTION", kRemovePictureQuestion, Icon::Question, Buttons::YesNoCancel});
        if (a == Answer::Cancel) return;
        if (a == Answer::Yes) {
            close_picture();
            remove_picture(session_.book(), record_);
            update_states();
            return;
        }
    }
    const QString file = attach_file_chooser()->open_file(
        view_, QString::fromLatin1(kAttachPictureTitle),
        QStringLiteral("All Files (*.*)|*|Picture Files (bmp,gif,jpg,wmf,ico)|*.BMP *.bmp *.GIF *.gif *.JPG *.jpg "
                       "*.jpeg *.WMF *.wmf *.ICO *.ico *.png *.PNG"),
        QStringLiteral("Picture Files (bmp,gif,jpg,wmf,ico)"), to_qstring(session_.book().dir()));
    if (file.isEmpty()) return;
    // attach_picture returns a message only on failure. On success, a window still showing the old
    // file is closed and the options window opens for the new picture.
    if (auto error = sap::attach_picture(session_.book(), record_, file.toStdString(), session_.settings)) {
        prompter_.ask(*error);
        return;
    }
    close_picture();
    update_states();
    open_options(false);
}

void RecipePictures::toggle_lock() {
    if (picture_name(session_.book().read_picture(record_)).empty()) return;
    toggle_picture_lock(session_.book(), record_);
    update_states();
    if (window_) window_->update_caption();
}

void RecipePictures::attach_media() {
    if (!media_name(session_.book().read_media(record_)).empty()) {
        Answer a = prompter_.ask({"QUESTION", kRemoveMediaQuestion, Icon::Question, Buttons::YesNoCancel});
        if (a == Answer::Cancel) return;
        if (a == Answer::Yes) {
            remove_media(session_.book(), record_);
            update_states();
            return;
        }
    }
    const QString file = attach_file_chooser()->open_file(
        view_, QString::fromLatin1(kAttachMediaTitle),
        QStringLiteral("All Files (*.*)|*|Media Files (avi,mpg,wav)|*.avi *.AVI *.mpg *.MPG *.wav *.WAV"),
        QStringLiteral("Media Files (avi,mpg,wav)"), to_qstring(session_.book().dir()));
    if (file.isEmpty()) return;
    // A clip from elsewhere is copied into the cookbook folder, which can take a while.
    const bool copying = QDir(QFileInfo(file).absolutePath()) != QDir(to_qstring(session_.book().dir()));
    if (copying) show_loading_window(view_);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto error = sap::attach_media(session_.book(), record_, file.toStdString());
    QApplication::restoreOverrideCursor();
    if (copying) close_loading_window();
    if (error) prompter_.ask(*error);
    update_states();
}

void RecipePictures::open_options(bool size_mode) {
    if (picture_name(session_.book().read_picture(record_)).empty()) return;
    PictureOptionsWindow window(session_, prompter_, record_, name_, size_mode, view_);
    window.exec();
}

void RecipePictures::play_media() {
    const std::string name = media_name(session_.book().read_media(record_));
    {
        QSignalBlocker block(chk_med_);
        // The box is unchecked before anything else, so it acts like a button; the blocker keeps
        // toggled from firing again.
        chk_med_->setChecked(false);
    }
    if (name.empty()) return;
    const QString path = to_qstring(session_.book().path(name));
    const QString shown = to_qstring(name);
    if (is_mpeg_clip(shown)) {
        if (prompter_.ask({kMpegQuestionTitle, kMpegQuestion, Icon::Question, Buttons::YesNo}) != Answer::Yes)
            return;
        // The box is disabled while the clip plays, so a second clip cannot start;
        // play_clip_to_end reports its own failure.
        chk_med_->setEnabled(false);
        play_clip_to_end(prompter_, path, shown, view_);
        chk_med_->setEnabled(true);
        return;
    }
    // The loading window goes up before the player is built; the MediaPlayerWindow constructor
    // closes it once the clip is open.
    show_loading_window(view_);
    MediaPlayerWindow player(prompter_, path, shown, view_);
    // Under the view's command strip, a little in from its left edge.
    const QWidget* strip = view_->findChild<QWidget*>(QStringLiteral("Picture2"));
    // A strip 600 wide gives a player 596 wide, starting 6 pixels right of the view's x; without
    // the strip, the view's own width is used.
    player.sit_at_bottom(view_->x() + 6, (strip ? strip->width() : view_->width()) - 4);
    player.exec();
}

} // namespace sap
