/*
 * A dialog that asks how many the current recipe should serve, from 1 to 999, and rescales its
 * ingredient lines to that number. The text box, the arrow pair and the horizontal scroll bar stay
 * in step: typing moves the bar with its signals blocked, and moving the bar rewrites the text and
 * gives focus back to the box. The event filter adds Enter, plus and minus keys and drops other
 * printable keys that are not digits. ok scales the session's current recipe from its stored
 * servings to the target and stores the new number before accepting.
 */
#include "viewing/servings_dialog.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

#include "amounts/serving.hpp"
#include "help/help_viewer.hpp"
#include "shell/app_style.hpp"
#include "shell/qtext.hpp"

namespace sap {

ServingsDialog::ServingsDialog(Session& session, QWidget* parent)
    : Dialog(session.settings, "adjserve", QStringLiteral("How Many To Serve ?"), help_topic::servings, parent),
      session_(session) {
    auto* grid = new QGridLayout(this);
    // The box starts with the recipe's serves text, fully selected so the first digit typed
    // replaces it.
    txt_serves = new QLineEdit(to_qstring(session.store().current.serves), this);
    txt_serves->setObjectName(QStringLiteral("txt_serves"));
    // Three characters match the ceiling of 999.
    txt_serves->setMaxLength(3);
    txt_serves->setAlignment(Qt::AlignCenter);
    txt_serves->selectAll();
    txt_serves->installEventFilter(this);
    // Room for three digits and no more: the box reads as the number it holds.
    txt_serves->setFixedWidth(txt_serves->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
    // The spinner is a pair of arrows beside the box, as tall as the box.
    UpDown1 = new QWidget(this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    auto* arrows = new QVBoxLayout(UpDown1);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    // Each arrow is half the box's height, but never under 8 pixels.
    const int arrow_height = std::max(8, txt_serves->sizeHint().height() / 2);
    for (const auto& [name, arrow, step] : {std::tuple{"cmd_up", Qt::UpArrow, 1}, std::tuple{"cmd_down", Qt::DownArrow, -1}}) {
        auto* b = new QToolButton(UpDown1);
        b->setObjectName(QString::fromLatin1(name));
        b->setArrowType(arrow);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(arrow_height * 3 / 2, arrow_height);
        arrows->addWidget(b);
        // Arrows only move the bar, whose valueChanged then rewrites the text; the clamp keeps the
        // value within 1 to 999, so at 999 the up arrow does nothing.
        connect(b, &QToolButton::clicked, this, [this, step = step] {
            hscroll1->setValue(std::clamp(hscroll1->value() + step, 1, 999));
        });
    }
    hscroll1 = new QScrollBar(Qt::Horizontal, this);
    hscroll1->setObjectName(QStringLiteral("hscroll1"));
    hscroll1->setRange(1, 999);
    hscroll1->setFocusPolicy(Qt::NoFocus);
    // 3600 twips is two and a half inches at 1440 twips per inch.
    hscroll1->setMinimumWidth(twips_to_pixels(this, 3600));
    hscroll1->setMinimumHeight(txt_serves->sizeHint().height() * 3 / 4);
    auto* row = new QHBoxLayout();
    row->addStretch();
    row->addWidget(txt_serves);
    row->addWidget(UpDown1);
    row->addStretch();
    grid->addLayout(row, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("1"), this), 1, 0);
    grid->addWidget(hscroll1, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("999"), this), 1, 2);
    grid->setColumnStretch(1, 1);
    // Nothing here gains from a bigger window.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("cmd_ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmd_cancel"));
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 2, 0, 1, 3);

    auto sync_from_text = [this](const QString& t) {
        // toInt gives 0 for empty or non-numeric text, which the clamp raises to 1.
        const int n = std::clamp(t.toInt(), 1, 999);
        // Blocking keeps the bar from writing back while the user types: otherwise typing 0 would
        // move the bar to 1 and set_text would replace the 0 with 1.
        QSignalBlocker block(hscroll1);
        hscroll1->setValue(n);
    };
    auto set_text = [this](int v) {
        txt_serves->setText(QString::number(v));
        txt_serves->setFocus();
    };
    connect(txt_serves, &QLineEdit::textChanged, this, sync_from_text);
    connect(hscroll1, &QScrollBar::valueChanged, this, set_text);
    connect(ok, &QPushButton::clicked, this, &ServingsDialog::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Puts the bar at the recipe's current servings when the dialog opens.
    sync_from_text(txt_serves->text());
}

bool ServingsDialog::eventFilter(QObject* o, QEvent* e) {
    if (o == txt_serves && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            ok();
            return true;
        }
        // Plus and minus step the bar, which updates the text; the characters themselves never
        // reach the box.
        if (t == QLatin1String("+")) {
            if (hscroll1->value() < 999) hscroll1->setValue(hscroll1->value() + 1);
            return true;
        }
        if (t == QLatin1String("-")) {
            if (hscroll1->value() > 1) hscroll1->setValue(hscroll1->value() - 1);
            return true;
        }
        // Digits and backspace only; moving keys and the dialog keys pass.
        if (!t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit()) return true;
    }
    return Dialog::eventFilter(o, e);
}

void ServingsDialog::ok() {
    CurrentRecipe& c = session_.store().current;
    // The number servings_for_entry makes of the entry is written back so the box shows the value
    // actually used.
    const int target = servings_for_entry(from_qstring(txt_serves->text()));
    txt_serves->setText(QString::number(target));
    // The old count is read from serves before serves is overwritten below.
    const int old = stored_servings(c.serves);
    // Only the first ingredient_count lines are scaled and copied back; lines after them stay as
    // they were.
    std::vector<std::string> lines(c.ingredients.begin(), c.ingredients.begin() + c.ingredient_count);
    lines = scale_lines(lines, old, target, session_.store().display);
    std::copy(lines.begin(), lines.end(), c.ingredients.begin());
    c.serves = std::to_string(target);
    accept();
}

} // namespace sap
