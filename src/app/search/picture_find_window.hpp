#pragma once
// Picture_attrib: finds recipes by their picture and media attachments, or
// lists those attachments.
#include "search/main_list.hpp"
#include "shell/dialog.hpp"
#include "shell/prompter.hpp"
#include "shell/session.hpp"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace sap {

class PictureFindWindow : public Dialog {
    Q_OBJECT
public:
    PictureFindWindow(Session& session, Prompter& prompter, MainList& list, QWidget* parent = nullptr);
    // True once a find mode filled the list.
    bool list_changed() const { return changed_; }

private:
    void find(int mode);
    void list_attributes();
    void print_attributes();

    Session& session_;
    Prompter& prompter_;
    MainList& list_;
    bool changed_ = false;
    QWidget* options_ = nullptr;
    QLabel* working_ = nullptr;
    QListWidget* attributes_ = nullptr;
    QLabel* legend_ = nullptr;
    QPushButton* print_ = nullptr;
};

// Runs the window; true when the main list was refilled.
bool picture_find_window(Session& session, Prompter& prompter, MainList& list, QWidget* parent);

} // namespace sap
