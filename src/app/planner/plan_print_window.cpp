/*
 * Collects the weekly planner's print options: a week starting on Sunday, which days print their
 * own plan, and whether a summary prints and for which days. The week is changed only with the
 * arrow buttons or the Up/Down keys in the read-only date box; both paths go through step_week.
 * Every box change goes through update_print, which keeps Print disabled unless something is
 * chosen and a chosen summary has a day. Print validates the date and stores the options before
 * accepting. Cancel clears the date, so week_start() and options() both signal that nothing was
 * chosen.
 */
#include "planner/plan_print_window.hpp"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "help/help_viewer.hpp"
#include "shell/named.hpp"
#include "shell/qtext.hpp"

namespace sap {

namespace {

// Converts the chrono-based plan date field by field into a QDate.
QDate to_qdate(PlanDate d) {
    return QDate(static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
                 static_cast<int>(static_cast<unsigned>(d.day())));
}

} // namespace

// The reverse conversion; month and day go through unsigned because the chrono types are built
// from unsigned values.
PlanDate plan_date(QDate date) {
    return PlanDate{std::chrono::year(date.year()), std::chrono::month(static_cast<unsigned>(date.month())),
                    std::chrono::day(static_cast<unsigned>(date.day()))};
}

// Formats with the system locale's short date form, so the text differs between desktops.
std::string short_date(PlanDate date) {
    return from_qstring(QLocale::system().toString(to_qdate(date), QLocale::ShortFormat));
}

// The starting week is the Sunday that coming_sunday returns for today.
PlanPrintWindow::PlanPrintWindow(const Settings& settings, Prompter& prompter, QDate today, QWidget* parent)
    : Dialog(settings, "plandate", QStringLiteral("Weekly Planner Print Options"), help_topic::print_options, parent),
      prompter_(prompter), date_(to_qdate(coming_sunday(plan_date(today)))) {
    auto* outer = new QVBoxLayout(this);
    auto* week = new QHBoxLayout();
    edit1 = named(new QLineEdit(this), QStringLiteral("edit1"));
    edit1->setReadOnly(true);
    // The box is sized from a sample string rather than the current date, so its width stays fixed
    // as dates change.
    edit1->setMinimumWidth(edit1->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000 ")));
    // The filter turns Up and Down in this box into week steps.
    edit1->installEventFilter(this);
    auto* spin = named(new QWidget(this), QStringLiteral("spin1"));
    auto* spin_layout = new QVBoxLayout(spin);
    spin_layout->setContentsMargins(0, 0, 0, 0);
    spin_layout->setSpacing(0);
    spin1_up = named(new QToolButton(spin), QStringLiteral("spin1_up"));
    spin1_up->setArrowType(Qt::UpArrow);
    spin1_down = named(new QToolButton(spin), QStringLiteral("spin1_down"));
    spin1_down->setArrowType(Qt::DownArrow);
    // The arrow buttons take no focus, so focus stays in the date box for the arrow keys. Each is
    // half the box's height, so the pair stacks to its height.
    for (QToolButton* b : {spin1_up, spin1_down}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedHeight(edit1->sizeHint().height() / 2);
        spin_layout->addWidget(b);
    }
    week->addWidget(edit1);
    week->addWidget(spin);
    auto* label1 = named(new QLabel(QStringLiteral("Use the Up/Down arrows to select the desired week, starting on Sunday"),
                                    this),
                         QStringLiteral("Label1"));
    label1->setWordWrap(true);
    week->addWidget(label1, 1);
    outer->addLayout(week);

    auto* frames = new QHBoxLayout();
    auto* days = named(new QGroupBox(QStringLiteral("Planner Print Options:"), this), QStringLiteral("Frame1"));
    auto* days_layout = new QVBoxLayout(days);
    // One box per plan day, indexed by day number; toggling any re-evaluates the Print button.
    for (int d = 0; d < kPlanDays; ++d) {
        const auto i = static_cast<std::size_t>(d);
        Check1[i] = named(new QCheckBox(QStringLiteral("Print %1 Meal Plan").arg(QLatin1String(plan_day_name(d))), days),
                          QStringLiteral("Check1_%1").arg(d));
        days_layout->addWidget(Check1[i]);
        connect(Check1[i], &QCheckBox::toggled, this, [this] { update_print(); });
    }
    Check2 = named(new QCheckBox(QStringLiteral("Print Meal Plan Summary"), days), QStringLiteral("Check2"));
    Check2->setChecked(true);
    days_layout->addWidget(Check2);
    cmd_checkall = named(new QPushButton(QStringLiteral("Check &All"), days), QStringLiteral("cmd_checkall"));
    cmd_checkall->setAutoDefault(false);
    days_layout->addWidget(cmd_checkall);
    frames->addWidget(days);

    auto* summary = named(new QGroupBox(QStringLiteral("Meal Plan Summary Print Options:"), this), QStringLiteral("Frame2"));
    auto* summary_layout = new QVBoxLayout(summary);
    for (int d = 0; d < kPlanDays; ++d) {
        const auto i = static_cast<std::size_t>(d);
        // Sunday's caption carries a blank after the name.
        const QString caption = QStringLiteral("Print %1").arg(QLatin1String(plan_day_name(d))) +
                                (d == 0 ? QStringLiteral(" ") : QString());
        Check3[i] = named(new QCheckBox(caption, summary), QStringLiteral("Check3_%1").arg(d));
        Check3[i]->setChecked(true);
        summary_layout->addWidget(Check3[i]);
        // clicked fires only for user clicks, so the warning is not shown for programmatic
        // changes.
        connect(Check3[i], &QCheckBox::clicked, this, [this] { warn_without_summary_day(); });
    }
    summary_layout->addStretch();
    frames->addWidget(summary);
    outer->addLayout(frames);

    auto* buttons = new QHBoxLayout();
    cmd_print = named(new QPushButton(QStringLiteral("&Print"), this), QStringLiteral("cmd_print"));
    cmd_cancel = named(new QPushButton(QStringLiteral("&Cancel"), this), QStringLiteral("cmd_cancel"));
    auto* cmd_help = named(new QPushButton(QStringLiteral("&Help"), this), QStringLiteral("cmd_help"));
    buttons->addStretch();
    for (QPushButton* b : {cmd_print, cmd_cancel, cmd_help}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);

    connect(spin1_up, &QToolButton::clicked, this, [this] { step_week(1); });
    connect(spin1_down, &QToolButton::clicked, this, [this] { step_week(-1); });
    // Turning the summary off greys out its day boxes, so they cannot be changed while unused.
    connect(Check2, &QCheckBox::toggled, this, [this](bool on) {
        for (QCheckBox* c : Check3) c->setEnabled(on);
        update_print();
    });
    connect(Check2, &QCheckBox::clicked, this, [this] { warn_without_summary_day(); });
    // The caption records the state. The first click checks every day box and relabels the button
    // "Uncheck &All"; the next click clears them all. Each setChecked triggers update_print
    // through toggled.
    connect(cmd_checkall, &QPushButton::clicked, this, [this] {
        const bool check = cmd_checkall->text() == QStringLiteral("Check &All");
        for (QCheckBox* c : Check1) c->setChecked(check);
        cmd_checkall->setText(check ? QStringLiteral("Uncheck &All") : QStringLiteral("Check &All"));
    });
    connect(cmd_print, &QPushButton::clicked, this, [this] { print(); });
    // week_start() returns an invalid QDate after Cancel.
    connect(cmd_cancel, &QPushButton::clicked, this, [this] {
        // An empty date abandons the print.
        date_ = QDate();
        edit1->clear();
        reject();
    });
    connect(cmd_help, &QPushButton::clicked, this, [] { open_help(help_topic::print_options); });

    show_date();
    update_print();
    edit1->setFocus();
}

// Only key presses in the date box are taken. Up and Down are consumed, and everything else goes
// to the base dialog.
bool PlanPrintWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == edit1 && e->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Up: step_week(1); return true;
        case Qt::Key_Down: step_week(-1); return true;
        default: break;
        }
    }
    return Dialog::eventFilter(watched, e);
}

// Steps a day at a time until the first Sunday in the given direction. From Sunday the 7th going
// up, the days 8 to 14 are tried and it stops on Sunday the 14th, a whole week. From Wednesday the
// 10th going down, it stops on the 7th.
void PlanPrintWindow::step_week(int direction) {
    // From an emptied box the steps start at today.
    QDate d = date_.isValid() ? date_ : QDate::currentDate();
    do {
        d = d.addDays(direction);
    } while (d.dayOfWeek() != Qt::Sunday);
    date_ = d;
    show_date();
}

void PlanPrintWindow::show_date() { edit1->setText(date_.isValid() ? to_qstring(short_date(plan_date(date_))) : QString()); }

// Print needs at least one day plan or the summary. If the summary is on, at least one summary day
// is also required. Example: no day plans, summary on and all summary days cleared gives false.
void PlanPrintWindow::update_print() {
    bool any_day = false, any_summary_day = false;
    for (QCheckBox* c : Check1) any_day = any_day || c->isChecked();
    for (QCheckBox* c : Check3) any_summary_day = any_summary_day || c->isChecked();
    const bool summary = Check2->isChecked();
    cmd_print->setEnabled((any_day || summary) && !(summary && !any_summary_day));
}

// The Print state is refreshed first. The error box appears only when the summary is on and every
// summary day is cleared.
void PlanPrintWindow::warn_without_summary_day() {
    update_print();
    if (!Check2->isChecked()) return;
    for (QCheckBox* c : Check3)
        if (c->isChecked()) return;
    prompter_.inform(kSummaryDayTitle, kSummaryDayText, Icon::Error);
}

// A missing or non-Sunday date shows an error and clears the date and box. The dialog then stays
// open for another try.
void PlanPrintWindow::print() {
    if (!date_.isValid() || date_.dayOfWeek() != Qt::Sunday) {
        prompter_.inform(kDateErrorTitle, kDateErrorText, Icon::Error);
        date_ = QDate();
        edit1->clear();
        edit1->setFocus();
        return;
    }
    PlanPrintOptions o;
    o.week_start = plan_date(date_);
    o.summary = Check2->isChecked();
    // Both arrays hold kPlanDays boxes, so one index fills the day-plan and summary-day flags
    // together.
    for (std::size_t d = 0; d < Check1.size(); ++d) {
        o.day_plans[d] = Check1[d]->isChecked();
        o.summary_days[d] = Check3[d]->isChecked();
    }
    chosen_ = o;
    accept();
}

} // namespace sap
