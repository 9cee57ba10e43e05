#pragma once
// Questions and messages of the core, shown as message boxes.
#include <QPointer>
#include <QWidget>
#include <functional>

#include "shell/prompter.hpp"

namespace sap {

class MessagePrompter : public Prompter {
public:
    // help opens a help topic by number, for messages with a Help button.
    explicit MessagePrompter(QWidget* parent = nullptr, std::function<void(int)> help = {})
        : parent_(parent), help_(std::move(help)) {}
    void set_parent(QWidget* parent) { parent_ = parent; }
    Answer ask(const Message& m) override;

private:
    QPointer<QWidget> parent_;
    std::function<void(int)> help_;
};

} // namespace sap
