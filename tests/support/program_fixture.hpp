#pragma once
// The real program started in a fresh directory, for window tests: settings
// that skip the disclaimer, the backup question and the backup reminder (and whatever `tweak`
// changes), a new cookbook filled by `fill`, questions answered by a script.
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>

#include "scripted_prompter.hpp"
#include "shell/main_window.hpp"
#include "shell/program.hpp"
#include "store/recipe.hpp"

namespace sap::test {

struct ProgramInDir {
    QTemporaryDir tmp;
    std::string dir = as_cookbook_dir(tmp.path().toStdString());
    ScriptedPrompter prompter;
    std::unique_ptr<Program> program;

    using Fill = std::function<void(Cookbook&, RecipeStore&)>;
    explicit ProgramInDir(const Fill& fill, const std::function<void(Settings&)>& tweak = {},
                          const std::function<void(const std::string& dir)>& prepare = {}) {
        if (prepare) prepare(dir);
        Settings s = make_default_settings(dir);
        s.disclaimer_accepted = 1;
        s.disable_backup_warning = 1;
        s.backup_prompt = 0;
        if (tweak) tweak(s);
        write_settings_file(s, dir + "kbx.ini");
        create_new_cookbook(dir);
        {
            Cookbook book(dir);
            book.load_index();
            RecipeStore store(book);
            if (fill) fill(book, store);
        }
        program = std::make_unique<Program>(dir, prompter);
        if (!program->start()) qFatal("start-up failed");
    }
    MainWindow* main() { return program->main_window(); }
    Session& session() { return program->session(); }
    Cookbook& book() { return session().book(); }
    // The recipe as stored on disk now.
    CurrentRecipe stored(int record) const {
        Cookbook book(dir);
        book.load_index();
        RecipeStore store(book);
        store.read_recipe(record);
        return store.current;
    }
};

} // namespace sap::test
