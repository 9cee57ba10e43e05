/*
 * Runs the program's start-up around one Session and the caller's Prompter. The constructor plugs
 * the session into three process-wide hooks (the Alt-key guard, the nutrition print source and the
 * guide clip player), and the destructor clears the last two. prepare_program_dir fills the
 * program directory and only reports copies that failed. start reads the settings, shows the init
 * window, asks for the disclaimer when it is not yet accepted, loads the cookbook with progress,
 * and only then creates the main window, so main_window() stays null until start has got that far.
 */
#include "shell/program.hpp"

#include <QApplication>

#include "nutrition/print_source.hpp"
#include "printing/print_paths.hpp"
#include "shell/alt_key_guard.hpp"
#include "shell/app_style.hpp"
#include "shell/main_window.hpp"
#include "shell/program_dir.hpp"
#include "shell/small_windows.hpp"
#include "viewing/guide_window.hpp"
#include "viewing/media_player.hpp"

namespace sap {

Program::Program(std::string program_dir, Prompter& prompter)
    : session_(std::move(program_dir)), prompter_(prompter) {
    install_alt_key_guard();
    print_nutrition_source() = program_nutrition_source(session_);
    // The callback captures this and uses session_ and prompter_, which is why the destructor
    // replaces it with an empty function.
    set_guide_media_player([this](const std::string& name, QWidget* guide) {
        play_guide_clip(session_, prompter_, name, guide);
    });
}

Program::~Program() {
    // Clearing both hooks keeps later callers from reaching the session of a destroyed Program.
    print_nutrition_source() = nullptr;
    set_guide_media_player({});
}

void Program::prepare_program_dir(const std::string& shipped_dir) {
    ProgramDirFill fill = fill_program_dir(session_.program_dir(), shipped_dir);
    // Taken even when some copies failed, so a partly filled directory still gives a first
    // cookbook.
    session_.first_cookbook_dir = fill.first_cookbook_dir;
    if (fill.failed.empty()) return;
    std::string list;
    // Each failed file goes on its own line: failures "a" and "b" give "\r\na\r\nb" after the
    // colon.
    for (const auto& f : fill.failed) list += "\r\n" + f;
    prompter_.inform("Program Files",
                     "Some of the files that come with the program could not be copied into " +
                         session_.program_dir() + ":" + list,
                     Icon::Warning);
}

bool Program::start() {
    session_.start_settings();
    InitWindow init(session_.settings);
    init.show();
    // Lets the init window paint before the blocking work that follows.
    QApplication::processEvents();
    session_.check_quicking_file();

    if (session_.settings.disclaimer_accepted == 0) {
        DisclaimerDialog agree(session_.settings, &init);
        agree.exec();
        // Written whether the user agreed or refused, so the state of the "do not show again" box
        // is kept. A failed write is only reported.
        try {
            session_.write_settings();
        } catch (const std::exception& e) {
            prompter_.inform("Error", std::string("The settings could not be saved: ") + e.what(), Icon::Error);
        }
        if (agree.refused()) return false;
    }

    auto progress = [&init](std::int64_t done, std::int64_t total) {
        // Percent of records done: 50 of 200 gives 25. A total of 0 shows 100 rather than dividing
        // by zero. The lambda returns true every time.
        init.set_progress(total > 0 ? static_cast<int>(100 * done / total) : 100);
        QApplication::processEvents();
        return true;
    };
    if (session_.load_cookbook(prompter_, progress) == Session::LoadResult::Quit) return false;
    init.set_progress(100);

    main_ = std::make_unique<MainWindow>(session_, prompter_);
    // Closes the main window on quit only if it was ever created.
    connect(qApp, &QApplication::aboutToQuit, this, [this] {
        if (main_) main_->close();
    });
    init.hide();
    session_.upgrade_picture_file(prompter_);
    main_->show_cookbook();
    main_->play_opening_sound();
    centre_window(main_.get());
    main_->show();
    return true;
}

} // namespace sap
