#pragma once
// The one door to Qt Multimedia's players. Qt's GStreamer backend crashes in
// QMediaPlayer's constructor when GStreamer's plugins are missing, so no
// player is made until the backend shows it can decode some file format.
#include <QString>

class QMediaPlayer;
class QObject;

namespace sap {

// Whether the media backend can play anything at all on this machine.
bool media_backend_ready();

// A player on the file at `path` with a sound output (silent on a machine
// without a sound device). Null when the file is not there or the backend
// cannot play.
QMediaPlayer* make_media_player(const QString& path, QObject* parent);

} // namespace sap
