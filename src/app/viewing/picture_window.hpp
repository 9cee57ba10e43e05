#pragma once
// showpict: a recipe's picture in a window of its own, stretched to the
// window, with its Print menu (picture size, the picture alone on a page,
// the recipe) and the view's stepping commands. A file Qt cannot read (a WMF
// picture) or one that is missing is reported and the window stays open
// without a picture and without Print Picture; nothing else changes.
#include <QWidget>
#include <functional>

#include "shell/prompter.hpp"
#include "shell/session.hpp"

class QAction;
class QLabel;
class QMenuBar;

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
    // The entry of the menu bar called `name` (mnu_set_size, mnu_print_picture, ...).
    QAction* entry(const char* name) const;
    // F4 / F5 and the Next, Prev and Done buttons and entries.
    std::function<void(bool forward)> step;
    std::function<void()> done;
    // A right click on the picture: the recipe view's options menu.
    std::function<void()> options_menu;

signals:
    void closed();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void build_menu(QWidget* strip);
    void load();
    void show_scaled();
    void set_picture_size();
    void print_picture();

    Session& session_;
    Prompter& prompter_;
    int record_;
    std::string recipe_name_;
    QMenuBar* menu_bar_ = nullptr;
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
