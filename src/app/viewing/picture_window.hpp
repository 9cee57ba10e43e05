#pragma once
// showpict: a recipe's picture in a window of its own, stretched to the
// window. A file Qt cannot read (a WMF picture) or one that is missing is
// reported and the window stays open without a picture; nothing else changes.
#include <QWidget>
#include <functional>

#include "shell/prompter.hpp"
#include "shell/session.hpp"

class QLabel;

namespace sap {

class PictureWindow : public QWidget {
    Q_OBJECT
public:
    // Shows the picture of `record`; `recipe_name` joins a scanned recipe's caption.
    PictureWindow(Session& session, Prompter& prompter, int record, const std::string& recipe_name,
                  QWidget* parent = nullptr);
    bool picture_loaded() const { return loaded_; }
    int record() const { return record_; }
    // Re-reads the record's lock for the caption.
    void update_caption();
    // F4 / F5 and the Next, Prev and Done buttons.
    std::function<void(bool forward)> step;
    std::function<void()> done;

signals:
    void closed();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void load();
    void show_scaled();

    Session& session_;
    Prompter& prompter_;
    int record_;
    std::string recipe_name_;
    QLabel* image_ = nullptr;
    QPixmap* pixmap_ = nullptr;
    bool loaded_ = false;
    bool opened_ = false;
    bool snapping_ = false;
    QSize locked_size_;
};

// Whether Qt reads this picture format (BMP, GIF, JPEG, ICO, PNG); WMF is not.
bool picture_readable(const QString& path);

} // namespace sap
