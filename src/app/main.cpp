#include <QApplication>
#include <QDir>

#include "help/help_viewer.hpp"
#include "shell/message_prompter.hpp"
#include "shell/program.hpp"
#include "shell/small_windows.hpp"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("The Saporia 2000"));
    QApplication::setWindowIcon(sap::program_icon());
    sap::MessagePrompter prompter(nullptr, [](int topic) { sap::open_help(topic); });
    // The program-wide files are looked up in the directory the program starts in.
    sap::Program program(QDir::currentPath().toStdString(), prompter);
    if (!program.start()) return 0;
    return app.exec();
}
