#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QScreen>

#include "shell/main_window.hpp"
#include "shell/qtext.hpp"
#include "shell/settings.hpp"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    sap::MainWindow w;
    // The program-wide files are looked up where the program starts; the
    // settings name the cookbook, which is that same directory at first.
    const std::string program_dir = sap::as_cookbook_dir(QDir::currentPath().toStdString());
    sap::Settings settings = sap::make_default_settings(program_dir);
    sap::SettingsReadResult read;
    sap::load_settings_file(settings, program_dir + "kbx.ini", &read);
    std::string dir = sap::as_cookbook_dir(settings.cookbook_dir);
    QString error;
    bool open = w.open_cookbook(dir, &error);
    if (!open && dir != program_dir) {
        dir = program_dir;
        open = w.open_cookbook(dir, &error);
    }
    if (!open)
        QMessageBox::critical(&w, QStringLiteral("Missing Database"),
                              QStringLiteral("Cannot find a database in ") + sap::to_qstring(dir) +
                                  QStringLiteral(".\n\n") + error);
    if (QScreen* s = w.screen()) w.move(s->availableGeometry().center() - w.rect().center());
    w.show();
    return app.exec();
}
