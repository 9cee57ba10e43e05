#include "entry/entry_widgets.hpp"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>

#include "amounts/amount.hpp"
#include "shell/prompter.hpp"
#include "shell/qtext.hpp"
#include "shell/session.hpp"
#include "store/text.hpp"

namespace sap {

QPushButton* named_button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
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
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return row;
}

void filter_typing(QLineEdit* edit, const QString& refused, std::function<bool()> upper) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, refused, upper](const QString& typed) {
        QString t = typed;
        int pos = edit->cursorPosition();
        for (QChar c : refused) {
            for (int i = t.indexOf(c); i >= 0; i = t.indexOf(c)) {
                t.remove(i, 1);
                if (i < pos) --pos;
            }
        }
        if (upper && upper()) t = to_qstring(upper_case_cp1252(from_qstring(t)));
        if (t != typed) {
            edit->setText(t);
            edit->setCursorPosition(pos);
        }
    });
}

ListDragger::ListDragger(QListWidget* list) : QObject(list), list_(list) {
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
        from_ = item ? list_->row(item) : -1;
        if (from_ >= 0 && started) started(from_);
        break;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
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
        from_ = -1;
        QListWidgetItem* item = list_->itemAt(m->position().toPoint());
        if (item && dropped) dropped(from, list_->row(item));
        break;
    }
    default: break;
    }
    return false;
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
        prompter.inform("Error", std::string("The settings could not be saved: ") + e.what(), Icon::Error);
    }
}

} // namespace sap
