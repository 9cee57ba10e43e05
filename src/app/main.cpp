#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QScreen>

#include "shell/main_window.hpp"
#include "shell/qtext.hpp"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    sap::MainWindow w;
    // The program-wide files and the cookbook are looked up where the program starts.
    std::string dir = sap::as_cookbook_dir(QDir::currentPath().toStdString());
    QString error;
    if (!w.open_cookbook(dir, &error))
        QMessageBox::critical(&w, QStringLiteral("Missing Database"),
                              QStringLiteral("Cannot find a database in ") + QString::fromStdString(dir) +
                                  QStringLiteral(".\n\n") + error);
    if (QScreen* s = w.screen()) w.move(s->availableGeometry().center() - w.rect().center());
    w.show();
    return app.exec();
}
