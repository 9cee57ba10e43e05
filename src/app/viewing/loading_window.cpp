#include "viewing/loading_window.hpp"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMediaPlayer>
#include <QPointer>
#include <QVBoxLayout>
#include <QVideoWidget>

namespace sap {

namespace {
QPointer<LoadingWindow>& current() {
    static QPointer<LoadingWindow> window;
    return window;
}
} // namespace

LoadingWindow::LoadingWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("loading"));
    setWindowTitle(QStringLiteral("Loading Media"));
    layout_ = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("Loading Media File Please Wait......."), this);
    text->setObjectName(QStringLiteral("Label1"));
    QFont f = text->font();
    f.setPointSize(14);
    f.setBold(true);
    text->setFont(f);
    text->setAlignment(Qt::AlignCenter);
    layout_->addWidget(text);
}

bool LoadingWindow::play_to_end(QMediaPlayer* player, bool video) {
    if (video) {
        auto* screen = new QVideoWidget(this);
        screen->setObjectName(QStringLiteral("vid_screen"));
        screen->setMinimumSize(320, 240);
        player->setVideoOutput(screen);
        layout_->addWidget(screen, 1);
        // Shown once the clip turns out to have pictures; a sound clip keeps the window small.
        screen->hide();
        connect(player, &QMediaPlayer::hasVideoChanged, this, [this, screen](bool on) {
            screen->setVisible(on);
            adjustSize();
        });
    }
    bool failed = player->error() != QMediaPlayer::NoError || player->mediaStatus() == QMediaPlayer::InvalidMedia;
    if (failed) return false;
    // The end can only be reported from the event loop, so an end that came
    // before the wait began (synchronously, in play()) is caught by `ended`.
    bool ended = false;
    auto end = [this, &ended] {
        ended = true;
        if (isVisible()) accept();
    };
    connect(player, &QMediaPlayer::mediaStatusChanged, this, [end, &failed](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::InvalidMedia) failed = true;
        if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia) end();
    });
    connect(player, &QMediaPlayer::errorOccurred, this, [end, &failed] {
        failed = true;
        end();
    });
    playing_ = true;
    setWindowModality(Qt::ApplicationModal);
    player->play();
    if (!ended) exec();
    playing_ = false;
    player->disconnect(this);
    player->stop();
    return !failed;
}

void LoadingWindow::reject() {
    // A clip that plays to its end keeps the window up; Esc does nothing.
    if (!playing_) QDialog::reject();
}

LoadingWindow* show_loading_window(QWidget* parent) {
    if (!current()) current() = new LoadingWindow(parent);
    LoadingWindow* w = current();
    w->show();
    w->raise();
    // Painted now: what follows (opening or copying a clip) keeps the event loop busy.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return w;
}

void close_loading_window() {
    if (LoadingWindow* w = current()) {
        current() = nullptr;
        w->hide();
        // Later: the clip it played may still be reporting to it.
        w->deleteLater();
    }
}

LoadingWindow* loading_window() { return current(); }

} // namespace sap
