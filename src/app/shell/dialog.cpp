/*
 * Gives every derived dialog the same handling on showing and on F1. Colours and minimum size are
 * applied after Qt's own show handling, then the window is grown if needed and centred. F1 opens
 * the dialog's stored help topic.
 */
#include "shell/dialog.hpp"

#include <QKeyEvent>

#include "help/help_viewer.hpp"
#include "shell/app_style.hpp"

namespace sap {

Dialog::Dialog(const Settings& settings, const char* name, const QString& caption, int help_topic, QWidget* parent)
    : QDialog(parent), settings_(settings), help_topic_(help_topic) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
}

void Dialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    apply_colours(this, settings_);
    fit_minimum_size(this);
    // Only a side that is below the new minimum grows; the other side keeps its size. Centring
    // then uses the final size.
    if (width() < minimumWidth() || height() < minimumHeight()) resize(size().expandedTo(minimumSize()));
    centre_window(this);
}

void Dialog::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        open_help(help_topic_);
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace sap
