#pragma once
// The user's own cooking guides: frm_custom_guides picks one to open,
// frm_manage_cg creates, deletes and imports them. Both keep guides.kbx.
#include <string>
#include <vector>

#include "shell/dialog.hpp"
#include "shell/prompter.hpp"
#include "shell/session.hpp"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace sap {

class FileChooser;

// A sorted list of guide names kept with guides.kbx, read when the dialog
// opens and written whenever it closes.
class GuideListDialog : public Dialog {
    Q_OBJECT
public:
    GuideListDialog(Session& session, Prompter& prompter, const char* name, const QString& caption,
                    QWidget* parent);
    const std::vector<std::string>& entries() const { return entries_; }
    void done(int result) override;

protected:
    void set_entries(std::vector<std::string> entries);
    std::string selected_entry() const;
    Session& session_;
    Prompter& prompter_;
    QListWidget* list_ = nullptr;
    std::vector<std::string> entries_;
};

// "Select Custom Cooking Guide", not modal.
class CustomGuidesDialog : public GuideListDialog {
    Q_OBJECT
public:
    CustomGuidesDialog(Session& session, Prompter& prompter, QWidget* parent);
    void open_selected();

private:
    QPushButton* cmd_select_ = nullptr;
};

// "Add/Delete Custom Cooking Guides", modal.
class ManageGuidesDialog : public GuideListDialog {
    Q_OBJECT
public:
    ManageGuidesDialog(Session& session, Prompter& prompter, FileChooser& files, QWidget* parent);
    void new_guide();
    void delete_guide();
    void import_guides();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    FileChooser& files_;
    QLineEdit* text1_ = nullptr;
    QPushButton* cmd_new_ = nullptr;
    QPushButton* cmd_delete_ = nullptr;
    QStackedWidget* list_or_label_ = nullptr;
};

// Opens the selection dialog (not modal), or brings the open one forward.
CustomGuidesDialog* open_custom_guides(Session& session, Prompter& prompter, QWidget* parent);
void manage_custom_guides(Session& session, Prompter& prompter, FileChooser& files, QWidget* parent);

} // namespace sap
