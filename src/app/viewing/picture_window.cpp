/*
 * Shows one picture record of the open cookbook in its own top-level window, and writes the
 * window's place, size and options back to that record when it closes. The constructor reads the
 * record, copies its options into the session settings, sizes and places the window from the
 * stored twips, builds the Print menu and the Next/Prev/Done strip, and loads the image. The image
 * is kept once as a pixmap and rescaled to the label on every resize. The lock is read from the
 * record on each resize, and once opening has settled a locked picture snaps back to its size.
 * Stepping, Done and the right-click menu are callbacks set by the owner.
 */
#include "viewing/picture_window.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <string_view>

#include "printing/picture_options.hpp"
#include "printing/picture_page.hpp"
#include "printing/print_paths.hpp"
#include "printing/qt_surfaces.hpp"
#include "shell/qtext.hpp"
#include "store/text.hpp"
#include "viewing/pictures.hpp"

namespace sap {

namespace {

// At the usual 96 pixels per inch, 1440 twips per inch / 96 = 15.
constexpr double kTwipsPerPixel = 15.0;

// This truncates: 4500 twips give 300 px, and anything under 15 twips gives 0, hence the 60-pixel
// floor in the constructor.
int pixels(float twips) { return static_cast<int>(twips / kTwipsPerPixel); }

} // namespace

bool picture_readable(const QString& path) {
    // This is true only when a Qt image reader recognises the file; a missing file gives false.
    QImageReader reader(path);
    return reader.canRead();
}

PictureWindow::PictureWindow(Session& session, Prompter& prompter, int record, const std::string& recipe_name,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), prompter_(prompter), record_(record),
      recipe_name_(recipe_name) {
    setObjectName(QStringLiteral("showpict"));
    // The window frees itself after closing, so whoever holds the pointer must let go of it when
    // closed() is emitted.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("Picture2"));
    build_menu(strip);
    // The strip is shown only when the setting is exactly 1; the menu bar is always there.
    strip->setVisible(session_.settings.show_picture_toolbar == 1);
    v->setMenuBar(menu_bar_);
    v->addWidget(strip);
    image_ = new QLabel(this);
    image_->setObjectName(QStringLiteral("Image1"));
    image_->setAlignment(Qt::AlignCenter);
    image_->setMinimumSize(1, 1);
    // With the Ignored policy the label's pixmap sets no minimum, so the window can shrink below
    // the image's own size.
    image_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    image_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(image_, &QWidget::customContextMenuRequested, this, [this] {
        if (options_menu) options_menu();
    });
    v->addWidget(image_, 1);

    PictureRecord rec = session_.book().read_picture(record_);
    // Closing writes the options back from the settings: start them from this record.
    take_picture_settings(rec, session_.settings);
    // The stored place is the frame's, as closing takes it from x() and y():
    // the window opens whole where it was, title bar and all.
    resize(std::max(pixels(rec.window_width), 60), std::max(pixels(rec.window_height), 60));
    move(pixels(rec.window_left), pixels(rec.window_top));
    if (session_.settings.center_picture == 1)
        if (QScreen* screen = QApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    // This is only a first value: the resizes of opening replace it, and showEvent sets it again
    // once they are over.
    locked_size_ = size();
    update_caption();
    load();
}

void PictureWindow::build_menu(QWidget* strip) {
    struct Command {
        // For a where-2 entry, c.name + 4 drops the "cmd_" prefix, so the action becomes
        // "mnu_next" while its strip button keeps "cmd_next".
        int where; // 0: the Print menu, 1: the menu bar itself, 2: the bar and a strip button
        const char* name;
        const char* text;
        std::function<void()> run;
    };
    const Command commands[] = {
        {0, "mnu_set_size", "&Set Picture Size", [this] { set_picture_size(); }},
        {0, "mnu_print_picture", "&Print Picture", [this] { print_picture(); }},
        {0, "mnu_print_recipe", "Print &Recipe", [this] { print_shown_recipe(session_, prompter_, this); }},
        {0, "mnu_close", "&Close", [this] { close(); }},
        {2, "cmd_next", "&Next", [this] { if (step) step(true); }},
        {2, "cmd_prev", "P&rev", [this] { if (step) step(false); }},
        {2, "cmd_done", "&Done", [this] { if (done) done(); }},
        {1, "mnu_close_picture", "&Close Picture", [this] { close(); }},
    };
    menu_bar_ = new QMenuBar(this);
    QMenu* print = menu_bar_->addMenu(QStringLiteral("&Print"));
    print->setObjectName(QStringLiteral("mnu_print"));
    auto* h = new QHBoxLayout(strip);
    for (const Command& c : commands) {
        const QString text = QString::fromLatin1(c.text);
        // Entries with where 1 or 2 sit on the bar itself as top-level commands.
        QAction* a = c.where == 0 ? print->addAction(text) : menu_bar_->addAction(text);
        a->setObjectName(c.where == 2 ? QStringLiteral("mnu_") + QString::fromLatin1(c.name + 4)
                                      : QString::fromLatin1(c.name));
        connect(a, &QAction::triggered, this, c.run);
        if (c.where != 2) continue;
        // The strip's buttons do what the bar's entries do; their Alt keys
        // are left to the bar, so that one key never means two controls.
        auto* button = new QPushButton(c.name == std::string_view("cmd_prev") ? QStringLiteral("&Prev") : text, strip);
        button->setObjectName(QString::fromLatin1(c.name));
        button->setShortcut(QKeySequence());
        // The button only triggers the action, so each command's lambda exists once, on the
        // action.
        connect(button, &QPushButton::clicked, a, &QAction::trigger);
        h->addWidget(button);
    }
    h->addStretch();
}

QAction* PictureWindow::entry(const char* name) const {
    // Print-menu actions belong to the menu, and the menu belongs to the bar; findChild searches
    // recursively, so it finds them. An unknown name gives null.
    return menu_bar_->findChild<QAction*>(QString::fromLatin1(name));
}

void PictureWindow::set_picture_size() {
    PictureOptionsWindow window(session_, prompter_, record_, recipe_name_, true, this);
    window.exec();
}

void PictureWindow::print_picture() {
    // Nothing is printed without a loaded image. The Yes/No question and the printer chooser each
    // cancel quietly.
    if (!loaded_) return;
    if (prompter_.ask({kPrintPictureTitle, kPrintPictureQuestion, Icon::Question, Buttons::YesNo}) != Answer::Yes)
        return;
    if (!printer_chooser()(shared_printer(), this)) return;
    // The page is printed from the file named in the record as it reads now, not from the pixmap
    // on screen.
    const std::string path = session_.book().path(picture_name(session_.book().read_picture(record_)));
    RecipePrinter printer(session_.settings, prompter_, session_.book().dir());
    PrinterSurface surface(shared_printer());
    print_picture_page(printer, surface, session_.settings, recipe_name_, path);
    if (!surface.finish())
        prompter_.ask({"Printing", "The printer could not print the picture.", Icon::Error, Buttons::Ok});
}

void PictureWindow::update_caption() {
    setWindowTitle(to_qstring(picture_caption(session_.book().read_picture(record_), recipe_name_)));
}

void PictureWindow::load() {
    // Print Picture is disabled first, so every failure path below leaves it off; only a loaded
    // image enables it.
    entry("mnu_print_picture")->setEnabled(false);
    PictureRecord rec = session_.book().read_picture(record_);
    std::string name = picture_name(rec);
    const QString path = to_qstring(session_.book().path(name));
    QImageReader reader(path);
    QImage image;
    // An empty name skips reading, so the image stays null and is reported as not found, quoting
    // the record's trimmed picture_file.
    if (!name.empty() && reader.canRead()) image = reader.read();
    if (image.isNull()) {
        // A file that is there but in a form Qt has no reader for (WMF) is a
        // different trouble from one that is gone: say which.
        bool present = !name.empty() && QFileInfo::exists(path);
        if (present)
            prompter_.ask({"Cannot Show Picture",
                           "The program cannot show this picture: \"" + name + "\" is not a BMP, GIF, JPEG, ICO or "
                           "PNG picture.",
                           Icon::Warning, Buttons::Ok});
        else
            prompter_.ask({"File Not Found", "Cannot Find Picture File \"" + trim_spaces(rec.picture_file) + "\"",
                           Icon::Warning, Buttons::Ok});
        return;
    }
    // The pixmap is freed in closeEvent.
    pixmap_ = new QPixmap(QPixmap::fromImage(image));
    loaded_ = true;
    entry("mnu_print_picture")->setEnabled(true);
    show_scaled();
}

void PictureWindow::show_scaled() {
    // Each resize scales from the original pixmap, so repeated resizes do not wear the picture
    // down. Ignoring the aspect ratio makes the picture fill the label.
    if (pixmap_) image_->setPixmap(pixmap_->scaled(image_->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void PictureWindow::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Escape: close(); return;
    // Without a step callback, F4 and F5 are swallowed without effect.
    case Qt::Key_F4: if (step) step(true); return;
    case Qt::Key_F5: if (step) step(false); return;
    default: QWidget::keyPressEvent(e);
    }
}

void PictureWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    show_scaled();
    // snapping_ stops the setGeometry below from coming back in here. opened_ stays false until
    // the first show has settled, so the sizes of opening are never refused.
    if (snapping_ || !opened_) return;
    // The resizes of opening are over; a locked picture refuses any later one.
    if (!is_locked(session_.book().read_picture(record_))) {
        // While the picture is unlocked, the latest size becomes the one to snap back to if it is
        // locked later.
        locked_size_ = size();
        return;
    }
    if (size() == locked_size_) return;
    QApplication::beep();
    prompter_.ask({"This Picture Is Locked!",
                   "You cannot resize a locked Picture.\r\n\r\nTo unlock the picture, click the OPT button and "
                   "select the Locked option.\r\n\r\nPress ENTER to Continue.",
                   Icon::Error, Buttons::Ok});
    snapping_ = true;
    // The window is centred over the parent and moved to the top: a parent at x 100 and 800 wide,
    // with a locked width of 400, gives 100 + (800 - 400) / 2 = 300.
    int left = parentWidget() ? parentWidget()->x() + (parentWidget()->width() - locked_size_.width()) / 2 : x();
    setGeometry(left, 0, locked_size_.width(), locked_size_.height());
    snapping_ = false;
}

void PictureWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // A zero-time timer runs after the events already queued by showing, so the layout's resizes
    // land before opened_ is set.
    QTimer::singleShot(0, this, [this] {
        opened_ = true;
        locked_size_ = size();
    });
}

void PictureWindow::closeEvent(QCloseEvent* e) {
    // A window that never showed an image, or one closed after the book went away, writes nothing
    // back. Pixels are stored as twips, so 300 px becomes 4500.
    if (loaded_ && session_.has_book()) {
        PictureRecord rec = session_.book().read_picture(record_);
        rec.window_top = static_cast<float>(y() * kTwipsPerPixel);
        rec.window_left = static_cast<float>(x() * kTwipsPerPixel);
        rec.window_height = static_cast<float>(height() * kTwipsPerPixel);
        rec.window_width = static_cast<float>(width() * kTwipsPerPixel);
        // This is the reverse of take_picture_settings in the constructor: the current settings
        // become the record's options.
        store_picture_settings(session_.settings, rec);
        session_.book().write_picture(record_, rec);
    }
    delete pixmap_;
    pixmap_ = nullptr;
    emit closed();
    QWidget::closeEvent(e);
}

} // namespace sap
