#pragma once
// The base of the program's dialogs: centred when they load, painted in the
// chosen colours, F1 opening their help topic.
#include <QDialog>

#include "shell/settings.hpp"

namespace sap {

class Dialog : public QDialog {
    Q_OBJECT
public:
    Dialog(const Settings& settings, const char* name, const QString& caption, int help_topic,
           QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    const Settings& settings_;
    int help_topic_;
};

} // namespace sap
