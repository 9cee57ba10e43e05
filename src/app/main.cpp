#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include "help/help_viewer.hpp"
#include "shell/message_prompter.hpp"
#include "shell/program.hpp"
#include "shell/program_dir.hpp"
#include "shell/small_windows.hpp"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("The Saporia 2000"));
    QApplication::setApplicationVersion(QStringLiteral(SAPORIA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(SAPORIA_APP_ID));
    QApplication::setWindowIcon(sap::program_icon());

    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral("A recipe manager: cookbooks of recipes to find, scale, convert, "
                                                  "print, import and export."));
    args.addHelpOption();
    args.addVersionOption();
    QCommandLineOption dir_option(QStringLiteral("program-dir"),
                                  QStringLiteral("Keep the settings and the files shared by all cookbooks in DIR "
                                                 "instead of $XDG_DATA_HOME/saporia/ (normally "
                                                 "~/.local/share/saporia/)."),
                                  QStringLiteral("DIR"));
    args.addOption(dir_option);
    args.process(app);

    sap::MessagePrompter prompter(nullptr, [](int topic) { sap::open_help(topic); });
    std::unique_ptr<sap::Program> program;
    try {
        std::string dir = args.isSet(dir_option) ? QFileInfo(args.value(dir_option)).absoluteFilePath().toStdString()
                                                 : sap::default_program_dir();
        program = std::make_unique<sap::Program>(dir, prompter);
        program->prepare_program_dir(sap::shipped_dir_beside(sap::running_executable()));
    } catch (const std::exception& e) {
        prompter.inform("The Saporia 2000", e.what(), sap::Icon::Error);
        return 1;
    }
    if (!program->start()) return 0;
    return app.exec();
}
