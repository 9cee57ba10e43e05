#pragma once
// Runs the real kbxtool binary the way a shell user would.
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "test_util.hpp"

namespace sap::test {

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

inline ToolRun run_kbxtool(const std::string& args) {
    TempDir tmp;
    std::string cmd = std::string(KBXTOOL_PATH) + " " + args + " 2>" + (tmp / "err");
    FILE* p = ::popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int st = ::pclose(p);
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out, slurp(tmp / "err")};
}

} // namespace sap::test
