#pragma once
// plandate, the planner's print options: the week (moved a Sunday at a time),
// which days get a sheet of their own, and whether and for which days the
// week summary is printed.
#include <QDate>
#include <array>
#include <optional>

#include "planner/plan_print.hpp"
#include "shell/dialog.hpp"
#include "shell/prompter.hpp"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace sap {

class PlanPrintWindow : public Dialog {
    Q_OBJECT
public:
    PlanPrintWindow(const Settings& settings, Prompter& prompter, QDate today, QWidget* parent = nullptr);

    // The options chosen with Print; nothing after Cancel.
    std::optional<PlanPrintOptions> options() const { return chosen_; }
    QDate week_start() const { return date_; }

    QLineEdit* edit1;
    QToolButton* spin1_up;
    QToolButton* spin1_down;
    std::array<QCheckBox*, kPlanDays> Check1{};
    QCheckBox* Check2;
    std::array<QCheckBox*, kPlanDays> Check3{};
    QPushButton* cmd_checkall;
    QPushButton* cmd_print;
    QPushButton* cmd_cancel;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void step_week(int direction);
    void show_date();
    void update_print();
    // Print stays disabled, and the user is told, while the summary has no day.
    void warn_without_summary_day();
    void print();

    Prompter& prompter_;
    QDate date_;
    std::optional<PlanPrintOptions> chosen_;
};

// The desktop's short form of a date.
std::string short_date(PlanDate date);
PlanDate plan_date(QDate date);

inline constexpr const char* kSummaryDayTitle = "Must Select a Summary Day";
inline constexpr const char* kSummaryDayText = "You must select at least ONE day for the Summary Report";
inline constexpr const char* kDateErrorTitle = "Date Error";
inline constexpr const char* kDateErrorText =
    "The Week Starting Date MUST Start On a Sunday.  Please reenter the date.";

} // namespace sap
