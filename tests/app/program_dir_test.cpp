// The program started on a program folder of its own, as an installed program
// starts: the folder is made and filled from the shipped files, and the first
// start opens the sample cookbook. The shipped folder is the build's staged
// one, or the one named by SAPORIA_SHIPPED_DIR (the package check points it at
// the unpacked package).
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "scripted_prompter.hpp"
#include "shell/main_window.hpp"
#include "shell/program.hpp"
#include "shell/program_dir.hpp"
#include "shell/qtext.hpp"
#include "shell/recipe_list_model.hpp"
#include "shell/small_windows.hpp"
#include "store/text.hpp"
#include "window_harness.hpp"

using namespace sap;
namespace fs = std::filesystem;
using test::child;
using test::when_modal;

namespace {

std::string shipped_dir() {
    return as_cookbook_dir(qEnvironmentVariable("SAPORIA_SHIPPED_DIR", QStringLiteral(SAPORIA_SHARE_DIR)).toStdString());
}

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void accept_disclaimer() {
    when_modal([](QWidget* agree) {
        QCOMPARE(agree->objectName(), QStringLiteral("agree"));
        child<QCheckBox>(agree, "chk_agree")->click();
        child<QPushButton>(agree, "cmd_ok")->click();
    });
}

} // namespace

class ProgramDirTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        static QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }

    void firstStartFillsItsFolderAndOpensTheSampleCookbook() {
        const std::string shipped = shipped_dir();
        QVERIFY2(fs::is_regular_file(shipped + "sample/cat.kbx"), shipped.c_str());
        Cookbook sample(shipped + "sample/");
        sample.load_index();
        QVERIFY(sample.total_recipes > 0);
        const std::vector<int> order = sample.sorted_live_records();

        QTemporaryDir tmp;
        const std::string dir = as_cookbook_dir(tmp.path().toStdString()) + "saporia/";
        test::ScriptedPrompter prompter;
        Program program(dir, prompter);
        program.prepare_program_dir(shipped);
        accept_disclaimer();
        QVERIFY(program.start());

        // No question about a missing cookbook: the sample is there and open.
        QVERIFY(prompter.asked.empty());
        QCOMPARE(program.session().settings.cookbook_dir, dir + "sample/");
        MainWindow* w = program.main_window();
        QCOMPARE(w->list_model()->rowCount(), sample.total_recipes);
        for (int row : {0, sample.total_recipes - 1}) {
            const std::string name = trim_trailing_spaces(sample.record(order[static_cast<std::size_t>(row)]).name);
            QVERIFY(w->list_model()->index(row).data().toString().startsWith(to_qstring(name)));
        }
        // Every shipped file is in the program folder as shipped.
        for (const auto& e : fs::recursive_directory_iterator(shipped)) {
            if (!e.is_regular_file()) continue;
            const fs::path rel = e.path().lexically_relative(shipped);
            if (rel.begin()->string() == kSampleCookbookFolder) continue; // opened, so no longer as shipped
            QVERIFY2(read_file(dir / rel) == read_file(e.path()), rel.c_str());
        }

        // The About box says where the files are.
        AboutDialog about(program.session().settings, program.session().program_dir(), prompter);
        QCOMPARE(child<QLabel>(&about, "lbl_program_dir")->text(), QString::fromStdString(dir));
        QCOMPARE(child<QLabel>(&about, "lbl_cookbook_dir")->text(), QString::fromStdString(dir + "sample/"));

        // The settings now name the sample cookbook; one the user threw away
        // does not come back on the next start.
        w->close();
        Settings s = make_default_settings(dir);
        QVERIFY(load_settings_file(s, dir + kSettingsFile));
        QCOMPARE(s.cookbook_dir, dir + "sample/");
        fs::remove_all(dir + "sample");
        Program again(dir, prompter);
        again.prepare_program_dir(shipped);
        prompter.will_answer("Start a new Database", Answer::No);
        QVERIFY(!again.start());
        QVERIFY(!fs::exists(dir + "sample"));
    }
};

QTEST_MAIN(ProgramDirTest)
#include "program_dir_test.moc"
