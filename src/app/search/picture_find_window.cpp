/*
 * Builds the picture and media find window, with one check box for each kBoxes entry. Checking a
 * box with a nonzero mode runs find(); checking the mode 0 box turns the window into an attribute
 * listing. find() fills a copy of the main list, moves it back, sets changed_ and closes with
 * Accepted. list_attributes() hides the options and fills a fixed-pitch list from
 * picture_attribute_lines; print_attributes() prints those rows page by page.
 * picture_find_window() runs the window modally and reports whether the list changed.
 */
#include "search/picture_find_window.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "printing/print_paths.hpp"
#include "search/picture_search.hpp"
#include "shell/qtext.hpp"

namespace sap {

namespace {

// Converts the listing window's size from twips to pixels.
constexpr int kTwipsPerPixel = 15;

struct FindBox {
    const char* text;
    int mode; // 0: the attribute list
};
// The array order gives the object names chk_find0 to chk_find5. find() casts each nonzero mode to
// PictureFind.
const FindBox kBoxes[] = {
    {"Find Scanned Recipes", 1},
    {"Find Recipes With Pictures", 2},
    {"Find Scanned Recipes and Recipes With Pictures", 3},
    {"Find Media Recipes only", 4},
    {"Find ALL (Pictures and Media)", 5},
    {"List Recipe Attributes", 0},
};

} // namespace

PictureFindWindow::PictureFindWindow(Session& session, Prompter& prompter, MainList& list, QWidget* parent)
    : Dialog(session.settings, "Picture_attrib", QStringLiteral("Picture/Media Find Attributes"), 0, parent),
      session_(session), prompter_(prompter), list_(list) {
    auto* v = new QVBoxLayout(this);
    options_ = new QWidget(this);
    auto* ov = new QVBoxLayout(options_);
    ov->setContentsMargins(0, 0, 0, 0);
    int i = 0;
    for (const FindBox& b : kBoxes) {
        auto* box = new QCheckBox(QString::fromLatin1(b.text), options_);
        box->setObjectName(QStringLiteral("chk_find%1").arg(i++));
        int mode = b.mode;
        // Each lambda keeps its own copy of the mode. Unchecking a box does nothing.
        connect(box, &QCheckBox::toggled, this, [this, mode](bool on) {
            if (!on) return;
            if (mode == 0) list_attributes();
            else find(mode);
        });
        ov->addWidget(box);
    }
    v->addWidget(options_);

    working_ = new QLabel(QStringLiteral("  Working ...."), this);
    working_->setObjectName(QStringLiteral("lbl_working"));
    working_->hide();
    v->addWidget(working_);
    attributes_ = new QListWidget(this);
    attributes_->setObjectName(QStringLiteral("lst_attributes"));
    attributes_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    attributes_->hide();
    v->addWidget(attributes_, 1);
    legend_ = new QLabel(QString::fromLatin1(kAttributeLegend), this);
    legend_->setObjectName(QStringLiteral("lbl_legend"));
    legend_->hide();
    v->addWidget(legend_);

    auto* buttons = new QHBoxLayout;
    print_ = new QPushButton(QStringLiteral("Print Picture Attributes"), this);
    print_->setObjectName(QStringLiteral("cmd_print"));
    print_->setEnabled(false);
    print_->hide();
    connect(print_, &QPushButton::clicked, this, [this] { print_attributes(); });
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmd_cancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(print_);
    buttons->addStretch();
    buttons->addWidget(cancel);
    v->addLayout(buttons);
}

// The window hides during the search and a wait cursor is shown. The search fills a copy, and
// list_ is replaced only after find_by_picture_attributes returns.
void PictureFindWindow::find(int mode) {
    hide();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MainList work = list_;
    find_by_picture_attributes(session_.book(), work, static_cast<PictureFind>(mode), prompter_);
    QApplication::restoreOverrideCursor();
    list_ = std::move(work);
    changed_ = true;
    accept();
}

void PictureFindWindow::list_attributes() {
    options_->hide();
    setWindowTitle(QStringLiteral("Picture Attributes"));
    working_->show();
    // Processing events here lets the "Working" label paint before the blocking read starts.
    QApplication::processEvents();
    auto lines = picture_attribute_lines(session_.book());
    working_->hide();
    // With no attributes, a warning is shown and the window closes with Rejected, so changed_
    // stays false.
    if (lines.empty()) {
        prompter_.ask({"INFORMATION", kNoAttributesText, Icon::Warning, Buttons::Ok, 0, true});
        reject();
        return;
    }
    for (const auto& line : lines) attributes_->addItem(to_qstring(line));
    attributes_->show();
    legend_->show();
    print_->show();
    print_->setEnabled(true);
    // With integer division this is 10035 / 15 = 669 by 6220 / 15 = 414 pixels.
    resize(10035 / kTwipsPerPixel, 6220 / kTwipsPerPixel);
    attributes_->setFocus();
}

void PictureFindWindow::print_attributes() {
    if (!prompter_.yes("Print Option", "Do You Want To Print A List Of The Recipe Attributes?")) return;
    QPrinter& printer = shared_printer();
    // The printer is shared. If the chooser is cancelled, nothing is printed.
    if (!printer_chooser()(printer, this)) return;
    std::vector<std::string> lines;
    // The rows are read back from the list widget, so the printout matches what is shown.
    for (int i = 0; i < attributes_->count(); ++i) lines.push_back(from_qstring(attributes_->item(i)->text()));
    QPainter painter;
    if (!painter.begin(&printer)) return;
    painter.setFont(QFont(QStringLiteral("Courier New"), 10));
    const int step = painter.fontMetrics().lineSpacing();
    bool first = true;
    // A new page starts before every page except the first. drawText takes the baseline as y, so
    // the first line sits one line spacing down from the top.
    for (const auto& page : attribute_print_pages(lines)) {
        if (!first) printer.newPage();
        first = false;
        int y = step;
        for (const auto& line : page) {
            painter.drawText(0, y, to_qstring(line));
            y += step;
        }
    }
    painter.end();
}

// Without an open cookbook no window is shown, and the list counts as unchanged.
bool picture_find_window(Session& session, Prompter& prompter, MainList& list, QWidget* parent) {
    if (!session.has_book()) return false;
    PictureFindWindow window(session, prompter, list, parent);
    window.exec();
    return window.list_changed();
}

} // namespace sap
