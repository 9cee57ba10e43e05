#pragma once
// nutrprev: the planner's nutrition preview of one day, as read-only text
// in a fixed-pitch font whose size the user chooses.
#include <functional>
#include <string>

#include "shell/dialog.hpp"
#include "shell/settings.hpp"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace sap {

class NutritionPreviewWindow : public Dialog {
    Q_OBJECT
public:
    // `build` makes the text (Windows-1252) when the window first shows.
    NutritionPreviewWindow(const Settings& settings, std::function<std::string()> build, QWidget* parent = nullptr);

    QPlainTextEdit* Text1;
    QComboBox* Combo1;
    QLabel* Label1;
    QPushButton* cmd_close;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void fill();
    std::function<std::string()> build_;
    bool built_ = false;
};

} // namespace sap
