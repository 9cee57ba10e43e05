#pragma once
// File dialogs answered from a script: each open or save dialog takes the next
// answer (an empty one, as Cancel, once they run out) and its title is kept.
#include <QString>
#include <deque>
#include <vector>

#include "exchange/file_chooser.hpp"

namespace sap::test {

struct ScriptedFiles : FileChooser {
    std::deque<QString> answers;
    std::vector<QString> titles;
    QString open_file(QWidget*, const QString& title, const QString&, const QString&, const QString&) override {
        return next(title);
    }
    QString save_file(QWidget*, const QString& title, const QString&, const QString&, const QString&) override {
        return next(title);
    }

private:
    QString next(const QString& title) {
        titles.push_back(title);
        if (answers.empty()) return {};
        QString a = answers.front();
        answers.pop_front();
        return a;
    }
};

} // namespace sap::test
