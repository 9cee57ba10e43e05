#include "viewing/media_player.hpp"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <QVideoWidget>

#include "shell/qtext.hpp"

namespace sap {

MediaPlayerWindow::MediaPlayerWindow(Prompter& prompter, const QString& path, const QString& name, QWidget* parent)
    : QDialog(parent), prompter_(prompter), name_(name) {
    setObjectName(QStringLiteral("play_media"));
    setWindowTitle(QStringLiteral("Saporia Media Player"));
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

    // The player is made only for a file that is there: a missing clip is
    // reported without waking the media backend at all.
    if (QFileInfo::exists(path)) {
        player_ = new QMediaPlayer(this);
        // Without a sound device the clip plays silently rather than failing.
        if (!QMediaDevices::audioOutputs().isEmpty()) player_->setAudioOutput(new QAudioOutput(this));
        if (video_) {
            auto* screen = new QVideoWidget(this);
            screen->setMinimumSize(320, 240);
            player_->setVideoOutput(screen);
            v->addWidget(screen, 1);
        }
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
    skip_->setRange(1, 20);
    skip_->setValue(3);
    skip_label_ = new QLabel(this);
    skip_label_->setObjectName(QStringLiteral("lbl_skip"));
    auto show_skip = [this] { skip_label_->setText(QStringLiteral("Skip %1 seconds").arg(skip_seconds())); };
    show_skip();
    connect(skip_, &QSlider::valueChanged, this, show_skip);
    v->addWidget(skip_);
    v->addWidget(skip_label_);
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
    if (player_) {
        connect(this, &QDialog::finished, player_, &QMediaPlayer::stop);
        player_->setSource(QUrl::fromLocalFile(path));
    }
    // A sound clip starts as soon as the window is shown.
    if (!video_) QTimer::singleShot(0, this, [this] { play(); });
}

int MediaPlayerWindow::skip_seconds() const { return skip_->value() * 3; }

void MediaPlayerWindow::play() {
    if (!player_ || player_->error() != QMediaPlayer::NoError) {
        prompter_.ask({"Media File Not Found",
                       "Media file not found.  Be sure to copy the " + from_qstring(name_) +
                           " file into the cookbook folder.\r\n\r\nThe Media Player will now close.",
                       Icon::Error, Buttons::Ok});
        reject();
        return;
    }
    player_->play();
    play_->setEnabled(false);
    pause_->setEnabled(true);
}

void MediaPlayerWindow::step(int direction) {
    if (!player_) return;
    player_->setPosition(std::max<qint64>(0, player_->position() + direction * skip_seconds() * 1000));
    play_->setEnabled(true);
    pause_->setEnabled(true);
    play_->setFocus();
}

} // namespace sap
