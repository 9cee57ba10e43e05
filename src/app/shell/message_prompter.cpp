/*
 * Shows a core Message as a modal QMessageBox and turns the clicked button back into an Answer.
 * Line breaks are normalized to LF before display. A Help button appears only when the message
 * names a topic above zero and a help callback was given. Pressing Help opens that topic and shows
 * the same box again instead of answering.
 */
#include "shell/message_prompter.hpp"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "shell/qtext.hpp"

namespace sap {

Answer MessagePrompter::ask(const Message& m) {
    QMessageBox box(parent_);
    box.setObjectName(QStringLiteral("message_box"));
    box.setWindowTitle(to_qstring(m.title));
    QString text = to_qstring(m.text);
    // Line breaks come as CR LF, and in a few old messages as LF CR.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    // Drops any CR left after the two pair replacements, so a lone CR never reaches the box; e.g.
    // "a\rb" shows as "ab".
    text.remove(QLatin1Char('\r'));
    box.setText(text);
    switch (m.icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Error: box.setIcon(QMessageBox::Critical); break;
    }
    using B = QMessageBox::StandardButton;
    switch (m.buttons) {
    case Buttons::Ok: box.setStandardButtons(B::Ok); break;
    case Buttons::OkCancel: box.setStandardButtons(B::Ok | B::Cancel); break;
    case Buttons::YesNo: box.setStandardButtons(B::Yes | B::No); break;
    case Buttons::YesNoCancel: box.setStandardButtons(B::Yes | B::No | B::Cancel); break;
    case Buttons::RetryCancel: box.setStandardButtons(B::Retry | B::Cancel); break;
    case Buttons::AbortRetryIgnore: box.setStandardButtons(B::Abort | B::Retry | B::Ignore); break;
    }
    QPushButton* help = nullptr;
    if (m.help_topic > 0 && help_) help = box.addButton(QMessageBox::Help);
    if (m.beep) QApplication::beep();
    // Help is not an answer: each pass that ends on Help opens the topic and shows the box again,
    // and only another button or closing the box leaves the loop.
    for (;;) {
        box.exec();
        if (help && box.clickedButton() == help) {
            help_(m.help_topic);
            continue;
        }
        break;
    }
    // Cancel has no case here, so a clicked Cancel falls through with a closed box; e.g. OkCancel
    // with Cancel pressed reaches the default below and returns Answer::Cancel.
    switch (box.standardButton(box.clickedButton())) {
    case B::Ok: return Answer::Ok;
    case B::Yes: return Answer::Yes;
    case B::No: return Answer::No;
    case B::Retry: return Answer::Retry;
    case B::Abort: return Answer::Abort;
    case B::Ignore: return Answer::Ignore;
    default: break;
    }
    // Closed by the frame or Escape: the cautious answer.
    switch (m.buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    default: return Answer::Cancel;
    }
}

} // namespace sap
