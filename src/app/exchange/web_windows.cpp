/*
 * Builds the web page options window and runs the recipe view's Make Web Page. The dialog holds
 * two pairs of radio buttons, one for the folder layout and one for separate or combined pages,
 * and options() reads them into WebOptions once exec() returns. make_web_page asks first, then
 * shows the dialog with view_open set, then hands the options to a WebPageRun that writes under
 * the cookbook's directory, and finally tells either the error or where the page went.
 */
#include "exchange/web_windows.hpp"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "exchange/window_look.hpp"
#include "help/help_viewer.hpp"
#include "shell/qtext.hpp"

namespace sap {

WebOptionsDialog::WebOptionsDialog(const Settings& settings, bool view_open, QWidget* parent)
    : Dialog(settings, "web_options", to_qstring(std::string(kWebOptionsCaption)), help_topic::web_pages, parent) {
    auto* layout = new QVBoxLayout(this);
    auto* folders = new QGroupBox(QStringLiteral("Folder Options:"), this);
    folders->setObjectName(QStringLiteral("fra_folder"));
    auto* fl = new QVBoxLayout(folders);
    rb_folder[0] = new QRadioButton(
        QStringLiteral("Place All Webpages In One Sub Folder. The Sub Folder will be named \"Recipe Webpages\""), folders);
    rb_folder[1] = new QRadioButton(
        QStringLiteral("Place Each Webpage In Its Own Sub Folder under the \"Recipe Webpages\" folder."), folders);
    fra_options = new QGroupBox(QStringLiteral("Web Page Options:"), this);
    fra_options->setObjectName(QStringLiteral("fra_options"));
    auto* ol = new QVBoxLayout(fra_options);
    rb_options[0] = new QRadioButton(QStringLiteral("Each Recipe Becomes a separate Web Page."), fra_options);
    rb_options[1] = new QRadioButton(QStringLiteral("Combine All Recipes Into One Web Page."), fra_options);
    // Both groups are filled in one loop: index 0 is the default choice in each, and index 1 is
    // the alternative that options() tests.
    for (int i = 0; i < 2; ++i) {
        rb_folder[i]->setObjectName(QStringLiteral("rb_folder_%1").arg(i));
        rb_options[i]->setObjectName(QStringLiteral("rb_options_%1").arg(i));
        fl->addWidget(rb_folder[i]);
        ol->addWidget(rb_options[i]);
    }
    rb_folder[0]->setChecked(true);
    rb_options[0]->setChecked(true);
    // From the recipe view there is one recipe: its page stands alone.
    fra_options->setEnabled(!view_open);
    layout->addWidget(folders);
    layout->addWidget(fra_options);

    auto* row = new QHBoxLayout();
    cmd_ok = new QPushButton(QStringLiteral("&OK"), this);
    cmd_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmd_help = new QPushButton(QStringLiteral("&Help"), this);
    cmd_ok->setObjectName(QStringLiteral("cmd_ok"));
    cmd_cancel->setObjectName(QStringLiteral("cmd_cancel"));
    cmd_help->setObjectName(QStringLiteral("cmd_help"));
    cmd_ok->setDefault(true);
    row->addStretch();
    row->addWidget(cmd_ok);
    row->addWidget(cmd_cancel);
    row->addWidget(cmd_help);
    layout->addLayout(row);
    connect(cmd_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmd_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmd_help, &QPushButton::clicked, this, [] { open_help(help_topic::web_pages); });
}

WebOptions WebOptionsDialog::options() const {
    WebOptions o;
    // Only the second folder button is read, so with neither button checked own_folder is false,
    // the same as the one-folder choice.
    o.own_folder = rb_folder[1]->isChecked();
    // A disabled frame forces combine to false even if its second button was left checked, so a
    // dialog opened from the recipe view never asks for a combined page.
    o.combine = fra_options->isEnabled() && rb_options[1]->isChecked();
    return o;
}

bool make_web_page(Session& session, Prompter& prompter, QWidget* parent) {
    RecipeStore& store = session.store();
    const std::string name = store.current.name;
    // The name is taken once and used in the question and in both closing messages; declining the
    // question returns false with nothing written.
    if (!prompter.yes(std::string(kWebConfirmTitle), web_page_question(name))) return false;
    // view_open is true here, so the combined-page choice is greyed out.
    WebOptionsDialog options(session.settings, true, parent);
    options.exec();
    if (options.cancelled()) return false;
    try {
        // The output folder is the cookbook directory and kWebPagesFolder joined by plain string
        // concatenation, so any separator must already be part of one of the two.
        WebPageRun run(store, options.options(), session.book().dir() + std::string(kWebPagesFolder));
        run.write_recipe_page();
        run.finish();
    } catch (const std::exception& e) {
        prompter.inform("Error", web_page_error_message(name) + "\r\n\r\n" + e.what(), Icon::Error);
        return false;
    }
    prompter.inform(std::string(kWebCreatedTitle), web_page_created_message(name, session.book().dir()));
    return true;
}

} // namespace sap
