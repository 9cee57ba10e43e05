#pragma once
// play_media: plays a recipe's sound or video clip with Qt Multimedia. On a
// machine without a sound device the player still opens; it only stays silent.
#include <QDialog>

#include "shell/prompter.hpp"

class QLabel;
class QMediaPlayer;
class QPushButton;
class QSlider;

namespace sap {

class MediaPlayerWindow : public QDialog {
    Q_OBJECT
public:
    // `path` is the clip's file, `name` the name shown.
    MediaPlayerWindow(Prompter& prompter, const QString& path, const QString& name, QWidget* parent = nullptr);
    bool is_video() const { return video_; }
    // Seconds one ">" or "<" moves.
    int skip_seconds() const;

private:
    void play();
    void step(int direction);

    Prompter& prompter_;
    QString name_;
    bool video_ = false;
    QMediaPlayer* player_ = nullptr;
    QPushButton* play_ = nullptr;
    QPushButton* pause_ = nullptr;
    QSlider* skip_ = nullptr;
    QLabel* skip_label_ = nullptr;
};

} // namespace sap
