#pragma once
// loading: "Loading Media File Please Wait......." while a clip is opened or
// copied into the cookbook folder, and while a clip that must play to its
// end plays. There is one at a time.
#include <QDialog>

class QMediaPlayer;
class QVBoxLayout;

namespace sap {

class LoadingWindow : public QDialog {
    Q_OBJECT
public:
    explicit LoadingWindow(QWidget* parent = nullptr);
    // Plays the clip, modally, until it ends or fails; it cannot be stopped
    // part-way. A video clip is shown under the text. False when it failed.
    bool play_to_end(QMediaPlayer* player, bool video);

protected:
    void reject() override;

private:
    QVBoxLayout* layout_ = nullptr;
    bool playing_ = false;
};

// Shows the loading window over `parent`, painted at once.
LoadingWindow* show_loading_window(QWidget* parent);
// Closes it, if it is up.
void close_loading_window();
// The loading window now up, or null.
LoadingWindow* loading_window();

} // namespace sap
