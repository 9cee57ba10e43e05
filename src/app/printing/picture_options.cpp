/*
 * Dialog for a recipe's picture print options, which loads the recipe's stored picture record into
 * the shared session settings and edits those settings in place as the user clicks. Each control's
 * click handler writes its setting and then calls apply_rules, which enables or disables the
 * dependent controls and rewrites the "Print Options Chosen" labels from the current check states.
 * The eight numeric boxes hold tenths of an inch in int16 settings, shown as decimal inches in a
 * line edit beside a spin box kept in step. Ok writes the settings back into the record and saves
 * them, Print Preview writes them into the record only for the preview's lifetime, and Cancel
 * rejects without writing either.
 */
#include "printing/picture_options.hpp"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "help/help_viewer.hpp"
#include "printing/print_options.hpp"
#include "printing/print_windows.hpp"
#include "shell/qtext.hpp"
#include "viewing/pictures.hpp"

namespace sap {

PictureOptionsWindow::PictureOptionsWindow(Session& session, Prompter& prompter, int record,
                                           const std::string& recipe_name, bool size_mode, QWidget* parent)
    : Dialog(session.settings, "pictopts",
             QStringLiteral("Picture Print Options For ") + to_qstring(trim_spaces(recipe_name)),
             help_topic::print_options, parent),
      session_(session), prompter_(prompter), record_(record), size_mode_(size_mode) {
    // Every control below reads and writes this shared settings object, so it must be loaded from
    // the record before any widget is filled.
    Settings& s = session_.settings;
    // The window always works on the record of the recipe it names.
    take_picture_settings(session_.book().read_picture(record_), s);

    auto* v = new QVBoxLayout(this);
    auto* props = new QGroupBox(QStringLiteral("Picture Properties"), this);
    auto* pg = new QGridLayout(props);
    auto* last = new QGroupBox(QStringLiteral("Print Pictures on Last Page"), props);
    auto* lh = new QHBoxLayout(last);
    yes_ = new QRadioButton(QStringLiteral("Yes"), last);
    yes_->setObjectName(QStringLiteral("opt_yes"));
    no_ = new QRadioButton(QStringLiteral("No"), last);
    no_->setObjectName(QStringLiteral("opt_no"));
    lh->addWidget(yes_);
    lh->addWidget(no_);
    style_ = new QGroupBox(QStringLiteral("Picture Style"), props);
    auto* sv = new QVBoxLayout(style_);
    original_ = new QRadioButton(QStringLiteral("Use Picture Original Size"), style_);
    original_->setObjectName(QStringLiteral("opt_original"));
    user_size_ = new QRadioButton(QStringLiteral("User Defined Picture Size"), style_);
    user_size_->setObjectName(QStringLiteral("opt_user_size"));
    sv->addWidget(original_);
    sv->addWidget(user_size_);
    title_ = new QGroupBox(QStringLiteral("Picture Title"), props);
    auto* tv = new QVBoxLayout(title_);
    auto* font_button = new QPushButton(QStringLiteral("Set Title Font and Size"), title_);
    font_button->setObjectName(QStringLiteral("cmd_title_font"));
    connect(font_button, &QPushButton::clicked, this, [this] { choose_font(); });
    font_label_ = new QLabel(title_);
    font_label_->setObjectName(QStringLiteral("lbl_title_font"));
    tv->addWidget(font_button);
    tv->addWidget(font_label_);
    size_ = new QGroupBox(QStringLiteral("Picture Size (in Inches)"), props);
    auto* sg = new QGridLayout(size_);
    // Boxes land in boxes_ in call order, and apply_rules relies on it: 0 and 1 picture height and
    // width, 2 to 5 the thumbnail boxes, 6 and 7 the directions picture. The last argument is the
    // cap in tenths, so 90 allows at most 9.0 inches and 80 at most 8.0.
    add_box(size_, sg, 0, "txt_height", "Picture Height:", &s.pict_height, 90);
    add_box(size_, sg, 1, "txt_width", "Picture Width:", &s.pict_width, 80);
    pg->addWidget(last, 0, 0);
    pg->addWidget(style_, 0, 1);
    pg->addWidget(title_, 1, 0);
    pg->addWidget(size_, 1, 1);
    v->addWidget(props);

    auto* row = new QHBoxLayout;
    auto* thumb = new QGroupBox(QStringLiteral("Thumbnail Picture"), this);
    auto* thg = new QGridLayout(thumb);
    thumbnail_ = new QCheckBox(QStringLiteral("Print Thumbnail "), thumb);
    thumbnail_->setObjectName(QStringLiteral("chk_thumbnail"));
    scanned_ = new QCheckBox(QStringLiteral("As Scanned Recipe"), thumb);
    scanned_->setObjectName(QStringLiteral("chk_scanned"));
    header_ = new QCheckBox(QStringLiteral("Print Header Section"), thumb);
    header_->setObjectName(QStringLiteral("chk_header"));
    thg->addWidget(thumbnail_, 0, 0, 1, 3);
    thg->addWidget(scanned_, 1, 0, 1, 3);
    thg->addWidget(header_, 2, 0, 1, 3);
    add_box(thumb, thg, 3, "txt_thumb(0)", "Thumbnail Height:", &s.thumb_height, 90);
    add_box(thumb, thg, 4, "txt_thumb(1)", "Thumbnail Width:", &s.thumb_width, 90);
    add_box(thumb, thg, 5, "txt_thumb(2)", "Thumbnail XPos ", &s.thumb_xpos, 90);
    add_box(thumb, thg, 6, "txt_thumb(3)", "Thumbnail YPos ", &s.thumb_ypos, 90);
    auto* dir = new QGroupBox(QStringLiteral("Directions Picture:"), this);
    auto* dg = new QGridLayout(dir);
    directions_ = new QCheckBox(QStringLiteral("Print Directions Picture"), dir);
    directions_->setObjectName(QStringLiteral("chk_directions"));
    dg->addWidget(directions_, 0, 0, 1, 3);
    // A cap of 35 limits the directions picture to 3.5 inches on each side.
    add_box(dir, dg, 1, "txt_dph(0)", "Picture Height:", &s.dir_pict_height, 35);
    add_box(dir, dg, 2, "txt_dph(1)", "Picture Width:", &s.dir_pict_width, 35);
    row->addWidget(thumb);
    row->addWidget(dir);
    v->addLayout(row);

    auto* chosen = new QGroupBox(QStringLiteral("Print Options Chosen:"), this);
    auto* cv = new QVBoxLayout(chosen);
    int n = 0;
    // The labels are named lbl_status0 to lbl_status3 in this order.
    for (QLabel** l : {&status_last_, &status_size_, &status_thumb_, &status_dir_}) {
        *l = new QLabel(chosen);
        (*l)->setObjectName(QStringLiteral("lbl_status%1").arg(n++));
        cv->addWidget(*l);
    }
    v->addWidget(chosen);

    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("&Ok"), this);
    ok_->setObjectName(QStringLiteral("cmd_ok"));
    ok_->setDefault(true);
    auto* preview = new QPushButton(QStringLiteral("&Print Preview"), this);
    preview->setObjectName(QStringLiteral("cmd_preview"));
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("cmd_help"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmd_cancel"));
    for (QPushButton* b : {ok_, preview, help, cancel}) buttons->addWidget(b);
    v->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, [this] { store(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { open_help(help_topic_); });
    connect(preview, &QPushButton::clicked, this, [this] {
        // The preview draws from the record: what is chosen here is shown.
        PictureRecord rec = session_.book().read_picture(record_);
        // The record is saved as read so that the preview's temporary write can be undone once the
        // preview closes.
        PictureRecord before = rec;
        store_picture_settings(session_.settings, rec);
        session_.book().write_picture(record_, rec);
        PrintPreviewWindow window(session_, prompter_, session_.store().current, false, this, size_mode_);
        window.exec();
        // Restoring the earlier record means a preview alone never changes what is stored; only Ok
        // keeps the choices.
        session_.book().write_picture(record_, before);
    });

    // Filling from the settings.
    (s.pict_last_page ? yes_ : no_)->setChecked(true);
    (s.pict_user_size ? user_size_ : original_)->setChecked(true);
    thumbnail_->setChecked(s.pict_thumbnail);
    directions_->setChecked(s.pict_directions);
    scanned_->setChecked(s.pict_scanned);
    // The header box starts checked only when a scanned thumbnail is also chosen, since the header
    // option belongs to scanned printing.
    header_->setChecked(s.pict_print_header && s.pict_scanned);
    update_font_label();
    apply_rules();

    connect(yes_, &QRadioButton::clicked, this, [this] {
        session_.settings.pict_last_page = 1;
        apply_rules();
    });
    connect(no_, &QRadioButton::clicked, this, [this] {
        session_.settings.pict_last_page = 0;
        apply_rules();
    });
    connect(original_, &QRadioButton::clicked, this, [this] {
        session_.settings.pict_user_size = 0;
        apply_rules();
        ok_->setFocus();
        // Choosing original size always shows this warning after focus moves to Ok.
        prompter_.ask({"Large Bitmaps Warning",
                       "Large images may be cut off at the bottom when printed.  If this happens, please use the "
                       "User Defined Picture Size, and make the picture smaller.",
                       Icon::Information, Buttons::Ok});
    });
    connect(user_size_, &QRadioButton::clicked, this, [this] {
        session_.settings.pict_user_size = 1;
        apply_rules();
        boxes_[0].edit->setFocus();
    });
    connect(thumbnail_, &QCheckBox::clicked, this, [this](bool on) {
        session_.settings.pict_thumbnail = on;
        // Clicking the thumbnail box clears the scanned and header choices whether it is turned on
        // or off, so scanned printing has to be chosen again.
        scanned_->setChecked(false);
        session_.settings.pict_scanned = 0;
        header_->setChecked(false);
        session_.settings.pict_print_header = 0;
        apply_rules();
    });
    connect(directions_, &QCheckBox::clicked, this, [this](bool on) {
        session_.settings.pict_directions = on;
        // The directions picture and the scanned thumbnail exclude each other: turning either on
        // clears the other and the header.
        if (on) {
            scanned_->setChecked(false);
            session_.settings.pict_scanned = 0;
            header_->setChecked(false);
            session_.settings.pict_print_header = 0;
        }
        apply_rules();
    });
    connect(scanned_, &QCheckBox::clicked, this, [this](bool on) {
        session_.settings.pict_scanned = on;
        if (on) {
            directions_->setChecked(false);
            session_.settings.pict_directions = 0;
            // On turning scanned on, the header box follows the stored header setting; turning
            // scanned off clears it, so a later re-check starts without a header.
            header_->setChecked(session_.settings.pict_print_header == 1);
        } else {
            header_->setChecked(false);
            session_.settings.pict_print_header = 0;
        }
        apply_rules();
    });
    connect(header_, &QCheckBox::clicked, this, [this](bool on) {
        session_.settings.pict_print_header = on;
        apply_rules();
    });
    // The focus call is queued with a zero delay, so it runs only after the constructor returns
    // and the dialog is back in the event loop.
    if (size_mode_ || (s.pict_last_page && s.pict_user_size))
        QTimer::singleShot(0, this, [this] { boxes_[0].edit->setFocus(); });
}

PictureOptionsWindow::Box& PictureOptionsWindow::add_box(QWidget* parent, QGridLayout* grid, int row,
                                                         const char* name, const char* label, std::int16_t* setting,
                                                         int high) {
    // box_count_ counts the boxes made so far; more than eight calls would run past boxes_.
    Box& b = boxes_[static_cast<std::size_t>(box_count_++)];
    b.setting = setting;
    b.high = high;
    b.label = new QLabel(QString::fromLatin1(label), parent);
    // The setting holds tenths of an inch, so a stored 45 is shown through tenths(4.5).
    b.edit = new QLineEdit(tenths(*setting / 10.0), parent);
    b.edit->setObjectName(QString::fromLatin1(name));
    b.edit->setMaximumWidth(64);
    b.edit->installEventFilter(this);
    b.spin = new QSpinBox(parent);
    b.spin->setObjectName(QString::fromLatin1(name).replace(QLatin1String("txt_"), QLatin1String("spn_")));
    // The spin box counts in tenths from 1 to the cap, so 0.1 inch is the smallest size.
    b.spin->setRange(1, high);
    b.spin->setValue(*setting);
    b.spin->setMaximumWidth(18);
    grid->addWidget(b.label, row, 0);
    grid->addWidget(b.edit, row, 1);
    grid->addWidget(b.spin, row, 2);
    // The lambdas capture a pointer into the boxes_ array member, which stays valid for the life
    // of the window.
    Box* bp = &b;
    // Spinning writes the text and the setting; setText does not emit textEdited, so the edit's
    // handler does not run again.
    connect(b.spin, &QSpinBox::valueChanged, this, [bp](int value) {
        bp->edit->setText(tenths(value / 10.0));
        *bp->setting = static_cast<std::int16_t>(value);
    });
    connect(b.edit, &QLineEdit::textEdited, this, [bp](const QString& t) {
        // An empty box or a lone point is left as typed, so that partial input is not clamped
        // before the user finishes.
        if (t.isEmpty() || t == QLatin1String(".")) return;
        const double value = t.toDouble();
        // Input over the cap is replaced by the cap and input under 0.1 by ".1"; with a cap of 90,
        // typing 12 shows 9.0 and stores 90, and typing 0 shows .1 and stores 1.
        if (value * 10 > bp->high) bp->edit->setText(tenths(bp->high / 10.0));
        else if (value < 0.1) bp->edit->setText(QStringLiteral(".1"));
        *bp->setting = static_cast<std::int16_t>(std::lround(bp->edit->text().toDouble() * 10));
        // Signals are blocked so the spin's valueChanged does not rewrite the text the user is
        // still typing.
        QSignalBlocker block(bp->spin);
        bp->spin->setValue(*bp->setting);
    });
    return b;
}

bool PictureOptionsWindow::eventFilter(QObject* o, QEvent* e) {
    // The base filter runs first and its answer is returned unchanged; this override only adds the
    // select-all when a box edit gains focus.
    const bool result = Dialog::eventFilter(o, e);
    if (e->type() == QEvent::FocusIn)
        for (const Box& b : boxes_)
            if (o == b.edit) b.edit->selectAll();
    return result;
}

// Control states are read from the widgets rather than from settings, so apply_rules must run
// after each click handler has updated its checks.
void PictureOptionsWindow::apply_rules() {
    const Settings& s = session_.settings;
    auto enable_box = [](const Box& b, bool on) {
        for (QWidget* w : {static_cast<QWidget*>(b.edit), static_cast<QWidget*>(b.spin),
                           static_cast<QWidget*>(b.label)})
            w->setEnabled(on);
    };
    status_last_->setText(yes_->isChecked() ? QStringLiteral("Last Page Picture Printing is ON")
                                            : QStringLiteral("Last Page Picture Printing is OFF"));
    status_size_->setText(user_size_->isChecked() ? QStringLiteral("User Defined Size")
                                                  : QStringLiteral("Using Original Size"));
    status_size_->setVisible(yes_->isChecked());
    status_dir_->setText(directions_->isChecked() ? QStringLiteral("Printing Directions Picture")
                                                  : QStringLiteral("Directions Picture Printing Off"));
    // In size mode only the picture height and width boxes and their group stay usable; all other
    // options are disabled and only the labels are refreshed.
    if (size_mode_) {
        for (QWidget* w : {static_cast<QWidget*>(thumbnail_), static_cast<QWidget*>(directions_),
                           static_cast<QWidget*>(scanned_), static_cast<QWidget*>(yes_), static_cast<QWidget*>(no_),
                           static_cast<QWidget*>(header_), static_cast<QWidget*>(style_),
                           static_cast<QWidget*>(title_)})
            w->setEnabled(false);
        // Indexes 2 to 7 are the four thumbnail boxes and the two directions picture boxes.
        for (int i = 2; i < 8; ++i) enable_box(boxes_[static_cast<std::size_t>(i)], false);
        size_->setEnabled(true);
        enable_box(boxes_[0], true);
        enable_box(boxes_[1], true);
        status_thumb_->setText(s.pict_thumbnail ? QStringLiteral("Print Thumbnail ")
                                                : QStringLiteral("Thumbnail Printing Off"));
        return;
    }
    // Style and title apply only to pictures printed on the last page, and the size boxes only
    // when that page also uses a user defined size.
    const bool last = yes_->isChecked();
    style_->setEnabled(last);
    title_->setEnabled(last);
    const bool sized = last && user_size_->isChecked();
    size_->setEnabled(sized);
    enable_box(boxes_[0], sized);
    enable_box(boxes_[1], sized);

    const bool thumb = thumbnail_->isChecked();
    scanned_->setEnabled(thumb);
    header_->setEnabled(thumb && scanned_->isChecked());
    QString status = thumb ? QStringLiteral("Print Thumbnail ") : QStringLiteral("Thumbnail Printing Off");
    // The thumbnail size and position boxes apply only to a plain thumbnail; a scanned one uses
    // none of them.
    const bool boxes_on = thumb && !scanned_->isChecked();
    // The first text keeps a trailing space for this addition: thumbnail and scanned on with
    // header off reads "Print Thumbnail as Scanned Recipe without Header."
    if (thumb && scanned_->isChecked())
        status += QStringLiteral("as Scanned Recipe") +
                  (header_->isChecked() ? QStringLiteral(" with Header.") : QStringLiteral(" without Header."));
    for (int i = 2; i < 6; ++i) enable_box(boxes_[static_cast<std::size_t>(i)], boxes_on);
    status_thumb_->setText(status);

    const bool dir = directions_->isChecked();
    enable_box(boxes_[6], dir);
    enable_box(boxes_[7], dir);
}

void PictureOptionsWindow::update_font_label() {
    const Settings& s = session_.settings;
    // Two spaces separate the font name from the size, so a 12 point bold font shows as the name,
    // two spaces, "12 Bold ".
    QString t = to_qstring(s.pict_title_font_name) + QLatin1Char(' ') + QLatin1Char(' ') +
                QString::number(s.pict_title_font_size) + QLatin1Char(' ');
    if (s.pict_title_font_bold) t += QStringLiteral("Bold ");
    if (s.pict_title_font_italic) t += QStringLiteral("Italic ");
    font_label_->setText(t);
}

void PictureOptionsWindow::choose_font() {
    Settings& s = session_.settings;
    QFont initial(to_qstring(s.pict_title_font_name), s.pict_title_font_size);
    initial.setBold(s.pict_title_font_bold);
    initial.setItalic(s.pict_title_font_italic);
    // The chooser returns nothing when cancelled, and the settings then stay unchanged.
    auto chosen =
        font_chooser()(FontChoice{initial, Qt::black}, QStringLiteral("Select Picture Title Font Attributes"), this);
    if (!chosen) return;
    s.pict_title_font_name = from_qstring(chosen->font.family());
    // The chosen point size is rounded to the nearest whole point to fit the int16 setting, so
    // 10.5 becomes 11.
    s.pict_title_font_size = static_cast<std::int16_t>(std::lround(chosen->font.pointSizeF()));
    s.pict_title_font_bold = chosen->font.bold();
    s.pict_title_font_italic = chosen->font.italic();
    update_font_label();
}

void PictureOptionsWindow::store() {
    Settings& s = session_.settings;
    // The radio and thumbnail states are copied into the settings again before the record is built
    // from them.
    s.pict_last_page = yes_->isChecked();
    s.pict_user_size = !original_->isChecked();
    s.pict_thumbnail = thumbnail_->isChecked();
    // The record is read first so that store_picture_settings updates the stored record instead of
    // building one from nothing.
    PictureRecord rec = session_.book().read_picture(record_);
    store_picture_settings(s, rec);
    session_.book().write_picture(record_, rec);
    // The settings are saved before the dialog is accepted, so the picture choices are also kept
    // for later windows.
    session_.write_settings();
    accept();
}

} // namespace sap
