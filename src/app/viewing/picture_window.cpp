#include "viewing/picture_window.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/qtext.hpp"
#include "store/text.hpp"
#include "viewing/pictures.hpp"

namespace sap {

namespace {

constexpr double kTwipsPerPixel = 15.0;

int pixels(float twips) { return static_cast<int>(twips / kTwipsPerPixel); }

} // namespace

bool picture_readable(const QString& path) {
    QImageReader reader(path);
    return reader.canRead();
}

PictureWindow::PictureWindow(Session& session, Prompter& prompter, int record, const std::string& recipe_name,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), prompter_(prompter), record_(record),
      recipe_name_(recipe_name) {
    setObjectName(QStringLiteral("showpict"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("Picture2"));
    auto* h = new QHBoxLayout(strip);
    struct Button {
        const char* name;
        const char* text;
        std::function<void()> run;
    };
    for (const Button& b : {Button{"cmd_next", "&Next", [this] { if (step) step(true); }},
                            Button{"cmd_prev", "&Prev", [this] { if (step) step(false); }},
                            Button{"cmd_done", "&Done", [this] { if (done) done(); }}}) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), strip);
        button->setObjectName(QString::fromLatin1(b.name));
        connect(button, &QPushButton::clicked, this, b.run);
        h->addWidget(button);
    }
    h->addStretch();
    strip->setVisible(session_.settings.show_picture_toolbar == 1);
    v->addWidget(strip);
    image_ = new QLabel(this);
    image_->setObjectName(QStringLiteral("Image1"));
    image_->setAlignment(Qt::AlignCenter);
    image_->setMinimumSize(1, 1);
    image_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    v->addWidget(image_, 1);

    PictureRecord rec = session_.book().read_picture(record_);
    // Closing writes the options back from the settings: start them from this record.
    take_picture_settings(rec, session_.settings);
    setGeometry(pixels(rec.window_left), pixels(rec.window_top), std::max(pixels(rec.window_width), 60),
                std::max(pixels(rec.window_height), 60));
    if (session_.settings.center_picture == 1)
        if (QScreen* screen = QApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    locked_size_ = size();
    update_caption();
    load();
}

void PictureWindow::update_caption() {
    setWindowTitle(to_qstring(picture_caption(session_.book().read_picture(record_), recipe_name_)));
}

void PictureWindow::load() {
    PictureRecord rec = session_.book().read_picture(record_);
    std::string name = picture_name(rec);
    const QString path = to_qstring(session_.book().path(name));
    QImageReader reader(path);
    QImage image;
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
    pixmap_ = new QPixmap(QPixmap::fromImage(image));
    loaded_ = true;
    show_scaled();
}

void PictureWindow::show_scaled() {
    if (pixmap_) image_->setPixmap(pixmap_->scaled(image_->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void PictureWindow::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Escape: close(); return;
    case Qt::Key_F4: if (step) step(true); return;
    case Qt::Key_F5: if (step) step(false); return;
    default: QWidget::keyPressEvent(e);
    }
}

void PictureWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    show_scaled();
    if (snapping_ || !opened_) return;
    // The resizes of opening are over; a locked picture refuses any later one.
    if (!is_locked(session_.book().read_picture(record_))) {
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
    int left = parentWidget() ? parentWidget()->x() + (parentWidget()->width() - locked_size_.width()) / 2 : x();
    setGeometry(left, 0, locked_size_.width(), locked_size_.height());
    snapping_ = false;
}

void PictureWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    QTimer::singleShot(0, this, [this] {
        opened_ = true;
        locked_size_ = size();
    });
}

void PictureWindow::closeEvent(QCloseEvent* e) {
    if (loaded_ && session_.has_book()) {
        PictureRecord rec = session_.book().read_picture(record_);
        rec.window_top = static_cast<float>(y() * kTwipsPerPixel);
        rec.window_left = static_cast<float>(x() * kTwipsPerPixel);
        rec.window_height = static_cast<float>(height() * kTwipsPerPixel);
        rec.window_width = static_cast<float>(width() * kTwipsPerPixel);
        store_picture_settings(session_.settings, rec);
        session_.book().write_picture(record_, rec);
    }
    delete pixmap_;
    pixmap_ = nullptr;
    emit closed();
    QWidget::closeEvent(e);
}

} // namespace sap
