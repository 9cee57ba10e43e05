#pragma once
// play_media: plays a recipe's sound or video clip with Qt Multimedia. On a
// machine without a sound device the player still opens; it only stays silent.
#include <QDialog>

#include <string>

#include "shell/prompter.hpp"
#include "shell/session.hpp"

class QLabel;
class QMediaPlayer;
class QPushButton;
class QSlider;

namespace sap {

class MediaPlayerWindow : public QDialog {
    Q_OBJECT
public:
    // `path` is the clip's file, `name` the name shown, `folder` where a
    // missing clip is to be put.
    MediaPlayerWindow(Prompter& prompter, const QString& path, const QString& name, QWidget* parent = nullptr,
                      std::string folder = "cookbook folder");
    bool is_video() const { return video_; }
    // Seconds one ">" or "<" moves.
    int skip_seconds() const;
    // Sits on the bottom of the screen `width` pixels wide from `left`; with
    // width 0 at its own size, centred.
    void sit_at_bottom(int left = 0, int width = 0);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void play();
    void step(int direction);

    Prompter& prompter_;
    QString name_;
    std::string folder_;
    bool video_ = false;
    QMediaPlayer* player_ = nullptr;
    QPushButton* play_ = nullptr;
    QPushButton* pause_ = nullptr;
    QSlider* skip_ = nullptr;
    QLabel* skip_label_ = nullptr;
    bool at_bottom_ = false;
    int bottom_left_ = 0;
    int bottom_width_ = 0;
};

inline constexpr const char* kMpegQuestionTitle = "Question";
inline constexpr const char* kMpegQuestion =
    "Media is MPG. MPG files must play to completion. Do you want to play this media file?";

// "Media File Not Found", naming the folder the clip belongs in.
Message media_not_found(const std::string& name, const std::string& folder);

// An MPEG clip, which plays to its end without the player window.
bool is_mpeg_clip(const QString& name);

// Plays the clip at `path` to its end under the loading window. Reports a
// clip that cannot be played. False when it did not play.
bool play_clip_to_end(Prompter& prompter, const QString& path, const QString& name, QWidget* parent);

// A clip named between "<" and ">" in a cooking guide: the player on
// ProgramDir + name, at its own size at the bottom of the screen. Only a
// plain file name is played. The guide is not read again when it becomes
// active afterwards.
void play_guide_clip(Session& session, Prompter& prompter, const std::string& name, QWidget* guide);

} // namespace sap
