#pragma once
// The life of the program: the start-up sequence that leads to the main
// window. Shutdown runs when the main window closes.
#include <QObject>
#include <memory>

#include "shell/prompter.hpp"
#include "shell/session.hpp"

namespace sap {

class MainWindow;

class Program : public QObject {
    Q_OBJECT
public:
    Program(std::string program_dir, Prompter& prompter);
    ~Program() override;

    // Makes the ProgramDir and copies into it the shipped files from
    // shipped_dir that it lacks (shell/program_dir.hpp); on a first start the
    // sample cookbook copied there becomes the cookbook to open. Files that
    // could not be copied are reported and the start goes on. Throws
    // std::runtime_error when the ProgramDir cannot be made.
    void prepare_program_dir(const std::string& shipped_dir);

    // Runs the start-up sequence and shows the main window. False when the
    // program has to end at once: the disclaimer refused, or neither a new
    // cookbook nor the working directory wanted.
    bool start();

    Session& session() { return session_; }
    MainWindow* main_window() { return main_.get(); }

private:
    Session session_;
    Prompter& prompter_;
    std::unique_ptr<MainWindow> main_;
};

} // namespace sap
