/*
 * Starts the program: reads the command line, creates the application, sets up the Program with
 * its settings directory and runs the event loop. --help and --version are answered before any
 * QApplication exists. A failure while constructing the Program or preparing its directory ends
 * with a message and exit code 1; a false result from Program::start ends with 0 without entering
 * the loop.
 */
#include <QApplication>
#include <QCommandLineParser>
#include <cstring>

#include "help/help_viewer.hpp"
#include "shell/message_prompter.hpp"
#include "shell/program.hpp"
#include "shell/program_dir.hpp"
#include "shell/small_windows.hpp"

namespace {

const QCommandLineOption& program_dir_option() {
    // Static, so the same option object is added to the parser and later queried with value().
    static const QCommandLineOption option(
        QStringLiteral("program-dir"),
        QStringLiteral("Keep the settings and the files shared by all cookbooks in DIR instead of "
                       "$XDG_DATA_HOME/saporia/ (normally ~/.local/share/saporia/)."),
        QStringLiteral("DIR"));
    return option;
}

// Reads the command line; --help and --version print and end the program here.
void read_command_line(QCommandLineParser& args, const QCoreApplication& app) {
    QCoreApplication::setApplicationName(QStringLiteral("The Saporia 2000"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SAPORIA_VERSION));
    args.setApplicationDescription(QStringLiteral("A recipe manager: cookbooks of recipes to find, scale, convert, "
                                                  "print, import and export."));
    args.addHelpOption();
    args.addVersionOption();
    args.addOption(program_dir_option());
    args.process(app);
}

// --help and --version need no screen, so they work where there is none.
bool only_prints(int argc, char** argv) {
    // Only exact spellings count; any other argument goes on to the full application.
    for (int i = 1; i < argc; ++i)
        for (const char* o : {"-h", "--help", "--help-all", "-v", "--version"})
            if (std::strcmp(argv[i], o) == 0) return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (only_prints(argc, argv)) {
        // process() prints the text and exits inside read_command_line for these options, so the
        // QApplication below is reached only for other arguments.
        QCoreApplication app(argc, argv);
        QCommandLineParser args;
        read_command_line(args, app);
    }
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(SAPORIA_APP_ID));
    QApplication::setWindowIcon(sap::program_icon());
    QCommandLineParser args;
    // The command line is parsed again for the real run, where process() also rejects unknown
    // options.
    read_command_line(args, app);

    // The prompter has no parent window and opens help topics through open_help.
    sap::MessagePrompter prompter(nullptr, [](int topic) { sap::open_help(topic); });
    std::unique_ptr<sap::Program> program;
    try {
        program = std::make_unique<sap::Program>(
            sap::program_dir_for(args.value(program_dir_option()).toStdString()), prompter);
        program->prepare_program_dir(sap::shipped_dir_beside(sap::running_executable()));
    } catch (const std::exception& e) {
        prompter.inform("The Saporia 2000", e.what(), sap::Icon::Error);
        return 1;
    }
    if (!program->start()) return 0;
    return app.exec();
}
