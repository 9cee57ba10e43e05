#pragma once
// The web page windows: the options window web_options, and the recipe
// view's Make Web Page, which asks, shows the options and writes the page.
#include "exchange/web_pages.hpp"
#include "shell/dialog.hpp"
#include "shell/prompter.hpp"
#include "shell/session.hpp"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace sap {

class WebOptionsDialog : public Dialog {
    Q_OBJECT
public:
    // With `view_open` the pages are written separately: the choice of a
    // combined page is disabled.
    WebOptionsDialog(const Settings& settings, bool view_open, QWidget* parent = nullptr);

    WebOptions options() const;
    // The window was left with Cancel (or closed).
    bool cancelled() const { return result() != QDialog::Accepted; }

    QRadioButton* rb_folder[2];
    QRadioButton* rb_options[2];
    QGroupBox* fra_options;
    QPushButton* cmd_ok;
    QPushButton* cmd_cancel;
    QPushButton* cmd_help;
};

// Make Web Page for the recipe in the store's working copy: the question,
// the options, the page and the message that says where it is. Returns
// whether a page was written.
bool make_web_page(Session& session, Prompter& prompter, QWidget* parent);

} // namespace sap
