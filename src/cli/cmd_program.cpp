// kbxtool program-dir: the program folder, made ready as the program's start
// makes it.
#include <iostream>

#include "kbxtool.hpp"

namespace kbxtool {
namespace {

int cmd_program_dir(const Args& args) {
    if (!args.empty()) throw UsageError("program-dir takes no arguments");
    std::cout << program_dir() << "\n";
    return 0;
}

KBXTOOL_COMMAND("program-dir",
                "  program-dir             make the program folder (see --program-dir) when\n"
                "                          missing, copy into it the shipped files it lacks, and\n"
                "                          print it\n",
                cmd_program_dir, 200);

} // namespace
} // namespace kbxtool
