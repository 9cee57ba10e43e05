#pragma once
// adjserve: scales the shown recipe to another number of servings.
#include "shell/dialog.hpp"
#include "shell/session.hpp"

class QLineEdit;
class QScrollBar;
class QWidget;

namespace sap {

class ServingsDialog : public Dialog {
    Q_OBJECT
public:
    ServingsDialog(Session& session, QWidget* parent = nullptr);
    QLineEdit* txt_serves;
    QScrollBar* hscroll1;
    QWidget* UpDown1; // the up and down arrows

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ok();
    Session& session_;
};

} // namespace sap
