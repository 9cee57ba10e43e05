#include "shell/media_backend.hpp"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QUrl>

namespace sap {

bool media_backend_ready() {
    // Asking for the formats reads GStreamer's registry without building a
    // pipeline; with no decoder there at all, a player cannot be made safely.
    static const bool ready = !QMediaFormat().supportedFileFormats(QMediaFormat::Decode).isEmpty();
    return ready;
}

QMediaPlayer* make_media_player(const QString& path, QObject* parent) {
    if (!QFileInfo::exists(path) || !media_backend_ready()) return nullptr;
    auto* player = new QMediaPlayer(parent);
    // Always an output: without one the pipeline fails on any clip with
    // sound, while on a machine without a sound device it plays silently.
    player->setAudioOutput(new QAudioOutput(player));
    player->setSource(QUrl::fromLocalFile(path));
    return player;
}

} // namespace sap
