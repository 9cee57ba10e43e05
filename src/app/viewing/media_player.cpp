/*
 * Builds the modal player dialog for a recipe or guide clip, and a second way to play a clip to
 * its end under the loading window. MediaPlayerWindow gets its QMediaPlayer from
 * make_media_player, and the Play, Pause, Replay and skip buttons drive that player directly. The
 * constructor decides video or sound from the name's ending, closes the loading window once the
 * player is made, and starts a sound clip on the first event-loop turn. Each failure to play is
 * reported with media_not_found, which names the folder the clip belongs in. play_guide_clip adds
 * a plain-file-name check and bottom-of-screen placement before exec.
 */
#include "viewing/media_player.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <QVideoWidget>

#include "shell/media_backend.hpp"
#include "shell/qtext.hpp"
#include "viewing/guide_window.hpp"
#include "viewing/loading_window.hpp"
#include "viewing/pictures.hpp"

namespace sap {

MediaPlayerWindow::MediaPlayerWindow(Prompter& prompter, const QString& path, const QString& name, QWidget* parent,
                                     std::string folder)
    : QDialog(parent), prompter_(prompter), name_(name), folder_(std::move(folder)) {
    setObjectName(QStringLiteral("play_media"));
    setWindowTitle(QStringLiteral("Saporia Media Player"));
    // Only the last three letters count, in any case: "Stew.AVI" and "clip.mpg" are video, while
    // "x.wav" or a name without an extension is taken as sound.
    video_ = name.endsWith(QLatin1String("avi"), Qt::CaseInsensitive) ||
             name.endsWith(QLatin1String("mpg"), Qt::CaseInsensitive);
    auto* v = new QVBoxLayout(this);
    auto* label3 = new QLabel(name, this);
    label3->setObjectName(QStringLiteral("Label3"));
    auto* kind = new QLabel(video_ ? QStringLiteral("AVI File (Movie and sound)") : QStringLiteral("Wave File (Audio only)"),
                            this);
    kind->setObjectName(QStringLiteral("lbl_kind"));
    v->addWidget(label3);
    v->addWidget(kind);

    // The player is made only for a clip that is there and a backend that can
    // play: a missing clip is reported without waking the backend at all.
    player_ = make_media_player(path, this);
    // Without a player no screen is added, so a missing clip still opens a window with buttons;
    // play() then reports it.
    if (player_ && video_) {
        auto* screen = new QVideoWidget(this);
        screen->setObjectName(QStringLiteral("vid_screen"));
        screen->setMinimumSize(320, 240);
        player_->setVideoOutput(screen);
        v->addWidget(screen, 1);
    }

    auto* row = new QHBoxLayout;
    play_ = new QPushButton(QStringLiteral("&Play"), this);
    play_->setObjectName(QStringLiteral("cmd_play"));
    pause_ = new QPushButton(QStringLiteral("Pause"), this);
    pause_->setObjectName(QStringLiteral("cmd_pause"));
    auto* replay = new QPushButton(QStringLiteral("&Replay"), this);
    replay->setObjectName(QStringLiteral("cmd_replay"));
    auto* forward = new QPushButton(QStringLiteral(">"), this);
    forward->setObjectName(QStringLiteral("cmd_step"));
    auto* back = new QPushButton(QStringLiteral("<"), this);
    back->setObjectName(QStringLiteral("cmd_back"));
    auto* close_button = new QPushButton(QStringLiteral("&Close Media Player"), this);
    close_button->setObjectName(QStringLiteral("cmd_close"));
    for (QPushButton* b : {play_, pause_, replay, back, forward, close_button}) row->addWidget(b);
    v->addLayout(row);
    skip_ = new QSlider(Qt::Horizontal, this);
    skip_->setObjectName(QStringLiteral("sld_skip"));
    // The slider's 1..20 times 3 in skip_seconds gives 3..60 seconds per step; the starting value
    // 3 means 9 seconds.
    skip_->setRange(1, 20);
    skip_->setValue(3);
    skip_label_ = new QLabel(this);
    skip_label_->setObjectName(QStringLiteral("lbl_skip"));
    auto show_skip = [this] { skip_label_->setText(QStringLiteral("Skip %1 seconds").arg(skip_seconds())); };
    show_skip();
    connect(skip_, &QSlider::valueChanged, this, show_skip);
    v->addWidget(skip_);
    v->addWidget(skip_label_);
    // For sound these controls are built but hidden, so skip_seconds and the label still work.
    for (QWidget* w : {static_cast<QWidget*>(forward), static_cast<QWidget*>(back), static_cast<QWidget*>(skip_),
                       static_cast<QWidget*>(skip_label_)})
        w->setVisible(video_);

    connect(play_, &QPushButton::clicked, this, [this] { play(); });
    connect(pause_, &QPushButton::clicked, this, [this] {
        if (player_) player_->pause();
        play_->setEnabled(true);
    });
    connect(replay, &QPushButton::clicked, this, [this] {
        if (player_) player_->setPosition(0);
        play_->setEnabled(true);
        pause_->setEnabled(true);
    });
    connect(forward, &QPushButton::clicked, this, [this] { step(1); });
    connect(back, &QPushButton::clicked, this, [this] { step(-1); });
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);
    // finished is emitted on accept and on reject, so Close, Esc and the title bar all stop the
    // clip.
    if (player_) connect(this, &QDialog::finished, player_, &QMediaPlayer::stop);
    // The clip is open: the loading window has done its part.
    close_loading_window();
    // A sound clip starts as soon as the window is shown.
    if (!video_) QTimer::singleShot(0, this, [this] { play(); });
}

// For example, slider value 5 gives 15 seconds.
int MediaPlayerWindow::skip_seconds() const { return skip_->value() * 3; }

void MediaPlayerWindow::play() {
    // A missing player and a player whose backend reported an error get the same message; reject
    // then closes the dialog, which stops the player through finished.
    if (!player_ || player_->error() != QMediaPlayer::NoError) {
        prompter_.ask(media_not_found(from_qstring(name_), folder_));
        reject();
        return;
    }
    player_->play();
    play_->setEnabled(false);
    pause_->setEnabled(true);
}

void MediaPlayerWindow::step(int direction) {
    if (!player_) return;
    // Positions are in milliseconds. With a 9-second skip, "<" at 4000 ms asks for 4000 - 9000 =
    // -5000, which is clamped to 0.
    player_->setPosition(std::max<qint64>(0, player_->position() + direction * skip_seconds() * 1000));
    play_->setEnabled(true);
    pause_->setEnabled(true);
    play_->setFocus();
}

// This only records the request; the move waits for showEvent, when the frame's size is known.
void MediaPlayerWindow::sit_at_bottom(int left, int width) {
    at_bottom_ = true;
    bottom_left_ = left;
    bottom_width_ = width;
}

void MediaPlayerWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!at_bottom_) return;
    // Placed once its size is settled, so that its lower edge meets the screen's.
    if (bottom_width_ > 0) resize(bottom_width_, height());
    const QScreen* screen = this->screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QRect frame = frameGeometry();
    // QRect::bottom() is top + height - 1, hence the +1. With an area from 0 and 1040 high (bottom
    // 1039) and a frame 300 high, y = 740, so rows 740..1039 reach the area's last row.
    const int x = bottom_width_ > 0 ? bottom_left_ : area.center().x() - frame.width() / 2;
    move(x, area.bottom() - frame.height() + 1);
}

Message media_not_found(const std::string& name, const std::string& folder) {
    return {"Media File Not Found",
            "Media file not found.  Be sure to copy the " + name + " file into the " + folder +
                ".\r\n\r\nThe Media Player will now close.",
            Icon::Error, Buttons::Ok};
}

bool is_mpeg_clip(const QString& name) { return name.endsWith(QLatin1String("mpg"), Qt::CaseInsensitive); }

// The player is created as a child of the loading window. played is false when no player could be
// made or when play_to_end reports a failure. The window is closed before the message so the
// message is not hidden under it.
bool play_clip_to_end(Prompter& prompter, const QString& path, const QString& name, QWidget* parent) {
    LoadingWindow* loading = show_loading_window(parent);
    QMediaPlayer* player = make_media_player(path, loading);
    const bool played = player && loading->play_to_end(player, true);
    close_loading_window();
    if (!played) prompter.ask(media_not_found(from_qstring(name), "cookbook folder"));
    return played;
}

void play_guide_clip(Session& session, Prompter& prompter, const std::string& name, QWidget* guide) {
    // A link is text anyone can write into a guide: it names a file in the
    // program folder, never a path elsewhere.
    if (!plain_file_name(name)) return;
    // The guide stays as it is while the player is up and when it comes back.
    guide_state().skip_guide_reload = true;
    // The not-found message for a guide clip names the program folder, not the cookbook folder.
    MediaPlayerWindow player(prompter, to_qstring(session.program_dir() + name), to_qstring(name), guide,
                             "program folder");
    // With the default arguments the window keeps its own size and is centred at the bottom of the
    // screen.
    player.sit_at_bottom();
    // exec blocks until the dialog closes; the stack object is destroyed on return.
    player.exec();
}

} // namespace sap
