/*
 * Supplies building blocks shared by the entry windows: control factories that set object names, a
 * typing filter that rewrites what the user types, an event filter that turns mouse events on a
 * list's viewport into drag callbacks, and a delegate that lays an ingredient line's TAB-separated
 * fields out in columns. ListDragger keeps only the row pressed on, between press and release, and
 * tests each optional callback before calling it. The remaining functions refill category combo
 * boxes and report amount or settings errors through the Prompter.
 */
#include "entry/entry_widgets.hpp"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <algorithm>
#include <QPainter>

#include "amounts/amount.hpp"
#include "entry/ingredient_list.hpp"
#include "shell/prompter.hpp"
#include "shell/qtext.hpp"
#include "shell/session.hpp"
#include "store/text.hpp"

namespace sap {

QPushButton* named_button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // With auto-default off, Return in a field does not press whichever button last had the focus;
    // only a button given setDefault answers it.
    b->setAutoDefault(false);
    return b;
}

QLabel* named_label(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    if (name) l->setObjectName(QString::fromLatin1(name));
    return l;
}

QHBoxLayout* ok_cancel_row(QDialog* dialog, const char* ok_name, const QString& ok_text, QPushButton** ok) {
    auto* row = new QHBoxLayout();
    *ok = named_button(dialog, ok_name, ok_text);
    auto* cancel = named_button(dialog, "cmd_cancel", QStringLiteral("&Cancel"));
    (*ok)->setDefault(true);
    row->addStretch();
    row->addWidget(*ok);
    row->addWidget(cancel);
    // Only Cancel is wired here; the caller connects OK to whatever accepting needs.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return row;
}

void filter_typing(QLineEdit* edit, const QString& refused, std::function<bool()> upper) {
    // textEdited fires for user edits only, so text set by the program is untouched and the
    // setText below does not run the filter again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, refused, upper](const QString& typed) {
        QString t = typed;
        int pos = edit->cursorPosition();
        for (QChar c : refused) {
            // Every occurrence is removed, and the cursor moves back once for each removed
            // character before it: "a\tb" with the cursor at 3 becomes "ab" with the cursor at 2.
            for (int i = t.indexOf(c); i >= 0; i = t.indexOf(c)) {
                t.remove(i, 1);
                if (i < pos) --pos;
            }
        }
        // `upper` is called on every edit, so the current state of whatever it reads applies, and
        // it then upper-cases the whole text, not just the new character.
        if (upper && upper()) t = to_qstring(upper_case_cp1252(from_qstring(t)));
        // The text is only set back when the filter changed something, so ordinary typing keeps
        // its cursor and undo history.
        if (t != typed) {
            edit->setText(t);
            edit->setCursorPosition(pos);
        }
    });
}

ListDragger::ListDragger(QListWidget* list) : QObject(list), list_(list) {
    // Mouse events arrive at the viewport, not the list itself; mouse tracking makes moves with no
    // button down arrive too, for `hovering`.
    list->viewport()->installEventFilter(this);
    list->viewport()->setMouseTracking(true);
}

bool ListDragger::eventFilter(QObject* o, QEvent* e) {
    if (o != list_->viewport()) return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::LeftButton) break;
        QListWidgetItem* item = list_->itemAt(m->position().toPoint());
        // A press beside the rows leaves from_ at -1, so the following moves count as hovering and
        // the release is ignored.
        from_ = item ? list_->row(item) : -1;
        if (from_ >= 0 && started) started(from_);
        break;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        // Moves with the left button held after a press beside the rows are also reported as
        // hovering.
        if (!(m->buttons() & Qt::LeftButton) || from_ < 0) {
            if (hovering) hovering();
            break;
        }
        QListWidgetItem* item = list_->itemAt(m->position().toPoint());
        if (moving) moving(from_, item ? list_->row(item) : -1);
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::LeftButton || from_ < 0) break;
        const int from = from_;
        // from_ is cleared before `dropped` runs, so dragging() is false inside it; a release
        // outside any row ends the drag without calling `dropped`.
        from_ = -1;
        QListWidgetItem* item = list_->itemAt(m->position().toPoint());
        if (item && dropped) dropped(from, list_->row(item));
        break;
    }
    default: break;
    }
    // Events are never consumed, so the list still handles its own clicks, selection and double
    // clicks.
    return false;
}

void IngredientLineDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QString tab = QStringLiteral("\t");
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString line = opt.text;
    // The text is taken out so the style draws the background, selection and focus frame without
    // the raw TABs; the pieces are drawn below.
    opt.text.clear();
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, p, opt.widget);

    const QStringList parts = line.split(tab);
    // Header titles stand out as headings, the source line as a note.
    const bool header = parts.size() >= 3 && parts[1].trimmed() == QLatin1String(kHeaderMeasure);
    QFont f = opt.font;
    // Any line containing SOURCE anywhere is drawn italic, in every column.
    if (line.contains(QLatin1String("SOURCE"))) f.setItalic(true);
    p->save();
    p->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    const QFontMetrics fm(opt.font);
    // Column widths come from the font's width of sample strings plus padding; the description
    // takes what is left of the row.
    const int amount_w = fm.horizontalAdvance(QStringLiteral("00 00/00")) + 8;
    const int measure_w = fm.horizontalAdvance(QStringLiteral("MMMMMM")) + 10;
    QRect r = opt.rect.adjusted(4, 0, -4, 0);
    const int widths[] = {amount_w, measure_w, r.width() - amount_w - measure_w};
    int x = r.left();
    // A line with fewer than three fields draws only as many columns as it has.
    for (int i = 0; i < std::min<int>(static_cast<int>(parts.size()), 3); ++i) {
        // Whatever follows a third TAB stays with the description.
        QString piece = i == 2 ? QStringList(parts.mid(2)).join(tab) : parts[i];
        QFont cell_font = f;
        cell_font.setUnderline(header && i == 2);
        p->setFont(cell_font);
        QRect cell(x, r.top(), widths[i], r.height());
        // Each piece is cut with an ellipsis to fit its column rather than spilling into the next.
        p->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(piece, Qt::ElideRight, cell.width()));
        x += widths[i];
    }
    p->restore();
}

QSize IngredientLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Four extra pixels of height give each row some space around the text.
    return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 4);
}

void fill_category_boxes(const std::vector<std::string>& categories, std::initializer_list<QComboBox*> boxes) {
    std::vector<std::string> cats;
    // The caller's list is left as it is; trimmed copies are sorted, and duplicates are kept.
    for (const std::string& c : categories) cats.push_back(trim_spaces(c));
    // The stable sort keeps names that differ only in case in their original order.
    std::stable_sort(cats.begin(), cats.end(),
                     [](const std::string& a, const std::string& b) { return compare_ignoring_case(a, b) < 0; });
    for (QComboBox* box : boxes) {
        const QString text = box->currentText();
        // Signals are blocked so clearing and refilling does not run the box's change handlers;
        // afterwards no item is selected and the old text is put back as the edit text.
        QSignalBlocker block(box);
        box->clear();
        for (const std::string& c : cats) box->addItem(to_qstring(c));
        box->setCurrentIndex(-1);
        box->setEditText(text);
    }
}

void show_amount_syntax_error(Prompter& prompter) {
    Message m{std::string(kAmountSyntaxErrorTitle), std::string(kAmountSyntaxErrorText), Icon::Error, Buttons::Ok};
    m.beep = true;
    prompter.ask(m);
}

void write_settings_or_tell(Session& session, Prompter& prompter) {
    try {
        session.write_settings();
    } catch (const std::exception& e) {
        // Only std::exception and types derived from it are caught here; any other exception
        // passes on to the caller.
        prompter.inform("Error", std::string("The settings could not be saved: ") + e.what(), Icon::Error);
    }
}

} // namespace sap
